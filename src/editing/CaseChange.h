// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The letter-case correction of a Text or Memo category run inside the
// engine: the program's own rule is added to the catalogue's connection as a
// function (never written into the file) and runs in UPDATE statements over
// ranges of row ids, so a million songs are cased in a few passes of SQLite
// instead of a million reads and writes through a recordset.
//
// It leaves the catalogue exactly as the walk over the category's rows does
// (BatchCorrections::changeCase walks other kinds of category): each value is
// trimmed and cased by BatchCorrections::applyCase, Null and blank values are
// left alone, a value is written only when it changes, and rows are taken in
// the order the walk visits them (the table's). A value the category cannot
// hold once cased (a text that grows past the category's size) ends the run
// at that row with the error the walk gave there: the rows before it are
// changed, the rows after it are not. So does a row the engine refuses (a
// unique index). A Stop ends it at the row it came at.
//
// The writes go into the caller's dao::BatchedWrites, counted per range, so
// the walk's commits, its commit before an error and its count of changed
// rows hold as they are. Window events and the Stop are served through the
// Progress from inside the statements, about every Progress::kBreatheMs.

#include "platform/core/Progress.h"
#include "platform/db/Dao.h"

#include <QString>

#include <memory>

namespace dao {
class BatchedWrites;
}

namespace corvane {

class CaseChange {
public:
    // field: the category as the walk's recordset reports it (its size and
    // rules); mode: one of the letter-case modes of applyCase.
    CaseChange(std::shared_ptr<dao::Database> db, const dao::FieldInfo &field, const QString &mode);
    ~CaseChange();
    CaseChange(const CaseChange &) = delete;
    CaseChange &operator=(const CaseChange &) = delete;

    // Whether a category of this kind is changed this way (Text and Memo).
    static bool handles(const dao::FieldInfo &field);

    // Cases every song's value of the category in table `table`. Returns when
    // done or stopped; throws the error that ended it (see above), after the
    // rows before it were stored in writes.
    void run(const QString &table, dao::BatchedWrites &writes, Progress &progress);

    // Row ids per statement.
    static constexpr qint64 kRangeRows = 16384;

private:
    struct Rule;
    void runRange(const QString &update, qint64 first, qint64 last, dao::BatchedWrites &writes, Progress &progress);
    bool ended(const Progress &progress) const;

    std::shared_ptr<dao::Database> m_db;
    std::shared_ptr<Rule> m_rule;
};

} // namespace corvane
