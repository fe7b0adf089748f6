// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmCustom, "CORVANE Reports": the custom search window. Up to two text
// filters, a number comparison, a BPM range and a yes/no limit, up to three
// sort keys, and the favourite searches (saved, run again with Quick Search,
// deleted with the Delete key in their box). The main window's "Custom
// Search" button shows it and hides the main window; every way out shows
// the main window again. Of the main window it touches only the result set,
// the query texts and the count line. The query itself and the favourites
// file rules live in CustomSearch.

#include "platform/ui/Forms.h"

#include <QString>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace corvane {

class CommonDialog;

class frmCustom : public Form {
    Q_OBJECT
public:
    frmCustom();

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    void quicksort();
    void lookforhits();

    QComboBox *cboField = nullptr;
    QLineEdit *txt1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *txt2 = nullptr;
    QComboBox *Combo2 = nullptr;
    QComboBox *Combo3 = nullptr;
    QLineEdit *txt3 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QCheckBox *Check1 = nullptr;
    QComboBox *Combo9 = nullptr;
    QComboBox *Combo4 = nullptr;
    QComboBox *Combo5 = nullptr;
    QComboBox *Combo6 = nullptr;
    QCheckBox *chkSave = nullptr;
    QComboBox *Combo7 = nullptr;
    QPushButton *cmdQuick = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    CommonDialog *dia1 = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpSearch = nullptr;

    // The query texts of the catalogue's own favourites, by their number.
    const std::array<QString, 51> &catalogueFavorites() const { return m_stored; }

public slots:
    void Command1_Click();
    void cmdQuick_Click();
    void Combo7_KeyDown(int keyCode, int shift);
    void Command2_Click();
    void mnuExit_Click();
    void mnuHelpSearch_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // Shows the main window and binds query to its result set.
    void runOnMainWindow(const QString &query);

    std::array<QString, 51> m_stored{};
};

} // namespace corvane
