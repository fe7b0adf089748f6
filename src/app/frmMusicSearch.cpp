// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's search area: each handler passes the event on to the
// search (search/MusicSearch) or the grid layout (search/GridLayoutCommands)
// that the search's router owns, which do the work.
#include "app/frmMusic.h"

#include "platform/core/Services.h"
#include "search/GridLayoutCommands.h"
#include "search/MusicSearch.h"
#include "search/RangeSearches.h"
#include "search/SearchMenu.h"
#include "search/frmCustom.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

void frmMusic::connectSearchArea()
{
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
}

bool frmMusic::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Combo1) {
        if (event->type() == QEvent::FocusIn)
            Combo1_GotFocus();
        // The window losing the focus to a message box or another window
        // is no lost focus of the box: the message box of the handler's own
        // error would set it off again, and again.
        else if (event->type() == QEvent::FocusOut
                 && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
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

void frmMusic::searchit() { m_search->search().searchit(); }
void frmMusic::numbersongs() { m_search->search().numbersongs(); }
void frmMusic::getsearchorder() { m_search->search().getsearchorder(); }
void frmMusic::importcol() { m_search->layout().importcol(); }
void frmMusic::searchBPM() { m_search->ranges().searchBPM(); }
void frmMusic::searchdaterange() { m_search->ranges().searchdaterange(); }

void frmMusic::txtC_KeyPress(int &KeyAscii) { KeyAscii = m_search->search().txtC_KeyPress(KeyAscii); }
void frmMusic::txtC2_KeyPress(int &KeyAscii) { KeyAscii = m_search->search().txtC2_KeyPress(KeyAscii); }
void frmMusic::Command4_Click() { m_search->search().Command4_Click(); }
void frmMusic::Command9_Click() { m_search->search().Command9_Click(); }
void frmMusic::Combo1_GotFocus() { m_search->search().Combo1_GotFocus(); }
void frmMusic::Combo1_LostFocus() { m_search->search().Combo1_LostFocus(); }
void frmMusic::Combo1_Click() { m_search->search().Combo1_Click(); }
void frmMusic::Combo4_Click() { m_search->search().Combo4_Click(); }
void frmMusic::mnuSetupSaveGrid_Click() { m_search->layout().mnuSetupSaveGrid_Click(); }

void frmMusic::Command1_Click()
{
    // The custom search window takes the main window's place.
    if (Forms::show<frmCustom>())
        Forms::hide(this);
}

} // namespace corvane
