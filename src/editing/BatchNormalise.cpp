// SPDX-License-Identifier: GPL-3.0-or-later
// The mass corrections that normalise values and remove duplicates.
#include "editing/BatchCorrections.h"
#include "editing/BatchWalk.h"
#include "editing/CaseChange.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"

#include <QDir>

namespace corvane {

namespace {

using namespace batch;

// Pads on the left with zeros, so padded(42, 5) gives "00042". A number with more digits than
// width comes back whole, because rightJustified does not cut unless told to.
QString padded(long long n, int width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

// The three values two songs are compared on, as the report writes them.
struct DuplicateKey {
    // Starts true and is cleared by keyOf once all three values are present, so a freshly built
    // key counts as "nothing to compare with".
    bool empty = true;     // a Null title, artist or ID: never compared
    QString title;         // lower case, leading blanks dropped
    QString artist;        // lower case
    QString id;            // lower case, trailing blanks dropped
    // The text holds the normalised values that were compared, in lower case, not the spelling
    // stored in the row.
    QString text() const   // "title-artist-id" for the report
    {
        return empty ? QString() : title + QLatin1Char('-') + artist + QLatin1Char('-') + id;
    }
    // An empty key equals nothing, not even another empty key, so two songs that both lack an ID
    // are not taken for duplicates.
    bool operator==(const DuplicateKey &o) const
    {
        return !empty && !o.empty && title == o.title && artist == o.artist && id == o.id;
    }
};

// Drops the blank character alone, so a leading tab stays, unlike with trimmed(). A text of
// nothing but blanks becomes empty.
QString leftTrimmed(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

// Mirror of leftTrimmed: n stops at 0, so a text of nothing but blanks gives an empty result.
QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// Builds the comparison key from the row the recordset stands on; the three numbers are field
// positions.
DuplicateKey keyOf(dao::Recordset &rs, int title, int artist, int id)
{
    DuplicateKey k;
    const QVariant t = rs.value(title), a = rs.value(artist), i = rs.value(id);
    // One missing value out of the three is enough to return the key still marked empty.
    if (t.isNull() || !t.isValid() || a.isNull() || !a.isValid() || i.isNull() || !i.isValid())
        return k;
    k.empty = false;
    // Each value is normalised its own way: titles lose leading blanks, IDs lose trailing ones,
    // artists keep theirs. Thus " Hello" matches "hello" as a title, while the artists "Abba " and
    // "Abba" differ.
    k.title = leftTrimmed(valueText(t, ValueFormat::Program)).toLower();
    k.artist = valueText(a, ValueFormat::Program).toLower();
    k.id = rightTrimmed(valueText(i, ValueFormat::Program)).toLower();
    // A key that is nothing but its separators after trimming is still a key
    // (as "--"), so three empty texts are compared like any other values.
    return k;
}

// Counts the configured categories whose name is in the list. The names passed in must be lower
// case, since only the configured side is lowered here. Callers compare the result with the number
// of names they need.
int countNamed(const QStringList &names)
{
    int n = 0;
    auto &st = state();
    // The configured names are numbered from 1 up to and including fieldcount, unlike recordset
    // fields, which start at 0.
    for (int i = 1; i <= st.fieldcount; ++i)
        if (names.contains(st.fieldname[i].toLower()))
            ++n;
    return n;
}

} // namespace

// ---------------------------------------------------------------------------
// Duplicate removal

void BatchCorrections::removeDuplicates()
{
    // Holds the stage reached. It is declared outside the try block so that the catch block can
    // still hand it to walk.fail.
    Step at;
    Walk walk(progress(), m_data1);
    try {
        say(QStringLiteral("There is no UNDO for this option. Please make a backup before you run this part of the program. "));
        if (countNamed({QStringLiteral("song title"), QStringLiteral("artist"), QStringLiteral("id")}) != 3) {
            say(QStringLiteral("Currently requires categories named song title, artist and ID to duplicate remove at this time.  If you want more options, please email how you want to remove duplicates to ") +
                maker::supportEmail());
            return;
        }
        if (!askYes(QStringLiteral("Do you wish to remove all duplicate entries that have the same ARTIST, SONG TITLE and DISC ID"))) {
            say(QStringLiteral("Nothing changed"));
            return;
        }
        walk.wait();
        long long deleted = 0;
        long long visited = 0;
        long long total = 0;
        at = 10;
        // Rows are compared with a neighbour and not with the whole table, so the title order is
        // what brings repeated songs together. Without it the walk would miss most repeats.
        refreshOn(m_data1, QStringLiteral("Select * from MUSIC ORDER BY [song title]"));
        dao::Recordset *rs = m_data1.recordset();
        at = 20;
        // Both flags are true together when the table has no rows; moving in an empty recordset
        // would raise an error, and total then stays 0.
        if (!(rs->bof() && rs->eof())) {
            // A DAO recordset may count just the rows reached so far, so it goes to the last row
            // before recordCount is read, then back to the start for the walk.
            rs->moveLast();
            total = rs->recordCount();
            rs->moveFirst();
            doEvents();
        }
        const int ft = fieldOf(*rs, QStringLiteral("song title"));
        const int fa = fieldOf(*rs, QStringLiteral("Artist"));
        const int fi = fieldOf(*rs, QStringLiteral("id"));
        QString reportName;
        // Key of the last row that was kept. It starts empty, so the first row is stored here
        // without being compared.
        DuplicateKey reference;
        {
            walk.begin();
            at = 100;
            while (walk.next(*rs)) {
                bool removed = false;
                if (!reference.empty) {
                    at = 110;
                    const DuplicateKey current = keyOf(*rs, ft, fa, fi);
                    if (current == reference) {
                        ++deleted;
                        at = 120;
                        // The delete does not pass through the walk's own store call, so stored()
                        // is called right after it to make the removal part of the grouped writes.
                        rs->remove();
                        walk.writes.stored();
                        at = 130;
                        const QDateTime now = services().clock->now();
                        // The name changes with the day, so removals made on the same date share
                        // one report.
                        reportName = QStringLiteral("deleted duplicates report for ") +
                                     now.date().toString(QStringLiteral("MM_dd_yyyy")) + QStringLiteral(".txt");
                        // The line is written at each removal rather than at the end, so a walk
                        // that stops early still leaves a report of what it removed. The reference
                        // key can stand for the deleted row because the two were just found equal.
                        textfile::appendLines(programFile(reportName),
                                              {reference.text() + QStringLiteral(" DELETED ON ") +
                                               datetext::mmddyyyy(now.date()) + QLatin1Char(' ') +
                                               datetext::hhmmss(now.time())});
                        progress().events();
                        removed = true;
                    }
                }
                // After a removal the reference stays on the kept row, and the deleted row is not
                // read again. With three equal rows, the first becomes the reference, the second
                // and third are both removed against it, and deleted ends at 2. A row with a Null
                // value makes the reference empty, so the row after it is kept without comparison.
                if (!removed)
                    reference = keyOf(*rs, ft, fa, fi);
                ++visited;
                // Removed rows count as visited too, and total was taken before the walk, so the
                // two figures meet at the end. An example is "00003 duplicates removed: Checking
                // 000120 of 004500 items".
                progress().setStep(padded(deleted, 5) + QStringLiteral(" duplicates removed: Checking ") +
                                   padded(visited, 6) + QStringLiteral(" of ") + padded(total, 6) +
                                   QStringLiteral(" items"));
            }
        }
        progress().setStep({});
        // A false result means the walk was stopped and has already reported that, so the
        // completion messages are skipped.
        if (!walk.end())
            return;
        if (deleted > 0) {
            const QDate today = services().clock->now().date();
            say(QStringLiteral("I deleted ") + QString::number(deleted) +
                QStringLiteral(" duplicate entries from this database"));
            say(QStringLiteral("Completed: A file containing the information that was deleted is in ") +
                services().programFolder + QDir::separator() + QStringLiteral("deleted duplicates report for ") +
                today.toString(QStringLiteral("MM_dd_yyyy")) +
                QStringLiteral(".txt   if you wish to review it see help and open CORVANE folder and look for that file"));
            say(QStringLiteral("Remember when you go back to the main search screen to click LIST ALL SONGS to show the correct data"));
        } else {
            say(QStringLiteral("Completed: NO DUPLICATES FOUND"));
        }
    } catch (...) {
        // An exception jumps past the clearing after the loop, so the step text is cleared here as
        // well, before the error is reported.
        progress().setStep({});
        walk.fail(QStringLiteral("frmcorrect.cmdRemDups.click"), at, QStringLiteral("-"));
    }
}

// ---------------------------------------------------------------------------
// Letter case, zero-fill, trimming

void BatchCorrections::changeCase(const QString &category, const QString &mode)
{
    Step at;
    Walk walk(progress(), m_frmData);
    try {
        at = 10;
        // The main window's record source has to be read before refreshOn replaces it below; it is
        // what the last step puts back.
        const QString saved = m_frmData.recordSource();
        if (!askYes(QStringLiteral("Do you really want to change all in this category to ") + mode)) {
            say(QStringLiteral("no changes made"));
            return;
        }
        at = 20;
        // The query fetches the one column being changed. The brackets let a category name contain
        // blanks, as in [song title].
        refreshOn(m_frmData, QStringLiteral("SELECT ") + dao::bracket(category) + QStringLiteral(" from [music]"));
        dao::Recordset *rs = m_frmData.recordset();
        if (!rs || (rs->bof() && rs->eof())) {
            say(QStringLiteral("NO DATA FOUND THAT MATCHED "));
            return;
        }
        walk.wait();
        const int c = fieldOf(*rs, category);
        // The engine run needs both the setting and a field CaseChange can handle; anything else
        // falls through to the row walk.
        if (m_caseRun == CaseRun::InEngine && CaseChange::handles(rs->field(c))) {
            CaseChange change(m_frmData.database(), rs->field(c), mode);
            walk.begin();
            at = 110;
            // The engine run gets the walk's writes and Progress and sits between begin() and
            // end(), so both branches share the same closing steps.
            change.run(QStringLiteral("music"), walk.writes, progress());
        } else {
            walk.begin();
            at = 100;
            while (walk.next(*rs)) {
                const QVariant stored = rs->value(c);
                // Outer blanks are taken off before the case rule runs, so the stored result loses
                // them too. A value made only of blanks becomes empty here and is therefore not
                // touched.
                const QString v = valueText(stored, ValueFormat::Program).trimmed();
                // Null and empty values are left as they are.
                if (!v.isEmpty()) {
                    const QString changed = applyCase(v, mode);
                    // The comparison is with the stored text before trimming. In upper case mode "
                    // ABBA" is stored as "ABBA" although its letters were right, while "ABBA"
                    // causes no write.
                    if (changed != valueText(stored, ValueFormat::Program)) {
                        at = 110;
                        storeValue(*rs, c, changed, walk.writes);
                    }
                }
            }
        }
        if (!walk.end())
            return;
        at = 200;
        // The saved source goes back before the final message, so the main window shows its former
        // selection, reloaded with the changed values.
        refreshOn(m_frmData, saved);
        say(QStringLiteral("DONE"));
    } catch (...) {
        walk.fail(QStringLiteral("frmcorrect.cmdUpperLower.click"), at, QStringLiteral("-"));
    }
}

void BatchCorrections::explainIdFill()
{
    say(QStringLiteral("This will make all ID's the same length such as 1 2 and 3 become 001 002 003 or 0001 or 0002 or 0003 whatever your choice is. Please make a backup of the database FIRST.  It only works when your ID field is called ID"));
}

void BatchCorrections::explainTrackFill()
{
    say(QStringLiteral("This will change all track numbers like 3 or 4 to 03 or 04 or 003 or 004 for better sorting"));
}

// The zero-fill walk shared by IDs and track numbers: a Null value first
// becomes "0"; a value shorter than the width gets zeros in front. With
// zeroStaysZero, a value that reads as no number (or 0) becomes one "0".
void BatchCorrections::fillWithZeros(dao::Recordset &rs, int field, double width, bool zeroStaysZero,
                                     QString &detail, Walk &walk)
{
    // The walk is begun here but ended by the caller, because the closing message differs between
    // IDs and tracks.
    walk.begin();
    while (walk.next(rs)) {
        QVariant v = rs.value(field);
        if (isNullValue(v)) {
            // The "0" is stored and read back, and then goes through the padding below like any
            // other value. For IDs at width 3 a Null thus becomes "0" and then "000".
            storeValue(rs, field, QStringLiteral("0"), walk.writes);
            progress().events();
            v = rs.value(field);
        }
        QString s = valueText(v, ValueFormat::Program).trimmed();
        // detail belongs to the caller, whose catch block reports it, so after an error it names
        // the value being worked on.
        detail = QStringLiteral("id$=") + s;
        // The length is that of the trimmed text. Values already long enough are not written, so
        // they keep their outer blanks and are not shortened. The width may be fractional: 2.5
        // pads "7" to "007", since two characters are still fewer than 2.5.
        if (s.size() < width) {
            // At width 3, with zeroStaysZero "7" becomes "007" but "A" becomes a single "0", its
            // text replaced. Without it "A" becomes "00A", so IDs that hold letters survive.
            if (zeroStaysZero && val(s) == 0) {
                s = QStringLiteral("0");
            } else {
                while (s.size() < width)
                    s.prepend(QLatin1Char('0'));
            }
            storeValue(rs, field, s, walk.writes);
        }
    }
}

void BatchCorrections::zeroFillIds()
{
    Step at;
    QString detail;
    Walk walk(progress(), m_data1);
    try {
        at = 10;
        const QString answer = ask(QStringLiteral(
            "Enter the number of characters or numbers of how long you want the ID to be  2 3 4 or 5 . Example 3 would make all 003 or 004 or 005 in length and 4 would make it 0003 0004 0005"));
        detail = QStringLiteral("id$=") + answer;
        const double n = val(answer);
        // Text that does not read as a number comes out of val as 0, so this test catches it
        // together with a typed 0. Both limits are checked before any query is run.
        if (n == 0) {
            say(QStringLiteral("number required  2 3 or 4.  no changes made"));
            return;
        }
        if (n > 5) {
            say(QStringLiteral("5 is maximum for now "));
            return;
        }
        at = 20;
        refreshOn(m_data1, QStringLiteral("select * from music"));
        dao::Recordset *rs = m_data1.recordset();
        at = 100;
        // The false asks for plain padding, so an ID of "0" gets the full width like the others.
        fillWithZeros(*rs, fieldOf(*rs, QStringLiteral("id")), n, false, detail, walk);
        walk.end(QStringLiteral("DONE"));
    } catch (...) {
        walk.fail(QStringLiteral("frmcorrect.command2.click"), at, detail);
    }
}

void BatchCorrections::zeroFillTracks()
{
    Step at;
    QString detail;
    Walk walk(progress(), m_data1);
    try {
        at = 10;
        const QString name = ask(QStringLiteral(
                                     "Please enter the name of the category that you call track number.  It is usually TRACK or TRACK NUMBER.  If you don't know then exit this screen and choose GRID OPTIONS and see what it is named in the box of names on the left part of the screen. Then come back here and put the correct category name in here. Press OK to exit"))
                                 .trimmed();
        if (name.isEmpty()) {
            say(QStringLiteral("no changes made to the data"));
            return;
        }
        at = 20;
        {
            // The inner block ends the Hourglass as soon as the query has run, before the next
            // message or input box appears.
            Hourglass hourglass;
            refreshOn(m_data1, QStringLiteral("select * from music"));
        }
        dao::Recordset *rs = m_data1.recordset();
        int field = -1;
        // The smaller of the two counts keeps the index within the recordset even if the
        // configured number of categories is larger.
        const int limit = std::min(state().fieldcount, rs->fieldCount());
        for (int i = 0; i < limit; ++i) {
            // The typed name is matched against the recordset's own column names, ignoring letter
            // case, and the first match wins. If none matches, field stays at -1.
            if (rs->field(i).name.toLower() == name.toLower()) {
                field = i;
                break;
            }
        }
        if (field < 0) {
            say(QStringLiteral("SORRY ") + name +
                QStringLiteral(" was not a valid category name. click OK and then EXIT the next screen and go to grid options to view the exact spelling of each category name. Then come back here to type the correct category name into this option"));
            return;
        }
        at = 30;
        const QString answer = ask(QStringLiteral("Enter the number of characters or numbers of how long you want ") +
                                                  name + QStringLiteral(" to be  2 or 3    Example 3 would make all 003 or 004 or 005"));
        detail = QStringLiteral("id$=") + answer;
        const double n = val(answer);
        if (n == 0) {
            say(QStringLiteral("number required  2 or 3  or 4 NO changes made"));
            return;
        }
        // Track numbers stop at 4 characters, one fewer than IDs.
        if (n > 4) {
            say(QStringLiteral("4 is maximum for now "));
            return;
        }
        at = 100;
        // The true turns track values that read as no number, or as 0, into a single "0" when they
        // are shorter than the width.
        fillWithZeros(*rs, field, n, true, detail, walk);
        walk.end(QStringLiteral("DONE changing all track numbers to the new format. WHEN YOU RETURN TO THE MAIN SEARCH "
                                "GRID PLEASE CLICK LIST ALL SONGS to refresh the data."));
    } catch (...) {
        walk.fail(QStringLiteral("frmcorrect.command8.click"), at, detail);
    }
}

void BatchCorrections::trimTitlesAndArtists()
{
    Step at;
    Walk walk(progress(), m_data1);
    try {
        // Both names must be configured, because the walk below looks up the two fields by these
        // fixed names.
        if (countNamed({QStringLiteral("song title"), QStringLiteral("artist")}) != 2) {
            say(QStringLiteral("Currently requires categories named song title, and artist to duplicate space at front and end of the database."));
            return;
        }
        if (!askYes(QStringLiteral("Do you wish to remove all SPACES at the FRONT and END of ARTIST and SONG TITLE?"))) {
            say(QStringLiteral("Nothing changed"));
            return;
        }
        walk.wait();
        at = 10;
        refreshOn(m_data1, QStringLiteral("Select * from MUSIC ORDER BY [song title]"));
        dao::Recordset *rs = m_data1.recordset();
        const int ft = fieldOf(*rs, QStringLiteral("song title"));
        const int fa = fieldOf(*rs, QStringLiteral("Artist"));
        {
            walk.begin();
            at = 100;
            long long n = 0;
            while (walk.next(*rs)) {
                const QVariant t = rs->value(ft);
                const QVariant a = rs->value(fa);
                // Null stays Null: only values with blanks around them change.
                const bool titleChanges = t.isValid() && !t.isNull() && valueText(t, ValueFormat::Program) != valueText(t, ValueFormat::Program).trimmed();
                // Title and artist are tested separately so that the edit below sets just the one
                // that differs. Blanks between words do not count.
                const bool artistChanges = a.isValid() && !a.isNull() && valueText(a, ValueFormat::Program) != valueText(a, ValueFormat::Program).trimmed();
                // The step text is renewed on every 200th row and on each row that changes. The
                // ++n has to stand first: after a true operand || skips the rest, and the row
                // would go uncounted.
                if (++n % 200 == 0 || titleChanges || artistChanges) {
                    const QDateTime now = services().clock->now();
                    progress().setStep(QStringLiteral("Changing data ") + datetext::mmddyyyy(now.date()) +
                                       QLatin1Char(' ') + datetext::hhmmss(now.time()));
                }
                if (titleChanges || artistChanges) {
                    at = 110;
                    // A DAO row must be opened with edit() before its fields are set. Both fields
                    // share one edit and one store, so a row where both change is written once.
                    rs->edit();
                    if (titleChanges)
                        rs->setValue(ft, valueText(t, ValueFormat::Program).trimmed());
                    if (artistChanges)
                        rs->setValue(fa, valueText(a, ValueFormat::Program).trimmed());
                    walk.writes.store(*rs);
                }
            }
        }
        progress().setStep({});
        walk.end(QStringLiteral("completed"));
    } catch (...) {
        // Clears the "Changing data" text when an error has skipped the clearing after the loop.
        progress().setStep({});
        walk.fail(QStringLiteral("frmcorrect.command9.click"), at, QStringLiteral("-"));
    }
}

} // namespace corvane
