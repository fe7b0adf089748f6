// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Trim.h"

#include <utility>

namespace corvane {

// Two string helpers that work on copies, one narrowing two indices past outer spaces, the other
// blanking control characters.
QString trimBlanks(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

QString controlsToBlanks(QString text, bool tabs)
{
    for (const QChar ch : std::as_const(text)) {
        const char16_t c = ch.unicode();
        if (c == u'\r' || c == u'\n' || (tabs && c == u'\t')) {
            // The pair goes first, or CR LF would become two blanks.
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            text.replace(u'\r', u' ').replace(u'\n', u' ');
            if (tabs)
                text.replace(u'\t', u' ');
            // One round covers the whole text, and replacing invalidates the loop's iterators.
            break;
        }
    }
    return text;
}

} // namespace corvane
