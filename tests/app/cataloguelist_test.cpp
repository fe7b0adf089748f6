// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CatalogueList.h"
#include "app/frmMusic.h"
#include "app/frmOpenDB.h"
#include "app/shared/AppState.h"
#include "platform/db/DatabaseFile.h"
#include "support/TestEnvironment.h"
#include "support/forms/MainWindowFixture.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::cataloguelist;
using corvane::test::CorvaneTest;

// The name is filled up to 25 characters and one more space always follows. "music.mdb" has 9, so
// it gets 16 + 1 spaces, even when the comment is empty. A 27-character name is not cut and still
// keeps its single separating space.
TEST(CatalogueList, LinesPadNamesToTwentyFiveCharacters)
{
    struct Case {
        const char *name;
        const char *comment;
        const char *line;
    } cases[] = {
        {"music.mdb", "my songs", "music.mdb                 my songs"},
        {"music.mdb", "", "music.mdb                 "},
        {"abcdefghijklmnopqrstu.mdb", "x", "abcdefghijklmnopqrstu.mdb x"},  // exactly 25
        {"abcdefghijklmnopqrstuvw.mdb", "x", "abcdefghijklmnopqrstuvw.mdb x"}, // longer
    };
    for (const Case &c : cases)
        EXPECT_EQ(catalogueLine(QString::fromLatin1(c.name), QString::fromLatin1(c.comment)),
                  QString::fromLatin1(c.line));
}

TEST(CatalogueList, SortKeepsTheHintFirstAndIgnoresLetterCase)
{
    QStringList lines{QStringLiteral("zeta.mdb"), hintLine(), QStringLiteral("Alpha.mdb"), QStringLiteral("beta.mdb"),
                      QStringLiteral("2000.mdb"), QStringLiteral("_old.mdb")};
    // The expected order is not that of character codes, which would put "2000.mdb" before
    // "_old.mdb". Replacing the comparison with a plain case-insensitive one would therefore break
    // this test.
    sortLines(lines);
    EXPECT_EQ(lines, (QStringList{hintLine(), QStringLiteral("_old.mdb"), QStringLiteral("2000.mdb"),
                                  QStringLiteral("Alpha.mdb"), QStringLiteral("beta.mdb"), QStringLiteral("zeta.mdb")}));
}

// Refused names are compared as a whole, so "iceberg.mdb" stays although it contains "erg.mdb".
// The extension matches in either letter case. A comment comes from the .des file with the same
// base name and is only its first item: the quoted one keeps its comma, the unquoted one ends at
// "weddings".
TEST_F(CorvaneTest, ListShowsCataloguesWithTheirCommentsHintFirst)
{
    env.write("music.mdb", "x");
    env.write("Gigs.MDB", "x");
    env.write("iceberg.mdb", "x");  // merely contains a refused name: listed
    env.write("ERG.mdb", "x");      // a listing service's database: never listed
    env.write("rpmfull.mdb", "x");
    env.write("notes.txt", "x");
    env.write("music.des", "\"my songs, the best\"\r\n");
    env.write("Gigs.des", "weddings, parties\r\n");
    EXPECT_EQ(listLines(env.folder()),
              (QStringList{hintLine(), QStringLiteral("Gigs.MDB                  weddings"),
                           QStringLiteral("iceberg.mdb               "),
                           QStringLiteral("music.mdb                 my songs, the best")}));
}

TEST_F(CorvaneTest, EmptyFolderSaysSoInSortedOrder)
{
    const QStringList lines = listLines(env.folder());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], hintLine());
    // Only the hint has a fixed position. The other two lines are sorted, and the folder's place
    // depends on its path, so they are looked up without an index.
    EXPECT_TRUE(lines.contains(noneFoundLine()));
    EXPECT_TRUE(lines.contains(QDir::toNativeSeparators(env.folder())));
}

