// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/DBGridPrintInfo.h"

#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>

#include <optional>

#include "platform/core/Error.h"
#include "platform/core/Services.h" // after the Qt dialogs, so its QDialog is Qt's
#include "platform/grid/DBGrid.h"

namespace corvane {

namespace {
// Holds one page layout that the page-setup dialog, the preview, direct printing and PDF output
// share, and turns it to and from text. The three printer paths build a fresh QPrinter, prepare it
// with the chosen printer and the stored layout, and the two dialogs copy the layout back from it
// afterwards. Preview, direct printing and PDF output all paint through render(), so they differ
// only in the device and in how errors are reported.
const QString Source = QStringLiteral("DBGrid");
const QByteArray SetupMagic = "CORVANE PAGE SETUP 1";

QPageLayout defaultLayout()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7),
                       QPageLayout::Millimeter);
}
} // namespace

DBGridPrintInfo::DBGridPrintInfo(DBGrid &grid) : m_grid(grid), m_layout(defaultLayout()) {}

QByteArray DBGridPrintInfo::pageSetup() const
{
    // The size is that of the upright sheet, as orientation has its own line. The default layout
    // gives "Orientation=0" and "Margins=12.7,12.7,12.7,12.7".
    const QSizeF mm = m_layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF m = m_layout.margins(QPageLayout::Millimeter);
    QByteArray out = SetupMagic + "\r\n";
    out += "Paper=" + QPageSize::key(m_layout.pageSize().id()).toUtf8() + "\r\n";
    out += "Size=" + QByteArray::number(mm.width(), 'g', 10) + ',' + QByteArray::number(mm.height(), 'g', 10) + "\r\n";
    out += "Orientation=" + QByteArray(m_layout.orientation() == QPageLayout::Landscape ? "1" : "0") + "\r\n";
    out += "Margins=" + QByteArray::number(m.left(), 'g', 10) + ',' + QByteArray::number(m.top(), 'g', 10) + ','
        + QByteArray::number(m.right(), 'g', 10) + ',' + QByteArray::number(m.bottom(), 'g', 10) + "\r\n";
    return out;
}

void DBGridPrintInfo::setPageSetup(const QByteArray &bytes)
{
    // Throws, so no code after a call to it runs. Parsing fills local values and m_layout is
    // assigned last, which leaves the former setup in place on bad input.
    auto bad = [] { throw Error(PageSetupError, QStringLiteral("The page setup is not valid"), Source); };
    const QList<QByteArray> lines = bytes.split('\n');
    // Lines end in "\r\n" but are split at '\n', so trimming removes the '\r' that would make the
    // comparison fail.
    if (lines.isEmpty() || lines.first().trimmed() != SetupMagic)
        bad();
    QSizeF size;
    QString paper;
    bool landscape = false;
    QMarginsF margins(12.7, 12.7, 12.7, 12.7);
    auto numbers = [&bad](const QByteArray &v, int count) {
        const QList<QByteArray> parts = v.split(',');
        if (parts.size() != count)
            bad();
        QList<double> out;
        for (const QByteArray &p : parts) {
            bool ok = false;
            const double d = p.trimmed().toDouble(&ok);
            // Text that is not a number, a value below 0 and one above 10000 are all refused, as
            // is a wrong count of parts above.
            if (!ok || d < 0 || d > 10000)
                bad();
            out << d;
        }
        return out;
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype eq = line.indexOf('=');
        // Blank lines and lines without '=' are skipped, and unknown keys fall through below. If a
        // key is repeated, the last one counts.
        if (line.isEmpty() || eq < 0)
            continue;
        const QByteArray key = line.left(eq), value = line.mid(eq + 1);
        if (key == "Paper") {
            paper = QString::fromUtf8(value);
        } else if (key == "Size") {
            const QList<double> v = numbers(value, 2);
            size = QSizeF(v[0], v[1]);
        } else if (key == "Orientation") {
            landscape = value == "1";
        } else if (key == "Margins") {
            const QList<double> v = numbers(value, 4);
            margins = QMarginsF(v[0], v[1], v[2], v[3]);
        }
    }
    // A QSizeF starts out invalid, so a missing Size line fails here even when Paper names a known
    // size. Missing margins, in contrast, keep their 12.7 mm default.
    if (!size.isValid() || size.isEmpty())
        bad();
    QPageSize pageSize(size, QPageSize::Millimeter);
    // The first id whose key equals the Paper text supplies the page size in place of the one
    // built from Size; without a match the measured size stands.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        if (QPageSize::key(QPageSize::PageSizeId(id)) == paper) {
            pageSize = QPageSize(QPageSize::PageSizeId(id));
            break;
        }
    }
    // Built with no margins at first, because setMargins reports whether it accepts them and the
    // constructor cannot.
    QPageLayout layout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::StandardMode);
    if (!layout.setMargins(margins))
        bad(); // margins that leave no room to print
    m_layout = layout;
}

