// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/QuestionSets.h"

#include "platform/core/Error.h"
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
    if (setItems(current) == setItems(simple))
        return SimpleSwitch::AlreadySimple;
    // Copy, not rename: addnew.txt stays whole until the simple set is
    // safely in its place.
    textfile::copyFile(current, kept);
    textfile::copyFile(simple, current);
    return SimpleSwitch::Switched;
}

void useDetailedQuestions(const QString &programFolder)
{
    const QString kept = inFolder(programFolder, "addnew.bak");
    textfile::checkReadable(kept);
    textfile::copyFile(kept, inFolder(programFolder, "addnew.txt"));
}

} // namespace corvane::entry
