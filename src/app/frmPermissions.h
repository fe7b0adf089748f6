// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The permission window: shows and changes the permission flags of the
// current catalogue on this computer. Opened from the main window's Setup
// menu, which it hides; every way of closing it shows the main window again.
// Saving writes or deletes the permission file and sets state().perms at
// once; the main window applies the new flags to its menus at its next load.

#include "platform/ui/Forms.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace corvane {

class frmPermissions : public Form {
    Q_OBJECT
public:
    frmPermissions();

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    void chkR_Click();
    void chkU_Click();
    void chkB_Click();
    void chkZ_Click();
    void chkA_Click();
    void chkD_Click();
    void chkFull_Click();
    void cmdSaveUpdate_Click();
    void cmdExit_Click();

    QPushButton *cmdExit = nullptr;
    QPlainTextEdit *txtstatus = nullptr;
    QCheckBox *chkR = nullptr;
    QCheckBox *chkU = nullptr;
    QCheckBox *chkA = nullptr;
    QCheckBox *chkZ = nullptr;
    QCheckBox *chkD = nullptr;
    QCheckBox *chkB = nullptr;
    QCheckBox *chkFull = nullptr;
    QPushButton *cmdSaveUpdate = nullptr;

private:
    void flagClicked();
};

} // namespace corvane
