// SPDX-License-Identifier: GPL-3.0-or-later
// DBGrid: the current cell, editing through the recordset, deleting,
// dragging, exports and key codes.
#include "platform/grid/DBGrid.h"

#include "platform/core/Services.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace corvane {

namespace {
const QString Source = QStringLiteral("DBGrid");
} // namespace

// --- current cell ----------------------------------------------------------

int DBGrid::row() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DBGrid::setRow(int row)
{
    // Goes through rowCount(), which finishes the count, so a row the model has not reached yet is
    // accepted.
    if (row < 0 || row >= rowCount())
        throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid row number"), Source);
    const int c = std::max(col(), 0);
    if (c >= m_model->columnCount())
        return;
    // Not wrapped in m_applying: this counts as a move by the user, so the recordset follows and
    // rowColChange is raised.
    m_view->setCurrentIndex(m_model->index(row, c));
    m_view->scrollTo(m_model->index(row, c));
}

int DBGrid::col() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.column() : -1;
}

void DBGrid::setCol(int col)
{
    checkIndex(col);
    // With no current row the first one is taken; a grid without rows is left as it is, without an
    // error.
    const int r = row() >= 0 ? row() : 0;
    if (r >= rowCount() || col >= m_model->columnCount())
        return;
    m_view->setCurrentIndex(m_model->index(r, col));
}

QString DBGrid::text() const
{
    return col() >= 0 ? columnText(col()) : QString();
}

void DBGrid::setText(const QString &text)
{
    if (col() >= 0)
        setColumnText(col(), text);
}

QString DBGrid::columnText(int column) const
{
    // While beforeColUpdate runs, a handler reads the text about to be stored instead of the
    // cell's present one.
    if (m_editPending && column == m_pendingColumn)
        return m_pendingText;
    return row() >= 0 ? cellText(row(), column) : QString();
}

void DBGrid::setColumnText(int column, const QString &text)
{
    // A handler of beforeColUpdate that sets the text changes the value under way: after "abc" is
    // typed and the handler sets "ABC", storeEdit() stores "ABC". Calling storeEdit() here would
    // start a second edit inside the first.
    if (m_editPending && column == m_pendingColumn) {
        m_pendingText = text;
        return;
    }
    if (row() >= 0)
        storeEdit(row(), column, QVariant(text));
}

QVariant DBGrid::columnValue(int column) const
{
    // The pending value is given as text, not in the field's type.
    if (m_editPending && column == m_pendingColumn)
        return m_pendingText;
    return row() >= 0 ? cellValue(row(), column) : QVariant();
}

void DBGrid::syncToRecordset()
{
    dao::Recordset *rs = recordset();
    if (!rs || m_model->columnCount() == 0)
        return;
    int pos = -1;
    try {
        pos = rs->absolutePosition();
    } catch (const Error &) {
        // Without a readable position the current cell stays where it is.
        return;
    }
    if (pos < 0)
        return;
    if (pos >= m_model->rowCount() && pos >= rowCount()) // counts only when the row lies past the first rows
        return;
    // Keeps onCurrentChanged() from sending the move back to the recordset it came from.
    m_applying = true;
    const QModelIndex i = m_model->index(pos, std::max(col(), 0));
    m_view->setCurrentIndex(i);
    m_view->scrollTo(i);
    m_applying = false;
    // onCurrentChanged() was held off, so the row is noted here; otherwise the next move would
    // report the wrong row as left.
    m_lastRow = pos;
}

void DBGrid::followRecordset()
{
    dao::Recordset *rs = recordset();
    if (!rs)
        return;
    try {
        const int pos = rs->absolutePosition();
        // Syncs only on a difference, so a recordset that did not move causes no scrolling.
        if (pos >= 0 && pos != row())
            syncToRecordset();
    } catch (const Error &) {
    }
}

void DBGrid::onCurrentChanged(int row, int col)
{
    // Comes before the m_applying test, so moves made by the grid itself drop the picked row too.
    if (row != m_selectorRow)
        m_selectorRow = -1;
    if (m_applying)
        return;
    if (row >= 0 && row != m_lastRow) {
        if (dao::Recordset *rs = recordset()) {
            try {
                // The recordset moves before rowColChange is raised, so a handler reads the new
                // record. When the move fails the view keeps its row and the event still comes.
                rs->setAbsolutePosition(row);
            } catch (const Error &) {
            }
        }
    }
    if (row != m_lastRow || col != m_lastCol) {
        // The members are updated before the signal, so a handler that moves the cell again is
        // compared with the new position, not the old one.
        const int lastRow = m_lastRow, lastCol = m_lastCol;
        m_lastRow = row;
        m_lastCol = col;
        emit rowColChange(lastRow, lastCol);
    }
}

// --- editing -----------------------------------------------------------------

