// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/CategoryResize.h"

#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

// Runs CategoryResize against a small MUSIC table on disk and checks what it leaves behind. SetUp
// builds the catalogue and points the shared state at it; a test then queues the dialog answers in
// the order they will be asked, calls run with a category name, and compares the result, the
// messages and the table. The table is read back through layout and artists, which open the
// database again and so see what was stored. Answers have to be queued before run, because run
// asks its questions while it works.
class ResizeTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        // The two Artist values are 8 and 3 characters long, so a new size of 5 cuts one and
        // leaves the other whole.
        path = env.path(QStringLiteral("music.mdb"));
        test::TestCatalogue(path)
            .fields({test::fld("ID", dao::dbText, 50), test::fld("Artist", dao::dbText, 50),
                     test::fld("BPM", dao::dbInteger, 2), test::fld("Title", dao::dbText, 50)})
            .row({"A1", "Abcdefgh", 120, "One"})
            .row({"A2", "Abc", 90, "Two"})
            .create()
            ->close();
        // run receives only a category name, so the folder and file of the catalogue have to come
        // from this shared state.
        state().ini[99] = env.folder();
        state().dbfile = QStringLiteral("music.mdb");
        state().dbbase = QStringLiteral("music");
    }
    // Gives the fields as name:size in table order, so one comparison catches a changed size, a
    // missing or extra field and a changed order.
    QStringList layout()
    {
        auto db = dao::Database::open(path);
        QStringList out;
        for (const dao::FieldInfo &f : db->tableDef(QStringLiteral("MUSIC")).fields)
            out << QStringLiteral("%1:%2").arg(f.name).arg(f.size);
        return out;
    }
    // Ordered by ID so that the value of A1 comes first, wherever the rows lie in the table.
    QStringList artists()
    {
        auto db = dao::Database::open(path);
        auto rs = db->openRecordset(QStringLiteral("SELECT [Artist] FROM MUSIC ORDER BY [ID]"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    QString path;
    // Repeats the field list in SetUp; the two must be changed together.
    const QStringList original{"ID:50", "Artist:50", "BPM:2", "Title:50"};
};

} // namespace

TEST_F(ResizeTest, RefusalsChangeNothing)
{
    struct Case {
        QString category;
        QStringList inputs;
        QString message;
    };
    // 0 and 256 lie just outside the range 1 to 255. 12.5 lies inside it but is not whole, and
    // 12abc ends in the program error instead of a range message. In the last row 60 is a valid
    // size, and the "no" to the second question stops the change.
    const QList<Case> cases = {
        {"ID", {}, "Sorry, can't alter ID field"},
        {"BPM", {}, "Sorry, you can only change categories that are TEXT at this time."},
        {"Artist", {"0"}, "Sorry, you did not enter a number between 1 and 255."},
        {"Artist", {"256"}, "Sorry, you did not enter a number between 1 and 255."},
        {"Artist", {"abc"}, "Sorry, you did not enter a number between 1 and 255."},
        {"Artist", {"12.5"}, "Sorry WHOLE numbers only between 1 and 255"},
        {"Artist", {"12abc"}, "program error change SIZE of FIELD  "},
        {"Artist", {"60", "no"}, "no changes made"},
    };
    for (const Case &c : cases) {
        for (const QString &answer : c.inputs)
            env.dialogs.input(answer);
        // The object is new for each case but the table is shared, so the single layout check
        // after the loop covers the whole list.
        CategoryResize resize;
        EXPECT_NE(resize.run(c.category), CategoryResize::Result::Resized) << c.category.toStdString();
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(c.message)) << env.dialogs.lastMessage().toStdString();
    }
    EXPECT_EQ(layout(), original);
    // Messages pile up over the loop, so one match means that just one case got as far as this
    // error report.
    EXPECT_TRUE(env.dialogs.messages().filter(QStringLiteral("line number= 140")).size() == 1);
}

