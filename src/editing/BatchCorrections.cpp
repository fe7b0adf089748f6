// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/BatchCorrections.h"
#include "editing/BatchWalk.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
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

// Runs bulk edits over the [music] table: copying between categories, search and replace,
// conditional changes and removal of text. Each operation first checks its input and asks its
// questions, then points the shared data control at a query, loops over the records with a Walk
// and hands changed records to its writer. The Step value is moved on ahead of each stage, so that
// the catch block can report where an error arose. The control's record source is shared state:
// the two copies put the old one back after a completed walk, the replacing operations end on a
// query that shows the affected rows, and the two deletions leave their own query in place.
const QString kUserInput = QStringLiteral("USER INPUT");
const QString kAllData = QStringLiteral("ALLDATA");

// The typed text is made literal before the outer wildcards are added, so a "*" or "?" typed by
// the user matches just that character, while the added ones allow any text before and after it.
QString likeContains(const QString &typed)
{
    return dao::quoteText(QLatin1Char('*') + BatchCorrections::likeLiteral(typed) + QLatin1Char('*'));
}

// The typed text as a pattern: "*", "?", "#" and "[" in it keep their
// meaning, as the conditional change always matched.
QString likeContainsPattern(const QString &typed)
{
    return dao::quoteText(QLatin1Char('*') + typed + QLatin1Char('*'));
}

// Letters, digits and the underscore belong to a word; a space, hyphen or apostrophe ends it. The
// whole-word tests in removeWholeWords and deleteWord both rest on this.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// Both data controls are held by reference and must outlive this object.
BatchCorrections::BatchCorrections(dao::DataControl &frmData, dao::DataControl &data1)
    : m_frmData(frmData), m_data1(data1)
{
}

// Falls back to the object's own Progress when none has been set, so that a Walk can be built in
// either case.
Progress &BatchCorrections::progress()
{
    return m_progress ? *m_progress : m_ownProgress;
}

// Opens the query and returns its recordset, or tells the user and returns null when there are no
// records, so callers need only return. The step is taken by reference, so an error in here is
// reported as 105 for opening the query or 110 for looking at the result. The recordset remains
// the control's.
dao::Recordset *BatchCorrections::walkOn(Step &at, const QString &query, const QString &emptyMessage)
{
    at = 105;
    refreshOn(m_frmData, query);
    at = 110;
    dao::Recordset *rs = m_frmData.recordset();
    if (isEmptySet(rs)) {
        say(emptyMessage);
        return nullptr;
    }
    return rs;
}

void BatchCorrections::refreshOn(dao::DataControl &control, const QString &source)
{
    control.setRecordSource(source);
    control.refresh();
}

QString BatchCorrections::likeLiteral(const QString &typed)
{
    return dao::likeLiteral(typed);
}

// Removes each whole-word occurrence, matching case exactly, and leaves the spaces around it for
// the caller to trim. With "the" in "the other the", the match at 0 is dropped, the one at 5 is
// kept because "o" stands before it, and the one at 10 is dropped, which gives " other ".
QString BatchCorrections::removeWholeWords(const QString &v, const QString &word)
{
    // An empty word would be found at the end of a text such as "a " without moving from forward,
    // and the loop would not finish.
    if (word.isEmpty())
        return v;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = v.indexOf(word, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        const qsizetype end = at + word.size();
        // The neighbours are looked up in v, not in out, so an earlier removal can't change what
        // counts as a word boundary.
        const bool startOk = at == 0 || !isWordChar(v.at(at - 1));
        const bool endOk = end >= v.size() || !isWordChar(v.at(end));
        if (startOk && endOk) {
            out += v.mid(from, at - from);
            from = end;
        } else {
            // Keeps the text up to and including the first character of the rejected match and
            // searches again from the next one, so a match that overlaps this one is still found.
            out += v.mid(from, at + 1 - from);
            from = at + 1;
        }
    }
    out += v.mid(from);
    return out;
}

