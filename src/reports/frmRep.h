// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmRep, "Custom Reports Screen": the entrance to the report designer. It
// lists the report layouts saved for the open catalogue, opens one (or a new
// report) in the designer frmcrep, and deletes layouts after the word yes.
// The main window stays hidden while it is up; every way out shows the
// main window again. The designer comes back here when it closes, and the
// list is built anew each time the window becomes active.

#include "platform/ui/Forms.h"
#include "reports/ReportList.h"

#include <QList>
#include <QString>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace corvane {

// The texts the layout list and the designer share: the layout to open
// (empty for a new report, else the chosen list entry, then the layout's
// name) and the description of the layout being edited.
struct ReportNamesKept {
    QString reportname;
    QString reportdesc;
};
ReportNamesKept &reportNames();

class frmRep : public Form {
    Q_OBJECT
public:
    frmRep();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;

    // Appends one item per saved layout to List1.
    void listreports();

    QLabel *lbl1 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *cmdCreate = nullptr;
    QPushButton *cmdDelete = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuFileExit = nullptr;
    QMenu *mnuSpecial = nullptr;
    QAction *mnuSpecialAlbumsCount = nullptr;

public slots:
    void List1_DblClick();
    void cmdCreate_Click();
    void cmdDelete_Click();
    void mnufileexit_Click();
    void mnuSpecialAlbumsCount_Click();

private:
    void build();
    // Opens the designer on reportname and puts this window away.
    void openDesigner();

    // The layouts behind List1's items, in the same order.
    QList<reports::ReportListEntry> m_entries;
};

} // namespace corvane
