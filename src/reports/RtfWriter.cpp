// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/RtfWriter.h"

#include <cmath>

namespace corvane::reports {

QByteArray rtfEscaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else if (u < 0x20 || u == 0x7F) {
            out += '?'; // control characters have no place in a page of text
        } else {
            // Signed 16-bit, as the format asks; each half of a surrogate
            // pair is written on its own.
            out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
        }
    }
    return out;
}

QByteArray rtfDocument(const QStringList &lines, const QString &fontName, double points)
{
    const int halfPoints = std::max(1, int(std::lround(points * 2)));
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset0 "
        + rtfEscaped(fontName) + ";}}\r\n\\pard\\plain\\f0\\fs" + QByteArray::number(halfPoints) + "\r\n";
    for (const QString &line : lines)
        out += rtfEscaped(line) + "\\par\r\n";
    out += "}\r\n";
    return out;
}

} // namespace corvane::reports