// Raises the first letter and each letter after a space. "THE WALL" is entirely in capitals, so it
// is lowered first and becomes "The Wall"; "McCartney live" is mixed, so its inner capital
// survives and it becomes "McCartney Live". A letter after a hyphen is not raised.
QString BatchCorrections::titleCase(const QString &value)
{
    QString v = value;
    if (v == v.toUpper())
        v = v.toLower();
    // Needed before the first character is read below.
    if (v.isEmpty())
        return v;
    if (v.at(0) != v.at(0).toUpper())
        v[0] = v.at(0).toUpper();
    for (qsizetype i = 1; i < v.size(); ++i) {
        if (v.at(i) != v.at(i).toUpper() && v.at(i - 1) == QLatin1Char(' '))
            v[i] = v.at(i).toUpper();
    }
    return v;
}

// The mode must match one of the three captions exactly; with another text the value comes back
// unchanged.
QString BatchCorrections::applyCase(const QString &v, const QString &mode)
{
    if (mode == QLatin1String("ALL UPPER CASE"))
        return v.toUpper();
    if (mode == QLatin1String("all lower case"))
        return v.toLower();
    if (mode == QLatin1String("Upper Lower Case"))
        return titleCase(v);
    return v;
}

// ---------------------------------------------------------------------------
// Copying between categories

void BatchCorrections::copyWhole(const QString &source, const QString &mode, const QString &target)
{
    // Copies the source category, or one text typed by the user, into the target of all records.
    // The two "add to" modes join it to what the target holds, and another mode replaces that. A
    // record whose source is empty or blank is passed over, so the copy can't erase a target.
    Step at;
    Walk walk(progress(), m_frmData);
    QString typed;
    QString separator;
    try {
        at = 2;
        const bool userInput = source == kUserInput;
        if (userInput) {
            typed = ask(QStringLiteral("Type the data below that you wish to add to the category to the right")).trimmed();
            if (typed.isEmpty()) {
                say(QStringLiteral("nothing entered. nothing changed"));
                return;
            }
        }
        at = 3;
        if (source == target) {
            say(QStringLiteral("Can't copy date from the same fields into the same fields"));
            return;
        }
        at = 10;
        // The separator is not trimmed, unlike the typed data, because a single space is a useful
        // answer. If it is empty, the two texts are joined directly.
        if (mode == QLatin1String("add to front of"))
            separator = ask(
                QStringLiteral("If you want to add a space or a character between the new data and the old data then put the character in the box below"));
        else if (mode == QLatin1String("add to end of"))
            separator = ask(
                QStringLiteral("If you want to add a space or a character between the original data and the old data then put the character in the box below"));
        at = 50;
        // Must be read before walkOn replaces the record source; it is put back after a completed
        // walk.
        const QString saved = m_frmData.recordSource();
        at = 100;
        // Typed data has no source column, so the target alone is selected; src is then -1 and is
        // not read in the loop.
        const QString query = userInput ? QStringLiteral("SELECT ") + dao::bracket(target) + QStringLiteral(" from [music]")
                                        : QStringLiteral("SELECT ") + dao::bracket(source) + QLatin1Char(',') +
                                              dao::bracket(target) + QStringLiteral(" from [music] ");
        dao::Recordset *rs = walkOn(at, query, QStringLiteral("NO DATA FOUND"));
        if (!rs)
            return;
        at = 200;
        const int src = userInput ? -1 : fieldOf(*rs, source);
        at = 210;
        const int tgt = fieldOf(*rs, target);
        at = 220;
        // A recordset counts just the records visited so far, so it is moved to the end before the
        // count is shown and back to the start for the walk. The number covers all records,
        // including those later passed over for an empty source.
        rs->moveLast();
        if (!askYes(blankLed(rs->recordCount()) + QStringLiteral(" will be changed."))) {
            say(QStringLiteral("cancelled"));
            return;
        }
        rs->moveFirst();
        walk.begin();
        at = 300;
        while (walk.next(*rs)) {
            QString v = typed;
            bool skip = false;
            if (!userInput) {
                const QVariant sv = rs->value(src);
                const QString text = valueText(sv, ValueFormat::Program);
                if (text.isEmpty())
                    skip = true;
                v = text.trimmed();
            }
            at = 305;
            // A source of blanks passes the first test but is empty once trimmed, so it is caught
            // here.
            if (!skip && !v.isEmpty()) {
                rs->edit();
                at = 310;
                // With "Live" as the new text, " - " as separator and "Help" in the target, adding
                // to the front gives "Live - Help" and adding to the end gives "Help - Live".
                const QString old = valueText(rs->value(tgt), ValueFormat::Program);
                if (mode == QLatin1String("add to front of"))
                    rs->setValue(tgt, v + separator + old);
                else if (mode == QLatin1String("add to end of"))
                    rs->setValue(tgt, old + separator + v);
                else
                    rs->setValue(tgt, v);
                at = 320;
                walk.writes.store(*rs);
            }
            at = 349;
        }
        if (walk.end(QStringLiteral("DONE! ")))
            refreshOn(m_frmData, saved);
    } catch (...) {
        walk.fail(QStringLiteral("frmcorrect.cmdcopy1.click"), at, QStringLiteral("-"));
    }
}