TEST_F(ResizeTest, SmallerSizeShortensLongValuesAfterTheWarning)
{
    // The first answer is the new size, the second confirms the change.
    env.dialogs.input(QStringLiteral("5"), QStringLiteral("It currently is set for 50")).input(QStringLiteral("yes"));
    CategoryResize resize;
    EXPECT_EQ(resize.run(QStringLiteral("Artist")), CategoryResize::Result::Resized);
    // Artist moves from second place to last while the other fields keep their order, so code that
    // counts on field positions sees a different table after a resize.
    EXPECT_EQ(layout(), (QStringList{"ID:50", "BPM:2", "Title:50", "Artist:5"}));
    // "Abcdefgh" is cut to its first 5 characters and "Abc" already fits, which is why the message
    // below counts 1 shortened value.
    EXPECT_EQ(artists(), (QStringList{"Abcde", "Abc"}));
    const QStringList shown = env.dialogs.messages();
    EXPECT_TRUE(shown.contains(QStringLiteral("Note: you may lose data making the size smaller")));
    EXPECT_TRUE(shown.contains(QStringLiteral(" 1 values were longer than the new size and have been shortened.")));
    EXPECT_EQ(shown.last(), QStringLiteral("Re-start the program (after you press OK) to re-set the categories properly"));
}

TEST_F(ResizeTest, IndexNamedLikeTheCategoryIsDroppedFirst)
{
    {
        // The inner block ends this connection before run works on the same file.
        auto db = dao::Database::open(path);
        db->createIndex(QStringLiteral("MUSIC"), {QStringLiteral("Artist"), {QStringLiteral("Artist")}});
    }
    // Capitals confirm here, small letters in the test above; both are accepted.
    env.dialogs.input(QStringLiteral("100")).input(QStringLiteral("YES"));
    CategoryResize resize;
    EXPECT_EQ(resize.run(QStringLiteral("Artist")), CategoryResize::Result::Resized);
    EXPECT_EQ(layout(), (QStringList{"ID:50", "BPM:2", "Title:50", "Artist:100"}));
    EXPECT_EQ(artists(), (QStringList{"Abcdefgh", "Abc"}));
}

TEST_F(ResizeTest, FailureInTheMiddleLeavesTheCategoryAsItWas)
{
    {
        auto db = dao::Database::open(path);
        // This index covers Artist but has another name, so the resize does not get past it,
        // unlike the index called Artist in the test above.
        db->createIndex(QStringLiteral("MUSIC"), {QStringLiteral("ByArtist"), {QStringLiteral("Artist")}});
    }
    env.dialogs.input(QStringLiteral("100")).input(QStringLiteral("YES"));
    CategoryResize resize;
    EXPECT_EQ(resize.run(QStringLiteral("Artist")), CategoryResize::Result::Failed);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("program error change SIZE of FIELD  ")));
    // Equality with the original also shows that no extra column stays behind and that Artist is
    // still in second place.
    EXPECT_EQ(layout(), original);
    EXPECT_EQ(artists(), (QStringList{"Abcdefgh", "Abc"}));
}

TEST_F(ResizeTest, LeftoverTemporaryColumnIsNamed)
{
    {
        auto db = dao::Database::open(path);
        // A text column with the very name the resize needs for its temporary field makes it stop,
        // whatever the column's size.
        dao::FieldInfo f;
        f.name = QStringLiteral("TEMP99023");
        f.type = dao::dbText;
        f.size = 10;
        db->appendField(QStringLiteral("MUSIC"), f);
    }
    env.dialogs.input(QStringLiteral("100")).input(QStringLiteral("YES"));
    CategoryResize resize;
    EXPECT_EQ(resize.run(QStringLiteral("Artist")), CategoryResize::Result::Failed);
    // The flag is read from the object after run, so a caller has to keep the object beyond the
    // call.
    EXPECT_TRUE(resize.refillBox);
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("Temporary field TEMP#### already exists.  Please DELETE that field before you can continue"));
    // Only the values are compared, since the column added above already makes the layout differ
    // from the original.
    EXPECT_EQ(artists(), (QStringList{"Abcdefgh", "Abc"}));
}
