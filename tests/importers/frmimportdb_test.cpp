// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmImportDB.h"

#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "support/TestCatalogue.h"
#include "platform/db/PlainSqlite.h"
#include "support/Deadline.h"
#include "support/forms/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// These texts are compared with what the window shows, so they have to match it letter for letter.
const char *const kReady = "ARE YOU READY?????";
const char *const kDone =
    "DONE IMPORTING!  Remember to click LIST ALL SONGS on the main database screen to see the latest data added";

// The demo catalogue's categories, last first.
QList<dao::FieldInfo> reversedCategories()
{
    // Tests change this list by position: entry 0 is colorbox, 5 is BPM and 8 is Artist. Moving an
    // entry means changing those tests and the value order in song().
    return {fld("colorbox", dao::dbText, 10),      fld("dateadded", dao::dbDate),        fld("location", dao::dbText, 255),
            fld("Decade", dao::dbText, 10),        fld("Type_of_Music", dao::dbText, 50), fld("BPM", dao::dbInteger),
            fld("TrackNumber", dao::dbText, 10),   fld("Album Title", dao::dbText, 100),  fld("Artist", dao::dbText, 100),
            fld("Song_Title", dao::dbText, 100),   fld("ID", dao::dbText, 15)};
}

// One row in the order of reversedCategories(). The tempo is a QVariant so that a test can pass
// text such as "fast" for a catalogue whose BPM is text.
QVariantList song(const QString &id, const QString &title, const QVariant &bpm = 120)
{
    return {"red", QDateTime(QDate(2024, 5, 6), QTime(0, 0)), "/m/" + id + ".mp3", "1980s", "Disco", bpm, "1",
            "Other Album", "Other Artist", title, id};
}

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Each test starts with the main window shown on the demo catalogue, and keeps a dump of that
// catalogue to prove later that an import changed nothing.
class frmImportDBTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Set before the main window is shown, so that it is in place while the program starts.
        env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
        // An assertion, because nothing after it makes sense without the main window.
        ASSERT_NE(show(), nullptr);
        before = dump(catalogue());
        songs = songCount(catalogue());
        // Drops whatever dialogs the start brought up, so that tests see just the messages of the
        // import.
        env.dialogs.clear();
    }

    // The window from the main window's menu.
    frmImportDB *open()
    {
        // Needs the main window to be loaded. Pressing the import button unloads it, so a test
        // calls this once and keeps the pointer for its further imports.
        Forms::find<frmMusic>()->menuItem("mnuImportMDBdatabase")->trigger();
        env.processEvents();
        frmImportDB *w = Forms::find<frmImportDB>();
        EXPECT_NE(w, nullptr);
        return w;
    }

    // A catalogue of the demo's categories in another order.
    QString other(const QString &name, const QList<QVariantList> &rows,
                  const QList<dao::FieldInfo> &fields = reversedCategories())
    {
        // A name may hold a folder, as elsewhere/music.mdb does, and that folder has to exist
        // before the catalogue can be created in it.
        QDir(env.folder()).mkpath(QFileInfo(env.path(name)).path());
        TestCatalogue c(env.path(name));
        c.fields(fields);
        for (const QVariantList &r : rows)
            c.row(r);
        c.create();
        return env.path(name);
    }

    // The catalogue's content and number of songs before the test did anything.
    QString before;
    int songs = 0;
};

} // namespace

