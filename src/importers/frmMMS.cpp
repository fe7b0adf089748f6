// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmMMS.h"

#include "app/shared/MakerInfo.h"
#include "importers/ListingReaders.h"
#include "importers/MmsImport.h"
#include "importers/MmsListing.h"
#include "importers/frmmmsi.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace corvane {

using namespace importers;

namespace {

// The MMS service's own site, named by the help message (a setting).
QString mmsServiceSite()
{
    // The fallback is built from the maker's site, so the help message has an address to show even
    // when the setting is absent.
    return services().settings->get(QStringLiteral("MmsWebSite"), maker::webSite() + QStringLiteral("/mms"));
}

} // namespace

frmMMS::frmMMS() : ListingImportForm(QStringLiteral("frmMMS"))
{
    // Jet's connect string for plain delimited text. The reader below doesn't go through Data2: it
    // takes the listing's bytes straight from the file.
    Data2->setConnect(QStringLiteral("Text;"));
    Data2->setCaption(QStringLiteral("data2=*.csv only"));
    mnuHelp = addMenu("mnuHelp", QStringLiteral("&Help"));
    mnuHelpImport = addItem(mnuHelp, "mnuHelpImport", QStringLiteral("Help With Importing"));
    connect(mnuHelpImport, &QAction::triggered, this, [this] { mnuHelpImport_Click(); });
}

void frmMMS::Form_Load()
{
    // A false result ends the load here, before the catalogue is bound.
    if (!offerWebPage(*this,
                      QStringLiteral("Do you want to CONNECT to the MMS web page at CORVANE and download the latest file?"),
                      QStringLiteral("/mms/")))
        return;
    bindCatalogueAtLoad(20);
}

void frmMMS::showMapping()
{
    // The mapping window opens this one again through its showImportWindow(), so the two hand over
    // to each other.
    Forms::show<frmmmsi>();
}

// The reader: the listing chosen becomes the work file beside it and the
// list of its disc IDs.
void frmMMS::Command2_Click()
{
    const QString path = chooseListing(QStringLiteral("*.csv"),
                                       QStringLiteral("MMS listings (*.csv)|*.csv|All files (*.*)|*.*"));
    // Holds the last stage reached. The catch block passes it on, so a failure message can tell a
    // bad path from a bad listing.
    Step at;
    try {
        at = 50;
        // Both lists are emptied before the path is checked, so choosing no file also drops the
        // IDs of the listing read before.
        List1->clear();
        List2->clear();
        lblHelp->setText(kReadingHelp);
        at = 60;
        if (path.isEmpty()) {
            say(QStringLiteral("no file selected"));
            return;
        }
        // Either kind of slash may end the folder part. For /home/a/mms.csv the last one is at 7,
        // so the folder becomes "/home/a/" and the file "mms.csv". The folder keeps its slash
        // because file names are appended to it directly. Without a slash, cut is -1, the folder
        // is empty and the whole path is the file name.
        const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
        at = 65;
        mmsfolder() = path.left(cut + 1);
        mmsfile() = path.mid(cut + 1);
        at = 70;
        say(QStringLiteral("this may take a few minutes"));
        MmsListing listing;
        {
            // The inner braces end the hourglass and the progress display before the completion
            // message comes up.
            Hourglass busy;
            // The record read shows in the help line where events run, and
            // the last one once at the end.
            Progress progress;
            progress.setDisplay([this](const Progress &p) { lblHelp->setText(p.step()); }, Progress::Shown::AtEvents);
            listing = readMmsListing(textfile::readBytes(mmsfolder() + mmsfile()), [&](const MmsRecord &r) {
                progress.setStep(mmsReadingHelp(r));
                progress.breathe();
            });
            progress.showNow();
            textfile::writeBytes(mmsfolder() + kMmsWorkFile, mmsWorkFile(listing));
            // A copy is sorted, so the listing keeps its IDs in the order read. The sort ignores
            // letter case and is stable: IDs that differ only in case stay in the order of the
            // file.
            QStringList ids = listing.ids;
            std::stable_sort(ids.begin(), ids.end(),
                             [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
            List1->addItems(ids);
        }
        say(mmsReadCompleted(listing));
        at = 100;
        // Reached only after a complete read, since a failure jumps past it to the catch block.
        cmdImport->show();
        lblHelp->setText(kSelectHelp);
    } catch (...) {
        readerFailed(*this, QStringLiteral("MMS"), currentError(), at.erl());
    }
}

void frmMMS::cmdImport_Click()
{
    const QString noListing = QStringLiteral(
        "You have to open the text file you downloaded from MMS top left of this screen first before importing - "
        "error code ");
    // The two checks differ only in the code shown, 10a for the folder and 10b for the file name.
    // Both values are set by Command2_Click, so this stops an import started before a listing was
    // chosen.
    if (mmsfolder().isEmpty()) {
        say(noListing + QStringLiteral("10a"));
        return;
    }
    if (mmsfile().isEmpty()) {
        say(noListing + QStringLiteral("10b"));
        return;
    }
    MmsSource source;
    runImport(mmsRun(), source);
}

void frmMMS::mnuHelpImport_Click()
{
    try {
        say(QStringLiteral("note: to import MMS files you need to get the QUICK DOWNLOAD FILE FROM the MMS website at ") +
            mmsServiceSite());
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error  IMPORT MMS   help text file   error$=") + e.description() +
            QStringLiteral(" err=") + blankLed(e.number()));
    }
}

} // namespace corvane
