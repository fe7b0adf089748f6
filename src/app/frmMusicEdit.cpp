// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's editing commands of the result grid: the value changes,
// row deletion and cell edits, duplicating, renumbering and the album list.
// Each item and button goes to the command object of the same name
// (editing/grid), which does the work.
#include "app/frmMusic.h"

#include "editing/grid/AlbumCommands.h"
#include "editing/grid/RowCommands.h"
#include "editing/grid/ValueChanges.h"
#include "platform/grid/DBGrid.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace corvane {

void frmMusic::connectEditHandlers()
{
    gridedit::GridEditArea a;
    a.DBGrid1 = DBGrid1;
    a.frmData = frmData;
    a.cmdDelete = cmdDelete;
    a.Combo1 = Combo1;
    a.txtC = txtC;
    a.window = this;
    a.nodeletewarn = &kept().nodeletewarn;
    a.Command4_Click = [this] { Command4_Click(); };
    a.Command9_Click = [this] { Command9_Click(); };
    a.searchit = [this] { searchit(); };
    a.numbersongs = [this] { numbersongs(); };
    a.showLine = [this](const QString &line) { lblHelp->setText(line); };
    a.showQuickPrint = [] { return false; }; // the quick print is still to come
    m_valueChanges = std::make_unique<gridedit::ValueChanges>(a);
    m_rowCommands = std::make_unique<gridedit::RowCommands>(a);
    m_albumCommands = std::make_unique<gridedit::AlbumCommands>(a);

    gridedit::ValueChanges *vc = m_valueChanges.get();
    gridedit::RowCommands *rc = m_rowCommands.get();
    gridedit::AlbumCommands *ac = m_albumCommands.get();
    const auto on = [this](QAction *item, auto slot) {
        item->setProperty(kHandledItem, true);
        connect(item, &QAction::triggered, this, slot);
    };
    on(mnuChangedatawithinsearchresultsonly, [vc] { vc->mnuChangedatawithinsearchresultsonly_Click(); });
    on(mnuchangewithindatabase, [vc] { vc->mnuchangewithindatabase_Click(); });
    on(mnuRCDelete, [rc] { rc->mnuRCDelete_Click(); });
    on(mnuRCedit, [rc] { rc->mnuRCedit_Click(); });
    on(mnuCopy, [rc] { rc->mnuCopy_Click(); });
    on(mnuPaste, [rc] { rc->mnuPaste_Click(); });
    on(mnucolorboxRED, [rc] { rc->mnucolorboxRED_Click(); });
    on(mnucolorboxgreen, [rc] { rc->mnucolorboxgreen_Click(); });
    on(mnuDeleteGridData, [rc] { rc->mnuDeleteGridData_Click(); });
    on(mnuEditDuplicatethisitem, [ac] { ac->mnuEditDuplicatethisitem_Click(); });
    on(mnuRCPrintLabel, [ac] { ac->mnuRCPrintLabel_Click(); });
    mnuChangeitem->setProperty(kHandledItem, true); // hidden, no action
    connect(cmdDelete, &QPushButton::clicked, this, [rc] { rc->cmdDelete_Click(); });
    connect(cmdrenum, &QPushButton::clicked, this, [ac] { ac->cmdrenum_Click(); });
}

} // namespace corvane
