// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/QuestionSets.h"

#include "platform/core/Error.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"

#include <QDir>

namespace corvane::entry {

namespace {

QString inFolder(const QString &folder, const char *name)
{
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// The questions of a set file, blank items left out, for comparing sets.
QStringList setItems(const QString &path)
{
    QStringList items;
    for (const QString &item : textfile::readItems(path))
        if (!item.trimmed().isEmpty())
            items.append(item);
    return items;
}

} // namespace

QStringList chooserQuestions(const QString &listPath, const QStringList &categoryNames)
{
    QStringList questions;
    if (!textfile::exists(listPath))
        return questions;
    for (const QString &item : textfile::readItems(listPath))
        if (categoryNames.contains(item, Qt::CaseSensitive))
            questions.append(item);
    return questions;
}

void saveQuestionList(const QString &listPath, const QStringList &questions)
{
    if (questions.isEmpty())
        textfile::writeBytes(listPath, QByteArray());
    else
        textfile::writeLines(listPath, questions);
}

SimpleSwitch useSimpleQuestions(const QString &programFolder)
{
    const QString current = inFolder(programFolder, "addnew.txt");
    const QString simple = inFolder(programFolder, "add2.txt");
    const QString kept = inFolder(programFolder, "addnew.bak");
    textfile::checkReadable(simple);
    textfile::checkReadable(current);
    const QStringList currentSet = setItems(current);
    if (currentSet == setItems(simple))
        return SimpleSwitch::AlreadySimple;
    // addnew.bak may be the only copy of the detailed set (addnew.txt then
    // holds a simple set edited by hand): it is replaced only on a Yes.
    const bool keptExists = textfile::exists(kept);
    const bool keptHoldsCurrent = keptExists && setItems(kept) == currentSet;
    if (keptExists && !keptHoldsCurrent && !askYes(replaceKeptSetQuestion()))
        return SimpleSwitch::KeptSetStays;
    // Copy, not rename: addnew.txt stays whole until the simple set is
    // safely in its place.
    if (!keptHoldsCurrent)
        textfile::copyFile(current, kept);
    textfile::copyFile(simple, current);
    return SimpleSwitch::Switched;
}

QString replaceKeptSetQuestion()
{
    return QStringLiteral("addnew.bak already holds a saved list of questions (the detailed list kept when the short "
                          "list was chosen before). Replace addnew.bak with the list of questions now in addnew.txt? "
                          "Answer No to keep addnew.bak as it is; nothing is changed then.");
}

void useDetailedQuestions(const QString &programFolder)
{
    const QString kept = inFolder(programFolder, "addnew.bak");
    textfile::checkReadable(kept);
    textfile::copyFile(kept, inFolder(programFolder, "addnew.txt"));
}

} // namespace corvane::entry
