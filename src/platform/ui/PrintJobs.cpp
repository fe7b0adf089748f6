// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/PrintJobs.h"

#include "platform/core/Error.h"
#include "platform/core/PrintQueue.h"
#include "platform/grid/DBGridPrintInfo.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStringList>

namespace corvane::printjobs {

namespace {

const QString Source = QStringLiteral("Printer");

struct PdfJobs {
    QString folder;
    QStringList written;
};

PdfJobs &pdfJobs()
{
    static PdfJobs jobs;
    return jobs;
}

// A PDF file has no paper of its own: it gets a Letter page with half-inch
// margins.
QPageLayout filePage()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7),
                       QPageLayout::Millimeter);
}

[[noreturn]] void notPrinted()
{
    throw Error(482, QStringLiteral("Printer error: the printout could not be started"), Source);
}

// Paints the lines on the one page of device, from the top left corner of
// its printable area.
void paintPage(QPagedPaintDevice &device, const QStringList &lines, const QFont &font)
{
    QPainter painter;
    if (!painter.begin(&device))
        notPrinted();
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QFont fitted = fittingFont(lines, font, area.size(), &device);
    const QFontMetricsF metrics(fitted, &device);
    painter.setFont(fitted);
    painter.setPen(Qt::black);
    double y = metrics.ascent();
    for (const QString &line : lines) {
        painter.drawText(QPointF(0, y), line);
        y += metrics.lineSpacing();
    }
    if (!painter.end())
        notPrinted();
}

void printToPdf(const QStringList &lines, const QFont &font, const QString &jobName, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(err::PathFileAccessError,
                    QStringLiteral("Path/File access error: %1 (%2)").arg(path, file.errorString()), Source);
    {
        QPdfWriter writer(&file);
        writer.setTitle(jobName);
        writer.setCreator(QStringLiteral("CORVANE"));
        writer.setResolution(300);
        writer.setPageLayout(filePage());
        paintPage(writer, lines, font);
    }
    if (!file.commit()) {
        const bool full = file.error() == QFileDevice::ResourceError;
        throw Error(full ? err::DiskFull : err::PathFileAccessError,
                    QStringLiteral("Cannot write %1 (%2)").arg(path, file.errorString()), Source);
    }
}

bool fits(const QStringList &lines, const QFont &font, const QSizeF &size, QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    if (metrics.lineSpacing() * (lines.size() - 1) + metrics.height() > size.height())
        return false;
    for (const QString &line : lines)
        if (metrics.horizontalAdvance(line) > size.width())
            return false;
    return true;
}

// Lays the page out on the paper the printer itself holds by default (US
// Letter, A4, ...) with its printable margins: Qt starts every printer on A4
// whatever paper the printer holds.
void usePrintersPaper(QPrinter &printer)
{
    const QPageSize paper = QPrinterInfo(printer).defaultPageSize();
    if (paper.isValid())
        printer.setPageSize(paper);
}

} // namespace

QFont fittingFont(const QStringList &lines, const QFont &font, const QSizeF &size, QPaintDevice *device)
{
    QFont out = font;
    if (lines.isEmpty() || fits(lines, out, size, device))
        return out;
    double points = out.pointSizeF() > 0 ? out.pointSizeF() : 10.0;
    // A first guess in proportion to what is too big, then small steps down:
    // type does not scale exactly with its size.
    const QFontMetricsF metrics(out, device);
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const double tall = metrics.lineSpacing() * (lines.size() - 1) + metrics.height();
    double scale = std::min(size.height() / tall, widest > 0 ? size.width() / widest : 1.0);
    points = std::max(1.0, points * std::min(scale, 1.0));
    out.setPointSizeF(points);
    while (points > 1.0 && !fits(lines, out, size, device)) {
        points = std::max(1.0, points * 0.98);
        out.setPointSizeF(points);
    }
    return out;
}

void printPage(const QStringList &lines, const QFont &font, const QString &jobName)
{
    PdfJobs &jobs = pdfJobs();
    if (!jobs.folder.isEmpty()) {
        const QString path =
            QDir(jobs.folder).filePath(QStringLiteral("job-%1.pdf").arg(jobs.written.size() + 1));
        printToPdf(lines, font, jobName, path);
        jobs.written << path;
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const QString name = DBGridPrintInfo::chosenPrinter();
    if (!name.isEmpty())
        printer.setPrinterName(name);
    printer.setDocName(jobName);
    if (!printer.isValid())
        throw Error(482, QStringLiteral("Printer error: no printer is available"), Source);
    usePrintersPaper(printer);
    const PrintQueue queue(printer.printerName());
    // Without a printer Qt falls back to a PDF file of no name, which prints
    // nothing; the painter then does not start and the job fails.
    paintPage(printer, lines, font);
    if (printer.printerState() == QPrinter::Error)
        notPrinted();
    // Qt does not learn whether the print system took the job.
    queue.confirmJobTaken();
}

void sendToPdfFolder(const QString &folder)
{
    pdfJobs() = PdfJobs{folder, {}};
}

QStringList pdfFilesWritten()
{
    return pdfJobs().written;
}

} // namespace corvane::printjobs
