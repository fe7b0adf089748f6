// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmMusic, the main window: the search area, the result grid DBGrid1 bound
// to the data control frmData, the buttons under the search area and the
// menu bar. It routes: each event handler is a short call into the class or
// procedure that does the work (the categories reader, the main window's
// files, the search, the editing commands...). Its own procedures are the
// life cycle (load, activation, resize, close refusal, unload, File > Exit)
// and numbersongs, which other windows call after they change the results.
//
// Files: frmMusic.cpp builds the controls and routes the events;
// frmMusicLoad.cpp is the life cycle; frmMusicMenus.cpp builds the menu bar.
// Another part of the program adds its handler as a member slot declared in
// the section of its subsystem below and connects it in connectHandlers().
//
// Form-level values that must outlive an unload (lockword, gridcaption,
// f4field...) are in frmMusicKept, reached through kept().

#include "platform/ui/Forms.h"

#include <QString>

#include <array>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace corvane {
class CommonDialog;
}

namespace dao {
class DataControl;
}

namespace corvane {

namespace permissions {
struct WindowRights;
}

class DBGrid;
struct CategoryReadResult;

namespace gridedit {
class ValueChanges;
class RowCommands;
class AlbumCommands;
} // namespace gridedit

namespace search {
class MusicSearch;
class GridLayoutCommands;
class GridEvents;
class RangeSearches;
class SearchOptions;
class GridLook;
} // namespace search

// The main window's values that keep their value when it is unloaded and
// loaded again within one run.
struct frmMusicKept {
    QString lockword;        // control-lock password (protected form) while locked
    qint16 clearsearchflag = 0;
    QString gridlocktext;    // "LOCKED" once a load found the grid lock on
    QString gridcaption;     // "Database: " + folder + " \ " + file
    QString f4field;
    QString scratchtext;
    QString timefieldname;
    QString nodeletewarn;    // "no" once the row-delete question is turned off for the run
    QString playlistwidth;
    std::array<QString, 50> textplaylistfields{};
};

class frmMusic : public Form {
    Q_OBJECT
public:
    frmMusic();
    ~frmMusic() override;

    static frmMusicKept &kept();
    // Property set on menu items that have a handler; the others say that
    // they are not available yet.
    static constexpr const char *kHandledItem = "corvaneHandled";

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;

    // Public procedures other windows call.
    void numbersongs();
    // The search (frmMusicSearch.cpp): other windows call searchit after
    // writing box 1 and selecting a category with search::selectEntry.
    void searchit();
    void getsearchorder();
    void importcol();
    // F1 runs the help; other keys are ignored here.
    void Form_KeyDown(int keyCode, int shift);
    // The number and date range searches the search hands over to.
    void searchBPM();
    void searchdaterange();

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

