// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchMenu.h"

#include "app/shared/MainWindowLink.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Forms.h"
#include "search/GridEvents.h"
#include "search/GridLayoutCommands.h"
#include "search/GridLook.h"
#include "search/MusicSearch.h"
#include "search/RangeSearches.h"
#include "search/SearchKept.h"
#include "search/SearchOptions.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace corvane::search {

// Builds the objects that do the search's work and joins them to the main window. The constructor
// looks up the controls by name, hands each object an area struct of pointers and callbacks, and
// keeps the objects in unique_ptr members. The objects reach each other through those callbacks:
// the search calls the layout and the range searches, while the grid events and the grid look call
// the layout's save. wire() then ties menu items and grid signals to the finished objects, so it
// depends on the constructor having made them all.
SearchKept &kept()
{
    return keptState<SearchKept>();
}

SearchMenu::SearchMenu(MainWindowLink &main, QWidget *window, Hooks hooks) : m_main(main)
{
    MenuWiring controls(window);
    // This one search box is shared: the range searches, the search itself and the grid's focus
    // callback all get the same pointer.
    QLineEdit *txtC = controls.control<QLineEdit>(QStringLiteral("txtC"));

    GridLayoutArea grid;
    grid.main = &main;
    grid.applyFlagsAfterLayout = hooks.afterLayout;
    m_layout = std::make_unique<GridLayoutCommands>(grid);

    RangeSearchArea r;
    r.txtC = txtC;
    r.Combo1 = controls.control<QComboBox>(QStringLiteral("Combo1"));
    r.main = &main;
    m_ranges = std::make_unique<RangeSearches>(r);

    SearchArea area;
    area.main = &main;
    area.Combo1 = r.Combo1;
    area.Combo2 = controls.control<QComboBox>(QStringLiteral("Combo2"));
    area.Combo3 = controls.control<QComboBox>(QStringLiteral("Combo3"));
    area.Combo4 = controls.control<QComboBox>(QStringLiteral("Combo4"));
    area.Combo5 = controls.control<QComboBox>(QStringLiteral("Combo5"));
    area.txtC = txtC;
    area.txtC2 = controls.control<QLineEdit>(QStringLiteral("txtC2"));
    area.lblNumberSongs = controls.control<QLabel>(QStringLiteral("lblNumberSongs"));
    area.lblHelp = controls.control<QLabel>(QStringLiteral("lblHelp"));
    area.cmdrenum = controls.control<QPushButton>(QStringLiteral("cmdrenum"));
    area.alive = hooks.alive;
    // These callbacks capture this and look up m_layout and m_ranges when they are called, not
    // now. Both members are already set at this point, so MusicSearch could use them as soon as it
    // exists.
    area.restoreLayout = [this] { m_layout->restoreLayout(); };
    area.searchBPM = [this] { m_ranges->searchBPM(); };
    area.searchdaterange = [this] { m_ranges->searchdaterange(); };
    m_search = std::make_unique<MusicSearch>(area);

    // Made once and copied into both GridEvents and GridLook, so both save the grid through the
    // same layout command as the menu.
    const auto saveGrid = [this] { m_layout->mnuSetupSaveGrid_Click(); };
    GridEventArea g;
    g.main = &main;
    g.List1 = controls.control<QListWidget>(QStringLiteral("List1"));
    g.img1 = controls.control<QLabel>(QStringLiteral("img1"));
    g.mnuRC = controls.control<QMenu>(QStringLiteral("mnuRC"));
    g.mnucolorbox = controls.control<QMenu>(QStringLiteral("mnucolorbox"));
    g.mnuChangedatawithinsearchresultsonly = controls.item(QStringLiteral("mnuChangedatawithinsearchresultsonly"));
    g.mnuchangewithindatabase = controls.item(QStringLiteral("mnuchangewithindatabase"));
    g.saveGrid = saveGrid;
    g.focusSearchBox = [txtC] {
        // Tested at the time of the call, since the box can be hidden or disabled after this
        // constructor has run.
        if (txtC->isVisible() && txtC->isEnabled())
            txtC->setFocus();
    };
    // The grid's F7 and F12 are the playlist items of the same commands.
    QAction *textPlaylist = controls.item(QStringLiteral("mnuplaylisttext"));
    QAction *m3uAdd = controls.item(QStringLiteral("mnuM3uAddSelectedSongtoplaylist"));
    // Going through the action instead of a handler runs whatever is connected to it at that
    // moment, so the playlist handlers may be connected after this object is built.
    g.textPlaylist = [textPlaylist] { textPlaylist->trigger(); };
    g.m3uAdd = [m3uAdd] { m3uAdd->trigger(); };
    m_events = std::make_unique<GridEvents>(g);

    OptionsArea o;
    o.main = &main;
    o.maximizeWindow = hooks.maximizeWindow;
    m_options = std::make_unique<SearchOptions>(o);

    m_look = std::make_unique<GridLook>(GridLookArea{&main, saveGrid});
}

