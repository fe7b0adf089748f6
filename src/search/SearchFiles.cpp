// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchFiles.h"

#include "platform/core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace corvane::search {

namespace {

// Windows-1252 characters of the bytes 0x80..0x9F; the rest is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

Error fileNotFound(const QString &path)
{
    return Error(err::FileNotFound, QStringLiteral("File not found: ") + path, QStringLiteral("search files"));
}

Error pastEnd(const QString &path)
{
    return Error(err::InputPastEndOfFile, QStringLiteral("Input past end of file: ") + path,
                 QStringLiteral("search files"));
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(data.size());
    for (char c : data) {
        const auto b = static_cast<unsigned char>(c);
        text += (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QStringList splitItems(const QString &text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    auto isLineEnd = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    while (i < n) {
        while (i < n && isBlank(text.at(i)))
            ++i;
        QString item;
        if (i < n && text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n && text.at(i) != QLatin1Char('"') && !isLineEnd(text.at(i)))
                item += text.at(i++);
            if (i < n && text.at(i) == QLatin1Char('"'))
                ++i;
            while (i < n && !isLineEnd(text.at(i)) && text.at(i) != QLatin1Char(','))
                ++i; // text after the closing quote up to the item's end is dropped
        } else {
            while (i < n && !isLineEnd(text.at(i)) && text.at(i) != QLatin1Char(','))
                item += text.at(i++);
            item = item.trimmed();
        }
        items << item;
        if (i < n && text.at(i) == QLatin1Char(',')) {
            ++i;
            // A comma at the end of a line leaves no empty item behind it.
            qsizetype j = i;
            while (j < n && isBlank(text.at(j)))
                ++j;
            if (j < n && isLineEnd(text.at(j)))
                i = j;
            else
                continue;
        }
        if (i < n && text.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < n && text.at(i) == QLatin1Char('\n'))
            ++i;
    }
    return items;
}

QStringList readItemsFromFile(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw fileNotFound(path);
    return splitItems(decodeText(f.readAll()));
}

void writeLinesToFile(const QString &path, const QStringList &lines)
{
    QSaveFile f(path);
    QByteArray data;
    for (const QString &line : lines)
        data += line.toUtf8() + "\r\n";
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error: ") + path,
                    QStringLiteral("search files"));
}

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
    const QString path = sortOptionPath(category);
    const QStringList items = readItemsFromFile(path);
    if (items.size() < 2)
        throw pastEnd(path);
    return {items.at(0), items.at(1)};
}

void SearchFiles::writeSortOptions(const QString &category, const SortOptions &options) const
{
    writeLinesToFile(sortOptionPath(category), {options.first, options.second});
}

bool SearchFiles::removeSortOptions(const QString &category) const
{
    const QString path = sortOptionPath(category);
    if (!QFileInfo(path).isFile())
        return false;
    if (!QFile::remove(path))
        throw Error(err::PermissionDenied, QStringLiteral("Permission denied: ") + path,
                    QStringLiteral("search files"));
    return true;
}

QString SearchFiles::readSavedCategory() const
{
    const QStringList items = readItemsFromFile(savedCategoryPath());
    if (items.isEmpty())
        throw pastEnd(savedCategoryPath());
    return items.first();
}

void SearchFiles::writeSavedCategory(const QString &category) const
{
    writeLinesToFile(savedCategoryPath(), {category});
}

QStringList SearchFiles::readCategoryOrder() const
{
    return readItemsFromFile(categoryOrderPath());
}

bool SearchFiles::firstSearchMarked() const
{
    return QFileInfo::exists(firstSearchMarkerPath());
}

void SearchFiles::markFirstSearch(const QDate &today) const
{
    writeLinesToFile(firstSearchMarkerPath(), {today.toString(QStringLiteral("MM-dd-yyyy"))});
}

} // namespace corvane::search
