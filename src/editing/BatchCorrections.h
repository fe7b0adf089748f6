// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The operations of the mass corrections window, each over the whole song
// table of the current catalogue. The window (frmCorrect) reads its boxes,
// calls one of these and shows the result; everything else happens here:
// the checks and questions (through the dialog service), the queries on the
// main window's data control or the window's own one, the walk over the
// rows, the final message, and the error report when a walk fails.
//
// Walks keep the program's per-row rules (first occurrence only, letter case
// ignored when finding a position, whole words where asked) and store every
// changed row through the recordset; the letter case of a Text or Memo
// category runs the same rule inside the engine instead (CaseChange), with
// the same outcome row for row. They are long runs: the writes are
// grouped in transactions of the engine (dao::BatchedWrites), and each walk
// reports to the Progress it is given (its step text, the duplicate
// removal's count shown in the window's caption) and stops at the next row
// once that Progress is cancelled. When a walk stops, by an error or by the
// user, the rows already changed are committed first, so nothing the user
// saw changing is lost and nothing half-written remains; a stopped walk
// says how many rows it changed and ends there.
//
// Owned by the window that runs it; not reentrant (the window runs one
// command at a time, see LongRun).

#include "platform/core/Error.h"
#include "platform/core/Progress.h"

#include <QString>

#include <functional>

namespace dao {
class DataControl;
class Recordset;
} // namespace dao

namespace corvane {

namespace batch {
class Walk;
}

class BatchCorrections {
public:
    // frmData: the main window's data control (its record source is read,
    // replaced and put back as each operation says). data1: the window's
    // own data control on the whole song table.
    BatchCorrections(dao::DataControl &frmData, dao::DataControl &data1);

    // Where the walks report and are stopped (the window's long run); a
    // walk without one shows nothing and runs to its end.
    void setProgress(Progress *progress) { m_progress = progress; }

    // Copies a category (or "USER INPUT") into another: mode "replace",
    // "add to front of" or "add to end of".
    void copyWhole(const QString &source, const QString &mode, const QString &target);

    // Copies part of a category into another. maxText is the maximum length
    // box, put right in place; focusMax is set when the box wants the focus.
    void copyPart(const QString &source, const QString &target, QString &maxText, const QString &cut1,
                  const QString &cut2, bool &focusMax);

    // Search and replace in one category; "ALLDATA" sets every song's value.
    // replaceText is the replacement box (an empty box becomes one blank).
    void searchReplace(const QString &search, const QString &category, QString &replaceText);

    // Sets category b to newValue where category a contains search (or
    // everywhere for ALLDATA). focusSearch set when the search box wants
    // the focus.
    void conditionalChange(const QString &search, const QString &a, const QString &b,
                           const QString &newValue, bool &focusSearch);

    // Deletes the value of category d out of category o in every song.
    void deleteCategoryText(const QString &d, const QString &o);

    // Deletes a word from the start, the end or everywhere in a category.
    // word is the box, trimmed in place.
    void deleteWord(QString &word, const QString &category, bool &focusWord);

    // Removes songs whose title, artist and ID repeat the song before them
    // in title order, writing a dated report in the program folder.
    void removeDuplicates();

    // Letter case of a Text category: "Upper Lower Case", "ALL UPPER CASE",
    // "all lower case".
    void changeCase(const QString &category, const QString &mode);
    // How changeCase runs over a Text or Memo category: inside the engine
    // (CaseChange, the default) or as a walk over the rows, which other kinds
    // of category always take. Both leave the same catalogue; the walk is
    // what the engine's run is measured and checked against.
    enum class CaseRun { InEngine, ByRows };
    void setCaseRun(CaseRun how) { m_caseRun = how; }

    // Leading zeros for IDs and track numbers (widths asked in input boxes).
    void zeroFillIds();
    static void explainIdFill();
    void zeroFillTracks();
    static void explainTrackFill();

    // Trims the blanks around song titles and artists.
    void trimTitlesAndArtists();

    // The rules themselves, for the tests and the benchmark.
    static QString titleCase(const QString &v);
    static QString applyCase(const QString &v, const QString &mode);
    // A Jet LIKE pattern that matches text as typed: the pattern characters
    // *, ?, # and [ are bracketed.
    static QString likeLiteral(const QString &typed);
    // Removes whole-word occurrences of word (exact letter case).
    static QString removeWholeWords(const QString &v, const QString &word);

private:
    // Binds the main window's data control to query; nullptr (after the
    // message) when it finds no rows.
    dao::Recordset *walkOn(class Step &at, const QString &query, const QString &emptyMessage);
    void refreshOn(dao::DataControl &control, const QString &source);
    void fillWithZeros(dao::Recordset &rs, int field, double width, bool zeroStaysZero, QString &detail,
                       batch::Walk &walk);
    Progress &progress();

    dao::DataControl &m_frmData;
    dao::DataControl &m_data1;
    Progress *m_progress = nullptr;
    Progress m_ownProgress;
    CaseRun m_caseRun = CaseRun::InEngine;
};

} // namespace corvane
