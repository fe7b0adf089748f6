// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/PrintJobs.h"

#include "platform/core/Error.h"
#include "platform/grid/DBGridPrintInfo.h"

#include <QDir>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>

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

QPageLayout letterPage()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7),
                       QPageLayout::Millimeter);
}

// Lays the document out on the page's printable area, so it prints as it
// stands (without page numbers of Qt's own under each page).
void fitToPage(QTextDocument &document, const QPageLayout &layout)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    const QRectF area = layout.paintRect(QPageLayout::Point);
    document.setPageSize(QSizeF(area.width() / 72.0 * dpi, area.height() / 72.0 * dpi));
}

void printToPdf(QTextDocument &document, const QString &jobName, const QString &path)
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
        writer.setPageLayout(letterPage());
        fitToPage(document, letterPage());
        document.print(&writer);
    }
    if (!file.commit()) {
        const bool full = file.error() == QFileDevice::ResourceError;
        throw Error(full ? err::DiskFull : err::PathFileAccessError,
                    QStringLiteral("Cannot write %1 (%2)").arg(path, file.errorString()), Source);
    }
}

} // namespace

void print(QTextDocument &document, const QString &jobName)
{
    PdfJobs &jobs = pdfJobs();
    if (!jobs.folder.isEmpty()) {
        const QString path =
            QDir(jobs.folder).filePath(QStringLiteral("job-%1.pdf").arg(jobs.written.size() + 1));
        printToPdf(document, jobName, path);
        jobs.written << path;
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const QString name = DBGridPrintInfo::chosenPrinter();
    if (!name.isEmpty())
        printer.setPrinterName(name);
    printer.setDocName(jobName);
    printer.setPageLayout(letterPage());
    if (!printer.isValid())
        throw Error(482, QStringLiteral("Printer error: no printer is available"), Source);
    fitToPage(document, printer.pageLayout());
    document.print(&printer);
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
