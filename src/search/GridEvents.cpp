// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/GridEvents.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/KeyCodes.h"
#include "platform/core/Numbers.h"
#include "platform/core/OpenableFiles.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "search/SearchKept.h"
#include "platform/ui/MenuFit.h"
#include "playlists/DragImage.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

namespace corvane::search {

namespace {

// Trim of a field value; Null cannot be trimmed, as the program always found.
QString trimmedValue(const QVariant &v)
{
    // A blank text passes and comes back empty. A missing or Null value throws, and for both
    // callers that ends in the handler of DBGrid1_KeyDown.
    if (!v.isValid() || v.isNull())
        throw Error(94, QStringLiteral("Invalid use of Null"));
    return v.toString().trimmed();
}

int fieldNamed(dao::Recordset &rs, const QString &lowerName)
{
    // Only the recordset's names are lowered here, so the caller must pass a name already in lower
    // case. The first match wins, and -1 means there is none.
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.field(i).name.toLower() == lowerName)
            return i;
    return -1;
}

dao::Recordset &currentSet(dao::DataControl *control)
{
    dao::Recordset *rs = control->recordset();
    // A data control without a recordset becomes an error that the event handlers can report, so
    // callers may use the returned reference without a test.
    if (!rs)
        throw runtimeError(err::ObjectVariableNotSet);
    return *rs;
}

} // namespace

QString f4FilePath()
{
    // The name follows the catalogue open at the time of the call, which keeps one F4 category per
    // catalogue.
    return programFile(state().dbfile + QStringLiteral("_pfld.txt"));
}

// The callbacks m3uAdd, textPlaylist, saveGrid, focusSearchBox and popup may be left empty and are
// tested before use. The pointers in the area, such as main, List1, img1 and the menus, are used
// without a test, so they must be set and must outlive this object.
GridEvents::GridEvents(GridEventArea area) : a(std::move(area)) {}

// --- column-header sort ----------------------------------------------------

void GridEvents::DBGrid1_HeadClick(int colIndex)
{
    // Sorting runs the search again with a new ORDER BY. sql[3] holds the search without its sort
    // and sql[0] the query now behind the grid; the step in at tells the handler below which stage
    // failed.
    AppState &s = state();
    Step at;
    try {
        at = 1;
        dao::Recordset &rs = currentSet(&a.main->frmData());
        // Being at the beginning and at the end at once is how a recordset shows that it has no
        // rows.
        if (rs.bof() && rs.eof()) {
            say(QStringLiteral("search for an item first before you can click on a column name to sort the results"));
            return;
        }
        // With no search remembered, the whole table becomes the base, and it stays in sql[3] for
        // later sorts.
        if (s.sql[3].isEmpty())
            s.sql[3] = s.selectlist + QStringLiteral(" from MUSIC");
        at = 5;
        const QString field = a.main->DBGrid1().columns(colIndex).dataField();
        if (field.trimmed().isEmpty()) {
            say(QStringLiteral("Can't seem to find the data associated with this column. relay this to the programmer "
                               "or re-run the program.  error 992ab "));
            return;
        }
        // The sort is added to the unsorted text each time, so clicking a second column replaces
        // the first sort. For this sql[3] must not contain an ORDER BY of its own.
        a.main->frmData().setRecordSource(s.sql[3] + QStringLiteral(" ORDER BY ") + dao::bracket(field));
        at = 200;
        // Stored before the refresh, so sql[0] names the sorted query even when the refresh then
        // fails.
        s.sql[0] = a.main->frmData().recordSource();
        a.main->frmData().refresh();
        at = 210;
        a.main->numbersongs();
        if (a.focusSearchBox)
            a.focusSearchBox();
    } catch (...) {
        const Error e = currentError();
        // Harmless only when it comes from the refresh at step 200; the same error at another step
        // goes on to the general report.
        if (at.is(e, dao::jeterr::MemoCannotBeSorted, 200)) {
            say(QStringLiteral("Note: You can't sort on a category that has over 255 characters as it's setting such "
                               "as a MEMO field.  NON-FATAL ERROR.  Just sort on a different column."));
            return;
        }
        // Step 210 covers numbersongs and also focusSearchBox, so an error 5 from either is
        // answered here and not reported further.
        if (at.is(e, err::InvalidProcedureCall, 210)) {
            say(QStringLiteral("error 5 in line 210. I will reset the numbersongs counter.  This is not a critical "
                               "error."));
            return;
        }
        // This message comes in addition: there is no return, so the general report follows.
        if (e.number() == dao::jeterr::DiskFull)
            say(QStringLiteral("ERROR 3026   SQL=") + s.sql[3]
                + QStringLiteral("               Please call our support department to fix this error at ")
                + maker::supportPhone() + QStringLiteral(" TOLL FREE US and Canada  (other areas ")
                + maker::supportEmail() + QStringLiteral(")"));
        reportError(QStringLiteral("frmmusic.headclick"), e, at, QStringLiteral("SQL=") + s.sql[3]);
    }
}