void BatchCorrections::copyPart(const QString &source, const QString &target, QString &maxText,
                                const QString &cut1, const QString &cut2, bool &focusMax)
{
    // Copies at most maxText characters of the source into the target, optionally stopping before
    // a marker text. maxText and focusMax are also results: the limit may be corrected for the
    // caller, and focusMax is set when the user has to confirm it by starting again.
    focusMax = false;
    Step at;
    Walk walk(progress(), m_frmData);
    try {
        at = 50;
        const QString saved = m_frmData.recordSource();
        at = 60;
        // The limit ends up between 1 and 255. "abc" reads as 0 and becomes 255, as do "300" and
        // "0.5".
        if (val(maxText) == 0)
            maxText = QStringLiteral("255");
        if (val(maxText) > 255)
            maxText = QStringLiteral("255");
        if (val(maxText) < 1)
            maxText = QStringLiteral("255");
        at = 70;
        if (source == target) {
            say(QStringLiteral("Can't copy data into the same category."));
            return;
        }
        at = 100;
        const QString query = QStringLiteral("SELECT ") + dao::bracket(source) + QLatin1Char(',') + dao::bracket(target) +
                              QStringLiteral(" from [music] ");
        dao::Recordset *rs = walkOn(at, query, QStringLiteral("NO DATA FOUND"));
        if (!rs)
            return;
        at = 200;
        const int src = fieldOf(*rs, source);
        at = 210;
        const int tgt = fieldOf(*rs, target);
        const dao::FieldInfo targetField = rs->field(tgt);
        long long maxSize = targetField.size;
        at = 220;
        // A field that reports size 0 has no limit of its own; 30000 lies above the cap of 255, so
        // the next test lets it through.
        if (maxSize == 0)
            maxSize = 30000;
        const double n = val(maxText);
        // With a limit of 255 and a target of size 50, maxText becomes "50" and nothing is copied
        // until the user starts again.
        if (n > double(maxSize)) {
            say(QStringLiteral("the maximum this category can have for size is ") + blankLed(maxSize) +
                QStringLiteral("   I will adjust the size and you will need to press GO again"));
            maxText = blankLed(maxSize);
            focusMax = true;
            return;
        }
        at = 250;
        rs->moveLast();
        // This announces the copy and does not ask; the walk follows once the message is closed.
        say(blankLed(rs->recordCount()) + QStringLiteral(" will be Copied."));
        rs->moveFirst();
        walk.wait();
        const qsizetype keep = qsizetype(n);
        {
            walk.begin();
            at = 300;
            while (walk.next(*rs)) {
                const QString text = valueText(rs->value(src), ValueFormat::Program);
                if (!text.isEmpty()) {
                    at = 302;
                    QString v = text.trimmed();
                    at = 310;
                    // The length limit is applied first, then cut1, then cut2 on what cut1 left.
                    // With " (" as cut1, "Help! (Live)" becomes "Help!". Each cut is made at the
                    // first occurrence and is case-sensitive. A marker at the very start leaves
                    // nothing, and the target then keeps its value.
                    if (v.size() > keep)
                        v = v.left(keep);
                    at = 320;
                    if (!cut1.isEmpty() && v.contains(cut1))
                        v = v.left(v.indexOf(cut1));
                    at = 330;
                    if (!cut2.isEmpty() && v.contains(cut2))
                        v = v.left(v.indexOf(cut2));
                    at = 400;
                    if (!v.isEmpty()) {
                        at = 410;
                        if (targetField.type == dao::dbDate) {
                            // A source that names no time leaves the target as
                            // it is (never erased).
                            if (const auto when = datetext::parseDateTime(v)) {
                                rs->edit();
                                // A date category receives just the time of day, placed on the
                                // zero date; a calendar date in the source is dropped.
                                rs->setValue(tgt, QDateTime(datetext::zeroDate(), when->time()));
                                at = 420;
                                walk.writes.store(*rs);
                            }
                        } else if (targetField.type == dao::dbText) {
                            rs->edit();
                            rs->setValue(tgt, v);
                            at = 420;
                            walk.writes.store(*rs);
                        } else {
                            // The target's type is the same for all records, so this branch is
                            // reached at the first record with text to copy, before a value has
                            // been stored. The return bypasses both walk.end and walk.fail, so the
                            // writer and the walk are closed by hand before the message appears.
                            walk.writes.commit();
                            walk.release();
                            say(QStringLiteral("INVALID FIELD CONVERSION TYPE=") + blankLed(targetField.type) +
                                QStringLiteral("  Please notify ") + maker::supportEmail() +
                                QStringLiteral(" with this message.  COPY FAILED"));
                            return;
                        }
                    }
                }
                at = 549;
            }
        }
        if (walk.end(QStringLiteral("DONE! You may need to re-start the database to see the changes.")))
            refreshOn(m_frmData, saved);
    } catch (...) {
        walk.fail(QStringLiteral("frmcorrect.cmdcopy2.click"), at, QStringLiteral("-"));
    }
}

