// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/TextDecoding.h"

#include <iconv.h>

namespace dao::sources {

// Turns stored bytes into text. decodeJetText sends Jet 3 bytes to decodeCodePage and unpacks both
// Jet 4 forms itself. decodeCodePage asks charsetForCodePage for the iconv name and converts by
// way of UTF-8, while Windows-1252 bypasses iconv altogether. No state is kept between calls, as
// each conversion opens and closes its own iconv handle.
const char *charsetForCodePage(int codePage)
{
    switch (codePage) {
    case 437: return "CP437";
    case 850: return "CP850";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    default: return "CP1252";
    }
}

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    const char *charset = charsetForCodePage(codePage);
    if (qstrcmp(charset, "CP1252") == 0 || bytes.isEmpty())
        return fromWindows1252(bytes);
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return fromWindows1252(bytes);
    // A UTF-8 character takes at most four bytes, and a character of these code pages at least
    // one, which sets the size.
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char *o = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        // On failure iconv leaves the pointers and counts just behind the last character
        // converted, so the loop can resume from there. A double-byte character cut off at the end
        // of the input lands here too.
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
            // Without this test the replacement mark could be written past the end of the buffer.
            if (outLeft == 0)
                break;
            // A byte the code page does not assign: keep a replacement mark
            // in its place and go on.
            ++in;
            --inLeft;
            *o++ = '?';
            --outLeft;
        }
    }
    iconv_close(cd);
    // outLeft counts the unused bytes, so the difference is the length written.
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(out);
}

} // namespace dao::sources

namespace dao::sources {

QString decodeJetText(const QByteArray &bytes, bool jet3, int codePage)
{
    if (jet3)
        return decodeCodePage(bytes, codePage);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QString out;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        out.reserve(n);
        bool compressed = true;
        qsizetype i = 2;
        while (i < n) {
            // After the mark, the bytes 41 00 42 04 give "A", then a switch to two-byte
            // characters, then U+0442. The zero byte itself adds no character.
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out.append(QChar(p[i]));
                ++i;
            } else if (i + 1 < n) {
                out.append(QChar(static_cast<char16_t>(p[i] | (p[i + 1] << 8))));
                i += 2;
            } else {
                // Half a character at the end is dropped.
                break;
            }
        }
        return out;
    }
    out.reserve(n / 2);
    // The low byte comes first, so 61 00 gives "a". An odd last byte is ignored.
    for (qsizetype i = 0; i + 1 < n; i += 2)
        out.append(QChar(static_cast<char16_t>(p[i] | (p[i + 1] << 8))));
    return out;
}

} // namespace dao::sources
