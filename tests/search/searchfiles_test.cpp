// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchFiles.h"

#include "platform/core/Error.h"
#include "support/ErrorNumber.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::search;
using corvane::test::errorNumberOf;

namespace {

// Checks the small text files that hold search choices: sort options per category, the category
// order, the saved category and the first-search marker. Each test gets its own temporary folder
// and a SearchFiles object working in it under the name "music". Raw byte helpers go around that
// object, so file names and line endings are checked apart from its own reading and writing.
// Failures are compared by error number.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Returns nothing because ASSERT_TRUE needs a void function; on failure it leaves this helper, not
// the calling test. The file is flushed and closed when f goes out of scope, so the test can read
// it straight after the call.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SearchFilesTest : public ::testing::Test {
protected:
    // Must stay declared before files, which takes its path from it when the fixture is built. The
    // folder is deleted with the fixture.
    QTemporaryDir dir;
    SearchFiles files{dir.path(), QStringLiteral("music")};
};

} // namespace

TEST_F(SearchFilesTest, SortOptionFileNamesDropUnderscoresOnly)
{
    // Blanks and hyphens stay, while slashes and backslashes are dropped along with underscores:
    // "../../etc/x" becomes "....etcx". "Song_Title" and "SongTitle" end up with the same file.
    const std::pair<const char *, const char *> cases[] = {
        {"Song_Title", "music_sort_SongTitle.txt"},
        {"SongTitle", "music_sort_SongTitle.txt"},
        {"Track Number", "music_sort_Track Number.txt"},
        {"Type-of_Music", "music_sort_Type-ofMusic.txt"},
        {"__A__", "music_sort_A.txt"},
        {"../../etc/x", "music_sort_....etcx.txt"},
        {"..\\..\\x", "music_sort_....x.txt"},
    };
    for (const auto &[category, name] : cases) {
        const QString path = files.sortOptionPath(QString::fromUtf8(category));
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromUtf8(name)) << category;
        // The folder is compared as well as the name, so a category that looks like a path still
        // gives a file directly in the search folder.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath()) << category;
    }
}

TEST_F(SearchFilesTest, SortOptionsRoundTripAndShareOneFileAcrossUnderscores)
{
    files.writeSortOptions(QStringLiteral("Song_Title"), {QStringLiteral("Artist"), QStringLiteral("sort option 2")});
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("music_sort_SongTitle.txt"))),
              QByteArray("Artist\r\nsort option 2\r\n"));
    // Written as "Song_Title" and read as "SongTitle", which works because both names lead to one
    // file.
    const SortOptions back = files.readSortOptions(QStringLiteral("SongTitle"));
    EXPECT_EQ(back.first, QStringLiteral("Artist"));
    EXPECT_EQ(back.second, QStringLiteral("sort option 2"));

    files.writeSortOptions(QStringLiteral("Track Number"), {QStringLiteral("Album Title"), QStringLiteral("Artist")});
    EXPECT_EQ(files.readSortOptions(QStringLiteral("Track Number")).first, QStringLiteral("Album Title"));

    // The second removal finds nothing and reports false without raising an error, whereas reading
    // the missing file does raise one.
    EXPECT_TRUE(files.removeSortOptions(QStringLiteral("Song_Title")));
    EXPECT_FALSE(files.removeSortOptions(QStringLiteral("Song_Title")));
    EXPECT_EQ(errorNumberOf([&] { files.readSortOptions(QStringLiteral("Song_Title")); }), err::FileNotFound);
}

TEST_F(SearchFilesTest, SortOptionFileOfOneLineEndsBeforeItsSecondItem)
{
    // The first item can be read and the second meets the end of the file, so the error differs
    // from that of a missing file.
    writeBytes(files.sortOptionPath(QStringLiteral("Artist")), "Song_Title\r\n");
    EXPECT_EQ(errorNumberOf([&] { files.readSortOptions(QStringLiteral("Artist")); }), err::InputPastEndOfFile);
}

// One name a line, as the category chooser writes them: a comma belongs to
// the name (a catalogue made elsewhere may have one), quotes around it go.
TEST_F(SearchFilesTest, CategoryOrderIsOneNameALine)
{
    writeBytes(files.categoryOrderPath(), "ID\r\nComma, Cat\r\n\"Album Title\"\r\n");
    EXPECT_EQ(files.readCategoryOrder(), (QStringList{"ID", "Comma, Cat", "Album Title"}));
}

TEST_F(SearchFilesTest, SavedCategoryRoundTrip)
{
    EXPECT_EQ(errorNumberOf([&] { files.readSavedCategory(); }), err::FileNotFound);
    files.writeSavedCategory(QStringLiteral("Album Title"));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("music_search.ord"))), QByteArray("Album Title\r\n"));
    EXPECT_EQ(files.readSavedCategory(), QStringLiteral("Album Title"));
    // A second save must replace the first. If it were appended, the older name would still be on
    // the first line.
    files.writeSavedCategory(QStringLiteral("Song_Title"));
    EXPECT_EQ(files.readSavedCategory(), QStringLiteral("Song_Title"));
}

TEST_F(SearchFilesTest, FirstSearchMarkerHoldsTheDateLine)
{
    EXPECT_FALSE(files.firstSearchMarked());
    // The date is written month first: 7 March 2026 gives 03-07-2026. The marker's file name does
    // not carry the "music" prefix.
    files.markFirstSearch(QDate(2026, 3, 7));
    EXPECT_TRUE(files.firstSearchMarked());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("firsts.txt"))), QByteArray("03-07-2026\r\n"));
}

TEST_F(SearchFilesTest, WriteIntoMissingFolderFails)
{
    // Writing must not create the missing parent folders. Either of two error numbers is accepted.
    SearchFiles nowhere(dir.filePath(QStringLiteral("missing/folder")), QStringLiteral("music"));
    const int number = errorNumberOf([&] { nowhere.writeSavedCategory(QStringLiteral("Artist")); });
    EXPECT_TRUE(number == err::PathNotFound || number == err::PathFileAccessError) << number;
}
