// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmcrep, "Create/Edit Report Layout": the report designer. One layout is
// edited here: its categories in column order, title, up to four filters
// joined by and/or, three sort keys and the options; the preview runs the
// report query on the window's data control Data1 and shows the rows in the
// grid DBGrid1 with the layout's saved column formats. Layouts are saved as
// new or in place. The layout list (frmRep) opens it and is shown again
// whenever it closes. The query, the files and the list edits live in the
// plain classes of this folder; this window reads its boxes into them and
// shows what comes back.

#include "platform/ui/Forms.h"
#include "reports/ReportDesign.h"
#include "reports/ReportFiles.h"

#include <QString>

#include <optional>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTextEdit;

namespace dao {
class DataControl;
}

namespace corvane {

class CommonDialog;
class DBGrid;

namespace reports {
struct ChosenCategories;
struct ColumnFormat;
struct DesignerContents;
class ReportSaver;
} // namespace reports

class frmcrep : public Form {
    Q_OBJECT
public:
    frmcrep();
    ~frmcrep() override;

    void Form_Load() override;
    void Form_Unload(int &cancel) override;
    void Form_KeyDown(int &keyCode, int shift) override;

    // Unloads a designer that was left loaded and hidden, without showing
    // the layout list, so the next opening starts from a fresh load.
    static void unloadLeftOver();

    void getfieldlist();
    void getcombolist();
    void importcol();
    // The boxes as a design, for the query and for saving.
    reports::ReportDesign design() const;
    // The query the last preview built, before its ORDER BY part.
    QString queryBeforeOrder() const { return m_queryBeforeOrder; }
    // "YES" once a saved layout file has been read into the boxes.
    QString layoutloaded;

    QLabel *Label1 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QListWidget *List2 = nullptr;
    QPushButton *Command1 = nullptr;   // "MoveUp"
    QPushButton *Command2 = nullptr;   // "Move Down"
    QLineEdit *txtTitle = nullptr;
    // Combo1 .. Combo14 (index 0 unused): sort keys 1-3, filter categories
    // 4, 5, 8, 10, operators 6, 7, 9, 11, and/or 12-14.
    std::array<QComboBox *, 15> combos{};
    QComboBox *&Combo1 = combos[1];
    QComboBox *&Combo2 = combos[2];
    QComboBox *&Combo3 = combos[3];
    QComboBox *&Combo4 = combos[4];
    QComboBox *&Combo5 = combos[5];
    QComboBox *&Combo6 = combos[6];
    QComboBox *&Combo7 = combos[7];
    QComboBox *&Combo8 = combos[8];
    QComboBox *&Combo9 = combos[9];
    QComboBox *&Combo10 = combos[10];
    QComboBox *&Combo11 = combos[11];
    QComboBox *&Combo12 = combos[12];
    QComboBox *&Combo13 = combos[13];
    QComboBox *&Combo14 = combos[14];
    std::array<QLineEdit *, 4> txt{};  // txt1 .. txt4
    QCheckBox *chkPage = nullptr;
    QCheckBox *chkDuplicate = nullptr;
    QCheckBox *chkwraptext = nullptr;
    QLabel *lblItem = nullptr;
    QLabel *lblnumbersongs = nullptr;
    QPushButton *cmdProcess = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdSaveThis = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdFont = nullptr;
    QPushButton *cmdExport2 = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdCol = nullptr;     // hidden, never shown
    dao::DataControl *Data1 = nullptr;
    dao::DataControl *Data2 = nullptr;
    DBGrid *DBGrid1 = nullptr;
    CommonDialog *CMDialog1 = nullptr;
    CommonDialog *dia1 = nullptr;
    QTextEdit *rtb1 = nullptr;         // hidden

    QMenu *mnuFile = nullptr;
    QAction *mnufileexit = nullptr;
    QMenu *mnuExport = nullptr;
    QAction *mnuExportDJI = nullptr;
    QAction *mnuExportWeDJ = nullptr;
    QAction *mnuFileExcel = nullptr;
    QAction *mnuFileExportText2 = nullptr;
    QAction *mnuExportText = nullptr;
    QAction *mnuFileExportHTML = nullptr;
    QAction *mnuEXPText = nullptr;
    QMenu *mnuPrint = nullptr;
    QAction *mnuPrintRegular = nullptr;
    QAction *mnuPrint3col = nullptr;
    QMenu *mnuSpecialReports = nullptr;
    QAction *mnuSpecialCountAlbums = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpCreate = nullptr;
    QAction *mnuHelpWedj = nullptr;
    QAction *mnuHelpDJIExport = nullptr;
    QAction *mnuHelpTopHits = nullptr;

public slots:
    void cmdProcess_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void Command1_Click();
    void Command2_Click();
    void List1_DblClick();
    void List2_DblClick();
    void Combo4_Click();
    void Combo5_Click();
    void cmdSave_Click();
    bool cmdSaveThis_Click();
    void cmdExit_Click();
    void mnufileexit_Click();

    // Printing, fonts, exports and the remaining menus
    // (ReportPrintCommands.cpp, ReportExportCommands.cpp, ReportPrintMenus.cpp).
    void cmdPrint_Click();
    void cmdCol_Click();
    void cmdFont_Click();
    void cmdExport2_Click();
    void mnuPrintRegular_Click();
    void mnuPrint3col_Click();
    void mnuExportText_Click();
    void mnuFileExcel_Click();
    void mnuFileExportText2_Click();
    void mnuFileExportHTML_Click();
    void mnuEXPText_Click();
    void mnuSpecialCountAlbums_Click();
    void mnuHelpCreate_Click();
    // The DJ service exports: the designer's rows handed to the export
    // window, the designer hidden until that window closes.
    void mnuExportDJI_Click();
    void mnuExportWeDJ_Click();
    void mnuHelpWedj_Click();
    void mnuHelpDJIExport_Click();
    void mnuHelpTopHits_Click();

private:
    void build();
    void buildMenus();
    void load();
    reports::ReportSaver saver();
    // Rebuilds the operator list of filter 1 or 2 (index 0 or 1) by the
    // type of the category now chosen.
    void followCategory(int filter);
    // Move Up or Move Down on the chosen list; failure leads its message.
    void moveChosen(void (*move)(reports::ChosenCategories &), const QString &failure);
    QList<reports::ColumnFormat> gridColumns() const;
    void showLayoutList();
    void handOff(void (*showExport)());
    // The multi-column printout's pages (ReportPrintCommands.cpp).
    struct ColumnPrintout;
    bool outputColumnPage(ColumnPrintout &run);
    void printColumnPage(const ColumnPrintout &run);
    // The exports (ReportExportCommands.cpp).
    bool previewShowsNoRows() const;
    QString programFile(const QString &name) const;
    void offerToOpen(const QString &path);

    QString m_queryBeforeOrder;
    // The report's columns while the grid shows the album count instead, so
    // a save keeps the report's own columns; empty when the grid shows the
    // report.
    std::optional<QList<reports::ColumnFormat>> m_reportColumns;
    bool m_quietUnload = false;  // unloaded as a left-over: the list stays as it is
};

} // namespace corvane
