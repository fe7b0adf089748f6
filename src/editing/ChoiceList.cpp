// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/ChoiceList.h"

#include "editing/EntryText.h"
#include "platform/core/Error.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane::entry {

namespace {

QByteArray readAll(const QString &path)
{
    try {
        return textfile::readBytes(path);
    } catch (const Error &) {
        throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), path);
    }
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
    // An empty line first ends an unended last line.
    QStringList lines{value};
    if (needsLineEnd)
        lines.prepend(QString());
    const QString line = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const bool fits = !legacy || textfile::fromWindows1252(textfile::toWindows1252(line)) == line;

    // Both ways leave the list as it was when the write fails (a full disk):
    // an append is cut back to where it began, a rewrite replaces the file
    // only once it is whole.
    if (fits) {
        textfile::appendLines(m_path, lines, legacy ? textfile::Encoding::Windows1252 : textfile::Encoding::Utf8);
        return;
    }
    // A Windows-1252 list meets a value it cannot hold: the whole list moves
    // to UTF-8.
    textfile::writeText(m_path, textfile::decode(existing) + line, textfile::Encoding::Utf8);
}

} // namespace corvane::entry
