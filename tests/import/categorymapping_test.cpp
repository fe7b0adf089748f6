// SPDX-License-Identifier: GPL-3.0-or-later
// The category mapping windows' data and saves, and reading a specification
// back as the import runs read it.
#include "import/CategoryMapping.h"
#include "import/ImportSpecification.h"

#include "app/shared/AppState.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

// Follows a category mapping from the entries a box offers, through the lines a save writes, to
// the items an import run reads back. The fixture fills the run-wide state, on which both sides
// depend: the category list feeds the boxes, and dbbase gives the mapping file its name. Tests
// build one text per box with boxes(), hand them to saveMapping or mappingLines, and check the
// message and the exact bytes of the file. State set by a test must be in place before these
// calls, as they read it when they run.
class MappingTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        state().dbfile = QStringLiteral("music.mdb");
        state().dbbase = QStringLiteral("music");
        useCategories({"ID", "Artist", "Song_Title", "BPM", "Album Title"});
    }
    // Names are stored from index 1, so ID sits in fieldname[1]. Names from a longer earlier list
    // stay in the array, and fieldcount is what marks the end.
    static void useCategories(const QStringList &names)
    {
        state().fieldcount = int(names.size());
        for (int i = 0; i < names.size(); ++i)
            state().fieldname[size_t(i + 1)] = names[i];
    }
    // Every box at its first entry, then the given boxes changed.
    static QStringList boxes(const MappingMember &m, const QList<QPair<QString, QString>> &set = {})
    {
        QStringList texts;
        // first() needs a list that is not empty. That holds even without categories, as a box
        // then still offers DO NOT IMPORT or ID.
        for (const MappingBox &b : m.boxes)
            texts << boxEntries(b, catalogueCategories()).first();
        // The texts run parallel to m.boxes, so a changed text goes to the index of its key. A key
        // the member does not have is passed over without a failure.
        for (const auto &[key, text] : set)
            for (int i = 0; i < m.boxes.size(); ++i)
                if (m.boxes[i].key == key)
                    texts[i] = text;
        return texts;
    }
};

// The order of the boxes is also the order of the lines in the saved file.
QStringList keysOf(const MappingMember &m)
{
    QStringList keys;
    for (const MappingBox &b : m.boxes)
        keys << b.key;
    return keys;
}

} // namespace

TEST_F(MappingTest, MembersOfferTheirKeysInFileOrder)
{
    const QStringList first12 = {"ARTIST=", "SONGTITLE=", "BPM=",    "TYPEOFMUSIC=", "DISCID=", "TRACK=",
                                 "TIME=",   "YEAR=",      "ENDING=", "NOTES=",       "INTRO=",  "ALBUMTITLE="};
    // The same twelve keys, except that the tenth, NOTES=, gives way to GD3=.
    QStringList tm = first12;
    tm[9] = QStringLiteral("GD3=");
    const QStringList further = {"ARTIST=", "SONGTITLE=", "TYPEOFMUSIC=", "DISCID=",
                                 "TRACK=",  "TIME=",      "YEAR=",        "ALBUMTITLE="};
    // The eight further keys with BPM= put in third place, which makes nine.
    QStringList xmix = further;
    xmix.insert(2, QStringLiteral("BPM="));
    struct Case {
        const char *window;
        QStringList keys;
        const char *caption;
        const char *owner;
    };
    const QList<Case> cases = {
        {"frmrpi", first12, "Select your import category names", "frmRPM"},
        {"frmpmi",
         {"ARTIST=", "SONGTITLE=", "BPM=", "TYPEOFMUSIC=", "DISCID=", "TRACK=", "TIME=", "YEAR=", "ENDING=",
          "ALBUMTITLE="},
         "Select your import category names for PROMO ONLY",
         "frmPromo"},
        {"frmtmi", tm, "Select your TM CENTURY import category names", "frmTM"},
        {"frmmmsi", further, "Select your import category names", "frmMMS"},
        {"frmergi", further, "Select your ERG import category names", "frmERG"},
        {"frmxmixi", xmix, "Select your import category names", "frmxmix"},
    };
    for (const Case &c : cases) {
        const MappingMember &m = mappingMember(QLatin1String(c.window));
        EXPECT_EQ(keysOf(m), c.keys) << c.window;
        EXPECT_EQ(m.caption, QLatin1String(c.caption)) << c.window;
        EXPECT_EQ(m.importWindow, QLatin1String(c.owner)) << c.window;
        // screenOrder holds indexes into boxes, so both must have the same length for each box to
        // have a place on the screen.
        EXPECT_EQ(m.screenOrder.size(), m.boxes.size()) << c.window;
    }
    // The further importers show the album title third but write it last.
    EXPECT_EQ(mappingMember("frmmmsi").boxes[mappingMember("frmmmsi").screenOrder[2]].key, "ALBUMTITLE=");
    // BPM= is third in the file but last on the screen, so file order and screen order must not be
    // mixed up.
    EXPECT_EQ(mappingMember("frmxmixi").boxes[mappingMember("frmxmixi").screenOrder.last()].key, "BPM=");
}

