// SPDX-License-Identifier: GPL-3.0-or-later
// The custom search: its query, and the window with its favourite searches.

#include "search/CustomSearch.h"
#include "search/frmCustom.h"
#include "support/forms/MainWindowFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace corvane;
using namespace corvane::test;
using corvane::search::CustomSearchInput;

namespace {

// Checks the custom search from its input boxes to the rows in the main grid. The CustomQuery
// tests call the text functions directly: buildCustomQuery() makes a query with and without its
// sort, and a few helpers read and write the lines of the favourites file. The CustomWindow tests
// open the real window from the main window, fill its boxes and click, then look at state().sql,
// the grid, the messages and favorite.txt. A search that runs unloads the window, so a further
// search has to open it again, while a refused one leaves it open.
TEST(CustomQuery, BuiltFromTheBoxes)
{
    // Both BPM boxes start at 000, which reads as 0 and sets no BPM limit, so a case changes just
    // the boxes it is about.
    const auto with = [](auto change) {
        CustomSearchInput in;
        in.Combo3 = QStringLiteral("=");
        in.Text3 = in.Text4 = QStringLiteral("000");
        change(in);
        return search::buildCustomQuery(in);
    };
    const struct {
        const char *name;
        search::CustomQuery q;
        const char *full;
        // The same query without its ORDER BY, which lets another sort be added at the end.
        const char *unsorted;
    } cases[] = {
        {"nothing chosen", with([](CustomSearchInput &) {}), "select * from music ", "select * from music "},
        {"second filter alone", with([](CustomSearchInput &i) {
             i.Combo1 = "Artist";
             // The apostrophe is doubled for SQL, so O'Neil is searched as O''Neil. This filter,
             // unlike cboField with txt1, adds no sort.
             i.txt2 = "O'Neil";
         }),
         "select * from music  WHERE [Artist] LIKE '*O''Neil*'", "select * from music  WHERE [Artist] LIKE '*O''Neil*'"},
        {"first filter sorts by its category", with([](CustomSearchInput &i) {
             i.cboField = "Artist";
             i.txt1 = "Vance";
         }),
         "select * from music WHERE [Artist] LIKE '*Vance*' ORDER BY [Artist]",
         "select * from music WHERE [Artist] LIKE '*Vance*'"},
        {"number range and BPM", with([](CustomSearchInput &i) {
             i.Combo2 = "Year";
             i.Combo3 = ">";
             // Read as the number it starts with, after any leading space: " 1990s" gives 1990.
             i.txt3 = " 1990s";
             // With Text4 left at 000 the limit becomes between 120 and 0; an upper bound of 0 is
             // kept as it stands.
             i.Text3 = "120";
         }),
         "select * from music  WHERE [Year] > 1990 AND [BPM] between 120 and 0",
         "select * from music  WHERE [Year] > 1990 AND [BPM] between 120 and 0"},
        {"check box", with([](CustomSearchInput &i) {
             i.cboField = "Artist";
             i.txt1 = "a";
             i.Check1 = true;
             i.Combo9 = "Played";
         }),
         "select * from music WHERE [Artist] LIKE '*a*' AND [Played] = True ORDER BY [Artist]",
         "select * from music WHERE [Artist] LIKE '*a*' AND [Played] = True"},
        {"three sort keys", with([](CustomSearchInput &i) {
             i.Combo4 = "Artist";
             i.Combo5 = "Album Title";
             i.Combo6 = "Song_Title";
         }),
         "select * from music  ORDER BY [Artist],[Album Title],[Song_Title]", "select * from music "},
        {"sort keys 1 and 3 only", with([](CustomSearchInput &i) {
             // With the second key empty, keys 1 and 3 are dropped and the sort falls back to
             // cboField, here Decade. Without txt1 that category gives no WHERE.
             i.cboField = "Decade";
             i.Combo4 = "Artist";
             i.Combo6 = "Song_Title";
         }),
         "select * from music  ORDER BY [Decade]", "select * from music "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.q.full, QString::fromUtf8(c.full));
        EXPECT_EQ(c.q.unsorted, QString::fromUtf8(c.unsorted));
    }
    EXPECT_THROW(with([](CustomSearchInput &i) {
                     i.Combo2 = "Year";
                     // The operator goes into the query unquoted, so buildCustomQuery() throws on
                     // this text instead of passing it on.
                     i.Combo3 = "; DELETE";
                     i.txt3 = "1";
                 }),
                 Error);
}

TEST(CustomQuery, FavouriteLinesAndKeys)
{
    const QString line = search::favoriteLine(QStringLiteral("Rock|fast"), QStringLiteral("select * from music "));
    // A bar divides description from query, so one inside the description turns into a slash. The
    // 99 spaces do not depend on the length: Rock alone gets 99 as well.
    EXPECT_EQ(line, QStringLiteral("Rock/fast") + QString(99, u' ') + QStringLiteral("|select * from music "));
    // The comma form is listed with a bar too, after 80 spaces, so both forms can be split at the
    // bar.
    EXPECT_EQ(search::listedFavorite(QStringLiteral("Rock,select * from music")),
              QStringLiteral("Rock") + QString(80, u' ') + QStringLiteral("|select * from music"));
    EXPECT_EQ(search::listedFavorite(QString()), QString());
    EXPECT_EQ(search::favoriteKey(QStringLiteral("Rock   |select 1")), QStringLiteral("Rock"));
    // No key comes back for a numbered entry, and with an empty key withoutFavorite() removes
    // nothing, as checked below.
    EXPECT_EQ(search::favoriteKey(QStringLiteral(" 1 Rock")), QString());

    const QStringList lines{QStringLiteral("Rock     |select a"), QStringLiteral("Rock ballads     |select b"),
                            QStringLiteral("Rock,select c"), QStringLiteral("rock   |select d")};
    // The whole key must match in the same letter case. Both lines keyed Rock go, the padded and
    // the comma one, while Rock ballads and rock stay.
    EXPECT_EQ(search::withoutFavorite(lines, QStringLiteral("Rock")),
              (QStringList{QStringLiteral("Rock ballads     |select b"), QStringLiteral("rock   |select d")}));
    EXPECT_EQ(search::withoutFavorite(lines, QString()), lines);

    // A semicolon within quotes is part of the text searched for; outside them it starts a second
    // statement, as in the last check.
    EXPECT_TRUE(search::isSelectOnly(QStringLiteral("select * from music where [A] = 'x;y'")));
    EXPECT_FALSE(search::isSelectOnly(QStringLiteral("DELETE * FROM MUSIC")));
    EXPECT_FALSE(search::isSelectOnly(QStringLiteral("select * from music; delete * from music")));
}

class CustomWindow : public MainWindowGrid {
protected:
    frmCustom *open(frmMusic *w)
    {
        // This is the main window's Command1, which opens the form, not the form's own Command1,
        // which starts the search.
        w->Command1->click();
        env.processEvents();
        return Forms::find<frmCustom>();
    }
};

TEST_F(CustomWindow, OpensWithTheCategoriesAndNoFavourites)
{
    frmMusic *w = show();
    frmCustom *f = open(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("CORVANE Reports"));
    EXPECT_EQ(f->Combo2->count(), 1); // BPM, the one Integer category
    EXPECT_EQ(f->Combo2->itemText(0), QStringLiteral("BPM"));
    EXPECT_EQ(f->cboField->findText(QStringLiteral("dateadded")), -1);
    EXPECT_EQ(f->Combo9->count(), 0); // no yes/no category, no message
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    f->cmdQuick->click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("you need to select a search or save some before clicking this button"));
}