// ---------------------------------------------------------------------------
// Search and replace, conditional changes, text deletion

void BatchCorrections::searchReplace(const QString &search, const QString &category, QString &replaceText)
{
    // Replaces the first occurrence of the search text in each matching record, or the whole value
    // of all records when the search is ALLDATA in upper or lower case. That second form can't be
    // narrowed by a query, so it alone asks for confirmation.
    Step at;
    Walk walk(progress(), m_frmData);
    try {
        at = 1;
        if (search.trimmed().isEmpty()) {
            say(QStringLiteral("Put something in to search for first OR if you want to change ALL THE DATA within that column to something else then type ALLDATA in the search box"));
            return;
        }
        at = 5;
        // An empty replacement becomes one space, and the caller's text is changed too. In the
        // middle of a value the space stays; at either end, or as the whole value under ALLDATA,
        // trimming removes it.
        if (replaceText.isEmpty())
            replaceText = QStringLiteral(" ");
        const QString r = replaceText;
        at = 10;
        const bool all = search.toUpper() == kAllData;
        QString query;
        if (!all) {
            query = QStringLiteral("SELECT ") + dao::bracket(category) + QStringLiteral(" from [music] WHERE ") +
                    dao::bracket(category) + QStringLiteral(" LIKE ") + likeContains(search);
        } else {
            if (!askYes(QStringLiteral("Do you really want to REPLACE all the data within ") + category +
                        QStringLiteral(" to make it ALL equal to ") + r)) {
                say(QStringLiteral("Nothing replaced. User stopped the action"));
                return;
            }
            query = QStringLiteral("SELECT ") + dao::bracket(category) + QStringLiteral(" from [music]");
        }
        dao::Recordset *rs = walkOn(at, query, QStringLiteral("NO DATA FOUND THAT MATCHED ") + search);
        if (!rs)
            return;
        at = 150;
        walk.wait();
        const int c = fieldOf(*rs, category);
        {
            walk.begin();
            while (walk.next(*rs)) {
                at = 200;
                if (all) {
                    rs->edit();
                    rs->setValue(c, r.trimmed());
                    at = 233;
                    walk.writes.store(*rs);
                } else {
                    const QString v = valueText(rs->value(c), ValueFormat::Program);
                    // Case is ignored and later occurrences stay: replacing "love" with "Like"
                    // turns "Love me, love" into "Like me, love".
                    const qsizetype p = v.indexOf(search, 0, Qt::CaseInsensitive);
                    // A row the query found without the text as typed has no
                    // occurrence to replace: it is left alone.
                    if (p >= 0) {
                        at = 220;
                        const QString changed = (v.left(p) + r + v.mid(p + search.size())).trimmed();
                        rs->edit();
                        at = 230;
                        rs->setValue(c, changed);
                        at = 233;
                        walk.writes.store(*rs);
                    }
                }
            }
        }
        // If the walk did not complete, the final query and the closing message are left out.
        if (!walk.end())
            return;
        at = 300;
        // Shows the rows that now hold the replacement, which can include rows that held it before
        // the change.
        refreshOn(m_frmData, QStringLiteral("SELECT * from [music] WHERE ") + dao::bracket(category) +
                                 QStringLiteral(" LIKE ") + likeContains(r));
        doEvents();
        at = 310;
        say(QStringLiteral("DONE"));
    } catch (...) {
        walk.fail(QStringLiteral("frmcorrect.cmdGo1.click"), at, QStringLiteral("-"));
    }
}

