// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue import window ("Import another MDB database (under
// testing)"): appends every song of another catalogue with the same
// categories (one of ours, or an older Access file read through the Access
// reader) to the open catalogue. Its button unloads the main window before
// the file is chosen, so that showing it again, when this window is left,
// reopens the catalogue and lists every song, the imported ones included.
// The left list shows the open catalogue's categories, the right one the
// chosen file's, both sorted. The copy itself (CatalogueImport.h) runs in
// one transaction: it imports everything or nothing.

#include "platform/ui/Forms.h"

class QAction;
class QListWidget;
class QPushButton;

namespace corvane {

class frmImportDB : public Form {
    Q_OBJECT
public:
    frmImportDB();

    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;

    void cmdGetFile_Click();
    void mnuIMPORTintoCURRENT();
    void mnuExit1_Click();
    void mnuHelpAbout_Click();
    void mnuHelpSupport_Click();

    QPushButton *cmdGetFile = nullptr;
    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    QAction *mnuExit1 = nullptr;
    QAction *mnuHelpAbout = nullptr;
    QAction *mnuHelpSupport = nullptr;

private:
    // The file to import, chosen in the open dialog; empty when the dialog
    // was cancelled or the user was told why not (the procedure ends).
    QString chooseFile();

    bool m_copying = false;
};

} // namespace corvane
