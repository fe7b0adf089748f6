// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/WedjExport.h"

#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/db/SelectParts.h"
#include "reports/DjExportSpec.h"

#include <QElapsedTimer>

namespace corvane::reports {

namespace {

// Exports the songs of the current query as lines of ten quoted columns separated by tabs. run()
// checks the two required categories, turns the current query into one that reads every field, and
// hands over to write(), which loads it into the data control and streams the rows out. The two
// share m_query and m_at, so the one catch in run() can report the step and the query whichever of
// them threw. The new file takes effect at the commit that ends write(). The keys here stand in
// WedjColumn order, because that enum indexes them.
const char *const kKeys[WedjColumns] = {"ARTIST=", "SONGTITLE=", "ALBUMTITLE=", "TRACK=", "YEAR=",
                                        "TIME=",   "BPM=",       "DISCID=",     "TYPEOFMUSIC=", "MEDIA="};

const QString kEveryone = QStringLiteral("SELECT * from music");

} // namespace

// column is not checked: it must lie from 0 to WedjColumns - 1.
QString wedjKey(int column)
{
    return QString::fromLatin1(kKeys[column]);
}

QString wedjQuery(const QString &current)
{
    const QString trimmed = current.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("SELECT *"))
        return kEveryone;
    try {
        const dao::SelectParts parts = dao::readSelectParts(current);
        const int end = parts.orderAt < 0 ? int(current.size()) : parts.orderAt;
        // Both offsets count from the start of current, not of trimmed, so the cut is made in
        // current. In "SELECT Artist FROM music ORDER BY Artist", FROM is at 14 and ORDER at 25;
        // the 11 characters between give "SELECT * FROM music ". Without a sort, orderAt is
        // negative and the cut runs to the end.
        return QStringLiteral("SELECT * ") + current.mid(parts.fromAt, end - parts.fromAt);
    } catch (const Error &) {
        // Not a query the engine can read: it runs as it stands and the
        // engine's refusal is reported with it.
        return current;
    }
}

QString wedjLine(const std::array<QString, WedjColumns> &values)
{
    QString line;
    line.reserve(256);
    for (int c = 0; c < WedjColumns; ++c) {
        // The tab goes before each column but the first, so ten columns get nine tabs and none
        // trails. An empty value keeps its two quotes and its place.
        if (c > 0)
            line += u'\t';
        line += u'"';
        line += values[c];
        line += u'"';
    }
    return line;
}

QString WedjExport::file()
{
    return programFile(QStringLiteral("wedj.txt"));
}

WedjExport::Outcome WedjExport::run(const WedjChoice &choice, const QString &currentQuery)
{
    // A reference, so the steps that write() sets in m_at are seen by the catch below.
    Step &at = m_at;
    at = 0;
    try {
        at = 1;
        if (choice[WArtist].isEmpty()) {
            say(QStringLiteral("You have to select the category that matches ARTIST= on this page before you can "
                               "export data.  Change it from DO NOT EXPORT so that it matches the category you use "
                               "for ARTIST"));
            return Outcome::Refused;
        }
        if (choice[WTitle].isEmpty()) {
            say(QStringLiteral("You have to select the category that matches SONG TITLE= on this page before you "
                               "can export data.  Change it from DO NOT EXPORT so that it matches the category you "
                               "use for SONG TITLE"));
            return Outcome::Refused;
        }
        at = 2;
        m_query = wedjQuery(currentQuery);
        return write(choice);
    } catch (...) {
        const Error e = currentError();
        m_progress.setStep(QString());
        // Step 20 is where write() loads the query, so 3141 there points at the query text. The
        // general message follows this one.
        if (at == 20 && e.number() == 3141)
            say(QStringLiteral("error: Query does not seem to be correct q=") + m_query);
        say(QStringLiteral("export to wedj.txt PROGRAM ERROR ") + e.description() + QStringLiteral(" line number ")
            + blankLed(at.erl()) + QStringLiteral(" err code = ") + blankLed(e.number())
            + QStringLiteral("  REPORT THIS TO programmer at ") + maker::supportPhone() + QStringLiteral(" or ")
            + maker::supportPhoneIntl());
        return Outcome::Failed;
    }
}

WedjExport::Outcome WedjExport::write(const WedjChoice &choice)
{
    Step &step = m_at;
    step = 20;
    m_data.setRecordSource(m_query);
    m_data.refresh();
    dao::Recordset *rs = m_data.recordset();
    // Both ends at once mean an empty result. Returning here, before the writer is opened, leaves
    // an existing wedj.txt alone.
    if (!rs || (rs->bof() && rs->eof())) {
        say(QStringLiteral("no records matched your search criteria or your database does not have any songs in "
                           "it"));
        return Outcome::NoSongs;
    }
    m_progress.events();
    step = 50;
    const long long n = rs->fullCount();
    step = 51;
    rs->moveFirst();
    step = 52;
    // Each column's field, found once by its exact name.
    std::array<int, WedjColumns> field;
    field.fill(-1);
    const int fields = rs->fieldCount();
    for (int i = 0; i < fields; ++i) {
        const QString name = rs->field(i).name;
        // No break after a match: one field may fill several columns. A column still at -1, not
        // chosen or not in the result, is written as empty quotes.
        for (int c = 0; c < WedjColumns; ++c)
            if (field[c] < 0 && choice[c] == name)
                field[c] = i;
    }
    step = 55;
    textfile::StreamWriter out(file(), textfile::Encoding::Windows1252);
    Hourglass busy;
    QElapsedTimer sinceShown;
    sinceShown.start();
    // One line, built in place and written, its room kept from song to song.
    ExportValueWriter texts;
    QString line;
    line.reserve(256);
    long long i = 0;
    bool stopped = false;
    rs->readRows([&](const QVariantList &row) {
        ++i;
        step = 62;
        line.truncate(0);
        for (int c = 0; c < WedjColumns; ++c) {
            if (c > 0)
                line += u'\t';
            line += u'"';
            if (field[c] >= 0)
                texts.append(line, row[field[c]]);
            line += u'"';
        }
        step = 66;
        out.writeLine(line);
        step = 68;
        // The last song is shown whatever the timer says, so the countdown ends at 0. A cancel is
        // noticed only here, after window events have run.
        if (i == n || sinceShown.elapsed() >= Progress::kBreatheMs) {
            m_progress.setStep(blankLed(n - i) + QStringLiteral(" to go"));
            m_progress.setCount(i, n);
            m_progress.events();
            sinceShown.restart();
            stopped = m_progress.isCancelled();
        }
        step = 69;
        return i < n && !stopped;
    });
    if (stopped)
        return Outcome::Stopped;
    step = 69;
    // The busy pointer ends before the commit; on the other ways out the destructor of busy ends
    // it.
    busy.release();
    m_progress.setStep(QString());
    step = 70;
    out.commit();
    return Outcome::Written;
}

} // namespace corvane::reports
