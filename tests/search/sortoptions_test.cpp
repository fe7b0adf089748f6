// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchFixture.h"

using namespace corvane;
using namespace corvane::search;
using namespace corvane::test;

namespace {

class SortOptionsTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        env.write(QStringLiteral("firsts.txt"), "01-01-2026\r\n");
    }

    void searchWith(const QString &sort1, const QString &sort2)
    {
        Combo4->setCurrentText(sort1);
        Combo5->setCurrentText(sort2);
        txtC->setText(QStringLiteral("*"));
        search->searchit();
    }
};

} // namespace

TEST_F(SortOptionsTest, OptionsComeBackWithTheirCategory)
{
    search->getsearchorder();
    choose(Combo1, QStringLiteral("ID"));
    searchWith(QStringLiteral("Artist"), QStringLiteral("Song_Title"));
    // The file is named after the category chosen in Combo1 and holds one option a line, Combo4's
    // first.
    EXPECT_EQ(env.read(QStringLiteral("music_sort_ID.txt")), QByteArray("Artist\r\nSong_Title\r\n"));

    // Song_Title has no sort file yet, so both boxes fall back to their placeholders, and the
    // second hides because the first names no category.
    choose(Combo1, QStringLiteral("Song_Title"));
    EXPECT_EQ(Combo4->currentText(), kSortOption1);
    EXPECT_EQ(Combo5->currentText(), kSortOption2);
    EXPECT_TRUE(Combo5->isHidden());

    choose(Combo1, QStringLiteral("ID"));
    EXPECT_EQ(Combo4->currentText(), QStringLiteral("Artist"));
    EXPECT_EQ(Combo5->currentText(), QStringLiteral("Song_Title"));
    EXPECT_FALSE(Combo5->isHidden());

    // A search without a first option forgets them.
    searchWith(kSortOption1, QStringLiteral("Song_Title"));
    // A placeholder in Combo4 is enough to remove the file, although Combo5 still names
    // Song_Title. Leaving the category and coming back then shows that nothing is remembered
    // elsewhere.
    EXPECT_FALSE(env.exists(QStringLiteral("music_sort_ID.txt")));
    choose(Combo1, QStringLiteral("Song_Title"));
    choose(Combo1, QStringLiteral("ID"));
    EXPECT_EQ(Combo4->currentText(), kSortOption1);
    EXPECT_TRUE(Combo5->isHidden());
}

TEST_F(SortOptionsTest, SameCategoryInBothBoxesKeepsOnlyTheFirst)
{
    search->getsearchorder();
    choose(Combo1, QStringLiteral("Song_Title"));
    // The box is shown by hand so that the hidden check below proves the search hid it, not that
    // it had never appeared.
    Combo5->setVisible(true);
    searchWith(QStringLiteral("Artist"), QStringLiteral("Artist"));
    EXPECT_TRUE(state().sql[0].endsWith(QStringLiteral(" ORDER BY [Artist]")));
    EXPECT_EQ(Combo5->currentText(), kSortOption2);
    EXPECT_TRUE(Combo5->isHidden());
    // The underscore of Song_Title is dropped in the file name, and the reset second box is stored
    // as its placeholder text.
    EXPECT_EQ(env.read(QStringLiteral("music_sort_SongTitle.txt")), QByteArray("Artist\r\nsort option 2\r\n"));

    // The stored "sort option 2" is walked to, not skipped: the first entry.
    choose(Combo1, QStringLiteral("ID"));
    choose(Combo1, QStringLiteral("Song_Title"));
    EXPECT_EQ(Combo4->currentText(), QStringLiteral("Artist"));
    EXPECT_EQ(Combo5->currentText(), kSortOption2);
    EXPECT_FALSE(Combo5->isHidden()); // Combo4 shows a category
}

