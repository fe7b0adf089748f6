// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The per-catalogue question list of manual entry (`<dbbase>_addnew.txt`):
// the categories to ask, one per line, in asking order, read item by item.
// A catalogue without its own list gets a copy of the shared template
// `addnew.txt` the first time it is needed; from then on its copy is used.
// Every question must name a category of the open catalogue exactly.

#include "editing/EntryCategories.h"

#include <QString>
#include <QStringList>

namespace corvane::entry {

struct QuestionLoad {
    enum Kind {
        Ready,            // questions holds the categories to ask, in order
        NoQuestionFiles,  // neither the catalogue's list nor the template exists
        UnknownCategory   // unknownItem names no category of the catalogue
    };
    Kind kind = Ready;
    QStringList questions;
    QString unknownItem;
};

// Reads listPath, first copying templatePath to it when it is missing.
// Blank lines ask nothing. Throws corvane::Error when a file cannot be read
// or the template cannot be copied.
QuestionLoad loadQuestions(const QString &listPath, const QString &templatePath,
                           const CategoryList &categories);

// The catalogue's frequent-items file, created holding the one line
// "Click for frequently used items" when it is missing, then read through.
// Throws corvane::Error; step tells which step failed (1 create, 2 read).
void ensureFrequentFile(const QString &path, int &step);

} // namespace corvane::entry