namespace {
bool textIsTrue(const QString &t)
{
    const QString s = t.trimmed().toLower();
    return s == u"true" || s == u"-1" || s == u"1" || s == u"yes" || s == u"on";
}
} // namespace

// Returns true when the value was stored or did not differ, false when it was refused, cancelled
// or failed.
bool DBGrid::storeEdit(int row, int column, const QVariant &value)
{
    dao::Recordset *rs = recordset();
    const int fi = m_model->fieldIndex(column);
    // Row numbers belong to the model's recordset; if the control already has another one, the
    // same number would hit a different record. A negative field index is a column without a field
    // in the result.
    if (!m_allowUpdate || !rs || rs != m_model->recordset() || fi < 0 || row < 0 || row >= rowCount())
        return false;
    const bool boolIn = value.typeId() == QMetaType::Bool;
    const QVariant old = m_model->value(row, column);
    const QString newText = boolIn ? valueText(value, ValueFormat::Grid) : value.toString();
    // Compared as the grid shows it, so leaving a cell untouched starts no edit. An old Null
    // counts as unchanged only when the new text is empty.
    if (newText == valueText(old, ValueFormat::Grid) && (old.isValid() || newText.isEmpty()))
        return true; // nothing changed: nothing to store

    // From here until the signal returns, columnText(), setColumnText() and columnValue() work on
    // m_pendingText for this column.
    m_editPending = true;
    m_pendingColumn = column;
    m_pendingText = newText;
    bool cancel = false;
    emit beforeColUpdate(column, old, cancel);
    m_editPending = false;
    // Read after the signal, since a handler may have replaced the text.
    const QString text = m_pendingText;
    m_pendingColumn = -1;
    if (cancel) {
        m_model->invalidateRow(row);
        return false;
    }

    QVariant stored;
    try {
        const dao::FieldInfo field = rs->field(fi);
        // Known words become a Boolean: "Yes" gives True, "0" False, an empty text Null. Other
        // words, such as "maybe" typed in, go on as text for the engine to judge. For other types
        // an empty text becomes Null, except in Text and Memo fields that allow zero length, which
        // get an empty string.
        if (field.type == dao::dbBoolean && (boolIn || text.isEmpty() || textIsTrue(text)
                                             || text.trimmed().toLower() == u"false"
                                             || text.trimmed() == u"0" || text.trimmed().toLower() == u"no"))
            stored = text.isEmpty() ? QVariant() : QVariant(textIsTrue(text));
        else if (text.isEmpty())
            stored = (field.type == dao::dbText || field.type == dao::dbMemo) && field.allowZeroLength
                ? QVariant(QString()) : QVariant();
        else
            stored = text;
        // The edited row need not be the current record, and edit() works on the current one.
        rs->setAbsolutePosition(row);
        rs->edit();
        rs->setValue(fi, stored);
        rs->update();
    } catch (const Error &e) {
        try {
            // The failure may have come before edit() took hold, and then there is nothing to
            // cancel. An error in the clean-up is dropped so that the first one is reported.
            if (rs->editMode() != dao::Recordset::dbEditNone)
                rs->cancelUpdate();
        } catch (const Error &) {
        }
        // Comes before the report, so that the cell is back to its stored value while a message
        // box is open.
        m_model->invalidateRow(row);
        reportEngineError(e);
        return false;
    }
    // Done before the signal, so a handler of afterColUpdate reads the stored value.
    m_model->invalidateRow(row);
    emit afterColUpdate(column);
    return true;
}

void DBGrid::reportEngineError(const Error &e)
{
    QString shown = e.description();
    if (m_control) {
        try {
            // Returning normally means a handler took the error; throwing means none did, and the
            // description thrown is the one shown.
            m_control->reportError(e);
            return; // a handler took it
        } catch (const Error &again) {
            shown = again.description();
        }
    }
    if (services().dialogs)
        services().dialogs->msgBox(shown, Buttons::OK, Icon::Exclamation);
}

bool DBGrid::deleteCurrentRecord()
{
    dao::Recordset *rs = recordset();
    const int r = row();
    if (!m_allowDelete || !rs || rs != m_model->recordset() || r < 0)
        return false;
    const int c = std::max(col(), 0);
    try {
        rs->setAbsolutePosition(r);
        rs->remove();
    } catch (const Error &e) {
        reportEngineError(e);
        return false;
    }
    // Every row after the deleted one has moved up by one, so the model starts over.
    m_model->resetAll(rs);
    applyColumnsToView();
    // Makes setRow() below count as a move even to the same row number. Otherwise
    // onCurrentChanged() would see no change, and the recordset would not be placed on the record
    // that moved up.
    m_lastRow = -1;
    m_selectorRow = -1;
    // The next record takes the deleted one's place; after the last row the one before it does:
    // deleting row 9 of 10 leaves 9 rows, and min(9, 8) gives row 8.
    if (rowCount() > 0 && c < m_model->columnCount())
        setRow(std::min(r, rowCount() - 1));
    return true;
}

