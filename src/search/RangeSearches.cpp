// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/RangeSearches.h"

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

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace corvane::search {

namespace {

QString isoDate(QDate d)
{
    return QLatin1Char('#') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('#');
}

QString timeLiteral(QTime t)
{
    return QLatin1Char('#') + datetext::hhmmss(t) + QLatin1Char('#');
}

QString timeFieldFile()
{
    return programFile(QStringLiteral("timefield.txt"));
}

// The field arrays are read from index 1 to fieldcount inclusive, so index 0 is never looked at.
// The name has to match exactly, case included; an empty or unknown name gives false.
bool isDateCategory(const QString &name)
{
    const AppState &s = state();
    for (int i = 1; i <= s.fieldcount; ++i)
        if (s.fieldname[i] == name && s.fieldtype[i] == QLatin1String("8"))
            return true;
    return false;
}

// A text the comparison with a number accepts: a number, nothing more.
bool isNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// Builds a half-open range. For 2024-03-05 and 2024-03-01 the days are swapped and the condition
// runs from >= #2024-03-01# to < #2024-03-06#, so an entry of the last day that also carries a
// time of day still matches. Equal days give exactly that one day.
QString dateRangeCondition(const QString &category, QDate first, QDate last)
{
    if (last < first)
        std::swap(first, last);
    const QString f = dao::bracket(category);
    return f + QStringLiteral(" >= ") + isoDate(first) + QStringLiteral(" AND ") + f + QStringLiteral(" < ")
           + isoDate(last.addDays(1));
}

// Splits at the colons first and leaves to the date-time parser only what is not two or three
// plain numbers. "3:45" becomes 00:03:45 and "75:10" becomes 01:15:10, whereas "3:45 PM" fails the
// number test on its second part and goes to the parser.
std::optional<QTime> readTrackTime(const QString &text)
{
    const QString t = text.trimmed();
    const QStringList parts = t.split(QLatin1Char(':'));
    bool allNumbers = parts.size() >= 2;
    QList<int> n;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        allNumbers = allNumbers && ok && v >= 0 && !p.trimmed().isEmpty();
        n << v;
    }
    if (allNumbers && parts.size() == 2) {
        // Minutes may pass 59 but must stay below 1440, because QTime::addSecs wraps at midnight:
        // "1439:59" is the last accepted value and gives 23:59:59. A text such as "3:75" is
        // refused here and does not reach the date-time parser.
        if (n[1] > 59 || n[0] >= 24 * 60)
            return std::nullopt;
        return QTime(0, 0).addSecs(n[0] * 60 + n[1]);
    }
    if (allNumbers && parts.size() == 3) {
        // QTime itself checks the ranges, so "24:00:00" or "1:60:00" comes out invalid and is
        // refused.
        const QTime v(n[0], n[1], n[2]);
        return v.isValid() ? std::optional<QTime>(v) : std::nullopt;
    }
    if (const auto dt = datetext::parseDateTime(t))
        return dt->time();
    return std::nullopt;
}

RangeSearches::RangeSearches(RangeSearchArea area) : a(std::move(area)) {}

// Last step of all four searches. Errors are not caught here: they pass to the calling search,
// which words the message. By then slot 0 already holds the new query, which is why the BPM
// handlers can show it in their reports.
void RangeSearches::bind(const QString &where, const QString &orderField)
{
    AppState &s = state();
    s.sql[0] = s.selectlist + QStringLiteral(" FROM MUSIC") + QStringLiteral(" WHERE ") + where;
    // Copied before the ORDER BY is appended; the other way round, slot 3 would carry the sort as
    // well.
    s.sql[3] = s.sql[0];
    s.sql[0] += QStringLiteral(" ORDER BY ") + dao::bracket(orderField);
    a.main->frmData().setRecordSource(s.sql[0]);
    a.main->frmData().refresh();
    // Has to follow the refresh, since the count line describes the result just opened.
    a.main->numbersongs();
}

// Box 1 is the working store: a single number is first completed to "start-end" in the box, then
// the range is read back from there, so the user also sees the range that was searched. With "120"
// in the box, the answer "130" makes it "120-130" and an empty answer "120-120".
void RangeSearches::searchBPM()
{
    const QString t = a.txtC->text();
    const QString c = a.Combo1->currentText();
    // Holds the number of the step reached, which the error report in the catch block includes.
    // Keep it in step with the code when moving statements.
    Step at;
    try {
        if (t.contains(QLatin1Char('\''))) {
            say(QStringLiteral("can't have an apostrophy within your search text. try again "));
            return;
        }
        if (!t.contains(QLatin1Char('-'))) {
            QString x = services().dialogs->inputBox(QStringLiteral("I will start with ") + t
                                                     + QStringLiteral(" and if you want an ending value type it in here"));
            // An empty answer counts as 0, and 0 means that the start value is also the end value.
            if (x.isEmpty())
                x = QStringLiteral("0");
            // Checked before val() so that an answer that is no number ends in the error report
            // instead of being used as a value.
            if (!isNumber(x))
                throw runtimeError(err::TypeMismatch);
            const double xv = val(x);
            if (xv == 0)
                a.txtC->setText(t + QLatin1Char('-') + t);
            else if (xv > 0)
                a.txtC->setText(t + QLatin1Char('-') + numText(xv));
        }
        at = 100;
        const QString box = a.txtC->text();
        // The first dash separates the two values. A dash in first place leaves no start value,
        // and the search stops without a message.
        const qsizetype p = box.indexOf(QLatin1Char('-'));
        if (p == 0)
            return;
        if (p < 0)
            throw runtimeError(err::InvalidProcedureCall);
        double lo = val(box.left(p));
        double hi = val(box.mid(p + 1));
        // The limits may be typed in either order: "130-120" searches from 120 to 130. The swap
        // comes before the clamping so that 0 bounds the smaller value and 32000 the larger.
        if (hi < lo)
            std::swap(lo, hi);
        lo = std::max(lo, 0.0);
        hi = std::min(hi, 32000.0);
        bind(dao::bracket(c) + QStringLiteral(" between ") + numText(lo) + QStringLiteral(" AND ") + numText(hi), c);
    } catch (...) {
        const Error e = currentError();
        // An empty result can arrive as this error from the binding; it is an ordinary outcome and
        // gets a plain message, not the error report.
        if (e.number() == dao::jeterr::NoCurrentRecord) {
            say(QStringLiteral("no results found"));
            return;
        }
        reportError(QStringLiteral("frmmusic.searchBPM"), e, at, state().sql[0]);
    }
}

// Checks the start date, asks for an end date and then for an optional music type, and binds the
// result sorted by the date category. Box 1 is only read here, unlike in searchBPM.
void RangeSearches::searchdaterange()
{
    const QString t = a.txtC->text();
    const QString c = a.Combo1->currentText();
    Step at;
    try {
        if (t.contains(QLatin1Char('\''))) {
            say(QStringLiteral("can't have an apostrophy within your search text. try again "));
            return;
        }
        const auto start = datetext::parseDateTime(t);
        if (!start) {
            say(QStringLiteral("date must be a valid calendar date.  re-enter"));
            return;
        }
        at = 100;
        std::optional<QDateTime> end;
        // Repeats until the end date can be parsed. An empty answer always ends the loop, because
        // it stands for the start text, which has already been parsed.
        for (;;) {
            QString answer = services().dialogs->inputBox(
                QStringLiteral("I will start with ") + t
                + QStringLiteral(" and if you want an ending date type it in here or PRESS Enter key for same date as "
                                 "starting date"));
            if (answer.isEmpty())
                answer = t;
            end = datetext::parseDateTime(answer);
            if (end)
                break;
            say(QStringLiteral("ending date is not valid.  re-enter "));
        }
        const QString m = services().dialogs->inputBox(
            QStringLiteral("Enter the type of music to limit your search to or <ENTER> for all types "));
        QString where = dateRangeCondition(c, start->date(), end->date());
        // The asterisks make it a "contains" match: "rock" also finds "Soft Rock and Pop". Both
        // parts are joined by AND only, so the date condition needs no parentheses.
        if (!m.isEmpty())
            where = QStringLiteral("[Type_of_Music] like ") + dao::quoteText(QLatin1Char('*') + m + QLatin1Char('*'))
                    + QStringLiteral(" and ") + where;
        bind(where, c);
    } catch (...) {
        const Error e = currentError();
        if (e.number() == dao::jeterr::NoCurrentRecord) {
            say(QStringLiteral("no results found"));
            return;
        }
        reportError(QStringLiteral("frmmusic.searchdaterange"), e, at, QStringLiteral("-"));
    }
}

// Takes the BPM of the current row, or asks for one, and searches 5 to either side. The query
// names the field directly, but the column must be on the grid because the starting value is read
// from it.
void RangeSearches::mnuBPM_Click()
{
    Step at;
    try {
        at = 1;
        int found = -1;
        // Looks at no more than the first 31 columns; a BPM column further right counts as not
        // found.
        const int examined = std::min(a.main->DBGrid1().columnCount(), 31);
        for (int i = 0; i < examined && found < 0; ++i)
            if (a.main->DBGrid1().columns(i).dataField() == QLatin1String("BPM"))
                found = i;
        if (found < 0) {
            say(QStringLiteral("Database needs a category called BPM for this to work."));
            return;
        }
        at = 5;
        QString b;
        // A cell that can't be read is treated like an empty one, so the user is asked for the
        // value instead of getting an error.
        try {
            if (a.main->DBGrid1().row() >= 0)
                b = a.main->DBGrid1().columns(found).text();
        } catch (...) {
            (void)currentError();
            b.clear();
        }
        at = 6;
        // Zero stands for "no BPM known", whether the cell is empty, zero or not a number. The
        // body either returns or leaves a non-zero value, so the question is asked at most once.
        while (val(b) == 0) {
            b = services().dialogs->inputBox(
                QStringLiteral("Enter the BPM to use as the starting value   000 format or <enter>=exit"));
            if (b.isEmpty() || val(b) == 0)
                return;
        }
        at = 10;
        const double v = val(b);
        // With 128 in the row the condition becomes [BPM] between 123 AND 133, both ends included.
        bind(QStringLiteral("[BPM] between ") + numText(v - 5) + QStringLiteral(" AND ") + numText(v + 5),
             QStringLiteral("BPM"));
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error in MENUBPM.click ") + e.description() + QStringLiteral(" QRY=") + state().sql[0]
            + QStringLiteral(" LINE NUMBER=") + blankLed(at.erl()) + QStringLiteral(" ERROR NUMBER=")
            + blankLed(e.number()));
    }
}

