// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/frmxdji.h"

#include "app/shared/AppState.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/Trim.h"
#include "reports/DjExportSpec.h"
#include "reports/DjiExport.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

using namespace reports;

namespace {

// Names the saved mapping through catalogFile(); saving and loading both use it, so a new suffix
// would leave existing saved mappings unread.
const QString kSpecSuffix = QStringLiteral("_djix.txt");
// Both the caption of an empty filter label and the marker for no filter: filterCategory()
// compares the label's text with it, so a category with exactly this name would count as unset.
const QString kFilter1 = QStringLiteral("Filter #1");
const QString kFilter2 = QStringLiteral("Filter #2");
// Entry 0 of Combo10. The export tests the index and not this text, so it must stay the first
// item.
const QString kNoFilter = QStringLiteral("OPTIONAL FILTER");
// Written in place of an empty filter when saving, and turned back into the label's caption when
// loading.
const QString kNone = QStringLiteral("None");
const QString kFilter1Key = QStringLiteral("FILTER1=");
const QString kFilter2Key = QStringLiteral("FILTER2=");
const QString kAfterRun = QStringLiteral("Export dji text file");

// Restore order of the column lists, each with the step number that loadexportspec() reports as
// "line=" when that list fails. A failure on ALBUMTITLE= shows 500, by which time ARTIST= and
// SONGTITLE= have already been handled.
const struct {
    const char *key;
    int step;
} kRestore[] = {
    {"ARTIST=", 300}, {"SONGTITLE=", 400}, {"ALBUMTITLE=", 500}, {"TYPEOFMUSIC=", 600}, {"MEDIA=", 650},
    {"DISCID=", 700}, {"TRACK=", 800},     {"BPM=", 850},        {"TIME=", 900},        {"YEAR=", 950},
};

// The window's lists by the export run's order.
const char *const kListKeys[DjiLists] = {"ARTIST=", "SONGTITLE=", "ALBUMTITLE=", "TYPEOFMUSIC=", "DISCID=",
                                         "TRACK=",  "TIME=",      "YEAR=",       "BPM=",         "MEDIA="};

// A filter label's category: empty for its design caption.
QString filterCategory(const QLabel *label, const QString &none)
{
    // The label itself holds the filter, so each label has to be paired with its own caption. With
    // "Filter #2" showing and kFilter2 passed the result is empty; with kFilter1 passed, the
    // caption would come back as a category.
    return label->text() == none ? QString() : label->text();
}

} // namespace