TEST_F(MappingTest, BoxesStartAtDoNotImportOrTheSingleId)
{
    const MappingMember &rpi = mappingMember("frmrpi");
    // The five categories follow the DO NOT IMPORT entry, which makes six.
    EXPECT_EQ(boxEntries(*rpi.box("ARTIST="), catalogueCategories()),
              (QStringList{"DO NOT IMPORT", "ID", "Artist", "Song_Title", "BPM", "Album Title"}));
    // With ID as its single entry, this box starts out mapped and cannot be set to DO NOT IMPORT.
    EXPECT_EQ(boxEntries(*rpi.box("DISCID="), catalogueCategories()), QStringList{"ID"});
    EXPECT_EQ(boxEntries(*mappingMember("frmpmi").box("DISCID="), catalogueCategories()), QStringList{"ID"});
    // Six entries mean that this member's disc id is a free choice, which is why its save has to
    // check that one was made.
    EXPECT_EQ(boxEntries(*mappingMember("frmtmi").box("DISCID="), catalogueCategories()).size(), 6);
    EXPECT_EQ(boxEntries(*mappingMember("frmmmsi").box("DISCID="), catalogueCategories()).first(), "DO NOT IMPORT");

    useCategories({});
    EXPECT_EQ(boxEntries(*rpi.box("ARTIST="), catalogueCategories()), QStringList{"DO NOT IMPORT"});
    // Even a catalogue without categories gives a DISCID=ID line, since that box does not depend
    // on the category list.
    EXPECT_EQ(mappingLines(rpi, boxes(rpi)).lines, QStringList{"DISCID=ID"});

    // An editable box takes typed names, so its text may be empty or name no category; the save
    // tests below cover both.
    EXPECT_TRUE(mappingMember("frmtmi").box("BPM=")->editable);
    EXPECT_FALSE(rpi.box("BPM=")->editable);
    EXPECT_FALSE(mappingMember("frmxmixi").box("BPM=")->editable);
    EXPECT_TRUE(mappingMember("frmxmixi").box("DISCID=")->locked);
    EXPECT_EQ(rpi.box("ARTIST=")->tooltip, "Artist is the singer or group on this track");
    EXPECT_EQ(mappingMember("frmtmi").box("DISCID=")->hint, "match this to ID");
}

// A box left at DO NOT IMPORT writes no line, while an emptied box writes its key with nothing
// after it, as in "ARTIST=". Lines follow the order of the boxes and not the order of the changes:
// ALBUMTITLE= is set first in one case and still comes last. Two keys may share a category, and
// spaces around a typed name are kept.
TEST_F(MappingTest, SavesWriteOneLinePerMappedKey)
{
    struct Case {
        const char *name;
        const char *window;
        QList<QPair<QString, QString>> set;
        QByteArray file;      // expected content; empty with a refusal
        const char *message;  // the one message shown
    };
    const QList<Case> cases = {
        {"nothing mapped", "frmrpi", {}, "DISCID=ID\r\n", "SAVED"},
        {"one key", "frmpmi", {{"ARTIST=", "Artist"}}, "ARTIST=Artist\r\nDISCID=ID\r\n", "SAVED"},
        {"two keys on one category",
         "frmrpi",
         {{"ALBUMTITLE=", "Album Title"}, {"ARTIST=", "Artist"}, {"SONGTITLE=", "Artist"}},
         "ARTIST=Artist\r\nSONGTITLE=Artist\r\nDISCID=ID\r\nALBUMTITLE=Album Title\r\n",
         "SAVED"},
        {"tm without disc id", "frmtmi", {{"ARTIST=", "Artist"}}, {}, "You need to match DISC ID before you save format"},
        {"tm with an empty disc id", "frmtmi", {{"DISCID=", ""}}, {}, "You need to match DISC ID before you save format"},
        {"tm typed names kept as typed",
         "frmtmi",
         {{"DISCID=", "ID"}, {"GD3=", " gold disc "}, {"ARTIST=", ""}},
         "ARTIST=\r\nDISCID=ID\r\nGD3= gold disc \r\n",
         "SAVED"},
        {"comma in a typed name",
         "frmtmi",
         {{"DISCID=", "ID"}, {"ARTIST=", "Last, First"}},
         {},
         "A category name cannot hold a comma: Last, First"},
        {"mms may leave its disc id", "frmmmsi", {}, "", "SAVED"},
        {"xmix confirms with a full stop", "frmxmixi", {}, "DISCID=ID\r\n", "SAVED."},
    };
    for (const Case &c : cases) {
        const MappingMember &m = mappingMember(QLatin1String(c.window));
        const QString file = importspec::path(m.suffix);
        // Removes what an earlier case saved for the same member; otherwise a refused save would
        // read back that older content.
        QFile::remove(file);
        // Each case expects exactly one message, so those of the case before must go.
        env.dialogs.clear();
        // Both "SAVED" and "SAVED." count as success; any other message goes with a false return.
        EXPECT_EQ(saveMapping(m, boxes(m, c.set)), QByteArray(c.message).startsWith("SAVED")) << c.name;
        EXPECT_EQ(env.dialogs.messages(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_EQ(env.read(QFileInfo(file).fileName()), c.file) << c.name;
    }
}

// The item reader splits at commas, so a saved "Artist, main" would come back as two items. The
// rule holds for names picked from the list as well as typed ones, and the check comes before the
// old file is touched.
TEST_F(MappingTest, ACategoryPickedWithACommaIsRefusedAndTheOldFileKept)
{
    useCategories({"ID", "Artist, main"});
    const MappingMember &m = mappingMember("frmrpi");
    env.write("music_rpimport.txt", "DISCID=ID\r\nARTIST=Artist\r\n");
    EXPECT_FALSE(saveMapping(m, boxes(m, {{"ARTIST=", "Artist, main"}})));
    EXPECT_EQ(env.dialogs.lastMessage(), "A category name cannot hold a comma: Artist, main");
    EXPECT_EQ(env.read("music_rpimport.txt"), "DISCID=ID\r\nARTIST=Artist\r\n");
}

TEST_F(MappingTest, AFailedWriteKeepsTheOldMappingAndSaysWhy)
{
    // A catalogue name so long that its mapping file has the longest name
    // the folder allows: the file itself exists, but the temporary file the
    // save writes first cannot be made beside it.
    const QString base = QString(255 - int(importspec::kTopHits.size()), QLatin1Char('m'));
    state().dbbase = base;
    state().dbfile = base + QStringLiteral(".mdb");
    const QString name = base + importspec::kTopHits;
    env.write(name, "DISCID=ID\r\n");
    // Proves that the folder accepts the long name, so the failure below comes from the temporary
    // file and not from this one.
    ASSERT_EQ(env.read(name), "DISCID=ID\r\n");
    const MappingMember &m = mappingMember("frmrpi");
    EXPECT_FALSE(saveMapping(m, boxes(m, {{"ARTIST=", "Artist"}})));
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("import specification saving error      "));
    // The start, the error part and the end are checked apart because the system's own error text
    // may differ between machines.
    EXPECT_TRUE(env.dialogs.lastMessage().contains("    err= "));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith("  line= 0"));
    // The old mapping survives because the new text goes to the temporary file first and replaces
    // the old one only when complete.
    EXPECT_EQ(env.read(name), "DISCID=ID\r\n");
}

