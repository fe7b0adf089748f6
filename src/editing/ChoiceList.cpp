// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/ChoiceList.h"

#include "editing/EntryText.h"
#include "platform/core/Error.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvane::entry {

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), path);
    return f.readAll();
}

} // namespace

ChoiceList::ChoiceList(const QString &folder, const QString &category)
    : m_fileName(fileNameFor(category)), m_path(QDir(folder).filePath(m_fileName))
{
}

QString ChoiceList::fileNameFor(const QString &category)
{
    QString base = category;
    const qsizetype hash = base.indexOf(u'#');
    if (hash >= 0)
        base.truncate(hash);
    base.replace(u'/', u'_');
    base.replace(u'\\', u'_');
    return base + QStringLiteral(".rut");
}

bool ChoiceList::exists() const
{
    return QFileInfo(m_path).isFile();
}

QStringList ChoiceList::items() const
{
    QStringList result;
    for (const QString &item : listItems(textfile::decode(readAll(m_path))))
        if (!item.trimmed().isEmpty())
            result.append(item);
    return result;
}

bool ChoiceList::accepts(const QString &value) const
{
    return items().contains(value);
}

void ChoiceList::append(const QString &value) const
{
    const QByteArray existing = exists() ? readAll(m_path) : QByteArray();
    const bool needsLineEnd = !existing.isEmpty() && !existing.endsWith('\n') && !existing.endsWith('\r');
    const bool legacy = !existing.isEmpty() && !isValidUtf8(existing);
    const QString line = (needsLineEnd ? QStringLiteral("\r\n") : QString()) + value + QStringLiteral("\r\n");

    std::optional<QByteArray> bytes = line.toUtf8();
    if (legacy) {
        const QByteArray ansi = textfile::toWindows1252(line);
        bytes = textfile::fromWindows1252(ansi) == line ? std::optional<QByteArray>(ansi) : std::nullopt;
    }

    if (bytes) {
        QFile f(m_path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), m_path);
        if (f.write(*bytes) != bytes->size() || !f.flush())
            throw Error(err::DiskFull, QStringLiteral("Disk full"), m_path);
        return;
    }

    // A Windows-1252 list meets a value it cannot hold: the whole list moves
    // to UTF-8, written safely.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), m_path);
    const QByteArray all = (textfile::decode(existing) + line).toUtf8();
    if (f.write(all) != all.size() || !f.commit())
        throw Error(err::DiskFull, QStringLiteral("Disk full"), m_path);
}

} // namespace corvane::entry
