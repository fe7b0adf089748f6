// SPDX-License-Identifier: GPL-3.0-or-later
// The rich-text copy of a printout page.

#include "reports/RtfWriter.h"

#include <gtest/gtest.h>

using namespace corvane::reports;

// Checks that text becomes RTF escapes within 7-bit ASCII and that a document built from several
// lines is well formed. The first test feeds single strings to rtfEscaped. The second gives lines,
// a font and a size to rtfDocument, then looks in the returned bytes for the header, font table,
// size and paragraph marks.
TEST(RtfWriter, EscapesAndCharactersOutsideAscii)
{
    // RTF takes a character as a signed 16-bit number, so a code unit above 32767 is written less
    // 65536: U+FF21 is 65313, which gives -223.
    const struct {
        QString text;
        const char *rtf;
    } cases[] = {
        {QStringLiteral("plain text 123"), "plain text 123"},
        {QStringLiteral("C:\\music {live}"), "C:\\\\music \\{live\\}"},
        {QStringLiteral("Beyonc\u00e9"), "Beyonc\\u233?"},
        {QStringLiteral("5 \u20ac"), "5 \\u8364?"},
        {QStringLiteral("\u00ff"), "\\u255?"},
        {QStringLiteral("\u4e2d"), "\\u20013?"},
        {QStringLiteral("\uff21"), "\\u-223?"},            // above 32767: signed
        {QString::fromUcs4(U"\U0001F600"), "\\u-10179?\\u-8704?"}, // each half of the pair
        {QStringLiteral("a\tb"), "a\\tab b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rtfEscaped(c.text), QByteArray(c.rtf)) << c.rtf;
}

TEST(RtfWriter, DocumentInOneFontIsAscii)
{
    const QByteArray doc =
        rtfDocument({QString(), QStringLiteral("     Page # 1 Caf\u00e9 {best}"), QStringLiteral("  A01 Beat It")},
                    QStringLiteral("Courier New"), 10);
    EXPECT_TRUE(doc.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(doc.contains("{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}"));
    EXPECT_TRUE(doc.contains("\\f0\\fs20"));
    EXPECT_TRUE(doc.contains("\\par\r\n     Page # 1 Caf\\u233? \\{best\\}\\par\r\n  A01 Beat It\\par\r\n}"));
    EXPECT_TRUE(doc.trimmed().endsWith('}'));
    for (const char c : doc)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    // Braces balance, so a reader finds the document's end.
    int depth = 0;
    // A backslash takes the next character with it, so the escaped braces around "best" do not
    // count as group braces.
    for (qsizetype i = 0; i < doc.size(); ++i) {
        if (doc[i] == '\\') {
            ++i;
            continue;
        }
        depth += doc[i] == '{' ? 1 : doc[i] == '}' ? -1 : 0;
        EXPECT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    // The size is written in half points: 9.5 gives 19, as 10 gave 20 above.
    EXPECT_TRUE(rtfDocument({}, QStringLiteral("Mono"), 9.5).contains("\\fs19"));
}