frmxdji::frmxdji()
    : DjExportForm(QStringLiteral("frmxdji"),
                   QStringLiteral("Export to ") + djsites::djiAddress() + QStringLiteral(" format"),
                   QStringLiteral("Take me to the ") + djsites::djiAddress() + QStringLiteral(" website (click here)"))
{
    QWidget *b = body();
    cmdHelpDJI = named(new QPushButton(QStringLiteral("&Help/Howto"), b), QStringLiteral("cmdHelpDJI"));
    addHelpButton(cmdHelpDJI);
    lblwedjweb->setToolTip(QStringLiteral("CLICK to go to DJI website"));
    list(QStringLiteral("TYPEOFMUSIC="))->setToolTip(QStringLiteral("Type of music like Country Rock Pop ...."));
    // The labels are found by object name. If no label has that name the loop does nothing, so a
    // rename loses the tooltip without any error.
    for (QWidget *w : b->findChildren<QLabel *>(QStringLiteral("lblRow4")))
        w->setToolTip(QStringLiteral("Type of music like Country Rock Pop ...."));

    // The row is looked up by key, which keeps the buttons beside their list if the order of the
    // rows changes.
    const int genre = rowOf(QStringLiteral("TYPEOFMUSIC="));
    cmdf1 = named(new QPushButton(QStringLiteral("Filter1"), b), QStringLiteral("cmdf1"));
    cmdFilter2 = named(new QPushButton(QStringLiteral("Filter2"), b), QStringLiteral("cmdFilter2"));
    Command3 = named(new QPushButton(QStringLiteral("Clear filters"), b), QStringLiteral("Command3"));
    rows()->addWidget(cmdf1, genre, 2);
    rows()->addWidget(cmdFilter2, genre, 3);
    rows()->addWidget(Command3, genre, 4);
    const int year = rowOf(QStringLiteral("YEAR="));
    // These set the same two labels as the music type buttons, so each filter holds one category
    // and the last click wins.
    Command1 = named(new QPushButton(QStringLiteral("Filter1"), b), QStringLiteral("Command1"));
    Command2 = named(new QPushButton(QStringLiteral("Filter2"), b), QStringLiteral("Command2"));
    Command4 = named(new QPushButton(QStringLiteral("Clear filters"), b), QStringLiteral("Command4"));
    rows()->addWidget(Command1, year, 2);
    rows()->addWidget(Command2, year, 3);
    rows()->addWidget(Command4, year, 4);

    auto *heading = new QLabel(QStringLiteral("Filter 1 and 2 (optional)"), b);
    heading->setObjectName(QStringLiteral("lblFilterHeading"));
    lblFilter1 = new QLabel(kFilter1, b);
    lblFilter1->setObjectName(QStringLiteral("lblFilter1"));
    lblFilter2 = new QLabel(kFilter2, b);
    lblFilter2->setObjectName(QStringLiteral("lblFilter2"));
    below()->addWidget(heading, 0, 0);
    below()->addWidget(lblFilter1, 0, 1);
    below()->addWidget(lblFilter2, 0, 2);

    below()->addWidget(new QLabel(QStringLiteral("FILTER #1 : Where "), b), 1, 0);
    Combo10 = new QComboBox(b);
    Combo10->setObjectName(QStringLiteral("Combo10"));
    below()->addWidget(Combo10, 1, 1);
    below()->addWidget(new QLabel(QStringLiteral("Contains"), b), 1, 2);
    txtFilter = new QLineEdit(b);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    below()->addWidget(txtFilter, 1, 3);
    cmdH1 = named(new QPushButton(QStringLiteral("Help"), b), QStringLiteral("cmdH1"));
    below()->addWidget(cmdH1, 1, 4);
    cmdWedjexport->setText(QStringLiteral("Export to a dji text file"));

    // The lambdas drop the checked flag that clicked() passes, and having this window as context
    // ends the connections when it is destroyed.
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdWedjexport, &QPushButton::clicked, this, [this] { cmdWedjexport_Click(); });
    connect(cmdf1, &QPushButton::clicked, this, [this] { cmdf1_Click(); });
    connect(cmdFilter2, &QPushButton::clicked, this, [this] { cmdFilter2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(cmdH1, &QPushButton::clicked, this, [this] { cmdH1_Click(); });
    connect(cmdHelpDJI, &QPushButton::clicked, this, [this] { cmdHelpDJI_Click(); });
}

void frmxdji::Form_Load()
{
    // The lists must be filled before loadexportspec() runs, since it selects saved categories in
    // them.
    fillLists();
    const AppState &s = state();
    Combo10->clear();
    Combo10->addItem(kNoFilter);
    // Fields count from 1 up to and including fieldcount; only those with type code "10" are
    // offered for the contains filter.
    for (int i = 1; i <= s.fieldcount; ++i)
        if (s.fieldtype[i] == QLatin1String("10"))
            Combo10->addItem(s.fieldname[i]);
    // The contains filter is not part of the saved mapping, so each load starts without one.
    Combo10->setCurrentIndex(0);
    loadexportspec();
}

void frmxdji::loadexportspec()
{
    // Declared outside the try so that the handler can still read the last step reached.
    Step at;
    try {
        at = 100;
        const ExportSpec spec =
            readExportSpec(state().catalogFile(kSpecSuffix), columnKeys() + QStringList{kFilter1Key, kFilter2Key});
        at = 200;
        // With no saved mapping, the lists stay as fillLists() left them and the filter labels
        // keep their text.
        if (!spec.found)
            return;
        at = 260;
        const QString f1 = spec.value(kFilter1Key);
        // A missing value and "None" both bring back the caption, which filterCategory() later
        // reads as no filter.
        lblFilter1->setText(f1.isEmpty() || f1 == kNone ? kFilter1 : f1);
        at = 270;
        const QString f2 = spec.value(kFilter2Key);
        lblFilter2->setText(f2.isEmpty() || f2 == kNone ? kFilter2 : f2);
        for (const auto &r : kRestore) {
            at = r.step;
            selectSaved(QString::fromLatin1(r.key), spec);
        }
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("DJI error in matching up the current data for this export ") + e.description()
            + QStringLiteral(" line=") + blankLed(at.erl()) + QStringLiteral(" err=") + blankLed(e.number()));
    }
}

void frmxdji::cmdSave_Click()
{
    try {
        QList<QPair<QString, QString>> lines;
        int mapped = 0;
        for (const QString &key : columnKeys())
            if (const QString category = chosen(key); !category.isEmpty()) {
                // Only columns with a chosen category get a line, while the two filter lines below
                // are written every time.
                lines << qMakePair(key, category);
                ++mapped;
            }
        const QString f1 = filterCategory(lblFilter1, kFilter1);
        const QString f2 = filterCategory(lblFilter2, kFilter2);
        lines << qMakePair(kFilter1Key, f1.isEmpty() ? kNone : f1);
        lines << qMakePair(kFilter2Key, f2.isEmpty() ? kNone : f2);
        writeExportSpec(state().catalogFile(kSpecSuffix), lines);
        if (mapped <= 6)
            say(QStringLiteral("Export format saved"));
        else
            say(QStringLiteral("ERROR.  ONLY a maximum of 6 categories can be exported at a time (2) must be artist "
                               "and song title"));
    } catch (...) {
        const Error e = currentError();
        // No steps are tracked while saving, so the line number shown is a fixed 0.
        say(QStringLiteral("dji export specification saving error      ") + e.description()
            + QStringLiteral("    err=") + blankLed(e.number()) + QStringLiteral("  line=") + blankLed(0));
    }
}

