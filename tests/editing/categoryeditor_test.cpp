// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/AppState.h"
#include "editing/CategoryEditor.h"
#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Drives CategoryEditor against a real music.mdb in a test folder, checking how categories are
// added, listed and deleted as fields of the MUSIC table. Each fixture test builds a catalogue,
// queues the answers the dialogs will give, calls the editor, then reads back both the messages
// shown and the stored table. Answers must be queued before the editor call and in the order the
// questions come up. The tests compare two views: the editor's own list of names and the table
// definition read afresh from the database. The clock is set to a known time because the safety
// copy made before an add carries the date and time in its name.
class CategoryEditorTest : public CorvaneTest {
protected:
    CategoryEditorTest()
    {
        useProgramFolderCatalogue(env);
        // A set time makes the safety copy's name predictable: 14:05:09 on 16 December 2026 gives
        // music_20261216_140509_.bak.
        env.clock.at = QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9));
    }
    // Closes the database before returning, so the editor opens the file itself instead of sharing
    // this handle.
    void makeCatalogue(const QList<dao::FieldInfo> &fields)
    {
        auto db = dao::Database::create(env.path(QStringLiteral("music.mdb")));
        db->createTable(QStringLiteral("MUSIC"), fields);
        db->close();
    }
    // Opens the database again on every call, so a test sees what was stored and not what the
    // editor remembers.
    dao::TableDefInfo music()
    {
        return dao::Database::open(env.path(QStringLiteral("music.mdb")))->tableDef(QStringLiteral("MUSIC"));
    }
    // Gives the stored field names in table order. Compare with editor.names(), which is the
    // editor's own list and can lag behind the table.
    QStringList names()
    {
        QStringList out;
        for (const auto &f : music().fields)
            out << f.name;
        return out;
    }
    // Answers the three shortcut questions with No.
    void noShortcuts()
    {
        // The order matches the order in which an add asks: location, checkbox, date added. The
        // text beside each answer is a piece of the question it is meant for.
        env.dialogs.answer(Answer::No, QStringLiteral("location category"))
            .answer(Answer::No, QStringLiteral("CHECKBOX"))
            .answer(Answer::No, QStringLiteral("date you added"));
    }
    // As a member it is constructed before the fixture's constructor body runs, so the editor
    // exists before the catalogue folder and clock are set up.
    CategoryEditor editor;
};

} // namespace

// A lower-case "id" counts as the ID field, so the first listing adds nothing and shows no
// message. Once that field is deleted, the next listing creates a new one.
TEST_F(CategoryEditorTest, ListingAddsAMissingIdOnlyWhenNoneInAnyCase)
{
    makeCatalogue({fld("id", dao::dbText, 15), fld("Artist", dao::dbText, 50)});
    editor.loadFieldBox();
    EXPECT_EQ(editor.names(), (QStringList{"id", "Artist"}));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());

    dao::Database::open(env.path(QStringLiteral("music.mdb")))->deleteField(QStringLiteral("MUSIC"), QStringLiteral("id"));
    editor.loadFieldBox();
    EXPECT_EQ(editor.names(), QStringList{"Artist"}); // the box lists it only at the next filling
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Adding missing ID field to the database"));
    const dao::TableDefInfo t = music();
    EXPECT_EQ(t.field(QStringLiteral("ID")).type, int(dao::dbText));
    // The old field had size 15, so 255 shows that a new field was made.
    EXPECT_EQ(t.field(QStringLiteral("ID")).size, 255);
}

TEST_F(CategoryEditorTest, AddTakesASafetyCopyFirst)
{
    makeCatalogue({fld("ID", dao::dbText, 15)});
    env.dialogs.answer(Answer::Yes, QStringLiteral("location category"));
    EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Added);
    EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("backup/music_20261216_140509_.bak"))));
    // The copy holds the catalogue as it was before the add.
    auto copy = dao::Database::open(env.path(QStringLiteral("backup/music_20261216_140509_.bak")));
    // One field in the copy against two in the catalogue proves the copy was taken before the
    // table changed.
    EXPECT_EQ(copy->tableDef(QStringLiteral("MUSIC")).fields.size(), 1);
    const dao::FieldInfo loc = music().field(QStringLiteral("location"));
    EXPECT_EQ(loc.type, int(dao::dbText));
    EXPECT_EQ(loc.size, 255);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Added new field to the database. "));
    EXPECT_EQ(editor.names(), (QStringList{"ID", "location"}));
}