// The source has the same categories in reverse order, so right values in the right columns prove
// that the copy goes by name.
TEST_F(frmImportDBTest, AnotherOrderOfTheSameCategoriesIsImportedByName)
{
    frmImportDB *w = open();
    EXPECT_EQ(w->windowTitle(), "Import another MDB database (under testing)");
    EXPECT_EQ(w->cmdGetFile->text(), "&Select CORVANE database file to import");
    // The main window is hidden while this one is open, but still loaded; it is unloaded later,
    // when a file is to be chosen.
    EXPECT_FALSE(Forms::find<frmMusic>()->isVisible());

    // A catalogue of the same name in another folder is another catalogue.
    const QString path = other("elsewhere/music.mdb", {song("X01", "First Other"), song("X02", "Second Other", 99)});
    // The answers are laid down beforehand, because the click below runs the file dialog and the
    // question before it returns.
    env.dialogs.open(path).answer(Answer::Yes, kReady);
    w->cmdGetFile->click();
    env.processEvents();
    EXPECT_EQ(env.dialogs.messages(), (QStringList{kReady, kDone}));
    EXPECT_EQ(w->windowTitle(), "Done importing");
    // Both lists show the names sorted without regard to letter case: colorbox stands between BPM
    // and dateadded.
    const QStringList sorted{"Album Title", "Artist", "BPM",      "colorbox", "dateadded", "Decade",
                             "ID",          "location", "Song_Title", "TrackNumber", "Type_of_Music"};
    EXPECT_EQ(items(w->List1), sorted);
    EXPECT_EQ(items(w->List2), sorted);
    // The dialog opens in the folder of the current catalogue.
    const FileDialogRequest asked = env.dialogs.fileRequests().last();
    EXPECT_EQ(asked.initialDir, env.folder());
    EXPECT_EQ(asked.filter, "MDB Database (*.mdb)|*.mdb");

    // The main window went before the dialog opened.
    EXPECT_EQ(Forms::find<frmMusic>(), nullptr);
    // Both songs are added to those already there; nothing is replaced.
    EXPECT_EQ(songCount(catalogue()), songs + 2);
    EXPECT_EQ(values(catalogue(), "Song_Title", "[ID] LIKE 'X*' ORDER BY [ID]"),
              (QStringList{"First Other", "Second Other"}));
    // 120 is the default of song(), 99 the value given for X02.
    EXPECT_EQ(values(catalogue(), "BPM", "[ID] LIKE 'X*' ORDER BY [ID]"), (QStringList{"120", "99"}));
    EXPECT_EQ(values(catalogue(), "location", "[ID] = 'X01'"), QStringList{"/m/X01.mp3"});

    // Leaving the window loads the main window again, every song listed.
    w->mnuExit1->trigger();
    env.processEvents();
    frmMusic *main = Forms::find<frmMusic>();
    // Stops here if the window did not come back, since the lines below use the pointer.
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    // The list is loaded anew, so the imported songs are in it without a further step by the user.
    EXPECT_EQ(main->frmData->recordset()->fullCount(), songs + 2);
}