// --- keys --------------------------------------------------------------------

void GridEvents::DBGrid1_KeyDown(int &keyCode, int shift)
{
    // The step and the path live outside the try block because openFile fills them through
    // references and the handler needs both for its messages.
    Step at;
    QString path;
    // Handled keys set keyCode to 0 so that the grid does not act on them too, hence the tests use
    // this copy. Keys not listed leave keyCode as it came.
    const int key = keyCode;
    try {
        if (key == vbKeyF12) {
            keyCode = 0;
            if (a.m3uAdd)
                a.m3uAdd();
            return;
        }
        // The comparison is exact, so Ctrl+Shift+End is left to the grid. The function keys, in
        // contrast, are taken whatever modifier is held.
        if (key == vbKeyEnd && shift == vbCtrlMask) {
            keyCode = 0;
            dao::Recordset &rs = currentSet(&a.main->frmData());
            // An empty recordset is at its end as well, and moving to the last row of one would
            // raise an error.
            if (!rs.eof()) {
                rs.moveLast();
                doEvents();
            }
            return;
        }
        if (key == vbKeyHome && shift == vbCtrlMask) {
            keyCode = 0;
            dao::Recordset &rs = currentSet(&a.main->frmData());
            if (!rs.bof()) {
                rs.moveFirst();
                doEvents();
            }
            return;
        }
        if (key == vbKeyC && shift == vbCtrlMask) {
            keyCode = 0;
            QClipboard *clip = QGuiApplication::clipboard();
            clip->clear();
            clip->setText(a.main->DBGrid1().text());
            return;
        }
        if (key == vbKeyF5) {
            keyCode = 0;
            dragList(at);
            return;
        }
        if (key == vbKeyF7) {
            keyCode = 0;
            if (a.textPlaylist)
                a.textPlaylist();
            return;
        }
        if (key == vbKeyF4) {
            keyCode = 0;
            // The first F4 asks for the category that holds file names; once one is remembered, F4
            // opens the current song's file.
            if (!kept().f4field.isEmpty())
                openFile(at, path);
            else
                askF4Category(at);
            return;
        }
        if (key == vbKeyF6) {
            keyCode = 0;
            dragImage(at);
            return;
        }
    } catch (...) {
        const Error e = currentError();
        // openFile switches the hourglass on, and an error there skips the lines that switch it
        // off.
        setHourglass(false);
        // Step 520 is the readability check in openFile. Its errors concern the user's file, so
        // they get a message of their own and no error report.
        if (at == 520) {
            if (e.number() == err::FileNotFound)
                say(QStringLiteral("can't locate ") + path
                    + QStringLiteral(" to open it. File does not exist or your network connection to that file is "
                                     "not active (if you are on a network)"));
            else if (e.number() == err::PermissionDenied)
                say(QStringLiteral("The file is currently in use-->") + path
                    + QStringLiteral("-----Press OK and then F4 to try again"));
            else
                say(QStringLiteral("problem opening this file -->") + path + QStringLiteral("  The software says ->")
                    + e.description());
            return;
        }
        // Errors of the other keys arrive here too, and the step tells them apart: 11 is
        // dragImage, 1000 and 1005 are dragList, 5 is the category question, and 500 to 540 belong
        // to openFile.
        say(QStringLiteral("F4 key error in playing or opening a file called-->") + path + QStringLiteral(" or code=")
            + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl()));
        reportError(QStringLiteral("frmmusic.headclick"), e, at, QStringLiteral("f4 key error-"));
    }
}

void GridEvents::dragList(Step &at)
{
    at = 1000;
    dao::Recordset &rs = currentSet(&a.main->frmData());
    // The file name is read from the category chosen for F4. Until one is chosen, or when the
    // recordset lacks it, the index is -1 and nothing is added.
    const int f = kept().f4field.isEmpty() ? -1 : fieldNamed(rs, kept().f4field.toLower());
    if (f < 0) {
        say(QStringLiteral("You need to go to grid options and add a category called location to the search grid OR if "
                           "you do not have a category called location - then add one using SETUP menu - add new "
                           "categories"));
        return;
    }
    at = 1005;
    a.List1->addItem(trimmedValue(rs.value(f)));
}

