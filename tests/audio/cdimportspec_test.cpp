// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CDImportSpec.h"

#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;

namespace {

// "ID" stands first here and cdCategoryChoices puts DO NOT IMPORT first in its place, so the other
// categories keep the same index in both lists: Artist is 1, Year is 7.
const QStringList kFields{"ID", "Artist", "Song_Title", "TrackNumber", "Album", "Time", "Type_of_Music", "Year"};

// Turns the selected indexes into the texts a row would show, so expected results can be written
// as category names. Each index outside the ID row must be valid in choices, because it is used
// without a check.
std::array<QString, 8> shownAt(const QStringList &choices, const std::array<int, 8> &selected)
{
    std::array<QString, 8> shown;
    // The ID row ignores its index: "ID" is left out of the choices, so no index could stand for
    // it.
    for (int row = 0; row < 8; ++row)
        shown[row] = row == kCdIdRow ? QStringLiteral("ID") : choices[selected[row]];
    return shown;
}

} // namespace

// The comparison is case-sensitive, so "Id" remains an ordinary category. DO NOT IMPORT is present
// even for an empty catalogue, which keeps index 0 valid.
TEST(CDImportSpec, ChoicesLeaveOutOnlyACategoryNamedExactlyID)
{
    EXPECT_EQ(cdCategoryChoices(kFields), QStringList({"DO NOT IMPORT", "Artist", "Song_Title", "TrackNumber", "Album",
                                                       "Time", "Type_of_Music", "Year"}));
    EXPECT_EQ(cdCategoryChoices({"Id", "Artist"}), QStringList({"DO NOT IMPORT", "Id", "Artist"}));
    EXPECT_EQ(cdCategoryChoices({}), QStringList{"DO NOT IMPORT"});
}

