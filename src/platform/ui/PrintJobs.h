// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Print jobs of text pages: a page of text lines printed at once, as one
// job, on the program's printer (the settings store's "Printer" value; the
// system's default when empty), with no dialog. The page is laid out on the
// printer's own paper and printable area, one line under the other in single
// spacing; when the lines or the widest of them do not fit one sheet, the
// font is made just small enough that they do, so a page never spills. Where print jobs may instead go to
// PDF files, one file per job (job-1.pdf, job-2.pdf, ... in a folder): a
// "print to file" for runs without a printer, which the tests use to read
// back every job apart.

#include <QSizeF>
#include <QString>
#include <QStringList>

class QFont;
class QPaintDevice;

namespace corvane::printjobs {

// Prints the lines in font as one job named jobName. Error 482 when there is
// no printer or the printout cannot be started or ends in the printer's error
// state, or when the print system refuses the job or only holds it
// (nothing printed is never taken as printed); a PDF file that cannot
// be written raises 75 (61 on a full disk).
void printPage(const QStringList &lines, const QFont &font, const QString &jobName);

// The font, no larger than font, in which the lines fit an area of size
// (device pixels of device) one under the other.
QFont fittingFont(const QStringList &lines, const QFont &font, const QSizeF &size, QPaintDevice *device);

// From now on every job goes to the next PDF file in folder, numbered from
// 1; an empty folder sends jobs to the printer again.
void sendToPdfFolder(const QString &folder);
// The PDF files written since sendToPdfFolder, in order.
QStringList pdfFilesWritten();

} // namespace corvane::printjobs
