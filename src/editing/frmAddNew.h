// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmAddNew, the question chooser: the categories of the open catalogue on
// the left (List1, table order), the questions manual entry asks on the
// right (List2, asking order). Exit saves the right-hand list as the
// catalogue's question list and goes back to the manual entry window; the
// close box goes back without saving. The manual entry window is hidden
// while the chooser is up and picks the new list up at its next new song.

#include "platform/ui/Forms.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace corvane {

class frmAddNew : public Form {
    Q_OBJECT
public:
    frmAddNew();

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdExit = nullptr;
    QLabel *Label1 = nullptr;

public slots:
    void cmdAdd_Click();
    void List1_DblClick();
    void cmdRemove_Click();
    void List2_DblClick();
    void Command1_Click();
    void cmdExit_Click();

private:
    void buildControls();
    QStringList questions() const;
};

} // namespace corvane
