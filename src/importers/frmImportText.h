// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text import wizard ("Text File Import (use at own risk)"): four tabs
// of SSTab1 (help, choosing and reading the file, matching its fields to
// categories, the final import). Reached from the main window's menu after
// the backup warning; it hides the main window, and every unload shows it
// again. The wizard's state (file, delimiter, first lines, field count,
// matches) is kept for the program's run, so a reopened wizard goes on
// where it was; the work itself is done by TextImportWizard.h and
// TextImportRun.h.

#include "importers/TextImportWizard.h"
#include "platform/ui/Forms.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace corvane {

class frmImportText : public Form {
    Q_OBJECT
public:
    frmImportText();

    void Form_Load() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;

    void cmdSelectFile_Click();
    void cmdRead_Click();
    void List1_DblClick();
    void cmdSet_Click();
    void SSTab1_Click();
    void cmdFinalImport_Click();
    void mnuExit1_Click();
    void mnuvideoonline_Click();
    void mnuImportNoText_Click();

    // The wizard's state for the program's run.
    static importers::TextImportState &wizard();

    QTabWidget *SSTab1 = nullptr;
    // "1. Getting Started"
    QLabel *Label4 = nullptr;
    QPlainTextEdit *txtStart = nullptr;
    // "2. Select Text File"
    QPushButton *cmdSelectFile = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *cmdRead = nullptr;
    // "3. Match Data"
    QLabel *Label5 = nullptr;
    QListWidget *List1 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *List2 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdSet = nullptr;
    QLabel *Label6 = nullptr;
    QListWidget *List3 = nullptr;
    // "4. Import"
    QLabel *Label3 = nullptr;
    QPlainTextEdit *txtFinal = nullptr;
    QPushButton *cmdFinalImport = nullptr;
    // The menus.
    QAction *mnuExit1 = nullptr;
    QAction *mnuvideoonline = nullptr;
    QAction *mnuImportNoText = nullptr;

private:
    void buildMenus();
    QWidget *startTab();
    QWidget *fileTab();
    QWidget *matchTab();
    QWidget *importTab();
    void loadHelpText();

    bool m_importing = false;
};

} // namespace corvane
