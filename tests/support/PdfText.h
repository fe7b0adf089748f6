// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text of a PDF file as pdftotext lays it out (empty when it cannot be
// read), for tests that check what a printout holds.

#include <QProcess>
#include <QString>

namespace corvane::test {

inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace corvane::test
