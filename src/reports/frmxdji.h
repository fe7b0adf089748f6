// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmxdji, "Export to <DJ Intelligence> format": matches the catalogue's
// categories to the columns of the DJ Intelligence song file, chooses the
// categories of its two filter columns, keeps both per catalogue (dbbase +
// "_djix.txt"), and exports the whole catalogue, or the songs whose text
// category contains a value, to djix.txt (reports/DjiExport.h). Opened from
// the main window's menu and from the report designer's Export menu;
// closing it shows the main window.

#include "reports/DjExportForm.h"

class QLineEdit;

namespace corvane {

class frmxdji : public DjExportForm {
    Q_OBJECT
public:
    frmxdji();

    void Form_Load() override;
    void loadexportspec();
    void cmdSave_Click();
    void cmdWedjexport_Click();
    void cmdf1_Click();
    void cmdFilter2_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void cmdH1_Click();
    void cmdHelpDJI_Click();
    void lblwedjweb_Click() override;

    QLabel *lblFilter1 = nullptr;
    QLabel *lblFilter2 = nullptr;
    QPushButton *cmdf1 = nullptr;      // genre row: Filter1
    QPushButton *cmdFilter2 = nullptr; // genre row: Filter2
    QPushButton *Command3 = nullptr;   // genre row: Clear filters
    QPushButton *Command1 = nullptr;   // year row: Filter1
    QPushButton *Command2 = nullptr;   // year row: Filter2
    QPushButton *Command4 = nullptr;   // year row: Clear filters
    QComboBox *Combo10 = nullptr;      // the contains filter's category
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdH1 = nullptr;
    QPushButton *cmdHelpDJI = nullptr;

protected:
    void showProgress(const QString &text) override;

private:
    // Puts the category of a row's list into a filter label.
    void setFilter(QLabel *label, const QString &key, const QString &none);
    void clearFilters();
};

} // namespace corvane
