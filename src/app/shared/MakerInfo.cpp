// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/MakerInfo.h"

#include "platform/core/Services.h"

namespace corvane::maker {

// Reads the contact settings and turns them into plain text or web addresses. setting() gives the
// default when there is no settings store and when the stored value is blank after trimming;
// address() and the named functions build on it.
QString setting(const char *key, const char *fallback)
{
    const QString def = QString::fromUtf8(fallback);
    if (!services().settings)
        return def;
    const QString v = services().settings->get(QString::fromLatin1(key), def).trimmed();
    return v.isEmpty() ? def : v;
}

// Upgrades http, in whatever letter case, by cutting its seven-character prefix. A value without a
// scheme gets https, one with another scheme keeps it, and all trailing slashes go.
QString address(const char *key, const char *fallback)
{
    QString v = setting(key, fallback);
    if (v.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        v = QStringLiteral("https://") + v.mid(7);
    else if (!v.contains(QStringLiteral("://")))
        v = QStringLiteral("https://") + v;
    while (v.endsWith(u'/'))
        v.chop(1);
    return v;
}

QString webSite()
{
    return address("MakerWebSite", "https://www.vornelsoftware.com");
}

QString errorReportSite()
{
    return address("ErrorReportSite", "https://www.vornelsoftware.com");
}

QString topHitsReportPicture()
{
    return address("TopHitsReportPicture", "https://www.vornelsoftware.com/images/tophitsreport.jpg");
}

QString supportPhone()
{
    return setting("SupportPhone", "1-800-555-0142");
}

QString supportPhoneIntl()
{
    return setting("SupportPhoneIntl", "+1-555-555-0142");
}

QString supportEmail()
{
    return setting("SupportEmail", "support@vornelsoftware.com");
}

QString supportFax()
{
    return setting("SupportFax", "1-555-555-0143");
}

QString makerName()
{
    return setting("MakerName", "Vornel Software");
}

QString supportHours()
{
    return setting("SupportHours", "Monday to Friday 9 am to 5 pm Eastern time");
}

QString notice(int year)
{
    const QString text = setting("MakerNotice",
                                 "Copyright %1 Vornel Software. All rights reserved. This program is "
                                 "licensed under the GNU General Public License, version 3 or later.");
    // A site's own notice may leave out %1; it is then returned unchanged, since arg() would find
    // no place for the year.
    return text.contains(QStringLiteral("%1")) ? text.arg(year) : text;
}

} // namespace corvane::maker
