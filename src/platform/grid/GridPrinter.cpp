// SPDX-License-Identifier: GPL-3.0-or-later
// Laying out and painting the grid's printout (DBGridPrintInfo::render).
#include "platform/grid/DBGridPrintInfo.h"

#include "platform/grid/DBGrid.h"
#include "platform/core/Error.h"
#include "platform/core/PrintQueue.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <optional>

namespace corvane {

namespace {

// Lays the shown columns and rows of the grid out on a paged device and paints them page by page.
// Building a PageLayouter does all the measuring: it scales twips to device pixels, shrinks
// columns too wide for the paper and splits the rows into pages. The page count is then just the
// length of that split, and painting walks the same split with the row heights already found.
// render wraps this in the start and end of the painter, turns failures into errors and, for a
// real print queue, confirms the job last.
constexpr double CellPadTwips = 30.0;

class PageLayouter {
public:
    // The steps depend on each other: scale and shrink come before any call of font(), which reads
    // the shrink, and paginate() comes last because it needs the margins, the heights and the
    // column widths.
    PageLayouter(const DBGrid &grid, const DBGridPrintInfo &info, QPagedPaintDevice &device)
        : m_grid(grid), m_info(info), m_device(device)
    {
        const double dpi = device.logicalDpiX();
        const QRect paint = device.pageLayout().paintRectPixels(int(dpi));
        m_width = paint.width();
        m_height = paint.height();
        m_cols = grid.shownColumns();
        double total = 0;
        for (int c : m_cols)
            total += grid.columns(c).width();
        m_scale = dpi / 1440.0;
        // Shrinks only, never enlarges. At 600 dpi, columns of 14400 twips in all need 6000
        // pixels; on a page 4500 pixels wide the factor is 0.75, and the widths, padding, row
        // height and cell fonts all follow it.
        m_shrink = total * m_scale > m_width && total > 0 ? m_width / (total * m_scale) : 1.0;
        for (int c : m_cols)
            m_widths.push_back(grid.columns(c).width() * m_scale * m_shrink);
        m_pad = CellPadTwips * m_scale * m_shrink;

        m_hfFont = DBGridFont().toQFont();
        // The header and footer font is not shrunk with the columns, since those bands span the
        // page and not the table.
        m_hfHeight = QFontMetricsF(m_hfFont, &device).height() * 1.5;
        m_captionHeight = grid.caption().isEmpty()
            ? 0 : QFontMetricsF(font(grid.captionStyle().font), &device).height() * 1.6;
        double head = 0;
        for (int c : m_cols)
            head = std::max(head, QFontMetricsF(font(grid.columns(c).font()), &device).height());
        m_headHeight = head + 2 * m_pad;
        // At least one pixel, so that each row moves down the page and a long grid still breaks
        // into pages.
        m_fixedRow = std::max(grid.rowHeight() * m_scale * m_shrink, 1.0);
        m_top = info.pageHeader().isEmpty() ? 0 : m_hfHeight;
        m_bottom = m_height - (info.pageFooter().isEmpty() ? 0 : m_hfHeight);
        paginate();
    }

    int pageCount() const { return int(m_pageStart.size()); }

    // The painter already stands on the first page when it begins, so a new page is asked for only
    // between pages; one more call would put out a blank sheet.
    void paint(QPainter &p)
    {
        for (int page = 0; page < pageCount(); ++page) {
            if (page > 0)
                m_device.newPage();
            paintPage(p, page);
        }
    }

private:
    // Shrinks a cell font along with its column, so that text keeps its proportion to the cell: 8
    // points at a factor of 0.75 become 6. The size stops at 1 point, as Qt does not accept a
    // point size of zero or less.
    QFont font(const DBGridFont &f) const
    {
        QFont q = f.toQFont();
        q.setPointSizeF(std::max(q.pointSizeF() * m_shrink, 1.0));
        return q;
    }

    // With variable heights a row is as tall as its tallest cell text plus padding, but never
    // lower than the fixed height. Check box cells and empty texts cannot raise it.
    double rowHeight(int row) const
    {
        if (!m_info.variableRowHeight())
            return m_fixedRow;
        double h = m_fixedRow;
        for (size_t i = 0; i < m_cols.size(); ++i) {
            const DBGridColumn &col = m_grid.columns(m_cols[i]);
            if (col.isCheckBox())
                continue;
            const QString text = m_grid.cellText(row, m_cols[i]);
            if (text.isEmpty())
                continue;
            const QFontMetricsF fm(font(col.font()), &m_device);
            // The same padding that paintCell takes off on both sides, so the text wraps here
            // where it will wrap on paper. The height of 1e9 below leaves the text free to grow
            // downwards.
            const double w = std::max(m_widths[i] - 2 * m_pad, 1.0);
            const int flags = col.wrapText() ? Qt::TextWordWrap : Qt::TextSingleLine;
            h = std::max(h, fm.boundingRect(QRectF(0, 0, w, 1e9), flags, text).height() + 2 * m_pad);
        }
        return h;
    }