// --- dragging ----------------------------------------------------------------

std::unique_ptr<QMimeData> DBGrid::prepareDrag()
{
    DBGridDragData data;
    int effects = DropCopy;
    emit oleStartDrag(data, effects);
    // Kept for startDrag(), which chooses the drop actions from it.
    m_dragEffects = effects;
    if (data.data)
        return std::move(data.data);
    // An empty path would otherwise count as a file and start a drag with nothing usable in it.
    data.files.removeAll(QString());
    if (data.files.isEmpty() && data.text.isEmpty())
        return nullptr;
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &f : data.files)
        urls << QUrl::fromLocalFile(f);
    if (!urls.isEmpty())
        mime->setUrls(urls);
    // Without a text of its own the drag carries the file paths, one to a line, for targets that
    // accept only text.
    mime->setText(data.text.isEmpty() ? data.files.join(u'\n') : data.text);
    return mime;
}

void DBGrid::startDrag()
{
    std::unique_ptr<QMimeData> mime = prepareDrag();
    if (!mime)
        return;
    Qt::DropActions actions = Qt::CopyAction;
    if (m_dragEffects & DropMove)
        actions |= Qt::MoveAction;
    auto *drag = new QDrag(this);
    // QDrag takes ownership of the data, hence the release().
    drag->setMimeData(mime.release());
    drag->exec(actions, Qt::CopyAction);
}

// --- cells, styles, exports --------------------------------------------------

QString DBGrid::cellText(int row, int column) const
{
    checkIndex(column);
    return m_model->text(row, column);
}

QVariant DBGrid::cellValue(int row, int column) const
{
    checkIndex(column);
    return m_model->value(row, column);
}

DBGridCellStyle DBGrid::cellStyle(int row, int column) const
{
    const DBGridColumn &c = columns(column);
    DBGridCellStyle style;
    style.foreColor = c.foreColor();
    style.backColor = c.backColor();
    style.bold = c.font().bold;
    if (c.fetchStyle()) {
        auto *self = const_cast<DBGrid *>(this);
        const bool was = self->m_painting;
        // Set around the signal and then put back to its former value rather than to false, so a
        // style request made inside another leaves the outer one marked.
        self->m_painting = true;
        emit self->fetchCellStyle(row, column, cellText(row, column), style);
        self->m_painting = was;
    }
    return style;
}

std::vector<int> DBGrid::shownColumns() const
{
    std::vector<int> out;
    for (int i = 0; i < columnCount(); ++i)
        if (m_columns[size_t(i)]->visible())
            out.push_back(i);
    // With columns 0 and 2 visible at display positions 2 and 1, the result is 2, 0.
    std::stable_sort(out.begin(), out.end(), [this](int a, int b) { return displayPosition(a) < displayPosition(b); });
    return out;
}

void DBGrid::readRowTexts(const std::vector<int> &columns, const std::function<bool(const QString *texts)> &f) const
{
    dao::Recordset *rs = m_model->recordset();
    const int rows = rowCount();
    if (!rs || rows <= 0)
        return;
    // The fields are looked up once, before reading, so a wrong column index fails before f has
    // received a row.
    std::vector<int> fields;
    for (int c : columns) {
        checkIndex(c);
        fields.push_back(m_model->fieldIndex(c));
    }
    // One buffer serves every row, so f must copy any text it wants to keep after it returns.
    std::vector<QString> texts(columns.size());
    int read = 0;
    rs->readRowsAt(0, [&](const QVariantList &values) {
        // Stops at the number of rows the grid counts, even if the recordset could deliver more.
        if (read >= rows)
            return false;
        ++read;
        for (size_t i = 0; i < fields.size(); ++i) {
            const int k = fields[i];
            // A column without a field gives an empty text, which also clears what the previous
            // row left in the buffer.
            texts[i] = k >= 0 && k < values.size() ? valueText(values[k], ValueFormat::Grid) : QString();
        }
        return f(texts.data());
    });
}

void DBGrid::exportToDelimitedFile(const QString &path, const QString &delimiter, const QString &before,
                                   const QString &after)
{
    const std::vector<int> cols = shownColumns();
    // The writer receives a function that feeds it row by row, so the whole result need not be
    // held in memory.
    GridExport::writeDelimited(path, cols.size(),
                               [this, &cols](const auto &row) { readRowTexts(cols, row); }, delimiter, before,
                               after);
}

void DBGrid::exportToFile(const QString &path, bool append, const QString &tableWidth)
{
    const std::vector<int> cols = shownColumns();
    QStringList headers;
    // Headers come from the same list as the cells, which keeps both in the same display order.
    for (int c : cols)
        headers << m_columns[size_t(c)]->caption();
    GridExport::writeHtml(path, append, m_caption, headers,
                          [this, &cols](const auto &row) { readRowTexts(cols, row); }, tableWidth);
}

} // namespace corvane
