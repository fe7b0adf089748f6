// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print's caption template: tokens filled from the first song,
// the separator and align questions, and the seven-line caption file.
#include "SimplePrintFixture.h"
#include "platform/grid/VbColor.h"
#include "reports/SimplePrintCaption.h"
#include "support/TestEnvironment.h"

namespace {

using namespace corvane;
using namespace corvane::reports;

// Exercises the caption from template to file and back. The fixture builds a fresh catalogue
// before each test and keeps it open, so that caption() can fill a template from the first row of
// a query. The other tests call the caption functions directly: adding a token, reading the
// alignment answer, and turning a CaptionLook into seven lines and applying them again. The last
// one damages single lines to show how much of the look has changed by the time the error is
// thrown.
class SimplePrintCaptionTest : public test::CorvaneTest {
protected:
    void SetUp() override
    {
        test::makePrintCatalogue(env.path(QStringLiteral("music.mdb")));
        db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
    }
    void TearDown() override { db->close(); }

    // The caption over the first song the query finds; the error number
    // instead when filling fails.
    QString caption(const char *tmpl, const char *query)
    {
        // Opening happens outside the try, so an Error from the query itself leaves this helper
        // and fails the test. Only errors from fillCaption come back as text.
        auto rs = db->openRecordset(QString::fromUtf8(query));
        try {
            return fillCaption(QString::fromUtf8(tmpl), *rs);
        } catch (const Error &e) {
            return QStringLiteral("error %1").arg(e.number());
        }
    }

