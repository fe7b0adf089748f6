// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print's caption controls: tokens added with their separator,
// the alignment and font of the caption, clearing it, and the caption file
// read at each opening.
#include "QuickPrintFixture.h"

#include <QPushButton>

using namespace corvane;
using namespace corvane::test;

namespace {

// The caption tests take their expected values from the first song of this query: ID DJ012, album
// Rooftop Sessions, decade 1990s.
const QString kIsland = QStringLiteral("SELECT * FROM MUSIC WHERE [Artist] = 'Island Circuit'");

// Splits a caption file at its CRLF ends. The end of the last line leaves one empty piece after
// it, which is dropped so that size() is the number of lines: "a\r\n\r\n" gives "a", "" and "",
// and two remain. Only one piece goes, so lines that are really empty still count, and no bytes at
// all give an empty list.
QStringList fileLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST_F(QuickPrintTest, CaptionIsBuiltFromTheFirstSongAndComesBackNextTime)
{
    frmSimplePrint *w = openOn(kIsland);
    ASSERT_NE(w, nullptr);
    w->Combo2->setCurrentText(QStringLiteral("Artist"));
    w->cmdAddTitle->click(); // the first token: nothing to ask
    EXPECT_EQ(w->grid1->caption(), QStringLiteral("Island Circuit"));
    w->Combo2->setCurrentText(QStringLiteral("Album Title"));
    // The answer is queued before the click because the prompt opens while the click is being
    // handled.
    env.dialogs.input(QStringLiteral(" - "), "Enter the data to put between Artist and Album Title");
    w->cmdAddTitle->click();
    // The template keeps field names in double brackets with the separator as typed between them.
    // The caption is the same text with each token replaced by the first song's value.
    EXPECT_EQ(w->titletemplate, QStringLiteral("[[Artist]] - [[Album Title]]"));
    EXPECT_EQ(w->grid1->caption(), QStringLiteral("Island Circuit - Rooftop Sessions"));
    EXPECT_EQ(env.dialogs.shown().last().preset, QStringLiteral(" - "));
    const QStringList lines = fileLines(env.read("musicsstitle.grd"));
    // Seven lines make a whole caption file: the template first, then alignment, font name, size
    // and bold, and the text colour last.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.first(), QStringLiteral("[[Artist]] - [[Album Title]]"));

    // Cancel still adds the token, after two blanks
    w->Combo2->setCurrentText(QStringLiteral("Decade"));
    env.dialogs.cancelInput();
    w->cmdAddTitle->click();
    EXPECT_EQ(w->grid1->caption(), QStringLiteral("Island Circuit - Rooftop Sessions  1990s"));

    Forms::unload(w);
    env.processEvents();
    w = openOn(kIsland);
    ASSERT_NE(w, nullptr);
    // No button was clicked in this second window, so the caption can only come from what the
    // first one stored, the token added after Cancel included.
    EXPECT_EQ(w->grid1->caption(), QStringLiteral("Island Circuit - Rooftop Sessions  1990s"));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(QuickPrintTest, AlignTakesLeftCentreOrRightAndStoresIt)
{
    frmSimplePrint *w = openOn(kIsland);
    ASSERT_NE(w, nullptr);
    // The order of the cases matters, as each starts from the alignment the one before left. "R"
    // sets 1, so the 1 expected after "left" and after the empty answer means unchanged. A capital
    // letter is accepted, a whole word is refused with a message, and an empty answer changes
    // nothing without one.
    const struct {
        const char *answer;
        int alignment;
        const char *message; // nullptr: none
    } cases[] = {
        {"R", 1, nullptr},
        {"left", 1, "ERROR You did not enter r  l   or   the letter c on the prior question.  No changes made"},
        {"", 1, nullptr},
        {"l", 0, nullptr},
        {"c", 2, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // Drops the messages of the previous case, or the error after "left" would still be there
        // for the empty answer.
        env.dialogs.clear();
        env.dialogs.input(QString::fromUtf8(c.answer), "align text in the caption l=left c=center r=right");
        w->cmdAlign->click();
        EXPECT_EQ(w->grid1->captionStyle().alignment, c.alignment);
        if (c.message) {
            EXPECT_EQ(env.dialogs.lastMessage(), QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(env.dialogs.messages().isEmpty());
        }
    }
    // the template was empty: the file's first line is empty, the alignment kept
    const QStringList lines = fileLines(env.read("musicsstitle.grd"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QString());
    // The last accepted answer was "c", stored as 2. Numbers stand in this file with a blank on
    // each side, so the comparison has to include both.
    EXPECT_EQ(lines[1], QStringLiteral(" 2 "));
}

TEST_F(QuickPrintTest, CaptionFontIsChosenInTheFontDialogAndCancelChangesNothing)
{
    frmSimplePrint *w = openOn(kIsland);
    ASSERT_NE(w, nullptr);
    const DBGridStyle before = w->grid1->captionStyle();
    env.dialogs.cancelFont();
    w->cmdChangeCfont->click();
    EXPECT_EQ(w->grid1->captionStyle(), before);
    // A cancelled dialog must not write the file either, or the next opening would find a stored
    // caption that nobody chose.
    EXPECT_FALSE(env.exists("musicsstitle.grd"));

    FontChoice font;
    font.name = QStringLiteral("DejaVu Serif");
    font.size = 18;
    font.bold = true;
    font.italic = true;
    font.color = QColor(0, 0, 255);
    env.dialogs.font(font);
    w->cmdChangeCfont->click();
    const DBGridStyle after = w->grid1->captionStyle();
    EXPECT_EQ(after.font, (DBGridFont{QStringLiteral("DejaVu Serif"), 18, true}));
    EXPECT_EQ(after.foreColor, vbcolor::rgb(0, 0, 255));
    const QStringList lines = fileLines(env.read("musicsstitle.grd"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.mid(2, 3), QStringList({"DejaVu Serif", " 18 ", "True"}));
    // The colour is one number with red in the lowest byte and blue in the third: 255 * 65536 =
    // 16711680 for pure blue.
    EXPECT_EQ(lines[6], QStringLiteral(" 16711680 "));
}

TEST_F(QuickPrintTest, ClearEmptiesTheCaptionAndDeletesItsFile)
{
    env.write("musicsstitle.grd", "[[ID]] by [[Artist]]\r\n 0 \r\nArial\r\n 12 \r\nTrue\r\n-2147483633 \r\n 255 \r\n");
    // The file must be in place before the window opens, since it is read only then. The first
    // song turns "[[ID]] by [[Artist]]" into "DJ012 by Island Circuit", and the 255 of the last
    // line is red.
    frmSimplePrint *w = openOn(kIsland);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grid1->caption(), QStringLiteral("DJ012 by Island Circuit"));
    EXPECT_EQ(w->grid1->captionStyle().alignment, 0);
    EXPECT_EQ(w->grid1->captionStyle().font, (DBGridFont{QStringLiteral("Arial"), 12, true}));
    EXPECT_EQ(w->grid1->captionStyle().foreColor, 255);
    w->cmdClearTitle->click();
    EXPECT_EQ(w->grid1->caption(), QString());
    EXPECT_TRUE(w->titletemplate.isEmpty());
    EXPECT_FALSE(env.exists("musicsstitle.grd"));
    // Clearing removes the text, the template and the file, but the open grid keeps the font it
    // had read.
    EXPECT_EQ(w->grid1->captionStyle().font, (DBGridFont{QStringLiteral("Arial"), 12, true}));
}

TEST_F(QuickPrintTest, DamagedOrUnfillableCaptionFileIsReported)
{
    // six lines: reported and deleted
    env.write("musicsstitle.grd", "[[Artist]]\r\n 2 \r\nArial\r\n 12 \r\nTrue\r\n 0 \r\n");
    frmSimplePrint *w = openOn(kIsland);
    ASSERT_NE(w, nullptr);
    // The seventh line is missing, so reading stops with an error although the template was
    // readable. The messages are compared as a list, so their order counts too.
    EXPECT_EQ(env.dialogs.messages(), QStringList({"ERROR Input past end of file", "Getting stored caption data failed"}));
    EXPECT_FALSE(env.exists("musicsstitle.grd"));
    EXPECT_EQ(w->grid1->caption(), QString());
    Forms::unload(w);
    env.processEvents();

    // a token and no songs to fill it: reported, the file kept
    env.dialogs.clear();
    const QByteArray keep = "[[Artist]]\r\n 2 \r\nArial\r\n 12 \r\nTrue\r\n 0 \r\n 0 \r\n";
    env.write("musicsstitle.grd", keep);
    // The query finds no row, which leaves [[Artist]] without a value while the file itself is
    // whole.
    main->frmData->setRecordSource(QStringLiteral("SELECT * FROM MUSIC WHERE [Artist] = 'Nobody'"));
    w = Forms::show<frmSimplePrint>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    EXPECT_TRUE(env.dialogs.messages().first().startsWith(QStringLiteral("error 23434  ")));
    // The file must stay byte for byte, unlike the damaged one above: its template is good and can
    // be filled again once there are songs.
    EXPECT_EQ(env.read("musicsstitle.grd"), keep);
}

} // namespace
