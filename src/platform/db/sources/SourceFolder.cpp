// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/SourceFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace dao::sources {

namespace {

// Maps table names to the files of a folder and back, and picks table names out of Jet statements.
// findTableFile goes from name to file, while tableFilesIn lists files under names in the form
// findTableFile takes. tablesNamedIn searches a copy of the statement made by withoutLiterals, so
// quoted values cannot pass for keywords. Nothing is cached: the folder is read anew on each call.
QString unbracket(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

QString findTableFile(const QString &folder, const QString &table, const QStringList &extensions)
{
    QString name = unbracket(table);
    // Done before the checks below, so that "##" has already become ".." when they refuse it.
    name.replace(QLatin1Char('#'), QLatin1Char('.'));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    QStringList wanted{name};
    // With csv and txt as extensions, "music" is tried as music, music.csv and music.txt, but
    // "music.csv" only as it stands. "a.b" has the foreign suffix b, so a.b.csv is tried as well.
    const QString suffix = QFileInfo(name).suffix();
    if (!extensions.contains(suffix, Qt::CaseInsensitive))
        for (const QString &ext : extensions)
            wanted << name + QLatin1Char('.') + ext;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable);
    // The candidates form the outer loop, so their order decides and not the folder's: music.csv
    // wins over music.txt when csv comes first.
    for (const QString &w : wanted)
        for (const QFileInfo &fi : files)
            if (fi.fileName().compare(w, Qt::CaseInsensitive) == 0)
                return fi.absoluteFilePath();
    return {};
}

QStringList tableFilesIn(const QString &folder, const QStringList &extensions)
{
    QStringList names;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &fi : files) {
        if (!extensions.contains(fi.suffix(), Qt::CaseInsensitive))
            continue;
        // With several extensions the name keeps its own, so music.csv and music.txt stay apart as
        // music#csv and music#txt.
        if (extensions.size() == 1)
            names << fi.completeBaseName();
        else
            names << QString(fi.fileName()).replace(QLatin1Char('.'), QLatin1Char('#'));
    }
    return names;
}

// The statement with the insides of its text literals blanked, so a word
// such as "from" inside a value is not read as a keyword.
QString withoutLiterals(const QString &sql)
{
    QString out = sql;
    QChar quote;
    // The quotes stay and the length does not change. A doubled quote closes the literal and opens
    // it again at once, so 'it''s' is blanked throughout; an unclosed quote blanks the rest.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (quote.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
        } else if (c == quote) {
            quote = QChar();
        } else {
            out[i] = QLatin1Char(' ');
        }
    }
    return out;
}

QStringList tablesNamedIn(const QString &source)
{
    const QString s = withoutLiterals(source.trimmed());
    static const QRegularExpression statement(QStringLiteral("^(select|transform|insert|update|delete)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The name is taken from source and not from s, as blanking would damage a table name that
    // holds an apostrophe.
    if (!statement.match(s).hasMatch())
        return {unbracket(source)};
    static const QRegularExpression from(
        QStringLiteral("\\b(?:from|join|into|update)\\s+(\\[[^\\]]+\\]|[^\\s,;()\\[\\]]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    // A subquery's "from (" does not match, because the name pattern excludes parentheses, but the
    // FROM inside it does.
    auto it = from.globalMatch(s);
    while (it.hasNext()) {
        const QString n = unbracket(it.next().captured(1));
        if (!n.isEmpty() && !names.contains(n, Qt::CaseInsensitive))
            names << n;
    }
    // FROM a, b: the names after a comma in the FROM list.
    static const QRegularExpression list(
        QStringLiteral("\\bfrom\\s+((?:\\[[^\\]]+\\]|[^\\s,;()\\[\\]]+)(?:\\s+(?:as\\s+)?\\w+)?"
                       "(?:\\s*,\\s*(?:\\[[^\\]]+\\]|[^\\s,;()\\[\\]]+)(?:\\s+(?:as\\s+)?\\w+)?)+)"),
        QRegularExpression::CaseInsensitiveOption);
    auto lists = list.globalMatch(s);
    while (lists.hasNext()) {
        // For "from a, b as x" the capture is "a, b as x". The first pass has already found a, so
        // only b is added, without its alias.
        const QStringList parts = lists.next().captured(1).split(QLatin1Char(','));
        for (const QString &p : parts) {
            const QString t = p.trimmed();
            const QString n = t.startsWith(QLatin1Char('['))
                                  ? unbracket(t.left(t.indexOf(QLatin1Char(']')) + 1))
                                  : t.section(QLatin1Char(' '), 0, 0);
            if (!n.isEmpty() && !names.contains(n, Qt::CaseInsensitive))
                names << n;
        }
    }
    return names;
}

} // namespace dao::sources
