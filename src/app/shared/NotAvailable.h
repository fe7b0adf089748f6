// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The answer of a menu item or button whose window is not part of the
// program yet: "\"<caption>\" is not available in this version of the
// program yet." (the caption without its access-key ampersands).

#include <QString>

namespace corvane {

void notAvailable(const QString &caption);
// The text notAvailable says for that caption.
QString notAvailableText(const QString &caption);

} // namespace corvane
