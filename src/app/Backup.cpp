// SPDX-License-Identifier: GPL-3.0-or-later
// The Backup window: controls, loading and leaving, the last-backup date and
// the help items. The backup commands are in BackupSave.cpp, the restores and
// the maintenance in BackupRestore.cpp.
#include "app/Backup.h"

#include "app/shared/AppState.h"
#include "app/BackupFiles.h"
#include "app/frmMusic.h"
#include "app/shared/ErrorReport.h"
#include "platform/core/DateText.h"
#include "platform/core/Runtime.h"
#include "platform/core/Step.h"

#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

namespace corvane {

namespace {
// One pattern serves both for reading the stored date and for showing it. An empty user setting
// falls back to the short date pattern of the system.
QString userDatePattern()
{
    return state().dateformat.isEmpty() ? datetext::currentShortDatePattern() : state().dateformat;
}
} // namespace


namespace {

// Builds a push button owned by its parent, so Qt deletes it with the window. The object name
// equals the member name, which lets the control be found by name. Without a tip the tooltip is
// empty and Qt shows none.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // As tall as the buttons always were, so the captions have room.
    b->setMinimumHeight(qMax(b->sizeHint().height(), pixelsFromTwips(615)));
    // The height is a lower limit, not a fixed size: 615 twips are 615/1440 inch, about 41 pixels
    // at 96 dots per inch, and a larger font whose size hint is taller wins through qMax.
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Wrapping lets a long text, such as the last backup line, fold within its cell instead of
    // forcing the window wider.
    l->setWordWrap(true);
    return l;
}

const QString kNever = QStringLiteral("Last Date you backed up the database was NEVER");
// Ends in a space because the date is appended directly to it.
const QString kLastDate = QStringLiteral("Last Date you backed up the database was ");

} // namespace

// The controls and menus must exist before Form_Load runs, since that sets the text of lblbackup
// and hides the restore menu. The dialog settings at the end are only the starting values of the
// shared request.
Backup::Backup()
{
    setObjectName(QStringLiteral("Backup"));
    setWindowTitle(QStringLiteral("Backup/Restore/Copy to another location of a CORVANE data file"));
    buildControls();
    buildMenus();
    resize(pixelsFromTwips(7800), pixelsFromTwips(6600));

    dia1.defaultExt = QStringLiteral("mdb");
    dia1.title = QStringLiteral("Save Backup Database");
    dia1.fileName = QStringLiteral("cvxbak.mdb");
    dia1.filter = QStringLiteral("MS Access Database |*.mdb");
}