// The mapping file is named after the current dbbase. Saving an empty mapping for radio must leave
// the Artist line of music alone.
TEST_F(MappingTest, EachCatalogueKeepsItsOwnFile)
{
    const MappingMember &m = mappingMember("frmrpi");
    ASSERT_TRUE(saveMapping(m, boxes(m, {{"ARTIST=", "Artist"}})));
    state().dbfile = QStringLiteral("radio.mdb");
    state().dbbase = QStringLiteral("radio");
    ASSERT_TRUE(saveMapping(m, boxes(m)));
    EXPECT_EQ(env.read("music_rpimport.txt"), "ARTIST=Artist\r\nDISCID=ID\r\n");
    EXPECT_EQ(env.read("radio_rpimport.txt"), "DISCID=ID\r\n");
}

// Pins the reader's limits: a hundred items are accepted, and one more raises error 9. A comma
// ends an item just as a line end does, and the space after it is dropped, so "ARTIST=Last, First"
// gives "ARTIST=Last" and "First".
TEST_F(MappingTest, TheRunReadsItemsAsTheItemReaderCutsThem)
{
    struct Case {
        const char *name;
        QByteArray file;
        QStringList items;
        int error;
    };
    QByteArray hundred, hundredOne;
    for (int i = 0; i < 100; ++i)
        hundred += "ARTIST=Artist\r\n";
    hundredOne = hundred + "BPM=BPM\r\n";
    QStringList hundredItems;
    for (int i = 0; i < 100; ++i)
        hundredItems << QStringLiteral("ARTIST=Artist");
    const QList<Case> cases = {
        {"lines", "ARTIST=Artist\r\nDISCID=ID\r\n", {"ARTIST=Artist", "DISCID=ID"}, 0},
        {"a comma splits an item", "ARTIST=Last, First\r\n", {"ARTIST=Last", "First"}, 0},
        {"empty file", "", {}, 0},
        {"a hundred items", hundred, hundredItems, 0},
        {"a hundred and one", hundredOne, {}, 9},
    };
    for (const Case &c : cases) {
        env.write("music_rpimport.txt", c.file);
        // Zero stands for no error, which lets one comparison cover both the cases that read and
        // the one that throws.
        int error = 0;
        QStringList items;
        try {
            items = importspec::read(importspec::path(importspec::kTopHits));
        } catch (const Error &e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error) << c.name;
        if (!c.error) {
            EXPECT_EQ(items, c.items) << c.name;
        }
    }
    // The last case left its file behind. A missing file raises error 53, whereas an empty one
    // simply gives no items.
    QFile::remove(env.path("music_rpimport.txt"));
    try {
        importspec::read(importspec::path(importspec::kTopHits));
        ADD_FAILURE() << "a missing file was read";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 53);
    }
}
