// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checks an answer typed in manual entry goes through before it is
// recorded (checkdata), and the answer box's length limit for a question
// (Getrules). In order: the closing item, the category, the "*" shorthand,
// track counting, identifier zeros, size, date, yes/no and whole-number
// kinds, the category's choice list; then the answer is recorded and the
// category's last answer remembered. Refusals and questions go through the
// dialog service. The entry window calls it and moves its question box on.

#include "editing/AnswerList.h"
#include "editing/EntryCategories.h"
#include "editing/LastEntries.h"
#include "platform/core/Error.h"

#include <QString>

#include <optional>

namespace corvane::entry {

struct CheckSettings {
    int autoflag = 1;          // 1: "*" repeats the category's last answer; 0: "*" is empty
    int idpad = 0;             // width IDs are filled to with zeros; 0 or less: none
    QString dateformat;        // the user's short date pattern
    QString programFolder;     // where the choice lists live
};

struct CheckOutcome {
    enum Kind {
        Closing,   // the question is the closing item: show Save
        Refused,   // a message or an input box refused it; nothing recorded
        Recorded,  // recorded at `line`
        Failed     // an unexpected error was reported; nothing recorded
    };
    Kind kind = Refused;
    int line = -1;
    QString value;
};

class AnswerCheck {
public:
    AnswerCheck(const CategoryList &categories, LastEntries &last, CheckSettings settings);

    // Checks answerText (already trimmed) for question and records it in
    // answers. Never throws: unexpected errors are reported by the
    // checkdata error message and come back as Failed.
    CheckOutcome checkdata(const QString &question, const QString &answerText, AnswerList &answers);

    // The checkdata error message for an error that arose at step `step`.
    QString failureText(const Error &e, int step) const;

private:
    CheckOutcome run(const QString &question, const QString &answerText, AnswerList &answers);

    const CategoryList &m_categories;
    LastEntries &m_last;
    CheckSettings m_settings;
    int m_step = 0;
    QString m_lastReply;   // the last input box reply
    QString m_rulesFile;   // the choice list consulted
};

// Getrules: the answer box's new maximum length for question, or nothing
// when it is to stay as it is (the closing item, a category of size 0).
// Shows "Did not find the field! " for a question that names no category.
// Errors show the Getrules error message and leave the length unchanged.
std::optional<int> getrules(const CategoryList &categories, const QString &question);

} // namespace corvane::entry
