// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program folder in which the main window loads without a question: the
// demo catalogue as the current catalogue, the first-load marker, a recent
// backup date and the settings migration done.

#include "app/shared/AppState.h"
#include "app/DemoCatalogue.h"
#include "support/CatalogueSetup.h"
#include "support/TestEnvironment.h"

namespace corvane::test {

inline void prepareMainWindow(TestEnvironment &env)
{
    useProgramFolderCatalogue(env);
    AppState &s = state();
    s.ini[31] = s.dbfile;
    s.ini[32] = QStringLiteral("20260101");
    env.clock.at = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0));
    demo::writeDemoCatalogue(env.folder());
    env.write(QStringLiteral("firsttime.txt"), "01-01-2026\r\n");
    env.write(QStringLiteral("music.bkp"), "12/1/2026 10:00:00 AM\r\n");
}

} // namespace corvane::test
