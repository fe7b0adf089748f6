// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchOptions.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "search/SearchKept.h"

#include <QFile>
#include <QRegularExpression>

#include <utility>

namespace corvane::search {

namespace {

// Carries out the option commands of the menus and reports their failures in message boxes. An
// option lives twice, as a file and as a value in memory: the file is changed first and the value
// after it, so a failed write or delete leaves the running program as it was. The commands on the
// results work on the main window's data control, and the album count borrows that control and
// puts its query back afterwards. The first and last row commands have no handler of their own, so
// an error there goes on to the caller.
QString today()
{
    return datetext::mmddyyyy(services().clock->today());
}

// A file that does not exist counts as removed. Only one that is there and cannot be deleted
// throws.
void removeFile(const QString &path)
{
    QFile f(path);
    if (f.exists() && !f.remove())
        throw Error(err::PathFileAccessError, runtimeErrorText(err::PathFileAccessError), path);
}

} // namespace

int idWidthFromAnswer(const QString &answer)
{
    const QString t = answer.trimmed();
    if (t.isEmpty())
        return 0;
    // A run of zeros (or any other text) shows the width by its length; a
    // plain number other than zeros is the width itself.
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression zeros(QStringLiteral("^0+$"));
    // "4" and "04" both give 4. "0000" is caught by the zeros pattern and gives its length, 4, and
    // a single "0" gives 1. "300" is over the limit of 255 and falls through to its length, 3.
    if (number.match(t).hasMatch() && !zeros.match(t).hasMatch() && t.toInt() <= 255)
        return t.toInt();
    return int(t.size());
}

SearchOptions::SearchOptions(OptionsArea area) : a(std::move(area)) {}

void SearchOptions::mnuGridYDel_Click()
{
    try {
        // Appends, so choosing the command again adds another date line. mnuSearchND asks only
        // whether the file exists, so the number of lines makes no difference to it.
        textfile::appendLines(programFile(QStringLiteral("clearsearch.txt")), {today()});
        kept().clearsearchflag = 1;
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error in program ") + e.description());
    }
}

void SearchOptions::mnuSearchND_Click()
{
    try {
        const QString path = programFile(QStringLiteral("clearsearch.txt"));
        // Without the file nothing happens and the flag keeps its value. With it, the flag is
        // cleared only once the delete has worked.
        if (textfile::exists(path)) {
            removeFile(path);
            kept().clearsearchflag = 0;
        }
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error in program ") + e.description());
    }
}

void SearchOptions::mnuScreenMax_Click()
{
    try {
        say(QStringLiteral("All the screens will be maximized now."));
        textfile::writeLines(programFile(QStringLiteral("max.txt")), {today()});
        state().maxflag = 1;
        // The hook may be left empty, and calling an empty std::function throws. The file and the
        // flag are already set by then.
        if (a.maximizeWindow)
            a.maximizeWindow();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error in trying to make the screen max all time time error=") + e.description()
            + QStringLiteral(" Program will continue fine at this point."));
    }
}

void SearchOptions::mnuMaxResize_Click()
{
    try {
        // Unlike mnuSearchND there is no test for the file first: removeFile accepts a missing
        // one, so the flag is reset and the message shown in either case.
        removeFile(programFile(QStringLiteral("max.txt")));
        state().maxflag = 0;
        say(QStringLiteral("All the screens can be resizable now."));
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error in trying to make the screen resizable   error=") + e.description()
            + QStringLiteral(" Program will continue fine at this point."));
    }
}

