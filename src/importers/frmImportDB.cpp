// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmImportDB.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/OpenCatalog.h"
#include "importers/CatalogueImport.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/ui/LongRun.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace corvane {

// Builds the import window and takes the user from choosing a file to copying its songs. The
// button leads to mnuIMPORTintoCURRENT, which writes nothing until a row of checks has passed: no
// other long run, a usable file, not the open catalogue itself, the same categories and a final
// yes. m_copying is true just while the copy runs, and Form_QueryUnload reads it to keep the
// window open. The step number in that method decides which message the user gets after an error.
frmImportDB::frmImportDB()
{
    setObjectName(QStringLiteral("frmImportDB"));
    setWindowTitle(QStringLiteral("Import another MDB database (under testing)"));

    // The member is taken by reference so that the new action is stored in the window's own
    // pointer before it is named and connected.
    const auto item = [this](QMenu *menu, QAction *&member, const char *name, const char *caption, auto handler) {
        member = menu->addAction(QString::fromLatin1(caption));
        member->setObjectName(QString::fromLatin1(name));
        connect(member, &QAction::triggered, this, handler);
    };
    QMenu *exitMenu = menuBar()->addMenu(QStringLiteral("E&xit"));
    exitMenu->setObjectName(QStringLiteral("mnuExit"));
    item(exitMenu, mnuExit1, "mnuExit1", "Exit", [this] { mnuExit1_Click(); });
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, mnuHelpAbout, "mnuHelpAbout", "About this feature", [this] { mnuHelpAbout_Click(); });
    item(help, mnuHelpSupport, "mnuHelpSupport", "Contact Tech Support", [this] { mnuHelpSupport_Click(); });

    auto *outer = new QVBoxLayout(body());
    cmdGetFile = new QPushButton(QStringLiteral("&Select CORVANE database file to import"), body());
    cmdGetFile->setObjectName(QStringLiteral("cmdGetFile"));
    outer->addWidget(cmdGetFile);
    auto *lists = new QHBoxLayout;
    // The loop runs over the addresses of the two members, so each pointer receives its own list
    // and List1 ends up on the left.
    for (QListWidget **list : {&List1, &List2}) {
        *list = new QListWidget(body());
        lists->addWidget(*list);
    }
    // Both lists are given their names in order (letter case ignored).
    List1->setObjectName(QStringLiteral("List1"));
    List2->setObjectName(QStringLiteral("List2"));
    outer->addLayout(lists, 1);
    resize(620, 420);

    connect(cmdGetFile, &QPushButton::clicked, this, [this] { cmdGetFile_Click(); });
}

void frmImportDB::Form_QueryUnload(int &cancel, int unloadMode)
{
    (void)unloadMode;
    // Closing is refused only during the copy, whose code still uses this window. At other times
    // cancel keeps the value it came with.
    if (!m_copying)
        return;
    say(QStringLiteral("Please wait: the songs are still being imported."));
    cancel = 1;
}

void frmImportDB::Form_Unload(int &cancel)
{
    (void)cancel;
    // chooseFile unloaded the main window, so leaving this one has to bring it back.
    showMainWindow();
}

void frmImportDB::cmdGetFile_Click()
{
    mnuIMPORTintoCURRENT();
}

void frmImportDB::mnuExit1_Click()
{
    Forms::unload(this);
}

void frmImportDB::mnuHelpAbout_Click()
{
    say(QStringLiteral("This feature allows you to IMPORT an existing CORVANE database with the SAME exact fields or "
                       "categories as the current database you have open"));
}

void frmImportDB::mnuHelpSupport_Click()
{
    say(QStringLiteral("Contact technical support by email at ") + maker::supportEmail()
        + QStringLiteral(" or by telephone at ") + maker::supportPhone() + QStringLiteral(" (outside the USA ")
        + maker::supportPhoneIntl() + QStringLiteral(")."));
}

// Goes round until there is an answer. A listing database is refused with its reason and the
// dialog opens again, whereas a cancelled dialog or a name without .mdb ends the procedure with an
// empty result.
QString frmImportDB::chooseFile()
{
    for (;;) {
        // The main window goes first: showing it again reloads the catalogue.
        Forms::show(this);
        // On a second round the main window is already gone, hence the test for null.
        if (MainWindowLink *main = loadedMainWindow())
            main->unloadWindow();

        FileDialogRequest request;
        request.initialDir = services().programFolder;
        request.filter = QStringLiteral("MDB Database (*.mdb)|*.mdb");
        request.defaultExt = QStringLiteral("mdb");
        const FileDialogResult chosen = services().dialogs->openFile(request);
        // Emptied before the choice is looked at, so categories from an earlier attempt don't stay
        // on show after a cancel.
        List1->clear();
        List2->clear();
        if (chosen.cancelled || chosen.fileName.isEmpty())
            return {};
        // Lower case first, so that SONGS.MDB is accepted as well.
        if (!chosen.fileName.toLower().contains(QLatin1String(".mdb"))) {
            say(QStringLiteral("it needs to be a file that ends in .mdb or is labeled as Microsoft Access Database. "
                               "Please select a different file"));
            return {};
        }
        const importers::ListingDatabase listing = importers::listingDatabaseOf(chosen.fileName);
        if (listing == importers::ListingDatabase::None)
            return chosen.fileName;
        say(importers::listingRefusal(listing));
    }
}

