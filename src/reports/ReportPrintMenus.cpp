// SPDX-License-Identifier: GPL-3.0-or-later
// The report designer's special report (the album count) and its help
// entries.
#include "reports/frmcrep.h"

#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/LongRun.h"

namespace corvane {

// Counts by query rather than by walking rows: it picks a category, points Data1 at a one-column
// DISTINCT select and reads the recordset's count. Nothing is touched when LongRun::refuse()
// returns true.
void frmcrep::mnuSpecialCountAlbums_Click()
{
    if (LongRun::refuse())
        return;
    try {
        // The first of the two in the category list decides.
        const AppState &s = state();
        QString category;
        // The category list counts from 1. Names are compared in lower case, so "ALBUM TITLE"
        // matches too, and the fixed spelling then goes into the SQL, where Jet ignores case.
        for (int i = 1; i <= s.fieldcount; ++i) {
            const QString name = s.fieldname[i].toLower();
            if (name == QLatin1String("album title")) {
                category = QStringLiteral("Album Title");
                break;
            }
            if (name == QLatin1String("recording title")) {
                category = QStringLiteral("Recording Title");
                break;
            }
        }
        // Without this exit the query would ask for an empty name in brackets.
        if (category.isEmpty()) {
            say(QStringLiteral("Sorry, you need a field or category called Album Title or Recording Title to make "
                               "this feature work"));
            return;
        }
        long long albums = 0;
        // Taken before Data1 gets its one-column query, and only when none are held, so a second
        // count does not overwrite them.
        if (!m_reportColumns)
            m_reportColumns = gridColumns();
        {
            // The inner block ends the run before the total is shown; an error unwinds it before
            // the handler's message as well.
            LongRun run(this);
            // Rows with titles A, A and B give 2: songs of one album count once, and so do two
            // albums that share a title.
            Data1->setRecordSource(QStringLiteral("Select DISTINCT [") + category + QStringLiteral("] from Music"));
            Data1->refresh();
            albums = Data1->recordset()->fullCount();
        }
        say(QStringLiteral("Total number of albums in this collection is ") + QString::number(albums));
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error ") + e.description() + QStringLiteral("   report this to programmer at ")
            + maker::supportEmail());
    }
}

void frmcrep::mnuHelpCreate_Click()
{
    dia1->HelpFile = QStringLiteral("corvane.hlp");
    dia1->HelpKey = QStringLiteral("Printing/Exporting Data");
    dia1->HelpCommand = cdlHelpKey;
    dia1->ShowHelp();
}

void frmcrep::mnuHelpWedj_Click()
{
    say(QStringLiteral("see EXPORT item on the menu to the left"));
}

void frmcrep::mnuHelpDJIExport_Click()
{
    say(QStringLiteral("see EXPORT item on the menu to the left"));
}

void frmcrep::mnuHelpTopHits_Click()
{
    // The input box serves as a display whose text can be copied; the answer is dropped.
    services().dialogs->inputBox(QStringLiteral("Copy this website link into your web browser for a picture of how "
                                                "to create this type of report"),
                                 QString(), maker::topHitsReportPicture());
}

} // namespace corvane
