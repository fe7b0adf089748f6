// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window "CVX Open Database": the catalogues of the program folder, each
// with its comment. A double-click makes a catalogue the current one; the
// comment button keeps a one-line comment for the selected catalogue. It
// replaces the main window: the main window is unloaded while it is open and
// shown again (which reopens whatever catalogue is current) however it closes.

#include "platform/ui/Forms.h"

class QListWidget;
class QPushButton;

namespace corvane {

class frmOpenDB : public Form {
    Q_OBJECT
public:
    frmOpenDB();

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    void List1_Click();
    void List1_DblClick();
    void cmdAddComment_Click();
    void cmdExit_Click();

    QListWidget *List1 = nullptr;
    QPushButton *cmdAddComment = nullptr;
    QPushButton *cmdExit = nullptr;

private:
    QString selectedLine() const;
};

} // namespace corvane