void frmxdji::setFilter(QLabel *label, const QString &key, const QString &none)
{
    // Takes the category now selected in the list for this key. A later change in that list does
    // not reach the label until the button is clicked again, and an empty choice clears the
    // filter.
    const QString category = chosen(key);
    label->setText(category.isEmpty() ? none : category);
}

void frmxdji::cmdf1_Click()
{
    setFilter(lblFilter1, QStringLiteral("TYPEOFMUSIC="), kFilter1);
}

void frmxdji::cmdFilter2_Click()
{
    setFilter(lblFilter2, QStringLiteral("TYPEOFMUSIC="), kFilter2);
}

void frmxdji::Command1_Click()
{
    setFilter(lblFilter1, QStringLiteral("YEAR="), kFilter1);
}

void frmxdji::Command2_Click()
{
    setFilter(lblFilter2, QStringLiteral("YEAR="), kFilter2);
}

// Shared by both Clear buttons: either one resets both filters, whichever row set them. Combo10
// and its text stay as they are.
void frmxdji::clearFilters()
{
    lblFilter1->setText(kFilter1);
    lblFilter2->setText(kFilter2);
}

void frmxdji::Command3_Click()
{
    clearFilters();
}

void frmxdji::Command4_Click()
{
    clearFilters();
}

void frmxdji::cmdH1_Click()
{
    say(QStringLiteral(
        "The filter function is great for filtering your songs when you create a field for example called HIT and "
        "then place y in that box every time you mark a song as a hit. Then when you filter on HIT contains the "
        "letter y, then this filter will only export the hits to the DJI website!  This only affects the data that "
        "comes from CORVANE to the DJI export file (not the filters on their site)"));
}

void frmxdji::cmdHelpDJI_Click()
{
    offerHelp(QStringLiteral("/dji.htm"));
}

void frmxdji::lblwedjweb_Click()
{
    openSite(djsites::djiLink() + QStringLiteral("?=corvane"),
             QStringLiteral("error in connecting to ") + djsites::djiAddress()
                 + QStringLiteral(" website.   Try typing it directly into your browser window    ERROR INFORMATION "));
}

void frmxdji::cmdWedjexport_Click()
{
    // Ignores a click while an export is still running, so a second run can't start on the same
    // Data1.
    if (running())
        return;
    DjiChoice choice;
    // Lists are passed by position, so kListKeys must keep the order DjiExport expects; swapping
    // two keys would export one column's category as another's.
    for (int l = 0; l < DjiLists; ++l)
        choice.lists[l] = chosen(QString::fromLatin1(kListKeys[l]));
    choice.filter1 = filterCategory(lblFilter1, kFilter1);
    choice.filter2 = filterCategory(lblFilter2, kFilter2);
    // Index 0 is the "OPTIONAL FILTER" entry and -1 means no selection; both leave
    // containsCategory empty. With a real category the trimmed text is put back in the box, so
    // what is shown is what gets searched for.
    if (Combo10->currentIndex() > 0) {
        choice.containsCategory = Combo10->currentText();
        txtFilter->setText(trimBlanks(txtFilter->text()));
    }
    choice.containsValue = txtFilter->text();
    // The window may be gone by the time the run returns, so the result is kept in locals and the
    // guard is checked before any member is touched.
    FormGuard alive(this);
    // Starts as Refused so that a run that ends before setting an outcome is treated as nothing
    // exported.
    DjiExport::Outcome outcome = DjiExport::Outcome::Refused;
    long long songs = 0;
    exportRun([&](Progress &progress) {
        DjiExport run(*Data1, progress);
        outcome = run.run(choice);
        songs = run.songs();
    });
    // The guard has to be tested first; the lines after this use the window's widgets.
    if (!alive || outcome == DjiExport::Outcome::Refused || outcome == DjiExport::Outcome::NoSongs)
        return;
    // Reached by every other outcome, including those that did not write the file; only Written
    // goes on to the title and the offer to open.
    cmdWedjexport->setText(kAfterRun);
    if (outcome != DjiExport::Outcome::Written)
        return;
    setWindowTitle(QStringLiteral("Export to DJI format completed with ") + numText(songs)
                   + QStringLiteral(" items exported"));
    offerToOpen(DjiExport::file());
}

void frmxdji::showProgress(const QString &text)
{
    // Empty text ends the progress display: the button gets its after-run caption, while the
    // window title keeps the last progress text.
    if (text.isEmpty()) {
        cmdWedjexport->setText(kAfterRun);
        return;
    }
    cmdWedjexport->setText(text);
    setWindowTitle(text);
}

} // namespace corvane
