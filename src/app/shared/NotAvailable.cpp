// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/NotAvailable.h"

#include "platform/core/Services.h"

namespace corvane {

// Builds and shows the message for an item that cannot be opened, without ampersands and outer
// blanks: "&Print " is quoted as "Print".
QString notAvailableText(const QString &caption)
{
    QString item = caption;
    item.remove(QLatin1Char('&'));
    return QStringLiteral("\"") + item.trimmed()
           + QStringLiteral("\" is not available in this version of the program yet.");
}

void notAvailable(const QString &caption)
{
    say(notAvailableText(caption));
}

} // namespace corvane
