// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Trim.h"

namespace corvane {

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

} // namespace corvane
