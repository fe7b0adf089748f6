// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text comparison as the catalogue has always compared text: letter case is
// ignored for all of Unicode, and LIKE uses the pattern characters * ? # and
// bracketed lists. These work on UTF-8 directly because SQLite hands the
// collation and the LIKE function UTF-8 bytes for every row; an ASCII fast path
// keeps the per-row cost close to SQLite's own.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace dao::jettext {

// Compares two UTF-8 texts ignoring letter case: <0, 0, >0.
int compareFolded(const char *a, int lenA, const char *b, int lenB);

// The text with every character case-folded as compareFolded folds it: two
// texts compare equal exactly when their folded texts are equal, so the
// folded text can key a hash of values the engine's "=" would match.
QString foldedText(const QString &text);
// The same, appended to out.
void appendFoldedText(QString &out, const QString &text);

// A compiled Jet LIKE pattern.
class LikePattern {
public:
    explicit LikePattern(const char *utf8, int len);
    bool matches(const char *utf8, int len) const;

private:
    enum Kind : uint8_t { Literal, AnyText, AnyChar, Digit, Set };
    struct Item {
        Kind kind;
        bool negated = false;
        char32_t ch = 0;                                    // Literal (folded)
        std::vector<std::pair<char32_t, char32_t>> ranges;  // Set (folded)
    };
    bool matchFrom(size_t item, const char32_t *s, size_t n) const;
    bool one(const Item &it, char32_t c) const;
    std::vector<Item> m_items;
    std::string m_asciiNeedle; // set when the pattern is *text* of plain ASCII
    bool m_containsOnly = false;
};

} // namespace dao::jettext
