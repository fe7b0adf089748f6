// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmAddField, the category editor "Add / Delete Database fields/categories":
// adds and deletes categories of the current catalogue's song table. While
// it is open the main window is unloaded; leaving shows the main window
// again (which reopens the catalogue), or ends the program after an add so
// that every window starts from the new categories. The buttons route to
// CategoryEditor; the close box leaves as Exit does.

#include "editing/CategoryEditor.h"
#include "platform/ui/Forms.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace corvane {

class frmAddField : public Form {
    Q_OBJECT
public:
    frmAddField();
    ~frmAddField() override;

    void Form_Load() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;

    // Refills the category box (adding a missing ID).
    void loadfieldbox();
    // The safety copy taken before an add; false when it failed and the user
    // chose not to go on.
    bool tempbackup();

    QLabel *Label1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QTextEdit *txt1 = nullptr;
    QPushButton *Command1 = nullptr; // Add New Field
    QPushButton *Command3 = nullptr; // Delete Field
    QPushButton *Command4 = nullptr; // Make this category larger
    QPushButton *Command2 = nullptr; // Exit

    qint16 fieldadded = 0;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    // The engine failed for good: the window goes and the program ends.
    void endAfterEngineFailure();
    void leave();

    CategoryEditor m_editor;
    bool m_closeBox = false;
};

} // namespace corvane
