// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print's columns: adding, removing and moving them, and the
// layout files that keep them ("Save the layout", the layout applied at the
// window's opening, "Remove all layout formatting").
#include "reports/frmSimplePrint.h"

#include "app/shared/AppState.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/MenuFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <numeric>

namespace corvane {

namespace {

// Changes which columns the quick print's grid shows and in what order, and stores and restores
// that layout. Adding and removing edit a copy of the current query and pass it to requery or
// holdQuery, which also put the query text in state().sql[0]. Moving a column touches only its
// display order in the grid, not the query, so saving walks the columns by that order. On loading,
// the wrap setting decides whether the column file is read at all, and its entries go to the
// grid's columns by position.
QStringList categoryNames()
{
    const AppState &s = state();
    QStringList names;
    for (int i = 1; i <= s.fieldcount; ++i)
        names << s.fieldname[i];
    return names;
}

// Runs parallel to categoryNames: both walk 1 to fieldcount, so category 1 lands at index 0 in
// both lists. typeCodeOf is given the pair and depends on the two staying in step.
QStringList categoryTypes()
{
    const AppState &s = state();
    QStringList types;
    for (int i = 1; i <= s.fieldcount; ++i)
        types << s.fieldtype[i];
    return types;
}

// The grid's columns in the order they are shown, left first.
std::vector<int> displayOrder(const DBGrid &grid)
{
    // Sorts column indexes by their place on screen. If columns 0, 1 and 2 have the orders 2, 0
    // and 1, the result is 1, 2, 0: grid column 1 is shown first.
    std::vector<int> order(size_t(grid.columnCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&grid](int a, int b) { return grid.columns(a).order() < grid.columns(b).order(); });
    return order;
}

} // namespace

// Lists the columns by grid index under their field names, because cmdRem_Click removes by that
// text. Combo1_Click is called at the end so that a choice made in code has the same follow-up as
// a click.
void frmSimplePrint::fillCombo1()
{
    Combo1->clear();
    for (int i = 0; i < grid1->columnCount(); ++i)
        Combo1->addItem(grid1->columns(i).dataField());
    if (Combo1->count() > 0)
        Combo1->setCurrentIndex(0);
    Combo1_Click();
}

// Reads font and text colour from column 0 before the run and puts them on the columns that exist
// after it, so an added column matches the others. A grid without columns falls back to the
// default font and the window text colour. If the run throws, sql[0] is not changed.
void frmSimplePrint::requery(const reports::SimplePrintQuery &next)
{
    DBGridFont font;
    int foreColor = vbcolor::WindowText;
    if (grid1->columnCount() > 0) {
        font = grid1->columns(0).font();
        foreColor = grid1->columns(0).foreColor();
    }
    m_data->run(next);
    state().sql[0] = query().text();
    for (int i = 0; i < grid1->columnCount(); ++i) {
        grid1->columns(i).setFont(font);
        grid1->columns(i).setForeColor(foreColor);
    }
}

// Here sql[0] moves ahead of the grid: it already holds the text of a query that has not been run.
void frmSimplePrint::holdQuery(const reports::SimplePrintQuery &next)
{
    m_data->hold(next);
    state().sql[0] = query().text();
}

void frmSimplePrint::cmdAddField_Click()
{
    FormGuard alive(this);
    const QString x = Combo3->currentText();
    try {
        // Edits go to a copy, so leaving before requery or holdQuery keeps the current query as it
        // was.
        reports::SimplePrintQuery next = query();
        switch (reports::checkAdd(next, x)) {
        case reports::AddCheck::Nothing:
            return;
        case reports::AddCheck::AlreadyThere:
            // Every category was listed: this one is now the list, shown
            // at the next add or removal.
            holdQuery(next);
            say(QStringLiteral("Already in there or it is the first category added."));
            return;
        case reports::AddCheck::AskSide:
            break;
        }
        const bool leftmost =
            askYes(QStringLiteral("Add ") + x + QStringLiteral(" to the leftmost position or NO = put it on the rightmost position"));
        if (!alive)
            return;
        reports::addColumn(next, x, leftmost);
        requery(next);
        // Appended rather than rebuilt through fillCombo1, so the name comes last in the list even
        // when its column went to the left. The list order need not match the grid, since removal
        // goes by name.
        Combo1->addItem(x);
        if (!leftmost)
            say(QStringLiteral("added ") + x + QStringLiteral(" to the far right side of the grid data below"));
    } catch (...) {
        // The query and the grid stay as they were.
        const Error e = currentError();
        say(QStringLiteral("error ADDING a column on simple printout ") + e.description());
    }
}

void frmSimplePrint::cmdRem_Click()
{
    FormGuard alive(this);
    const QString x = Combo1->currentText();
    if (x.isEmpty())
        return;
    // Stays disabled while the query or a message is up, so a second click cannot start another
    // removal. The paths below enable it again if the form still exists.
    cmdRem->setEnabled(false);
    try {
        reports::SimplePrintQuery next = query();
        switch (reports::removeColumn(next, x, categoryNames())) {
        case reports::RemoveResult::Nothing:
            break;
        case reports::RemoveResult::AlreadyRemoved:
            holdQuery(next);
            say(QStringLiteral("already removed"));
            break;
        case reports::RemoveResult::OnlyColumn:
            say(QStringLiteral("you need to add another category before you can delete this one"));
            break;
        case reports::RemoveResult::Removed:
            requery(next);
            // The list is rebuilt from the columns the new query produced, which also selects its
            // first entry.
            fillCombo1();
            break;
        }
    } catch (...) {
        const Error e = currentError();
        if (alive)
            cmdRem->setEnabled(true);
        say(QStringLiteral("error removing a column on simple printout ") + e.description());
        return;
    }
    if (alive)
        cmdRem->setEnabled(true);
}

void frmSimplePrint::grid1_MouseDown(int button, int shift, double x, double y)
{
    (void)shift;
    (void)x;
    (void)y;
    if (button != DBGrid::RightButton)
        return;
    try {
        // Both moves start disabled, so the ends of the grid offer only the possible one. With
        // four columns, place 0 can go right, place 3 can go left, and places 1 and 2 can go both
        // ways.
        mnuRCLeft->setEnabled(false);
        mnuRCRight->setEnabled(false);
        const int c = grid1->col();
        if (c < 0)
            return; // no column to move
        const DBGridColumn &column = grid1->columns(c);
        // c is the column's index and p its place on screen. After a move the two can differ, so
        // the limits are tested against p.
        const int p = column.order();
        if (p > 0) {
            mnuRCLeft->setText(QStringLiteral("Move ") + column.name() + QStringLiteral(" to the LEFT"));
            mnuRCLeft->setEnabled(true);
        }
        if (p < grid1->columnCount() - 1) {
            mnuRCRight->setText(QStringLiteral("Move ") + column.name() + QStringLiteral(" to the RIGHT"));
            mnuRCRight->setEnabled(true);
        }
        popupOnScreen(mnuRC, QCursor::pos());
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error ") + e.description());
    }
}

void frmSimplePrint::moveCurrentColumn(int step)
{
    const int c = grid1->col();
    if (c < 0)
        return;
    DBGridColumn &column = grid1->columns(c);
    const int p = column.order();
    // The limits are checked here as well as in the menu: with four columns, p = 3 and step = 1
    // give 4, which is above 3, and nothing moves.
    if (p + step >= 0 && p + step <= grid1->columnCount() - 1)
        column.setOrder(p + step);
}

void frmSimplePrint::mnuRCLeft_Click()
{
    try {
        moveCurrentColumn(-1);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("left column move error ") + e.description());
    }
}