    // Where the first row of a page starts. It has to add up the same parts as paintPage does, or
    // rows would run into the footer or break too early.
    double bodyTop(int page) const
    {
        double y = m_top;
        if (page == 0)
            y += m_captionHeight;
        if (page == 0 || m_info.repeatColumnHeaders())
            y += m_headHeight;
        return y;
    }

    // Fills m_pageStart with the first row of each page and m_rowHeights with one height per row.
    // The first entry is made before the loop, so a grid without rows still prints one page with
    // its headers.
    void paginate()
    {
        const int rows = m_grid.rowCount();
        m_pageStart.push_back(0);
        double y = bodyTop(0);
        for (int r = 0; r < rows; ++r) {
            const double h = rowHeight(r);
            m_rowHeights.push_back(h);
            // A row that does not fit opens the next page unless it is the first on its own page.
            // With a body from 100 to 1000 and rows of 300, rows 0 to 2 end exactly at 1000 and
            // row 3 moves on. A row taller than the whole body stays where it is and runs over,
            // rather than leaving an empty page before it.
            if (y + h > m_bottom && r > m_pageStart.back()) {
                m_pageStart.push_back(r);
                y = bodyTop(int(m_pageStart.size()) - 1);
            }
            y += h;
        }
    }

    // The two codes differ only in case, which replace() respects: "\p of \P" on the first of
    // three pages gives "1 of 3". The total is known by then because pagination ends before
    // painting begins.
    QString pageText(QString text, int page) const
    {
        text.replace(QStringLiteral("\\p"), QString::number(page + 1));
        text.replace(QStringLiteral("\\P"), QString::number(pageCount()));
        return text;
    }

