// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/DBGrid.h"

#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {
const QString Source = QStringLiteral("DBGrid");

// Ends a header drag: Qt reports every step of a resize, the grid's events
// come once, when the button is let go.
class ResizeEndFilter : public QObject {
public:
    ResizeEndFilter(QObject *parent, std::function<void()> onEnd) : QObject(parent), m_onEnd(std::move(onEnd)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_onEnd();
        return false;
    }

private:
    std::function<void()> m_onEnd;
};
} // namespace

QFont DBGridFont::toQFont() const
{
    QFont f(name);
    f.setPointSizeF(size > 0 ? size : 8.25);
    f.setBold(bold);
    return f;
}

DBGrid::DBGrid(QWidget *parent)
    : QWidget(parent), m_printInfo(std::make_unique<DBGridPrintInfo>(*this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_captionBar = new QLabel(this);
    m_captionBar->setObjectName(QStringLiteral("captionBar"));
    m_captionBar->setAutoFillBackground(true);
    m_captionBar->setContentsMargins(2, 2, 2, 2);
    m_captionBar->hide();
    layout->addWidget(m_captionBar);

    m_model = new GridModel(*this);
    m_view = new GridView(*this);
    m_view->setModel(m_model);
    m_delegate = new GridDelegate(*this, this);
    m_view->setItemDelegate(m_delegate);
    m_view->setWordWrap(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_view);

    QHeaderView *hh = m_view->horizontalHeader();
    hh->setSectionsMovable(true);
    hh->setSectionResizeMode(QHeaderView::Interactive);
    hh->setHighlightSections(false);
    hh->setMinimumSectionSize(0);
    hh->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A header click is the grid's event; it does not select the column.
    disconnect(hh, &QHeaderView::sectionPressed, m_view, nullptr);
    disconnect(hh, &QHeaderView::sectionEntered, m_view, nullptr);
    connect(hh, &QHeaderView::sectionClicked, this, [this](int logical) { emit headClick(logical); });
    connect(hh, &QHeaderView::sectionResized, this, &DBGrid::onSectionResized);
    connect(hh, &QHeaderView::sectionMoved, this, [this] { onSectionMoved(); });
    hh->viewport()->installEventFilter(new ResizeEndFilter(this, [this] { finishColumnResize(); }));

    QHeaderView *vh = m_view->verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Interactive);
    vh->setMinimumSectionSize(4);
    vh->setDefaultSectionSize(twipsToPixels(m_rowHeight));
    vh->setFixedWidth(14);
    connect(vh, &QHeaderView::sectionResized, this, &DBGrid::onRowResized);
    connect(vh, &QHeaderView::sectionPressed, this, [this](int logical) { m_selectorRow = logical; });
    vh->viewport()->installEventFilter(new ResizeEndFilter(this, [this] { finishRowResize(); }));

    applyMarquee();
    applyEditTriggers();
    updateCaptionBar();
}

DBGrid::~DBGrid()
{
    // The view asks the model, which asks the columns, while the widget
    // closes: it goes before the columns do.
    delete m_view;
    m_view = nullptr;
}

// --- binding -------------------------------------------------------------

void DBGrid::setDataSource(dao::DataControl *control)
{
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    if (control) {
        connect(control, &dao::DataControl::refreshed, this, &DBGrid::onRefreshed);
        connect(control, &dao::DataControl::reposition, this, &DBGrid::onReposition);
        connect(control, &QObject::destroyed, this, [this] { m_model->resetAll(nullptr); });
    }
    onRefreshed();
}

dao::DataControl *DBGrid::dataSource() const
{
    return m_control;
}

dao::Recordset *DBGrid::recordset() const
{
    return m_control ? m_control->recordset() : nullptr;
}

