// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/DjExportForm.h"
#include "app/shared/OpenCatalog.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/ui/LongRun.h"
#include "reports/DjExportSpec.h"
#include "reports/frmcrep.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

using namespace reports;

namespace {

// Builds and runs a window in which the user assigns a catalogue category to each field of an
// export. The kRows table drives it: a row ties a key such as "ARTIST=" to its caption and to the
// number of its combo box, and the lookups by key go through it. fillLists has to run before
// selectSaved or chosen, since it gives the boxes their entries. exportRun carries out the export
// it is handed, and m_progress is set while that runs. A close during the run becomes a cancel
// request, and exportRun unloads the window afterwards.
struct Row {
    const char *key;
    const char *caption;
    int combo;
};

// The rows from top to bottom.
constexpr Row kRows[] = {
    {"ARTIST=", "Artist =", 1},
    {"SONGTITLE=", "Song Title = ", 2},
    {"ALBUMTITLE=", "Album Title =", 13},
    {"TYPEOFMUSIC=", "Genre =", 4},
    {"DISCID=", "Item ID or Disc ID# = ", 5},
    {"TRACK=", "Track Number =", 6},
    {"TIME=", "Time = ", 8},
    {"YEAR=", "Year = ", 3},
    {"BPM=", "BPM = ", 7},
    {"MEDIA=", "Media = ", 9},
};

} // namespace

