// SPDX-License-Identifier: GPL-3.0-or-later
// The report designer's printouts: one record per line through the grid's
// page setup and print preview, and the two- or three-column text printout
// with its test page and the rich-text copy of the last page; the column
// fonts and colours.
#include "reports/frmcrep.h"

#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/VbColor.h"
#include "platform/ui/LongRun.h"
#include "platform/ui/PrintJobs.h"
#include "reports/ReportPrintColumns.h"
#include "reports/RtfWriter.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

namespace corvane {

using namespace reports;

namespace {

const QString kResized = QStringLiteral(
    "I have resized the columns smaller to fit the multi-columns. It is suggested to print a test page when the next "
    "window asks you.  Press OK to continue.");

// The printout's font: the family asked for, or a fixed-pitch one in its
// place when the system lacks it.
QFont printoutFont(const DBGridFont &f)
{
    QFont font(f.name);
    // The hint and the fixed pitch steer the choice of a substitute font; the printout aligns its
    // columns by counting characters, so it needs equal character widths.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Qt accepts only point sizes above 0; otherwise the font keeps its default size.
    if (f.size > 0)
        font.setPointSizeF(f.size);
    return font;
}

// The list is a copy, so narrowToFit can change its widths without touching the grid until
// cmdCol_Click writes them back.
QList<PreviewColumn> previewColumnsOf(const DBGrid *grid)
{
    QList<PreviewColumn> out;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const DBGridColumn &col = grid->columns(c);
        out << PreviewColumn{col.dataField(), col.width(), col.font().size};
    }
    return out;
}

} // namespace

// --- one record per line ---

void frmcrep::cmdPrint_Click()
{
    // Dialogs and event points can let the form be closed while this method is still running; the
    // guard is tested after them, before the form's members are used again.
    FormGuard alive(this);
    Step at;
    try {
        at = 5;
        DBGrid1->setCaption(txtTitle->text());
        DBGridPrintInfo &print = DBGrid1->printInfo();
        at = 300;
        print.setRepeatColumnHeaders(true);
        at = 301;
        // The doubled backslashes pass a literal \t and \p on to the grid, which interprets them
        // itself when it lays out the footer.
        print.setPageFooter(QStringLiteral("\\tPage: \\p"));
        at = 302;
        print.setVariableRowHeight(true);
        at = 305;
        // Set at every print, so a printout after the box was cleared no
        // longer wraps.
        const bool wrap = chkwraptext->isChecked();
        for (int c = 0; c < DBGrid1->columnCount(); ++c)
            DBGrid1->columns(c).setWrapText(wrap);
        at = 310;
        print.pageSetupDialog();
        if (!alive)
            return;
        at = 320;
        print.setPreviewMaximize(true);
        at = 330;
        print.printPreview();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error in CMDPRINT.CLICK section   error message is ") + e.description()
            + QStringLiteral(" code$=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl())
            + QStringLiteral(" please relay to programmer at ") + maker::supportPhone() + u' ' + maker::supportEmail()
            + QStringLiteral(" with your version number"));
    }
}

void frmcrep::mnuPrintRegular_Click()
{
    cmdPrint_Click();
}

// --- two or three columns ---

void frmcrep::mnuPrint3col_Click()
{
    // Tested first, so that columns(0) is not asked for on a grid without columns.
    const bool columns = DBGrid1->columnCount() > 0;
    // This notice is only advice and the printout goes on after it; the missing data field tested
    // next is what stops it.
    if (!columns || DBGrid1->columns(0).font().name != QLatin1String("Courier New"))
        say(QStringLiteral("This printing works best if the FONT is set at Courier or Courier New for spacing to work "
                           "best.  (if you have not changed the font size on printouts, then disregard this notice"));
    if (!columns || DBGrid1->columns(0).dataField().isEmpty()) {
        say(QStringLiteral("Please click the PREVIEW REPORT RESULTS BUTTON first and then adjust the columns on the "
                           "preview grid to the width you like for multi-column printing.  It may take a bit to get "
                           "the report to look perfect."));
        return;
    }
    cmdCol_Click();
}

