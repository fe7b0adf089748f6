// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's search area and grid layout items: each handler passes
// the event on to the search (search/MusicSearch) or the layout commands
// (search/GridLayoutCommands), which do the work.
#include "app/frmMusic.h"

#include "editing/grid/frmFields.h"
#include "platform/core/Services.h"
#include "search/GridLayoutCommands.h"
#include "search/MusicSearch.h"
#include "search/frmCustom.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

void frmMusic::connectSearchHandlers()
{
    search::SearchArea area;
    area.Combo1 = Combo1;
    area.Combo2 = Combo2;
    area.Combo3 = Combo3;
    area.Combo4 = Combo4;
    area.Combo5 = Combo5;
    area.txtC = txtC;
    area.txtC2 = txtC2;
    area.lblNumberSongs = lblNumberSongs;
    area.lblHelp = lblHelp;
    area.cmdrenum = cmdrenum;
    area.frmData = frmData;
    area.DBGrid1 = DBGrid1;
    area.alive = [guard = FormGuard(this)] { return bool(guard); };
    area.gridcaption = [] { return kept().gridcaption; };
    area.clearsearchflag = [] { return int(kept().clearsearchflag); };
    area.restoreLayout = [this] { m_layout->restoreLayout(); };
    area.searchBPM = [this] { searchBPM(); };
    area.searchdaterange = [this] { searchdaterange(); };
    m_search = std::make_unique<search::MusicSearch>(area);

    search::GridLayoutArea grid;
    grid.DBGrid1 = DBGrid1;
    grid.frmData = frmData;
    grid.applyFlagsAfterLayout = [this] { applyPermissionsAfterLayout(); };
    // The chooser takes the main window's place; leaving it loads the main
    // window anew with the chosen columns.
    grid.showCategoryChooser = [this] {
        if (Forms::show<frmFields>())
            Forms::unload(this);
    };
    m_layout = std::make_unique<search::GridLayoutCommands>(grid);

    connect(Command4, &QPushButton::clicked, this, &frmMusic::Command4_Click);
    connect(Command9, &QPushButton::clicked, this, &frmMusic::Command9_Click);
    connect(Command1, &QPushButton::clicked, this, &frmMusic::Command1_Click);
    // activated: a choice in the list, or a selection by code through
    // search::selectEntry; filling a box by code runs no handler.
    connect(Combo1, &QComboBox::activated, this, &frmMusic::Combo1_Click);
    connect(Combo4, &QComboBox::activated, this, &frmMusic::Combo4_Click);
    txtC->installEventFilter(this);
    txtC2->installEventFilter(this);
    Combo1->installEventFilter(this);

    const auto item = [this](QAction *action, void (frmMusic::*slot)()) {
        action->setProperty("corvaneHandled", true);
        connect(action, &QAction::triggered, this, slot);
    };
    item(mnuSetupGridReset, &frmMusic::mnuSetupGridReset_Click);
    item(mnuGridOrder, &frmMusic::mnuGridOrder_Click);
    item(mnuGridTutorial, &frmMusic::mnuGridTutorial_Click);
    item(mnuGridWhat, &frmMusic::mnuGridWhat_Click);
    item(mnugridTaller, &frmMusic::mnugridTaller_Click);
    item(mnuSetupF, &frmMusic::mnuSetupF_Click);
}

bool frmMusic::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Combo1) {
        if (event->type() == QEvent::FocusIn)
            Combo1_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            Combo1_LostFocus();
        return Form::eventFilter(watched, event);
    }
    if ((watched == txtC || watched == txtC2) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        int code = vbKeyCode(key->key());
        if (code == vbKeyEscape || code == vbKeyReturn) {
            if (watched == txtC)
                txtC_KeyPress(code);
            else
                txtC2_KeyPress(code);
            return code == 0; // both keys are swallowed
        }
    }
    return Form::eventFilter(watched, event);
}

void frmMusic::searchit() { m_search->searchit(); }
void frmMusic::numbersongs() { m_search->numbersongs(); }
void frmMusic::getsearchorder() { m_search->getsearchorder(); }
void frmMusic::importcol() { m_layout->importcol(); }

void frmMusic::txtC_KeyPress(int &KeyAscii) { KeyAscii = m_search->txtC_KeyPress(KeyAscii); }
void frmMusic::txtC2_KeyPress(int &KeyAscii) { KeyAscii = m_search->txtC2_KeyPress(KeyAscii); }
void frmMusic::Command4_Click() { m_search->Command4_Click(); }
void frmMusic::Command9_Click() { m_search->Command9_Click(); }
void frmMusic::Combo1_GotFocus() { m_search->Combo1_GotFocus(); }
void frmMusic::Combo1_LostFocus() { m_search->Combo1_LostFocus(); }
void frmMusic::Combo1_Click() { m_search->Combo1_Click(); }
void frmMusic::Combo4_Click() { m_search->Combo4_Click(); }

void frmMusic::Command1_Click()
{
    // The custom search window takes the main window's place.
    if (Forms::show<frmCustom>())
        Forms::hide(this);
}

void frmMusic::mnuSetupSaveGrid_Click() { m_layout->mnuSetupSaveGrid_Click(); }
void frmMusic::mnuSetupGridReset_Click() { m_layout->mnuSetupGridReset_Click(); }
void frmMusic::mnuGridOrder_Click() { m_layout->mnuGridOrder_Click(); }
void frmMusic::mnuGridTutorial_Click() { m_layout->mnuGridTutorial_Click(); }
void frmMusic::mnuGridWhat_Click() { m_layout->mnuGridWhat_Click(); }
void frmMusic::mnugridTaller_Click() { m_layout->mnugridTaller_Click(); }
void frmMusic::mnuSetupF_Click() { m_layout->mnuSetupF_Click(); }

} // namespace corvane
