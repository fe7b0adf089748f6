// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/DjiExport.h"

#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "reports/DjExportSpec.h"

#include <QElapsedTimer>

namespace corvane::reports {

namespace {

// Checks the window's choices, queries the catalogue and writes one quoted line per song. run
// holds the refusals and the error message, and hands over to write only when every check has
// passed. write finds the field behind each value once, then for each row collects the texts and
// lets djiLine set them in order. Both record their position in m_at, so an error message can name
// the step it came from.
const QString kDash = QStringLiteral("-");
const QString kUnknown = QStringLiteral("unknown");

// The quotes go in even for an empty value, so the line is non-empty after its first field and the
// comma test holds for the following ones. A quote inside a value is doubled: 12" Mix becomes
// "12"" Mix".
void field(QString &line, const QString &value)
{
    if (!line.isEmpty())
        line += u',';
    line += u'"';
    if (value.contains(u'"')) {
        QString doubled = value;
        line += doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    } else {
        line += value;
    }
    line += u'"';
}

// Returns one of its two arguments by reference, so both must outlive the use of the result; the
// fallbacks here are file constants for that reason.
const QString &orElse(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// The list whose category feeds each value of a line, -1 for the filters.
constexpr int kSource[DjiValues] = {DArtist, DTitle, -1, -1, DAlbum, DDiscId, DYear, DTime, DBpm, DTrack, DMedia};

} // namespace

int mappedLists(const DjiChoice &choice)
{
    int n = 0;
    for (const QString &c : choice.lists)
        n += c.isEmpty() ? 0 : 1;
    return n;
}

QString djiLine(const DjiChoice &c, const std::array<QString, DjiValues> &v)
{
    QString line;
    line.reserve(192);
    // The first four fields are written for every song, chosen or not. With artist, title, filter
    // 1 and year set, a song with only artist Abba and year 1976 gives
    // "Abba","-","unknown","","1976".
    field(line, orElse(v[VArtist], kDash));
    field(line, orElse(v[VTitle], kDash));
    field(line, c.filter1.isEmpty() ? QString() : orElse(v[VFilter1], kUnknown));
    field(line, c.filter2.isEmpty() ? QString() : orElse(v[VFilter2], kUnknown));
    // From here on a list without a category adds no field at all. That depends on the choice and
    // not on the song, so the lines of one run have the same number of fields.
    if (!c.lists[DAlbum].isEmpty())
        field(line, orElse(v[VAlbum], kDash));
    if (!c.lists[DDiscId].isEmpty())
        field(line, orElse(v[VDiscId], kDash));
    // Year, time, BPM and media keep their place when empty, so a line
    // never moves a value into another column.
    for (const DjiValue value : {VYear, VTime, VBpm})
        if (!c.lists[kSource[value]].isEmpty())
            field(line, v[value]);
    if (!c.lists[DTrack].isEmpty())
        field(line, orElse(v[VTrack], kDash));
    if (!c.lists[DMedia].isEmpty())
        field(line, v[VMedia]);
    return line;
}

QString DjiExport::file()
{
    return programFile(QStringLiteral("djix.txt"));
}

DjiExport::Outcome DjiExport::run(const DjiChoice &choice)
{
    // A reference to the member, not a local: write moves the same step on, so the catch below
    // reports how far write got, such as 55 when opening the file fails.
    Step &at = m_at;
    at = 0;
    try {
        at = 1;
        if (choice.lists[DArtist].isEmpty()) {
            say(QStringLiteral("You have to select the category that matches ARTIST= on this page before you can "
                               "export data.  Change it from DO NOT EXPORT so that it matches the category you use "
                               "for ARTIST"));
            return Outcome::Refused;
        }
        if (choice.lists[DTitle].isEmpty()) {
            say(QStringLiteral("You have to select the category that matches SONG TITLE= on this page before you "
                               "can export data.  Change it from DO NOT EXPORT so that it matches the category you "
                               "use for SONG TITLE"));
            return Outcome::Refused;
        }
        at = 2;
        // Two empty filters are equal too, but they mean that no filter is set and must pass.
        if (choice.filter1 == choice.filter2 && !choice.filter1.isEmpty()) {
            say(QStringLiteral("Can't have both filters set to the same.  Clear filters and try again"));
            return Outcome::Refused;
        }
        at = 3;
        // The value is checked only when a category goes with it, since without one it never
        // reaches the query.
        if (!choice.containsCategory.isEmpty() && choice.containsValue.contains(u'\'')) {
            say(QStringLiteral("can't have apostrophes in a filter item"));
            return Outcome::Refused;
        }
        at = 4;
        // Artist and title are among the lists counted, so at most four others fit beside them.
        // The two filter categories are not counted.
        if (mappedLists(choice) > 6) {
            say(QStringLiteral("ERROR.  ONLY a maximum of 6 categories can be exported at a time (2) must be artist "
                               "and song title. Please de-select some categories."));
            return Outcome::Refused;
        }
        return write(choice);
    } catch (...) {
        const Error e = currentError();
        m_progress.setStep(QString());
        say(QStringLiteral("export to DJI.txt PROGRAM ERROR ") + e.description() + QStringLiteral(" line = ")
            + numText(at.erl()) + QStringLiteral(" Relay this to the programmer at ") + maker::supportEmail()
            + QStringLiteral(" or contact them at ") + maker::webSite());
        return Outcome::Failed;
    }
}

DjiExport::Outcome DjiExport::write(const DjiChoice &choice)
{
    Step &step = m_at;
    step = 20;
    // The filter needs both its category and its value; with either one empty the whole catalogue
    // is exported.
    QString query = QStringLiteral("Select * from music ");
    if (!choice.containsCategory.isEmpty() && !choice.containsValue.isEmpty())
        // The typed value is matched as text, its pattern characters included.
        query += QStringLiteral(" where ") + dao::bracket(choice.containsCategory) + QStringLiteral(" like ")
            + dao::quoteText(QLatin1Char('*') + dao::likeLiteral(choice.containsValue) + QLatin1Char('*'));
    m_data.setRecordSource(query);
    m_data.refresh();
    dao::Recordset *rs = m_data.recordset();
    // A missing recordset counts as no songs, and an empty one is recognised by being at both ends
    // at once, before any count is asked for.
    const long long n = !rs || (rs->bof() && rs->eof()) ? 0 : rs->fullCount();
    if (n == 0) {
        if (!choice.containsValue.isEmpty())
            say(QStringLiteral("no records matched your search criteria ") + choice.containsValue
                + QStringLiteral("  or your database does not have any songs in it"));
        else
            say(QStringLiteral("no records matched your search criteria or your database does not have any songs "
                               "in it"));
        return Outcome::NoSongs;
    }
    m_progress.events();
    step = 50;
    say(QStringLiteral("Found ") + numText(n) + QStringLiteral(" songs to export"));
    step = 51;
    rs->moveFirst();
    step = 52;
    // The field of each value of a line, found once by its exact name.
    std::array<QString, DjiValues> source;
    // A value without a list (-1 in kSource) is one of the two filter columns, and takes its
    // category from there.
    for (int v = 0; v < DjiValues; ++v)
        source[v] = kSource[v] >= 0 ? choice.lists[kSource[v]] : v == VFilter1 ? choice.filter1 : choice.filter2;
    std::array<int, DjiValues> at;
    // -1 stays for a value with no category or whose category is not a field of the recordset; the
    // row loop reads it as empty instead of indexing the row.
    at.fill(-1);
    for (int i = 0; i < rs->fieldCount(); ++i) {
        const QString name = rs->field(i).name;
        // The search goes on after a match because one category may feed several values, for
        // example a filter and a list. The test on at[v] keeps the first field of that name.
        for (int v = 0; v < DjiValues; ++v)
            if (at[v] < 0 && !source[v].isEmpty() && source[v] == name)
                at[v] = i;
    }
    step = 55;
    textfile::StreamWriter out(file(), textfile::Encoding::Windows1252);
    Hourglass busy;
    QElapsedTimer sinceShown;
    sinceShown.start();
    std::array<QString, DjiValues> values;
    QString previous;
    // Set before reading starts, so it is the number of songs found; songs whose line is skipped
    // as a repeat are still in it.
    m_songs = n;
    long long i = 0;
    bool stopped = false;
    rs->readRows([&](const QVariantList &row) {
        ++i;
        step = 62;
        for (int v = 0; v < DjiValues; ++v)
            values[v] = at[v] < 0 ? QString() : exportValue(row[at[v]]);
        step = 76;
        QString line = djiLine(choice, values);
        step = 89;
        // Only a line equal to the one just before is dropped.
        if (line != previous)
            out.writeLine(line);
        // Kept whether or not it was written, so a run of equal lines leaves one: A, A, B, A gives
        // A, B, A. The first song is always written, as its line holds quotes and previous starts
        // empty.
        previous = std::move(line);
        step = 91;
        // The display is refreshed by time and not by row, to keep it from slowing the run. The
        // last row is let through regardless, so the count ends at "0 remaining".
        if (i == n || sinceShown.elapsed() >= Progress::kBreatheMs) {
            m_progress.setStep(numText(n - i) + QStringLiteral(" remaining"));
            m_progress.setCount(i, n);
            m_progress.events();
            sinceShown.restart();
            // Read right after events() because that is where a click on the close box can get in;
            // between refreshes a stop request waits.
            stopped = m_progress.isCancelled();
        }
        step = 94;
        // Returning false ends readRows, either at the count taken at the start or on a stop.
        return i < n && !stopped;
    });
    // A stopped run leaves before commit, which is reached only when the rows have been read to
    // the end.
    if (stopped)
        return Outcome::Stopped;
    step = 95;
    busy.release();
    m_progress.setStep(QString());
    step = 99;
    out.commit();
    return Outcome::Written;
}

} // namespace corvane::reports
