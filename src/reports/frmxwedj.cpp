// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/frmxwedj.h"

#include "app/shared/AppState.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "reports/DjExportSpec.h"
#include "reports/WedjExport.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace corvane {

using namespace reports;

namespace {

// Moves the column matching between three places: the window's lists, a specification file per
// catalogue, and the export run. Loading the form fills the lists and then selects the saved
// categories in them; saving writes the chosen pairs back under the same keys. The export reads
// the lists as they stand, so a matching that was not saved is still used. Which songs go out
// depends on the shared query state().sql[0], which a column-header sort in the search grid also
// replaces.
const QString kSpecSuffix = QStringLiteral("_wedjx.txt");
// Set both by showProgress and at the end of a run, so whichever comes last leaves the same
// caption on the button.
const QString kAfterRun = QStringLiteral("Export wedj.txt file");

// The keys as loadexportspec restores them, with the number an error names.
const struct {
    const char *key;
    // Copied into the Step before its key is restored, so a failure while selecting the BPM=
    // category is reported as line= 850.
    int step;
} kRestore[] = {
    {"ARTIST=", 300},      {"SONGTITLE=", 400}, {"ALBUMTITLE=", 500}, {"TYPEOFMUSIC=", 600}, {"MEDIA=", 650},
    {"DISCID=", 700},      {"TRACK=", 800},     {"BPM=", 850},        {"TIME=", 900},        {"YEAR=", 950},
};

} // namespace

frmxwedj::frmxwedj()
    : DjExportForm(QStringLiteral("frmxwedj"),
                   QStringLiteral("Export to ") + djsites::wedjName() + QStringLiteral(" format"),
                   QStringLiteral("Take me to the ") + djsites::wedjName()
                       + QStringLiteral(" website (click here)"))
{
    cmdHelpWedj = new QPushButton(QStringLiteral("&Help/Howto"), body());
    cmdHelpWedj->setObjectName(QStringLiteral("cmdHelpWedj"));
    addHelpButton(cmdHelpWedj);
    auto *hint = new QLabel(QStringLiteral("Usually you will match Artist = Artist  "), body());
    hint->setObjectName(QStringLiteral("lblHintArtist"));
    // The row is looked up by key, which keeps the hint beside its own list wherever columnKeys
    // places it.
    rows()->addWidget(hint, rowOf(QStringLiteral("ARTIST=")), 2);
    auto *idHint = new QLabel(QStringLiteral("Match to ID here"), body());
    idHint->setObjectName(QStringLiteral("lblHintId"));
    rows()->addWidget(idHint, rowOf(QStringLiteral("DISCID=")), 2);
    cmdWedjexport->setText(QStringLiteral("Export to a wedj.txt file"));

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdWedjexport, &QPushButton::clicked, this, [this] { cmdWedjexport_Click(); });
    connect(cmdHelpWedj, &QPushButton::clicked, this, [this] { cmdHelpWedj_Click(); });
}

void frmxwedj::Form_Load()
{
    fillLists();
    loadexportspec();
}

void frmxwedj::loadexportspec()
{
    Step at;
    try {
        at = 100;
        const ExportSpec spec = readExportSpec(state().catalogFile(kSpecSuffix), columnKeys());
        at = 200;
        // Nothing was saved for this catalogue yet: the lists stay as fillLists left them and no
        // message appears.
        if (!spec.found)
            return;
        for (const auto &r : kRestore) {
            at = r.step;
            selectSaved(QString::fromLatin1(r.key), spec);
        }
    } catch (...) {
        // An error ends the loop, so rows before the failing key keep their restored category and
        // later ones are not tried.
        const Error e = currentError();
        say(QStringLiteral("error in matching up the current data for this export ") + e.description()
            + QStringLiteral(" line=") + blankLed(at.erl()) + QStringLiteral(" err=") + blankLed(e.number()));
    }
}

void frmxwedj::cmdSave_Click()
{
    try {
        QList<QPair<QString, QString>> lines;
        // Columns without a category are left out of the file; with nothing chosen an empty list
        // is written.
        for (const QString &key : columnKeys())
            if (const QString category = chosen(key); !category.isEmpty())
                lines << qMakePair(key, category);
        writeExportSpec(state().catalogFile(kSpecSuffix), lines);
        say(QStringLiteral("SAVED"));
    } catch (...) {
        const Error e = currentError();
        // No steps are counted while saving, so the line number is 0 wherever the failure
        // happened.
        say(QStringLiteral("wedj export specification saving error      ") + e.description()
            + QStringLiteral("    err=") + blankLed(e.number()) + QStringLiteral("  line=") + blankLed(0));
    }
}

void frmxwedj::cmdWedjexport_Click()
{
    if (running())
        return;
    WedjChoice choice;
    for (int c = 0; c < WedjColumns; ++c)
        choice[c] = chosen(wedjKey(c));
    // The window can be gone by the time exportRun returns, so the guard is asked before any
    // member is touched.
    FormGuard alive(this);
    // Starting from Refused means that a run which ends before run.run returns a result leaves the
    // caption alone and offers no file.
    WedjExport::Outcome outcome = WedjExport::Outcome::Refused;
    exportRun([&](Progress &progress) {
        WedjExport run(*Data1, progress);
        outcome = run.run(choice, state().sql[0]);
    });
    if (!alive || outcome == WedjExport::Outcome::Refused || outcome == WedjExport::Outcome::NoSongs)
        return;
    cmdWedjexport->setText(kAfterRun);
    // Other outcomes that get this far change the caption but offer no file to open.
    if (outcome == WedjExport::Outcome::Written)
        offerToOpen(WedjExport::file());
}

void frmxwedj::showProgress(const QString &text)
{
    // The countdown while the run writes; its end (an empty text) gives
    // the button's caption after a run.
    cmdWedjexport->setText(text.isEmpty() ? kAfterRun : text);
}

void frmxwedj::cmdHelpWedj_Click()
{
    offerHelp(QStringLiteral("/wedj.htm"));
}

void frmxwedj::lblwedjweb_Click()
{
    openSite(djsites::wedjAddress() + QStringLiteral("?=corvane"),
             QStringLiteral("error in connecting to ") + djsites::wedjName()
                 + QStringLiteral("   Try typing it directly into your browser window    ERROR INFORMATION "));
}

} // namespace corvane
