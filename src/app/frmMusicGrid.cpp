// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's routing of the result grid's events, the range searches,
// the grid's look and the search and window
// options: each signal goes to the procedure of the same name.
#include "app/frmMusic.h"

#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "search/GridEvents.h"
#include "search/GridLook.h"
#include "search/RangeSearches.h"
#include "search/SearchOptions.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

namespace {

// Marks an item as offered, so it does not get the "not available yet" answer.
template <class Slot> void on(QAction *item, frmMusic *form, Slot slot)
{
    item->setProperty("corvaneHandled", true);
    // The form is the context of the connection, so Qt drops the connection when the form is
    // destroyed. The slot may be a lambda or a plain function such as playlistsNotYet.
    QObject::connect(item, &QAction::triggered, form, slot);
}

void playlistsNotYet()
{
    services().dialogs->msgBox(QStringLiteral("The playlists are not available yet."));
}

} // namespace

// Works in the same way for each helper: fill its area with controls and callbacks, build the
// helper from it, then connect the signals or menu items. The areas take the pointers as they are
// now, so the controls and menus must be built before this runs; one that is still null here would
// stay null for the helper.
void frmMusic::connectGridHandlers()
{
    frmMusicKept &k = kept();
    auto saveGrid = [this] { mnuSetupSaveGrid_Click(); };

    search::GridEventArea g;
    g.DBGrid1 = DBGrid1;
    g.frmData = frmData;
    g.List1 = List1;
    g.img1 = img1;
    g.mnuRC = mnuRC;
    g.mnucolorbox = mnucolorbox;
    g.mnuChangedatawithinsearchresultsonly = mnuChangedatawithinsearchresultsonly;
    g.mnuchangewithindatabase = mnuchangewithindatabase;
    // An address and not a copy: the search options below get the same one, so both helpers work
    // on a single f4field.
    g.f4field = &k.f4field;
    g.lockword = &k.lockword;
    g.numbersongs = [this] { numbersongs(); };
    g.saveGrid = saveGrid;
    // The focus moves only when the box can take it, so a hidden or disabled box is passed over.
    g.focusSearchBox = [this] {
        if (txtC->isVisible() && txtC->isEnabled())
            txtC->setFocus();
    };
    g.m3uAdd = playlistsNotYet;
    g.textPlaylist = playlistsNotYet;
    m_gridEvents = std::make_shared<search::GridEvents>(g);
    // The handlers below capture this bare pointer. m_gridEvents keeps the object alive for them,
    // so it must not be reset or replaced while these connections stand.
    search::GridEvents *ev = m_gridEvents.get();
    connect(DBGrid1, &DBGrid::headClick, this, [ev](int c) { ev->DBGrid1_HeadClick(c); });
    // The key goes on by reference, so the handler can change what the grid sees after the signal.
    // The cancel parameters of the resize and update signals below work in the same way, and all
    // of these need direct connections.
    connect(DBGrid1, &DBGrid::keyDown, this, [ev](int &key, int shift) { ev->DBGrid1_KeyDown(key, shift); });
    connect(DBGrid1, &DBGrid::mouseDown, this,
            [ev](int b, int s, double x, double y) { ev->DBGrid1_MouseDown(b, s, x, y); });
    connect(DBGrid1, &DBGrid::dragCell, this, [ev](int s, int r, int c) { ev->DBGrid1_DragCell(s, r, c); });
    connect(DBGrid1, &DBGrid::oleStartDrag, this,
            [ev](DBGridDragData &d, int &effects) { ev->DBGrid1_OLEStartDrag(d, effects); });
    connect(DBGrid1, &DBGrid::colResize, this, [ev](int c, bool &cancel) { ev->DBGrid1_ColResize(c, cancel); });
    connect(DBGrid1, &DBGrid::rowResize, this, [ev](bool &cancel) { ev->DBGrid1_RowResize(cancel); });
    connect(DBGrid1, &DBGrid::beforeColUpdate, this,
            [ev](int c, const QVariant &old, bool &cancel) { ev->DBGrid1_BeforeColUpdate(c, old, cancel); });
    connect(DBGrid1, &DBGrid::fetchCellStyle, this,
            [ev](int r, int c, const QString &t, DBGridCellStyle &st) { ev->DBGrid1_FetchCellStyle(r, c, t, st); });
    connect(frmData, &dao::DataControl::refreshed, this, [ev] { ev->watchColorBoxColumns(); });

    search::RangeSearchArea r;
    r.txtC = txtC;
    r.Combo1 = Combo1;
    r.frmData = frmData;
    r.DBGrid1 = DBGrid1;
    r.timefieldname = &k.timefieldname;
    r.numbersongs = [this] { numbersongs(); };
    m_rangeSearches = std::make_shared<search::RangeSearches>(r);
    search::RangeSearches *range = m_rangeSearches.get();
    on(mnuBPM, this, [range] { range->mnuBPM_Click(); });
    on(mnuTracksByTimeFrame, this, [range] { range->mnuTracksByTimeFrame_Click(); });

    search::OptionsArea o;
    o.frmData = frmData;
    o.DBGrid1 = DBGrid1;
    o.clearsearchflag = &k.clearsearchflag;
    o.f4field = &k.f4field;
    // Form_Resize is called here as well, so its checks run at once and do not wait for the window
    // system's resize event.
    o.maximizeWindow = [this] {
        showMaximized();
        Form_Resize();
    };
    m_options = std::make_shared<search::SearchOptions>(o);
    search::SearchOptions *opt = m_options.get();
    on(mnuGridYDel, this, [opt] { opt->mnuGridYDel_Click(); });
    on(mnuSearchND, this, [opt] { opt->mnuSearchND_Click(); });
    on(mnuScreenMax, this, [opt] { opt->mnuScreenMax_Click(); });
    on(mnuMaxResize, this, [opt] { opt->mnuMaxResize_Click(); });
    on(mnuPadID, this, [opt] { opt->mnuPadID_Click(); });
    on(mnuPrintCountAlbums, this, [opt] { opt->mnuPrintCountAlbums_Click(); });
    on(mnuHOME, this, [opt] { opt->mnuHOME_Click(); });
    on(mnuLastItem, this, [opt] { opt->mnuLastItem_Click(); });
    on(mnuSetupResetF4, this, [opt] { opt->mnuSetupResetF4_Click(); });
    on(mnuplaylisttext, this, playlistsNotYet);
    on(mnuM3uAddSelectedSongtoplaylist, this, playlistsNotYet);

    // Gets the same saveGrid callback as the grid events, so a changed font or colour is saved by
    // the same procedure as the rest of the grid layout.
    m_gridLook = std::make_shared<search::GridLook>(search::GridLookArea{DBGrid1, saveGrid});
    search::GridLook *look = m_gridLook.get();
    on(mnuGridFont, this, [look] { look->mnuGridFont_Click(); });
    on(mnubackcolor, this, [look] { look->mnubackcolor_Click(); });
}

void frmMusic::searchBPM()
{
    // m_rangeSearches is filled by connectGridHandlers, which has to run before either range
    // search is called.
    m_rangeSearches->searchBPM();
}

void frmMusic::searchdaterange()
{
    m_rangeSearches->searchdaterange();
}

} // namespace corvane
