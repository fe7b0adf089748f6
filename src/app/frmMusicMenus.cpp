// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of the main window and the grid's two pop-up menus: names and
// captions as the program has always shown them, in order. The actions of
// the items are connected by the parts of the program that own them.
#include "app/frmMusic.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace corvane {

namespace {

QMenu *menu(QMenuBar *bar, QMenu *&member, const char *name, const char *caption)
{
    member = bar->addMenu(QString::fromUtf8(caption));
    member->setObjectName(QString::fromUtf8(name));
    member->menuAction()->setObjectName(QString::fromUtf8(name));
    return member;
}

void item(QMenu *m, QAction *&member, const char *name, const char *caption)
{
    member = m->addAction(QString::fromUtf8(caption));
    member->setObjectName(QString::fromUtf8(name));
}

} // namespace

void frmMusic::buildMenus()
{
    QMenuBar *bar = menuBar();

    QMenu *m = menu(bar, mnuFile, "mnuFile", "&File");
    item(m, mnuFileDeleteDemoData, "mnuFileDeleteDemoData",
         "&Delete the current demo database and start your new database NOW");
    item(m, mnuFileOpenDBinFolder, "mnuFileOpenDBinFolder", "Open MDB Data&bases in this folder");
    item(m, mnuOpen, "mnuOpen", "&Open MDB databases outside of this folder");
    item(m, mnuNewDatabase, "mnuNewDatabase", "&Create a NEW corvane database");
    item(m, mnuFileDetailedReports, "mnuFileDetailedReports", "Create detailed reports of your data");
    item(m, cmdPrintGrid, "cmdPrintGrid", "&Quickly print the data in the search grid");
    item(m, mnuFileSimpleCDSleeve, "mnuFileSimpleCDSleeve", "Create a list of songs for a cd sleeve");
    item(m, mnuFileImport, "mnuFileImport", "&Import Your Current Database into CORVANE");
    item(m, mnuFileLock, "mnuFileLock",
         "Lock/Unlock ALL controls so other people can't change any data (this session only)");
    item(m, mnuBackupRestoremenu, "mnuBackupRestoremenu", "Backup Database/Restore Database");
    item(m, mnuFileExit, "mnuFileExit", "E&xit the program and close database");

    m = menu(bar, mnuImport, "mnuImport", "Add/Import");
    item(m, mnuAddHelp, "mnuAddHelp", "Help-What are all these import options?");
    item(m, mnuAddManual, "mnuAddManual", "Add songs by manually typing them");
    item(m, mnuImportConnectDB, "mnuImportConnectDB",
         "Get artists-titles from the Internet Database for the CD in your CDROM");
    item(m, mnuAddManGet, "mnuAddManGet",
         "Get artists-titles from the Internet Database by typing artist and one song title");
    item(m, mnuImportText, "mnuImportText", "Import your own TEXT formatted database or file");
    item(m, mnuAddMP3, "mnuAddMP3", "Import MP3 WAV or other audio files (titles/artists) into database");
    item(m, mnuImportRPM, "mnuImportRPM", "Import Top Hits USA/RPM DJ series");
    item(m, mnuImportPromo, "mnuImportPromo", "Import Promo Only DJ CD and DVD Series");
    item(m, mnuImportMMS, "mnuImportMMS", "Import MMS DJ Series");
    item(m, mnuImportERG, "mnuImportERG", "Import ERG DJ Database");
    item(m, mnuImportTM, "mnuImportTM", "Import TM Century Database");
    item(m, mnuImportXmix, "mnuImportXmix", "Import X-Mix Remix/Radio Series");
    item(m, mnuImportMDBdatabase, "mnuImportMDBdatabase", "Import another MDB database");

    m = menu(bar, mnuReports, "mnuReports", "Print/Export");
    item(m, mnuReportsScreen, "mnuReportsScreen", "Create Custom Reports- Print/Export Data");
    item(m, mnuPrintCDSleeveLayout, "mnuPrintCDSleeveLayout", "Print a list of songs for CD Sleeves");
    item(m, mnuPrintSimpleGrid, "mnuPrintSimpleGrid", "Quickly Print the data in the search results grid below");
    item(m, mnuPrintCountAlbums, "mnuPrintCountAlbums", "Count the number of albums in this collection");
    item(m, mnuExpDJWEDJ, "mnuExpDJWEDJ", "Export to DJ Intelligence format");
    item(m, mnuExportWeDJ, "mnuExportWeDJ", "Export to WeDJ format");

    m = menu(bar, Maintenance, "Maintenance", "&Setup/Backup/Maint.");
    item(m, mnuPrintoutsChange, "mnuPrintoutsChange", "Change Selected &Printer");
    item(m, mnusetupbackuphere, "mnusetupbackuphere",
         "Backup the database to this computer or copy to another location");
    item(m, mnuSetupRestore, "mnuSetupRestore", "Restore the database from a backup computer/floppy/CD or other media");
    item(m, mnuBackupCopy, "mnuBackupCopy", "Perform MONTHLY database maintenance on the database");
    item(m, mnuAddField, "mnuAddField",
         "Add/Delete/Change size of database fields/categories (user defined fields)");
    item(m, mnuSetupF, "mnuSetupF", "Help:What is a field or category?");
    item(m, mnuViewFields, "mnuViewFields", "View my current categories and fields");
    item(m, mnuSetupPermissions, "mnuSetupPermissions",
         "Change permission to Add/Delete/Update/Import for database used by THIS computer only");
    item(m, mnuSetupRestorePrevious, "mnuSetupRestorePrevious", "Restore Software to previous version");
    item(m, mnuSetupResetF4, "mnuSetupResetF4",
         "Reset the default category used to open or play songs by using the F4 key (under testing)");
    item(m, mnuScreenMax, "mnuScreenMax", "Always make the screens maximized");
    item(m, mnuMaxResize, "mnuMaxResize", "Allow the screens to be re-sized");
    // Hidden at design time and never offered; the permission flags name it.
    item(m, mnuMaintSetup, "mnuMaintSetup", "Setup Program Options");
    mnuMaintSetup->setVisible(false);

    m = menu(bar, mnuChanging, "mnuChanging", "Changing Data");
    item(m, mnuChangesmass, "mnuChangesmass", "Mass Data Changes");
    item(m, mnuDeleteGridData, "mnuDeleteGridData", "Deleting ALL data in the selection grid below");
    item(m, mnuPadID, "mnuPadID", "Pad my ID so that it is certain # characters wide");
    item(m, mnuChangeother, "mnuChangeother", "Other ways to change and search data");

    m = menu(bar, mnuGrid, "mnuGrid", "Grid Options");
    item(m, mnuGridWhat, "mnuGridWhat", "What is a Grid?");
    item(m, mnuGridOrder, "mnuGridOrder", "Change the categories that appear in the grid and their order");
    item(m, mnuGridTutorial, "mnuGridTutorial", "Online Internet Video Tutorial on changing grid settings");
    item(m, mnuGridFont, "mnuGridFont", "Change Grid FONT size/colors");
    item(m, mnubackcolor, "mnubackcolor", "Change Grid Column Background Colors");
    item(m, mnuGridYDel, "mnuGridYDel", "Yes- delete items typed in search boxes after each search");
    item(m, mnuSearchND, "mnuSearchND", "Do not delete items typed in the search boxes after every search");
    item(m, mnuSetupLock, "mnuSetupLock", "Lock/Unlock Grid for updating songs");
    item(m, mnuSetupGridReset, "mnuSetupGridReset", "Reset/Fix Grid Settings if columns don't match up properly");
    item(m, mnugridTaller, "mnugridTaller", "&How to make the columns wider or taller");

    m = menu(bar, mnuPlaylist, "mnuPlaylist", "Playlist");
    item(m, mnuplaylisttext, "mnuplaylisttext",
         "Copy song information to simple TEXT file playlist press F7 on any song to do this");
    item(m, mnuTextPlaylistView, "mnuTextPlaylistView", "View the current simple TEXT file playlist");
    item(m, mnuTextDelete, "mnuTextDelete", "Delete the entire simple TEXT file playlist");
    item(m, mnuClearPlaylistSettingsTextDb, "mnuClearPlaylistSettingsTextDb",
         "Clear my saved settings for the simple text playlist ");
    m->addSeparator();
    item(m, mnuM3uplaylistabout, "mnuM3uplaylistabout", "M3u Playlist Options");
    item(m, mnuM3uviewcurrent, "mnuM3uviewcurrent", "View and Edit order of songs within Current M3u playlist");
    item(m, mnuM3uAddSelectedSongtoplaylist, "mnuM3uAddSelectedSongtoplaylist",
         "Add selected song to M3u list simply press");
    mnuM3uAddSelectedSongtoplaylist->setShortcut(Qt::Key_F12);
    item(m, mnuM3uSave, "mnuM3uSave", "Save M3u Playlist as ");
    item(m, mnuM3uEditOlder, "mnuM3uEditOlder",
         "Open and Edit one of my other M3u playlists to change the song order or delete songs");
    item(m, mnuM3uPlaylistViewAll, "mnuM3uPlaylistViewAll", "View ALL my M3u Playlists");
    item(m, mnuM3uclear, "mnuM3uclear", "Clear Current M3u Playlist");
    m->addSeparator();
    item(m, mnuPlaylistfutureref, "mnuPlaylistfutureref",
         "Below is used when you want to save all your playlists in a database for future reference");
    item(m, mnuPlaylistLoginout, "mnuPlaylistLoginout", "Log your name into the Playlist");
    item(m, mnuPlaylistCopy, "mnuPlaylistCopy", "&Copy to playlist");
    mnuPlaylistCopy->setShortcut(Qt::Key_F8);
    item(m, mnuPlaylistDisplay, "mnuPlaylistDisplay", "&Display Playlist");
    item(m, mnuPlaylistReadme, "mnuPlaylistReadme", "What is the Playlist used for?");

    m = menu(bar, mnuHelp, "mnuHelp", "&Help/Order/Upgrades");
    item(m, mnuHelpGeneral, "mnuHelpGeneral", "&Help / Getting Started");
    item(m, mnuHelpSort, "mnuHelpSort", "How to sort songs on the search grid");
    item(m, mnuHelpUpgrade, "mnuHelpUpgrade", "&Check the website for software update/upgrade");
    item(m, mnuHelpDownload, "mnuHelpDownload", "Install the latest update from the website right now");
    item(m, mnuHelpInstFull, "mnuHelpInstFull", "Install the latest FULL version from the website right now");
    item(m, mnuHelpWhereInstalled, "mnuHelpWhereInstalled", "Where is the program installed");
    item(m, mnuFeedback, "mnuFeedback", "Feedback / Let us know your comments/suggestions");
    item(m, mnuViewData, "mnuViewData", "View My Database Categories (fields)");
    item(m, mnuHelpTelephonenumbers, "mnuHelpTelephonenumbers", "&Telephone Numbers for Tech Support");
    item(m, mnuhelpwebsite, "mnuhelpwebsite", "Take me to the corvane website");
    item(m, mnuOpenFolder, "mnuOpenFolder", "Open the corvane folder");
    item(m, mnuHelpAbout, "mnuHelpAbout", "&About");

    mnuRC = new QMenu(this);
    mnuRC->setObjectName(QStringLiteral("mnuRC"));
    item(mnuRC, mnuBPM, "mnuBPM", "Display BPM within + or - 5 BPM");
    item(mnuRC, mnuTracksByTimeFrame, "mnuTracksByTimeFrame", "Display Tracks within + or - 5 seconds");
    item(mnuRC, mnuRCedit, "mnuRCedit", "&Edit");
    item(mnuRC, mnuCopy, "mnuCopy", "&Copy  (Ctrl C)");
    item(mnuRC, mnuPaste, "mnuPaste", "&Paste (Ctrl V)");
    item(mnuRC, mnuRCDelete, "mnuRCDelete", "&Delete");
    item(mnuRC, mnuChangedatawithinsearchresultsonly, "mnuChangedatawithinsearchresultsonly",
         "Change ONLY the data within what is SHOWING on the search RESULTS to SOMETHING ELSE");
    item(mnuRC, mnuchangewithindatabase, "mnuchangewithindatabase",
         "Change all data within ENTIRE DATABASE within SELECTED to SOMETHING_ELSE");
    item(mnuRC, mnuRCPrintLabel, "mnuRCPrintLabel", "Print CD paper list of songs for this album");
    item(mnuRC, mnuChangeitem, "mnuChangeitem", "");
    mnuChangeitem->setVisible(false);
    item(mnuRC, mnuEditDuplicatethisitem, "mnuEditDuplicatethisitem", "Duplicate this item");
    item(mnuRC, mnuLastItem, "mnuLastItem", "Go to Last Item (CTRL END works also)");
    item(mnuRC, mnuHOME, "mnuHOME", "Go to First Item (CTRL HOME works also)");

    mnucolorbox = new QMenu(QStringLiteral("Change Color of this box"), this);
    mnucolorbox->setObjectName(QStringLiteral("mnucolorbox"));
    item(mnucolorbox, mnucolorboxRED, "mnucolorboxRED", "Red");
    item(mnucolorbox, mnucolorboxgreen, "mnucolorboxgreen", "Green");
}

} // namespace corvane
