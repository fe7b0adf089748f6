// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Print jobs of text pages: a document printed at once, as one job, on the
// program's printer (the settings store's "Printer" value; the system's
// default when empty), with no dialog. Where print jobs may instead go to
// PDF files, one file per job (job-1.pdf, job-2.pdf, ... in a folder): a
// "print to file" for runs without a printer, which the tests use to read
// back every job apart.

#include <QString>

class QTextDocument;

namespace corvane::printjobs {

// Prints the document as one job named jobName. Error 482 when there is no
// printer; a PDF file that cannot be written raises 75 (61 on a full disk).
void print(QTextDocument &document, const QString &jobName);

// From now on every job goes to the next PDF file in folder, numbered from
// 1; an empty folder sends jobs to the printer again.
void sendToPdfFolder(const QString &folder);
// The PDF files written since sendToPdfFolder, in order.
QStringList pdfFilesWritten();

} // namespace corvane::printjobs
