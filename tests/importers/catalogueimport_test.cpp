// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/CatalogueImport.h"

#include "platform/core/Progress.h"
#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace corvane;
using namespace corvane::importers;
using namespace corvane::test;

// The whole file name has to match, in either letter case. A name that merely ends in one, like
// myerg.mdb, does not count, and neither does a folder called erg.mdb.
TEST(CatalogueImport, ListingDatabasesAreKnownByTheirExactFileName)
{
    struct Case {
        const char *path;
        ListingDatabase which;
    } cases[] = {
        {"/data/rpmfull.mdb", ListingDatabase::Rpm}, {"/data/ERG.MDB", ListingDatabase::Erg},
        {"/data/Mms.mdb", ListingDatabase::Mms},     {"/data/myerg.mdb", ListingDatabase::None},
        {"/data/summs.mdb", ListingDatabase::None},  {"/erg.mdb/music.mdb", ListingDatabase::None},
        {"/data/music.mdb", ListingDatabase::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(listingDatabaseOf(QString::fromUtf8(c.path)), c.which) << c.path;
    EXPECT_EQ(listingRefusal(ListingDatabase::Erg),
              "You can't open the ERG file directly. Choose another file or go to add/import menu on the main startup "
              "page and choose import ERG");
}

// Identity is that of the file on disk, not of its path text. A symbolic link, a hard link, a
// relative path and a detour through another folder all lead to the same file.
TEST_F(CorvaneTest, TheSameFileIsFoundUnderEveryName)
{
    const QString music = env.path("music.mdb");
    env.write("music.mdb", "x");
    QDir(env.folder()).mkpath("other");
    // Same name and same content as the first, so neither of these can be what makes two files the
    // same.
    env.write("other/music.mdb", "x");
    QFile::link(music, env.path("link.mdb"));
    // QFile::link makes a symbolic link, so the hard link needs the system call, which takes the
    // paths as encoded bytes.
    ASSERT_EQ(::link(QFile::encodeName(music).constData(), QFile::encodeName(env.path("hard.mdb")).constData()), 0);
    // Relative to the folder the test runs in, since that is what a relative path is resolved
    // against.
    const QString relative = QDir::current().relativeFilePath(music);
    struct Case {
        QString path;
        bool same;
    } cases[] = {
        {music, true},
        {env.path("link.mdb"), true},
        {env.path("other/../music.mdb"), true},
        {env.path("./music.mdb"), true},
        {relative, true},
        {env.path("hard.mdb"), true},
        {env.path("other/music.mdb"), false}, // the same name in another folder
        {env.path("MUSIC.mdb"), false},       // no such file here
    };
    for (const Case &c : cases)
        EXPECT_EQ(sameFile(c.path, music), c.same) << c.path.toStdString();
}

// Sorting ignores letter case, which puts artist before BPM; by character code it would come last.
// Comparing does not ignore it: Artist against artist is a difference in names. Lists of unequal
// length are reported as a count difference.
TEST(CatalogueImport, CategoriesCompareSortedAndExactly)
{
    dao::TableDefInfo table;
    for (const char *name : {"Song_Title", "ID", "artist", "BPM"}) {
        dao::FieldInfo f;
        f.name = QString::fromLatin1(name);
        table.fields << f;
    }
    const QStringList sorted = sortedCategories(table);
    EXPECT_EQ(sorted, (QStringList{"artist", "BPM", "ID", "Song_Title"}));
    EXPECT_EQ(compareCategories(sorted, {"artist", "BPM", "ID", "Song_Title"}), CategoryCheck::Same);
    EXPECT_EQ(compareCategories(sorted, {"Artist", "BPM", "ID", "Song_Title"}), CategoryCheck::NamesDiffer);
    EXPECT_EQ(compareCategories(sorted, {"artist", "BPM", "ID"}), CategoryCheck::CountDiffers);
}

// The copy is all or nothing: three songs fit before the fourth fails, and none of them may
// remain.
TEST_F(CorvaneTest, AFailedCopyImportsNothing)
{
    const QString current = env.path("music.mdb");
    const QString other = env.path("other.mdb");
    // ID comes first here and BPM first in the source, so a copy by position would put the tempo
    // into ID.
    TestCatalogue(current)
        .fields({fld("ID", dao::dbText, 10), fld("BPM", dao::dbInteger)})
        .row({"A1", 100})
        .create();
    // The same categories, but BPM is text here: its fourth song cannot go
    // into the open catalogue's number.
    TestCatalogue(other)
        .fields({fld("BPM", dao::dbText, 10), fld("ID", dao::dbText, 10)})
        .row({"120", "B1"})
        .row({"121", "B2"})
        .row({"122", "B3"})
        .row({"fast", "B4"})
        .row({"123", "B5"})
        .create();
    const QString before = dump(current);
    auto dest = dao::Database::open(current);
    auto source = dao::Database::open(other);
    // The copy is handed the two databases, not these recordsets, which stay open on both while it
    // runs.
    auto to = dest->openRecordset("music");
    auto from = source->openRecordset("music");
    Progress progress;
    EXPECT_EQ(errorNumberOf([&] { copySongs(*dest, *source, progress); }), dao::jeterr::DataTypeConversion);
    // The failed copy has to end its own transaction; one left open would still hold the first
    // three songs.
    EXPECT_FALSE(dest->inTransaction());
    // The recordset is let go before its database, and both before the file is dumped.
    to.reset();
    dest.reset();
    EXPECT_EQ(dump(current), before);

    // Fixed, the same copy brings every song, each value by its category's name.
    source->execute("UPDATE MUSIC SET [BPM] = '124' WHERE [ID] = 'B4'");
    dest = dao::Database::open(current);
    to = dest->openRecordset("music");
    from = source->openRecordset("music");
    // The return value counts the songs copied, not those in the catalogue, which now holds six.
    EXPECT_EQ(copySongs(*dest, *source, progress), 5);
    EXPECT_EQ(values(current, "ID"), (QStringList{"A1", "B1", "B2", "B3", "B4", "B5"}));
    // The text tempos arrive as numbers, in the source's row order: B4's 124 comes before B5's
    // 123.
    EXPECT_EQ(values(current, "BPM"), (QStringList{"100", "120", "121", "122", "124", "123"}));
}

// A missing ID is noticed when a song is copied, not when the source is opened, so an empty source
// without one passes. A category named ID# serves as the ID.
TEST_F(CorvaneTest, ASourceWithoutAnIdCategoryStopsAtItsFirstSong)
{
    struct Case {
        const char *what;
        QList<dao::FieldInfo> fields;
        bool withSong;
        int error;
    } cases[] = {
        {"no ID and a song", {fld("Artist", dao::dbText, 10)}, true, dao::jeterr::ItemNotFound},
        {"no ID and no song", {fld("Artist", dao::dbText, 10)}, false, 0},
        {"ID#", {fld("Artist", dao::dbText, 10), fld("ID#", dao::dbText, 10)}, true, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString current = env.path(QStringLiteral("cur%1.mdb").arg(n));
        // The number goes up only here, after both names are built, so a pair shares it: cur0 with
        // src0, then cur1 with src1.
        const QString other = env.path(QStringLiteral("src%1.mdb").arg(n++));
        TestCatalogue(current).fields(c.fields).create();
        // Kept in a variable, unlike the catalogue above, because the song is added only in some
        // cases. Its values have to match the number of fields: one without ID#, two with it.
        TestCatalogue source(other);
        source.fields(c.fields);
        if (c.withSong)
            source.row(c.fields.size() == 1 ? QVariantList{"Abba"} : QVariantList{"Abba", "X1"});
        source.create();
        auto dest = dao::Database::open(current);
        auto src = dao::Database::open(other);
        auto to = dest->openRecordset("music");
        auto from = src->openRecordset("music");
        Progress progress;
        // An expected 0 stands for a copy that throws nothing.
        EXPECT_EQ(errorNumberOf([&] { copySongs(*dest, *src, progress); }), c.error);
        to.reset();
        dest.reset();
        // After an error nothing is copied; otherwise the count is 1 with a song and 0 without.
        EXPECT_EQ(songCount(current), c.error ? 0 : int(c.withSong));
    }
}