TEST_F(SortOptionsTest, CategoryOrderAndSavedCategoryChooseTheSearchCategory)
{
    // Each case pairs the text of music_fieldord.txt with that of music_search.ord. The walk stops
    // at the saved category, or on the last entry when nothing matches: with "Gone" saved, ID,
    // Song_Title and Artist are passed and Artist stays selected. Without a saved file the target
    // is Song_Title, so the list ID, Artist also ends on Artist.
    struct Case {
        QByteArray order;
        QByteArray saved; // empty: no file
        const char *selected;
        QStringList entries;
    } cases[] = {
        {"ID\r\nSong_Title\r\nArtist\r\n", {}, "Song_Title", {"ID", "Song_Title", "Artist"}},
        {"ID\r\nArtist\r\n", {}, "Artist", {"ID", "Artist"}},
        {"ID\r\nSong_Title\r\nArtist\r\n", "Artist\r\n", "Artist", {"ID", "Song_Title", "Artist"}},
        {"ID\r\nSong_Title\r\nArtist\r\n", "Gone\r\n", "Artist", {"ID", "Song_Title", "Artist"}},
        {"ID\r\nSong_Title\r\nArtist\r\n", "ID\r\n", "ID", {"ID", "Song_Title", "Artist"}},
        // A name that is no longer a category is passed over.
        {"ID\r\nGone\r\nNotes\r\n\r\n", "Notes\r\n", "Notes", {"ID", "Notes"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order.toStdString() + "|" + c.saved.toStdString());
        env.write(QStringLiteral("music_fieldord.txt"), c.order);
        // getsearchorder writes this file when it is absent, so one left by an earlier case would
        // count as a saved category in the next.
        QFile::remove(env.path(QStringLiteral("music_search.ord")));
        if (!c.saved.isEmpty())
            env.write(QStringLiteral("music_search.ord"), c.saved);
        search->getsearchorder();
        QStringList entries;
        for (int i = 0; i < Combo1->count(); ++i)
            entries << Combo1->itemText(i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(Combo1->currentText(), QString::fromUtf8(c.selected));
        // The default is written even where the list has no Song_Title, as in the second case.
        if (c.saved.isEmpty()) {
            EXPECT_EQ(env.read(QStringLiteral("music_search.ord")), QByteArray("Song_Title\r\n"));
        }
    }
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(SortOptionsTest, WalkRunsTheClickHandlerForEveryCategoryPassed)
{
    env.write(QStringLiteral("music_sort_ID.txt"), "Artist\r\nSong_Title\r\n");
    env.write(QStringLiteral("music_search.ord"), "Artist\r\n");
    search->getsearchorder(); // passes ID, then Song_Title (no file), then Artist (no file)
    EXPECT_EQ(Combo1->currentText(), QStringLiteral("Artist"));
    EXPECT_EQ(Combo4->currentText(), kSortOption1);

    env.write(QStringLiteral("music_search.ord"), "ID\r\n");
    // Now the walk stops at ID, the first entry, so no later category resets the options just
    // loaded.
    search->getsearchorder();
    EXPECT_EQ(Combo4->currentText(), QStringLiteral("Artist"));
    EXPECT_EQ(Combo5->currentText(), QStringLiteral("Song_Title"));
}

TEST_F(SortOptionsTest, MissingCategoryOrderFileIsReportedAfterOneRetry)
{
    QFile::remove(env.path(QStringLiteral("music_fieldord.txt")));
    // The replies have to be in place before the call, because the error is reported while
    // getsearchorder runs.
    env.dialogs.cancelInput().answer(Answer::No);
    search->getsearchorder();
    EXPECT_EQ(Combo1->count(), 0);
    EXPECT_TRUE(env.read(QStringLiteral("error.txt")).contains("frmmusic.getsearchorder"));
    EXPECT_TRUE(env.read(QStringLiteral("error.txt")).contains("trouble getting search order"));
    EXPECT_EQ(env.read(QStringLiteral("music_search.ord")), QByteArray("Song_Title\r\n"));
}

TEST_F(SortOptionsTest, EmptyCategoryOrderFileIsReported)
{
    // Unlike the missing file above, this one exists but yields no entries, and it ends in the
    // same error.
    env.write(QStringLiteral("music_fieldord.txt"), "");
    env.dialogs.cancelInput().answer(Answer::No);
    search->getsearchorder();
    EXPECT_EQ(Combo1->count(), 0);
    EXPECT_TRUE(env.read(QStringLiteral("error.txt")).contains("trouble getting search order"));
}

TEST_F(SortOptionsTest, StoredOptionNoLongerInItsBoxIsReported)
{
    search->getsearchorder();
    // Written only after getsearchorder, whose walk passes ID and would otherwise meet the bad
    // option before the click under test.
    env.write(QStringLiteral("music_sort_ID.txt"), "Gone\r\nsort option 2\r\n");
    env.dialogs.cancelInput().answer(Answer::No);
    choose(Combo1, QStringLiteral("ID"));
    EXPECT_TRUE(env.read(QStringLiteral("error.txt")).contains("frmmusic.combo1.click"));
}

TEST_F(SortOptionsTest, FocusWritesTheSavedCategoryAndShowsHints)
{
    // Before the box is filled the kept category stays as it is.
    env.write(QStringLiteral("music_search.ord"), "Artist\r\n");
    search->Combo1_LostFocus();
    EXPECT_EQ(env.read(QStringLiteral("music_search.ord")), QByteArray("Artist\r\n"));
    search->getsearchorder();
    search->Combo1_GotFocus();
    EXPECT_EQ(lblHelp->text(), QStringLiteral("Enter Item to search in box above and press ENTER"));
    choose(Combo1, QStringLiteral("ID"));
    search->Combo1_LostFocus();
    EXPECT_EQ(env.read(QStringLiteral("music_search.ord")), QByteArray("ID\r\n"));
    EXPECT_TRUE(lblHelp->text().isEmpty());

    // The blanks around BPM do not keep its hint from being found, yet the saved file keeps them
    // exactly.
    Combo1->addItems({QStringLiteral(" BPM "), QStringLiteral("Year")});
    Combo1->setCurrentText(QStringLiteral(" BPM "));
    search->Combo1_LostFocus();
    EXPECT_EQ(lblHelp->text(), QStringLiteral("Enter BPM like  100-150 (starting#-ending#) or ###"));
    EXPECT_EQ(env.read(QStringLiteral("music_search.ord")), QByteArray(" BPM \r\n"));
    Combo1->setCurrentText(QStringLiteral("Year"));
    search->Combo1_LostFocus();
    EXPECT_EQ(lblHelp->text(), QStringLiteral("Enter Year range like  1971-1979 (starting#-ending#) or ####"));
}

TEST_F(SortOptionsTest, SecondSortBoxFollowsTheFirst)
{
    choose(Combo4, QStringLiteral("Artist"));
    EXPECT_FALSE(Combo5->isHidden());
    choose(Combo5, QStringLiteral("ID"));
    // Going back to the placeholder hides Combo5 but leaves its text, so ID is still selected in
    // the hidden box.
    choose(Combo4, kSortOption1);
    EXPECT_TRUE(Combo5->isHidden());
    EXPECT_EQ(Combo5->currentText(), QStringLiteral("ID"));
}
