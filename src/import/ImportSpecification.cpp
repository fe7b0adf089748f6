// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportSpecification.h"

#include "app/shared/AppState.h"
#include "platform/core/Error.h"
#include "platform/core/TextFile.h"

namespace corvane::importspec {

// Turns box choices into the lines of a source's specification file and reads such a file back as
// items. lines() feeds write(), after commaRefusal() has had its chance to object; read() gives
// items that categoryOf() cuts down to category names.
QString path(const QString &suffix)
{
    return state().catalogFile(suffix);
}

QStringList read(const QString &file)
{
    if (!textfile::exists(file))
        throw runtimeError(err::FileNotFound, file);
    textfile::ItemReader reader = textfile::ItemReader::fromFile(file);
    QStringList items;
    while (!reader.atEnd()) {
        // Tested before the next item is taken, so a file of exactly 100 items passes.
        if (items.size() == kMaxItems)
            throw runtimeError(err::SubscriptOutOfRange, file);
        items << reader.next();
    }
    return items;
}

QStringList lines(const QList<KeyChoice> &choices)
{
    QStringList out;
    for (const KeyChoice &c : choices)
        if (c.text != kDoNotImport)
            out << c.key + c.text;
    return out;
}

void write(const QString &file, const QStringList &specLines)
{
    textfile::writeLines(file, specLines);
}

QString commaRefusal(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (text != kDoNotImport && text.contains(QLatin1Char(',')))
            return QStringLiteral("A category name cannot hold a comma: ") + text;
    }
    return {};
}

QString categoryOf(const QString &item)
{
    // Only the first "=" splits: "ARTIST=A=B" gives "A=B".
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    return eq < 0 ? item : item.mid(eq + 1);
}

} // namespace corvane::importspec
