// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/frmAdd.h"
#include "editing/frmAddNew.h"

#include "app/DemoCatalogue.h"
#include "app/frmMusic.h"
#include "app/getfields.h"
#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "platform/db/Dao.h"
#include "support/OtherWriter.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::fld;
using corvane::test::CorvaneTest;

namespace {

// Drives the manual song entry window with real key and mouse events, then reads the catalogue
// back through the database layer, so a test checks what was stored as well as what the window
// shows. SetUp first creates music.mdb and then fills the category list from it. A test writes its
// question list, opens the window, clicks cmdAddNewSongs to load the questions and answers them in
// turn; one more Return at the closing item saves the song. The helpers and the window work from
// the same state().
class frmAddTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        AppState &s = state();
        s.ini[99] = env.folder();
        // Both names must agree with the files the helpers use: makeCatalogue creates music.mdb
        // and questions() writes music_addnew.txt.
        s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
        // Day first, so the answer 3/4/24 means 3 April 2024 in these tests.
        s.dateformat = QStringLiteral("DD/MM/YYYY");
        // The file has to exist before readCategories opens it to copy its field list.
        makeCatalogue();
        readCategories();
    }

    // Creates one field for each kind of value the tests store: text, integer, date, yes/no, memo,
    // long and currency. The order matters, because tests reach into the category list by
    // position: ID is 1 and Artist is 2.
    void makeCatalogue()
    {
        auto db = dao::Database::create(env.path("music.mdb"));
        dao::FieldInfo added = fld("dateadded", dao::dbDate, 8);
        db->createTable("MUSIC", {fld("ID", dao::dbText, 15), fld("Artist", dao::dbText, 50),
                                  fld("Song_Title", dao::dbText, 50), fld("BPM", dao::dbInteger, 2),
                                  fld("Track Number", dao::dbText, 10), added,
                                  fld("tophit", dao::dbBoolean, 1), fld("Notes", dao::dbMemo, 0),
                                  fld("Plays", dao::dbLong, 4), fld("Price", dao::dbCurrency, 8)});
        db->close();
    }

    // The category list as the catalogue reader leaves it.
    void readCategories()
    {
        auto db = dao::Database::open(env.path("music.mdb"), state().dbpassword.isEmpty()
                                                                  ? QString()
                                                                  : ";pwd=" + state().dbpassword);
        const dao::TableDefInfo def = db->tableDef("MUSIC");
        AppState &s = state();
        // The counter goes up before each use, so the lists count from 1: ID lands in slot 1,
        // Artist in slot 2 and Price in slot 10.
        s.fieldcount = 0;
        for (const dao::FieldInfo &f : def.fields) {
            ++s.fieldcount;
            s.fieldname[s.fieldcount] = f.name;
            // The size becomes the typing limit of the answer box, as ID with size 15 shows. An
            // integer's own size of 2 is its width in bytes and would cut 40000 down to 40, so
            // integers get room for 25 characters.
            s.fieldsize[s.fieldcount] = f.type == dao::dbInteger ? "25" : QString::number(f.size);
            s.fieldtype[s.fieldcount] = QString::number(f.type);
        }
        db->close();
    }

    // Replaces the whole question list, one category a line. The window reads it on the click on
    // cmdAddNewSongs, so a list written after open() but before that click still counts.
    void questions(const QByteArray &lines) { env.write("music_addnew.txt", lines); }

    frmAdd *open()
    {
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value. A null window is therefore recorded as a failure but still handed to the test.
        frmAdd *w = Forms::show<frmAdd>();
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Clears the box first, so text left by a refused or reopened answer is replaced and not added
    // to. The keys go in one by one, which keeps the box's length limit in force. With an empty
    // text only Return is sent: on a question that is an empty answer, at the closing item it is
    // the save.
    static void answer(frmAdd *w, const QString &text)
    {
        w->txtdata->clear();
        QTest::keyClicks(w->txtdata, text);
        QTest::keyClick(w->txtdata, Qt::Key_Return);
    }

    // Every song of the catalogue, oldest first.
    QList<QVariantMap> songs()
    {
        QList<QVariantMap> out;
        // Opens the file anew with the password now in state(), so the rows come from the
        // catalogue and not from anything the window holds.
        auto db = dao::Database::open(env.path("music.mdb"), state().dbpassword.isEmpty()
                                                                  ? QString()
                                                                  : ";pwd=" + state().dbpassword);
        // There is no ORDER BY. Tests that take rows[1] or the last row as the newest song rely on
        // the engine handing rows back in the order they were added.
        auto rs = db->openRecordset("SELECT * FROM MUSIC");
        while (!rs->eof()) {
            QVariantMap row;
            // Values are keyed by field name, and a field without a value gives an invalid
            // QVariant. That is how the tests tell no value from an empty text or a zero.
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.insert(rs->field(i).name, rs->value(i));
            out.append(row);
            rs->moveNext();
        }
        rs->close();
        db->close();
        return out;
    }
};

} // namespace

