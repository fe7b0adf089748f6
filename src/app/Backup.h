// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window Backup: backs the current catalogue up (to the removable drive,
// to a place the user picks, into the catalogue folder), restores it (from
// the removable drive, from the backup folder, from any file), records the
// date of the last backup and runs the monthly maintenance.
//
// While it is open the main window is unloaded, so the catalogue is closed;
// leaving it shows the main window again, which reopens the catalogue. The
// copy and restore steps themselves live in CatalogueCopies and Maintenance;
// this class asks the questions, shows the messages and routes failures.
//
// Its code is split by concern: Backup.cpp (controls, loading, leaving,
// help), BackupSave.cpp (the backup commands), BackupRestore.cpp (the
// restore commands and the maintenance).

#include "platform/core/Services.h"
#include "platform/ui/Forms.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace corvane {

class Step;
class Error;

class Backup : public Form {
    Q_OBJECT
public:
    Backup();

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    // The commands, named after the controls that start them.
    void mnuExit_Click();
    void cmdExit_Click();
    void savebackupdate();
    void mnubacktofloppy_Click();
    void mnuBackuptoharddrive_Click();
    void mnubackupanotherlocation_Click();
    void cmdBCD_Click();
    void mnuRestorefromfloppy_Click();
    void mnuRestoreFromHardDrive_Click();
    void mnuRestorefromnetdrive_Click();
    void mnuHelpDatabase_Click();
    void mnuHelpWhat_Click();
    void mnuHelpOpenDB_Click();
    void mnuRepairDB_Click();
    void cmdbf_Click();
    void cmdbhd_Click();
    void cmdBO_Click();
    void cmdrestore1_Click();
    void cmdrhd_Click();
    void cmdRother_Click();
    void cmdRestoreFromCDR_Click();
    void cmdMonthly_Click();

    QLabel *Label1;
    QPushButton *cmdbf;
    QPushButton *cmdbhd;
    QPushButton *cmdBO;
    QPushButton *cmdBCD;
    QLabel *Label2;
    QPushButton *cmdrestore1;
    QPushButton *cmdrhd;
    QPushButton *cmdRother;
    QPushButton *cmdRestoreFromCDR;
    QLabel *lblbackup;
    QLabel *Label3;
    QPushButton *cmdMonthly;
    QPushButton *cmdExit;

    QMenu *mnuFile;
    QAction *mnuExit;
    QMenu *mnubackup;
    QAction *mnubacktofloppy;
    QAction *mnuBackuptoharddrive;
    QAction *mnubackupanotherlocation;
    QMenu *mnuRestore;
    QAction *mnuRestorefromfloppy;
    QAction *mnuRestoreFromHardDrive;
    QAction *mnuRestorefromnetdrive;
    QMenu *mnuRepir;
    QAction *mnuRepairDB;
    QMenu *mnuHelp;
    QAction *mnuHelpDatabase;
    QAction *mnuHelpWhat;
    QAction *mnuHelpOpenDB;

    // The common file dialog: its settings stay from one use to the next
    // while the window is open.
    FileDialogRequest dia1;

private:
    void buildControls();
    void buildMenus();
    // The folder standing for drive A:, asking for one when none is known;
    // empty when the user has none.
    QString removableFolder();
    QString catalogue() const;
    void report(const QString &location, const Error &e, int line, const QString &detail);
};

} // namespace corvane
