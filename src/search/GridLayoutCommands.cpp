// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/GridLayoutCommands.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/GridLayoutFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane::search {

namespace {

// Deletes a file of the program folder; a missing file is passed over.
void removeIfPresent(const QString &name)
{
    // Only a plain file is deleted; a folder of that name is left alone. A failed removal is
    // thrown as an Error, so the caller's remaining removals are skipped and its catch block does
    // the reporting.
    const QString path = programFile(name);
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        throw Error(err::PermissionDenied, QStringLiteral("Permission denied"), path);
}

// The line argument is the step the caller had reached, not a source line: importcol passes its
// Step value, resetAfterFailedLoad a fixed 9000.
QString programErrorText(const Error &e, int line)
{
    return QStringLiteral("program error in importcol ") + e.description() + QStringLiteral(" code=")
           + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(line);
}

} // namespace

GridLayoutCommands::GridLayoutCommands(GridLayoutArea area) : a(std::move(area)) {}

QString GridLayoutCommands::layoutName() const
{
    return state().dbbase + QStringLiteral("_gridx_col");
}

// Worked out from dbbase on each call, so the path follows the catalogue now in use. Both reset
// routines spell the same "_gridx_col.grx" ending themselves; a change here has to be made there
// too, or a reset would leave the layout file behind.
QString GridLayoutCommands::layoutFilePath() const
{
    return programFile(state().dbbase + QStringLiteral("_gridx_col.grx"));
}

// Matches each grid column to the categories by field name. Because counter is a reference, the
// caller still knows which category was being looked at if something throws. A finished pass
// leaves it one past the last category: with fieldcount 3 it ends at 4.
void GridLayoutCommands::checkBoxPass(DBGrid *grid, int &counter)
{
    const AppState &st = state();
    for (int c = 0; c < grid->columnCount(); ++c) {
        DBGridColumn &column = grid->columns(c);
        // Categories are counted from 1, grid columns from 0. Type "1" marks a Yes/No category; a
        // column that matches none keeps its presentation and still gets wrapping below.
        for (counter = 1; counter <= st.fieldcount; ++counter)
            if (st.fieldname[counter] == column.dataField() && st.fieldtype[counter] == QLatin1String("1"))
                column.setPresentation(PresentCheckBox);
        column.setWrapText(true);
    }
}

// Clears the columns and runs the query again, then either loads the kept layout over the result
// or settles for the default columns. Both ways end with the check-box pass, since the columns
// have just been built anew. A failure is told to the user at once and, except for a missing file,
// leads to resetAfterFailedLoad.
void GridLayoutCommands::importcol()
{
    Step at;
    int counter = 0;
    try {
        at = 20;
        a.main->DBGrid1().clearColumns();
        a.main->frmData().refresh();
        at = 50;
        if (QFileInfo(layoutFilePath()).isFile()) {
            // loadLayout takes no arguments, so the layout's name and file have to be set on the
            // grid first.
            a.main->DBGrid1().setLayoutName(layoutName());
            a.main->DBGrid1().setLayoutFileName(layoutFilePath());
            a.main->DBGrid1().loadLayout();
            at = 60;
            a.main->DBGrid1().refresh();
            // Runs after the load so that it works on the columns the layout has put in place.
            checkBoxPass(&a.main->DBGrid1(), counter);
            at = 70;
            a.main->DBGrid1().setMultipleLines(0);
            a.main->DBGrid1().rebind();
            at = 75;
            if (a.applyFlagsAfterLayout)
                a.applyFlagsAfterLayout();
            return;
        }
        // No layout kept yet: default columns, one per category of the query.
        at = 1010;
        checkBoxPass(&a.main->DBGrid1(), counter);
        a.main->DBGrid1().setMultipleLines(0);
        at = 1020;
        doEvents();
    } catch (...) {
        const Error e = currentError();
        // The hourglass goes off before the first message, so the user doesn't answer it under a
        // busy pointer.
        setHourglass(false);
        say(programErrorText(e, at));
        // A missing file gets the one message above and nothing is deleted.
        if (e.number() == err::FileNotFound)
            return;
        // A subscript out of range skips these two further messages but still goes on to the
        // reset. Any other error shows both, with counter naming the category reached.
        if (e.number() != err::SubscriptOutOfRange) {
            say(QStringLiteral("program error importing columns") + e.description()
                + QStringLiteral(" programmer code y=") + blankLed(counter) + QStringLiteral(" LINE=")
                + blankLed(int(at)) + QStringLiteral("  code=") + blankLed(e.number()));
            say(QStringLiteral("I will now try to reset the columns to display properly"));
        }
        resetAfterFailedLoad();
    }
}

