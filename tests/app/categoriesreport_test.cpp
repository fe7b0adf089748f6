// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CategoriesReport.h"
#include "app/getfields.h"
#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

class CategoriesReportTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        // The report's first line shows the current date and time, so the clock is fixed to make
        // the output comparable byte for byte.
        env.clock.at = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9));
        AppState &s = state();
        s.dbfile = QStringLiteral("gigs.mdb");
        s.dbbase = QStringLiteral("gigs");
    }

    // A catalogue in its own folder with a category of every kind.
    void makeCatalogue(const QString &folder)
    {
        QDir().mkpath(folder);
        auto db = dao::Database::create(QDir(folder).filePath(QStringLiteral("gigs.mdb")));
        const std::pair<const char *, int> kinds[] = {
            {"ID", dao::dbText},       {"Played", dao::dbBoolean}, {"Rating", dao::dbInteger},
            {"Plays", dao::dbLong},    {"Price", dao::dbCurrency}, {"dateadded", dao::dbDate},
            {"Notes", dao::dbMemo},    {"Artist", dao::dbText},    {"Song_Title", dao::dbText},
            {"Année", dao::dbText}};
        QList<dao::FieldInfo> fields;
        for (const auto &[name, type] : kinds) {
            dao::FieldInfo f;
            // The name "Année" has a character outside ASCII; reading these UTF-8 bytes as Latin-1
            // would turn it into two characters.
            f.name = QString::fromUtf8(name);
            f.type = type;
            // Only text fields get an explicit size, 15 for ID and 50 for the others, so that the
            // report has two different text sizes to show. The remaining kinds are created with 0,
            // yet the report lists 4 for Plays and 8 for Price.
            f.size = type == dao::dbText ? (f.name == QStringLiteral("ID") ? 15 : 50) : 0;
            fields << f;
        }
        db->createTable(QStringLiteral("MUSIC"), fields);
        db->close();
    }
};

} // namespace

TEST_F(CategoriesReportTest, ReportOfEveryCategoryKindByteForByte)
{
    // The catalogue lies outside the program's folder on purpose: the report must name this
    // location inside but still be written to env.folder().
    const QString folder = QDir(env.folder()).filePath(QStringLiteral("elsewhere"));
    makeCatalogue(folder);
    state().ini[99] = folder;
    // The first reading writes the default category order file.
    if (getfields().next == CategoryReadResult::Next::DefaultOrder) {
        // If the first reading only produced the order file, a second one is needed to fill the
        // category list that the report is built from.
        ASSERT_EQ(getfields().next, CategoryReadResult::Next::GoOn);
    }
    ASSERT_EQ(state().fieldcount, 10);

    CategoriesReport::writeAndOpen();

    // The report is Latin-1, so é is the single byte E9. The literal is split after \xe9 because a
    // hex escape takes in every following hex digit, and the next letter, e, is one. Checkbox and
    // integer fields get descriptive wording, while the other kinds show plain type and size
    // numbers.
    const QByteArray expected =
        "created Thursday, March 5, 2026 14:07:09\r\n"
        "\r\n"
        "database name location: "
        + QDir::toNativeSeparators(folder + QStringLiteral("/gigs.mdb")).toLatin1()
        + "\r\n"
          "\r\n"
          " 1\tID\ttype=10\tfieldsize=15\r\n"
          " 2\tPlayed\ttype=NUMBER 1\tfieldsize= Checkbox 1 character ON/OFF\r\n"
          " 3\tRating\ttype=TEXT 3\tfieldsize=Number -32000 to +32000\r\n"
          " 4\tPlays\ttype=4\tfieldsize=4\r\n"
          " 5\tPrice\ttype=5\tfieldsize=8\r\n"
          " 6\tdateadded\ttype=8\tfieldsize=8\r\n"
          " 7\tNotes\ttype=12\tfieldsize=0\r\n"
          " 8\tArtist\ttype=10\tfieldsize=50\r\n"
          " 9\tSong_Title\ttype=10\tfieldsize=50\r\n"
          " 10\tAnn\xe9" "e\ttype=10\tfieldsize=50\r\n";
    EXPECT_EQ(env.read("gigs_data.txt"), expected);
    EXPECT_EQ(env.shell.opened, QStringList{env.path("gigs_data.txt")});
}

// getfields() is not called here, so there are no category rows to write.
TEST_F(CategoriesReportTest, NoCategoriesGiveTheHeadingAloneAndAReplacedFile)
{
    state().ini[99] = env.folder();
    env.write("gigs_data.txt", "an older, longer report\r\nwith more lines\r\n");
    CategoriesReport::writeAndOpen();
    // The heading has four line ends, which split into five pieces, the last one empty. Any line
    // left over from the older report would raise the count.
    EXPECT_EQ(env.read("gigs_data.txt").split('\n').size(), 5);
    EXPECT_TRUE(env.read("gigs_data.txt").startsWith("created Thursday, March 5, 2026 14:07:09\r\n\r\n"));
    EXPECT_EQ(env.shell.opened.size(), 1);
}

TEST_F(CategoriesReportTest, ReportThatCannotBeWrittenIsNotOpened)
{
    state().ini[99] = env.folder();
    // A folder with the report's name makes writing fail.
    ASSERT_TRUE(QDir(env.folder()).mkdir(QStringLiteral("gigs_data.txt")));
    // Both answers must be ready before writeAndOpen(), since the failure brings up dialogs while
    // it runs.
    env.dialogs.cancelInput(); // the error report asks for an e-mail address
    env.dialogs.answer(Answer::No);
    CategoriesReport::writeAndOpen();
    EXPECT_TRUE(env.shell.opened.isEmpty());
    // The failure is logged under the name of the menu action, and the missing report must not be
    // passed to the shell.
    EXPECT_TRUE(env.read("error.txt").contains("frmmusic.mnuViewData.click"));
}