// Defined here and not in the header because the header only forward-declares the owned classes,
// and unique_ptr needs their full types to delete them. Members go in reverse order of
// declaration, so m_search is destroyed last, when the layout and range objects its callbacks use
// are already gone.
SearchMenu::~SearchMenu() = default;

void SearchMenu::wire(MenuWiring &m)
{
    // The handlers below capture plain pointers taken from the unique_ptr members. They stay valid
    // only while this object lives and the members are not replaced.
    GridLayoutCommands *layout = m_layout.get();
    m.on("mnuSetupGridReset", [layout] { layout->mnuSetupGridReset_Click(); });
    m.on("mnuGridTutorial", [layout] { layout->mnuGridTutorial_Click(); });
    m.on("mnuGridWhat", [layout] { layout->mnuGridWhat_Click(); });
    m.on("mnugridTaller", [layout] { layout->mnugridTaller_Click(); });
    m.on("mnuSetupF", [layout] { layout->mnuSetupF_Click(); });

    RangeSearches *range = m_ranges.get();
    m.on("mnuBPM", [range] { range->mnuBPM_Click(); });
    m.on("mnuTracksByTimeFrame", [range] { range->mnuTracksByTimeFrame_Click(); });

    SearchOptions *opt = m_options.get();
    m.on("mnuGridYDel", [opt] { opt->mnuGridYDel_Click(); });
    m.on("mnuSearchND", [opt] { opt->mnuSearchND_Click(); });
    m.on("mnuScreenMax", [opt] { opt->mnuScreenMax_Click(); });
    m.on("mnuMaxResize", [opt] { opt->mnuMaxResize_Click(); });
    m.on("mnuPadID", [opt] { opt->mnuPadID_Click(); });
    m.on("mnuPrintCountAlbums", [opt] { opt->mnuPrintCountAlbums_Click(); });
    m.on("mnuHOME", [opt] { opt->mnuHOME_Click(); });
    m.on("mnuLastItem", [opt] { opt->mnuLastItem_Click(); });
    m.on("mnuSetupResetF4", [opt] { opt->mnuSetupResetF4_Click(); });

    GridLook *look = m_look.get();
    m.on("mnuGridFont", [look] { look->mnuGridFont_Click(); });
    m.on("mnubackcolor", [look] { look->mnubackcolor_Click(); });

    // The grid's events, each to the handler of the same name.
    GridEvents *ev = m_events.get();
    DBGrid *grid = &m_main.DBGrid1();
    // The window is the context object of the connections below, so Qt drops them when the window
    // is destroyed. They do not end with this object, which therefore has to outlive the last
    // signal.
    QWidget *window = m.window();
    QObject::connect(grid, &DBGrid::headClick, window, [ev](int c) { ev->DBGrid1_HeadClick(c); });
    // The key is taken by reference, as are effects, cancel and the cell style further down. What
    // a handler stores there can reach the grid only while the slot runs inside the emit, so these
    // connections must not become queued ones.
    QObject::connect(grid, &DBGrid::keyDown, window, [ev](int &key, int shift) { ev->DBGrid1_KeyDown(key, shift); });
    QObject::connect(grid, &DBGrid::mouseDown, window,
                     [ev](int b, int s, double x, double y) { ev->DBGrid1_MouseDown(b, s, x, y); });
    QObject::connect(grid, &DBGrid::dragCell, window, [ev](int s, int r, int c) { ev->DBGrid1_DragCell(s, r, c); });
    QObject::connect(grid, &DBGrid::oleStartDrag, window,
                     [ev](DBGridDragData &d, int &effects) { ev->DBGrid1_OLEStartDrag(d, effects); });
    QObject::connect(grid, &DBGrid::colResize, window, [ev](int c, bool &cancel) { ev->DBGrid1_ColResize(c, cancel); });
    QObject::connect(grid, &DBGrid::rowResize, window, [ev](bool &cancel) { ev->DBGrid1_RowResize(cancel); });
    QObject::connect(grid, &DBGrid::beforeColUpdate, window,
                     [ev](int c, const QVariant &old, bool &cancel) { ev->DBGrid1_BeforeColUpdate(c, old, cancel); });
    QObject::connect(grid, &DBGrid::fetchCellStyle, window, [ev](int r, int c, const QString &t, DBGridCellStyle &st) {
        ev->DBGrid1_FetchCellStyle(r, c, t, st);
    });
    // The sender here is the data control, not the grid, so the handler runs again each time the
    // control signals a refresh of the results.
    QObject::connect(&m_main.frmData(), &dao::DataControl::refreshed, window, [ev] { ev->watchColorBoxColumns(); });
}

} // namespace corvane::search
