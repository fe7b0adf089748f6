// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmMusic.h"

#include "app/AppState.h"

namespace corvane {

frmMusic::frmMusic()
{
    setObjectName(QStringLiteral("frmMusic"));
    resize(800, 600);
}

void frmMusic::Form_Load()
{
    setWindowTitle(QStringLiteral("CVX Main Search Screen - Vornel Software v") + state().version);
}

} // namespace corvane
