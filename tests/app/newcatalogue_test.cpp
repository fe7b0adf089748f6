// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NewCatalogue.h"

#include "support/TestCatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using Check = NewCatalogue::NameCheck;

namespace {

// Exercises the making of catalogue files inside a temporary folder that goes away with each test.
// A typed name is checked and turned into a path, and the file is then a full copy, a copy emptied
// of its songs, or a new catalogue with a single category. A blank copy takes two calls in a fixed
// order: makeFullCopy first, then emptySongs on the copy with the password of the source. Song
// counts read back from the files show what each call did.
class NewCatalogueTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(NewCatalogueTest, ChecksTheTypedName)
{
    // The file must be on disk before the check: "taken" is typed without an ending and is refused
    // because taken.mdb exists.
    QFile existing(path("taken.mdb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const NewCatalogue files(dir.path());
    // Twenty characters are the longest name allowed, so the 20 digits pass and the 21 do not.
    // Blanks alone count as empty, but blanks before a name are kept, also in the path.
    struct Case {
        QString typed;
        Check want;
    } cases[] = {
        {"", Check::Empty},
        {"    ", Check::Empty},
        {"12345678901234567890", Check::Ok},
        {"123456789012345678901", Check::TooLong},
        {"  club", Check::Ok},
        {"taken", Check::Exists},
        {"a/b", Check::Unsafe},
        {"a\\b", Check::Unsafe},
        {"../up", Check::Unsafe},
        {"..", Check::Unsafe},
        {QString("tab\there"), Check::Unsafe},
        {"club 2026 (old)", Check::Ok},
    };
    for (const Case &c : cases)
        EXPECT_EQ(files.check(c.typed), c.want) << c.typed.toStdString();
    EXPECT_EQ(files.pathFor("  club"), path("  club.mdb"));
}

TEST_F(NewCatalogueTest, ProbeLeavesNoFileBehind)
{
    NewCatalogue::probeCreatable(path("new.mdb"));
    EXPECT_FALSE(QFile::exists(path("new.mdb")));
    // A path that cannot be created is reported by an exception, here because its folder does not
    // exist.
    EXPECT_THROW(NewCatalogue::probeCreatable(path("nofolder/new.mdb")), Error);
}

TEST_F(NewCatalogueTest, BlankCopyKeepsTheCategoriesAndDropsTheSongs)
{
    makeCatalogue(path("music.mdb"), 6);
    NewCatalogue::makeFullCopy(path("music.mdb"), path("blank.mdb"));
    NewCatalogue::emptySongs(path("blank.mdb"), {});
    EXPECT_EQ(songCount(path("blank.mdb")), 0);
    EXPECT_EQ(categories(path("blank.mdb")), categories(path("music.mdb")));
    // The source is counted again because emptySongs must touch only the copy.
    EXPECT_EQ(songCount(path("music.mdb")), 6);
}

TEST_F(NewCatalogueTest, BlankCopyOfAPasswordCatalogueUsesThePassword)
{
    makeCatalogue(path("music.mdb"), 6, "s3cret");
    NewCatalogue::makeFullCopy(path("music.mdb"), path("blank.mdb"));
    NewCatalogue::emptySongs(path("blank.mdb"), "s3cret");
    EXPECT_EQ(songCount(path("blank.mdb"), "s3cret"), 0);
}

TEST_F(NewCatalogueTest, AFailedBlankCopyLeavesNoFullCopyBehind)
{
    makeCatalogue(path("music.mdb"), 6, "s3cret");
    NewCatalogue::makeFullCopy(path("music.mdb"), path("blank.mdb"));
    // By now the copy holds all six songs. When the password is refused, emptySongs has to delete
    // that file before the error leaves it, or a full catalogue would stay under the blank one's
    // name.
    EXPECT_THROW(NewCatalogue::emptySongs(path("blank.mdb"), "wrong"), Error);
    EXPECT_FALSE(QFile::exists(path("blank.mdb")));
    EXPECT_EQ(songCount(path("music.mdb"), "s3cret"), 6);
}

TEST_F(NewCatalogueTest, FullCopyHasEverySong)
{
    makeCatalogue(path("music.mdb"), 6);
    NewCatalogue::makeFullCopy(path("music.mdb"), path("copy.mdb"));
    EXPECT_EQ(songCount(path("copy.mdb")), 6);
}

TEST_F(NewCatalogueTest, NewCatalogueHoldsOnlyTheTextCategoryId)
{
    NewCatalogue::createWithId(path("fresh.mdb"));
    EXPECT_EQ(categories(path("fresh.mdb")), QStringList{"ID:10:15"});
    EXPECT_EQ(songCount(path("fresh.mdb")), 0);
    auto db = openCatalogue(path("fresh.mdb"));
    EXPECT_EQ(db->tableNames(), QStringList{"MUSIC"});
}
