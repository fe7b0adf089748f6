// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/grid/AlbumCommands.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/PermissionFlags.h"
#include "editing/BatchWalk.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/LongRun.h"

#include <limits>
#include <optional>

namespace corvane::gridedit {

namespace {

// Carries out the album commands of the search grid: duplicating a song, renumbering the tracks of
// the results and listing one album for printing. Each command first passes a GridGuard check and
// then works on the current recordset from results(a). Duplicating and listing both end in a
// search by ID, so the grid shows the album concerned, while renumbering stores its changes
// through BatchedWrites and refreshes the grid. Errors are caught within each command and shown to
// the user.
const QString kId = QStringLiteral("ID");

Error invalidUseOfNull()
{
    return Error(94, QStringLiteral("Invalid use of Null"));
}

} // namespace

// Pads with zeros to at least three digits so that the texts sort in number order: 7 gives 007 and
// 42 gives 042. Three is only a minimum, so 1000 stays 1000.
QString trackNumberText(int number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

void AlbumCommands::selectIdCategory()
{
    a.main->selectSearchCategory(kId);
    doEvents();
}

void AlbumCommands::duplicateSong()
{
    // Holds the number of the step reached, which goes into the error report; set it anew when a
    // step is added.
    Step at;
    try {
        if (!GridGuard(a).permitted(permissions::Command::DuplicateItem))
            return;
        at = 2;
        dao::Recordset *rs = results(a);
        if (a.main->DBGrid1().row() < 0 || !rs || rs->bof() || rs->eof()) {
            say(QStringLiteral(
                "NOTHING SELECTED. Please click in a box in the search grid below to select an item to duplicate."));
            return;
        }
        at = 3;
        // The whole song comes from the table, so categories the grid does
        // not show are copied too. A result the engine cannot trace back to
        // its table rows (DISTINCT, grouping) gives what the results hold.
        auto db = a.main->frmData().database();
        auto table = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC"));
        QList<QPair<QString, QVariant>> copy;
        if (rs->updatable()) {
            // The bookmark taken from the results moves the table to the same song, so the loop
            // reads that song's full row.
            table->setBookmark(rs->bookmark());
            for (int i = 0; i < table->fieldCount(); ++i)
                copy.append({table->field(i).name, table->value(i)});
        } else {
            for (int i = 0; i < rs->fieldCount(); ++i)
                copy.append({rs->field(i).name, rs->value(i)});
        }
        // The ID is picked out of the copy because the search below needs it. The name must match
        // exactly, and a result without that column leaves hasAlbumId false.
        QVariant albumId;
        bool hasAlbumId = false;
        for (const auto &[name, value] : copy) {
            if (name == kId) {
                albumId = value;
                hasAlbumId = true;
            }
        }
        at = 4;
        // All values were read into copy before this point, because addNew turns the table to a
        // new, empty record.
        table->addNew();
        for (const auto &[name, value] : copy) {
            // Copies taken from the results can hold columns that the table does not have, such as
            // computed ones; those are passed over.
            if (table->fieldIndex(name) >= 0)
                table->setValue(name, value);
        }
        try {
            table->update();
        } catch (...) {
            // A failed update leaves the new row open, so it is dropped before the error goes on
            // to the outer handler, which reports it.
            dao::BatchedWrites::dropOpenRow(*table);
            throw;
        }
        table->close();
        doEvents();

        at = 5;
        selectIdCategory();
        at = 6;
        // The duplicate is already stored here. A missing or Null ID stops only the search that
        // would show it.
        if (!hasAlbumId || isNullValue(albumId))
            throw invalidUseOfNull();
        a.main->setSearchText(albumId.toString());
        at = 7;
        a.main->searchButton();
        doEvents();
    } catch (...) {
        const Error e = currentError();
        setHourglass(false);
        reportError(QStringLiteral("frmmusic.mnuEDITduplicateTHISitem"), e, at, QStringLiteral("-"));
    }
}

void AlbumCommands::renumberTracks()
{
    // Declared outside the try block so that the handler can still reach them. The run is optional
    // because it must start only after the user has answered the question.
    std::optional<LongRun> run;
    dao::BatchedWrites writes;
    dao::Recordset *rs = nullptr;
    try {
        if (!GridGuard(a).readOnly().unlocked().hasResults(QStringLiteral("search first")))
            return;
        rs = results(a);
        const int field = batch::fieldOf(*rs, QStringLiteral("TrackNumber"));
        const int total = rs->fullCount();
        // Asked before the run and the batch are opened, so a refusal returns with no record
        // touched.
        if (!askYes(QStringLiteral("This will replace the TrackNumber of all ") + QString::number(total)
                    + QStringLiteral(" songs of the search results with 001, 002, 003 ... in the order shown.  There "
                                     "is no UN-DO.  Do you want to continue?"))) {
            say(QStringLiteral("no changes made"));
            return;
        }
        run.emplace(a.main->window());
        Progress &progress = run->progress();
        qint16 number = 0;
        writes.begin(a.main->frmData().database());
        rs->moveFirst();
        // Cancel is looked at only between songs, so a song is either renumbered and stored or
        // left as it was.
        while (!rs->eof() && !progress.isCancelled()) {
            // Tested before counting up: 32767 is the highest number a qint16 holds, so a further
            // song raises an error instead of wrapping to a negative number.
            if (number == std::numeric_limits<qint16>::max())
                throw Error(6, QStringLiteral("Overflow"));
            ++number;
            rs->edit();
            rs->setValue(field, trackNumberText(number));
            writes.store(*rs);
            progress.setCount(number, total);
            progress.events();
            rs->moveNext();
            progress.events();
        }
        // Also reached after a cancel, so the songs numbered up to then keep their new numbers.
        writes.commit();
        a.main->DBGrid1().refresh();
        if (run->finish(number))
            return;
        say(QStringLiteral("changed  ") + QString::number(number) + QStringLiteral(" items"));
    } catch (...) {
        // The batch is settled first and the run ended next, so the grid is refreshed and the
        // message shown with no long run active.
        const Error e = writes.commitAfterError(rs);
        run.reset();
        a.main->DBGrid1().refresh();
        if (!toldCatalogueBusy(e))
            say(QStringLiteral("RENUM error ") + e.description());
    }
}

void AlbumCommands::listAlbumForPrint()
{
    try {
        if (!GridGuard(a))
            return;
        dao::Recordset *rs = results(a);
        if (!rs)
            throw Error(91, QStringLiteral("Object variable or With block variable not set"));
        const QVariant id = rs->value(QStringLiteral("id"));
        if (isNullValue(id))
            throw invalidUseOfNull();
        // Taken as a text of its own, because the search below replaces the results it was read
        // from and the closing message still needs it.
        const QString album = id.toString();
        a.main->setSearchText(album);
        selectIdCategory();
        // The paper list is for this album alone: the ID equal to the song's
        // (CD1 must not bring CD10 to CD19, nor CD*1 bring CD11).
        a.main->searchWholeValue();
        doEvents();
        // A print function that was never set and one that returns false lead to the same message;
        // the album is listed in the grid either way.
        if (!a.showQuickPrint || !a.showQuickPrint())
            say(QStringLiteral("The quick print is not available yet. The songs of album ") + album
                + QStringLiteral(" are listed in the grid."));
    } catch (...) {
        const Error e = currentError();
        // Errors of this command go to the help line of the main window, without a message box to
        // dismiss.
        a.main->setHelpLine(QStringLiteral("error ") + e.description());
    }
}

} // namespace corvane::gridedit
