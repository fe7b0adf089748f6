// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The answers recorded for the song being entered. Line k (from 0) is what
// the entry window's answers list shows: the category, " = " and the first
// 100 characters of the answer; answerdata[k + 1] is the whole answer. One
// line per category: answering a category again replaces its line in place.

#include <QString>
#include <QStringList>

#include <array>

namespace corvane::entry {

struct AnswerList {
    static constexpr int kMaxAnswers = 100;

    int answercount = 0;
    std::array<QString, kMaxAnswers + 1> answerdata{};
    QStringList lines;
    QStringList categories; // the category of each line

    static QString lineText(const QString &category, const QString &value);

    // Records value for category: replaces the category's line, or adds a
    // line at the end. Returns the line's position. Error 9 when a new line
    // would pass kMaxAnswers.
    int record(const QString &category, const QString &value);
    // The whole answer of line k.
    QString value(int line) const { return answerdata.at(static_cast<size_t>(line) + 1); }
    bool isEmpty() const { return lines.isEmpty(); }
    void clear();
};

} // namespace corvane::entry
