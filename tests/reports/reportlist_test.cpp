// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportList.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::reports;
using corvane::test::CorvaneTest;

namespace {

QStringList items(const ReportListing &l)
{
    QStringList out;
    for (const ReportListEntry &e : l.entries)
        out << e.itemText();
    return out;
}

} // namespace

TEST_F(CorvaneTest, ListShowsTheCatalogueLayoutsByNumberWithTheirDescriptions)
{
    // The files are created out of order. The list goes by number, so 2 comes before 10, where
    // sorting as text would reverse them.
    env.write("music_10.lay", "desc=Ten\r\ntitle=x\r\n");
    env.write("music_2.lay", "desc=Rock, Pop\r\n");
    env.write("music_0.lay", "no equals sign\r\n");
    env.write("music_3.lay", "");
    env.write("music_11.lay", "desc=a=b\r\n");
    env.write("music_7.lay", "desc=\r\n");
    // Not this catalogue's, or not layouts.
    env.write("music_old_3.lay", "desc=Old\r\n");
    env.write("music_4.grd", "\" 225\"\r\n");
    env.write("music_x.lay", "desc=x\r\n");
    env.write("music_5.lay.bak", "desc=bak\r\n");
    // Letter case counts in the base name, so this one belongs to another catalogue.
    env.write("Music_6.lay", "desc=other case\r\n");
    env.write("jazz_1.lay", "desc=Jazz\r\n");

    const ReportListing l = listReports(env.folder(), QStringLiteral("music"));
    EXPECT_TRUE(l.failure.isEmpty());
    // The description runs from the first equals sign to a comma: "desc=Rock, Pop" shows Rock and
    // "desc=a=b" shows a=b. A line without an equals sign is shown whole. An empty file keeps its
    // entry, with an error text in place of the description.
    EXPECT_EQ(items(l), (QStringList{
                            "music_0. no equals sign",
                            "music_2. Rock",
                            "music_3. ERROR IN THIS REPORT LAYOUT  DELETE AND RE-ENTER",
                            "music_7. ",
                            "music_10. Ten",
                            "music_11. a=b",
                        }));
    EXPECT_TRUE(listReports(env.folder(), QStringLiteral("rock")).entries.isEmpty());
}

TEST_F(CorvaneTest, ListOfABaseNameWithAFullStopKeepsTheRealNames)
{
    env.write("my.music_1.lay", "desc=Mine\r\n");
    env.write("my_music_1.lay", "desc=Not mine\r\n"); // the full stop is no wildcard
    const ReportListing l = listReports(env.folder(), QStringLiteral("my.music"));
    ASSERT_EQ(l.entries.size(), 1);
    EXPECT_EQ(l.entries[0].layoutName, QStringLiteral("my.music_1"));
    EXPECT_EQ(l.entries[0].itemText(), QStringLiteral("my.music_1. Mine"));

    // The base name holds a full stop itself, so a split at the first one would give just "my".
    // The blank after the separating stop stays with the description.
    const auto parts = splitReportName(l.entries[0].itemText(), QStringLiteral("my.music"));
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->layoutName, QStringLiteral("my.music_1"));
    EXPECT_EQ(parts->description, QStringLiteral(" Mine"));
}

TEST(ReportNames, SplitAtTheEndOfTheLayoutName)
{
    struct Case {
        const char *reportname, *dbbase;
        bool ok;
        const char *name, *desc;
    } cases[] = {
        {"music_3. Top hits", "music", true, "music_3", " Top hits"},
        {"music_3. Vol. 2", "music", true, "music_3", " Vol. 2"},
        {"music_12.", "music", true, "music_12", ""},
        {"v1.2_4. Mix", "v1.2", true, "v1.2_4", " Mix"},
        {"other. thing", "music", true, "other", " thing"},
        {"music_3", "music", false, "", ""},
        {"", "music", false, "", ""},
    };
    for (const Case &c : cases) {
        // In "v1.2_4. Mix" the stop inside the base name is passed over, and in "music_3. Vol. 2"
        // the later stop stays in the description. A name from another base is still split, but a
        // text without a stop gives no result.
        const auto p = splitReportName(QString::fromUtf8(c.reportname), QString::fromUtf8(c.dbbase));
        ASSERT_EQ(p.has_value(), c.ok) << c.reportname;
        if (p) {
            EXPECT_EQ(p->layoutName, QString::fromUtf8(c.name));
            EXPECT_EQ(p->description, QString::fromUtf8(c.desc));
        }
    }
}

TEST_F(CorvaneTest, DeleteRemovesBothFilesAndPassesOverAMissingOne)
{
    env.write("music_12.lay", "desc=x\r\n");
    env.write("music_12.grd", "\" 225\"\r\n");
    // The name music_1 is the beginning of music_12 and music_13, so these files would vanish if
    // deletion went by prefix.
    env.write("music_1.lay", "desc=y\r\n");
    env.write("music_1.grd", "\" 225\"\r\n");
    env.write("music_13.lay", "desc=z\r\n"); // no column file

    deleteReport(env.folder(), QStringLiteral("music_12"));
    deleteReport(env.folder(), QStringLiteral("music_13"));
    EXPECT_FALSE(env.exists("music_12.lay"));
    EXPECT_FALSE(env.exists("music_12.grd"));
    EXPECT_FALSE(env.exists("music_13.lay"));
    EXPECT_TRUE(env.exists("music_1.lay"));
    EXPECT_TRUE(env.exists("music_1.grd"));
    // With neither file present the call still returns quietly, so a caller need not look first.
    EXPECT_NO_THROW(deleteReport(env.folder(), QStringLiteral("music_99")));
}
