// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The maker's addresses and contacts that messages name: the web site, the
// error-report site, the support telephone numbers, e-mail address and fax, and
// the notice on the start-up window. They are program settings kept in the
// per-user settings store (section "Settings") under the names below, so a
// site can point them elsewhere; a value never set reads as the default.
// Web addresses always use https (an "http://" value is upgraded).

#include <QString>

namespace corvane::maker {

QString webSite();          // "MakerWebSite", no trailing slash
QString errorReportSite();  // "ErrorReportSite", no trailing slash
// "TopHitsReportPicture": the picture of how a TOP HITS only report is made
QString topHitsReportPicture();
QString supportPhone();     // "SupportPhone": the toll-free number in the USA
QString supportPhoneIntl(); // "SupportPhoneIntl": the number outside the USA
QString supportEmail();     // "SupportEmail"
QString supportFax();       // "SupportFax"
QString makerName();        // "MakerName"
QString supportHours();     // "SupportHours": when the support telephone is answered
// "MakerNotice" with "%1" standing for the four-digit year.
QString notice(int year);

// Any other such setting, for the addresses of outside services the program
// names: the value kept under key, the fallback when never set; an address
// in the same https form as the maker's.
QString setting(const char *key, const char *fallback);
QString address(const char *key, const char *fallback);

} // namespace corvane::maker