// Reads the layout into memory and compares it with the record set before touching the grid, so a
// layout that does not fit changes nothing.
void GridLayoutCommands::restoreLayout()
{
    try {
        const dao::Recordset *rs = a.main->frmData().recordset();
        if (!rs || !QFileInfo(layoutFilePath()).isFile())
            return;
        const GridLayout layout = GridLayoutFile::load(layoutFilePath(), layoutName());
        QStringList fields, columns;
        for (int i = 0; i < rs->fieldCount(); ++i)
            fields << rs->field(i).name;
        for (const GridColumnSettings &c : layout.columns)
            columns << c.dataField;
        // Names, number and order must all agree, upper and lower case included. Fields Artist,
        // Title against layout columns Title, Artist count as different, and the grid is left
        // alone.
        if (fields != columns)
            return;
        a.main->DBGrid1().setLayoutName(layoutName());
        a.main->DBGrid1().setLayoutFileName(layoutFilePath());
        // Applies the layout already read and checked above instead of having the grid load the
        // file again.
        a.main->DBGrid1().applyLayout(layout);
        int counter = 0;
        checkBoxPass(&a.main->DBGrid1(), counter);
        a.main->DBGrid1().setMultipleLines(0);
        a.main->DBGrid1().rebind();
    } catch (const Error &) {
        // A layout file the grid cannot read is reported and reset by the
        // next load of the main window; until then the default columns stay.
    }
}

// Called from importcol's catch block, so it catches its own failures; otherwise a file that can't
// be deleted would throw out of importcol. The grid on screen is not rebuilt here, which is why
// the message asks for a restart.
void GridLayoutCommands::resetAfterFailedLoad()
{
    const QString dbbase = state().dbbase;
    try {
        removeIfPresent(dbbase + QStringLiteral("_col.txt"));
        removeIfPresent(dbbase + QStringLiteral("_gridx_col.grx"));
        // Only this reset also removes the search order file; the menu's reset keeps it.
        removeIfPresent(dbbase + QStringLiteral("_search.ord"));
        say(QStringLiteral("columns reset now. Grid will need to be resized manually if you like. Please re-start "
                           "the program"));
    } catch (...) {
        const Error e = currentError();
        say(programErrorText(e, 9000));
        reportError(QStringLiteral("frmmusic.importcol"), e, 9000, QStringLiteral("-"));
    }
}

void GridLayoutCommands::mnuSetupSaveGrid_Click()
{
    Step at;
    try {
        at = 50;
        // File and layout name are set before addLayout, which is given only the name and relies
        // on the grid for the file.
        a.main->DBGrid1().setLayoutFileName(layoutFilePath());
        a.main->DBGrid1().setLayoutName(layoutName());
        a.main->DBGrid1().addLayout(layoutName());
    } catch (...) {
        const Error e = currentError();
        setHourglass(false);
        a.main->DBGrid1().setEnabled(true);
        reportError(QStringLiteral("frmmusic.mnusetupsavegrid.click"), e, at, QStringLiteral("-"));
    }
}

// Deletes the layout files and ends the program. The next start then finds no layout file, and
// importcol takes its default-column path.
void GridLayoutCommands::mnuSetupGridReset_Click()
{
    Step at;
    try {
        at = 5;
        const QString answer = services().dialogs->inputBox(
            QStringLiteral("if you are sure you want to reset the columns to original program settings type YES "
                           "and press <enter>"));
        // Yes in upper or lower case will do, but nothing is trimmed: an empty answer, "y" or
        // "yes" with a blank after it leaves everything as it was.
        if (answer.toLower() != QLatin1String("yes")) {
            say(QStringLiteral("not deleted. nothing changed"));
            return;
        }
        const QString dbbase = state().dbbase;
        at = 5;
        removeIfPresent(dbbase + QStringLiteral("_col.txt"));
        // The step tells the two removals apart in an error report: 5 is the "_col.txt" file, 10
        // the layout file.
        at = 10;
        removeIfPresent(dbbase + QStringLiteral("_gridx_col.grx"));
        at = 20;
        say(QStringLiteral("deleted and reset grid. It will now import all fields from the database. PROGRAM WILL "
                           "NOW END. Run the program again to see the changes."));
        services().programEnd->end();
    } catch (...) {
        reportError(QStringLiteral("frmmusic.mnuSEtupGridReset.click"), currentError(), at, QStringLiteral("-"));
    }
}

void GridLayoutCommands::mnuGridTutorial_Click()
{
    try {
        // The message comes before the page is opened, so the user can connect first.
        say(QStringLiteral("Connect to the Internet and then click OK.  You will be connected to our FAQ-Frequently "
                           "asked questions page.  Then scroll down to GRID TUTORIAL."));
        openThroughDesktop(maker::webSite() + QStringLiteral("/faq.htm"));
    } catch (...) {
        reportError(QStringLiteral("frmmusic.menuGridTutorial.click"), currentError(), 0, QStringLiteral("-"));
    }
}

void GridLayoutCommands::mnuGridWhat_Click()
{
    say(QStringLiteral("The grid is the search results box that displays the search results in a 'GRID' form so we "
                       "called it the Grid"));
}

void GridLayoutCommands::mnugridTaller_Click()
{
    say(QStringLiteral("Just place your mouse cursor between the column names (there is a black line between the "
                       "names). Then HOLD the LEFT BUTTON down and slide your mouse the direction you want to change "
                       "the column.  This works on the TOP columns and the size where you may want more information "
                       "to display vertically."));
}

void GridLayoutCommands::mnuSetupF_Click()
{
    say(QStringLiteral("A field is the same as a category in your database. Examples are ARTIST   TITLE    YEAR    "
                       "NOTES"));
}

} // namespace corvane::search