TEST(CDImportSpec, StoredFileListedAndPreselected)
{
    struct Case {
        const char *name;
        QByteArray file; // empty with exists=false: no file
        bool exists;
        QStringList fields;
        // Items as spelled in the file, including those that match no key or category.
        QStringList listed;
        // One text per row, in the order artist, song title, ID, track, album, time, type, year.
        std::array<QString, 8> preselected;
    };
    const QString no = kDoNotImport;
    // Matching ignores case for key and category, while listed items keep their spelling. With
    // ARTIST given as Gone, Album and Artist, Gone is not in the catalogue, so Album is taken and
    // the later Artist does not replace it. "TIME=Time,Extra" gives two items, of which only the
    // first selects anything.
    const QList<Case> cases = {
        {"no file", {}, false, kFields, {}, {no, no, "ID", no, no, no, no, no}},
        {"empty file", "", true, kFields, {}, {no, no, "ID", no, no, no, no, no}},
        {"all eight keys",
         "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\nTRACK=TrackNumber\r\nALBUM=Album\r\nTIME=Time\r\n"
         "TYPE=Type_of_Music\r\nYEAR=Year\r\n",
         true,
         kFields,
         {"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID", "TRACK=TrackNumber", "ALBUM=Album", "TIME=Time",
          "TYPE=Type_of_Music", "YEAR=Year"},
         {"Artist", "Song_Title", "ID", "TrackNumber", "Album", "Time", "Type_of_Music", "Year"}},
        {"category now spelled in capitals",
         "ARTIST=Artist\r\n",
         true,
         {"ID", "ARTIST"},
         {"ARTIST=Artist"},
         {"ARTIST", no, "ID", no, no, no, no, no}},
        {"other order, a key twice: the first listed category wins",
         "year=Year\r\nARTIST=Gone\r\nARTIST=Album\r\nARTIST=Artist\r\n",
         true,
         kFields,
         {"year=Year", "ARTIST=Gone", "ARTIST=Album", "ARTIST=Artist"},
         {"Album", no, "ID", no, no, no, no, "Year"}},
        {"a category the catalogue lacks stays on DO NOT IMPORT",
         "TRACK=Track\r\n",
         true,
         kFields,
         {"TRACK=Track"},
         {no, no, "ID", no, no, no, no, no}},
        {"blank items skipped, a comma ends an item, quotes removed",
         "  \r\n\"ALBUM=Album\"\r\nTIME=Time,Extra\r\n",
         true,
         kFields,
         {"ALBUM=Album", "TIME=Time", "Extra"},
         {no, no, "ID", no, "Album", "Time", no, no}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        const QString path = env.path("music" + kCdImportSuffix);
        if (c.exists)
            env.write("music" + kCdImportSuffix, c.file);
        const CDStoredSpec spec = readCdImportSpec(path);
        EXPECT_EQ(spec.exists, c.exists);
        // A missing file counts as not existing rather than as empty; the bytes are empty in both
        // cases, so c.exists decides.
        EXPECT_EQ(spec.empty, c.exists && c.file.isEmpty());
        EXPECT_EQ(spec.items, c.listed);
        const QStringList choices = cdCategoryChoices(c.fields);
        EXPECT_EQ(shownAt(choices, preselectCdImport(choices, spec.upper)), c.preselected);
    }
}

TEST(CDImportSpec, ListsTwentyFiveItemsAndPreselectsFromTheFirstTwenty)
{
    TestEnvironment env;
    QByteArray file;
    // Item 22 holds the only usable key: inside the 25 items listed, but past the 20 used for
    // preselection. Items 26 to 30 are dropped.
    for (int i = 1; i <= 30; ++i)
        file += i == 22 ? "ARTIST=Artist\r\n" : "X" + QByteArray::number(i) + "=Nothing\r\n";
    env.write("music_cdimport.txt", file);
    const CDStoredSpec spec = readCdImportSpec(env.path("music_cdimport.txt"));
    EXPECT_EQ(spec.items.size(), 25);
    EXPECT_EQ(spec.items.last(), "X25=Nothing");
    const QStringList choices = cdCategoryChoices(kFields);
    // Index 0 is DO NOT IMPORT. If item 22 were considered, this would be 1, the index of Artist.
    EXPECT_EQ(preselectCdImport(choices, spec.upper)[0], 0);
}

TEST(CDImportSpec, SavingWritesOneLinePerMatchedKeyInTheFixedOrder)
{
    TestEnvironment env;
    const QString path = env.path("music_cdimport.txt");
    const QString no = kDoNotImport;

    // An empty return value means the file was saved. Rows on DO NOT IMPORT write no line, so only
    // DISCID remains.
    EXPECT_EQ(saveCdImportSpec(path, {no, no, "ID", no, no, no, no, no}), QString());
    EXPECT_EQ(env.read("music_cdimport.txt"), "DISCID=ID\r\n");

    // Saving replaces the earlier content instead of appending to it. The same category may serve
    // two rows: Artist is written for both ARTIST and YEAR.
    EXPECT_EQ(saveCdImportSpec(
                  path, {"Artist", "Song_Title", "ID", "TrackNumber", "Album", "Time", "Type_of_Music", "Artist"}),
              QString());
    EXPECT_EQ(env.read("music_cdimport.txt"),
              "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\nTRACK=TrackNumber\r\nALBUM=Album\r\n"
              "TIME=Time\r\nTYPE=Type_of_Music\r\nYEAR=Artist\r\n");

    // A category with a comma would read back as two items: refused, the
    // file stays as it was.
    EXPECT_EQ(saveCdImportSpec(path, {"Artist, Main", no, "ID", no, no, no, no, no}),
              "A category name cannot hold a comma: Artist, Main");
    EXPECT_TRUE(env.read("music_cdimport.txt").startsWith("ARTIST=Artist\r\n"));

    // A file that cannot be written: the error and its message.
    QDir(env.folder()).mkdir("blocked_cdimport.txt");
    // A directory now occupies the target path. This failure arrives as a thrown Error, unlike the
    // comma refusal, which is returned as text.
    try {
        saveCdImportSpec(env.path("blocked_cdimport.txt"), {no, no, "ID", no, no, no, no, no});
        FAIL() << "no error";
    } catch (const Error &e) {
        // Description and number come from the caught error, so only the fixed wording, the
        // spacing and "line= 0" are pinned here.
        EXPECT_EQ(cdImportSaveError(e), "import specification saving error      " + e.description()
                                            + "    err= " + QString::number(e.number()) + "  line= 0");
    }
}
