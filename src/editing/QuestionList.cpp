// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/QuestionList.h"

#include "editing/EntryText.h"
#include "platform/core/Error.h"
#include "platform/core/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvane::entry {

namespace {

// Loads the questions for manual entry and prepares the frequent-items file, turning a failed
// open, copy or write into an Error that carries the path. loadQuestions settles which file to
// read, then takes its items in order and checks each against the categories; one stray item
// rejects the whole list. Both public functions read through readAll.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!textfile::openForReading(f))
        throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), path);
    return f.readAll();
}

} // namespace

QuestionLoad loadQuestions(const QString &listPath, const QString &templatePath,
                           const CategoryList &categories)
{
    QuestionLoad result;
    if (!QFileInfo(listPath).isFile()) {
        if (!QFileInfo(templatePath).isFile()) {
            result.kind = QuestionLoad::NoQuestionFiles;
            return result;
        }
        if (!QFile::copy(templatePath, listPath))
            throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), listPath);
    }
    for (const QString &item : listItems(textfile::decode(readAll(listPath)))) {
        if (item.isEmpty())
            continue;
        if (categories.indexOf(item) < 0) {
            result.kind = QuestionLoad::UnknownCategory;
            result.unknownItem = item;
            // Questions accepted before the stray item go too: with Artist, Titel, Year and no
            // category Titel, the list comes back empty and unknownItem is Titel.
            result.questions.clear();
            return result;
        }
        result.questions.append(item);
    }
    return result;
}

void ensureFrequentFile(const QString &path, int &step)
{
    // Set before the file work, so the caller still knows the failed step after an exception.
    step = 1;
    if (!QFileInfo::exists(path)) {
        QSaveFile f(path);
        const QByteArray line = QByteArrayLiteral("Click for frequently used items\r\n");
        if (!f.open(QIODevice::WriteOnly) || f.write(line) != line.size() || !f.commit())
            throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), path);
    }
    step = 2;
    readAll(path);
}

} // namespace corvane::entry