void BatchCorrections::conditionalChange(const QString &search, const QString &a, const QString &b,
                                         const QString &newValue, bool &focusSearch)
{
    // Where category a matches the search, category b is set to the new value; ALLDATA sets it in
    // all records. The search is a pattern here, so "19?5" finds "1985" as well as "1975".
    focusSearch = false;
    Step at;
    Walk walk(progress(), m_frmData);
    try {
        at = 1;
        if (search.trimmed().isEmpty()) {
            say(QStringLiteral("Put something in to search for first or type ALLDATA for EVERY ITEM IN THE DATABASE"));
            focusSearch = true;
            return;
        }
        at = 5;
        // A blank value is refused before anything else happens, so this operation can't empty a
        // category.
        if (newValue.trimmed().isEmpty()) {
            say(QStringLiteral("Sorry you can't replace it with BLANK information at this time."));
            return;
        }
        at = 10;
        const bool all = search.toUpper() == kAllData;
        const QString where =
            QStringLiteral(" WHERE ") + dao::bracket(a) + QStringLiteral(" LIKE ") + likeContainsPattern(search);
        if (!all) {
            m_frmData.setRecordSource(QStringLiteral("SELECT ") + dao::bracket(a) + QLatin1Char(',') + dao::bracket(b) +
                                      QStringLiteral(" from [music]") + where);
        } else {
            m_frmData.setRecordSource(QStringLiteral("SELECT ") + dao::bracket(a) + QLatin1Char(',') + dao::bracket(b) +
                                      QStringLiteral(" from [music]"));
            // The question comes before refresh, so declining it means that no records are opened
            // or changed.
            if (!askYes(QStringLiteral("WARNING: THIS will change all of the data in ") + b + QStringLiteral(" to ") +
                        newValue + QStringLiteral(" DO YOU WANT TO DO THIS?"))) {
                say(QStringLiteral("ABORTED"));
                return;
            }
        }
        at = 105;
        m_frmData.refresh();
        at = 110;
        dao::Recordset *rs = m_frmData.recordset();
        if (isEmptySet(rs)) {
            say(QStringLiteral("NO DATA FOUND THAT MATCHED ") + search);
            return;
        }
        at = 150;
        walk.wait();
        const int target = fieldOf(*rs, b);
        // Trimmed once here, since the same value goes into each record of the walk.
        const QString value = newValue.trimmed();
        {
            walk.begin();
            at = 230;
            while (walk.next(*rs))
                storeValue(*rs, target, value, walk.writes);
        }
        if (!walk.end())
            return;
        at = 300;
        // Runs the condition again on category a to show the changed rows. If a and b are the same
        // category, rows whose new value no longer matches drop out of this view.
        refreshOn(m_frmData, all ? QStringLiteral("SELECT * from [music]") : QStringLiteral("SELECT * from [music]") + where);
        say(QStringLiteral("DONE!"));
    } catch (...) {
        walk.fail(QStringLiteral("frmcorrect.cmdGo99.click"), at, QStringLiteral("-"));
    }
}

