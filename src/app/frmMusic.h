// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main search screen. It opens the current catalogue when it loads and
// lives for the rest of the run.

#include "platform/ui/Forms.h"

namespace corvane {

class frmMusic : public Form {
    Q_OBJECT
public:
    frmMusic();
    void Form_Load() override;
};

} // namespace corvane