// Each refusal gives its own message, leaves the catalogue unchanged and the import window open.
// All cases run in one window, so a refusal must not spoil the next attempt either.
TEST_F(frmImportDBTest, RefusalsImportNothing)
{
    const QString catalogueLink = env.path("link.mdb");
    // A different name for the open catalogue, which has to be recognised by the file behind it.
    QFile::link(catalogue(), catalogueLink);
    env.write("songs.db", "not a catalogue");
    env.write("junk.mdb", "not a database at all, only text");
    QList<dao::FieldInfo> lowerArtist = reversedCategories();
    // Entry 8 is Artist. The number of categories stays the same, so the check of the names has to
    // catch it.
    lowerArtist[8].name = "artist";
    QList<dao::FieldInfo> fewer = reversedCategories();
    // Takes colorbox away, which leaves 10 categories against 11.
    fewer.removeFirst();
    const QString caseOnly = other("case.mdb", {song("Y01", "Case")}, lowerArtist);
    const QString shorter = other("fewer.mdb", {}, fewer);
    const QString fine = other("fine.mdb", {song("Y02", "Fine")});
    // A proper catalogue inside, with matching categories, so nothing but its file name can be the
    // reason for refusing it.
    const QString erg = other("erg.mdb", {song("Y03", "Listing")});

    // The script is a function, not a ready list, because the dialogs are cleared at the start of
    // each round and it has to run after that.
    struct Case {
        const char *what;
        std::function<void()> script;
        QStringList messages;
        int dialogs; // open dialogs shown
    } cases[] = {
        {"Cancel", [&] { env.dialogs.cancelFile(); }, {}, 1},
        {"not an .mdb name", [&] { env.dialogs.open(env.path("songs.db")); },
         {"it needs to be a file that ends in .mdb or is labeled as Microsoft Access Database. Please select a "
          "different file"},
         1},
        {"a listing database asks again",
         [&] { env.dialogs.open(erg).cancelFile(); },
         {"You can't open the ERG file directly. Choose another file or go to add/import menu on the main startup "
          "page and choose import ERG"},
         2},
        {"the open catalogue through a link", [&] { env.dialogs.open(catalogueLink); },
         {"SORRY, databases have to be named differently.  You can't add the same data to the current database"}, 1},
        {"the open catalogue through ..", [&] { env.dialogs.open(env.path("elsewhere/../music.mdb")); },
         {"SORRY, databases have to be named differently.  You can't add the same data to the current database"}, 1},
        {"fewer categories", [&] { env.dialogs.open(shorter); },
         {"Sorry, the databases have to match categories (field names) exactly.  I can't import this database.  Try "
          "another database."},
         1},
        {"a category differing in letter case only", [&] { env.dialogs.open(caseOnly); },
         {"field names or categories don't match and they need to be exactly the same. import will not continue. no "
          "items imported"},
         1},
        {"No at the last question", [&] { env.dialogs.open(fine).answer(Answer::No, kReady); },
         {kReady, "import aborted"}, 1},
        {"not a database", [&] { env.dialogs.open(env.path("junk.mdb")); },
         {"Database error.  Must be database created by CVX software or in Access 97 format"}, 1},
    };
    // Without this folder the path elsewhere/../music.mdb would lead nowhere and the case would
    // test a missing file.
    QDir(env.folder()).mkpath("elsewhere");
    frmImportDB *w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        env.dialogs.clear();
        // Requests are counted as a difference, so those of earlier rounds do not matter. The
        // listing database expects 2: one for the refused file and one for the dialog that is then
        // cancelled.
        const qsizetype requests = env.dialogs.fileRequests().size();
        c.script();
        w->cmdGetFile->click();
        env.processEvents();
        EXPECT_EQ(env.dialogs.messages(), c.messages);
        EXPECT_EQ(env.dialogs.fileRequests().size() - requests, c.dialogs);
        // Catches a window that stops too early and leaves a scripted answer unasked.
        env.dialogs.expectAllUsed();
        EXPECT_EQ(dump(catalogue()), before);
        EXPECT_TRUE(Forms::isLoaded(w));
        // The main window is gone even after Cancel, since it is unloaded before the dialog opens.
        EXPECT_EQ(Forms::find<frmMusic>(), nullptr);
    }
    // Refusals are ordinary answers to the user, even for the file that is no database, and leave
    // no error report.
    EXPECT_FALSE(env.exists("error.txt"));
}

// These two files open the way to the error report instead of a plain message: a database without
// the table MUSIC, and a catalogue that asks for a password.
TEST_F(frmImportDBTest, FilesThatCannotBeTakenGoToTheErrorReport)
{
    const QString protectedOne = env.path("locked.mdb");
    // Its categories would match, so the password alone keeps it from being imported.
    TestCatalogue(protectedOne).fields(reversedCategories()).row(song("Z01", "Locked")).password("secret").create();
    struct Case {
        const char *what;
        QString path;
        const char *logged; // number and statement in the error log
    } cases[] = {
        {"a genuine Access file without MUSIC", QStringLiteral(CORVANE_FIXTURES_DIR "/jet/testV1997.mdb"), "| 3265| 330|"},
        {"a catalogue with a password", protectedOne, "| 3031| 320|"},
    };
    frmImportDB *w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The log is removed for each case, so that an entry of the first cannot satisfy the
        // checks of the second.
        QFile::remove(env.path("error.txt"));
        // The user declines to send the report; it is written to error.txt all the same.
        env.dialogs.open(c.path).answer(Answer::No, "submit this error");
        w->cmdGetFile->click();
        env.processEvents();
        env.dialogs.expectAllUsed();
        const QByteArray log = env.read("error.txt");
        EXPECT_TRUE(log.contains("|frmimportdb.mnuIMPORTintoCURRENT.click|")) << log.toStdString();
        EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
        // The failure falls between the two lists: the 11 categories of the open catalogue are
        // shown already, those of the chosen file are not.
        EXPECT_EQ(w->List1->count(), 11);
        EXPECT_EQ(w->List2->count(), 0);
        EXPECT_EQ(dump(catalogue()), before);
    }
}

