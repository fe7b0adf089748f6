// SPDX-License-Identifier: GPL-3.0-or-later
// The report designer's exports of the previewed rows: a delimited file
// with a typed delimiter, a tab-delimited spreadsheet file, a "|" file, an
// HTML page (all through the preview grid's own exports) and a fixed-width
// text file laid out from the rows' values.
#include "reports/frmcrep.h"

#include "app/shared/AppState.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/ui/LongRun.h"
#include "reports/ReportExportText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScopeGuard>

namespace corvane {

using namespace reports;

namespace {

// Runs the designer's export menu commands on the rows the preview grid holds. Each command leaves
// at once if LongRun::refuse says so, turns away an empty preview, writes its file into the
// program folder under a LongRun, then names the file and offers to open it. Where a command asks
// a question first, a FormGuard tells afterwards whether the window still exists. The fixed-width
// export alone reads the rows itself and passes them to FixedWidthLayout.
const QString kPreviewFirst = QStringLiteral("please click PREVIEW REPORT RESULTS button before exporting data");

QString folderShown()
{
    return QDir::toNativeSeparators(services().programFolder);
}

} // namespace

bool frmcrep::previewShowsNoRows() const
{
    // Being at the start and the end at once is how an empty row set shows; a grid with rows can't
    // be both.
    return DBGrid1->bof() && DBGrid1->eof();
}

QString frmcrep::programFile(const QString &name) const
{
    return QDir::toNativeSeparators(QDir(services().programFolder).filePath(name));
}

void frmcrep::offerToOpen(const QString &path)
{
    // The question leaves out the file's name because the commands have just shown it in the
    // message before.
    if (askYes(QStringLiteral("Do you want to open the file you just created?")))
        openThroughDesktopOrSay(path);
}

void frmcrep::mnuExportText_Click()
{
    if (LongRun::refuse())
        return;
    // The window can be closed while a question is open, so alive is tested after the input box
    // and before the grid is touched again.
    FormGuard alive(this);
    try {
        const std::optional<QString> delimiter = delimiterFromAnswer(services().dialogs->inputBox(delimiterPrompt()));
        if (!alive)
            return;
        // No value means that no delimiter was given, which ends the command before anything is
        // written.
        if (!delimiter) {
            say(QStringLiteral("no delimiter selected. Exiting the export data part of the program."));
            return;
        }
        if (previewShowsNoRows()) {
            say(kPreviewFirst);
            return;
        }
        // The fixed-width export uses this same name, so with the base "songs" both write
        // songs.txt. The pipe export goes to songs_.txt and stays apart.
        const QString path = programFile(state().dbbase + QStringLiteral(".txt"));
        {
            // The inner block ends the run before the message and the question below come up. The
            // other grid exports do the same.
            LongRun run(this);
            DBGrid1->exportToDelimitedFile(path, *delimiter, QStringLiteral("\""), QStringLiteral("\""));
        }
        // A bare tab would not be visible between the arrows of the message.
        const QString shownDelimiter =
            *delimiter == QLatin1String("\t") ? QStringLiteral(" TAB ") : *delimiter;
        say(QStringLiteral("a file was created called ") + path + QStringLiteral("     DELIMITED BY -->") + shownDelimiter
            + QStringLiteral("<--     located in folder-->  ") + folderShown());
        offerToOpen(path);
    } catch (...) {
        say(QStringLiteral("export TEXT error ") + currentError().description());
    }
}

void frmcrep::mnuFileExcel_Click()
{
    if (LongRun::refuse())
        return;
    try {
        if (previewShowsNoRows()) {
            setHourglass(false);
            say(kPreviewFirst);
            return;
        }
        const QString path = programFile(state().dbbase + QStringLiteral(".xls"));
        {
            LongRun run(this);
            // The content is plain text in spite of the .xls name; the two empty arguments leave
            // out the quotes that the typed-delimiter export puts around values.
            DBGrid1->exportToDelimitedFile(path, QStringLiteral("\t"), QString(), QString());
        }
        say(QStringLiteral("a file was created called ") + path
            + QStringLiteral("     TAB delimited for Excel or other spreadsheet programs     located in folder-->  ")
            + folderShown());
        offerToOpen(path);
    } catch (...) {
        say(QStringLiteral("export EXCEL error ") + currentError().description());
    }
}

void frmcrep::mnuFileExportText2_Click()
{
    if (LongRun::refuse())
        return;
    try {
        if (previewShowsNoRows()) {
            say(kPreviewFirst);
            return;
        }
        const QString path = programFile(state().dbbase + QStringLiteral("_.txt"));
        {
            LongRun run(this);
            DBGrid1->exportToDelimitedFile(path, QStringLiteral("|"));
        }
        say(QStringLiteral("a file was created called ") + path
            + QStringLiteral("     |  or PIPE delimited text file    open with excel or other programs  File is "
                             "located in ")
            + folderShown());
        offerToOpen(path);
    } catch (...) {
        say(QStringLiteral("export TEXT PIPE DELIMITED error ") + currentError().description());
    }
}

void frmcrep::mnuFileExportHTML_Click()
{
    if (LongRun::refuse())
        return;
    FormGuard alive(this);
    Step at;
    // The guard below captures this by reference, so it puts back whatever was stored last. It has
    // to be declared before the guard to outlive it.
    QString remembered = DBGrid1->caption();
    // The grid shows its own caption again however the export ends.
    auto restore = qScopeGuard([&] {
        // Skipped when the window is gone, since the grid went with it.
        if (alive)
            DBGrid1->setCaption(remembered);
    });
    try {
        at = 1;
        if (previewShowsNoRows()) {
            setHourglass(false);
            say(kPreviewFirst);
            return;
        }
        QString name;
        // Answering No to the confirmation asks for the name again; an empty name, a closed window
        // or a Yes ends the loop.
        for (;;) {
            at = 2;
            // Taken anew on each round, so the caption restored later is the one from just before
            // the export.
            remembered = DBGrid1->caption();
            at = 3;
            name = htmlPageName(services().dialogs->inputBox(
                QStringLiteral("Enter the name of the web page like    data.htm or   music.html   <ENTER> = cancel "),
                QString(), state().dbbase + QStringLiteral(".html")));
            // Leaving here is silent, as there is no window left to report to.
            if (!alive)
                return;
            at = 4;
            if (name.isEmpty()) {
                say(QStringLiteral("nothing created.  no web page name was entered"));
                return;
            }
            at = 6;
            if (askYes(QStringLiteral("Do you want to export this report to an HTML file called ") + name))
                break;
            if (!alive)
                return;
        }
        // The step stays at 7 for the whole export, so a failure while the page is being written
        // is reported as line=7.
        at = 7;
        const QString path = programFile(name);
        {
            LongRun run(this);
            // The report's title stands in as the grid's caption for the length of the export.
            DBGrid1->setCaption(txtTitle->text());
            DBGrid1->exportToFile(path, false, QStringLiteral("40%"));
            // Put back at once so the grid looks normal behind the messages that follow; the scope
            // guard covers the case where the export throws before this line.
            DBGrid1->setCaption(remembered);
        }
        at = 8;
        say(QStringLiteral("An HTML file was created called ") + name + QStringLiteral(" located in folder ")
            + folderShown());
        at = 9;
        offerToOpen(path);
    } catch (...) {
        const Error e = currentError();
        // Restored before the message and not left to the guard, which would act only after the
        // message is closed.
        if (alive)
            DBGrid1->setCaption(remembered);
        say(QStringLiteral("program error ") + e.description() + QStringLiteral("  in menu.file.export.click  code=")
            + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl()));
    }
}