DjExportForm::DjExportForm(const QString &name, const QString &caption, const QString &linkCaption)
{
    setObjectName(name);
    setWindowTitle(caption);
    QWidget *b = body();
    auto *layout = new QVBoxLayout(b);

    m_top = new QHBoxLayout;
    cmdExit = named(new QPushButton(QStringLiteral("E&xit"), b), QStringLiteral("cmdExit"));
    lblwedjweb = named(new QLabel(linkCaption, b), QStringLiteral("lblwedjweb"));
    lblwedjweb->setCursor(Qt::PointingHandCursor);
    QFont link = lblwedjweb->font();
    link.setUnderline(true);
    lblwedjweb->setFont(link);
    // A QLabel has no clicked signal, so the click on the link is picked up in eventFilter.
    lblwedjweb->installEventFilter(this);
    m_top->addWidget(cmdExit);
    m_top->addStretch();
    m_top->addWidget(lblwedjweb);
    m_top->addStretch();
    layout->addLayout(m_top);

    layout->addWidget(named(new QLabel(QStringLiteral("These are the categories that will be EXPORTED to this format"), b),
                            QStringLiteral("lblHeading")));
    m_rows = new QGridLayout;
    // The place in the grid is counted separately from the combo number, as the two differ:
    // "ALBUMTITLE=" is in grid row 2 but uses combos[13] and the name Combo13.
    int row = 0;
    for (const Row &r : kRows) {
        auto *label = named(new QLabel(QString::fromLatin1(r.caption), b),
                            QStringLiteral("lblRow") + QString::number(r.combo));
        auto *combo = named(new QComboBox(b), QStringLiteral("Combo") + QString::number(r.combo));
        combo->setMinimumWidth(200);
        combos[r.combo] = combo;
        m_rows->addWidget(label, row, 0);
        m_rows->addWidget(combo, row, 1);
        ++row;
    }
    cmdSave = named(new QPushButton(QStringLiteral("&Save Export Specifications"), b), QStringLiteral("cmdSave"));
    m_rows->addWidget(cmdSave, 0, 4, 2, 1);
    layout->addLayout(m_rows);
    m_below = new QGridLayout;
    layout->addLayout(m_below);
    cmdWedjexport = named(new QPushButton(b), QStringLiteral("cmdWedjexport"));
    layout->addWidget(cmdWedjexport);
    layout->addStretch();
    Data1 = new dao::DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    resize(760, 520);

    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

void DjExportForm::addHelpButton(QPushButton *button)
{
    m_top->addWidget(button);
}

// The key must match exactly, including its letter case and the trailing equals sign: "ARTIST="
// gives 0, while "ARTIST" gives -1.
int DjExportForm::rowOf(const QString &key) const
{
    for (int i = 0; i < int(std::size(kRows)); ++i)
        if (key == QLatin1String(kRows[i].key))
            return i;
    return -1;
}

// Goes from the key through its row to the combo number, so "ALBUMTITLE=" gives row 2 and then
// combos[13]. An unknown key gives null.
QComboBox *DjExportForm::list(const QString &key) const
{
    const int row = rowOf(key);
    return row < 0 ? nullptr : combos[kRows[row].combo];
}

// Entry 0 is the "do not export" choice and -1 means that nothing is selected. Both come back as
// an empty string, as does an unknown key.
QString DjExportForm::chosen(const QString &key) const
{
    const QComboBox *box = list(key);
    if (!box || box->currentIndex() <= 0)
        return {};
    return box->currentText();
}

// Puts the "do not export" entry first, so category i of the catalogue sits at index i. Each call
// sets every box back to entry 0, so saved choices have to be selected after it.
void DjExportForm::fillLists()
{
    const AppState &s = state();
    QStringList entries{kDoNotExport};
    for (int i = 1; i <= s.fieldcount; ++i)
        entries << s.fieldname[i];
    for (const Row &r : kRows) {
        combos[r.combo]->clear();
        combos[r.combo]->addItems(entries);
        combos[r.combo]->setCurrentIndex(0);
    }
    bindToCatalog(*Data1);
}

// The key has to be one of kRows, because the box found for it is used without a test. A saved
// category that the catalogue does not have leaves the box as it was.
void DjExportForm::selectSaved(const QString &key, const ExportSpec &spec)
{
    const QString category = spec.value(key);
    if (category.isEmpty())
        return;
    QComboBox *box = list(key);
    // The match includes letter case, so a saved "artist" does not select "Artist".
    const int at = box->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        box->setCurrentIndex(at);
}

void DjExportForm::exportRun(const std::function<void(Progress &)> &run)
{
    // Events are handled during a run, so the export can be started again from the window. Such a
    // second call returns without doing anything.
    if (m_progress)
        return;
    // The window may be gone by the time the run returns, so the guard is asked before the members
    // are read below.
    FormGuard alive(this);
    {
        // The window keeps its input: the close box reaches it and stops
        // the run at its next event point.
        LongRun longRun(nullptr, LongRun::Pointer::AsIs);
        m_progress = &longRun.progress();
        longRun.progress().setDisplay([this](const Progress &p) { showProgress(p.step()); });
        run(longRun.progress());
        m_progress = nullptr;
    }
    // The close that was put off is made up for here, after LongRun has ended and m_progress is
    // null. With m_progress still set, Form_QueryUnload would refuse it again.
    if (alive && m_closeAfterRun) {
        m_closeAfterRun = false;
        Forms::unload(this, vbFormControlMenu);
    }
}

bool DjExportForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblwedjweb && event->type() == QEvent::MouseButtonRelease) {
        lblwedjweb_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void DjExportForm::openSite(const QString &address, const QString &errorLead)
{
    Hourglass busy;
    try {
        openThroughDesktop(address);
        doEvents();
    } catch (...) {
        // The busy pointer is released first so that it does not stay on while the message is
        // open.
        busy.release();
        const Error e = currentError();
        say(errorLead + e.description() + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=")
            + blankLed(10));
    }
}

void DjExportForm::offerHelp(const QString &path)
{
    const QString page = djsites::helpPage(path);
    const bool yes = askYes(QStringLiteral("Help for this section is on the Internet at ") + page + QChar(13)
                            + QStringLiteral("Do you want to go to the web page for help?"));
    if (yes) {
        Hourglass busy;
        try {
            openThroughDesktop(page);
        } catch (const Error &e) {
            busy.release();
            say(e.description() + QStringLiteral(" (") + page + QStringLiteral(")."));
        }
    }
    // Runs whichever way the question was answered, and also after a failed opening that was
    // reported above.
    doEvents();
}

void DjExportForm::cmdExit_Click()
{
    showMainWindow();
    Forms::unload(this);
}

void DjExportForm::Form_QueryUnload(int &cancel, int unloadMode)
{
    (void)unloadMode;
    // With no run in progress, cancel keeps its value and this method does not hold up the close.
    if (!m_progress)
        return;
    // Closing while an export runs: the run stops (the earlier file stays)
    // and the window closes when it has.
    m_closeAfterRun = true;
    m_progress->cancel();
    // Refusing this unload keeps the window in place for the run, whose progress display calls
    // back into it.
    cancel = 1;
}

// Shows the main window itself, so the way back does not depend on the Exit button having been
// used.
void DjExportForm::Form_Unload(int &cancel)
{
    (void)cancel;
    Data1->close();
    // A report designer that handed its rows over stays hidden until now.
    frmcrep::unloadLeftOver();
    showMainWindow();
}

} // namespace corvane