TEST_F(frmImportDBTest, AFailureMidCopyLeavesTheCatalogueAsItWas)
{
    // BPM is text in this catalogue: its third song cannot go into a number.
    QList<dao::FieldInfo> fields = reversedCategories();
    // Names are compared, types are not, so this catalogue passes the check and fails only while
    // its songs are copied.
    fields[5] = fld("BPM", dao::dbText, 10);
    // W01 and W02 convert to numbers and are taken first; the text "fast" of W03 then stops the
    // copy with two songs under way.
    const QString path = other("textbpm.mdb", {song("W01", "One", "100"), song("W02", "Two", "101"),
                                               song("W03", "Three", "fast"), song("W04", "Four", "103")},
                               fields);
    frmImportDB *w = open();
    // Two questions in this order: the start is confirmed, then sending the error report is
    // declined.
    env.dialogs.open(path).answer(Answer::Yes, kReady).answer(Answer::No, "submit this error");
    w->cmdGetFile->click();
    env.processEvents();
    env.dialogs.expectAllUsed();
    EXPECT_EQ(env.dialogs.lastMessage(), "The import stopped on this error, so nothing was imported: the current "
                                         "database is as it was before.");
    EXPECT_TRUE(env.read("error.txt").contains("| 3421| 800|"));
    // The two songs copied before the failure are gone again, as the message promises.
    EXPECT_EQ(dump(catalogue()), before);

    // Once the value is mended the same file imports whole, once.
    auto db = dao::Database::open(path);
    db->execute("UPDATE MUSIC SET [BPM] = '102' WHERE [ID] = 'W03'");
    // Closes the test's own connection before the window opens the same file.
    db.reset();
    env.dialogs.clear();
    env.dialogs.open(path).answer(Answer::Yes, kReady);
    w->cmdGetFile->click();
    env.processEvents();
    EXPECT_EQ(env.dialogs.lastMessage(), kDone);
    // Four values, one for each song. Had W01 and W02 stayed behind from the first attempt, there
    // would be six.
    EXPECT_EQ(values(catalogue(), "BPM", "[ID] LIKE 'W*' ORDER BY [ID]"), (QStringList{"100", "101", "102", "103"}));
}

// A catalogue without songs is a complete import of nothing, not a refusal. The second file's name
// ends in erg.mdb but is not that name, so it is taken as a catalogue.
TEST_F(frmImportDBTest, AnEmptyCatalogueAndANameLikeAListingOne)
{
    const QString empty = other("empty.mdb", {});
    const QString myerg = other("myerg.mdb", {song("M01", "Not a listing")});
    frmImportDB *w = open();
    env.dialogs.open(empty).answer(Answer::Yes, kReady);
    w->cmdGetFile->click();
    env.processEvents();
    EXPECT_EQ(env.dialogs.lastMessage(), kDone);
    EXPECT_EQ(w->windowTitle(), "Done importing");
    EXPECT_EQ(dump(catalogue()), before);

    // The same window takes a second import after one that finished.
    env.dialogs.open(myerg).answer(Answer::Yes, kReady);
    w->cmdGetFile->click();
    env.processEvents();
    EXPECT_EQ(env.dialogs.lastMessage(), kDone);
    EXPECT_EQ(values(catalogue(), "Song_Title", "[ID] = 'M01'"), QStringList{"Not a listing"});

    // Cleared so that the last message can come only from the menu.
    env.dialogs.clear();
    w->mnuHelpAbout->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "This feature allows you to IMPORT an existing CORVANE database with the SAME "
                                         "exact fields or categories as the current database you have open");
}