TEST_F(CategoryEditorTest, AddIsRefusedOnceTheTableHoldsAHundredCategories)
{
    QList<dao::FieldInfo> fields{fld("ID", dao::dbText, 15)};
    // Counting from 2 leaves room for ID: with a limit of 100 this adds C2 to C99, 98 fields,
    // which makes 99 with ID. One more add then reaches the limit exactly.
    for (int i = 2; i < AppState::kMaxCategories; ++i)
        fields << fld(QStringLiteral("C%1").arg(i), dao::dbText, 10);
    makeCatalogue(fields);
    env.dialogs.answer(Answer::Yes, QStringLiteral("location category"));
    EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Added); // the hundredth
    ASSERT_EQ(music().fields.size(), AppState::kMaxCategories);

    // Moves the time on to 14:05:10, so a second safety copy would get a name of its own and the
    // last check could tell it from the first.
    env.clock.advance(1);
    EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Done);
    EXPECT_EQ(env.dialogs.lastMessage(), categoryListFullMessage());
    EXPECT_TRUE(categoryListFullMessage().startsWith(QStringLiteral("This catalogue already has 100 categories")));
    EXPECT_EQ(music().fields.size(), AppState::kMaxCategories);
    // Refused before anything was asked or copied.
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("backup/music_20261216_140510_.bak"))));
}

TEST_F(CategoryEditorTest, ShortcutsAndTypedKinds)
{
    makeCatalogue({fld("ID", dao::dbText, 15)});
    // Yes to the checkbox question still needs a name but neither size nor kind. The spaces around
    // "  Top Hit " are trimmed, while the one inside stays.
    env.dialogs.answer(Answer::No).answer(Answer::Yes, QStringLiteral("CHECKBOX")).input(QStringLiteral("  Top Hit "));
    ASSERT_EQ(editor.addCategory(), CategoryEditor::Result::Added);
    // The date shortcut asks for no name: it creates "dateadded" with the default =Date().
    env.dialogs.answer(Answer::No).answer(Answer::No).answer(Answer::Yes, QStringLiteral("date you added"));
    ASSERT_EQ(editor.addCategory(), CategoryEditor::Result::Added);
    struct Typed { const char *name; const char *size; const char *kind; int type; int dbSize; };
    // Each row holds what is typed and the field type it must give. A size is asked for even when
    // the kind is memo, number or time, and "  MEMO " shows that spaces and capitals in the kind
    // are ignored.
    const Typed typed[] = {
        {"Label", "30", "text", dao::dbText, 30},
        {"Notes", "10", "  MEMO ", dao::dbMemo, 0},
        {"Rank", "5", "number", dao::dbInteger, 2},
        {"Played", "5", "time", dao::dbDate, 8},
    };
    for (const Typed &t : typed) {
        noShortcuts();
        env.dialogs.input(QString::fromUtf8(t.name), QStringLiteral("name of the field"))
            .input(QString::fromUtf8(t.size), QStringLiteral("maximum number"))
            .input(QString::fromUtf8(t.kind), QStringLiteral("type of data"));
        ASSERT_EQ(editor.addCategory(), CategoryEditor::Result::Added) << t.name;
    }
    const dao::TableDefInfo m = music();
    EXPECT_EQ(m.field(QStringLiteral("Top Hit")).type, int(dao::dbBoolean));
    EXPECT_EQ(m.field(QStringLiteral("dateadded")).type, int(dao::dbDate));
    EXPECT_EQ(m.field(QStringLiteral("dateadded")).defaultValue, QStringLiteral("=Date()"));
    for (const Typed &t : typed) {
        EXPECT_EQ(m.field(QString::fromUtf8(t.name)).type, t.type) << t.name;
        // Only for text does the typed size become the field size, as with Label, where 30 gives
        // 30.
        if (t.type == dao::dbText) {
            EXPECT_EQ(m.field(QString::fromUtf8(t.name)).size, t.dbSize);
        }
    }
}

