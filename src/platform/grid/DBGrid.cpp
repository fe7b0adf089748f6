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
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {

// Ends a header drag: Qt reports every step of a resize, the grid's events
// come once, when the button is let go.
class ResizeEndFilter : public QObject {
public:
    ResizeEndFilter(QObject *parent, std::function<void()> onEnd) : QObject(parent), m_onEnd(std::move(onEnd)) {}
    // Runs before the viewport handles the event itself, and returning false lets the release
    // travel on, so the header still ends its own drag. Every button release calls m_onEnd, also
    // one after a plain click, so the callback must cope with no resize having taken place.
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

// The caption above the grid. However long its text (a long search text, a
// deep catalogue folder), it asks for no width: it shows what fits, the
// middle shortened, and the whole text as its tip, so the window around it
// keeps to the screen.
class GridCaption final : public QLabel {
public:
    explicit GridCaption(QWidget *parent) : QLabel(parent)
    {
        // Ignored makes the layout disregard the width in sizeHint(), which grows with the text;
        // the preferred height still counts.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // The whole text is kept apart from QLabel's own, because fit() puts the shortened form there
    // and text() returns that. A caption set through setText() would be overwritten at the next
    // resize.
    void setWholeText(const QString &text)
    {
        m_whole = text;
        fit();
    }
    // One line of the whole text; any width down to none.
    QSize sizeHint() const override
    {
        // Measured on m_whole, not on text(): a hint taken from the shortened text would shrink
        // along with it.
        const QMargins m = contentsMargins();
        return {fontMetrics().horizontalAdvance(m_whole) + m.left() + m.right() + 2 * margin(),
                fontMetrics().height() + m.top() + m.bottom() + 2 * margin()};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        // A new font changes how much text fits without the label being resized, so resizeEvent()
        // cannot be relied on here.
        if (event->type() == QEvent::FontChange)
            fit();
    }

private:
    void fit()
    {
        const QString shown = fontMetrics().elidedText(m_whole, Qt::ElideMiddle, contentsRect().width());
        // QLabel::setText() asks the layout for a new pass, which may come back as another
        // resizeEvent(); setting only a changed text ends that circle.
        if (text() != shown)
            setText(shown);
        setToolTip(shown == m_whole ? QString() : m_whole);
    }
    QString m_whole;
};

QFont DBGridFont::toQFont() const
{
    QFont f(name);
    // QFont refuses a point size of zero or less, so an unset size becomes 8.25.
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
    m_captionBar = new GridCaption(this);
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
    // Lets a column be made as narrow as nothing; the style's own minimum would stop it earlier.
    hh->setMinimumSectionSize(0);
    hh->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A header click is the grid's event; it does not select the column.
    disconnect(hh, &QHeaderView::sectionPressed, m_view, nullptr);
    // QTableView uses this signal to extend a column selection while the mouse is dragged over the
    // header.
    disconnect(hh, &QHeaderView::sectionEntered, m_view, nullptr);
    connect(hh, &QHeaderView::sectionClicked, this, [this](int logical) { emit headClick(logical); });
    connect(hh, &QHeaderView::sectionResized, this, &DBGrid::onSectionResized);
    connect(hh, &QHeaderView::sectionMoved, this, [this] { onSectionMoved(); });
    // The filter sits on the viewport because a scroll area's mouse events arrive there, not at
    // the header.
    hh->viewport()->installEventFilter(new ResizeEndFilter(this, [this] { finishColumnResize(); }));

    QHeaderView *vh = m_view->verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Interactive);
    vh->setMinimumSectionSize(4);
    // A twip is 1/1440 inch, so the default of 225 twips is 15 pixels at 96 dpi.
    vh->setDefaultSectionSize(twipsToPixels(m_rowHeight));
    vh->setFixedWidth(14);
    connect(vh, &QHeaderView::sectionResized, this, &DBGrid::onRowResized);
    // Remembers that the row was picked by its selector; onCurrentChanged() forgets it once
    // another row becomes current.
    connect(vh, &QHeaderView::sectionPressed, this, [this](int logical) { m_selectorRow = logical; });
    vh->viewport()->installEventFilter(new ResizeEndFilter(this, [this] { finishRowResize(); }));

    // These three carry the members' default values over to the widgets, so they come after the
    // view and the caption bar are built.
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
    // Without this the former control's refreshes would go on reloading the grid.
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    if (control) {
        connect(control, &dao::DataControl::refreshed, this, &DBGrid::onRefreshed);
        connect(control, &dao::DataControl::reposition, this, &DBGrid::onReposition);
        // m_control is a QPointer and empties itself, but the model holds the recordset on its own
        // and has to be told to let go.
        connect(control, &QObject::destroyed, this, [this] { m_model->resetAll(nullptr); });
    }
    // The control may have been refreshed before it was bound, so its present rows are shown at
    // once; a null control leaves the grid without a recordset.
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

bool DBGrid::columnsFitRecordset() const
{
    dao::Recordset *rs = recordset();
    if (!rs)
        return true;
    // Fields Title, Artist no longer fit the grid's own columns Artist, Title, but do fit held
    // ones, as only the second test ignores order.
    if (!m_held) {
        // Columns the grid made itself stay while the result has the same
        // fields in the same order (a new search, a sort).
        if (int(m_columns.size()) != rs->fieldCount())
            return false;
        for (int i = 0; i < rs->fieldCount(); ++i)
            if (rs->field(i).name.compare(m_columns[i]->dataField(), Qt::CaseInsensitive) != 0)
                return false;
        return true;
    }
    // Held columns (a layout, a rebind) stay while the result has the same
    // fields in any order; a result with other fields gets fresh columns
    // rather than blank ones.
    QSet<QString> fields, shown;
    for (int i = 0; i < rs->fieldCount(); ++i)
        fields.insert(rs->field(i).name.toLower());
    for (const auto &c : m_columns)
        shown.insert(c->dataField().toLower());
    // Two columns on one field count once. A field without a column, or a column whose field the
    // result lacks, makes the sets differ.
    return fields == shown;
}

void DBGrid::onRefreshed()
{
    reload(false);
}

// Without a recordset the columns stay untouched. With one, missing columns are always built, even
// when keepColumns is set.
void DBGrid::reload(bool keepColumns)
{
    // Read before the reset below, which invalidates the view's current index.
    const int keepCol = std::max(col(), 0);
    if (recordset() && (m_columns.empty() || (!keepColumns && !columnsFitRecordset()))) {
        rebuildDefaultColumns();
        // Fresh default columns are the grid's own again, so the next refresh compares them in
        // field order.
        m_held = false;
    }
    m_model->resetAll(recordset());
    applyColumnsToView();
    m_lastRow = -1;
    m_selectorRow = -1;
    if (m_model->rowCount() > 0 && m_model->columnCount() > 0) {
        // While this is set onCurrentChanged() returns early, so placing the cell neither moves
        // the recordset nor raises rowColChange.
        m_applying = true;
        // The column is kept as far as the new result reaches: from column 7, a result of 5
        // columns gives column 4.
        m_view->setCurrentIndex(m_model->index(0, std::min(keepCol, m_model->columnCount() - 1)));
        m_view->clearSelection();
        m_applying = false;
        // Noted by hand because onCurrentChanged() was held off; the next move then reports row 0
        // as the one left.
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
    // Deletes the column objects, so a reference kept from columns() must not outlive a refresh
    // that may rebuild them.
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
    // Set before reload(), which takes it back when there were no columns to keep and default ones
    // were made.
    m_held = true;
    reload(true);
}

void DBGrid::holdFields()
{
    m_held = true;
}

void DBGrid::clearColumns()
{
    m_columns.clear();
    m_held = false;
    // The model draws on m_columns, so it is reset in the same step; the empty list makes the next
    // refresh build default columns.
    m_model->resetAll(recordset());
}

void DBGrid::refresh()
{
    m_model->invalidateRows();
    m_view->viewport()->update();
}

int DBGrid::rowCount() const
{
    // The model may so far know only part of the rows. Finishing the count can be slow on a large
    // result, so callers that can do with the known rows ask the model directly.
    m_model->completeCount();
    return m_model->rowCount();
}

bool DBGrid::firstScreenPainted() const
{
    return m_model->painted();
}

void DBGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model->gridShown();
}

bool DBGrid::bof() const
{
    // One known row settles this, so the full count is not asked for.
    return m_model->rowCount() == 0;
}

bool DBGrid::eof() const
{
    return m_model->rowCount() == 0;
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
    // The font comes before the text because setWholeText() measures with it to shorten the
    // caption.
    m_captionBar->setFont(m_captionStyle.font.toQFont());
    m_captionBar->setWholeText(m_caption);
    m_captionBar->setVisible(!m_caption.isEmpty());
    Qt::Alignment a = Qt::AlignHCenter;
    if (m_captionStyle.alignment == AlignLeft)
        a = Qt::AlignLeft;
    else if (m_captionStyle.alignment == AlignRight)
        a = Qt::AlignRight;
    m_captionBar->setAlignment(a | Qt::AlignVCenter);
    QPalette p = m_captionBar->palette();
    p.setColor(QPalette::WindowText, vbcolor::toQColor(m_captionStyle.foreColor));
    // The Window colour shows only because the constructor turned on autoFillBackground.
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
    // The stored height may be 0, but the view gets at least 4 pixels, the minimum section size
    // set in the constructor: 30 twips, 2 pixels at 96 dpi, are shown as 4.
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
    // Base fills the area not covered by cells; a cell's own background starts from its column in
    // cellStyle().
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
    // The three row styles mark whole rows; every other style selects single cells.
    const bool rows = m_marquee == MarqueeHighlightRow || m_marquee == MarqueeHighlightRowReadOnly
        || m_marquee == MarqueeHighlightRowRaiseCell;
    m_view->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    m_view->viewport()->update();
}

void DBGrid::applyEditTriggers()
{
    if (m_allowUpdate) {
        // Typing or a double click opens the cell's editor; a second single
        // click on the current cell only selects it, so a right click there
        // finds the grid and its pop-up.
        m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    } else {
        // Closes an editor still open from before the switch; storeEdit() refuses its value anyway
        // once m_allowUpdate is off.
        m_view->cancelEdit();
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

} // namespace corvane