// Catalogues other tools left: one in WAL mode imports (and stays as it
// was, byte for byte); one whose MUSIC is a view or a virtual table, a pipe
// under a catalogue's name or one beside it named like its journal, is no
// catalogue and imports nothing.
TEST_F(frmImportDBTest, CataloguesOtherToolsLeft)
{
    const QString wal = other("wal.mdb", {song("V01", "In the file"), song("V02", "Second")});
    // The new title stands in the write-ahead log and not yet in the main file. A reader that
    // ignored the log would still find "In the file".
    plain::leaveInWalMode(wal, "UPDATE MUSIC SET Song_Title = 'In the log' WHERE ID = 'V01'");
    // The source, its log and the log's index keep every byte.
    const QStringList walBytes = plain::bytesOf(wal);
    frmImportDB *w = open();
    env.dialogs.open(wal).answer(Answer::Yes, kReady);
    w->cmdGetFile->click();
    env.processEvents();
    env.dialogs.expectAllUsed();
    EXPECT_EQ(env.dialogs.lastMessage(), kDone);
    EXPECT_EQ(values(catalogue(), "Song_Title", "[ID] LIKE 'V*' ORDER BY [ID]"),
              (QStringList{"In the log", "Second"}));
    // Opening the source must not switch it to another journal mode, which would rewrite its
    // header.
    EXPECT_EQ(plain::headerJournalMode(wal), "wal");
    EXPECT_EQ(plain::bytesOf(wal), walBytes);
    // The two songs are in now, so the refusals below are measured against this state and not
    // against the one kept by SetUp.
    const QString imported = dump(catalogue());

    const QString view = other("view.mdb", {song("X01", "One"), song("X02", "Two"), song("X03", "Three"),
                                            song("X04", "Four"), song("X05", "Five")});
    // The view gives the same category names and the same five songs as the table did, so it can
    // be told apart only by what kind of object MUSIC is.
    plain::exec(view, "ALTER TABLE MUSIC RENAME TO songs; CREATE VIEW MUSIC AS SELECT * FROM songs");
    const QString fts = env.path("fts.mdb");
    plain::exec(fts, "CREATE VIRTUAL TABLE MUSIC USING fts5(colorbox, dateadded, location, Decade, Type_of_Music, "
                     "BPM, TrackNumber, \"Album Title\", Artist, Song_Title, ID);"
                     "INSERT INTO MUSIC (ID, Song_Title) VALUES ('F01', 'Searched')");
    // A pipe named like a catalogue is refused without waiting for a writer.
    const QString pipe = env.path("pipe.mdb");
    // Opening a pipe for reading normally waits until someone opens it for writing, and here no
    // one ever does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The result is thrown away; what counts is that the call comes back. It is tried directly
    // before the window gets the file.
    EXPECT_TRUE(returnsWithin(3000, [&] { (void)dao::Database::open(pipe, QString(), true); }));
    // So is a catalogue with a pipe named like its journal beside it.
    const QString journaled = other("journaled.mdb", {song("J01", "Behind a pipe")});
    // SQLite looks for a rollback journal under this name when it reads a database, so the pipe
    // beside a sound catalogue could hold it up just as well.
    ASSERT_EQ(::mkfifo(QFile::encodeName(journaled + "-journal").constData(), 0600), 0);
    EXPECT_TRUE(returnsWithin(3000, [&] { (void)dao::Database::open(journaled, QString(), true); }));
    // If an open did hang, the clicks below would hang the same way inside the window and the test
    // would not end.
    if (HasFailure())
        return;
    // The four files fail for different reasons, yet the user gets the same message for each.
    for (const QString &path : {view, fts, pipe, journaled}) {
        SCOPED_TRACE(path.toStdString());
        env.dialogs.clear();
        env.dialogs.open(path);
        w->cmdGetFile->click();
        env.processEvents();
        env.dialogs.expectAllUsed();
        EXPECT_EQ(env.dialogs.messages(),
                  QStringList{"Database error.  Must be database created by CVX software or in Access 97 format"});
        EXPECT_EQ(dump(catalogue()), imported);
    }
    // None of the four refusals, nor the import from the log, wrote an error report.
    EXPECT_FALSE(env.exists("error.txt"));
}
