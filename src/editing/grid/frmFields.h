// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmFields, the grid category chooser "Database Fields/Categories to use in
// the program Search and Reports Sections": the user picks which categories
// of the song table the result grid shows and in which order. Shown by the
// main window's Grid Options item, which then unloads the main window; every
// way out saves the order file (FieldOrder.h), deletes the grid layout files
// and shows the main window again, which loads anew with the new columns.
// After a load error the window can be left without saving.

#include "platform/ui/Forms.h"

class QLabel;
class QListWidget;
class QPushButton;
class QAction;
class QMenu;

namespace corvane {

class frmFields : public Form {
    Q_OBJECT
public:
    frmFields();
    ~frmFields() override;

    void Form_Load() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;

    QListWidget *List1 = nullptr; // every category, table order
    QListWidget *List2 = nullptr; // the chosen ones, display order
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdUp = nullptr;
    QPushButton *cmdDown = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdExit = nullptr;
    QLabel *Label1 = nullptr;
    QMenu *mnuExit = nullptr;
    QAction *mnuExitBackMain = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpGrid = nullptr;

    QString changed; // "YES" after Add or Remove changed the choice

public slots:
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdClear_Click();
    void cmdExit_Click();
    void mnuExitBackMain_Click();
    void mnuHelpGrid_Click();

private:
    void move(int step);
    // Save and Exit; false when the window must stay open.
    bool saveAndLeave();

    bool m_loadFailed = false;
    bool m_leaving = false;
};

} // namespace corvane