void Backup::buildControls()
{
    // Every control gets the body widget as its parent, and so does the grid layout, so nothing
    // made here has to be deleted by hand.
    QWidget *w = body();
    Label1 = label(w, "Label1", QStringLiteral("Backup/Copy Database Options"));
    cmdbf = button(w, "cmdbf", QStringLiteral("Backup/Copy to &Floppy Disk"));
    cmdbhd = button(w, "cmdbhd", QStringLiteral("Backup/Copy to &Hard Drive"),
                    QStringLiteral("Backs up the database in the current folder location"));
    cmdBO = button(w, "cmdBO", QStringLiteral("Backup to Flash Drive, Network Drive or &external hard drive"),
                   QStringLiteral("Backup database to zip drive or network location"));
    cmdBCD = button(w, "cmdBCD", QStringLiteral("Backup to CDROM"),
                    QStringLiteral("Backup database and files to CDROM (basic instructions only)"));
    Label2 = label(w, "Label2", QStringLiteral("Restore/Copy Database Options"));
    cmdrestore1 = button(w, "cmdrestore1", QStringLiteral("Restore/Copy from &Floppy Disk"));
    cmdrhd = button(w, "cmdrhd", QStringLiteral("Restore/Copy from &Hard Drive"));
    cmdRother = button(w, "cmdRother", QStringLiteral("Restore from Flash Drive, &Network Drive or external hard drive"));
    cmdRestoreFromCDR = button(w, "cmdRestoreFromCDR", QStringLiteral("Restore from CDROM"),
                               QStringLiteral("Restore database from CDROM (basic instructions only)"));
    // Starts with the NEVER text; Form_Load and savebackupdate() replace it once a backup date is
    // known.
    lblbackup = label(w, "lblbackup", kNever);
    Label3 = label(w, "Label3", QStringLiteral("Monthly Database Maintenance"));
    cmdMonthly = button(w, "cmdMonthly", QStringLiteral("&Perform Database Maintenance"));
    cmdExit = button(w, "cmdExit", QStringLiteral("&Exit"));

    // Backups on the left, restores on the right, in two columns of one
    // width that the longest caption sets; the last backup date and the
    // maintenance below.
    auto *grid = new QGridLayout(w);
    const QList<QWidget *> leftColumn{Label1, cmdbf, cmdbhd, cmdBO, cmdBCD};
    // Both lists must keep the same length: the loop below counts by the left one and uses the
    // same index in the right one. An entry added on one side only would leave a control without a
    // place or read past the end.
    const QList<QWidget *> rightColumn{Label2, cmdrestore1, cmdrhd, cmdRother, cmdRestoreFromCDR};
    for (int row = 0; row < leftColumn.size(); ++row) {
        grid->addWidget(leftColumn[row], row, 0);
        grid->addWidget(rightColumn[row], row, 1);
    }
    // The columns fill rows 0 to 4, so this starts at 5: the backup date takes row 5 across both
    // columns, the maintenance heading row 6, and the maintenance and exit buttons share row 7,
    // which is why the row is not advanced between those two.
    int row = int(leftColumn.size());
    grid->addWidget(lblbackup, row++, 0, 1, 2);
    grid->addWidget(Label3, row++, 0);
    grid->addWidget(cmdMonthly, row, 0);
    grid->addWidget(cmdExit, row++, 1);
    // By now the row is 8, which holds no control. Giving it the stretch makes it take up spare
    // height, so the buttons stay together at the top when the window grows.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    int column = 0;
    // Takes the widest size hint found in either list and uses it as the minimum of both columns.
    // With the equal stretch above, the two sides stay equally wide at any window width.
    for (const QList<QWidget *> &list : {leftColumn, rightColumn})
        for (QWidget *c : list)
            column = qMax(column, c->sizeHint().width());
    grid->setColumnMinimumWidth(0, column);
    grid->setColumnMinimumWidth(1, column);

    // Passing this as the context object ends each connection when the window is destroyed, so no
    // lambda can run on a deleted window.
    connect(cmdbf, &QPushButton::clicked, this, [this] { cmdbf_Click(); });
    connect(cmdbhd, &QPushButton::clicked, this, [this] { cmdbhd_Click(); });
    connect(cmdBO, &QPushButton::clicked, this, [this] { cmdBO_Click(); });
    connect(cmdBCD, &QPushButton::clicked, this, [this] { cmdBCD_Click(); });
    connect(cmdrestore1, &QPushButton::clicked, this, [this] { cmdrestore1_Click(); });
    connect(cmdrhd, &QPushButton::clicked, this, [this] { cmdrhd_Click(); });
    connect(cmdRother, &QPushButton::clicked, this, [this] { cmdRother_Click(); });
    connect(cmdRestoreFromCDR, &QPushButton::clicked, this, [this] { cmdRestoreFromCDR_Click(); });
    connect(cmdMonthly, &QPushButton::clicked, this, [this] { cmdMonthly_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

void Backup::buildMenus()
{
    // Adds an action owned by its menu and ties it to a member function. The handler pointer is
    // captured by value because the inner lambda lives on after this call. The action is returned
    // so that the matching member can keep it.
    auto item = [this](QMenu *menu, const char *name, const QString &caption, void (Backup::*handler)()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    auto menu = [this](const char *name, const QString &caption) {
        QMenu *m = menuBar()->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    mnuFile = menu("mnuFile", QStringLiteral("&File"));
    mnuExit = item(mnuFile, "mnuExit", QStringLiteral("E&xit"), &Backup::mnuExit_Click);

    mnubackup = menu("mnubackup", QStringLiteral("Backup Database"));
    mnubacktofloppy = item(mnubackup, "mnubacktofloppy", QStringLiteral("Backup Database to your Floppy Drive A"),
                           &Backup::mnubacktofloppy_Click);
    mnuBackuptoharddrive = item(mnubackup, "mnuBackuptoharddrive",
                                QStringLiteral("Backup Database to this hard drive in the same folder as CORVANE"),
                                &Backup::mnuBackuptoharddrive_Click);
    mnubackupanotherlocation = item(mnubackup, "mnubackupanotherlocation",
                                    QStringLiteral("Backup Database to another location or network drive"),
                                    &Backup::mnubackupanotherlocation_Click);
    // A menu in the menu bar is hidden through its action; hiding the QMenu would only concern the
    // popup. The entries stay built and connected, so the member pointers remain valid.
    mnubackup->menuAction()->setVisible(false);

    mnuRestore = menu("mnuRestore", QStringLiteral("Restore Database"));
    mnuRestorefromfloppy = item(mnuRestore, "mnuRestorefromfloppy", QStringLiteral("Restore from floppy disk A"),
                                &Backup::mnuRestorefromfloppy_Click);
    mnuRestoreFromHardDrive = item(mnuRestore, "mnuRestoreFromHardDrive",
                                   QStringLiteral("Restore From this hard drive corvane folder"),
                                   &Backup::mnuRestoreFromHardDrive_Click);
    mnuRestorefromnetdrive = item(mnuRestore, "mnuRestorefromnetdrive",
                                  QStringLiteral("Restore from another location or network drive"),
                                  &Backup::mnuRestorefromnetdrive_Click);

    mnuRepir = menu("mnuRepir", QStringLiteral("Monthly Maintenance"));
    mnuRepairDB = item(mnuRepir, "mnuRepairDB", QStringLiteral("Run Monthly Database Maintenance Check"),
                       &Backup::mnuRepairDB_Click);

    mnuHelp = menu("mnuHelp", QStringLiteral("Help"));
    mnuHelpDatabase = item(mnuHelp, "mnuHelpDatabase", QStringLiteral("Help for Database Questions"),
                           &Backup::mnuHelpDatabase_Click);
    mnuHelpWhat = item(mnuHelp, "mnuHelpWhat", QStringLiteral("What file is the data stored in?"),
                       &Backup::mnuHelpWhat_Click);
    mnuHelpOpenDB = item(mnuHelp, "mnuHelpOpenDB", QStringLiteral("Open CORVANE folder with data files in it"),
                         &Backup::mnuHelpOpenDB_Click);
}

// Before each stage the step marker is set to a number, and the outer handler passes it on with
// the error: a failure while reading the backup record is reported at step 100. An exception
// therefore does not leave this method, and the window still comes up.
void Backup::Form_Load()
{
    Step at;
    try {
        at = 50;
        try {
            // The main window must be gone so that the catalogue is closed. An error from
            // unloading it is dropped in an inner try, because it should not stop the rest of the
            // loading.
            Forms::unload<frmMusic>();
        } catch (...) {
            const Error ignored = currentError();
        }
        // An empty catalogue folder setting means the program folder.
        if (state().ini[99].isEmpty())
            state().ini[99] = services().programFolder;
        at = 60;
        // The window's own centre is subtracted from the centre of the usable screen area, which
        // gives the top left corner. With a usable area of 1920 by 1040 at the origin and a window
        // of 520 by 440, (959,519) minus (259,219) puts it at (700,300). Without a primary screen
        // the position is left alone.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        at = 100;
        const LastBackupFile file(services().programFolder, state().dbbase);
        const auto last = file.read();
        // No file, or one with no entry, leaves the NEVER text from buildControls() in place.
        if (!last)
            return;
        // Shown in the user's date format, however the file wrote it.
        const auto day = file.day(userDatePattern());
        // When the stored text cannot be read as a date it is shown just as it stands, so the user
        // still sees what was recorded.
        lblbackup->setText(kLastDate + (day ? datetext::shortDate(*day, userDatePattern()) : *last));
        at = 110;
        mnuRestore->menuAction()->setVisible(false);
    } catch (...) {
        report(QStringLiteral("backup.form.load"), currentError(), at, QStringLiteral("-"));
    }
}

void Backup::Form_Unload(int &cancel)
{
    (void)cancel;
    // Every way of closing the window passes the main window's return through here; the cancel
    // flag is left untouched, so the unload is not refused.
    Forms::show<frmMusic>();
}

void Backup::mnuExit_Click()
{
    Forms::show<frmMusic>();
    // Unloading comes last, and nothing of this object is used after it.
    Forms::unload(this);
}

void Backup::cmdExit_Click()
{
    mnuExit_Click();
}

// Today is read once, so file and label agree even around midnight. The write comes first and
// throws on failure, so the label changes only when the date has been stored. The exception is not
// caught here and is left to the caller.
void Backup::savebackupdate()
{
    const QDate today = services().clock->today();
    LastBackupFile(services().programFolder, state().dbbase).write(today);
    lblbackup->setText(kLastDate + datetext::shortDate(today, userDatePattern()));
}

void Backup::mnuHelpDatabase_Click()
{
    try {
        openThroughDesktop(QDir(services().programFolder).filePath(QStringLiteral("helpdb.txt")));
    } catch (...) {
        report(QStringLiteral("backup.mnuhelpdatabase.click"), currentError(), 0, QStringLiteral("-"));
    }
}

void Backup::mnuHelpWhat_Click()
{
    // Form_Load has already replaced an empty folder setting by the program folder, so the message
    // can name the folder in that case too.
    services().dialogs->msgBox(QStringLiteral("your database is in a file called ") + state().dbfile
                               + QStringLiteral(" located in a folder called ") + state().ini[99]);
}

void Backup::mnuHelpOpenDB_Click()
{
    try {
        openThroughDesktop(services().programFolder);
    } catch (...) {
        report(QStringLiteral("frmBackup.MNUhelpOPENdb.click"), currentError(), 0, QStringLiteral("-"));
    }
}

QString Backup::catalogue() const
{
    return state().catalogPath();
}

void Backup::report(const QString &location, const Error &e, int line, const QString &detail)
{
    reportError(location, e, line, detail);
}

} // namespace corvane
