// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmPermissions.h"

#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "app/shared/PermissionFlags.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/ui/Screen.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Translates between the permission text of the current catalogue and the window's check boxes. An
// empty state().perms stands for full access, shown by chkFull alone; any other text is split into
// six single ticks by permissions::ticksOf and put together again by permissions::flagsText. The
// click handlers keep chkFull and the six single boxes from being ticked together, and saving
// relies on this, since it looks at chkFull first and then ignores the others. Full access is
// stored by having no permission file, restricted access by a file with one line of flags.
const QString kChanged =
    QStringLiteral("Permissions changed.  Permissions go into effect upon re-starting the program.");

// Sets the member through the reference and returns the same pointer, so the constructor can
// create a box and place it in the layout in one expression. The parent owns the box.
QCheckBox *box(QWidget *parent, QCheckBox *&member, const char *name, const char *caption)
{
    member = new QCheckBox(QString::fromUtf8(caption), parent);
    member->setObjectName(QString::fromUtf8(name));
    return member;
}

// The same pattern as box(), for the two buttons.
QPushButton *button(QWidget *parent, QPushButton *&member, const char *name, const char *caption)
{
    member = new QPushButton(QString::fromUtf8(caption), parent);
    member->setObjectName(QString::fromUtf8(name));
    return member;
}

} // namespace

