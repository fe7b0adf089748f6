// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchFiles.h"

#include "app/shared/MainWindowFiles.h"
#include "platform/core/DateText.h"
#include "platform/core/Error.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QFile>

namespace corvane::search {

// Works out where the search's small settings files lie and reads or writes them through textfile.
// The read, write and remove methods take their paths from the path methods, so a file name is put
// together in one place. The object holds just the folder and the database's base name and caches
// nothing; each call goes back to the disk. With base "music", category "Album_Title" leads to
// "music_sort_AlbumTitle.txt", and a category spelled "AlbumTitle" shares that file.
QString sortFileNamePart(const QString &category)
{
    QString part = category;
    part.remove(QLatin1Char('_'));
    part.remove(QLatin1Char('/'));
    part.remove(QLatin1Char('\\'));
    return part;
}

SearchFiles::SearchFiles(const QString &programFolder, const QString &dbbase)
    : m_folder(programFolder), m_dbbase(dbbase)
{
}

QString SearchFiles::sortOptionPath(const QString &category) const
{
    return QDir(m_folder).filePath(m_dbbase + QStringLiteral("_sort_") + sortFileNamePart(category)
                                   + QStringLiteral(".txt"));
}

QString SearchFiles::savedCategoryPath() const
{
    return QDir(m_folder).filePath(m_dbbase + QStringLiteral("_search.ord"));
}

QString SearchFiles::categoryOrderPath() const
{
    return QDir(m_folder).filePath(m_dbbase + QStringLiteral("_fieldord.txt"));
}

QString SearchFiles::firstSearchMarkerPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("firsts.txt"));
}

SortOptions SearchFiles::readSortOptions(const QString &category) const
{
    textfile::ItemReader items = textfile::ItemReader::fromFile(sortOptionPath(category));
    SortOptions options;
    // The reader moves on with each call, so this order has to match the order writeSortOptions
    // puts the two lines in.
    options.first = items.next();
    options.second = items.next();
    return options;
}

void SearchFiles::writeSortOptions(const QString &category, const SortOptions &options) const
{
    textfile::writeLines(sortOptionPath(category), {options.first, options.second});
}

bool SearchFiles::removeSortOptions(const QString &category) const
{
    const QString path = sortOptionPath(category);
    // A missing file is a normal answer here, not an error; the throw below is for a file that
    // exists but cannot be deleted.
    if (!textfile::exists(path))
        return false;
    if (!QFile::remove(path))
        throw Error(err::PermissionDenied, QStringLiteral("Permission denied"), path);
    return true;
}

QString SearchFiles::readSavedCategory() const
{
    return textfile::ItemReader::fromFile(savedCategoryPath()).next();
}

void SearchFiles::writeSavedCategory(const QString &category) const
{
    textfile::writeLines(savedCategoryPath(), {category});
}

QStringList SearchFiles::readCategoryOrder() const
{
    return mainfiles::categoryOrder(categoryOrderPath());
}

bool SearchFiles::firstSearchMarked() const
{
    return textfile::exists(firstSearchMarkerPath());
}

void SearchFiles::markFirstSearch(const QDate &today) const
{
    // firstSearchMarked tests only that the file exists, so the date in it has no effect there.
    textfile::writeLines(firstSearchMarkerPath(), {datetext::mmddyyyy(today)});
}

} // namespace corvane::search
