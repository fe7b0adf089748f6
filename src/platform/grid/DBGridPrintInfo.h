// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print settings of a DBGrid (DBGrid::printInfo()): page setup, the
// page-setup dialog, the print preview and the options of the printout.
// Printing goes to the printer chosen in the program (the settings store's
// "Printer" value; the system's default when empty) or to a PDF file. Every
// dialog runs through the dialog service, under the names "pageSetup" and
// "printPreview".
//
// The printout: the page header text, the grid's caption in its caption
// style (first page), the column headers (every page with
// repeatColumnHeaders, else the first), the rows of the shown columns in
// display order with each column's font and colours, and the page footer.
// Header and footer texts replace \p with the page number and \P with the
// page count; \t splits them into left, centred and right parts. Columns
// wider than the page together are scaled down to fit its width.

#include <QByteArray>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace corvane {

class DBGrid;

class DBGridPrintInfo {
public:
    static constexpr const char *PrinterSettingKey = "Printer";
    // Error raised for page-setup bytes the grid cannot use.
    static constexpr int PageSetupError = 200;

    explicit DBGridPrintInfo(DBGrid &grid);

    // The page setup as bytes a window may keep in a file and give back later
    // (text: format line, paper, orientation, margins in millimetres).
    QByteArray pageSetup() const;
    void setPageSetup(const QByteArray &bytes); // error 200 when not valid
    QPageLayout pageLayout() const { return m_layout; }
    void setPageLayout(const QPageLayout &layout) { m_layout = layout; }

    // The page-setup dialog; false when cancelled (the page setup stays).
    bool pageSetupDialog();
    // The print preview, from which the user prints.
    void printPreview();
    // Prints at once to the program's printer.
    void printData();
    // Writes the printout to a PDF file (replaced in one step).
    void printToPdf(const QString &path);
    // Paints every page onto a printer or PDF writer.
    void render(QPagedPaintDevice &device) const;
    int pageCount(QPagedPaintDevice &device) const;

    bool repeatColumnHeaders() const { return m_repeatHeaders; }
    void setRepeatColumnHeaders(bool on) { m_repeatHeaders = on; }
    bool variableRowHeight() const { return m_variableRowHeight; }
    void setVariableRowHeight(bool on) { m_variableRowHeight = on; }
    bool previewMaximize() const { return m_previewMaximize; }
    void setPreviewMaximize(bool on) { m_previewMaximize = on; }
    int previewInitZoom() const { return m_previewZoom; } // percent; 0: fit the page
    void setPreviewInitZoom(int percent) { m_previewZoom = percent; }
    QString pageHeader() const { return m_pageHeader; }
    void setPageHeader(const QString &text) { m_pageHeader = text; }
    QString pageFooter() const { return m_pageFooter; }
    void setPageFooter(const QString &text) { m_pageFooter = text; }
    QString previewCaption() const { return m_previewCaption; }
    void setPreviewCaption(const QString &text) { m_previewCaption = text; }

    static QString chosenPrinter();

private:
    DBGrid &m_grid;
    QPageLayout m_layout;
    bool m_repeatHeaders = false;
    bool m_variableRowHeight = false;
    bool m_previewMaximize = false;
    int m_previewZoom = 0;
    QString m_pageHeader;
    QString m_pageFooter = QStringLiteral("\\tPage \\p of \\P");
    QString m_previewCaption = QStringLiteral("Print Preview");
};

} // namespace corvane
