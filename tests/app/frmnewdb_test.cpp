// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmNewDB.h"

#include "app/shared/AppState.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Checks the window that makes database files: a blank copy with cmdNew, a full copy with Command1
// and a new catalogue holding only ID with Command2. SetUp() builds a catalogue of four songs in a
// data folder and points the shared state at it. The tests queue the names to be typed before they
// click, because the prompts come up during the click. They then look at the files on disk, the
// messages and whether the program ended, as it does after a success.
const QString kAsk = "Enter the name of the database (keep it under 20 characters) no punctuation allowed";

class NewDbTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        QDir(env.folder()).mkdir("data");
        // This entry holds the catalogue folder, where new files are made and existing names are
        // looked up. The folder has to exist before makeCatalogue() writes into it.
        state().ini[99] = env.path("data");
        state().dbfile = "music.mdb";
        state().dbbase = "music";
        makeCatalogue(env.path("data/music.mdb"), 4);
    }
    frmNewDB *open() { return Forms::show<frmNewDB>(); }
    // Lists files only, so a subfolder would not show up here.
    QStringList catalogueFolder() const { return QDir(env.path("data")).entryList(QDir::Files); }
};

} // namespace

TEST_F(NewDbTest, BlankCopyKeepsTheCategoriesAndEndsTheProgram)
{
    frmNewDB *w = open();
    // The length limit lies between these two names: 21 characters are refused and the prompt
    // comes again, 20 are accepted.
    env.dialogs.input("123456789012345678901", kAsk).input("12345678901234567890", kAsk);
    EXPECT_TRUE(env.endsProgram([&] { w->cmdNew->click(); }));
    const QString made = env.path("data/12345678901234567890.mdb");
    EXPECT_EQ(songCount(made), 0);
    // Zero songs alone could also mean an empty file, so the categories are compared with those of
    // the source.
    EXPECT_EQ(categories(made), categories(env.path("data/music.mdb")));
    EXPECT_TRUE(env.dialogs.messages().contains("too long. too many words."));
    EXPECT_EQ(env.dialogs.lastMessage(), "BLANK DATABASE COPY CREATED.  Please re-start the database and from the "
                                         "SEARCH page choose FILE-OPEN corvane database");
}

TEST_F(NewDbTest, FullCopyHasEverySong)
{
    frmNewDB *w = open();
    // Leading spaces are kept, so the file is named "  club.mdb" with both of them.
    env.dialogs.input("  club");
    EXPECT_TRUE(env.endsProgram([&] { w->Command1->click(); }));
    EXPECT_EQ(songCount(env.path("data/  club.mdb")), 4);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("copy created! "));
}

TEST_F(NewDbTest, NewCatalogueHoldsOnlyId)
{
    frmNewDB *w = open();
    env.dialogs.input("fresh");
    EXPECT_TRUE(env.endsProgram([&] { w->Command2->click(); }));
    // Compares the whole list, so a category copied over from the current catalogue would fail the
    // test.
    EXPECT_EQ(categories(env.path("data/fresh.mdb")), QStringList{"ID:10:15"});
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("DATABASE CREATED.  "));
}

TEST_F(NewDbTest, NamesThatCannotBeUsedCreateNothing)
{
    frmNewDB *w = open();
    struct Case {
        const char *typed;
        // Three spaces count as no entry. "music" is refused because music.mdb is already there,
        // and the last two because of their slashes.
        QString message;
    } cases[] = {
        {"   ", "nothing entered.  no database created"},
        {"music", "the database music.mdb already exists. You need to delete it by using windows explorer before you "
                  "can copy this database to this name"},
        {"../escape", "the name may not hold slashes, \"..\" or control characters.  no database created"},
        {"sub/dir", "the name may not hold slashes, \"..\" or control characters.  no database created"},
    };
    for (const Case &c : cases) {
        // The name rules are the same for all three buttons, so four names make twelve clicks.
        // Each click uses up one answer, which is why the input is queued inside the loop.
        for (QPushButton *button : {w->cmdNew, w->Command1, w->Command2}) {
            env.dialogs.input(c.typed);
            EXPECT_FALSE(env.endsProgram([&] { button->click(); })) << c.typed;
            EXPECT_EQ(env.dialogs.lastMessage(), c.message) << c.typed;
        }
    }
    EXPECT_EQ(catalogueFolder(), QStringList{"music.mdb"});
    // From the data folder, "../escape" would land one level up, so that folder is searched too.
    EXPECT_TRUE(QDir(env.folder()).entryList({"escape*"}, QDir::Files).isEmpty());
    EXPECT_EQ(songCount(env.path("data/music.mdb")), 4);
}

TEST_F(NewDbTest, BlankCopyOfAPasswordCatalogueWithoutItsPasswordIsDeletedAgain)
{
    QFile::remove(env.path("data/music.mdb"));
    makeCatalogue(env.path("data/music.mdb"), 4, "s3cret");
    frmNewDB *w = open();
    // The shared password is not set yet, so the source cannot be read. The copy fails after its
    // file was made, and that file has to be removed again.
    env.dialogs.input("blank");
    EXPECT_FALSE(env.endsProgram([&] { w->cmdNew->click(); }));
    EXPECT_FALSE(env.exists("data/blank.mdb"));
    EXPECT_TRUE(env.dialogs.lastMessage().contains("was deleted"));

    state().dbpassword = "s3cret";
    // The same name works this time, which it could not if the failed attempt had left blank.mdb
    // behind.
    env.dialogs.input("blank");
    EXPECT_TRUE(env.endsProgram([&] { w->cmdNew->click(); }));
    // The copy is opened with the source's password, so it has to accept that password too.
    EXPECT_EQ(songCount(env.path("data/blank.mdb"), "s3cret"), 0);
}

TEST_F(NewDbTest, ANameThatCannotBeMadeIsAskedAgainOrFails)
{
    frmNewDB *w = open();
    state().ini[99] = env.path("gone"); // the catalogue folder has disappeared
    const QString cannot = "I can't seem to create a file with that name. Please retry without any punctuation or slashes";

    // The first name fails because the folder is gone, which brings the prompt up again. The empty
    // second answer ends the loop, and the message about the failed name appears once.
    env.dialogs.input("club").input("");
    w->cmdNew->click();
    EXPECT_TRUE(env.dialogs.messages().filter(cannot).size() == 1);
    EXPECT_EQ(env.dialogs.lastMessage(), "nothing entered.  no database created");

    env.dialogs.clear();
    env.dialogs.input("club").input("");
    w->Command1->click();
    // The full copy starts again from its first message.
    EXPECT_EQ(env.dialogs.messages().filter("This copies the current data").size(), 2);

    // Old messages are dropped, or the counts and last-message checks below would include those of
    // the button before.
    env.dialogs.clear();
    // One answer is enough here: this button reports the error and stops instead of asking again.
    env.dialogs.input("club");
    w->Command2->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("program error in creating a NEW corvane database "));
    EXPECT_TRUE(env.dialogs.lastMessage().contains(" code= 76 line= 1020 report it to the programmer"));
}