// The title ends without a name here because the catalogue is filled in by Form_Load.
frmPermissions::frmPermissions()
{
    setObjectName(QStringLiteral("frmPermissions"));
    setWindowTitle(QStringLiteral("Database Permissions for "));
    QWidget *b = body();
    auto *layout = new QVBoxLayout(b);

    layout->addWidget(button(b, cmdExit, "cmdExit", "E&xit this screen"), 0, Qt::AlignLeft);
    txtstatus = new QPlainTextEdit(b);
    txtstatus->setObjectName(QStringLiteral("txtstatus"));
    // The field only explains the current state, so the user can't type into it; Form_Load sets
    // its text.
    txtstatus->setReadOnly(true);
    txtstatus->setFixedHeight(80);
    txtstatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(txtstatus);
    layout->addWidget(
        box(b, chkR, "chkR", "Read-Only: Users can only read the data and can not change or update the data"));
    layout->addWidget(
        box(b, chkU, "chkU", "Update: Users can update/modify/edit current data but can't add or delete data"));
    layout->addWidget(box(b, chkA, "chkA",
                          "Add Manually: Users can add data to the database by manually typing it into the database"));
    layout->addWidget(
        box(b, chkZ, "chkZ", "Add using CDDB: Users can add data by imported from the Internet CDDB(tm) database"));
    layout->addWidget(box(b, chkD, "chkD", "Delete Data: Users can delete data in the database"));
    layout->addWidget(
        box(b, chkB, "chkB", "New Databases: Users can make new database copies or backup the database"));
    layout->addWidget(box(b, chkFull, "chkFull", "FULL Access to all database functions Add/Delete/Import"));
    layout->addWidget(button(b, cmdSaveUpdate, "cmdSaveUpdate", "&Save/Update Permissions"), 0, Qt::AlignLeft);
    resize(620, 360);

    // clicked() comes from the user only: boxes the program sets do not count.
    connect(chkR, &QCheckBox::clicked, this, [this] { chkR_Click(); });
    connect(chkU, &QCheckBox::clicked, this, [this] { chkU_Click(); });
    connect(chkB, &QCheckBox::clicked, this, [this] { chkB_Click(); });
    connect(chkZ, &QCheckBox::clicked, this, [this] { chkZ_Click(); });
    connect(chkA, &QCheckBox::clicked, this, [this] { chkA_Click(); });
    connect(chkD, &QCheckBox::clicked, this, [this] { chkD_Click(); });
    connect(chkFull, &QCheckBox::clicked, this, [this] { chkFull_Click(); });
    connect(cmdSaveUpdate, &QPushButton::clicked, this, [this] { cmdSaveUpdate_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// Shows the stored permissions without changing them. The Step numbers serve the error message,
// which gives the last stage reached.
void frmPermissions::Form_Load()
{
    const AppState &s = state();
    Step at;
    try {
        at = 100;
        setWindowTitle(QStringLiteral("Set Database Permissions for ") + s.dbbase + QStringLiteral(".mdb"));
        at = 200;
        centreOnScreen(this);
        // No flags means full access, so chkFull is ticked and the single boxes stay clear. With
        // flags present it is the other way round: chkFull is not touched and keeps the unticked
        // state it was created with.
        if (s.perms.isEmpty()) {
            at = 300;
            txtstatus->setPlainText(QStringLiteral(
                "Full permissions are currently granted for this database.  To set permissions for use of this "
                "database on THIS COMPUTER ONLY, simply un-check the boxes below to disallow those permissions."));
            chkFull->setChecked(true);
        } else {
            at = 310;
            txtstatus->setPlainText(QStringLiteral(
                "Permissions are currently restricted to only the items checked below.  To change permissions make "
                "your changes and press Save/Change Permissions button.  Checked boxes are granted permissions and "
                "unchecked are disallowed permissions."));
            at = 330;
            const permissions::Ticks t = permissions::ticksOf(s.perms);
            chkR->setChecked(t.R);
            chkU->setChecked(t.U);
            chkB->setChecked(t.B);
            chkZ->setChecked(t.Z);
            chkD->setChecked(t.D);
            chkA->setChecked(t.A);
        }
    } catch (...) {
        const Error e = currentError();
        services().dialogs->msgBox(QStringLiteral("permissions form LOAD error   ") + e.description()
                                   + QStringLiteral(" line=") + blankLed(at.erl()));
    }
}

// Runs for a tick as well as for its removal: once a single flag has been clicked, the choice is
// no longer full access. Starting from full access, a click on chkU leaves only chkU ticked, and
// saving then stores that one permission.
void frmPermissions::flagClicked()
{
    chkFull->setChecked(false);
}

void frmPermissions::chkR_Click() { flagClicked(); }
void frmPermissions::chkU_Click() { flagClicked(); }
void frmPermissions::chkB_Click() { flagClicked(); }
void frmPermissions::chkZ_Click() { flagClicked(); }
void frmPermissions::chkA_Click() { flagClicked(); }
void frmPermissions::chkD_Click() { flagClicked(); }

// Clears the six single boxes whether chkFull was just ticked or unticked. After unticking it no
// box is ticked at all, and saving asks for a choice.
void frmPermissions::chkFull_Click()
{
    for (QCheckBox *c : {chkR, chkU, chkB, chkZ, chkA, chkD})
        c->setChecked(false);
}

// Stores the ticks in the permission file and in the shared state. Both branches show kChanged
// only after the file work has succeeded; an error goes to the catch and its message instead.
void frmPermissions::cmdSaveUpdate_Click()
{
    AppState &s = state();
    const QString file = permissions::permissionFile();
    Step at;
    try {
        at = 100;
        if (chkFull->isChecked()) {
            at = 2000;
            s.perms.clear();
            // A missing file is no error: the catalogue then already had full access on this
            // computer.
            if (textfile::exists(file)) {
                at = 2010;
                QFile f(file);
                // QFile::remove reports failure by its result and does not throw, so the failure
                // is turned into an error here to reach the catch below.
                if (!f.remove())
                    throw textfile::openError(file, /*forWriting=*/true);
            }
            at = 2020;
            services().dialogs->msgBox(kChanged);
            return;
        }
        at = 110;
        permissions::Ticks t;
        t.R = chkR->isChecked();
        t.U = chkU->isChecked();
        t.B = chkB->isChecked();
        t.Z = chkZ->isChecked();
        t.A = chkA->isChecked();
        t.D = chkD->isChecked();
        const QString flags = permissions::flagsText(t);
        // Empty flags must not be stored, because Form_Load reads an empty text as full access: a
        // user who had taken away every permission would have granted them all. Text made of
        // blanks is refused as well.
        if (flags.trimmed().isEmpty()) {
            services().dialogs->msgBox(
                QStringLiteral("you need to assign some permissions by clicking the boxes above before pressing save"));
            return;
        }
        at = 1000;
        // The file is written before the state is changed, so if writing fails, state().perms
        // keeps the flags that were in force.
        textfile::writeLines(file, {flags});
        s.perms = flags;
        services().dialogs->msgBox(kChanged);
    } catch (...) {
        const Error e = currentError();
        services().dialogs->msgBox(QStringLiteral("program error in permissions.form.command.Save.Update.Click ")
                                   + e.description());
    }
}

void frmPermissions::cmdExit_Click()
{
    Forms::unload(this);
}

// Runs for the Exit button through the unload, and leaves cancel alone. Ticks that were not saved
// are dropped without a question.
void frmPermissions::Form_Unload(int & /*cancel*/)
{
    Forms::show<frmMusic>();
}

} // namespace corvane