// Runs as a small state machine in which next names the step to take. Steps 2, 3, 4 and 500 settle
// which field holds the time, 5 finds its grid column, and 6 asks for the time and binds the
// query. Each case must set next or return, or the loop would repeat the same step.
void RangeSearches::mnuTracksByTimeFrame_Click()
{
    const AppState &s = state();
    // A reference, not a copy: the name settled here stays in the kept state, and the next call
    // can start at step 5 without reading the file or asking.
    QString &n = kept().timefieldname;
    Step at;
    try {
        int next = n.isEmpty() ? 2 : 5;
        int column = -1;
        for (;;) {
            switch (next) {
            case 2: {
                at = 2;
                if (!textfile::exists(timeFieldFile())) {
                    next = 500;
                    break;
                }
                const QStringList items = textfile::readItems(timeFieldFile());
                n = items.isEmpty() ? QString() : items.first();
                next = 3;
                break;
            }
            case 3:
                at = 3;
                // A name from the file is used only if it is still a date category of the open
                // database; otherwise the user is asked for one.
                next = isDateCategory(n) ? 5 : 4;
                break;
            case 4:
                at = 4;
                // A name typed here goes into n alone; the file is written only in step 500. Its
                // type is not tested, but step 5 still requires a grid column of that name.
                n = services()
                        .dialogs
                        ->inputBox(QStringLiteral("Please enter the exact name of the category in your database "
                                                  "that is TIME-BASED (not text)"))
                        .trimmed();
                if (n.isEmpty())
                    return;
                next = 5;
                break;
            case 5:
                at = 5;
                column = -1;
                for (int i = 0; i < a.main->DBGrid1().columnCount() && column < 0; ++i)
                    if (a.main->DBGrid1().columns(i).dataField() == n)
                        column = i;
                if (column < 0) {
                    say(QStringLiteral("Can't find a field displaying on the grid with the name of ") + n
                        + QStringLiteral(" Please try this option again to be asked which field is the TIME field"));
                    // Both the file and the kept name are dropped before going back to step 2.
                    // With the file gone, step 2 leads to the yes/no questions of step 500, not to
                    // the same name again.
                    QFile::remove(timeFieldFile());
                    n.clear();
                    next = 2;
                    break;
                }
                next = 6;
                break;
            case 6: {
                at = 6;
                // Stays empty when there is no current row or its cell holds no valid date-time;
                // the question then opens without a suggested time.
                QString preset;
                if (a.main->DBGrid1().row() >= 0) {
                    const QVariant v = a.main->DBGrid1().columns(column).value();
                    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
                        preset = datetext::hhmmss(v.toDateTime().time());
                }
                std::optional<QTime> time;
                for (;;) {
                    const QString answer = services().dialogs->inputBox(
                        QStringLiteral("Enter the time to search + or - 5 seconds "), QString(), preset);
                    if (answer.isEmpty())
                        return;
                    time = readTrackTime(answer);
                    if (time)
                        break;
                    say(QStringLiteral("Error in time format. Must be HH:MM:SS or MM:SS format only"));
                }
                at = 8;
                // Kept within the day, so a time near midnight still finds its neighbours.
                const int secs = QTime(0, 0).secsTo(*time);
                // 00:03:45 is 225 seconds and gives 00:03:40 to 00:03:50; 00:00:02 gives 00:00:00
                // to 00:00:07. Without the limits addSecs would wrap round midnight and put the
                // lower end above the upper one.
                const QTime lo = QTime(0, 0).addSecs(std::max(0, secs - 5));
                const QTime hi = QTime(0, 0).addSecs(std::min(24 * 3600 - 1, secs + 5));
                at = 10;
                bind(dao::bracket(n) + QStringLiteral(" between ") + timeLiteral(lo) + QStringLiteral(" AND ")
                         + timeLiteral(hi),
                     n);
                return;
            }
            case 500: {
                at = 500;
                bool chosen = false;
                // Offers the date fields one at a time and stops at the first Yes, which is
                // written to the file for later runs.
                for (int i = 1; i <= s.fieldcount && !chosen; ++i) {
                    if (s.fieldtype[i] != QLatin1String("8"))
                        continue;
                    const Answer yes = services().dialogs->msgBox(
                        QStringLiteral("Do you want to use the category named ") + s.fieldname[i].toUpper()
                            + QStringLiteral(" as your TIME field when looking up track times?"),
                        Buttons::YesNo);
                    if (yes == Answer::Yes) {
                        textfile::writeLines(timeFieldFile(), {s.fieldname[i]});
                        n = s.fieldname[i];
                        chosen = true;
                    }
                }
                // Reached both when there is no date field and when the user said No to each one.
                // This return is also the way out if a chosen field turns out not to be on the
                // grid and the questions come round again.
                if (!chosen) {
                    at = 600;
                    say(QStringLiteral("SORRY, no field in the format of date/time was found in your database. "
                                       "Create a new field and make sure the format is TIME so that this function "
                                       "can work."));
                    return;
                }
                next = 5;
                break;
            }
            default:
                return;
            }
        }
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error in Track Time Search +- 5 seconds range  error = ") + e.description()
            + QStringLiteral(" line=") + blankLed(at.erl()) + QStringLiteral(" relay to programmer at ")
            + maker::supportEmail());
    }
}

} // namespace corvane::search