void BatchCorrections::deleteCategoryText(const QString &d, const QString &o)
{
    // Takes the text held in category d out of category o, record by record, ignoring case. With d
    // "Queen", an o of "Queen - Bohemian Rhapsody" becomes "Bohemian Rhapsody".
    Step at;
    Walk walk(progress(), m_frmData);
    try {
        if (d == o) {
            say(QStringLiteral("can't be same category"));
            return;
        }
        at = 10;
        const QString query = QStringLiteral("SELECT ") + dao::bracket(o) + QLatin1Char(',') + dao::bracket(d) +
                              QStringLiteral(" from [music]");
        dao::Recordset *rs = walkOn(at, query, QStringLiteral("NO DATA FOUND THAT MATCHED "));
        if (!rs)
            return;
        at = 150;
        walk.wait();
        const int fo = fieldOf(*rs, o);
        const int fd = fieldOf(*rs, d);
        {
            walk.begin();
            while (walk.next(*rs)) {
                at = 200;
                const QVariant dv = rs->value(fd);
                const QVariant ov = rs->value(fo);
                // A record in which either value is null has nothing to compare and is left as it
                // is.
                if (!dv.isNull() && dv.isValid() && !ov.isNull() && ov.isValid()) {
                    const QString dt = valueText(dv, ValueFormat::Program);
                    const QString v = valueText(ov, ValueFormat::Program);
                    at = 205;
                    const qsizetype p = v.indexOf(dt, 0, Qt::CaseInsensitive);
                    // When both texts are equal apart from case and outer blanks, the record is
                    // skipped, because the removal would leave o empty.
                    if (dt.toLower().trimmed() != v.toLower().trimmed() && p >= 0) {
                        at = 210;
                        QString front = v.left(p);
                        at = 220;
                        QString back = v.mid(p + dt.size());
                        at = 230;
                        // The separator after the removed text goes first, and the one before it
                        // goes only if nothing follows. "A - Queen - B" therefore keeps one
                        // separator and becomes "A - B", while "A - Queen" becomes "A".
                        if (back.startsWith(QLatin1String(" - ")))
                            back = back.mid(3);
                        if (front.endsWith(QLatin1String(" - ")) && back.isEmpty())
                            front.chop(3);
                        storeValue(*rs, fo, (front + back).trimmed(), walk.writes);
                    }
                }
                at = 240;
            }
        }
        at = 310;
        walk.end(QStringLiteral("DONE"));
    } catch (...) {
        walk.fail(QStringLiteral("frmcorrect.command4.click"), at, QStringLiteral("-"));
    }
}