QString DBGridPrintInfo::chosenPrinter()
{
    return services().settings ? services().settings->get(QString::fromLatin1(PrinterSettingKey)) : QString();
}

namespace {
void preparePrinter(QPrinter &printer, const QPageLayout &layout)
{
    const QString name = DBGridPrintInfo::chosenPrinter();
    // With no name set, QPrinter stays on the system's default printer. The name comes before the
    // layout, so the layout is applied to the device that will print.
    if (!name.isEmpty())
        printer.setPrinterName(name);
    printer.setPageLayout(layout);
}
} // namespace

bool DBGridPrintInfo::pageSetupDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, m_layout);
    QPageSetupDialog dialog(&printer, &m_grid);
    dialog.setObjectName(QStringLiteral("pageSetup"));
    if (services().dialogs->execDialog(&dialog, QStringLiteral("pageSetup")) != QDialog::Accepted)
        return false;
    // The dialog edits the printer object, so the result is read from there, and only after it was
    // accepted.
    m_layout = printer.pageLayout();
    return true;
}

void DBGridPrintInfo::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, m_layout);
    printer.setDocName(m_grid.caption());
    QPrintPreviewDialog dialog(&printer, &m_grid);
    dialog.setObjectName(QStringLiteral("printPreview"));
    dialog.setWindowTitle(m_previewCaption);
    // The preview paints through here, and so does the print the user starts
    // from it; a failure of that print is raised once the dialog has closed.
    std::optional<Error> failed;
    // An exception must not travel through Qt's signal and event code, so the error is kept and
    // thrown after the dialog has returned. If painting fails more than once, the latest error is
    // kept.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this, &failed](QPrinter *p) {
        try {
            render(*p);
        } catch (const Error &e) {
            failed = e;
        }
    });
    if (m_previewMaximize)
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    if (m_previewZoom > 0) {
        // The dialog offers no accessor for its preview widget, so it is looked up as a child.
        // Percent becomes a factor: 150 gives 1.5.
        if (auto *preview = dialog.findChild<QPrintPreviewWidget *>()) {
            preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
            preview->setZoomFactor(m_previewZoom / 100.0);
        }
    }
    services().dialogs->execDialog(&dialog, QStringLiteral("printPreview"));
    // The user may have changed the page in the preview; keep it for next time.
    m_layout = printer.pageLayout();
    // Thrown after the layout is stored, so a failed print does not lose the user's page choice.
    if (failed)
        throw *failed;
}

void DBGridPrintInfo::printData()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, m_layout);
    printer.setDocName(m_grid.caption());
    if (!printer.isValid())
        throw Error(482, QStringLiteral("Printer error: no printer is available"), Source);
    render(printer);
}

void DBGridPrintInfo::printToPdf(const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target on commit. If render() throws,
    // commit is not reached and an existing file keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(err::PathFileAccessError,
                    QStringLiteral("Path/File access error: %1 (%2)").arg(path, file.errorString()), Source);
    {
        // The inner block ends the writer's life before the commit, because the PDF is completed
        // when the writer is destroyed.
        QPdfWriter writer(&file);
        writer.setTitle(m_grid.caption());
        writer.setCreator(QStringLiteral("CORVANE"));
        writer.setResolution(600);
        writer.setPageLayout(m_layout);
        render(writer);
    }
    if (!file.commit()) {
        // Write errors show up here at the latest; a resource error is reported as a full disk,
        // others as an access error.
        const bool full = file.error() == QFileDevice::ResourceError;
        throw Error(full ? err::DiskFull : err::PathFileAccessError,
                    QStringLiteral("Cannot write %1 (%2)").arg(path, file.errorString()), Source);
    }
}

} // namespace corvane
