// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MP3ImportSpec.h"

#include "MP3Fixture.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;

namespace {

// Gives the choices shown in the ten rows of the matching window, indexed by Mp3Key, with the same
// entry in each row except the disc ID.
std::array<QString, 10> allAt(const QString &entry)
{
    std::array<QString, 10> shown;
    shown.fill(entry);
    // The disc ID row must hold ID whatever the others show, since its list has no DO NOT IMPORT
    // entry.
    shown[size_t(Mp3Key::DiscId)] = QStringLiteral("ID");
    return shown;
}

} // namespace

TEST(MP3ImportSpec, ListsOfTheMatchingWindow)
{
    // The mixed spellings are deliberate: they separate the exact match used for BPM from the
    // match without case used for location.
    const QStringList cats{"ID", "Artist", "Song_Title", "Bpm", "bpm", "BPM", "Location", "LOCATION", "Notes"};
    const struct {
        Mp3Key key;
        QStringList entries;
    } cases[] = {
        {Mp3Key::Artist, QStringList{"DO NOT IMPORT"} + cats},
        {Mp3Key::Year, QStringList{"DO NOT IMPORT"} + cats},
        // Only the exact spelling BPM; any spelling of location, as the catalogue spells it.
        {Mp3Key::Bpm, {"DO NOT IMPORT", "BPM"}},
        {Mp3Key::Location, {"DO NOT IMPORT", "Location", "LOCATION"}},
        // The hidden disc-ID list: "ID" first, then every category (ID twice).
        {Mp3Key::DiscId, QStringList{"ID"} + cats},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchingEntries(c.key, cats), c.entries) << keyText(c.key).toStdString();

    // Without a category spelled exactly BPM, the list shrinks to the one entry that imports
    // nothing.
    EXPECT_EQ(matchingEntries(Mp3Key::Bpm, {"ID", "Bpm", "bpm"}), QStringList{"DO NOT IMPORT"});
}

TEST(MP3ImportSpec, LinesInFileOrderForEveryChoiceMade)
{
    // The array is indexed by key while the lines come out in the fixed order of the file. A row
    // left at DO NOT IMPORT gives no line, so an untouched window saves only DISCID=ID.
    const struct {
        const char *name;
        std::array<QString, 10> shown;
        QStringList lines;
    } cases[] = {
        {"saved right after opening", allAt("DO NOT IMPORT"), {"DISCID=ID"}},
        {"every key, in file order not row order",
         [] {
             // The choices are set in a shuffled order to show that the output does not depend on
             // it.
             std::array<QString, 10> s = allAt("DO NOT IMPORT");
             s[size_t(Mp3Key::Location)] = "Location";
             s[size_t(Mp3Key::AlbumTitle)] = "Album";
             s[size_t(Mp3Key::Artist)] = "Artist";
             s[size_t(Mp3Key::Bpm)] = "BPM";
             s[size_t(Mp3Key::Time)] = "Time";
             s[size_t(Mp3Key::SongTitle)] = "Song_Title";
             s[size_t(Mp3Key::Year)] = "Year";
             s[size_t(Mp3Key::TypeOfMusic)] = "Type_of_Music";
             s[size_t(Mp3Key::Track)] = "TrackNumber";
             return s;
         }(),
         {"ARTIST=Artist", "SONGTITLE=Song_Title", "BPM=BPM", "TYPEOFMUSIC=Type_of_Music", "DISCID=ID",
          "TRACK=TrackNumber", "TIME=Time", "YEAR=Year", "ALBUMTITLE=Album", "LOCATION=Location"}},
        {"one category for two keys",
         [] {
             // Nothing stops two keys from sharing a category, and each still gets its own line.
             std::array<QString, 10> s = allAt("DO NOT IMPORT");
             s[size_t(Mp3Key::Artist)] = "Notes";
             s[size_t(Mp3Key::AlbumTitle)] = "Notes";
             return s;
         }(),
         {"ARTIST=Notes", "DISCID=ID", "ALBUMTITLE=Notes"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(specLines(c.shown), c.lines) << c.name;
}

TEST_F(MP3Test, SavedFileIsReadBackByTheRun)
{
    saveSpec({"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID", "LOCATION=LOCATION"});
    // Lines end in CR LF, the last one included, and the names keep the spelling of the catalogue.
    EXPECT_EQ(env.read("music_mp3import.txt"),
              "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\nLOCATION=LOCATION\r\n");
    const Mp3ImportSpec spec = readSpec(specPath());
    EXPECT_EQ(spec.lines.size(), 4);
    EXPECT_EQ(spec.artistCategory, "Artist");
    EXPECT_EQ(spec.titleCategory, "Song_Title");
    EXPECT_EQ(spec.locationCategory, "LOCATION");
    // idColumn is the category taken from the DISCID line, while idMapped only says that the check
    // for an ID passed.
    EXPECT_EQ(spec.idColumn, "ID");
    EXPECT_TRUE(spec.idMapped);

    // Saving again replaces the file whole.
    saveSpec({"DISCID=ID"});
    EXPECT_EQ(env.read("music_mp3import.txt"), "DISCID=ID\r\n");
}

TEST_F(MP3Test, RunReadsTheFileItemByItem)
{
    // The two ID results can differ. "ARTIST=IDOL" contains "=ID", so idMapped is true, yet
    // without a DISCID line idColumn stays empty. Code that needs the column must not rely on
    // idMapped alone.
    const struct {
        const char *name;
        QByteArray text;
        QStringList lines;
        bool idMapped;
        QString idColumn;
    } cases[] = {
        {"empty lines left out",
         "\r\nARTIST=Artist\r\n\r\nDISCID=ID\r\n\r\n",
         {"ARTIST=Artist", "DISCID=ID"},
         true,
         "ID"},
        {"a comma ends an item", "ARTIST=Artist,DISCID=ID\r\n", {"ARTIST=Artist", "DISCID=ID"}, true, "ID"},
        {"=ID in another line passes the check", "ARTIST=IDOL\r\n", {"ARTIST=IDOL"}, true, ""},
        {"no =ID at all", "ARTIST=Artist\r\n", {"ARTIST=Artist"}, false, ""},
    };
    for (const auto &c : cases) {
        // Written directly, because saveSpec would not produce empty lines or comma-separated
        // items.
        env.write("music_mp3import.txt", c.text);
        const Mp3ImportSpec spec = readSpec(specPath());
        EXPECT_EQ(spec.lines, c.lines) << c.name;
        EXPECT_EQ(spec.idMapped, c.idMapped) << c.name;
        EXPECT_EQ(spec.idColumn, c.idColumn) << c.name;
    }

    QByteArray many;
    // The limit is 100 items, so 101 is the smallest count that must fail.
    for (int i = 0; i < 101; ++i)
        many += "NOTES=Notes\r\n";
    env.write("music_mp3import.txt", many);
    // Caught by hand because the error number matters as well as the fact that something is
    // thrown.
    try {
        readSpec(specPath());
        // Reached only when readSpec returns normally, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "more than 100 items read";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
    }
}

TEST(MP3ImportSpec, SaveFailureMessage)
{
    // The expected text pins the spacing too, so a change to the wording or the blanks in the
    // message shows up here.
    EXPECT_EQ(saveErrorMessage("Path not found", 76),
              "MP3 import specification saving error      Path not found    err= 76  line= 5");
}