// The state of one printout, passed from cmdCol_Click to outputColumnPage and on to
// printColumnPage. Song lines gather in the buffer until a page is full or the rows end; the page
// built from them stays in lastPage, which becomes the rich-text file.
struct frmcrep::ColumnPrintout {
    int margin = 5;
    int columns = 2;
    // Stays 0 until outputColumnPage builds the first page; the preview may be narrowed only up to
    // then.
    int page = 0;
    bool narrowed = false;
    QString title;
    QFont font;
    QStringList buffer;
    QStringList lastPage;
    Step at; // the statement the error message names
};

void frmcrep::cmdCol_Click()
{
    // Leaves at once when the long-run check refuses, before any question is asked.
    if (LongRun::refuse())
        return;
    FormGuard alive(this);
    ColumnPrintout out;
    // A reference into the shared state, so a failure inside outputColumnPage is reported with
    // that method's own step.
    Step &at = out.at;
    // Declared outside the try block so that the handler can end the run before it shows its
    // message.
    std::unique_ptr<LongRun> run;
    try {
        at = 0;
        const AppState &s = state();
        // Slot 0 holds the query the preview put there, so the printout reads the same selection
        // through a data control of its own.
        Data2->setRecordSource(s.sql[0]);
        Data2->refresh();

        at = 6;
        // Only an answer above 15 repeats the question; a cancelled one counts as 5 and goes on.
        // An answer that is not wholly a number raises an error, which ends the printout through
        // the handler.
        for (;;) {
            const QString answer = services().dialogs->inputBox(
                QStringLiteral("Left Margin is set at 5 characters (for 3 hole punch printouts set this at 10 or 15"),
                {}, QStringLiteral("5"));
            if (!alive)
                return;
            if (const std::optional<int> m = marginFromAnswer(answer)) {
                out.margin = *m;
                break;
            }
        }
        doEvents();
        if (!alive)
            return;
        rtb1->clear();

        at = 30;
        for (;;) {
            const ColumnsAnswer a = columnsFromAnswer(services().dialogs->inputBox(
                QStringLiteral("Enter the number of columns to print your data   2  or  3  or <enter>=exit ")));
            if (!alive)
                return;
            // Neither the long run nor the hourglass has started yet, so there is nothing to undo
            // on this way out.
            if (a.kind == ColumnsAnswer::Kind::End)
                return;
            if (a.kind == ColumnsAnswer::Kind::Columns) {
                out.columns = a.columns;
                break;
            }
            say(a.message);
        }

        at = 50;
        lblnumbersongs->setText(QStringLiteral("-> ") + services().clock->now().toString(QStringLiteral("ss"))
                                + QStringLiteral("<-"));
        // The first column's font serves the whole printout: the text box, the printed pages and
        // the rich-text file.
        out.font = printoutFont(DBGrid1->columns(0).font());
        rtb1->setFont(out.font);
        rtb1->document()->setDefaultFont(out.font);
        out.title = txtTitle->text();
        // An empty list ends here through the handler; the code below relies on at least one item
        // when it selects the last row.
        if (List2->count() == 0)
            throw runtimeError(380); // no categories to read
        QStringList categories;
        at = 60;
        for (int i = 0; i < List2->count(); ++i)
            categories << List2->item(i)->text();
        List2->setCurrentRow(List2->count() - 1);

        at = 100;
        // Started only after the questions, so the long run does not span their dialogs. It leaves
        // the pointer alone, which is why the hourglass is set separately.
        run = std::make_unique<LongRun>(this, LongRun::Pointer::AsIs);
        setHourglass(true);
        dao::Recordset *rs = Data2->recordset();
        const int limit = songLineLimit(out.columns);
        // With no rows the loop is skipped, and the call after it still builds a page with its
        // heading and no songs.
        if (!rs->eof())
            rs->moveFirst();
        while (!rs->eof()) {
            at = 102;
            // The widths are read again for each row, so a column narrowed below, or resized by
            // the user during an event point, counts from the next line on.
            QList<int> widths;
            const QList<PreviewColumn> preview = previewColumnsOf(DBGrid1);
            for (const QString &c : categories)
                widths << categoryWidth(preview, c);
            at = 105;
            QList<QVariant> values;
            // A blank category gets an empty value in its place and is not looked up in the
            // record, which keeps the values in step with the categories and widths.
            for (const QString &c : categories)
                values << (blankCategory(c) ? QVariant() : rs->value(c));
            at = 110;
            QString line = songLine(categories, widths, values);
            at = 200;
            // Lets events through once per row, so the form may be gone afterwards.
            run->progress().breathe();
            if (!alive)
                return;
            // An empty field prints as "_", so a row with empty fields still gives a line; a blank
            // line comes from a report whose category names are all blank.
            if (line.trimmed().isEmpty()) {
                rs->moveNext();
                continue;
            }
            // Two categories of width 20 give 42 characters, which fits the limit of 55 for two
            // columns but not the 33 for three.
            if (line.size() > limit) {
                // Narrow the preview while nothing is printed yet; when it
                // cannot be narrowed further the lines are cut instead.
                QList<PreviewColumn> narrower = preview;
                // narrowToFit also returns true when it narrowed the columns without reaching the
                // limit. The next time round it finds nothing left to narrow and returns false, so
                // the restart cannot repeat for ever on that account and the line is cut below.
                if (out.page == 0 && narrowToFit(narrower, categories, limit)) {
                    for (int c = 0; c < narrower.size() && c < DBGrid1->columnCount(); ++c)
                        DBGrid1->columns(c).setWidth(narrower[c].width);
                    out.narrowed = true;
                    // The waiting lines were built with the old widths and would not align with
                    // the new ones, so they are dropped and the rows are read again from the
                    // first.
                    out.buffer.clear();
                    doEvents();
                    if (!alive)
                        return;
                    rs->moveFirst();
                    continue;
                }
                line = line.left(limit);
            }
            // A full page is put out only when a further line needs room: 156 lines in two
            // columns, or 234 in three. A result that exactly fills its last page therefore leaves
            // it to the call after the loop, and no page without songs follows.
            if (out.buffer.size() >= kLinesPerColumn * out.columns) {
                if (!outputColumnPage(out))
                    return;
            }
            out.buffer << line;
            at = 201;
            rs->moveNext();
        }

        at = 250;
        // Puts out the lines still waiting. For a short report this is page 1, so the test-page
        // question comes here.
        if (!outputColumnPage(out))
            return;
        lblnumbersongs->setText(QStringLiteral("DONE Processing "));
        const QString name = QString::number(out.columns) + QStringLiteral("col.rtf");
        const QString path = QDir(services().programFolder).filePath(name);
        textfile::writeBytes(path, rtfDocument(out.lastPage, out.font.family(), out.font.pointSizeF()));
        // The pointer and the long run are released before the question, which waits for the user.
        setHourglass(false);
        run.reset();
        const QString shown = QDir::toNativeSeparators(path);
        if (services().dialogs->msgBox(QStringLiteral("A file named ") + name
                                           + QStringLiteral(" contains your multi-column data.  It is located at ")
                                           + shown + QStringLiteral("  DO YOU WISH TO OPEN THIS FILE?"),
                                       Buttons::YesNo)
            == Answer::Yes)
            openThroughDesktop(path);
    } catch (...) {
        // Taken first, before the clean-up calls run.
        const Error e = currentError();
        setHourglass(false);
        // Done before the guard is tested, so the run ends even when the form is gone; only the
        // label and the message need the form.
        run.reset();
        if (!alive)
            return;
        lblnumbersongs->setText(QStringLiteral("ERROR"));
        say(QStringLiteral("error in program location=FRMCREP.cmdcol.click ") + e.description()
            + QStringLiteral(" please call corvane support ") + maker::supportPhone() + u' ' + maker::supportEmail()
            + QStringLiteral("   line=") + blankLed(at.erl()) + QStringLiteral(" code=") + blankLed(e.number()));
    }
}

