// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmMusic, the main window: the search area, the result grid DBGrid1 bound
// to the data control frmData, the buttons under the search area and the
// menu bar. It routes: its own procedures are the life cycle (load,
// activation, resize, close refusal, unload, File > Exit) and the search
// area's events, which go to the search (search/SearchMenu); every menu
// item, the grid's pop-up menus and the other buttons are connected by the
// router of the part of the program that owns them (app/MainMenuRouters.cpp
// lists them), so a new part of the program never adds to this header.
//
// Other windows and the parts of the program reach the main window only
// through its narrow face, MainWindowLink (app/shared/MainWindowLink.h),
// which link() gives; they never include this header.
//
// Files: frmMusic.cpp builds the controls and routes the events;
// frmMusicLoad.cpp is the life cycle; frmMusicMenus.cpp builds the menu bar
// from its table and lets the routers connect it; frmMusicSearch.cpp is the
// search area.
//
// Form-level values that must outlive an unload (lockword, gridcaption...)
// are in frmMusicKept, reached through kept(); those of the search and of
// the grid's commands are kept by those parts.

#include "app/shared/MainWindowFiles.h"
#include "platform/ui/Forms.h"

#include <QPoint>
#include <QString>

#include <optional>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace dao {
class DataControl;
}

namespace corvane {

class CommonDialog;
class DBGrid;
class MainWindowLink;
class MenuRouter;

namespace permissions {
struct WindowRights;
}

namespace search {
class SearchMenu;
}

// The main window's values that keep their value when it is unloaded and
// loaded again within one run.
struct frmMusicKept {
    QString lockword;        // control-lock password (protected form) while locked
    QString gridlocktext;    // "LOCKED" once a load found the grid lock on
    QString gridcaption;     // "Database: " + folder + " \ " + file
    QString scratchtext;
    // Where the inside of the window was when it was last unloaded in this
    // run (not maximized): a reload puts it back there.
    std::optional<QPoint> place;
};

class frmMusic : public Form {
    Q_OBJECT
public:
    frmMusic();
    ~frmMusic() override;

    static frmMusicKept &kept();
    // Makes this window the program's main window for mainWindow() and
    // loadedMainWindow() (the program's start-up and the window tests).
    static void registerAsMainWindow();
    // The main window's narrow face, for the parts that work on it.
    MainWindowLink &link();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;
    // F1 runs the help.
    void Form_KeyDown(int &keyCode, int shift) override;

    // Public procedures other windows call.
    void numbersongs();
    // The search (frmMusicSearch.cpp): other windows call searchit after
    // writing box 1 and selecting a category with search::selectEntry.
    void searchit();
    void getsearchorder();
    void importcol();
    // The number and date range searches the search hands over to.
    void searchBPM();
    void searchdaterange();

    // The menu item or menu of that object name (the menus are built from
    // a table; their items are not members).
    QAction *menuItem(const QString &objectName) const;

    // --- search area ---
    QLabel *Label1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtC = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *Combo2 = nullptr;
    QComboBox *Combo3 = nullptr;
    QLineEdit *txtC2 = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *Combo4 = nullptr;
    QComboBox *Combo5 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *lblNumberSongs = nullptr;
    QPushButton *cmdrenum = nullptr;

    // --- buttons, help line, grid and data controls ---
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdRep = nullptr;
    QPushButton *cmdExit2 = nullptr;
    QLabel *lblHelp = nullptr;
    DBGrid *DBGrid1 = nullptr;
    dao::DataControl *frmData = nullptr;
    dao::DataControl *data3 = nullptr;
    dao::DataControl *Data2 = nullptr;
    QListWidget *List1 = nullptr; // the drag list of the playlists
    QLabel *img1 = nullptr;       // the drag image of the playlists
    CommonDialog *dia1 = nullptr; // the help file

    // --- the menus of the menu bar and the grid's two pop-up menus ---
    QMenu *mnuFile = nullptr;
    QMenu *mnuImport = nullptr;
    QMenu *mnuReports = nullptr;
    QMenu *Maintenance = nullptr;
    QMenu *mnuChanging = nullptr;
    QMenu *mnuGrid = nullptr;
    QMenu *mnuPlaylist = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuRC = nullptr;
    QMenu *mnucolorbox = nullptr;

public slots:
    // --- life cycle ---
    void mnufileexit_Click();
    void cmdExit2_Click();
    void mnuHelpGeneral_Click();
    void frmData_Error(int dataErr, int &response);
    void frmData_Reposition() {}
    // --- the search area (frmMusicSearch.cpp) ---
    void txtC_KeyPress(int &KeyAscii);
    void txtC2_KeyPress(int &KeyAscii);
    void Command4_Click();
    void Command9_Click();
    void Command1_Click();
    void Combo1_GotFocus();
    void Combo1_LostFocus();
    void Combo1_Click();
    void Combo4_Click();
    void mnuSetupSaveGrid_Click();

public:
    // Lets the user pick another catalogue file and loads it; Cancel ends
    // the program when there is no usable catalogue to go back to.
    void openAnotherCatalogue(bool endOnCancel);
    // The control lock hides the set of menus, items and buttons it takes
    // away and locks the grid.
    void hideLockedSet();
    // The permission-flag steps that follow a loaded grid layout (the grid
    // layout load calls it).
    void applyPermissionsAfterLayout();

protected:
    // Keys of the two value boxes and the focus of the search category box.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The close box ends the program as File > Exit does, whatever other
    // windows are still loaded (hidden); it is refused as any unload is.
    void closeEvent(QCloseEvent *event) override;

private:
    class Link;
    void buildControls();
    void buildMenus();       // frmMusicMenus.cpp
    void connectHandlers();
    void connectSearchArea(); // frmMusicSearch.cpp
    // Shows or hides menus, items and buttons by name and sets the grid's
    // switches as the permission flags say.
    void applyRights(const permissions::WindowRights &rights);

    // Steps of the load (frmMusicLoad.cpp).
    void applyPermissionFlags();
    void restoreDesignSwitches();
    bool readCategories(); // false: the load must end at once
    void fillSortBoxes();
    void restoreWindowSize();
    // Twips of the window with its frame (the narrow-window rule).
    int widthTwips() const;
    int heightTwips() const;
    // The window as the size file keeps it: the inside of the window (what
    // the program itself sizes and places, whatever frame the window
    // manager adds or when), so the size restored is the size saved.
    mainfiles::WindowSize keptSize() const;

    bool m_maximizedByLoad = false; // the size file maximized it at this load
    bool m_sizeApplied = false;     // the load got past the size file
    std::unique_ptr<Link> m_link;
    std::unique_ptr<search::SearchMenu> m_search;
    std::vector<std::unique_ptr<MenuRouter>> m_routers;
};

} // namespace corvane
