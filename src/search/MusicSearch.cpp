// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/MusicSearch.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "platform/core/KeyCodes.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "search/SearchFiles.h"
#include "search/SearchKept.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace corvane::search {

namespace {

constexpr int kInvalidPropertyValue = 380;
// How often to look whether a count taken in the background is known: a
// cheap look, often enough that the line follows the count at once.
constexpr int kCompletingPollMs = 5;

// Walks box from its first entry to the entry whose text is wanted, one
// selection at a time as the program always did; a text that is no longer an
// entry runs past the last one.
void walkTo(QComboBox *box, const QString &wanted)
{
    selectEntry(box, 0);
    while (box->currentText() != wanted) {
        if (box->currentIndex() + 1 >= box->count())
            throw Error(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
        selectEntry(box, box->currentIndex() + 1);
    }
}

} // namespace

void selectEntry(QComboBox *box, int index)
{
    if (index < 0 || index >= box->count())
        throw Error(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QString renumberAccessWord()
{
    const auto &settings = services().settings;
    const QString fallback = QStringLiteral("qodvetanux");
    return settings ? settings->get(QStringLiteral("RenumberAccessWord"), fallback) : fallback;
}

MusicSearch::MusicSearch(SearchArea area) : a(std::move(area)) {}

MusicSearch::~MusicSearch() = default;

SearchFiles MusicSearch::files() const
{
    return SearchFiles(services().programFolder, state().dbbase);
}

SearchBoxes MusicSearch::readBoxes() const
{
    SearchBoxes b;
    b.category = a.Combo1->currentText();
    b.box1 = a.txtC->text();
    b.box2 = a.txtC2->text();
    b.secondCategory = a.Combo2->currentText();
    b.secondOperator = a.Combo3->currentText();
    b.sort1 = a.Combo4->currentText();
    b.sort2 = a.Combo5->currentText();
    return b;
}

void MusicSearch::searchit()
{
    search(/*wholeValue=*/false);
}

void MusicSearch::searchWholeValue()
{
    search(/*wholeValue=*/true);
}

void MusicSearch::search(bool wholeValue)
{
    AppState &st = state();
    Step at;
    try {
        at = 10;
        // Compared untrimmed: Enter trims the box first, the Search button does not.
        if (a.txtC->text() == renumberAccessWord())
            a.cmdrenum->setVisible(true);
        at = 20;
        a.main->DBGrid1().setCaption(a.main->gridCaption());
        SearchBoxes boxes = readBoxes();
        boxes.wholeValue = wholeValue;
        const SearchPlan plan = planSearch(st, boxes);
        a.txtC->setText(plan.box1);
        a.txtC2->setText(plan.box2);
        at = 25;
        if (!plan.warning.isEmpty())
            say(plan.warning);
        at = 30;
        const SearchFiles f = files();
        if (!f.firstSearchMarked()) {
            at = 40;
            f.markFirstSearch(services().clock->today());
            say(QStringLiteral("Note: After the search results display in the grid below you can CLICK on the name "
                               "of a column to sort the results"));
        }
        at = 100;
        if (plan.setQuery)
            st.sql[0] = plan.query;
        if (plan.setQueryWithoutOrder)
            st.sql[3] = plan.queryWithoutOrder;
        if (!plan.refusal.isEmpty())
            say(plan.refusal);
        if (plan.focusSecondCategory)
            a.Combo2->setFocus();
        at = 280;
        if (plan.resetSecondSort) {
            a.Combo5->setCurrentIndex(0);
            a.Combo5->setVisible(false);
        }
        if (plan.deleteSortFile) {
            at = 285;
            f.removeSortOptions(plan.category);
        } else if (plan.writeSortFile) {
            at = 290;
            f.writeSortOptions(plan.category, {plan.sortLine1, plan.sortLine2});
        }
        switch (plan.next) {
        case SearchPlan::Next::Stop:
            return;
        case SearchPlan::Next::NumberRange:
            at = 400;
            if (a.searchBPM)
                a.searchBPM();
            return;
        case SearchPlan::Next::DateRange:
            at = 500;
            if (a.searchdaterange)
                a.searchdaterange();
            return;
        case SearchPlan::Next::Bind:
            at = 1000;
            m_emptyBoxSearch = plan.box1.isEmpty();
            bind();
            return;
        }
    } catch (...) {
        const Error e = currentError();
        if (e.number() == dao::jeterr::NoCurrentRecord) {
            say(QStringLiteral("no results found"));
            return;
        }
        reportError(QStringLiteral("frmmusic.searchit"), e, at, QStringLiteral("QRY=") + st.sql[0]);
    }
}

void MusicSearch::bind()
{
    dao::DataControl &data = a.main->frmData();
    data.setRecordSource(state().sql[0]);
    data.refresh();
    if (m_listedAll) {
        m_listedAll = false;
        if (a.restoreLayout)
            a.restoreLayout();
    }
    const dao::Recordset *rs = data.recordset();
    if (!rs || (rs->bof() && rs->eof()))
        a.main->DBGrid1().setCaption(noResultsCaption(a.txtC->text()));
    numbersongs();
}

void MusicSearch::numbersongs()
{
    ++m_countFor; // a count line still to come for an earlier result is not written
    Step at;
    const bool emptyBoxSearch = std::exchange(m_emptyBoxSearch, false);
    try {
        at = 100;
        dao::Recordset *rs = a.main->frmData().recordset();
        if (!rs)
            return; // nothing bound: whoever bound it reported why
        if (rs->bof() && rs->eof()) {
            a.lblNumberSongs->setText(countLine(0));
            if (emptyBoxSearch && a.txtC->text().isEmpty()) {
                // List every song that has a value in the category instead.
                a.txtC->setText(QStringLiteral("*"));
                searchit();
            }
            return;
        }
        if (!rs->countKnown()) {
            // A large result shows its first screen first: the count is
            // taken in the background and its line written once the grid
            // has painted and the count is known; the window does not wait.
            a.lblNumberSongs->clear();
            rs->countInBackground();
            m_countSource = a.main->frmData().recordSource();
            countWhenWhole();
        } else {
            rs->moveLast();
            at = 200;
            a.lblNumberSongs->setText(countLine(rs->recordCount()));
        }
        if (kept().clearsearchflag == 1) {
            a.txtC->clear();
            a.txtC2->clear();
        }
        const auto alive = a.alive; // this object goes with the window
        doEvents();
        if (alive && !alive())
            return;
        at = 300;
        checkBoxColumns();
        if (dao::Recordset *now = a.main->frmData().recordset())
            now->moveFirst();
    } catch (...) {
        const Error e = currentError();
        if (e.number() == dao::jeterr::NoCurrentRecord && at == 100)
            return;
        reportError(QStringLiteral("frmmusic.numbersongs"), e, at, QStringLiteral("-"));
    }
}

void MusicSearch::countWhenWhole()
{
    if (!m_pending) {
        m_pending = std::make_unique<QObject>();
        // A new result in the data control (whoever refreshed it) has a
        // count of its own; the same query run again (a grid layout loaded
        // after the count began) is still the one being counted.
        QObject::connect(&a.main->frmData(), &dao::DataControl::refreshed, m_pending.get(), [this] {
            if (a.main->frmData().recordSource() != m_countSource)
                ++m_countFor;
        });
    }
    QTimer::singleShot(kCompletingPollMs, m_pending.get(), [this, countFor = m_countFor] {
        const auto alive = a.alive;
        if (countFor != m_countFor || (alive && !alive()))
            return;
        try {
            dao::Recordset *now = a.main->frmData().recordset();
            if (!now)
                return;
            now->countInBackground(); // nothing to do unless the query ran again
            if (now->completing() || !firstScreenShown()) {
                countWhenWhole();
                return;
            }
            a.lblNumberSongs->setText(countLine(now->fullCount()));
        } catch (...) {
            const Error e = currentError();
            if (e.number() != dao::jeterr::NoCurrentRecord)
                reportError(QStringLiteral("frmmusic.numbersongs"), e, 100, QStringLiteral("-"));
        }
    });
}

// The grid has painted the current result, or has no room on screen for
// its rows (hidden, squeezed to nothing, in a minimized window), so that
// nothing is to be painted first.
bool MusicSearch::firstScreenShown() const
{
    const DBGrid &grid = a.main->DBGrid1();
    if (grid.firstScreenPainted() || !grid.isVisible() || grid.window()->isMinimized())
        return true;
    const auto *view = grid.findChild<const QAbstractItemView *>(QStringLiteral("gridView"));
    return !view || view->viewport()->visibleRegion().isEmpty();
}

void MusicSearch::checkBoxColumns()
{
    const AppState &st = state();
    DBGrid &grid = a.main->DBGrid1();
    for (int c = 0; c < grid.columnCount(); ++c) {
        DBGridColumn &column = grid.columns(c);
        for (int i = 1; i <= st.fieldcount; ++i)
            if (st.fieldname[i] == column.dataField() && st.fieldtype[i] == QLatin1String("1"))
                column.setPresentation(PresentCheckBox);
    }
}

int MusicSearch::boxKeyPress(QLineEdit *box, int key)
{
    if (key == vbKeyEscape)
        box->clear();
    if (key == vbKeyReturn)
        box->setText(box->text().trimmed());
    if (key == vbKeyReturn && box->text() == QLatin1String("e"))
        services().programEnd->end(); // at once: the main window's closing steps do not run
    if (key == vbKeyReturn)
        searchit();
    if (key == vbKeyEscape) {
        box->clear();
        return 0;
    }
    return key == vbKeyReturn ? 0 : key;
}

int MusicSearch::txtC_KeyPress(int key)
{
    return boxKeyPress(a.txtC, key);
}

int MusicSearch::txtC2_KeyPress(int key)
{
    return boxKeyPress(a.txtC2, key);
}

void MusicSearch::Command4_Click()
{
    a.main->DBGrid1().setVisible(true);
    a.main->DBGrid1().setCaption(a.main->gridCaption());
    searchit();
    a.txtC->setFocus();
}

void MusicSearch::Command9_Click()
{
    AppState &st = state();
    try {
        DBGrid &grid = a.main->DBGrid1();
        grid.setCaption(a.main->gridCaption());
        grid.setVisible(true);
        a.main->frmData().setRecordSource(listAllQuery());
        // Every field of the table gets a column: the grid's columns follow the
        // new record set instead of the grid categories.
        grid.clearColumns();
        st.sql[3].clear();
        st.sql[0].clear();
        a.main->frmData().refresh();
        m_listedAll = true;
        numbersongs();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("ERROR in COMMAND9 ") + e.description());
    }
}

void MusicSearch::getsearchorder()
{
    const AppState &st = state();
    const SearchFiles f = files();
    const QString fallback = QStringLiteral("Song_Title");
    // A missing file gets the saved-category file written anew and its step
    // tried once more; a second miss is reported like any other failure.
    auto retryOnce = [&](auto &&read) {
        try {
            return read();
        } catch (const Error &e) {
            if (e.number() != err::FileNotFound)
                throw;
            f.writeSavedCategory(fallback);
            return read();
        }
    };
    Step at;
    try {
        const auto alive = a.alive;
        doEvents();
        if (alive && !alive())
            return;
        {
            const QSignalBlocker block(a.Combo1);
            a.Combo1->clear();
        }
        at = 205;
        const QStringList order = retryOnce([&] { return f.readCategoryOrder(); });
        at = 220;
        {
            const QSignalBlocker block(a.Combo1);
            // Names that are no longer categories are passed over.
            for (const QString &item : order)
                if (findCategory(st, item) != 0)
                    a.Combo1->addItem(item);
            a.Combo1->setCurrentIndex(-1);
        }
        at = 230;
        selectEntry(a.Combo1, 0);
        const QString saved = retryOnce([&] { return f.readSavedCategory(); });
        at = 100;
        while (a.Combo1->currentIndex() != a.Combo1->count() - 1) {
            if (a.Combo1->currentText() == saved)
                return;
            selectEntry(a.Combo1, a.Combo1->currentIndex() + 1);
        }
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.getsearchorder"), e, at, QStringLiteral("trouble getting search order"));
    }
}

void MusicSearch::Combo1_GotFocus()
{
    a.lblHelp->setText(QStringLiteral("Enter Item to search in box above and press ENTER"));
}

void MusicSearch::Combo1_LostFocus()
{
    try {
        // An empty box (the focus can pass through it before the load has
        // filled it) would wipe the category kept from the last run.
        if (!a.Combo1->currentText().isEmpty())
            files().writeSavedCategory(a.Combo1->currentText());
    } catch (...) {
        reportError(QStringLiteral("frmmusic.combo1.lostfocus"), currentError(), 0, QStringLiteral("-"));
    }
    const QString t = a.Combo1->currentText().trimmed();
    if (t == QLatin1String("BPM")) {
        a.lblHelp->setText(QStringLiteral("Enter BPM like  100-150 (starting#-ending#) or ###"));
        doEvents();
    } else if (t == QLatin1String("Year")) {
        a.lblHelp->setText(QStringLiteral("Enter Year range like  1971-1979 (starting#-ending#) or ####"));
        doEvents();
    } else {
        a.lblHelp->clear();
    }
}

void MusicSearch::Combo1_Click()
{
    const QString category = a.Combo1->currentText();
    if (category.isEmpty())
        return;
    Step at;
    try {
        at = 12;
        const SortOptions stored = files().readSortOptions(category);
        if (stored.first.isEmpty())
            return;
        at = 13;
        // "Sort option" with a capital S never matches what the searches
        // write, so a stored "sort option 2" is walked to like any entry.
        if (stored.first != QLatin1String("Sort option 1") && a.Combo4->currentText() != stored.first)
            walkTo(a.Combo4, stored.first);
        at = 14;
        if (stored.second != QLatin1String("Sort option 2") && !stored.second.isEmpty()
            && a.Combo5->currentText() != stored.second)
            walkTo(a.Combo5, stored.second);
    } catch (...) {
        const Error e = currentError();
        if (e.number() == err::FileNotFound && at == 12) {
            // No sort options kept for this category: back to none.
            if (a.Combo4->count() > 0)
                selectEntry(a.Combo4, 0);
            if (a.Combo5->count() > 0)
                selectEntry(a.Combo5, 0);
            a.Combo5->setVisible(false);
            return;
        }
        reportError(QStringLiteral("frmmusic.combo1.click"), e, at, QStringLiteral("none"));
    }
}

void MusicSearch::Combo4_Click()
{
    a.Combo5->setVisible(a.Combo4->currentText() != kSortOption1);
}

} // namespace corvane::search