void GridEvents::openFile(Step &at, QString &path)
{
    at = 500;
    dao::Recordset &rs = currentSet(&a.main->frmData());
    const int f = fieldNamed(rs, kept().f4field.toLower());
    if (f < 0) {
        say(QStringLiteral("can't find the field/category named ") + kept().f4field);
        // Cleared only after the message has shown the name. The question that follows stores a
        // new category but opens nothing, so the user has to press F4 again.
        kept().f4field.clear();
        askF4Category(at);
        return;
    }
    at = 510;
    const QVariant v = rs.value(f);
    // A song without a file name is an ordinary case here and gets a message, whereas trimmedValue
    // would throw on Null.
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) {
        say(QStringLiteral("no data pointing to the filename to open/play for this selection"));
        return;
    }
    path = v.toString().trimmed();
    setHourglass(true);
    // Lets waiting events run, so the hourglass can appear before the file is touched.
    doEvents();
    at = 520;
    // Reports a missing or locked file by throwing, which leads to the messages for step 520 and
    // keeps the desktop from being asked.
    textfile::checkReadable(path);
    doEvents();
    at = 530;
    // The path is whatever text the catalogue holds, so it has to pass this test before it reaches
    // the desktop. The hourglass goes off first because the refusal waits for the user.
    if (!openable::mayOpen(path)) {
        setHourglass(false);
        say(openable::refusal(path, QStringLiteral("F4")));
        return;
    }
    openThroughDesktop(path);
    at = 540;
    setHourglass(false);
    doEvents();
}

void GridEvents::askF4Category(Step &at)
{
    AppState &s = state();
    at = 5;
    // The answer replaces the remembered category at once. A blank answer leaves it empty, so the
    // next F4 asks again.
    kept().f4field = services()
                     .dialogs
                     ->inputBox(QStringLiteral(
                         "You pressed the F4 key to open or play this file with the operating systems default "
                         "player. Please enter the category (or fieldname) that contains the filename (usually "
                         "named location) for opening/playing files."))
                     .trimmed();
    if (kept().f4field.isEmpty())
        return;
    // The catalogue's field names are counted from 1 up to and including fieldcount.
    for (int i = 1; i <= s.fieldcount; ++i) {
        // Letter case is ignored, and the name is saved as typed. "LOCATION" therefore still finds
        // a field called location later, since openFile lowers both sides.
        if (s.fieldname[i].compare(kept().f4field, Qt::CaseInsensitive) == 0) {
            // Written only after the name was found among the categories, so a mistyped one never
            // reaches the file.
            textfile::writeLines(f4FilePath(), {kept().f4field});
            say(QStringLiteral("Your selection of a category has now been saved.  Please press OK then Press F4 to "
                               "open/play the selected item on the grid in the future"));
            return;
        }
    }
    say(QStringLiteral("Sorry, ") + kept().f4field
        + QStringLiteral(" is not a valid category/field name containing the path or location to your file you want "
                         "to open.  For a list of valid names go to Grid Settings and choose change categories (in "
                         "there you will see a list of all your categories in the left window)"));
    kept().f4field.clear();
}

void GridEvents::dragImage(Step &at)
{
    at = 11;
    dao::Recordset &rs = currentSet(&a.main->frmData());
    // F6 reads the category location by its fixed name, while F4 and F5 follow the chosen
    // category.
    const QString path = trimmedValue(rs.value(QStringLiteral("location")));
    // A song without a file puts nothing on the image: no earlier song's
    // file is handed over in its name.
    a.img1->setToolTip(path);
    a.img1->setVisible(!path.isEmpty());
}

// --- mouse and drag ------------------------------------------------------------

void GridEvents::DBGrid1_MouseDown(int button, int /*shift*/, double /*x*/, double /*y*/)
{
    if (button != DBGrid::RightButton)
        return;
    try {
        // Column and text come from the grid's current cell; the mouse position passed in is not
        // used.
        const int c = a.main->DBGrid1().col();
        const QString field = a.main->DBGrid1().columns(c).dataField();
        if (field != QLatin1String("colorbox")) {
            const QString cell = a.main->DBGrid1().text().toUpper();
            dao::Recordset &rs = currentSet(&a.main->frmData());
            // Past the last row there is no count to show, so the entry for the search results
            // keeps its former caption.
            if (!rs.eof()) {
                const int n = rs.recordCount();
                if (n < 1)
                    a.mnuChangedatawithinsearchresultsonly->setVisible(false);
                else if (n > 1)
                    a.mnuChangedatawithinsearchresultsonly->setVisible(true);
                a.mnuChangedatawithinsearchresultsonly->setText(
                    QStringLiteral("Change ONLY data showing on the SEARCH RESULTS (not entire database) ONLY SEARCH "
                                   "RESULTS which is ")
                    + QString::number(n) + QStringLiteral(" items may be affected.  ALL data that matches  ") + cell
                    + QStringLiteral("  within column:") + field + QStringLiteral(" to SOMETHING ELSE"));
            }
            a.mnuchangewithindatabase->setText(
                QStringLiteral("Change ALL data WITHIN THE ENTIRE DATABASE that matches    ") + cell
                + QStringLiteral("  within column:") + field + QStringLiteral("   to SOMETHING ELSE"));
            // The control lock keeps the editing menu shut.
            if (a.mnuRC->isEnabled())
                a.popup ? a.popup(a.mnuRC) : popupOnScreen(a.mnuRC, QCursor::pos());
        } else {
            // A popup callback, when given, takes the place of the menu on screen, here as for the
            // editing menu.
            a.popup ? a.popup(a.mnucolorbox) : popupOnScreen(a.mnucolorbox, QCursor::pos());
        }
    } catch (...) {
        const Error e = currentError();
        say(e.description());
    }
}