void BatchCorrections::deleteWord(QString &word, const QString &category, bool &focusWord)
{
    // Removes a word from the start, from the end or throughout one category, as the user chooses.
    // The trimmed word is handed back to the caller, and focusWord is set when it was empty.
    focusWord = false;
    Step at;
    Walk walk(progress(), m_frmData);
    try {
        at = 5;
        word = word.trimmed();
        const QString w = word;
        if (w.isEmpty()) {
            say(QStringLiteral("You need to enter something to search for first"));
            focusWord = true;
            return;
        }
        // Refused before the user is asked anything else.
        if (w.contains(QLatin1Char('*'))) {
            say(QStringLiteral("* not allowed"));
            return;
        }
        if (w.contains(QLatin1String("delete "), Qt::CaseInsensitive)) {
            say(QStringLiteral("DELETE not allowed"));
            return;
        }
        at = 8;
        QString mode;
        // Asks until the reply is s, e, all or exit, ignoring case and outer blanks. An empty
        // reply asks again, so "exit" is the way out of this loop.
        for (;;) {
            mode = ask(QStringLiteral("Enter S E or ALL in the box below\nIf you want only to delete ") + w +
                                 QStringLiteral(" if it is found on the front of ") + category +
                                 QStringLiteral(" then type S and press ENTER\n\nIf you want to remove it only if it is on the END then type E and press ENTER \n\nor DELETE EVERY TIME it finds this item then type the word ALL in the box below"))
                       .toLower()
                       .trimmed();
            if (mode == QLatin1String("exit")) {
                say(QStringLiteral("NO CHANGES MADE"));
                return;
            }
            if (mode == QLatin1String("s") || mode == QLatin1String("e") || mode == QLatin1String("all"))
                break;
            say(QStringLiteral("You can only enter e or s for options. OK to try again or type the word EXIT on the next screen to exit"));
        }
        at = 9;
        const QString where = mode == QLatin1String("s")   ? QStringLiteral(" only from the START of ")
                              : mode == QLatin1String("e") ? QStringLiteral(" only from the END of ")
                                                           : QStringLiteral(" EVERY time it finds this item within ");
        if (!askYes(QStringLiteral("Do you want to remove ") + w + where + category)) {
            say(QStringLiteral("Cancelled. no changes made"));
            return;
        }
        at = 10;
        walk.wait();
        doEvents();
        const QString query = QStringLiteral("SELECT ") + dao::bracket(category) + QStringLiteral(" from [music] WHERE ") +
                              dao::bracket(category) + QStringLiteral(" LIKE ") + likeContains(w);
        at = 105;
        refreshOn(m_frmData, query);
        at = 110;
        dao::Recordset *rs = m_frmData.recordset();
        if (isEmptySet(rs)) {
            // walk.wait was called before the query here, so the walk is released before the
            // message is shown; walkOn has no such step, which is why the query is opened by hand.
            walk.release();
            say(QStringLiteral("NO DATA FOUND THAT MATCHED  "));
            return;
        }
        at = 150;
        const int c = fieldOf(*rs, category);
        {
            walk.begin();
            while (walk.next(*rs)) {
                at = 200;
                const QVariant cv = rs->value(c);
                at = 205;
                if (cv.isValid() && !cv.isNull()) {
                    const QString v = valueText(cv, ValueFormat::Program).trimmed();
                    // A value that consists of nothing but the word is left alone in all three
                    // modes, so the category is not emptied.
                    if (v.toLower() != w.toLower()) {
                        bool change = false;
                        QString changed;
                        if (mode == QLatin1String("s")) {
                            // Only the word itself: "Therapy" does not start
                            // with the word "the".
                            if (v.startsWith(w, Qt::CaseInsensitive) && !isWordChar(v.at(w.size()))) {
                                // With the word "queen", "Queen - Live" leaves " - Live"; the
                                // separator is dropped and "Live" is stored. "The Beatles" without
                                // "the" becomes "Beatles" through the trim alone.
                                changed = v.mid(w.size());
                                if (changed.startsWith(QLatin1String(" - ")))
                                    changed = changed.mid(3);
                                changed = changed.trimmed();
                                change = true;
                            }
                        } else if (mode == QLatin1String("e")) {
                            const qsizetype p = v.indexOf(QLatin1Char(' ') + w, 0, Qt::CaseInsensitive);
                            if (p >= 0 && p == v.size() - w.size() - 1) {
                                changed = v.left(p);
                                if (changed.endsWith(QLatin1String(" - ")))
                                    changed.chop(3);
                                changed = changed.trimmed();
                                change = true;
                            }
                        } else {
                            // The query also finds the word inside longer ones, such as "the" in
                            // "Therapy". removeWholeWords returns such a text as it was, so the
                            // record is stored with the same wording.
                            changed = removeWholeWords(v, w).trimmed();
                            change = true;
                        }
                        if (change) {
                            at = 235;
                            storeValue(*rs, c, changed, walk.writes);
                        }
                    }
                }
                at = 240;
            }
        }
        at = 310;
        walk.end(QStringLiteral("DONE!  YOU WILL NEED TO CLICK THE LIST ALL SONGS BUTTON TO REFRESH THE SCREEN on the "
                                "search page after you exit this one."));
    } catch (...) {
        walk.fail(QStringLiteral("frmcorrect.command6.click"), at, QStringLiteral("-"));
    }
}

} // namespace corvane
