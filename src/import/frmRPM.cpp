// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/frmRPM.h"

#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "import/TopHitsListing.h"
#include "import/frmrpi.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "platform/ui/LongRun.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <optional>

namespace corvane {

namespace {

// Reads a chosen comma-separated Top Hits listing into List1 and starts the import of the entries
// picked from it. Command2_Click stores the file's name in m_files and lets a TopHitsListingReader
// report each identifier through a callback. cmdImport_Click hands the same m_files, together with
// the Data2 control, to the import source, so a listing has to be chosen first. Errors are caught
// inside the long command and shown after it.
const QString kBusy = QStringLiteral("Please wait: a listing is still being read or imported.");
// Serves twice: as the name the dialog starts with, and as the mark in m_files.listing that no
// file was chosen.
const QString kListingPattern = QStringLiteral("*.csv");
const QString kReadingHelp = QStringLiteral("********IMPORTING ITEMS TO SELECT FROM...PLEASE WAIT");
const QString kReadyHelp = QStringLiteral(
    "Select Items above by dbl-clicking on them to move them to the next box or select many by holding down the "
    "CTRL or SHIFT keys and then clicking the >> button");

} // namespace

frmRPM::frmRPM() : ListingImportForm(QStringLiteral("frmRPM"))
{
    chkartist = new QCheckBox(
        QStringLiteral("Check this box to import artists in FIRST LAST NAME like (Elton John) or leave unchecked for "
                       "LAST-FIRST NAME (With a dash separating them)"));
    chkartist->setObjectName(QStringLiteral("chkartist"));
    addOption(chkartist);
    // The caption only labels the control; no database is opened here.
    Data2->setCaption(QStringLiteral("data2=rpm*.mdb"));

    mnuWhere = addMenu("mnuWhere", QStringLiteral("&Help: Getting Started: Get the latest RPM track listings"));
    mnuWhereFrom = addItem(mnuWhere, "mnuWhereFrom",
                           QStringLiteral("Click Here to get TOP HITS U.S.A. listings and help on how to use this "
                                          "feature"));
    mnuSupport = addItem(mnuWhere, "mnuSupport", QStringLiteral("Contact Support"));
    // This is the family's own handler, used as it is; frmTM puts a question before it.
    connect(mnuWhereFrom, &QAction::triggered, this, [this] { mnuWhereFrom_Click(); });
    connect(mnuSupport, &QAction::triggered, this, [this] { mnuSupport_Click(); });
}

void frmRPM::showMapping()
{
    Forms::show<frmrpi>();
}

void frmRPM::Command2_Click()
{
    if (LongRun::refuse(kBusy))
        return;
    FileDialogRequest request;
    request.initialDir = services().programFolder;
    request.filter = QStringLiteral("Top Hits RPM listings (*.csv)|*.csv|All files (*.*)|*.*");
    request.fileName = kListingPattern;
    const FileDialogResult chosen = services().dialogs->openFile(request);
    // A dialog closed without a choice leaves its pattern in place.
    m_files.listing = chosen.cancelled ? kListingPattern : chosen.fileName;

    List1->clear();
    List2->clear();
    lblHelp->setText(kReadingHelp);
    // Both values mean that there is nothing to read. The lists are already empty by now, so
    // entries of an earlier listing do not remain beside the new name.
    if (m_files.listing == kListingPattern || m_files.listing.isEmpty())
        return;

    tophits::TopHitsListingReader reader;
    // Must be set before readFile, which reports the identifiers while it reads.
    reader.listed = [this](const QString &id) { addSorted(List1, id); };
    Step at;
    std::optional<Error> failure;
    bool complete = false;
    // A copy, so the path being read stays the same even if m_files changes while events run.
    const QString path = m_files.listing;
    const bool stays = runInWindow(true, kBusy, [&](Progress &progress) {
        // The count of lines read goes into the caption where events run,
        // and once more when the reading ends, also by an error.
        progress.setDisplay(
            [this](const Progress &p) {
                // The count is padded with zeros to nine digits: 1234 lines give "reading data
                // 000001234".
                setWindowTitle(QStringLiteral("reading data ") + QStringLiteral("%1").arg(p.done(), 9, 10, QLatin1Char('0')));
            },
            Progress::Shown::AtEvents);
        try {
            at = tophits::steps::read;
            lblfilename->setText(path);
            complete = reader.readFile(path, at, progress);
        } catch (...) {
            // Kept instead of thrown on, so that the last count is still shown below and the
            // message waits until the run is over.
            failure = currentError();
        }
        // Has to come before the caption for a complete reading, which the count would otherwise
        // overwrite.
        progress.showNow();
        if (complete) {
            at = tophits::steps::close;
            setWindowTitle(QStringLiteral("TOP HITS READY FOR IMPORTING"));
        }
    });
    // The form is closing, so its labels and buttons must not be touched any more.
    if (!stays)
        return;
    if (failure) {
        lblHelp->clear();
        if (failure->number() == err::FileNotFound) {
            say(QStringLiteral("FILE NOT FOUND or NO FILE SELECTED"));
            // The main window is shown before this one is unloaded; frmPromo, in the same case,
            // only unloads itself.
            showMainWindow();
            Forms::unload(this);
            return;
        }
        say(QStringLiteral("PROGRAM ERROR   RPM IMPORT FORM   command2.click  error$=") + failure->description()
            + QStringLiteral(" err=") + blankLed(failure->number()) + QStringLiteral(" line=") + blankLed(at.erl()));
        return;
    }
    // Stopped early without an error: the entries may be incomplete, so the import button is not
    // offered for them.
    if (!complete)
        return;
    cmdImport->show();
    lblHelp->setText(kReadyHelp);
}

void frmRPM::cmdImport_Click()
{
    // The artist order is read when the import starts, so ticking the box after the reading still
    // counts. A default run configuration is enough here, while frmPromo and frmTM pass their own.
    TopHitsSource source(*Data2, m_files, chkartist->isChecked());
    runImport(ImportRunConfig(), source);
}

void frmRPM::mnuSupport_Click()
{
    say(supportContacts());
}

// Gives three lines parted by carriage returns: the web site, the two telephone numbers and the
// e-mail address. It is a free function, so it can be used without this window.
QString supportContacts()
{
    return QStringLiteral("For support visit ") + maker::webSite() + QChar(13) + QStringLiteral("or call ") +
           maker::supportPhone() + QStringLiteral(" (in the USA) or ") + maker::supportPhoneIntl() +
           QStringLiteral(" (outside the USA)") + QChar(13) + QStringLiteral("or e-mail ") + maker::supportEmail();
}

} // namespace corvane
