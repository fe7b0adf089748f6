// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmERG.h"

#include "app/shared/MakerInfo.h"
#include "import/DataControlSource.h"
#include "importers/ListingReaders.h"
#include "importers/frmergi.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/Trim.h"
#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QUrl>

namespace corvane {

using namespace importers;

namespace {

// Lets the user pick an ERG listing, shows its CDs and starts the import of the chosen ones.
// Command2_Click must run first: it sets m_file and fills List1 and m_items, and cmdImport_Click
// hands that file and that map to the source of the run. The two menu handlers stand apart from
// this path and either open the web page at this path or tell the user what to do without a
// connection. Every handler with a Step reports the last number it reached when something throws.
const QString kErgPath = QStringLiteral("/erg");

} // namespace

frmERG::frmERG() : ListingImportForm(QStringLiteral("frmERG"))
{
    mnuGetERG = addMenu("mnuGetERG", QStringLiteral("First Step-Get latest ERG track listings"));
    mnuERGgetracks = addItem(mnuGetERG, "mnuERGgetracks", QStringLiteral("Click here to get the latest ERG track listings"));
    mnuHelp = addMenu("mnuHelp", QStringLiteral("&Help"));
    mnuHelpImport = addItem(mnuHelp, "mnuHelpImport", QStringLiteral("Help With Importing"));
    connect(mnuERGgetracks, &QAction::triggered, this, [this] { mnuERGgetracks_Click(); });
    connect(mnuHelpImport, &QAction::triggered, this, [this] { mnuHelpImport_Click(); });
}

void frmERG::showMapping()
{
    Forms::show<frmergi>();
}

// The reader: one item per CD of each series of the chosen listing.
void frmERG::Command2_Click()
{
    m_file = chooseListing(QStringLiteral("tracklist*.mdb"),
                           QStringLiteral("ERG track listings (*.mdb)|*.mdb|All files (*.*)|*.*"));
    Step at;
    try {
        at = 50;
        // The lists and m_items are emptied together, because the map is keyed by the texts shown
        // in List1. This happens before the test for a cancelled dialog, so cancelling also leaves
        // the lists empty.
        List1->clear();
        List2->clear();
        m_items.clear();
        lblHelp->setText(kReadingHelp);
        at = 60;
        if (m_file.isEmpty())
            return; // a cancelled dialog: nothing more
        // An empty answer means the listing was bound; any other text is the reason for refusal
        // and is shown as it stands.
        if (const QString refusal = bindListingToRead(*Data2, m_file, QStringLiteral("tracklist")); !refusal.isEmpty()) {
            lblHelp->clear();
            say(refusal);
            return;
        }
        // The query has to be set before refresh(), which opens the recordset read below.
        Data2->setRecordSource(kErgItemsQuery);
        Hourglass busy;
        Data2->refresh();
        at = 70;
        Progress progress;
        dao::Recordset *rs = Data2->recordset();
        // One item per series and CD, the series compared as the run's "="
        // compares it (letter case ignored), first spelling kept.
        QSet<QString> seen;
        for (; rs && !rs->eof(); rs->moveNext()) {
            const ErgItem item = ergItemOf(rs->value(QStringLiteral("SERIES")), rs->value(QStringLiteral("CD")));
            // The zero character keeps the two parts apart: series "A1" with CD 2 and series "A"
            // with CD 12 would otherwise both give "A12". Seventeen significant digits are enough
            // to tell any two different doubles apart, while a whole number such as 12 stays "12".
            const QString key = dao::jettext::foldedText(item.series) + QChar(0) + QString::number(item.cd, 'g', 17);
            if (seen.contains(key)) {
                progress.breathe();
                continue;
            }
            seen.insert(key);
            const QString text = ergItemText(item);
            // The text shown is also the key, so a line chosen in List1 leads back to its series
            // and CD without being parsed.
            m_items.insert(text, item);
            addSorted(List1, text);
            progress.breathe();
        }
        busy.release();
        at = 100;
        cmdImport->show();
        lblHelp->setText(kSelectHelp);
    } catch (...) {
        readerFailed(*this, QStringLiteral("ERG"), currentError(), at.erl());
    }
}

void frmERG::cmdImport_Click()
{
    // The source is a local and lives just as long as the call to runImport.
    ErgSource source(*Data2, m_file, m_items);
    runImport(ergRun(), source);
}

// Called from catch handlers, where currentError() still has an error to describe; line is the
// step the handler had reached.
void frmERG::webMenuFailed(const QString &words, int line)
{
    const Error e = currentError();
    say(words + e.description() + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=") +
        blankLed(line) + QStringLiteral(" NOTIFY PROGRAMMER at ") + maker::supportEmail());
}

void frmERG::mnuERGgetracks_Click()
{
    Step at;
    try {
        const QString answer = services().dialogs->inputBox(
            QStringLiteral("If you have a connection to the Internet type yes  otherwise type  no "));
        // Blanks and letter case don't matter, so " YES " opens the page, but a plain "y" gets the
        // mail offer; the help menu accepts both forms.
        if (trimBlanks(answer).toLower() == QLatin1String("yes")) {
            at = 100;
            openThroughDesktop(maker::webSite() + kErgPath);
            return;
        }
        say(QStringLiteral("These listings can be mailed on CDROM to you. Contact us for the prices at ") +
            maker::supportEmail());
    } catch (...) {
        webMenuFailed(QStringLiteral("error in GET ERG TRACK LISTINGS   CONNECT TO WEBSITE ERG  program error  "),
                      at.erl());
    }
}

void frmERG::mnuHelpImport_Click()
{
    Step at;
    try {
        const QString answer = trimBlanks(services().dialogs->inputBox(QStringLiteral(
                                              "If you have a connection to the Internet type yes  otherwise type  no  "
                                              "as we will transfer you to the instructions for getting the track "
                                              "listings")))
                                   .toLower();
        if (answer == QLatin1String("yes") || answer == QLatin1String("y")) {
            at = 100;
            openThroughDesktop(maker::webSite() + kErgPath);
            return;
        }
        // Taking the host drops the scheme from the address, which leaves a short form the user
        // can write down.
        const QUrl site(maker::webSite());
        say(QStringLiteral("Please visit ") + site.host() + kErgPath +
            QStringLiteral("  when you get access to a computer with Internet access"));
    } catch (...) {
        webMenuFailed(QStringLiteral("error in GET ERG HELP FILE  CONNECT TO WEBSITE ERG  program error  "),
                      at.erl());
    }
}

} // namespace corvane
