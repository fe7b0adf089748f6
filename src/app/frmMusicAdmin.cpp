// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's items that open the windows working on whole catalogue
// files. Those windows need the catalogue closed, so the main window is
// unloaded; they show it again when they close, which reopens the catalogue.
#include "app/frmMusic.h"

#include "app/Backup.h"
#include "app/frmNewDB.h"
#include "platform/core/Runtime.h"

namespace corvane {

namespace {

void showBackup(frmMusic *main)
{
    Forms::show<Backup>();
    Forms::unload(main);
    doEvents();
}

} // namespace

void frmMusic::mnuBackupRestoremenu_Click()
{
    showBackup(this);
}

void frmMusic::mnusetupbackuphere_Click()
{
    showBackup(this);
}

void frmMusic::mnuSetupRestore_Click()
{
    showBackup(this);
}

void frmMusic::mnuBackupCopy_Click()
{
    showBackup(this);
}

void frmMusic::mnuNewDatabase_Click()
{
    Forms::show<frmNewDB>();
}

} // namespace corvane