void frmcrep::mnuEXPText_Click()
{
    if (LongRun::refuse())
        return;
    FormGuard alive(this);
    Step at;
    const QString caption = windowTitle();
    // The returns below rely on this for the pointer and the title. It also runs after the catch
    // block, so a failed export gets its title back too.
    auto restore = qScopeGuard([&] {
        setHourglass(false);
        if (alive)
            setWindowTitle(caption);
    });
    const QString folder = services().programFolder;
    try {
        at = 1;
        const QString maxFile = maximumFile(folder);
        int maximum = 0;
        // A failure in this block gives two messages: the one here about maxc.txt, then, through
        // the rethrow, the general one of the outer catch.
        try {
            const int stored = readStoredMaximum(maxFile);
            at = 2;
            // The stored figure is offered as the answer, so pressing OK without typing repeats
            // the last maximum.
            maximum = maximumFromAnswer(services().dialogs->inputBox(
                QStringLiteral("Enter the maximum # of characters any one column can be or just press OK for any size"),
                QString(), numText(stored)));
            if (!alive)
                return;
            at = 3;
            // Cut before it is stored, so the file receives the reduced figure and not what was
            // typed.
            if (maximum > kMaximumColumnWidth) {
                maximum = kMaximumColumnWidth;
                say(QStringLiteral("Maximum set at 100"));
            }
            at = 4;
            // An answer of zero is not stored; the earlier figure stays in the file and is offered
            // again next time.
            if (maximum > 0)
                storeMaximum(maxFile, maximum);
        } catch (...) {
            say(QStringLiteral("error saving file to ") + folderShown() + QDir::separator()
                + QStringLiteral("maxc.txt ERROR 52 ") + currentError().description());
            throw;
        }

        at = 5;
        setWindowTitle(QStringLiteral("Creating text file .... one moment"));
        setHourglass(true);
        at = 6;
        if (previewShowsNoRows()) {
            say(kPreviewFirst);
            return;
        }
        at = 7;
        // The grid can have rows and still no usable column; a first column without a data field
        // is taken as a report not yet previewed.
        if (DBGrid1->columnCount() == 0 || DBGrid1->columns(0).dataField().isEmpty()) {
            setHourglass(false);
            say(QStringLiteral("Please press PREVIEW REPORT RESULTS BUTTON on the other screen prior to exporting data"));
            return;
        }

        at = 8;
        // The hourglass was already set by hand above, hence AsIs for the pointer.
        LongRun run(this, LongRun::Pointer::AsIs);
        // The names, the texts and the values read all follow the order of this list, so the same
        // index means the same column in each.
        const std::vector<int> columns = DBGrid1->shownColumns();
        const int rows = DBGrid1->rowCount();
        QStringList names;
        for (int c : columns)
            names << DBGrid1->columns(c).dataField();
        // The caption follows the run at the moments events run.
        QElapsedTimer shown;
        shown.start();
        // Called with the pass and a row counted from 0. Most calls return at once; with 500 rows,
        // r = 499 gets through whatever the time, so the caption ends on 500.
        auto progress = [&](int pass, int r) {
            // Set before the early return, so an error between two refreshes still names the right
            // pass.
            at = pass == 1 ? 10 : 13;
            if (r + 1 < rows && shown.elapsed() < Progress::kBreatheMs)
                return true;
            setWindowTitle(pass == 1 ? QStringLiteral("Analyzing record number ") + blankLed(r + 1)
                                     : QStringLiteral("Fixing columns ") + blankLed(r + 1) + u' '
                                         + services().clock->now().toString(QStringLiteral("HH:mm:ss")));
            run.progress().events();
            shown.restart();
            // The window may have been closed while events ran; false then tells the layout to
            // stop.
            return bool(alive);
        };
        at = 10;
        // The rows are read once, in one pass: every row is measured before
        // the first is written, and none is kept in memory. Nothing stands
        // around the values, so a tab or a line break inside one becomes a
        // blank.
        std::vector<QString> texts(columns.size());
        // Passes each row on as a pointer into texts, which is refilled for the next row, so the
        // receiver must copy what it wants to keep. Its answer goes back to the grid, where false
        // ends the reading.
        const auto walk = [&](const std::function<bool(const QString *)> &row) {
            at = 10;
            DBGrid1->readRowTexts(columns, [&](const QString *read) {
                for (size_t i = 0; i < columns.size(); ++i)
                    texts[i] = GridExport::unquoted(read[i]);
                return row(texts.data());
            });
        };
        at = 12;
        const QString path = programFile(state().dbbase + QStringLiteral(".txt"));
        // A false result ends the command without a message, as when progress reports that the
        // window is gone.
        if (!FixedWidthLayout::write(path, names, walk, maximum, progress))
            return;

        at = 14;
        // Ended by hand because run lives until the end of the try block and would otherwise still
        // be open during the message and the question.
        run.end();
        setHourglass(false);
        say(QStringLiteral("a file was created called ") + path
            + QStringLiteral("   TEXT FILE    dbl-click to open it or use other programs to import it into them.  The "
                             "file is located in ")
            + folderShown());
        at = 15;
        offerToOpen(path);
    } catch (...) {
        // Taken before anything else is called, so the details shown are those of the export's own
        // failure.
        const Error e = currentError();
        setHourglass(false);
        say(QStringLiteral("export TEXT FILE error ") + e.description() + QStringLiteral(" LINE NUMBER=")
            + blankLed(at.erl()) + QStringLiteral(" error code=") + blankLed(e.number()));
    }
}

} // namespace corvane
