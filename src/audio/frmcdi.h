// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The CD category matching window, "Select your import CDDB category
// names": which category of the catalogue receives each field of a CD's
// track listing. Opened by the CD window (also at its first opening for a
// catalogue), which it hides; leaving it shows the CD window again. Saves
// the CD import specification (CDImportSpec.h); leaving does not save.

#include "audio/CDImportSpec.h"
#include "platform/ui/Forms.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace corvane {

class frmcdi : public Form {
    Q_OBJECT
public:
    frmcdi();

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    void listmatched();
    void cmdChange_Click();
    void cmdSave_Click();
    void cmdHelpMatch_Click();
    void cmdExit_Click();

    QPushButton *cmdHelpMatch = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdExit = nullptr;
    QListWidget *List1 = nullptr;
    QGroupBox *fr1 = nullptr;
    QPushButton *cmdSave = nullptr;
    // Combo1 .. Combo8, one per row of the specification, top to bottom.
    std::array<QComboBox *, 8> Combo{};
    std::array<QLabel *, 8> Label{};

private:
    QStringList m_upper; // the stored items in upper case
};

} // namespace corvane
