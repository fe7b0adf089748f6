// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/MmsListing.h"

#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

#include <QSet>

namespace corvane::importers {

namespace {

const QString kTitleRow = QStringLiteral("ARTIST_NAME");
constexpr int kUsedFields = 8;
constexpr int kLeastFields = 7;

QString padded(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

} // namespace

QStringList mmsFields(const QString &line)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    for (;;) {
        QString field;
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // Anything between the closing quote and the next comma belongs
            // to the field too.
        }
        while (i < n && line[i] != QLatin1Char(','))
            field += line[i++];
        fields << field;
        if (i >= n)
            break;
        ++i; // the comma
    }
    return fields;
}

MmsListing readMmsListing(const QByteArray &bytes, const std::function<void(const MmsRecord &)> &recordRead)
{
    MmsListing listing;
    const QString text = textfile::decode(bytes);
    QSet<QString> seen;
    int lineNo = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        start = end + 1;
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QStringList fields = mmsFields(line);
        if (fields.size() < kLeastFields) {
            if (listing.skipped++ == 0)
                listing.firstSkippedLine = lineNo;
            continue;
        }
        if (fields.size() < kUsedFields)
            fields << QStringLiteral("0");
        fields = fields.mid(0, kUsedFields);
        if (fields[0].contains(kTitleRow))
            continue;
        const QString id = trimBlanks(fields[2]);
        // "CD" is the title row's heading of the disc ID column. An ID is
        // listed once, compared as the run's "=" picks its rows (letter
        // case ignored), first spelling kept: X12 and x12 are one disc.
        if (fields[2] != QLatin1String("CD")) {
            const QString key = dao::jettext::foldedText(id);
            if (!seen.contains(key)) {
                seen.insert(key);
                listing.ids << id;
            }
        }
        listing.records.append({fields, lineNo});
        if (recordRead)
            recordRead(listing.records.constLast());
    }
    return listing;
}

QString mmsWorkLine(const MmsRecord &record)
{
    QString line;
    for (int f = 0; f < kUsedFields; ++f)
        line += padded(record.fields.value(f), kMmsWidths[f]);
    return line;
}

QString mmsReadingHelp(const MmsRecord &record)
{
    return QStringLiteral("Importing ... ") + padded(record.fields.value(2), kMmsWidths[2]);
}

QByteArray mmsWorkFile(const MmsListing &listing)
{
    QString text;
    for (const MmsRecord &r : listing.records)
        text += mmsWorkLine(r) + QStringLiteral("\r\n");
    return text.toUtf8();
}

const QList<MmsColumn> &mmsColumns()
{
    // The listing's columns as the service documents them: artist, title,
    // disc ID, category, track, time and year.
    static const QList<MmsColumn> columns = {{"Artist", 1},   {"title", 2}, {"id", 3},  {"Category", 4},
                                             {"Track", 5},    {"Time", 6},  {"Year", 7}};
    return columns;
}

std::shared_ptr<dao::Database> mmsSourceDatabase(const MmsListing &listing, const QString &name)
{
    auto db = dao::Database::createInMemory(name);
    QList<dao::FieldInfo> fields;
    for (const MmsColumn &c : mmsColumns()) {
        dao::FieldInfo f;
        f.name = QLatin1String(c.name);
        f.type = dao::dbMemo;
        f.size = 0;
        f.allowZeroLength = true;
        fields << f;
    }
    db->createTable(QStringLiteral("music"), fields);
    qsizetype next = 0;
    // One transaction for the whole listing rather than one per record.
    dao::Transaction loading(*db);
    db->appendRows(QStringLiteral("music"), [&](QVariantList &row) {
        if (next >= listing.records.size())
            return false;
        const MmsRecord &r = listing.records[next++];
        row.clear();
        for (const MmsColumn &c : mmsColumns()) {
            // The disc ID is matched trimmed; an empty one is Null like
            // every other empty field, so it names no rows.
            const QString v = c.field == 3 ? trimBlanks(r.fields.value(c.field - 1)) : r.fields.value(c.field - 1);
            row << (v.isEmpty() ? QVariant() : QVariant(v));
        }
        return true;
    });
    loading.commit();
    db->setReadOnly(true);
    return db;
}

QString &mmsfolder()
{
    static QString folder;
    return folder;
}

QString &mmsfile()
{
    static QString file;
    return file;
}

QString mmsReadCompleted(const MmsListing &listing)
{
    QString text = QStringLiteral("Read of data file completed. Please continue now");
    if (listing.skipped > 0)
        text += QStringLiteral("\n\n%1 line(s) with fewer than 7 fields were skipped; the first is line %2.")
                    .arg(listing.skipped)
                    .arg(listing.firstSkippedLine);
    return text;
}

} // namespace corvane::importers
