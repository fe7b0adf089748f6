// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The question chooser's file work and the shared question sets.
//
// A catalogue's question list (`<dbbase>_addnew.txt`) is read item by item
// and only the items naming a category of the catalogue exactly (letter case
// included) are kept; it is written back whole, one category per line, to a
// temporary file that replaces the old list, so a failed save never leaves
// half a list.
//
// The shared sets in the program folder: `addnew.txt`, the list a catalogue
// without its own list starts from; `add2.txt`, the simple set; and
// `addnew.bak`, the detailed set kept aside while the simple one is the
// default. Switching to the simple set while it is already the default
// changes nothing, and an addnew.bak that holds another set than addnew.txt
// is replaced only after a Yes to a question naming both files, so the kept
// detailed set is never lost to an edited simple one.

#include <QString>
#include <QStringList>

namespace corvane::entry {

// The items of a question list that name a current category, in file
// order (an item named twice is kept twice). A missing list is empty.
// Throws corvane::Error when the file cannot be read.
QStringList chooserQuestions(const QString &listPath, const QStringList &categoryNames);

// Replaces the list with the questions, one per line (CR LF). Throws
// corvane::Error; the old list is left whole then.
void saveQuestionList(const QString &listPath, const QStringList &questions);

enum class SimpleSwitch {
    Switched,      // the detailed set moved to addnew.bak, add2.txt copied over addnew.txt
    AlreadySimple, // addnew.txt already holds the simple set: nothing changed
    KeptSetStays   // the user kept addnew.bak as it was: nothing changed
};

// The question asked before an addnew.bak holding another set is replaced.
QString replaceKeptSetQuestion();

// Makes the simple set the default. When addnew.bak exists and holds another
// set than addnew.txt, asks replaceKeptSetQuestion() (Yes/No) first. Throws
// corvane::Error (nothing changed) when add2.txt or addnew.txt is missing or
// a copy fails; when the second copy fails, addnew.txt is left as it was.
SimpleSwitch useSimpleQuestions(const QString &programFolder);

// Copies addnew.bak over addnew.txt (addnew.bak stays). Throws
// corvane::Error, with nothing changed, when it cannot.
void useDetailedQuestions(const QString &programFolder);

} // namespace corvane::entry