// No question list is written here: the window opens without one and keeps its entry controls
// hidden until cmdAddNewSongs is clicked.
TEST_F(frmAddTest, OpensWithItsControlsAndWaitsForTheFirstSong)
{
    frmAdd *w = open();
    EXPECT_EQ(w->windowTitle(), "Add New Songs To Database MANUALLY by typing them one by one");
    EXPECT_TRUE(w->Combo1->isHidden());
    EXPECT_TRUE(w->txtdata->isHidden());
    EXPECT_TRUE(w->cmdSave->isHidden());
    EXPECT_TRUE(w->Label1->isHidden());
    // Without autocomplete.txt in the folder the flag is 1, and Enter on an empty box repeats the
    // previous song's answer.
    EXPECT_EQ(w->autoflag, 1);
    // Opening the window is enough to create this file with its single line.
    EXPECT_EQ(env.read("music_frequent.txt"), "Click for frequently used items\r\n");
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(frmAddTest, AutocompleteMarkerTurnsRepeatingOff)
{
    // Written before open(), because the flag is checked as soon as the window is up.
    env.write("autocomplete.txt", "12-17-2026\r\n");
    EXPECT_EQ(open()->autoflag, 0);
}

TEST_F(frmAddTest, AnsweredSongIsStoredWithEachKindConverted)
{
    // Pads a numeric ID with zeros to five places, so 42 is listed and stored as 00042.
    state().idpad = 5;
    // Price is left out on purpose, to show below that a category not asked stays without a value.
    questions("ID\r\nArtist\r\nSong_Title\r\nBPM\r\ndateadded\r\ntophit\r\nNotes\r\nPlays\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    EXPECT_FALSE(w->Combo1->isHidden());
    // Eight questions plus the closing item, which sits at index 8.
    EXPECT_EQ(w->Combo1->count(), 9);
    EXPECT_EQ(w->Combo1->itemText(8), "<enter> = save");
    EXPECT_EQ(w->Combo1->currentText(), "ID");
    EXPECT_EQ(w->txtdata->maxLength(), 15);

    const QString notes(150, u'n');
    // The answers follow the question order, and several of them change on the way: the blanks
    // around Bob go, 40000 is brought down to 32000, 3/4/24 is read day first, y becomes true and
    // the 0 for Plays ends as no value.
    for (const QString &a : {QStringLiteral("42"), QStringLiteral("  Bob  "), QStringLiteral("Hey"),
                             QStringLiteral("40000"), QStringLiteral("3/4/24"), QStringLiteral("y"), notes,
                             QStringLiteral("0")})
        answer(w, a);
    EXPECT_EQ(w->Combo1->currentText(), "<enter> = save");
    EXPECT_FALSE(w->cmdSave->isHidden());
    EXPECT_FALSE(w->Label1->isHidden());
    // At the closing item the box takes a single character, since what is typed there is not an
    // answer.
    EXPECT_EQ(w->txtdata->maxLength(), 1);
    EXPECT_EQ(w->answers.answercount, 8);
    EXPECT_EQ(w->List1->item(0)->text(), "ID = 00042");
    EXPECT_EQ(w->List1->item(1)->text(), "Artist = Bob");
    // The list shows only the first 100 of the 150 characters. The check on the stored Notes
    // further down proves that the full text is kept behind it.
    EXPECT_EQ(w->List1->item(6)->text(), "Notes = " + QString(100, u'n'));

    // Return saves whatever the box holds at this point; the text is neither recorded nor stored.
    answer(w, "whatever is typed here");
    // Comparing the whole list also proves that lowering the number is the only thing reported for
    // this song.
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"Maximum size for an INTEGER type field you have called by the name of BPM is 32000  "
                          "THIS record has been changed to 32000"});

    const QList<QVariantMap> rows = songs();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap &r = rows[0];
    EXPECT_EQ(r.value("ID").toString(), "00042");
    EXPECT_EQ(r.value("Artist").toString(), "Bob");
    EXPECT_EQ(r.value("Song_Title").toString(), "Hey");
    EXPECT_EQ(r.value("BPM").toInt(), 32000);
    EXPECT_EQ(r.value("dateadded").toDateTime().date(), QDate(2024, 4, 3));
    EXPECT_TRUE(r.value("tophit").toBool());
    EXPECT_EQ(r.value("Notes").toString(), notes);
    // Plays was answered with 0 and Price was never asked, yet both end without a value.
    EXPECT_FALSE(r.value("Plays").isValid());
    EXPECT_FALSE(r.value("Price").isValid());

    // The next song starts at the first question with an empty answers list.
    EXPECT_EQ(w->Combo1->currentText(), "ID");
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(w->answers.answercount, 0);
    EXPECT_TRUE(w->cmdSave->isHidden());
}