    // --- menu bar (frmMusicMenus.cpp) ---
    QMenu *mnuFile = nullptr;
    QAction *mnuFileDeleteDemoData = nullptr, *mnuFileOpenDBinFolder = nullptr, *mnuOpen = nullptr,
            *mnuNewDatabase = nullptr, *mnuFileDetailedReports = nullptr, *cmdPrintGrid = nullptr,
            *mnuFileSimpleCDSleeve = nullptr, *mnuFileImport = nullptr, *mnuFileLock = nullptr,
            *mnuBackupRestoremenu = nullptr, *mnuFileExit = nullptr;
    QMenu *mnuImport = nullptr;
    QAction *mnuAddHelp = nullptr, *mnuAddManual = nullptr, *mnuImportConnectDB = nullptr,
            *mnuAddManGet = nullptr, *mnuImportText = nullptr, *mnuAddMP3 = nullptr, *mnuImportRPM = nullptr,
            *mnuImportPromo = nullptr, *mnuImportMMS = nullptr, *mnuImportERG = nullptr, *mnuImportTM = nullptr,
            *mnuImportXmix = nullptr, *mnuImportMDBdatabase = nullptr;
    QMenu *mnuReports = nullptr;
    QAction *mnuReportsScreen = nullptr, *mnuPrintCDSleeveLayout = nullptr, *mnuPrintSimpleGrid = nullptr,
            *mnuPrintCountAlbums = nullptr, *mnuExpDJWEDJ = nullptr, *mnuExportWeDJ = nullptr;
    QMenu *Maintenance = nullptr;
    QAction *mnuPrintoutsChange = nullptr, *mnusetupbackuphere = nullptr, *mnuSetupRestore = nullptr,
            *mnuBackupCopy = nullptr, *mnuAddField = nullptr, *mnuSetupF = nullptr, *mnuViewFields = nullptr,
            *mnuSetupPermissions = nullptr, *mnuSetupRestorePrevious = nullptr, *mnuSetupResetF4 = nullptr,
            *mnuScreenMax = nullptr, *mnuMaxResize = nullptr, *mnuMaintSetup = nullptr;
    QMenu *mnuChanging = nullptr;
    QAction *mnuChangesmass = nullptr, *mnuDeleteGridData = nullptr, *mnuPadID = nullptr, *mnuChangeother = nullptr;
    QMenu *mnuGrid = nullptr;
    QAction *mnuGridWhat = nullptr, *mnuGridOrder = nullptr, *mnuGridTutorial = nullptr, *mnuGridFont = nullptr,
            *mnubackcolor = nullptr, *mnuGridYDel = nullptr, *mnuSearchND = nullptr, *mnuSetupLock = nullptr,
            *mnuSetupGridReset = nullptr, *mnugridTaller = nullptr;
    QMenu *mnuPlaylist = nullptr;
    QAction *mnuplaylisttext = nullptr, *mnuTextPlaylistView = nullptr, *mnuTextDelete = nullptr,
            *mnuClearPlaylistSettingsTextDb = nullptr, *mnuM3uplaylistabout = nullptr, *mnuM3uviewcurrent = nullptr,
            *mnuM3uAddSelectedSongtoplaylist = nullptr, *mnuM3uSave = nullptr, *mnuM3uEditOlder = nullptr,
            *mnuM3uPlaylistViewAll = nullptr, *mnuM3uclear = nullptr, *mnuPlaylistfutureref = nullptr,
            *mnuPlaylistLoginout = nullptr, *mnuPlaylistCopy = nullptr, *mnuPlaylistDisplay = nullptr,
            *mnuPlaylistReadme = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpGeneral = nullptr, *mnuHelpSort = nullptr, *mnuHelpUpgrade = nullptr, *mnuHelpDownload = nullptr,
            *mnuHelpInstFull = nullptr, *mnuHelpWhereInstalled = nullptr, *mnuFeedback = nullptr,
            *mnuViewData = nullptr, *mnuHelpTelephonenumbers = nullptr, *mnuhelpwebsite = nullptr,
            *mnuOpenFolder = nullptr, *mnuHelpAbout = nullptr;
    // Pop-up menus of the grid, never in the menu bar.
    QMenu *mnuRC = nullptr;
    QAction *mnuBPM = nullptr, *mnuTracksByTimeFrame = nullptr, *mnuRCedit = nullptr, *mnuCopy = nullptr,
            *mnuPaste = nullptr, *mnuRCDelete = nullptr, *mnuChangedatawithinsearchresultsonly = nullptr,
            *mnuchangewithindatabase = nullptr, *mnuRCPrintLabel = nullptr, *mnuChangeitem = nullptr,
            *mnuEditDuplicatethisitem = nullptr, *mnuLastItem = nullptr, *mnuHOME = nullptr;
    QMenu *mnucolorbox = nullptr;
    QAction *mnucolorboxRED = nullptr, *mnucolorboxgreen = nullptr;

public slots:
    // --- life cycle and subsystem 1 ---
    void mnufileexit_Click();
    void cmdExit2_Click();
    void mnuAddField_Click();
    void mnuOpen_Click();
    void mnuHelpGeneral_Click();
    // The catalogue-wide windows: backup, restore, maintenance, new catalogues.
    void mnuBackupRestoremenu_Click();
    void mnusetupbackuphere_Click();
    void mnuSetupRestore_Click();
    void mnuBackupCopy_Click();
    void mnuNewDatabase_Click();
    void frmData_Error(int dataErr, int &response);
    void frmData_Reposition() {}
    // --- subsystem 2: the search area and the grid layout (frmMusicSearch.cpp) ---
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
    void mnuSetupGridReset_Click();
    void mnuGridOrder_Click();
    void mnuGridTutorial_Click();
    void mnuGridWhat_Click();
    void mnugridTaller_Click();
    void mnuSetupF_Click();