// Builds the page of the lines waiting, asks for the test page on page 1
// and prints it as a job of its own; false when the printout ends here.
bool frmcrep::outputColumnPage(ColumnPrintout &out)
{
    FormGuard alive(this);
    Step &at = out.at;
    at = 501;
    // Counted before anything is asked or printed; from here on cmdCol_Click cuts long lines and
    // no longer narrows the columns, so the pages keep the same widths.
    ++out.page;
    out.lastPage = pageLines(out.margin, out.page, out.title, out.buffer, out.columns);
    // printColumnPage reads the text back from this box, so the box must hold the page before it
    // is called.
    rtb1->setPlainText(out.lastPage.join(u'\n'));
    at = 555;
    doEvents();
    if (!alive)
        return false;
    at = 600;
    // The question is put once, on page 1; later pages go straight to the printer.
    if (out.page == 1) {
        if (out.narrowed) {
            setHourglass(false);
            say(kResized);
        }
        const Answer a = services().dialogs->msgBox(
            QStringLiteral("Do you want to print a test page to make sure everything lines up or No=all pages NOW  "
                           "or Cancel=Don't Print any pages"),
            Buttons::YesNoCancel, Icon::None, QStringLiteral("Do you want a test page?"));
        if (!alive)
            return false;
        // False makes cmdCol_Click return at once, so no rich-text file is written after Cancel or
        // after a test page.
        if (a == Answer::Cancel) {
            setHourglass(false);
            return false;
        }
        // A test page is page 1 alone; for the full printout the user starts the command again and
        // answers No.
        if (a == Answer::Yes) {
            at = 602;
            setHourglass(true);
            printColumnPage(out);
            doEvents();
            setHourglass(false);
            say(QStringLiteral("sent to printer"));
            return false;
        }
        // After No, the hourglass comes back for the remaining pages, as it may have been taken
        // off for the notice above.
        setHourglass(true);
    }
    at = 605;
    printColumnPage(out);
    doEvents();
    if (!alive)
        return false;
    at = 620;
    // Emptied only once the page has gone to the printer; lastPage keeps its own copy for the
    // rich-text file.
    out.buffer.clear();
    return true;
}

