// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report designer with a previewed report, for the tests of its
// printouts and exports: more songs when a test needs pages, print jobs
// caught as PDF files, and the preview's columns in a known font.

#include "platform/ui/PrintJobs.h"
#include "reports/ReportWindowsFixture.h"
#include "support/PdfText.h"

#include <QDir>

namespace corvane::test {

class ReportPrinting : public ReportWindows {
protected:
    ReportPrinting()
    {
        QDir(env.folder()).mkpath(QStringLiteral("jobs"));
        printjobs::sendToPdfFolder(env.path(QStringLiteral("jobs")));
    }
    ~ReportPrinting() override { printjobs::sendToPdfFolder({}); }

    // Songs "X001", "Title 001", "Artist 001" ... after the five of the
    // report catalogue.
    void addSongs(int count)
    {
        auto db = openCatalogue(env.path(QStringLiteral("music.mdb")));
        db->beginTrans();
        for (int i = 1; i <= count; ++i)
            db->execute(QStringLiteral("INSERT INTO MUSIC ([ID], [Song_Title], [Artist]) VALUES ('X%1', 'Title %1', "
                                       "'Artist %1')")
                            .arg(i, 3, 10, QLatin1Char('0')));
        db->commitTrans();
        db->close();
    }

    // A new report of these categories, sorted by the first, previewed,
    // its columns in a fixed-pitch font of 10 points, 1440 twips wide.
    frmcrep *previewed(const QStringList &categories, const QString &title = QStringLiteral("My Songs"))
    {
        frmcrep *w = newReport();
        for (const QString &c : categories) {
            select(w->List1, c);
            w->cmdAdd->click();
        }
        choose(w->Combo1, categories.first());
        w->txtTitle->setText(title);
        w->cmdProcess->click();
        for (int c = 0; c < w->DBGrid1->columnCount(); ++c) {
            w->DBGrid1->columns(c).setFont({QStringLiteral("DejaVu Sans Mono"), 10, false});
            w->DBGrid1->columns(c).setWidth(1440);
        }
        env.dialogs.clear();
        return w;
    }

    static QStringList jobs() { return printjobs::pdfFilesWritten(); }
};

} // namespace corvane::test