bool DBGrid::sameFieldsAsColumns() const
{
    dao::Recordset *rs = recordset();
    if (!rs || int(m_columns.size()) != rs->fieldCount())
        return false;
    for (int i = 0; i < rs->fieldCount(); ++i)
        if (rs->field(i).name.compare(m_columns[i]->dataField(), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

void DBGrid::onRefreshed()
{
    const int keepCol = std::max(col(), 0);
    if (recordset() && (m_columns.empty() || (!m_held && !sameFieldsAsColumns())))
        rebuildDefaultColumns();
    m_model->resetAll(recordset());
    applyColumnsToView();
    m_lastRow = -1;
    m_selectorRow = -1;
    if (m_model->rowCount() > 0 && m_model->columnCount() > 0) {
        m_applying = true;
        m_view->setCurrentIndex(m_model->index(0, std::min(keepCol, m_model->columnCount() - 1)));
        m_view->clearSelection();
        m_applying = false;
        m_lastRow = 0;
        m_lastCol = m_view->currentIndex().column();
    }
}

void DBGrid::onReposition()
{
    syncToRecordset();
}

void DBGrid::rebuildDefaultColumns()
{
    m_columns.clear();
    dao::Recordset *rs = recordset();
    if (!rs)
        return;
    for (int i = 0; i < rs->fieldCount(); ++i) {
        GridColumnSettings s;
        s.dataField = rs->field(i).name;
        s.caption = s.dataField;
        s.name = s.dataField;
        s.order = i;
        m_columns.push_back(std::unique_ptr<DBGridColumn>(new DBGridColumn(this, i, s)));
    }
}

void DBGrid::rebind()
{
    m_held = true;
    onRefreshed();
}

void DBGrid::holdFields()
{
    m_held = true;
}

void DBGrid::clearColumns()
{
    m_columns.clear();
    m_held = false;
    m_model->resetAll(recordset());
}

void DBGrid::refresh()
{
    m_model->invalidateRows();
    m_view->viewport()->update();
}

int DBGrid::rowCount() const
{
    m_model->completeCount();
    return m_model->rowCount();
}

bool DBGrid::bof() const
{
    return m_model->rowCount() == 0;
}

bool DBGrid::eof() const
{
    return m_model->rowCount() == 0;
}

// --- columns -------------------------------------------------------------

void DBGrid::checkIndex(int index) const
{
    if (index < 0 || index >= int(m_columns.size()))
        throw Error(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"), Source);
}

int DBGrid::columnCount() const
{
    return int(m_columns.size());
}

DBGridColumn &DBGrid::columns(int index)
{
    checkIndex(index);
    return *m_columns[size_t(index)];
}

const DBGridColumn &DBGrid::columns(int index) const
{
    checkIndex(index);
    return *m_columns[size_t(index)];
}

void DBGrid::renumberColumns()
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->m_index = int(i);
}

DBGridColumn &DBGrid::addColumn(int at, const QString &dataField)
{
    at = std::clamp(at, 0, columnCount());
    onSectionMoved(); // keep the display order the user sees
    GridColumnSettings s;
    s.dataField = dataField;
    s.caption = dataField;
    s.name = dataField;
    s.order = at;
    for (auto &c : m_columns)
        if (c->m_s.order >= at)
            ++c->m_s.order;
    m_columns.insert(m_columns.begin() + at, std::unique_ptr<DBGridColumn>(new DBGridColumn(this, at, s)));
    renumberColumns();
    m_model->resetAll(recordset());
    applyColumnsToView();
    return *m_columns[size_t(at)];
}

void DBGrid::removeColumn(int index)
{
    checkIndex(index);
    onSectionMoved();
    const int order = m_columns[size_t(index)]->m_s.order;
    m_columns.erase(m_columns.begin() + index);
    for (auto &c : m_columns)
        if (c->m_s.order > order)
            --c->m_s.order;
    renumberColumns();
    m_model->resetAll(recordset());
    applyColumnsToView();
}

int DBGrid::displayPosition(int column) const
{
    checkIndex(column);
    if (column < m_model->columnCount())
        return m_view->horizontalHeader()->visualIndex(column);
    return m_columns[size_t(column)]->m_s.order;
}

void DBGrid::applyColumnsToView()
{
    QHeaderView *hh = m_view->horizontalHeader();
    m_applying = true;
    const int n = std::min(columnCount(), m_model->columnCount());
    for (int i = 0; i < n; ++i) {
        const GridColumnSettings &s = m_columns[size_t(i)]->m_s;
        hh->resizeSection(i, twipsToPixels(s.width));
        hh->setSectionHidden(i, !s.visible);
    }
    std::vector<int> byOrder(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        byOrder[size_t(i)] = i;
    std::stable_sort(byOrder.begin(), byOrder.end(), [this](int a, int b) {
        return m_columns[size_t(a)]->m_s.order < m_columns[size_t(b)]->m_s.order;
    });
    for (int pos = 0; pos < n; ++pos)
        hh->moveSection(hh->visualIndex(byOrder[size_t(pos)]), pos);
    for (int i = 0; i < n; ++i)
        m_columns[size_t(i)]->m_s.order = hh->visualIndex(i);
    // Setting the row height walks every row: only when it changed.
    const int rowPixels = std::max(twipsToPixels(m_rowHeight), 4);
    if (m_view->verticalHeader()->defaultSectionSize() != rowPixels)
        m_view->verticalHeader()->setDefaultSectionSize(rowPixels);
    m_applying = false;
}

void DBGrid::columnChanged(int index, int what)
{
    if (index >= m_model->columnCount())
        return; // not shown yet; applied at the next refresh
    const GridColumnSettings &s = m_columns[size_t(index)]->m_s;
    QHeaderView *hh = m_view->horizontalHeader();
    m_applying = true;
    switch (what) {
    case DBGridColumn::DataChange:
        m_model->remapColumns();
        break;
    case DBGridColumn::LookChange:
        // Colours set by a cell-style handler while painting must not paint again.
        if (!m_painting)
            m_view->viewport()->update();
        break;
    case DBGridColumn::WidthChange:
        hh->resizeSection(index, twipsToPixels(s.width));
        break;
    case DBGridColumn::VisibleChange:
        hh->setSectionHidden(index, !s.visible);
        break;
    case DBGridColumn::OrderChange:
        hh->moveSection(hh->visualIndex(index), std::clamp(s.order, 0, columnCount() - 1));
        break;
    case DBGridColumn::HeaderChange:
        m_model->headerChanged(index);
        break;
    default:
        break;
    }
    m_applying = false;
    if (what == DBGridColumn::OrderChange)
        onSectionMoved();
}

void DBGrid::onSectionMoved()
{
    const int n = std::min(columnCount(), m_model->columnCount());
    for (int i = 0; i < n; ++i)
        m_columns[size_t(i)]->m_s.order = m_view->horizontalHeader()->visualIndex(i);
}

void DBGrid::onSectionResized(int logical, int oldSize, int newSize)
{
    if (m_applying || logical < 0 || logical >= columnCount())
        return;
    GridColumnSettings &s = m_columns[size_t(logical)]->m_s;
    if (m_resizingCol != logical) {
        finishColumnResize();
        m_resizingCol = logical;
        m_resizeStart = s.width;
        Q_UNUSED(oldSize);
    }
    s.width = pixelsToTwips(newSize);
}

void DBGrid::finishColumnResize()
{
    const int c = m_resizingCol;
    if (c < 0)
        return;
    m_resizingCol = -1;
    if (c >= columnCount())
        return;
    bool cancel = false;
    emit colResize(c, cancel);
    if (cancel && c < columnCount())
        columns(c).setWidth(m_resizeStart);
}

void DBGrid::onRowResized(int, int, int newSize)
{
    if (m_applying)
        return;
    if (!m_rowResizing) {
        m_rowResizing = true;
        m_rowResizeStart = m_rowHeight;
    }
    m_rowHeight = pixelsToTwips(newSize);
    // Every row takes the new height, as one row height serves the grid.
    m_applying = true;
    m_view->verticalHeader()->setDefaultSectionSize(newSize);
    m_applying = false;
}

void DBGrid::finishRowResize()
{
    if (!m_rowResizing)
        return;
    m_rowResizing = false;
    bool cancel = false;
    emit rowResize(cancel);
    if (cancel)
        setRowHeight(m_rowResizeStart);
}

// --- look ------------------------------------------------------------------

QString DBGrid::caption() const
{
    return m_caption;
}

void DBGrid::setCaption(const QString &caption)
{
    m_caption = caption;
    updateCaptionBar();
}

DBGridStyle DBGrid::captionStyle() const
{
    return m_captionStyle;
}

void DBGrid::setCaptionStyle(const DBGridStyle &style)
{
    m_captionStyle = style;
    updateCaptionBar();
}

void DBGrid::updateCaptionBar()
{
    m_captionBar->setText(m_caption);
    m_captionBar->setVisible(!m_caption.isEmpty());
    m_captionBar->setFont(m_captionStyle.font.toQFont());
    Qt::Alignment a = Qt::AlignHCenter;
    if (m_captionStyle.alignment == AlignLeft)
        a = Qt::AlignLeft;
    else if (m_captionStyle.alignment == AlignRight)
        a = Qt::AlignRight;
    m_captionBar->setAlignment(a | Qt::AlignVCenter);
    QPalette p = m_captionBar->palette();
    p.setColor(QPalette::WindowText, vbcolor::toQColor(m_captionStyle.foreColor));
    p.setColor(QPalette::Window, vbcolor::toQColor(m_captionStyle.backColor));
    m_captionBar->setPalette(p);
}

double DBGrid::rowHeight() const
{
    return m_rowHeight;
}

void DBGrid::setRowHeight(double twips)
{
    m_rowHeight = std::max(twips, 0.0);
    m_applying = true;
    m_view->verticalHeader()->setDefaultSectionSize(std::max(twipsToPixels(m_rowHeight), 4));
    m_applying = false;
}

int DBGrid::backColor() const
{
    return m_backColor;
}

void DBGrid::setBackColor(int vbColor)
{
    m_backColor = vbColor;
    QPalette p = m_view->palette();
    p.setColor(QPalette::Base, vbcolor::toQColor(vbColor));
    m_view->setPalette(p);
}

// --- switches --------------------------------------------------------------

void DBGrid::setAllowUpdate(bool on)
{
    m_allowUpdate = on;
    applyEditTriggers();
}

void DBGrid::setAllowDelete(bool on)
{
    m_allowDelete = on;
}

void DBGrid::setMarqueeStyle(int style)
{
    m_marquee = style;
    applyMarquee();
}

void DBGrid::setMultipleLines(int value)
{
    m_multipleLines = value;
}

void DBGrid::applyMarquee()
{
    const bool rows = m_marquee == MarqueeHighlightRow || m_marquee == MarqueeHighlightRowReadOnly
        || m_marquee == MarqueeHighlightRowRaiseCell;
    m_view->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    m_view->viewport()->update();
}

void DBGrid::applyEditTriggers()
{
    if (m_allowUpdate) {
        m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    } else {
        m_view->cancelEdit();
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

// --- layouts -----------------------------------------------------------------

GridLayout DBGrid::currentLayout(const QString &name) const
{
    GridLayout l;
    l.name = name;
    l.rowHeight = m_rowHeight;
    l.caption = m_captionStyle;
    for (const auto &c : m_columns) {
        GridColumnSettings s = c->m_s;
        if (c->m_index < m_model->columnCount())
            s.order = m_view->horizontalHeader()->visualIndex(c->m_index);
        l.columns.append(s);
    }
    return l;
}

void DBGrid::applyLayout(const GridLayout &layout)
{
    m_columns.clear();
    for (int i = 0; i < layout.columns.size(); ++i)
        m_columns.push_back(std::unique_ptr<DBGridColumn>(new DBGridColumn(this, i, layout.columns[i])));
    m_rowHeight = layout.rowHeight;
    m_captionStyle = layout.caption;
    m_held = true;
    m_model->resetAll(recordset());
    applyColumnsToView();
    updateCaptionBar();
}

void DBGrid::loadLayout()
{
    applyLayout(GridLayoutFile::load(m_layoutFileName, m_layoutName));
}

void DBGrid::addLayout(const QString &name)
{
    if (m_layoutFileName.isEmpty())
        throw Error(err::BadFileNameOrNumber, QStringLiteral("No layout file name is set"), Source);
    GridLayoutFile::save(m_layoutFileName, currentLayout(name));
}

} // namespace corvane