void frmcrep::printColumnPage(const ColumnPrintout &out)
{
    // Splitting at the line breaks undoes the join made in outputColumnPage and gives the printer
    // one string per line.
    printjobs::printPage(rtb1->toPlainText().split(u'\n'), out.font,
                         QStringLiteral("Page # ") + QString::number(out.page) + u' ' + out.title);
}

// --- fonts and colours ---

void frmcrep::cmdFont_Click()
{
    FormGuard alive(this);
    try {
        FontColumnAnswer chosen;
        for (;;) {
            const QString answer = services().dialogs->inputBox(QStringLiteral(
                "Enter a SINGLE number of the column you wish to change the font color/size   OR   just press OK to "
                "change the entire grid."));
            if (!alive)
                return;
            // The answer counts columns from 1 and the result from 0; the count is read again at
            // each attempt.
            chosen = fontColumnFromAnswer(answer, DBGrid1->columnCount());
            if (chosen.kind != FontColumnAnswer::Kind::AskAgain)
                break;
            say(chosen.message);
        }
        const bool whole = chosen.kind == FontColumnAnswer::Kind::WholeGrid;
        // For the whole grid the first column supplies the font and colour the dialog starts with.
        const DBGridColumn &from = DBGrid1->columns(whole ? 0 : chosen.column);
        FontChoice font;
        font.size = from.font().size;
        font.bold = from.font().bold;
        font.name = from.font().name;
        font.color = vbcolor::toQColor(from.foreColor());
        if (!services().dialogs->chooseFont(font, true))
            return; // Cancel changes nothing
        if (!alive)
            return;
        const int color = vbcolor::fromQColor(font.color);
        const int first = whole ? 0 : chosen.column;
        const int last = whole ? DBGrid1->columnCount() - 1 : chosen.column;
        // One loop serves both cases: a single column has first and last equal, the whole grid
        // runs from 0 to the last column.
        for (int c = first; c <= last; ++c) {
            DBGridColumn &col = DBGrid1->columns(c);
            col.setFont(DBGridFont{font.name, font.size, font.bold});
            col.setForeColor(color);
        }
        doEvents();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error saving grid changes frmCREP.cmdFONT.click ") + e.description()
            + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(0));
    }
}

void frmcrep::cmdExport2_Click()
{
    say(QStringLiteral("See the EXPORT options under the main menu of this window"));
}

} // namespace corvane