    std::shared_ptr<dao::Database> db;
};

TEST_F(SimplePrintCaptionTest, TokensTakeTheFirstSongsValues)
{
    const char *blue = "Select * from music WHERE [Artist] = 'Blue Band'";
    const char *none = "Select * from music WHERE [Artist] = 'Nobody'";
    // A token may occur twice, as [[ID]] does, and both places are filled. The two rows over the
    // empty "Nobody" result differ on purpose: a template without tokens still succeeds there,
    // while one with a token needs a row and ends in error 3021.
    const struct {
        const char *tmpl;
        const char *query;
        const char *caption;
    } cases[] = {
        {"[[Artist]] - [[Song_Title]]", blue, "Blue Band - Second Song"},
        {"[[ID]]: [[Artist]] / [[ID]]", blue, "B01: Blue Band / B01"},
        {"Track [[TrackNumber]] played [[Played]]", blue, "Track 2 played True"},
        // exact case only, and categories the catalogue lacks stay as written
        {"[[artist]] - [[Album Title]]", blue, "[[artist]] - [[Album Title]]"},
        {"Best of the year", none, "Best of the year"},
        {"[[Artist]]", none, "error 3021"},
        {"[[Year]] by [[Artist]]", "Select * from music WHERE [ID] = 'R07'", "error 94"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tmpl);
        EXPECT_EQ(caption(c.tmpl, c.query), QString::fromUtf8(c.caption));
    }
}

TEST_F(SimplePrintCaptionTest, AddingATokenUsesTheTypedSeparator)
{
    // The first token has nothing to be separated from, so the separator is dropped.
    EXPECT_EQ(appendToken({}, QStringLiteral("Artist"), QStringLiteral("ignored")), QStringLiteral("[[Artist]]"));
    EXPECT_EQ(appendToken(QStringLiteral("[[Artist]]"), QStringLiteral("ID"), QStringLiteral(" - ")),
              QStringLiteral("[[Artist]] - [[ID]]"));
    // An empty separator does not join the tokens directly: two blanks go between them.
    EXPECT_EQ(appendToken(QStringLiteral("[[Artist]]"), QStringLiteral("ID"), QString()),
              QStringLiteral("[[Artist]]  [[ID]]"));
    // The prompt shows the existing template with its brackets in the examples, but names the last
    // category bare in the question.
    EXPECT_EQ(separatorPrompt(QStringLiteral("[[Artist]]"), QStringLiteral("ID")),
              QStringLiteral("Enter the data to put between Artist and ID\r\nEXAMPLE:\r\n[[Artist]] -- ID\r\n"
                             "[[Artist]] - ID\r\n[[Artist]] + ID\r\n\r\n"
                             "Enter any special characters between the two items in the box below"));
}

TEST_F(SimplePrintCaptionTest, AlignTakesOneLetterOnly)
{
    // Case does not matter, but the answer must be the letter alone: " l" is refused because
    // blanks are not trimmed. An empty answer is its own outcome, distinct from a refusal.
    const struct {
        const char *answer;
        AlignAnswer::Kind kind;
        int alignment;
    } cases[] = {
        {"l", AlignAnswer::Align, 0}, {"R", AlignAnswer::Align, 1},     {"c", AlignAnswer::Align, 2},
        {"", AlignAnswer::NoChange, 0}, {"left", AlignAnswer::Refused, 0}, {" l", AlignAnswer::Refused, 0},
        {"x", AlignAnswer::Refused, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        const AlignAnswer a = readAlignAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(a.kind, c.kind);
        // The alignment is compared for accepted letters only; the zeros in the other rows are
        // never looked at.
        if (a.kind == AlignAnswer::Align) {
            EXPECT_EQ(a.alignment, c.alignment);
        }
    }
}

TEST_F(SimplePrintCaptionTest, CaptionFileHoldsSevenLinesAndReadsBack)
{
    CaptionLook look;
    look.alignment = 0;
    look.fontName = QStringLiteral("Arial Black");
    look.fontSize = 14.25;
    look.bold = true;
    look.backColor = vbcolor::ButtonFace;
    look.foreColor = vbcolor::rgb(0, 0, 128);
    const QStringList lines = captionFileLines(QStringLiteral("[[Artist]], live"), look);
    // The order of the lines is the file format: template, alignment, font name, size, bold, back
    // colour, fore colour. Positive numbers carry a blank on both sides, while a negative one has
    // its minus sign in place of the leading blank. The dark blue is stored with blue in the third
    // byte: 128 * 65536 = 8388608.
    EXPECT_EQ(lines, QStringList({QStringLiteral("[[Artist]], live"), QStringLiteral(" 0 "),
                                  QStringLiteral("Arial Black"), QStringLiteral(" 14.25 "), QStringLiteral("True"),
                                  QStringLiteral("-2147483633 "), QStringLiteral(" 8388608 ")}));
    // A fresh look, so the values below can only come from the lines or from its defaults.
    CaptionLook back;
    applyCaptionLines(lines, back);
    EXPECT_EQ(back.alignment, 0);
    EXPECT_EQ(back.fontName, QStringLiteral("Arial Black"));
    EXPECT_DOUBLE_EQ(back.fontSize, 14.25);
    EXPECT_TRUE(back.bold);
    EXPECT_EQ(back.backColor, vbcolor::ButtonFace);
    EXPECT_EQ(back.foreColor, vbcolor::rgb(0, 0, 128));

    // a size written with a decimal comma reads the same
    QStringList comma = lines;
    // Index 3 is the fourth line, the font size.
    comma[3] = QStringLiteral(" 14,25 ");
    CaptionLook fromComma;
    applyCaptionLines(comma, fromComma);
    EXPECT_DOUBLE_EQ(fromComma.fontSize, 14.25);
}

TEST_F(SimplePrintCaptionTest, DamagedCaptionFileStopsWithTheLinesBeforeApplied)
{
    const QStringList good{QStringLiteral("[[ID]]"), QStringLiteral(" 1 "), QStringLiteral("Courier"),
                           QStringLiteral(" 20 "),   QStringLiteral("True"), QStringLiteral(" 255 "),
                           QStringLiteral(" 0 ")};
    const struct {
        int line;            // replaced (or, with nullptr, cut from here on)
        const char *text;
        int error;
        int alignment;       // what the look holds afterwards
        double size;
    } cases[] = {
        {7, nullptr, 62, 1, 20},     // six lines
        {5, "Yes", 13, 1, 20},       // no truth value
        {4, "big", 13, 1, 8.25},
        {4, "-3", 380, 1, 8.25},
        {2, "7", 380, 2, 8.25},
        {7, "", 13, 1, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        QStringList lines = good;
        if (c.text)
            lines[c.line - 1] = QString::fromUtf8(c.text);
        else
            lines = lines.mid(0, c.line - 1);
        CaptionLook look;
        try {
            applyCaptionLines(lines, look);
            ADD_FAILURE() << "damaged caption file applied";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), c.error);
        }
        // Checked after the catch, because what the look holds after the failure is part of the
        // contract.
        EXPECT_EQ(look.alignment, c.alignment);
        EXPECT_DOUBLE_EQ(look.fontSize, c.size);
    }
}

} // namespace
