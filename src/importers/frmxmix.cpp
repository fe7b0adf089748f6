// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmxmix.h"

#include "app/shared/MakerInfo.h"
#include "import/DataControlSource.h"
#include "importers/ListingReaders.h"
#include "importers/XmixImport.h"
#include "importers/frmxmixi.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>

namespace corvane {

using namespace importers;

// Lets the user pick a listing database, shows its disc IDs and hands the chosen ones to the
// shared import run. Command2_Click must come first: it stores the chosen path in m_file, binds
// Data2 to that database and reveals the import button. cmdImport_Click then builds its source
// from the same Data2 and m_file. The category mapping opens in a window of its own, which leads
// back here when it closes.
frmxmix::frmxmix() : ListingImportForm(QStringLiteral("frmxmix"))
{
    chkDup->setChecked(true);
    Data2->setCaption(QStringLiteral("data2=xmix*.mdb"));
    mnuGetTracks = addMenu("mnuGetTracks", QStringLiteral("Get the latest track listings from XMiX"));
    mnuXMIXdownload = addItem(mnuGetTracks, "mnuXMIXdownload", QStringLiteral("Download them from the Internet"));
    mnuHelp = addMenu("mnuHelp", QStringLiteral("&Help"));
    mnuHelpImport = addItem(mnuHelp, "mnuHelpImport", QStringLiteral("Help With Importing"));
    connect(mnuXMIXdownload, &QAction::triggered, this, [this] { mnuXMIXdownload_Click(); });
    connect(mnuHelpImport, &QAction::triggered, this, [this] { mnuHelpImport_Click(); });
}

void frmxmix::Form_Load()
{
    // A false result ends the load here, before the catalogue is bound.
    if (!offerWebPage(
            *this,
            QStringLiteral("Do you want to CONNECT to the xmix web page at CORVANE and download the latest file?"),
            QStringLiteral("/xmix/")))
        return;
    bindCatalogueAtLoad(20);
}

void frmxmix::showMapping()
{
    Forms::show<frmxmixi>();
}

// The reader: the distinct IDs of the chosen file.
void frmxmix::Command2_Click()
{
    // Kept in a member because cmdImport_Click needs the path long after this method has returned.
    // An empty choice replaces the earlier path too.
    m_file = chooseListing(QStringLiteral("xmix*.mdb"), QStringLiteral("X-Mix listings (*.mdb)|*.mdb|All files (*.*)|*.*"));
    Step at;
    try {
        at = 50;
        List1->clear();
        List2->clear();
        lblHelp->setText(kReadingHelp);
        at = 60;
        // Choosing no file is raised as an error, so it is reported by the catch block below with
        // step 60.
        if (m_file.isEmpty())
            throw runtimeError(err::BadFileNameOrNumber);
        // An empty string means the file was bound. Otherwise the text is the reason to show, and
        // the help line is cleared so that it no longer says a file is being read.
        if (const QString refusal = bindListingToRead(*Data2, m_file, QStringLiteral("music")); !refusal.isEmpty()) {
            lblHelp->clear();
            say(refusal);
            return;
        }
        // The query can only be set once Data2 is bound to the file, and it takes effect with the
        // refresh below.
        Data2->setRecordSource(kXmixIdsQuery);
        Hourglass busy;
        Data2->refresh();
        at = 70;
        Progress progress;
        dao::Recordset *rs = Data2->recordset();
        // Each ID once, compared as the run's "=" compares it (letter case
        // ignored), first spelling kept.
        QSet<QString> seen;
        // A missing recordset ends the loop at once and leaves the list empty.
        for (; rs && !rs->eof(); rs->moveNext()) {
            const QString id = rs->value(0).toString();
            // With AB12 followed by ab12, the second folds to a key already in the set, so the
            // list shows AB12 alone.
            const QString key = dao::jettext::foldedText(id);
            if (!seen.contains(key)) {
                seen.insert(key);
                addSorted(List1, id);
            }
            progress.breathe();
        }
        busy.release();
        at = 100;
        cmdImport->show();
        lblHelp->setText(kSelectHelp);
    } catch (...) {
        readerFailed(*this, QStringLiteral("xmix"), currentError(), at.erl());
    }
}

void frmxmix::cmdImport_Click()
{
    // The source lives for this one run and works on the Data2 that the reader bound.
    XmixSource source(*Data2, m_file);
    runImport(xmixRun(), source);
}

void frmxmix::mnuXMIXdownload_Click()
{
    try {
        // A failure to open the page is shown as a message and leaves the window usable.
        openThroughDesktop(maker::webSite() + QStringLiteral("/xmix"));
    } catch (...) {
        say(QStringLiteral("xmix download link error ") + currentError().description());
    }
}

void frmxmix::mnuHelpImport_Click()
{
    try {
        say(QStringLiteral("note: to import xmix files you need to get the data file from our website at ") +
            maker::webSite() + QStringLiteral("/xmix"));
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error  IMPORT xmix   help text file   error$=") + e.description() +
            QStringLiteral(" err=") + blankLed(e.number()));
    }
}

} // namespace corvane