void GridEvents::DBGrid1_DragCell(int, int, int)
{
    // Only sets the drag going; DBGrid1_OLEStartDrag supplies what is dragged.
    a.main->DBGrid1().startDrag();
}

void GridEvents::DBGrid1_OLEStartDrag(DBGridDragData &data, int & /*allowedEffects*/)
{
    try {
        dao::Recordset &rs = currentSet(&a.main->frmData());
        const QVariant v = rs.value(QStringLiteral("location"));
        // Null counts as an empty path here, so dragging a song without a file ends quietly with
        // no data.
        const QString path = (v.isValid() && !v.isNull() ? v.toString() + QLatin1Char(' ') : QString()).trimmed();
        if (path.isEmpty())
            return;
        // The drag image is given the same song as the drag, so both hand over one file.
        a.img1->setToolTip(path);
        a.img1->setVisible(true);
        // As the drag image hands it over: an absolute file, never a
        // location holding a line break.
        data.data = playlists::songDragData(path);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("ERROR olestartdrag ") + e.description());
    }
}

// --- resizes, edits and colours ---------------------------------------------------

void GridEvents::DBGrid1_ColResize(int, bool &)
{
    if (a.saveGrid)
        a.saveGrid();
    doEvents();
}

void GridEvents::DBGrid1_RowResize(bool &)
{
    // While the controls are locked, a changed row height is not passed on for saving.
    if (a.main->controlsLocked())
        return;
    if (a.saveGrid)
        a.saveGrid();
    doEvents();
}

void GridEvents::DBGrid1_BeforeColUpdate(int colIndex, const QVariant &, bool &)
{
    // Runs before the grid stores an edit and may change the cell's text; the last argument is
    // left alone, so no edit is refused here.
    const AppState &s = state();
    try {
        DBGridColumn &col = a.main->DBGrid1().columns(colIndex);
        const QString field = col.dataField();
        for (int i = 1; i <= s.fieldcount; ++i) {
            // Text that val reads as zero is replaced in columns of type "3": an empty cell or
            // "abc" becomes "0", while "12" stays as typed.
            if (s.fieldname[i] == field && s.fieldtype[i] == QLatin1String("3") && val(col.text()) == 0)
                col.setText(QStringLiteral("0"));
        }
    } catch (...) {
        (void)currentError(); // the grid stores the value as typed
    }
}

void GridEvents::DBGrid1_FetchCellStyle(int /*row*/, int col, const QString &text, DBGridCellStyle &style)
{
    try {
        // Other columns keep the style they came with. In this one, text and background get the
        // same colour, so the word green vanishes into a green block; a cell with any other text
        // keeps the grid's style.
        if (a.main->DBGrid1().columns(col).dataField() != QLatin1String("colorbox"))
            return;
        // Each cell shows the colour it holds.
        if (text == QLatin1String("green"))
            style.foreColor = style.backColor = vbcolor::rgb(0, 255, 0);
        else if (text == QLatin1String("red"))
            style.foreColor = style.backColor = vbcolor::rgb(255, 0, 0);
    } catch (...) {
        const Error e = currentError();
        (void)e;
        say(QStringLiteral("error in dbgrid1 fetchcellstyle  report this to programmer at ") + maker::supportEmail()
            + QStringLiteral("     you can probably continue the program just fine at this point."));
    }
}

void GridEvents::watchColorBoxColumns()
{
    // The grid asks DBGrid1_FetchCellStyle only about columns with fetchStyle set, so this has to
    // run once the columns exist and again after they are rebuilt.
    for (int i = 0; i < a.main->DBGrid1().columnCount(); ++i) {
        DBGridColumn &c = a.main->DBGrid1().columns(i);
        // Columns already marked are passed over, which makes repeated calls harmless.
        if (c.dataField() == QLatin1String("colorbox") && !c.fetchStyle())
            c.setFetchStyle(true);
    }
}

} // namespace corvane::search