void frmImportDB::mnuIMPORTintoCURRENT()
{
    if (LongRun::refuse())
        return;
    Step at;
    try {
        at = 100;
        const QString chosen = chooseFile();
        at = 108;
        if (chosen.isEmpty())
            return;

        at = 210;
        // Checked before either database is opened, since a catalogue copied into itself would be
        // read and appended to at the same time.
        if (importers::sameFile(chosen, state().catalogPath())) {
            say(QStringLiteral("SORRY, databases have to be named differently.  You can't add the same data to the "
                               "current database"));
            return;
        }

        at = 220;
        const std::shared_ptr<dao::Database> current = openCatalog();
        at = 230;
        // Both sides are sorted by the same function, so the order of the columns within the two
        // tables plays no part in the comparison.
        const QStringList mine = importers::sortedCategories(current->tableDef(QStringLiteral("MUSIC")));
        at = 240;
        doEvents();
        List1->addItems(mine);

        // The catch block looks for this very number to recognise a file in an unreadable format,
        // so the two must be changed together.
        at = 320;
        // Opened as a file of its own, without a password: a protected
        // catalogue is not taken.
        const std::shared_ptr<dao::Database> source = dao::Database::open(chosen, QString(), true);
        importers::checkSourceIsTable(*source);
        at = 330;
        const QStringList theirs = importers::sortedCategories(source->tableDef(QStringLiteral("MUSIC")));
        at = 340;
        doEvents();
        List2->addItems(theirs);

        at = 500;
        const importers::CategoryCheck check = importers::compareCategories(mine, theirs);
        // The count is judged before the names: 20 categories against 21 end here, while 20
        // against 20 with one name different end at the next test. Neither case has written
        // anything yet.
        if (check == importers::CategoryCheck::CountDiffers) {
            say(QStringLiteral("Sorry, the databases have to match categories (field names) exactly.  I can't import "
                               "this database.  Try another database."));
            return;
        }
        at = 510;
        if (check == importers::CategoryCheck::NamesDiffer) {
            say(QStringLiteral("field names or categories don't match and they need to be exactly the same. import "
                               "will not continue. no items imported"));
            return;
        }

        at = 600;
        if (!askYes(QStringLiteral("ARE YOU READY?????"))) {
            say(QStringLiteral("import aborted"));
            return;
        }

        at = 700;
        // Created after the last question, so the long run doesn't cover the time spent waiting
        // for the user.
        LongRun run(this);
        run.progress().setDisplay([this](const Progress &p) {
            // A report without a step text leaves the caption as it is.
            if (!p.step().isEmpty())
                setWindowTitle(p.step());
        });
        m_copying = true;
        // Clears the flag on every way out of the block, an exception included; otherwise
        // Form_QueryUnload would go on refusing to close the window.
        const auto finished = qScopeGuard([this] { m_copying = false; });
        at = 800;
        importers::copySongs(*current, *source, run.progress());
        // Ended before the message below, so that the box doesn't appear while the run is still
        // on.
        run.end();
        setWindowTitle(QStringLiteral("Done importing"));
        say(QStringLiteral("DONE IMPORTING!  Remember to click LIST ALL SONGS on the main database screen to see the "
                           "latest data added"));
    } catch (...) {
        const Error e = currentError(); // the long run, if any, has ended: normal pointer
        if (at.is(e, dao::jeterr::UnrecognizedFormat, 320)) {
            say(QStringLiteral("Database error.  Must be database created by CVX software or in Access 97 format"));
            return;
        }
        reportError(QStringLiteral("frmimportdb.mnuIMPORTintoCURRENT.click"), e, at, QStringLiteral("-"));
        // Step 800 is set right before copySongs, and the copy's single transaction is what makes
        // this promise true. Errors at earlier steps get the report alone, as no copying had
        // begun.
        if (at == 800)
            say(QStringLiteral("The import stopped on this error, so nothing was imported: the current database is "
                               "as it was before."));
    }
}

} // namespace corvane
