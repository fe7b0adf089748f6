// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's one common error report. A procedure's trap hands every
// error it does not handle itself to reportError with its location text
// ("frmmusic.searchit": window and procedure in lower case joined by
// points), the error, the statement number (Step) and a detail ("-" or a
// line of context such as the current query):
//
//     } catch (...) {
//         const Error e = currentError();
//         reportError(QStringLiteral("welcome.firstrun"), e, at, QStringLiteral("-"));
//     }
//
// The report asks once per run for the user's e-mail address (kept in the
// settings store value "Email"; Cancel leaves it empty for the run), gives
// advice for errors 53, 70, 91 and 490, asks whether to send the report,
// appends one line to error.txt in the program folder and, on Yes, opens the
// error-report page with the values in its address (each one
// percent-encoded). Its dialogs are modal; it returns when it is done.

#include "platform/core/Error.h"

#include <QString>

namespace corvane {

// What the user is told instead of a report when the catalogue was locked
// by another program for longer than the engine waits.
inline const QString kCatalogueBusyMessage =
    QStringLiteral("Another program is writing to this catalogue at the moment. Please wait a moment and try again.");

// True, once the user is told so with kCatalogueBusyMessage, when error is
// that of a catalogue another program was writing
// (dao::isLockedByAnotherProgram). Every trap that has a message of its own
// for a failed write asks this first, so such an error is told in these
// words, once, and never offered as a program error.
bool toldCatalogueBusy(const Error &error);

// Fills the run-wide error record and runs errorhandler on it; an error of
// a catalogue another program was writing is only told to the user
// (toldCatalogueBusy). One report at a time: a report raised while another
// is shown (by a handler its boxes set off) is dropped.
void reportError(const QString &location, const Error &error, int line, const QString &detail);

// The report itself. errtext has its blanks replaced by "_" in place.
void errorhandler(QString &location, QString &errtext, const Error &error, int line, QString &detail);

// The error-report address for these values (each value percent-encoded).
QString errorReportAddress(const QString &location, const QString &errtext, int number, int line,
                           const QString &email, const QString &detail);

} // namespace corvane