void frmSimplePrint::mnuRCRight_Click()
{
    try {
        moveCurrentColumn(1);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("right column move error ") + e.description());
    }
}

void frmSimplePrint::cmdSaveThis_Click()
{
    Hourglass hourglass;
    // Declared outside the try so that the error message can give the number of columns gathered
    // before the failure.
    QList<reports::SimplePrintColumn> columns;
    try {
        // Written in the order the columns are shown, so moves are kept.
        const QStringList names = categoryNames();
        const QStringList types = categoryTypes();
        for (int i : displayOrder(*grid1)) {
            const DBGridColumn &c = grid1->columns(i);
            reports::SimplePrintColumn saved;
            saved.width = c.width();
            saved.dataField = c.dataField();
            saved.typeCode = reports::typeCodeOf(c.dataField(), names, types);
            saved.fontName = c.font().name;
            saved.fontSize = c.font().size;
            saved.bold = c.font().bold;
            saved.backColor = c.backColor();
            saved.foreColor = c.foreColor();
            columns << saved;
        }
        reports::saveSimplePrintLayout(files(), grid1->rowHeight(), columns, query().orderPart(),
                                       chkwraptext->isChecked());
    } catch (...) {
        const Error e = currentError();
        // Released before the message, so the wait pointer does not stay up while the user reads
        // it.
        hourglass.release();
        grid1->setEnabled(true);
        say(QStringLiteral("program error FRMSIMPLEPRINT.CMDSAVETHIS.click ") + e.description() + QStringLiteral(" y=")
            + blankLed(int(columns.size())));
    }
}