// The end of the name cannot be found by taking the first or the last ".mdb" in the line.
// "a.mdb.mdb" would be cut short by the first, and the comment "b.mdb too" would be swallowed by
// the last. Both a.mdb and a.mdb.mdb exist here to make the choice matter. When no file matches,
// as with gone.MDB, the name still comes from the text.
TEST_F(CorvaneTest, LineNamesItsRealCatalogueFile)
{
    env.write("a.mdb.mdb", "x");
    env.write("a.mdb", "x");
    env.write("my songs.mdb", "x");
    struct Case {
        QString line;
        std::optional<QString> catalogue;
    } cases[] = {
        {catalogueLine(QStringLiteral("a.mdb.mdb"), QStringLiteral("double")), QStringLiteral("a.mdb.mdb")},
        {catalogueLine(QStringLiteral("a.mdb"), QStringLiteral("b.mdb too")), QStringLiteral("a.mdb")},
        {catalogueLine(QStringLiteral("my songs.mdb"), {}), QStringLiteral("my songs.mdb")},
        {QStringLiteral("gone.MDB   old"), QStringLiteral("gone.MDB")}, // a file removed meanwhile
        {hintLine(), std::nullopt},
        {QString(), std::nullopt},
        {noneFoundLine(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(catalogueOfLine(env.folder(), c.line), c.catalogue) << c.line.toStdString();
}

namespace {

class frmOpenDBTest : public CorvaneTest {
protected:
    // EXPECT_NE is used because ASSERT macros cannot appear in a function that returns a value. A
    // null window is recorded as a failure but still handed to the caller.
    frmOpenDB *open()
    {
        frmOpenDB *w = Forms::show<frmOpenDB>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Selects the first line that begins with the given text; a prefix is enough because padding
    // and comment follow the name. The tests then call List1_Click or List1_DblClick themselves. A
    // missing line is recorded as a failure without stopping the test.
    static void select(frmOpenDB *w, const QString &startsWith)
    {
        for (int i = 0; i < w->List1->count(); ++i)
            if (w->List1->item(i)->text().startsWith(startsWith)) {
                w->List1->setCurrentRow(i);
                return;
            }
        ADD_FAILURE() << "no line " << startsWith.toStdString();
    }
    static QStringList lines(frmOpenDB *w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i)
            out << w->List1->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(frmOpenDBTest, CommentIsWrittenAndShown)
{
    env.write("music.mdb", "x");
    frmOpenDB *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CVX Open Database"));
    EXPECT_FALSE(w->cmdAddComment->isVisible());
    select(w, QStringLiteral("music.mdb"));
    w->List1_Click();
    EXPECT_TRUE(w->cmdAddComment->isVisible());
    // The answer has to be prepared before the click, because the click handler asks for the
    // comment while it runs.
    env.dialogs.input(QStringLiteral("  Friday gigs, mostly  "), QStringLiteral("Enter a short comment"));
    w->cmdAddComment->click();
    EXPECT_EQ(env.read("music.des"), QByteArray("Friday gigs, mostly\r\n"));
    EXPECT_FALSE(w->cmdAddComment->isVisible());
    // The file keeps the whole trimmed comment, but it is written without quotes, so the list
    // reads it back only as far as the comma and shows "Friday gigs".
    EXPECT_EQ(lines(w), (QStringList{hintLine(), QStringLiteral("music.mdb                 Friday gigs")}));
}

TEST_F(frmOpenDBTest, BlankCommentWritesNothing)
{
    env.write("music.mdb", "x");
    env.write("music.des", "kept\r\n");
    frmOpenDB *w = open();
    select(w, QStringLiteral("music.mdb"));
    w->List1_Click();
    // Four spaces trim to nothing, which counts as no comment: the existing file must be neither
    // emptied nor rewritten.
    env.dialogs.input(QStringLiteral("    "));
    w->cmdAddComment->click();
    EXPECT_EQ(env.read("music.des"), QByteArray("kept\r\n"));
}

TEST_F(frmOpenDBTest, CommentThatCannotBeWrittenIsReported)
{
    env.write("music.mdb", "x");
    // A folder that already has the comment file's name makes opening it for writing fail, without
    // depending on file permissions.
    ASSERT_TRUE(QDir(env.folder()).mkdir(QStringLiteral("music.des")));
    frmOpenDB *w = open();
    select(w, QStringLiteral("music.mdb"));
    w->List1_Click();
    env.dialogs.input(QStringLiteral("note"));
    w->cmdAddComment->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("Error adding comment to the database LINE 300 ")));
}

TEST_F(frmOpenDBTest, DoubleClickMakesTheCatalogueCurrentAndShowsTheMainWindow)
{
    test::prepareMainWindow(env);
    // The main window is shown for this catalogue, so it has to be a copy of a real database
    // rather than the placeholder text used in other tests. The double extension checks that the
    // line is resolved to the right file.
    dao::copyDatabaseFile(env.path("music.mdb"), env.path("a.mdb.mdb"));
    frmOpenDB *w = open();
    select(w, QStringLiteral("a.mdb.mdb"));
    w->List1_DblClick();
    env.processEvents();
    const AppState &s = state();
    EXPECT_EQ(s.dbfile, QStringLiteral("a.mdb.mdb"));
    // Only the last extension is removed, so the base name of "a.mdb.mdb" is still "a.mdb".
    EXPECT_EQ(s.dbbase, QStringLiteral("a.mdb"));
    // The choice has to reach both the in-memory settings, entries 31 for the name and 99 for the
    // folder, and the stored ones below.
    EXPECT_EQ(s.ini[31], QStringLiteral("a.mdb.mdb"));
    EXPECT_EQ(s.ini[99], env.folder());
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabaseName")), QStringLiteral("a.mdb.mdb"));
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabasePath")), env.folder());
    EXPECT_EQ(env.settings.values.value(QStringLiteral("AppPath")), env.folder());
    EXPECT_FALSE(Forms::isLoaded<frmOpenDB>());
    EXPECT_TRUE(Forms::isLoaded<frmMusic>());
}

TEST_F(frmOpenDBTest, DoubleClickOnTheHintChangesNothing)
{
    env.write("music.mdb", "x");
    // A recognisable earlier value shows that the current catalogue is left as it was, not merely
    // that it is still empty.
    state().dbfile = QStringLiteral("other.mdb");
    frmOpenDB *w = open();
    select(w, hintLine());
    w->List1_DblClick();
    EXPECT_EQ(state().dbfile, QStringLiteral("other.mdb"));
    EXPECT_TRUE(Forms::isLoaded<frmOpenDB>());
    EXPECT_TRUE(env.settings.values.isEmpty());
}