    void paintBand(QPainter &p, const QString &text, double y, int page)
    {
        if (text.isEmpty())
            return;
        QString t = pageText(text, page);
        t.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
        // Tabs part the text into left, centre and right; anything after the third part is
        // dropped. All three are drawn in the full width of the band, so long parts can overlap.
        const QStringList parts = t.split(u'\t');
        p.setFont(m_hfFont);
        p.setPen(Qt::black);
        const QRectF band(0, y, m_width, m_hfHeight);
        const Qt::Alignment align[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        for (int i = 0; i < std::min<qsizetype>(3, parts.size()); ++i)
            p.drawText(band, int(align[i] | Qt::AlignVCenter), parts[i]);
    }

    // Paints from back to front: fill, hairline frame, then the tick box or the text. A check box
    // cell ends early and ignores its text, font and alignment.
    void paintCell(QPainter &p, const QRectF &rect, const QString &text, const QFont &f, int fore, int back,
                   int alignment, bool wrap, bool checkBox, bool checked)
    {
        p.fillRect(rect, vbcolor::toQColor(back));
        p.setPen(QPen(Qt::gray, 0));
        p.drawRect(rect);
        p.setPen(vbcolor::toQColor(fore));
        if (checkBox) {
            // The box is limited to 150 twips, about 62 pixels at 600 dpi, and in low rows to the
            // height within the padding.
            const double s = std::min(rect.height() - 2 * m_pad, 150.0 * m_scale);
            const QRectF box(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
            p.drawRect(box);
            if (checked) {
                p.drawLine(box.topLeft(), box.bottomRight());
                p.drawLine(box.topRight(), box.bottomLeft());
            }
            return;
        }
        p.setFont(f);
        int flags = wrap ? int(Qt::TextWordWrap | Qt::AlignTop) : int(Qt::TextSingleLine | Qt::AlignVCenter);
        flags |= alignment == AlignRight ? Qt::AlignRight : alignment == AlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        // The clip keeps long text out of the neighbouring cells; restoring the painter lifts it
        // again before the next cell is drawn.
        p.save();
        p.setClipRect(rect);
        p.drawText(rect.adjusted(m_pad, m_pad, -m_pad, -m_pad), flags, text);
        p.restore();
    }

    void paintPage(QPainter &p, int page)
    {
        paintBand(p, m_info.pageHeader(), 0, page);
        double y = m_top;
        if (page == 0 && m_captionHeight > 0) {
            const DBGridStyle cs = m_grid.captionStyle();
            // The caption bar is as wide as the columns together, but not wider than the page.
            const QRectF bar(0, y, std::min<double>(m_width, sumWidths()), m_captionHeight);
            p.fillRect(bar, vbcolor::toQColor(cs.backColor));
            p.setPen(vbcolor::toQColor(cs.foreColor));
            p.setFont(font(cs.font));
            const int align = cs.alignment == AlignLeft ? Qt::AlignLeft
                : cs.alignment == AlignRight ? Qt::AlignRight : Qt::AlignHCenter;
            p.drawText(bar.adjusted(m_pad, 0, -m_pad, 0), align | Qt::AlignVCenter, m_grid.caption());
            y += m_captionHeight;
        }
        if (page == 0 || m_info.repeatColumnHeaders()) {
            double x = 0;
            for (size_t i = 0; i < m_cols.size(); ++i) {
                const DBGridColumn &c = m_grid.columns(m_cols[i]);
                QFont f = font(c.font());
                f.setBold(true);
                paintCell(p, QRectF(x, y, m_widths[i], m_headHeight), c.caption(), f, vbcolor::ButtonText,
                          vbcolor::ButtonFace, AlignLeft, false, false, false);
                x += m_widths[i];
            }
            y += m_headHeight;
        }
        const int first = m_pageStart[size_t(page)];
        // The rows of a page end before the first row of the next one, and on the last page at the
        // row count. Without rows both ends are 0 and the loop does nothing.
        const int end = page + 1 < pageCount() ? m_pageStart[size_t(page) + 1] : int(m_rowHeights.size());
        for (int r = first; r < end; ++r) {
            const double h = m_rowHeights[size_t(r)];
            double x = 0;
            for (size_t i = 0; i < m_cols.size(); ++i) {
                const int ci = m_cols[i];
                const DBGridColumn &c = m_grid.columns(ci);
                const DBGridCellStyle style = m_grid.cellStyle(r, ci);
                QFont f = font(c.font());
                f.setBold(style.bold);
                paintCell(p, QRectF(x, y, m_widths[i], h), m_grid.cellText(r, ci), f, style.foreColor,
                          style.backColor, c.alignment(), c.wrapText(), c.isCheckBox(),
                          c.isCheckBox() && m_grid.cellValue(r, ci).toBool());
                x += m_widths[i];
            }
            y += h;
        }
        paintBand(p, m_info.pageFooter(), m_bottom, page);
    }

    double sumWidths() const
    {
        double s = 0;
        for (double w : m_widths)
            s += w;
        return s;
    }

    // The layouter only refers to the grid, the settings and the device, so all three must outlive
    // it.
    const DBGrid &m_grid;
    const DBGridPrintInfo &m_info;
    QPagedPaintDevice &m_device;
    double m_width = 0, m_height = 0;
    // Grid column indexes; m_widths runs parallel to this list and holds the printed widths in
    // pixels.
    std::vector<int> m_cols;
    std::vector<double> m_widths;
    double m_scale = 1, m_shrink = 1, m_pad = 0;
    QFont m_hfFont;
    double m_hfHeight = 0, m_captionHeight = 0, m_headHeight = 0, m_fixedRow = 0, m_top = 0, m_bottom = 0;
    std::vector<int> m_pageStart;
    std::vector<double> m_rowHeights;
};

} // namespace

// Does the whole layout anew for this device, because resolution and paper size decide where the
// pages break. Nothing is kept for a later render().
int DBGridPrintInfo::pageCount(QPagedPaintDevice &device) const
{
    return PageLayouter(m_grid, *this, device).pageCount();
}

namespace {

// A printer whose pages go to a print queue, not to a file or a preview.
bool printsToQueue(const QPagedPaintDevice &device)
{
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    // A print preview also uses the native format, but records its pages through a paint engine of
    // the Picture type, so the format alone cannot tell the two apart.
    return printer && printer->outputFormat() == QPrinter::NativeFormat && printer->paintEngine()
        && printer->paintEngine()->type() != QPaintEngine::Picture;
}

} // namespace

void DBGridPrintInfo::render(QPagedPaintDevice &device) const
{
    PageLayouter layouter(m_grid, *this, device);
    std::optional<PrintQueue> queue;
    if (printsToQueue(device))
        queue.emplace(static_cast<QPrinter &>(device).printerName());
    QPainter painter;
    // A printer that cannot start (no printer behind it, a file that cannot
    // be written) must not pass for a printout made.
    if (!painter.begin(&device))
        throw Error(482, QStringLiteral("Printer error: the printout could not be started"),
                    QStringLiteral("DBGrid"));
    layouter.paint(painter);
    // Ending the painter closes the document and can itself fail, so it is done here, where the
    // result can be checked, and not left to the destructor.
    if (!painter.end())
        throw Error(482, QStringLiteral("Printer error: the printout could not be finished"),
                    QStringLiteral("DBGrid"));
    if (auto *printer = dynamic_cast<QPrinter *>(&device); printer && printer->printerState() == QPrinter::Error)
        throw Error(482, QStringLiteral("Printer error: the printer reported an error"), QStringLiteral("DBGrid"));
    // Qt does not learn whether the print system took the job.
    if (queue)
        queue->confirmJobTaken();
}

} // namespace corvane