void frmSimplePrint::cmdRemove_Click()
{
    try {
        // The files go first, so the next opening finds no layout to apply; unloading comes last
        // because the form may not be used after it.
        reports::removeSimplePrintLayout(files());
        say(QStringLiteral("This screen will exit to reset the grid"));
        Forms::unload(this);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("ERROR ") + e.description());
    }
}

void frmSimplePrint::loadlayout()
{
    std::optional<bool> wrap;
    try {
        wrap = reports::readWrapSetting(files().settings);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("ERROR ") + e.description());
        return;
    }
    if (!wrap)
        return; // nothing saved: the column layout is not applied either
    // A stored "no wrap" changes nothing here but still lets importcol run; only a missing setting
    // ends the load above.
    if (*wrap) {
        chkwraptext->setChecked(true);
        // setChecked emits no clicked signal, so the handler is called to put the wrap on the
        // columns.
        chkwraptext_Click();
    }
    importcol();
}

void frmSimplePrint::importcol()
{
    auto failed = [](const Error &e) {
        say(QStringLiteral("program error importing columns in frmcrep.form   importcol sub    ") + e.description()
            + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(0));
    };
    reports::SimplePrintColumnLayout layout;
    try {
        layout = reports::readColumnLayout(files().columnLayout);
    } catch (...) {
        const Error e = currentError();
        // A missing column file passes silently and other read errors are reported; either way the
        // grid keeps the columns the query made.
        if (e.number() != err::FileNotFound)
            failed(e);
        return;
    }
    grid1->refresh();
    int i = 0;
    // Entry i goes to grid column i, whatever field that column shows now, and brings its own
    // field along. A layout saved as C, A, B therefore fills columns 0, 1 and 2 with C, A and B,
    // which restores the moves without setting any display order.
    for (const reports::SimplePrintColumn &c : layout.columns) {
        // With more saved entries than grid columns, those already applied stay and the row height
        // is not set.
        if (i >= grid1->columnCount()) {
            say(QStringLiteral("program error   importcol sub     ") + runtimeErrorText(err::SubscriptOutOfRange)
                + QStringLiteral("   YOU MAY HAVE CHANGED THE CATEGORIES THAT THIS REPORT USES.  PLEASE DELETE THE "
                                 "REPORT AND RE-CREATE IT"));
            return;
        }
        DBGridColumn &column = grid1->columns(i);
        if (c.hidden())
            column.setVisible(false);
        column.setWidth(c.width);
        // A stored field the query lacks (a name the file could not hold
        // whole) leaves the column on its own field, which shows its values.
        const dao::Recordset *rs = Data1->recordset();
        // Without a recordset to check against, the stored field is taken as it is.
        if (!rs || rs->fieldIndex(c.dataField) >= 0)
            column.setDataField(c.dataField);
        if (c.checkBoxes())
            column.setPresentation(PresentCheckBox);
        column.setFont(DBGridFont{c.fontName, c.fontSize, c.bold});
        column.setBackColor(c.backColor);
        column.setForeColor(c.foreColor);
        ++i;
    }
    // Reported only after the loop, so the columns read before the error are applied; the row
    // height is then left alone.
    if (layout.error) {
        failed(*layout.error);
        return;
    }
    grid1->setRowHeight(layout.rowHeight);
}

} // namespace corvane
