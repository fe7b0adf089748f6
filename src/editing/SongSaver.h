// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turns the answers recorded for one song into one new row of the song
// table (cmdSave_Click's work without its window). Each answer goes into its
// category converted by the category's kind: Integer above 32000 is capped
// with a message, a zero number stores no value, dates are read in the
// user's short date format, "y" is True. The row is added on the caller's
// record set and stored with one update; when anything fails, nothing is
// stored, the messages say why, and the caller keeps the answers.

#include "editing/AnswerList.h"
#include "editing/EntryCategories.h"
#include "platform/core/Error.h"

#include <QString>
#include <QVariant>

namespace dao {
class Recordset;
}

namespace corvane::entry {

// One answer converted for its field; an invalid value stores no value (Null).
struct FieldValue {
    QVariant value;
    bool capped = false; // an Integer above 32000 became 32000
};

// The conversion of one answer by the kind code of its category (1 Yes/No,
// 3 Integer, 4 Long, 7 Double, 8 Date/Time; any other kind as text).
// Throws Error 6 when a Long answer is beyond a Long.
FieldValue convertAnswer(int kind, const QString &value, const QString &dateformat);

struct SaveSettings {
    QString dateformat;
    QString supportPhones; // named in the data type message
};

class SongSaver {
public:
    SongSaver(const CategoryList &categories, SaveSettings settings);

    // Adds and stores the song on records (none: the catalogue is not
    // open). Returns true when the row is stored; otherwise the messages
    // have been shown and nothing is stored.
    bool save(const AnswerList &answers, dao::Recordset *records);

private:
    void report(const Error &e, const AnswerList &answers);

    const CategoryList &m_categories;
    SaveSettings m_settings;
    int m_step = 0;
    int m_listIndex = -1;
};

} // namespace corvane::entry