TEST_F(CustomWindow, SavedFavouriteRunsAgainAndIsDeletedAlone)
{
    env.write(QStringLiteral("favorite.txt"), "Rock ballads,select * from music where [Type_of_Music] = 'Ballad'\r\n");
    frmMusic *w = show();
    frmCustom *f = open(w);
    ASSERT_EQ(f->Combo7->count(), 1);

    f->cboField->setCurrentText(QStringLiteral("Artist"));
    f->txt1->setText(QStringLiteral("Marisol"));
    // A chosen first sort key replaces the sort by cboField, so the query ends in Song_Title and
    // not in Artist.
    f->Combo4->setCurrentText(QStringLiteral("Song_Title"));
    f->chkSave->setChecked(true);
    // Queued before the click, since the description is asked for while Command1 is being handled.
    env.dialogs.input(QStringLiteral("Rock"), QStringLiteral("Enter a short description"));
    f->Command1->click();
    env.processEvents();
    const QString query = QStringLiteral("select * from music WHERE [Artist] LIKE '*Marisol*' ORDER BY [Song_Title]");
    EXPECT_EQ(state().sql[0], query);
    EXPECT_EQ(state().sql[3], QStringLiteral("select * from music WHERE [Artist] LIKE '*Marisol*'"));
    EXPECT_EQ(shown(w), (QStringList{"Copper Skyline", "Glass Avenue", "Seven Summers"}));
    EXPECT_EQ(w->lblNumberSongs->text(), QStringLiteral(" 3 matched"));
    EXPECT_FALSE(Forms::isLoaded<frmCustom>());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(env.read(QStringLiteral("favorite.txt"))
                    .endsWith(("Rock" + QString(99, u' ') + "|" + query + "\r\n").toUtf8()));

    // Run it again from the list.
    w->Command9->click();
    f = open(w);
    ASSERT_EQ(f->Combo7->count(), 2);
    f->Combo7->setCurrentIndex(1);
    f->cmdQuick->click();
    env.processEvents();
    EXPECT_EQ(state().sql[0], query);
    // All songs were listed in between, so three rows here come from the favourite and are not
    // left over from the first search.
    EXPECT_EQ(shown(w).size(), 3);

    // Deleting Rock keeps Rock ballads.
    f = open(w);
    f->Combo7->setCurrentIndex(1);
    env.dialogs.answer(Answer::Yes, QStringLiteral("delete this saved custom search"));
    // 46 is the key code of Delete; 0 means no Shift, Ctrl or Alt.
    f->Combo7_KeyDown(46, 0);
    EXPECT_EQ(f->Combo7->count(), 1);
    EXPECT_EQ(env.read(QStringLiteral("favorite.txt")),
              QByteArray("Rock ballads,select * from music where [Type_of_Music] = 'Ballad'\r\n"));

    // The old-form line is listed converted and runs.
    f->Combo7->setCurrentIndex(0);
    f->cmdQuick->click();
    env.processEvents();
    EXPECT_EQ(shown(w), (QStringList{"Slow Dance at the Armory", "Last Song of the Night"}));
}

