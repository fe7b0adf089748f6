// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/JetText.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <cstring>

namespace dao::jettext {

namespace {

inline char32_t foldChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// Decodes one UTF-8 sequence; malformed bytes read as themselves.
inline char32_t next(const unsigned char *&p, const unsigned char *end)
{
    unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || end - p < extra)
        return c;
    char32_t v = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
        v = (v << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return v;
}

void decodeFolded(const char *utf8, int len, std::vector<char32_t> &out)
{
    out.clear();
    out.reserve(size_t(len));
    auto p = reinterpret_cast<const unsigned char *>(utf8);
    auto end = p + len;
    while (p < end)
        out.push_back(foldChar(next(p, end)));
}

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool isAscii(const char *s, int len)
{
    for (int i = 0; i < len; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

// The letter a character is written on, without accents, in lower case
// (for the Basic Multilingual Plane; built once).
const char32_t *baseTable()
{
    static const std::vector<char32_t> table = [] {
        std::vector<char32_t> t(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            char32_t b = c;
            if (c >= 0x80 && QChar::decompositionTag(c) == QChar::Canonical) {
                const QString d = QChar::decomposition(c);
                if (!d.isEmpty())
                    b = d.at(0).unicode();
            }
            t[c] = foldChar(b);
        }
        return t;
    }();
    return table.data();
}

inline char32_t baseChar(char32_t c) { return c < 0x10000 ? baseTable()[c] : foldChar(c); }

// sawWide, when given, is set when either text had a character past ASCII
// on the way (only meaningful when the pass found the texts equal).
template <bool Base>
int comparePass(const char *a, int lenA, const char *b, int lenB, bool *sawWide = nullptr)
{
    auto pa = reinterpret_cast<const unsigned char *>(a), ea = pa + lenA;
    auto pb = reinterpret_cast<const unsigned char *>(b), eb = pb + lenB;
    while (pa < ea && pb < eb) {
        char32_t ca, cb;
        if (*pa < 0x80 && *pb < 0x80) {
            ca = foldChar(*pa++);
            cb = foldChar(*pb++);
        } else {
            if (sawWide)
                *sawWide = true;
            ca = next(pa, ea);
            cb = next(pb, eb);
            ca = Base ? baseChar(ca) : foldChar(ca);
            cb = Base ? baseChar(cb) : foldChar(cb);
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

// The two passes, from where the texts leave ASCII; kept out of line so the
// ASCII loop of compareFolded stays small.
[[gnu::noinline]] int compareWide(const char *a, int lenA, const char *b, int lenB)
{
    bool wide = false;
    if (const int r = comparePass<true>(a, lenA, b, lenB, &wide))
        return r;
    // Equal on the first pass means both texts were read to their ends; when
    // all of it was plain ASCII the accents have nothing left to decide.
    if (!wide)
        return 0;
    return comparePass<false>(a, lenA, b, lenB);
}

} // namespace

// Letters first without their accents (so Ä sorts with A), then the accents
// decide; letter case never does.
int compareFolded(const char *a, int lenA, const char *b, int lenB)
{
    // Plain ASCII, as most catalogue texts are, is compared here in one
    // pass. Where the texts leave ASCII both passes start from there: the
    // prefix before it is equal in both.
    auto pa = reinterpret_cast<const unsigned char *>(a);
    auto pb = reinterpret_cast<const unsigned char *>(b);
    const int n = lenA < lenB ? lenA : lenB;
    int i = 0;
    // Equal ASCII eight bytes at a time (sorted texts share long beginnings).
    for (; i + 8 <= n; i += 8) {
        uint64_t wa, wb;
        std::memcpy(&wa, pa + i, 8);
        std::memcpy(&wb, pb + i, 8);
        if (wa != wb || (wa & 0x8080808080808080ull))
            break;
    }
    for (; i < n; ++i) {
        const unsigned ca = pa[i], cb = pb[i];
        if ((ca | cb) >= 0x80)
            break;
        if (ca == cb)
            continue;
        const unsigned fa = ca + (ca - 'A' < 26u ? 32u : 0u), fb = cb + (cb - 'A' < 26u ? 32u : 0u);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (i == n)
        return lenA == lenB ? 0 : lenA < lenB ? -1 : 1;
    return compareWide(a + i, lenA - i, b + i, lenB - i);
}

QString foldedText(const QString &text)
{
    QString out;
    appendFoldedText(out, text);
    return out;
}

void appendFoldedText(QString &out, const QString &text)
{
    const qsizetype from = out.size();
    out.reserve(from + text.size());
    // A text without surrogates is its own list of code points.
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n && !p[i].isSurrogate(); ++i) {
        const char32_t f = foldChar(p[i].unicode());
        if (QChar::requiresSurrogates(f))
            break;
        out.append(QChar(char16_t(f)));
    }
    if (i == n)
        return;
    out.truncate(from);
    const QList<uint> ucs4 = text.toUcs4();
    for (const uint c : ucs4) {
        const char32_t f = foldChar(c);
        if (QChar::requiresSurrogates(f)) {
            out.append(QChar(QChar::highSurrogate(f)));
            out.append(QChar(QChar::lowSurrogate(f)));
        } else {
            out.append(QChar(char16_t(f)));
        }
    }
}

LikePattern::LikePattern(const char *utf8, int len)
{
    std::vector<char32_t> p;
    decodeFolded(utf8, len, p);
    for (size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        Item it;
        it.kind = Literal;
        if (c == '*') {
            if (!m_items.empty() && m_items.back().kind == AnyText)
                continue;
            it.kind = AnyText;
        } else if (c == '?') {
            it.kind = AnyChar;
        } else if (c == '#') {
            it.kind = Digit;
        } else if (c == '[') {
            size_t j = i + 1;
            // "[" with no closing bracket is an ordinary character.
            auto close = std::find(p.begin() + long(j), p.end(), U']');
            if (close == p.end()) {
                it.ch = c;
            } else {
                size_t k = size_t(close - p.begin());
                it.kind = Set;
                if (j < k && p[j] == '!') {
                    it.negated = true;
                    ++j;
                }
                if (j == k && !it.negated) {
                    // "[]" matches the empty text: nothing to add.
                    i = k;
                    continue;
                }
                for (; j < k; ++j) {
                    if (j + 2 < k && p[j + 1] == '-')
                        it.ranges.push_back({p[j], p[j + 2]}), j += 2;
                    else
                        it.ranges.push_back({p[j], p[j]});
                }
                i = k;
            }
        } else {
            it.ch = c;
        }
        m_items.push_back(std::move(it));
    }
    // "*plain text*" (the contains search of the program) takes a fast path.
    if (m_items.size() >= 2 && m_items.front().kind == AnyText && m_items.back().kind == AnyText) {
        bool plain = true;
        std::string needle;
        for (size_t i = 1; i + 1 < m_items.size(); ++i) {
            if (m_items[i].kind != Literal || m_items[i].ch >= 0x80) {
                plain = false;
                break;
            }
            needle.push_back(char(m_items[i].ch));
        }
        // ASCII letters with a non-ASCII fold partner (k: KELVIN SIGN, s: LONG S)
        // would need the full path; they fold onto ASCII, so the needle stays
        // valid when the haystack is ASCII, which is the only case taken below.
        if (plain) {
            m_containsOnly = true;
            m_asciiNeedle = needle;
        }
    }
}

bool LikePattern::matches(const char *utf8, int len) const
{
    if (m_containsOnly && isAscii(utf8, len)) {
        if (m_asciiNeedle.empty())
            return true;
        const size_t n = m_asciiNeedle.size();
        if (size_t(len) < n)
            return false;
        const char first = m_asciiNeedle[0];
        for (size_t i = 0; i + n <= size_t(len); ++i) {
            if (asciiLower(utf8[i]) != first)
                continue;
            size_t k = 1;
            while (k < n && asciiLower(utf8[i + k]) == m_asciiNeedle[k])
                ++k;
            if (k == n)
                return true;
        }
        return false;
    }
    thread_local std::vector<char32_t> s;
    decodeFolded(utf8, len, s);
    return matchFrom(0, s.data(), s.size());
}

bool LikePattern::one(const Item &it, char32_t c) const
{
    switch (it.kind) {
    case Literal:
        return c == it.ch;
    case AnyChar:
        return true;
    case Digit:
        return QChar::isDigit(c);
    case Set: {
        for (auto [lo, hi] : it.ranges)
            if (c >= lo && c <= hi)
                return !it.negated;
        return it.negated;
    }
    case AnyText:
        break;
    }
    return false;
}

// Every item but "*" takes exactly one character, so the classic wildcard walk
// (remember the last "*" and retry one character further) is linear enough and
// never recurses, whatever a user types.
bool LikePattern::matchFrom(size_t item, const char32_t *s, size_t n) const
{
    size_t si = 0;
    size_t starItem = size_t(-1), starS = 0;
    const size_t count = m_items.size();
    while (si < n) {
        if (item < count && m_items[item].kind == AnyText) {
            starItem = item++;
            starS = si;
        } else if (item < count && one(m_items[item], s[si])) {
            ++item;
            ++si;
        } else if (starItem != size_t(-1)) {
            item = starItem + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (item < count && m_items[item].kind == AnyText)
        ++item;
    return item == count;
}

} // namespace dao::jettext