TEST_F(frmAddTest, EnterOnAnEmptyBoxRepeatsAndCountsOnAndEscRecordsNothing)
{
    questions("ID\r\nArtist\r\nTrack Number\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    answer(w, "Bob");
    answer(w, "07");
    // The fourth answer falls on the closing item, so this Return saves the first song and makes
    // its answers available for repeating.
    answer(w, "");

    // Second song: Enter alone everywhere.
    QTest::keyClicks(w->txtdata, "typo");
    // Escape empties the box and stays on the question. If typo had been recorded, the count would
    // be 1 and the second ID would no longer be A1.
    QTest::keyClick(w->txtdata, Qt::Key_Escape);
    EXPECT_EQ(w->txtdata->text(), "");
    EXPECT_EQ(w->answers.answercount, 0);
    // Three Returns repeat the three answers and the fourth saves.
    for (int i = 0; i < 4; ++i)
        answer(w, "");

    const QList<QVariantMap> rows = songs();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value("ID").toString(), "A1"); // the same ID is stored again
    EXPECT_EQ(rows[1].value("Artist").toString(), "Bob");
    // Track Number is counted on instead of repeated, and its leading zero survives: 07 becomes
    // 08.
    EXPECT_EQ(rows[1].value("Track Number").toString(), "08");
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(frmAddTest, WithRepeatingOffAnEmptyAnswerStoresNoValue)
{
    env.write("autocomplete.txt", "12-17-2026\r\n");
    questions("ID\r\nArtist\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    // The empty answer is still recorded as an entry of its own and moves on to the closing item,
    // so the next Return saves.
    answer(w, "");
    EXPECT_EQ(w->List1->item(1)->text(), "Artist = ");
    answer(w, "");
    const QList<QVariantMap> rows = songs();
    ASSERT_EQ(rows.size(), 1);
    // The empty text reaches the catalogue as no value, not as an empty string.
    EXPECT_FALSE(rows[0].value("Artist").isValid());
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(frmAddTest, RefusedAnswerStaysInTheBoxOnTheSameQuestion)
{
    questions("dateadded\r\ntophit\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    // 31 February does not exist, so the day-first pattern cannot read it. The refusal comes at
    // the question itself and not at the save.
    answer(w, "31/02/24");
    EXPECT_EQ(env.dialogs.lastMessage(), "date is invalid.  Please re-enter a new calendar date for this item.");
    EXPECT_EQ(w->Combo1->currentText(), "dateadded");
    EXPECT_EQ(w->txtdata->text(), "31/02/24");
    // Nothing was recorded, so the user can correct the text and press Enter again.
    EXPECT_EQ(w->answers.answercount, 0);
}

TEST_F(frmAddTest, DatesAreReadInTheUsersPatternWithoutSwappingDayAndMonth)
{
    // With no format of its own the program falls back to the user's date pattern, which the next
    // line sets to day first.
    state().dateformat.clear();
    env.setDatePatterns("DD/MM/YYYY", "HH:mm:ss");
    questions("ID\r\ndateadded\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    // Read day first, this has month 31. It is refused, where a lenient reader would swap the
    // parts and store 31 December.
    answer(w, "12/31/24");
    EXPECT_EQ(env.dialogs.lastMessage(), "date is invalid.  Please re-enter a new calendar date for this item.");
    // Both parts could be a month here, so only the pattern decides: 3 April, not 4 March.
    answer(w, "3/4/24");
    answer(w, "");
    ASSERT_EQ(songs().size(), 1);
    EXPECT_EQ(songs()[0].value("dateadded").toDateTime().date(), QDate(2024, 4, 3));
}

TEST_F(frmAddTest, DoubleClickReopensAnAnswerOnlyAtTheClosingItem)
{
    questions("ID\r\nArtist\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    w->List1->setCurrentRow(0);
    // The handler is called directly and works on the current row, which is why setCurrentRow
    // comes first.
    w->List1_DblClick();
    EXPECT_EQ(w->Combo1->currentText(), "Artist"); // not yet at the closing item: nothing happens

    answer(w, "Bob");
    w->List1->setCurrentRow(1);
    w->List1_DblClick();
    EXPECT_EQ(w->Combo1->currentText(), "Artist");
    EXPECT_EQ(w->txtdata->text(), "Bob");
    answer(w, "Ann");
    // The new text takes the place of the old entry: the count stays at 2 and the row keeps its
    // position. Entry then returns to the closing item, where the save button shows.
    EXPECT_EQ(w->answers.answercount, 2);
    EXPECT_EQ(w->List1->item(1)->text(), "Artist = Ann");
    EXPECT_FALSE(w->cmdSave->isHidden());
    // The button saves just as Return at the closing item does.
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(songs().size(), 1);
    EXPECT_EQ(songs()[0].value("Artist").toString(), "Ann");
}

TEST_F(frmAddTest, AReopenedAnswerGoesBackToItsOwnCategory)
{
    questions("ID\r\nArtist\r\nSong_Title\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    w->Combo1->setCurrentIndex(2); // the user answers the title first
    answer(w, "Hey");
    // Answering the last question leads to the closing item even though the first two are still
    // open, so a song can be saved with gaps.
    ASSERT_FALSE(w->cmdSave->isHidden());
    w->Combo1->setCurrentIndex(0);
    answer(w, "A1");
    answer(w, "Bob");
    // The list is in the order of answering, so row 0 is the third question. Taking the row number
    // as the question index would reopen ID instead of Song_Title.
    EXPECT_EQ(w->List1->item(0)->text(), "Song_Title = Hey");
    w->List1->setCurrentRow(0);
    w->List1_DblClick();
    EXPECT_EQ(w->Combo1->currentText(), "Song_Title");
    EXPECT_EQ(w->txtdata->text(), "Hey");
}

TEST_F(frmAddTest, AFailedSaveStoresNothingAndKeepsTheAnswers)
{
    questions("ID\r\nArtist\r\n");
    // Slot 2 is Artist. The 60 characters typed below pass the limit of 80 in the box but not the
    // 50 of the field, so the failure comes from the engine during the save.
    state().fieldsize[2] = "80"; // the list allows more than the catalogue's field holds
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    answer(w, QString(60, u'x'));
    answer(w, "");
    EXPECT_EQ(songs().size(), 0);
    // Stops the test here if the messages are missing, before the first one is indexed.
    ASSERT_GE(env.dialogs.messages().size(), 2);
    // The listindex counts from 0, so 1 names the second answer, Artist, as the one that failed.
    EXPECT_TRUE(env.dialogs.messages()[0].startsWith("program error    fg= 0     listindex= 1 line= 33 code="))
        << env.dialogs.messages()[0].toStdString();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("frmADD.cmdSave.Click  program error error$="));
    // The answers and the closing item are left as they were, so the user can reopen just the
    // wrong answer and save again without retyping the rest.
    EXPECT_EQ(w->answers.answercount, 2);
    EXPECT_EQ(w->List1->count(), 2);
    EXPECT_FALSE(w->cmdSave->isHidden());

    w->List1->setCurrentRow(1);
    w->List1_DblClick();
    answer(w, "Bob");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(songs().size(), 1);
    EXPECT_EQ(songs()[0].value("Artist").toString(), "Bob");
}

TEST_F(frmAddTest, ANumberTheFieldCannotHoldStopsTheSaveAndKeepsEveryAnswer)
{
    // BPM stands in the middle, so the checks cover an answer that comes after the failing one as
    // well.
    questions("ID\r\nBPM\r\nArtist\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    // Only numbers that are too large are brought to 32000. This one lies below -32768, the lowest
    // value of a 16-bit integer, and reaches the engine, which refuses it.
    answer(w, "-40000");
    answer(w, "Bob");
    answer(w, "");
    EXPECT_EQ(songs().size(), 0);
    // value(0) yields an empty string when there is no message, so a save that passes by mistake
    // fails this check and does not crash the test.
    EXPECT_TRUE(env.dialogs.messages().value(0).startsWith("program error    fg= 0     listindex= 1 line= 33"))
        << env.dialogs.messages().join("\n").toStdString();
    EXPECT_EQ(w->answers.answercount, 3);
    EXPECT_EQ(w->List1->count(), 3);
    EXPECT_EQ(w->List1->item(2)->text(), "Artist = Bob");
    EXPECT_FALSE(w->cmdSave->isHidden());
}

TEST_F(frmAddTest, SaveFailuresNameTheirCause)
{
    // A text the engine cannot read as a Currency value.
    questions("ID\r\nPrice\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    answer(w, "abc");
    answer(w, "");
    QStringList m = env.dialogs.messages();
    ASSERT_EQ(m.size(), 3) << m.join("\n").toStdString();
    // 3421 is DAO's data type conversion error. It brings an extra hint about blank or non-number
    // data, which makes three messages instead of two.
    EXPECT_TRUE(m[0].startsWith("program error    fg= 0     listindex= 1 line= 33 code= 3421"));
    EXPECT_TRUE(m[1].startsWith("Possible error is caused by BLANK data or non-number data"));
    EXPECT_TRUE(m[2].startsWith("frmADD.cmdSave.Click  program error error$="));
    EXPECT_TRUE(m[2].endsWith(" err= 3421 erl= 33"));

    // A recorded answer whose category is no longer in the category list.
    env.dialogs.clear();
    // Price is corrected first, so the next failure can only come from the renamed category.
    w->List1->setCurrentRow(1);
    w->List1_DblClick();
    answer(w, "2.5");
    // Slot 1 is ID. Recorded answers are matched to the category list by name at the save, so the
    // first answer, listindex 0, no longer finds its category and error 13 is raised.
    state().fieldname[1] = "Identifier";
    answer(w, "");
    m = env.dialogs.messages();
    ASSERT_EQ(m.size(), 2) << m.join("\n").toStdString();
    EXPECT_TRUE(m[0].startsWith("program error    fg= 0     listindex= 0 line= 32 code= 13"));
    EXPECT_TRUE(m[1].startsWith("ERROR 13 = Data entered does not match data type  such as LETTERS where NUMBERS "
                                "were entered.  Please check your entry or call tech support "));
    EXPECT_TRUE(m[1].endsWith("    mention line#= 32"));
    // Two failed saves have left no half-filled song behind.
    EXPECT_EQ(songs().size(), 0);
    EXPECT_EQ(w->answers.answercount, 2);
}

TEST_F(frmAddTest, AnEmptyQuestionListSavesNothing)
{
    questions("");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    // Only the closing item is there, so the first Return already tries to save, with no answers
    // at all.
    EXPECT_EQ(w->Combo1->count(), 1);
    answer(w, "");
    EXPECT_EQ(songs().size(), 0);
    // The listindex of -1 says that no answer was current when the save stopped.
    EXPECT_EQ(env.dialogs.messages().value(0),
              "program error    fg= 0     listindex=-1 line= 1 code= 380 error=Invalid property value");
    EXPECT_EQ(env.dialogs.lastMessage(),
              "frmADD.cmdSave.Click  program error error$=Invalid property value err= 380 erl= 1");
}

TEST_F(frmAddTest, TheTemplateIsUsedOnceAndUnknownQuestionsAreNamed)
{
    // The template is copied to music_addnew.txt on the first click because the catalogue has no
    // question list yet.
    env.write("addnew.txt", "Artist\r\nSong_Title\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    EXPECT_EQ(env.read("music_addnew.txt"), "Artist\r\nSong_Title\r\n");
    EXPECT_EQ(w->Combo1->itemText(0), "Artist");

    questions("Artist\r\nsong_title\r\n");
    // The catalogue now has its own list, so this click reads that one and leaves the template
    // alone. song_title differs from the category only in case, and names must match exactly.
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"The computer noticed that your category called song_title was not the same exactly as "
                          "the one in this database. Please re-choose the questions to ask when entering songs for "
                          "this dateabase."});
    // The question chooser takes the window's place.
    frmAddNew *chooser = Forms::find<frmAddNew>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(w->isVisible());
    // The chooser keeps only names that match a category exactly, so song_title is gone and Artist
    // is left.
    ASSERT_EQ(chooser->List2->count(), 1);
    EXPECT_EQ(chooser->List2->item(0)->text(), "Artist");
}

TEST_F(frmAddTest, APasswordCatalogueOpensWithTheCataloguePassword)
{
    {
        auto db = dao::Database::open(env.path("music.mdb"));
        // The old password is empty and the new one is secret. The block ends before the window
        // opens, so this connection is gone by then.
        db->setPassword(QString(), "secret");
        db->close();
    }
    // Set only now, because SetUp had to read the categories while the file still had no password.
    // songs() uses it as well.
    state().dbpassword = "secret";
    questions("ID\r\n");
    frmAdd *w = open();
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    answer(w, "");
    ASSERT_EQ(songs().size(), 1);
}

TEST_F(frmAddTest, ACatalogueThatCannotBeOpenedIsReportedAndTheWindowStays)
{
    {
        auto db = dao::Database::open(env.path("music.mdb"));
        db->setPassword(QString(), "secret");
        db->close();
    }
    // The file wants secret, so the load fails. The test does not call songs(), which would open
    // the file with the same wrong password.
    state().dbpassword = "wrong";
    frmAdd *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Forms::isLoaded<frmAdd>());
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    EXPECT_TRUE(env.dialogs.messages()[0].startsWith("error in program form.load corvane "));
    EXPECT_TRUE(env.dialogs.messages()[0].endsWith("Program will try to continue now."));
}

TEST_F(frmAddTest, ExitUnloadsTheWindowAndDropsUnsavedAnswers)
{
    questions("ID\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    w->mnuExit->trigger();
    // The unload is checked only after pending events have run.
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmAdd>());
    EXPECT_EQ(songs().size(), 0);
}

namespace {

// The demo catalogue as the program ships it, its categories read by the
// catalogue reader, and a shipped question set as the template.
class frmAddDemoTest : public frmAddTest {
protected:
    // Replaces the base SetUp without calling it, so the small catalogue is never made and
    // getfields() takes the place of readCategories(). Dates are read month first here.
    void SetUp() override
    {
        AppState &s = state();
        s.ini[99] = env.folder();
        s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
        s.dateformat = QStringLiteral("MM/DD/YYYY");
        demo::writeDemoCatalogue(env.folder());
        getfields();
        // Ends the test early when no category was read, since every question would then be
        // unknown.
        ASSERT_GT(s.fieldcount, 0);
        // Drops what the preparation may have reported, so the tests count only the window's own
        // messages.
        env.dialogs.clear();
    }

    // Copies a file of the source tree's data folder to addnew.txt, whatever its shipped name.
    // These tests write no music_addnew.txt, so the first click takes the template. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void shipTemplate(const QString &shipped)
    {
        QFile f(QStringLiteral(CORVANE_SOURCE_DIR "/data/") + shipped);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        env.write("addnew.txt", f.readAll());
    }
};

} // namespace

TEST_F(frmAddDemoTest, TheDetailedQuestionSetAsksTheDemoCategories)
{
    shipTemplate("addnew.txt");
    // The count is taken before the entry, so the check does not depend on how many songs the demo
    // catalogue brings along.
    const int before = songs().size();
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    QStringList asked;
    for (int i = 0; i < w->Combo1->count(); ++i)
        asked << w->Combo1->itemText(i);
    EXPECT_EQ(asked, QStringList({"ID", "Artist", "Song_Title", "Album Title", "TrackNumber", "BPM",
                                  "Type_of_Music", "Decade", "location", "<enter> = save"}));
    // Nine answers for the nine questions, in the order checked above; the empty one after them
    // saves.
    for (const QString &a : {QStringLiteral("CD100"), QStringLiteral("Nina Vale"), QStringLiteral("Night Train"),
                             QStringLiteral("Rails"), QStringLiteral("3"), QStringLiteral("124"),
                             QStringLiteral("House"), QStringLiteral("2020s"),
                             QStringLiteral("/music/Nina Vale/Night Train.mp3")})
        answer(w, a);
    answer(w, "");
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.messages().join("\n").toStdString();

    const QList<QVariantMap> rows = songs();
    ASSERT_EQ(rows.size(), before + 1);
    const QVariantMap &r = rows.last();
    EXPECT_EQ(r.value("ID").toString(), "CD100");
    EXPECT_EQ(r.value("Album Title").toString(), "Rails");
    EXPECT_EQ(r.value("TrackNumber").toString(), "3");
    EXPECT_EQ(r.value("BPM").toInt(), 124);
    EXPECT_EQ(r.value("location").toString(), "/music/Nina Vale/Night Train.mp3");
    EXPECT_TRUE(r.value("dateadded").isValid()); // the category's own default
}

TEST_F(frmAddDemoTest, TheSimpleQuestionSetAsksArtistTitleIdTrackAndAlbum)
{
    shipTemplate("add2.txt");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    QStringList asked;
    for (int i = 0; i < w->Combo1->count(); ++i)
        asked << w->Combo1->itemText(i);
    // The same steps with the other shipped set give five questions in another order, so the order
    // comes from the file and not from the catalogue.
    EXPECT_EQ(asked, QStringList({"Artist", "Song_Title", "ID", "TrackNumber", "Album Title", "<enter> = save"}));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

namespace {

// The main window on the demo catalogue, reached as the user reaches it.
class frmAddFromMainTest : public CorvaneTest {
protected:
    // The preparation sits in the constructor, where ASSERT cannot be used. That is why the
    // shipped file is read under a plain if: should it be unreadable, no template is written and
    // the missing questions show up in the test.
    frmAddFromMainTest()
    {
        AppState &s = state();
        s.version = QStringLiteral("2.324");
        s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
        s.ini[99] = env.folder();
        s.ini[31] = s.dbfile;
        s.ini[32] = QStringLiteral("20260101");
        s.dateformat = QStringLiteral("MM/DD/YYYY");
        env.clock.at = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0));
        demo::writeDemoCatalogue(env.folder());
        env.write(QStringLiteral("firsttime.txt"), "01-01-2026\r\n");
        env.write(QStringLiteral("music.bkp"), "12/1/2026 10:00:00 AM\r\n");
        QFile shipped(QStringLiteral(CORVANE_SOURCE_DIR "/data/add2.txt"));
        if (shipped.open(QIODevice::ReadOnly))
            env.write("addnew.txt", shipped.readAll());
    }
};

} // namespace

TEST_F(frmAddFromMainTest, TheAddManuallyMenuHidesTheMainWindowWhichShowsTheNewSongAfterwards)
{
    frmMusic *main = Forms::show<frmMusic>();
    env.processEvents();
    ASSERT_NE(main, nullptr);
    // Taken from the main window's own recordset, so the later check proves that this window was
    // refreshed and not just that the file grew.
    const int before = main->frmData->recordset()->fullCount();
    env.dialogs.clear();

    main->menuItem(QStringLiteral("mnuAddManual"))->trigger();
    frmAdd *w = Forms::find<frmAdd>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isHidden());
    EXPECT_TRUE(main->isHidden());
    EXPECT_TRUE(Forms::isLoaded<frmMusic>());

    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    // The order is that of add2.txt: artist, title, ID, track and album, then an empty text to
    // save. The box is not cleared in between, so each accepted answer has to leave it empty for
    // the next one.
    for (const char *a : {"Nina Vale", "Night Train", "CD100", "3", "Rails", ""}) {
        QTest::keyClicks(w->txtdata, QString::fromUtf8(a));
        QTest::keyClick(w->txtdata, Qt::Key_Return);
    }
    EXPECT_EQ(main->frmData->recordset()->fullCount(), before + 1); // refreshed after the save

    w->mnuExit->trigger();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmAdd>());
    EXPECT_FALSE(main->isHidden());
    EXPECT_EQ(Forms::find<frmMusic>(), main); // shown again, not loaded anew
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.messages().join("\n").toStdString();
}

// Another program in the middle of a write on the catalogue: the save says
// so in the words every writer uses, once, stores nothing and keeps the
// answers; Save stores the song once that write is over.
TEST_F(frmAddTest, AnotherProgramsWriteIsToldPlainlyAndTheAnswersStay)
{
    questions("ID\r\nArtist\r\n");
    frmAdd *w = open();
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    answer(w, "A1");
    answer(w, "Abba");
    {
        // Holds its write for as long as this block lasts. Its end releases the catalogue, and the
        // save below can go through.
        test::OtherWriter other(env.path("music.mdb"));
        env.dialogs.clear();
        answer(w, "");
    }
    EXPECT_EQ(env.dialogs.messages(), QStringList{kCatalogueBusyMessage});
    // A busy catalogue is expected to pass, so it is told to the user but not logged as a program
    // error.
    EXPECT_FALSE(env.exists("error.txt"));
    EXPECT_EQ(songs().size(), 0);
    EXPECT_EQ(w->answers.answercount, 2);
    ASSERT_FALSE(w->cmdSave->isHidden());

    env.dialogs.clear();
    // Nothing is typed again: the kept answers alone are enough for the second try.
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(songs().size(), 1);
    EXPECT_EQ(songs()[0].value("Artist").toString(), "Abba");
}