void SearchOptions::mnuPadID_Click()
{
    // Declared outside the try so that the handler can still read it. It tells reportError how far
    // the command got: 1 asking, 2 writing the file, 3 putting the width to use.
    Step at;
    try {
        at = 1;
        const QString answer = services()
                                   .dialogs
                                   ->inputBox(QStringLiteral(
                                                  "If you want all of your ID's to be the same width like 1 to be 001 "
                                                  "or 0001 for easier sorting and displaying then type the number of "
                                                  "characters wide you like your ID to be padded with zeros    0000 "
                                                  "would mean you want all ID's to be 4 characters wide.  Leave BLANK "
                                                  "if you don't want to use this feature."),
                                              QStringLiteral("Change the way ID's are entered"))
                                   .trimmed();
        // A blank answer leaves both the stored width and the one in use alone, so the 0 that
        // idWidthFromAnswer gives for blank text is not written from here.
        if (answer.isEmpty()) {
            say(QStringLiteral("No change to ID structure."));
            return;
        }
        at = 2;
        const int width = idWidthFromAnswer(answer);
        textfile::writeLines(state().catalogFile(QStringLiteral("_id.txt")), {QString::number(width)});
        at = 3;
        // Set after the file was written. For the answer "0000" the file holds "4" and idpad
        // becomes 4; if the write throws, the old width stays in use.
        state().idpad = width;
        say(QStringLiteral("All ID's when entered in the future will be ") + QString::number(width)
            + QStringLiteral(" characters wide padded with ZEROS to the left of the number.  To CHANGE existing "
                             "numbers go to changing data and then add 0 or 00 prior to ID option and type the same # "
                             "you typed in this section and you will be set."));
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.mnuPadID.click"), e, at, QStringLiteral("-"));
    }
}

// Counts by pointing the main window's own data control at a DISTINCT query for a moment, then
// restoring the record source it had. The two variables before the try carry what the handler
// needs to undo the switch.
void SearchOptions::mnuPrintCountAlbums_Click()
{
    const AppState &s = state();
    QString remembered;
    bool switched = false;
    try {
        QString name;
        // The categories are counted from 1, and the first match in any letter case ends the loop.
        // The name found only proves that the field exists; the query below has its own fixed
        // spelling.
        for (int i = 1; i <= s.fieldcount && name.isEmpty(); ++i)
            if (s.fieldname[i].toLower() == QLatin1String("album title"))
                name = s.fieldname[i];
        if (name.isEmpty()) {
            say(QStringLiteral("Sorry, you need a field or category called Album Title to make this feature work"));
            return;
        }
        remembered = a.main->frmData().recordSource();
        a.main->frmData().setRecordSource(QStringLiteral("Select DISTINCT [Album Title] from Music"));
        switched = true;
        a.main->frmData().refresh();
        // Stays 0 when the control has no recordset. A count of 0 is shown as no figure at all, so
        // the message then ends after "is".
        int count = 0;
        if (dao::Recordset *rs = a.main->frmData().recordset())
            count = rs->fullCount();
        say(QStringLiteral("Total number of albums in this collection is ")
            + (count == 0 ? QString() : QString::number(count)));
        a.main->frmData().setRecordSource(remembered);
        // Cleared before the last refresh, so if that refresh fails the handler only reports the
        // error and does not restore a second time.
        switched = false;
        a.main->frmData().refresh();
    } catch (...) {
        const Error e = currentError();
        // The results the user was looking at come back whatever failed.
        if (switched) {
            // Restoring can fail as well. That second error is swallowed so that nothing escapes
            // the handler and the user is told of the first one, already held in e.
            try {
                a.main->frmData().setRecordSource(remembered);
                a.main->frmData().refresh();
            } catch (...) {
                (void)currentError();
            }
        }
        say(QStringLiteral("program error ") + e.description() + QStringLiteral("   report this to programmer at ")
            + maker::supportEmail());
    }
}

void SearchOptions::mnuHOME_Click()
{
    dao::Recordset *rs = a.main->frmData().recordset();
    // bof and eof both true is how DAO shows an empty recordset, which has no row to move to. The
    // grid is synced even then.
    if (rs && !(rs->bof() && rs->eof()))
        rs->moveFirst();
    a.main->DBGrid1().syncToRecordset();
}

void SearchOptions::mnuLastItem_Click()
{
    dao::Recordset *rs = a.main->frmData().recordset();
    if (rs && !(rs->bof() && rs->eof()))
        rs->moveLast();
    // The move changes only the recordset's position; this call brings the grid into line with it.
    a.main->DBGrid1().syncToRecordset();
}

void SearchOptions::mnuSetupResetF4_Click()
{
    // Clears the value kept for this run; no file is touched here.
    kept().f4field.clear();
    say(QStringLiteral("press OK and then select an item in the grid.  Then press F4 and re-select your field or "
                       "category used for storing the path and filename to your data"));
}

} // namespace corvane::search