TEST_F(CategoryEditorTest, RefusedAnswersStartTheAddAgainOrEndIt)
{
    makeCatalogue({fld("ID", dao::dbText, 15)});
    // A comma restarts at the notice; a size of 300 restarts too; "integer"
    // is asked again; "E" is a name, not the way out.
    noShortcuts();
    // A refused name sends the add back to its start, so the three shortcut questions need answers
    // again before the next name.
    env.dialogs.input(QStringLiteral("a,b"));
    noShortcuts();
    env.dialogs.input(QStringLiteral("E")).input(QStringLiteral("300"));
    noShortcuts();
    // An unknown kind repeats only that question, so "text" follows directly, with no new shortcut
    // answers.
    env.dialogs.input(QStringLiteral("E")).input(QStringLiteral("12")).input(QStringLiteral("integer"))
        .input(QStringLiteral("text"));
    EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Added);
    const QStringList m = env.dialogs.messages();
    EXPECT_TRUE(m.contains(QStringLiteral("no   '  or ,  are allowed.  re-enter")));
    EXPECT_TRUE(m.contains(QStringLiteral("maximum 255")));
    EXPECT_TRUE(m.contains(QStringLiteral("invalid type....please re-select")));
    // Three notices: the first start, the restart after "a,b" and the restart after 300.
    EXPECT_EQ(m.filter(QStringLiteral("TIME OF TRACK")).size(), 3);
    EXPECT_EQ(music().field(QStringLiteral("E")).size, 12);
    // One safety copy for the whole add.
    EXPECT_EQ(QDir(env.path(QStringLiteral("backup"))).entryList(QDir::Files).size(), 1);

    struct End { const char *name; const char *message; };
    // These names end the add instead of restarting it. Lower-case "e" is the way out and has no
    // message to check, hence the null; the long name has 26 characters against a limit of 20.
    const End ends[] = {
        {"e", nullptr},
        {"", "no field name entered."},
        {"ThisNameIsLongerThanTwenty", "Field name too long maximum 20 characters"},
    };
    for (const End &e : ends) {
        // Starts each round afresh, so the last message checked belongs to this name and not to
        // the one before.
        env.dialogs.clear();
        noShortcuts();
        env.dialogs.input(QString::fromUtf8(e.name));
        EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Done) << e.name;
        if (e.message) {
            EXPECT_EQ(env.dialogs.lastMessage(), QString::fromUtf8(e.message));
        }
    }
    env.dialogs.clear();
    noShortcuts();
    // A size that is not a number ends the add with the program error message, unlike 300, which
    // starts it again.
    env.dialogs.input(QStringLiteral("Size")).input(QStringLiteral("abc"));
    EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Done);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("PROGRAM ERROR  frmMusic.mnuAddField.Click  ")));
    // Only the one successful add left a field; none of the ended ones touched the table.
    EXPECT_EQ(names(), (QStringList{"ID", "E"}));
}

TEST_F(CategoryEditorTest, ADoubleQuoteInANewNameIsRefusedLikeTheOtherSigns)
{
    makeCatalogue({fld("ID", dao::dbText, 15)});
    noShortcuts();
    env.dialogs.input(QStringLiteral("Say \"Hi\""));
    // The quote restarts the add just as a comma does, so the shortcuts are answered a second
    // time.
    noShortcuts();
    env.dialogs.input(QStringLiteral("Say Hi")).input(QStringLiteral("12")).input(QStringLiteral("text"));
    EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Added);
    EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("no   \"  signs are allowed.  re-enter")))
        << env.dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(names(), (QStringList{"ID", "Say Hi"}));
}

TEST_F(CategoryEditorTest, AddingAnExistingNameIsRefusedByTheEngine)
{
    makeCatalogue({fld("ID", dao::dbText, 15), fld("location", dao::dbText, 255)});
    // The shortcut always uses the name "location", which the table already has, so the add ends
    // with Done and a message.
    env.dialogs.answer(Answer::Yes, QStringLiteral("location category"));
    EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Done);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("New field is already in the database by this name."));
}