TEST_F(CustomWindow, QuickSearchRunsOnlySearches)
{
    // The first line is no SELECT at all and is refused before it runs. The second is a SELECT on
    // a field the catalogue lacks, so it passes that check and fails when run.
    env.write(QStringLiteral("favorite.txt"), "Wipe   |DELETE * FROM MUSIC\r\nGone   |select [Nope] from music\r\n");
    env.write(QStringLiteral("music_favorite.txt"), "Old one,select * from music\r\n");
    frmMusic *w = show();
    frmCustom *f = open(w);
    ASSERT_EQ(f->Combo7->count(), 3);
    // The entry from music_favorite.txt comes first and numbered. Its text holds no query and
    // gives no key, so it can be neither run nor deleted below.
    EXPECT_EQ(f->Combo7->itemText(0), QStringLiteral(" 1 Old one"));
    f->cmdQuick->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("invalid query.")));

    f->Combo7->setCurrentIndex(1);
    f->cmdQuick->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("program error frmCustom.cmdQUICK error$=")));
    EXPECT_TRUE(Forms::isLoaded<frmCustom>());
    auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
    EXPECT_EQ(db->openRecordset(QStringLiteral("MUSIC"))->fullCount(), demo::demoSongCount());
    db->close();

    f->Combo7->setCurrentIndex(2);
    f->cmdQuick->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("This search no longer works")))
        << env.dialogs.lastMessage().toStdString();
    EXPECT_TRUE(Forms::isLoaded<frmCustom>());

    // Deleting needs a chosen entry with a description.
    f->Combo7->setCurrentIndex(0);
    // Yes is not enough here: this entry has no description that could serve as a key, so nothing
    // is deleted.
    env.dialogs.answer(Answer::Yes);
    f->Combo7_KeyDown(46, 0);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("can't seem to delete this entry")));
    env.dialogs.answer(Answer::No);
    QTest::keyClick(f->Combo7, Qt::Key_Delete); // the key itself reaches the handler
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("NOT DELETED"));
    EXPECT_EQ(f->Combo7->count(), 3);
}

