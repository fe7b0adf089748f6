// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmSimplePrint, the quick print "Simple Print Window": prints the songs the
// main window lists as a plain table. It takes the main window's current
// query, keeps its condition and sort, shows its own categories in grid1 and
// lets the user add, remove, move, size and format the columns, build a
// caption from the first song's values, save that layout for the catalogue
// and print through the grid's page setup and print preview.
//
// Opened by the main window's quick-print button and by the result grid's
// "Print CD paper list of songs for this album"; the main window unloads it
// whenever it becomes active again, and closing it shows the main window.
// The query and the column edits live in SimplePrintData and
// SimplePrintQuery, the files in SimplePrintSettings, SimplePrintCaption and
// SimplePrintPageSetup; this window reads its controls and applies the
// results to the grid.

#include "platform/ui/Forms.h"
#include "reports/SimplePrintCaption.h"
#include "reports/SimplePrintData.h"
#include "reports/SimplePrintSettings.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace dao {
class DataControl;
}

namespace corvane {

class DBGrid;

class frmSimplePrint : public Form {
    Q_OBJECT
public:
    frmSimplePrint();
    ~frmSimplePrint() override;

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    DBGrid *grid1 = nullptr;
    dao::DataControl *Data1 = nullptr;
    dao::DataControl *Data2 = nullptr;
    QComboBox *Combo1 = nullptr; // the grid's categories, for Remove
    QComboBox *Combo2 = nullptr; // every category, for the caption
    QComboBox *Combo3 = nullptr; // every category, for Add
    QPushButton *cmdAddField = nullptr;
    QPushButton *cmdRem = nullptr;
    QCheckBox *chkwraptext = nullptr;
    QPushButton *cmdFont = nullptr;
    QPushButton *cmdSaveThis = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdAddTitle = nullptr;
    QPushButton *cmdAlign = nullptr;
    QPushButton *cmdChangeCfont = nullptr;
    QPushButton *cmdClearTitle = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblhow = nullptr;
    QMenu *mnufile = nullptr;
    QAction *mnufileexit = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpStart = nullptr;
    QAction *mnuaddcat = nullptr;
    QMenu *mnuRC = nullptr; // pop-up "Options"
    QAction *mnuRCLeft = nullptr;
    QAction *mnuRCRight = nullptr;
    QAction *mnuRCDEL = nullptr;

    // The caption template (form-level, empty at each load).
    QString titletemplate;
    // How often the grid's usage tips were triggered since the load.
    int tipcount = 0;

    const reports::SimplePrintQuery &query() const;

public slots:
    void mnufileexit_Click();
    void mnuHelpStart_Click();
    void mnuaddcat_Click();
    void Combo1_Click();
    void grid1_Click();
    void grid1_HeadClick(int colIndex);
    void grid1_MouseDown(int button, int shift, double x, double y);
    void mnuRCLeft_Click();
    void mnuRCRight_Click();
    void cmdAddField_Click();
    void cmdRem_Click();
    void cmdSaveThis_Click();
    void cmdRemove_Click();
    void cmdFont_Click();
    void chkwraptext_Click();
    void cmdPrint_Click();
    void cmdAddTitle_Click();
    void cmdAlign_Click();
    void cmdChangeCfont_Click();
    void cmdClearTitle_Click();

public:
    void loadlayout();
    void importcol();
    void loadtitle();

private:
    void build();
    void buildMenus();
    reports::SimplePrintFiles files() const;
    // Runs the query (add, remove) keeping the first column's font and
    // text colour on every column.
    void requery(const reports::SimplePrintQuery &next);
    // Makes next the query without running it (the grid shows it at the
    // next add or removal).
    void holdQuery(const reports::SimplePrintQuery &next);
    void fillCombo1();
    void setWrap(bool on);
    void moveCurrentColumn(int step);
    void writeCaptionFile();
    reports::CaptionLook captionLook() const;
    void applyCaptionLook(const reports::CaptionLook &look);

    std::unique_ptr<reports::SimplePrintData> m_data;
};

} // namespace corvane