TEST_F(CategoryEditorTest, FailedSafetyCopyAsksBeforeChangingTheTable)
{
    makeCatalogue({fld("ID", dao::dbText, 15)});
    // A plain file named "backup" takes the folder's place, so no copy can be written below it.
    env.write(QStringLiteral("backup"), "a file where the folder should be");
    env.dialogs.answer(Answer::No, QStringLiteral("Error creating temporary backup of database  "));
    EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Done);
    EXPECT_EQ(names(), QStringList{"ID"});

    // The question about the missing copy comes before the shortcut questions. Yes lets the add go
    // on without a copy, where No above ended it with the table unchanged.
    env.dialogs.answer(Answer::Yes, QStringLiteral("without a backup copy"))
        .answer(Answer::Yes, QStringLiteral("location category"));
    EXPECT_EQ(editor.addCategory(), CategoryEditor::Result::Added);
    EXPECT_EQ(names(), (QStringList{"ID", "location"}));
}

TEST_F(CategoryEditorTest, DeleteNeedsTheTypedYes)
{
    makeCatalogue({fld("ID", dao::dbText, 15), fld("Artist", dao::dbText, 50), fld("Mood", dao::dbText, 20)});
    // A bare "y" is not enough to delete. The word "yes" is needed, though spaces around it, as
    // below, and capitals are accepted.
    env.dialogs.input(QStringLiteral("y"), QStringLiteral("delete [Artist]"));
    editor.deleteCategory(QStringLiteral("Artist"));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("not deleted"));
    env.dialogs.input(QStringLiteral(" yes "));
    editor.deleteCategory(QStringLiteral("Artist"));
    EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("field deleted Artist")));
    EXPECT_EQ(names(), (QStringList{"ID", "Mood"}));
    // The editor's list is already up to date after the delete, with no call to loadFieldBox()
    // here.
    EXPECT_EQ(editor.names(), (QStringList{"ID", "Mood"}));
    // No safety copy for a delete.
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("backup"))));
}

TEST_F(CategoryEditorTest, DeletingIdWarnsAndTheListingPutsItBack)
{
    makeCatalogue({fld("ID", dao::dbText, 15), fld("Artist", dao::dbText, 50)});
    env.dialogs.input(QStringLiteral("YES"));
    editor.deleteCategory(QStringLiteral("ID"));
    const QStringList m = env.dialogs.messages();
    EXPECT_TRUE(m.first().startsWith(QStringLiteral("It is HIGHLY SUGGESTED NOT TO DELETE THE ID field")));
    EXPECT_TRUE(m.contains(QStringLiteral("field deleted ID")));
    // The delete fills the list again, and that filling finds no ID and adds it. The size of 255
    // instead of 15 shows it is a new field, so the old values are not carried over.
    EXPECT_EQ(m.last(), QStringLiteral("Adding missing ID field to the database"));
    EXPECT_EQ(music().field(QStringLiteral("ID")).size, 255);
}

TEST_F(CategoryEditorTest, DeleteDropsOnlyTheIndexNamedLikeTheCategory)
{
    makeCatalogue({fld("ID", dao::dbText, 15), fld("Artist", dao::dbText, 50), fld("Album", dao::dbText, 50)});
    {
        // The inner block ends the life of db before the editor works on the same file.
        auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
        db->createIndex(QStringLiteral("MUSIC"), {QStringLiteral("Artist"), {QStringLiteral("Artist")}, false, false});
        // This index covers Album but has a different name, so deleting Album does not remove it.
        // The field then cannot be deleted, and both field and index stay.
        db->createIndex(QStringLiteral("MUSIC"), {QStringLiteral("ByAlbum"), {QStringLiteral("Album")}, false, false});
    }
    env.dialogs.input(QStringLiteral("yes"));
    editor.deleteCategory(QStringLiteral("Artist"));
    EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("index and field deleted Artist")));

    env.dialogs.input(QStringLiteral("yes"));
    editor.deleteCategory(QStringLiteral("Album"));
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("program error delete field!   ")));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith(QStringLiteral(" line number= 301")));
    EXPECT_EQ(names(), (QStringList{"ID", "Album"}));
    // Of the two indexes, Artist went with its field and ByAlbum is left.
    EXPECT_EQ(music().indexes.size(), 1);
}

// Needs no fixture, since the name depends only on the two arguments. Hours, minutes and seconds
// keep their leading zeros, so 14:05:09 becomes 140509.
TEST(SafetyCopyName, StampsDateAndTime)
{
    EXPECT_EQ(CategoryEditor::safetyCopyName(QStringLiteral("music"), QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9))),
              QStringLiteral("music_20261216_140509_.bak"));
}