TEST_F(CustomWindow, EmptyDescriptionSavesNothingButSearches)
{
    frmMusic *w = show();
    frmCustom *f = open(w);
    f->chkSave->setChecked(true);
    // Spaces alone count as no description: the favourite is dropped, but the search still runs.
    env.dialogs.input(QStringLiteral("   "));
    f->Combo2->setCurrentText(QStringLiteral("BPM"));
    f->Combo3->setCurrentIndex(1); // >
    f->txt3->setText(QStringLiteral("170"));
    f->Command1->click();
    env.processEvents();
    EXPECT_FALSE(env.exists(QStringLiteral("favorite.txt")));
    EXPECT_EQ(shown(w), (QStringList{"Bassline Cartography", "Sub Zero Postcard", "Salsa de Medianoche"}));
}

} // namespace

namespace {

// The BPM boxes read as numbers the way the program always read them: the
// digits up to the first other character, no number giving 0; a lower
// bound of 0 means no BPM limit at all.
TEST_F(CustomWindow, BpmBoxesWithLettersSearchByTheNumberTheyStartWith)
{
    struct Case {
        const char *from, *to;
        const char *condition; // what the query ends with; "" for no BPM limit
        const char *betweenSql;
    } cases[] = {
        {"1x0", "abc", " WHERE [BPM] between 1 and 0", "BPM BETWEEN 1 AND 0"},
        {"abc", "1x0", "", ""},
        {"abc", "abc", "", ""},
        {"120abc", "13 0 bpm", " WHERE [BPM] between 120 and 130", "BPM BETWEEN 120 AND 130"},
        {"1x0", "200", " WHERE [BPM] between 1 and 200", "BPM BETWEEN 1 AND 200"},
    };
    frmMusic *w = show();
    // Spaces inside a number are skipped: 13 0 bpm gives 130, while 1x0 stops at 1. In abc / 1x0
    // the lower bound is 0, so the upper one is dropped as well.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.to);
        // Opened anew for each case, because the search before it unloaded the form.
        frmCustom *f = open(w);
        ASSERT_NE(f, nullptr);
        f->Text3->setText(QString::fromLatin1(c.from));
        f->Text4->setText(QString::fromLatin1(c.to));
        f->Command1->click();
        env.processEvents();
        EXPECT_EQ(state().sql[0], QStringLiteral("select * from music ") + QString::fromLatin1(c.condition));
        const QString where = QString::fromLatin1(c.betweenSql);
        EXPECT_EQ(int(shown(w).size()), rowCount(catalogue(), where)) << w->lblNumberSongs->text().toStdString();
        if (where.isEmpty()) {
            EXPECT_EQ(int(shown(w).size()), demo::demoSongCount());
        } else if (where.endsWith(QLatin1String("AND 0"))) {
            // Reached by the range 1 to 0 alone, where no song can lie because the upper bound is
            // below the lower. The ranges ending in 130 and 200 do not match this ending.
            EXPECT_EQ(w->lblNumberSongs->text(), QStringLiteral("ZERO SONGS"));
        }
    }
}

} // namespace