    // --- menu items of subsystem 1 (frmMusicMenuItems.cpp) ---
    void mnuFileDeleteDemoData_Click();
    void mnuFileOpenDBinFolder_Click();
    void mnuFileDetailedReports_Click();
    void cmdPrintGrid_Click();
    void mnuFileSimpleCDSleeve_Click();
    void mnuFileImport_Click();
    void mnuFileLock_Click();
    void mnuAddHelp_Click();
    void mnuAddManGet_Click();
    void mnuImportText_Click();
    void mnuReportsScreen_Click();
    void cmdRep_Click();
    void mnuPrintCDSleeveLayout_Click();
    void mnuPrintSimpleGrid_Click();
    void mnuPrintoutsChange_Click();
    void mnuViewFields_Click();
    void mnuSetupPermissions_Click();
    void mnuSetupRestorePrevious_Click();
    void mnuChangeother_Click();
    void mnuSetupLock_Click();
    void mnuHelpSort_Click();
    void mnuHelpUpgrade_Click();
    void mnuHelpDownload_Click();
    void mnuHelpInstFull_Click();
    void mnuHelpWhereInstalled_Click();
    void mnuFeedback_Click();
    void mnuViewData_Click();
    void mnuHelpTelephonenumbers_Click();
    void mnuhelpwebsite_Click();
    void mnuOpenFolder_Click();
    void mnuHelpAbout_Click();

    // --- subsystem 3: editing ---
    void mnuAddManual_Click();

public:
    // The permission-flag steps that follow a loaded grid layout (the grid
    // layout load calls it).
    void applyPermissionsAfterLayout();

protected:
    void keyPressEvent(class QKeyEvent *event) override;
    // Keys of the two value boxes and the focus of the search category box.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lets the user pick another catalogue file and loads it; Cancel ends
    // the program when there is no usable catalogue to go back to.
    void openAnotherCatalogue(bool endOnCancel);
    void buildControls();
    void buildMenus();
    void connectHandlers();
    void connectMenuItems(); // frmMusicMenuItems.cpp
    // Shows or hides menus, items and buttons by name and sets the grid's
    // switches as the permission flags say.
    void applyRights(const permissions::WindowRights &rights);
    // The grid's events, the range searches, the grid's
    // look and the search options (frmMusicGrid.cpp).
    void connectGridHandlers();
    void offerRemainingItems();
    void connectSearchHandlers();
    void connectEditHandlers(); // frmMusicEdit.cpp

    // Steps of the load (frmMusicLoad.cpp).
    void applyPermissionFlags();
    void hideLockedSet();
    void restoreDesignSwitches();
    bool readCategories(); // false: the load must end at once
    void fillSortBoxes();
    void restoreWindowSize();
    // Twips of the window as the size file keeps them.
    int widthTwips() const;
    int heightTwips() const;
    int topTwips() const;

    bool m_maximizedByLoad = false; // the size file maximized it at this load
    bool m_sizeApplied = false;     // the load got past the size file
    std::unique_ptr<search::MusicSearch> m_search;
    std::unique_ptr<search::GridLayoutCommands> m_layout;
    std::unique_ptr<gridedit::ValueChanges> m_valueChanges;
    std::unique_ptr<gridedit::RowCommands> m_rowCommands;
    std::unique_ptr<gridedit::AlbumCommands> m_albumCommands;
    std::shared_ptr<search::GridEvents> m_gridEvents;
    std::shared_ptr<search::RangeSearches> m_rangeSearches;
    std::shared_ptr<search::SearchOptions> m_options;
    std::shared_ptr<search::GridLook> m_gridLook;
};

} // namespace corvane
