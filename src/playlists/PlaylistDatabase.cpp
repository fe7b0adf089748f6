// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/PlaylistDatabase.h"

#include "app/shared/AppState.h"
#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "platform/core/ValueText.h"
#include "platform/db/DatabaseFile.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace corvane::playlists {

namespace {

// Makes the playlist database from a copy of the open catalogue, adds the show fields to it,
// counts a show's songs and fills a new row from one song; it also turns typed answers into the
// texts that are stored. It keeps no state: the folder is read from the settings whenever a path
// is built, and databases and recordsets are handed in. The show fields must exist before
// showSongCount runs, as its query names three of them. copySongValues only sets values, so its
// caller begins the row and stores it.
QString inCatalogueFolder(const QString &name)
{
    return state().ini[99] + QDir::separator() + name;
}

dao::FieldInfo showField(const QString &name, int size)
{
    dao::FieldInfo f;
    f.name = name;
    f.type = dao::dbText;
    f.size = size;
    return f;
}

} // namespace

QString playlistDatabasePath()
{
    return inCatalogueFolder(QStringLiteral("playlist.mdb"));
}

QString limitFilePath(const QString &user)
{
    return inCatalogueFolder(QStringLiteral("limit_") + user + QStringLiteral(".txt"));
}

bool isUsableUserName(const QString &user)
{
    if (user.contains(QStringLiteral("..")))
        return false;
    // An empty name passes this test; the log-in refuses it separately.
    for (const QChar c : user) {
        if (c.category() == QChar::Other_Control || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

QString limitFromAnswer(const QString &answer)
{
    // "300" gives "255", "12.7" gives "12" and "0.5" gives "0".
    const double n = val(answer);
    if (n > 255)
        return QStringLiteral("255");
    if (n < 1)
        return QStringLiteral("0");
    return numText(std::floor(n));
}

std::optional<QString> showDateFromAnswer(const QString &answer, const QString &shortDatePattern)
{
    // A time alone, such as 10:30, is turned away before the date is read.
    if (datetext::parseTime(answer))
        return std::nullopt;
    const std::optional<QDateTime> at = datetext::parseDateTime(answer, shortDatePattern);
    if (!at)
        return std::nullopt;
    return datetext::yyyymmdd(at->date());
}

QString showCountText(qint32 count)
{
    // The width is a minimum: 12345 keeps its five digits, so as texts the numbers sort in order
    // only up to 9999.
    return QStringLiteral("%1").arg(count, 4, 10, QLatin1Char('0'));
}

void createPlaylistDatabase(const dao::Database &catalogue, const QString &target, const QString &connect)
{
    // Made under a name of its own and put in place whole: a copy that
    // failed half way never leaves a playlist database full of songs. Each
    // file goes with its journal: a journal left by a log-in that died while
    // making the copy would be rolled into the next copy made under that name.
    const QString work = target + QStringLiteral(".new");
    const auto removeWork = [&work] {
        QFile::remove(work);
        dao::removeJournalFiles(work);
    };
    // Clears what an earlier attempt may have left under the work name.
    removeWork();
    try {
        catalogue.backupTo(work);
        std::shared_ptr<dao::Database> db = dao::Database::open(work, connect);
        {
            dao::Transaction tx(*db);
            db->execute(QStringLiteral("DELETE * FROM MUSIC"));
            std::unique_ptr<dao::Recordset> rs = db->openRecordset(QStringLiteral("MUSIC"));
            rs->addNew();
            rs->update();
            rs->close();
            tx.commit();
        }
        // Closed before the rename, so the file is no longer in use when it takes its final name.
        db->close();
        dao::removeJournalFiles(target);
        // QFile::rename does not overwrite: if target exists by now the call fails, the error is
        // thrown and the work copy is removed.
        if (!QFile::rename(work, target))
            throw textfile::openError(target, true);
    } catch (...) {
        // The recordset, transaction and database handle were local to the try and are destroyed
        // before this runs.
        removeWork();
        throw;
    }
}

QStringList missingShowFields(const dao::TableDefInfo &music)
{
    QStringList missing;
    for (const char *name : kShowFields)
        if (music.indexOf(QString::fromLatin1(name)) < 0)
            missing << QString::fromLatin1(name);
    return missing;
}

void appendShowFields(dao::Database &playlist)
{
    // Runs parallel to kShowFields; a field added there needs its size at the same position here.
    const int sizes[] = {100, 25, 100, 100, 10};
    int i = 0;
    for (const char *name : kShowFields) {
        try {
            playlist.appendField(QStringLiteral("MUSIC"), showField(QString::fromLatin1(name), sizes[i]));
        } catch (const Error &e) {
            // A field that exists is passed over, which lets the log-in call this every time. The
            // index still advances below, so later fields keep their own sizes.
            if (e.number() != dao::jeterr::FieldAlreadyDefined)
                throw;
        }
        ++i;
    }
}

int showSongCount(dao::Database &playlist, const QString &user, const QString &date, const QString &show)
{
    // The parameters' names hold a point, which no category's name can: a
    // category of the same name would be compared instead.
    std::unique_ptr<dao::Recordset> rs = playlist.openRecordset(
        QStringLiteral("select * from [music] where [showdj] = [show.dj] and [showdate] = [show.date] and [showname] = "
                       "[show.name]"),
        {{QStringLiteral("show.dj"), user}, {QStringLiteral("show.date"), date}, {QStringLiteral("show.name"), show}});
    const int n = rs->fullCount();
    rs->close();
    return n;
}

QString copySongValues(const dao::Recordset &song, dao::Recordset &into, const QStringList &categories, int limit)
{
    QString summary;
    for (const QString &category : categories) {
        const int from = song.fieldIndex(category);
        if (from < 0)
            continue; // not selected by the current query
        const dao::FieldInfo source = song.field(from);
        QVariant v = song.value(from);
        // The length is tested before adding, so a summary of 49 characters still takes the next
        // value whole. It shows the value before any cut.
        if (summary.size() < 50)
            summary += QLatin1Char(' ') + valueText(v, ValueFormat::Program).trimmed();
        const int to = into.fieldIndex(source.name);
        if (to < 0)
            continue; // the playlist table was made from another catalogue
        const dao::FieldInfo target = into.field(to);
        // An empty text is settled here and skips the cut. Below, only texts are cut: with a limit
        // of 25 a text of 40 characters keeps its first 25, while numbers, dates and nulls keep
        // their type.
        if (v.typeId() == QMetaType::QString && v.toString().isEmpty() && (!target.allowZeroLength || target.required))
            v = QStringLiteral("-");
        else if (limit > 0 && v.isValid() && !v.isNull() && (source.type == dao::dbText || source.type == dao::dbMemo))
            v = v.toString().left(limit);
        into.setValue(to, v);
    }
    return summary;
}

} // namespace corvane::playlists
