// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/TextDecoding.h"

#include <QStringDecoder>

#include <iconv.h>

namespace dao::sources {

namespace {

// 0x80..0x9F of Windows-1252; the rest of the code page equals Latin-1.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    bool latin1 = true;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0) {
            latin1 = false;
            break;
        }
    }
    if (latin1)
        return QString::fromLatin1(bytes);
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = (b >= 0x80 && b < 0xA0) ? QChar(kHigh1252[b - 0x80]) : QChar(b);
    }
    return out;
}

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
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char *o = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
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
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(out);
}

QString decodeTextFile(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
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
                break;
            }
        }
        return out;
    }
    out.reserve(n / 2);
    for (qsizetype i = 0; i + 1 < n; i += 2)
        out.append(QChar(static_cast<char16_t>(p[i] | (p[i + 1] << 8))));
    return out;
}

} // namespace dao::sources
