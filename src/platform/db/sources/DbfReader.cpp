// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/DbfReader.h"
#include "platform/core/TextFile.h"

#include "platform/db/sources/TextDecoding.h"

#include <QtEndian>

namespace dao::sources {

namespace {

// The constructor decodes the 32-byte file header and the field descriptors after it into two
// parallel lists, one for callers and one holding each field's place in a record. nextRow() then
// reads one fixed-length record at a time into a reused buffer, and valueOf() cuts the fields out
// of it by offset. Reading goes forward only: the constructor leaves the file at the first record,
// and nextRow() relies on that position. A header that does not hold together ends in the error
// raised here.
[[noreturn]] void notDbase(const QString &path)
{
    throw corvane::Error(jeterr::UnrecognizedFormat,
                         QStringLiteral("Unrecognized database format '%1'.").arg(path),
                         QStringLiteral("dBASE source"));
}

} // namespace

DbfReader::DbfReader(const QString &tableName, const QString &path)
    : m_name(tableName), m_file(path)
{
    if (!corvane::textfile::openForReading(m_file))
        throw corvane::Error(jeterr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path),
                             QStringLiteral("dBASE source"));
    const QByteArray head = m_file.read(32);
    if (head.size() < 32)
        notDbase(path);
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    // The version is in the low three bits; 0x83, a dBASE III table with a memo file, gives 3 just
    // as 0x03 does.
    const int version = h[0] & 0x07;
    const quint32 records = qFromLittleEndian<quint32>(h + 4);
    const int headerLength = qFromLittleEndian<quint16>(h + 8);
    m_recordLength = qFromLittleEndian<quint16>(h + 10);
    // 33 is the 32 bytes already read plus the byte that ends the descriptors. A record length of
    // 0 must stop here, as it is a divisor further down.
    if ((version != 3 && version != 4) || headerLength < 33 || m_recordLength < 1)
        notDbase(path);

    const QByteArray descriptors = m_file.read(headerLength - 32);
    int offset = 1; // byte 0 of a record is its deletion mark
    for (int pos = 0; pos + 32 <= descriptors.size() && descriptors[pos] != '\x0D'; pos += 32) {
        const char *d = descriptors.constData() + pos;
        QByteArray rawName(d, 11);
        const qsizetype nul = rawName.indexOf('\0');
        if (nul >= 0)
            rawName.truncate(nul);
        Column col;
        col.kind = static_cast<char>(QChar::toUpper(static_cast<uchar>(d[11])));
        col.length = static_cast<uchar>(d[16]);
        // Lengths of 44 and 1 in the two bytes give 44 + 256 = 300, which the default case below
        // then declares as a memo.
        if (col.kind == 'C')
            col.length |= static_cast<uchar>(d[17]) << 8; // long character fields
        col.offset = offset;
        offset += col.length;

        FieldInfo f;
        f.name = fromWindows1252(rawName).trimmed();
        f.ordinalPosition = static_cast<int>(m_fields.size());
        f.sourceTable = m_name;
        switch (col.kind) {
        case 'N':
        case 'F': f.type = dbDouble; f.size = 8; break;
        case 'D': f.type = dbDate; f.size = 8; break;
        case 'L': f.type = dbBoolean; f.size = 1; break;
        case 'M': f.type = dbMemo; f.size = 0; break;
        default:
            f.type = col.length > 255 ? dbMemo : dbText;
            f.size = col.length > 255 ? 0 : std::max(1, col.length);
            break;
        }
        m_fields << f;
        m_columns << col;
    }
    // The fields must fit in a record, or valueOf() would read past m_record. Fields of 10 and 8
    // bytes bring offset to 19, so the record must have at least 19 bytes.
    if (m_fields.isEmpty() || offset > m_recordLength)
        notDbase(path);

    // A header that promises more records than the file holds is believed
    // only as far as the file goes.
    const qint64 room = (m_file.size() - headerLength) / m_recordLength;
    // With 5000 records promised but only 2050 bytes of 100-byte records present, the count is 20.
    // A header length past the end of the file makes room negative, which counts as no records.
    m_recordCount = std::min<qint64>(records, std::max<qint64>(room, 0));
    m_file.seek(headerLength);
    m_record.resize(m_recordLength);
}

bool DbfReader::nextRow(QVariantList &row)
{
    while (m_next < m_recordCount) {
        ++m_next;
        // A short read ends the table; going on would mix bytes of the previous record into this
        // row.
        if (m_file.read(m_record.data(), m_recordLength) != m_recordLength)
            return false;
        if (m_record[0] == '*')
            continue; // deleted
        if (m_record[0] == '\x1A')
            return false; // end-of-file mark
        row.resize(m_fields.size());
        for (qsizetype c = 0; c < m_columns.size(); ++c)
            row[c] = valueOf(m_columns[c], m_record.constData());
        return true;
    }
    return false;
}

QVariant DbfReader::valueOf(const Column &c, const char *record) const
{
    // raw points into the record buffer without copying, so it must not outlive this call.
    const QByteArray raw = QByteArray::fromRawData(record + c.offset, c.length);
    switch (c.kind) {
    case 'N':
    case 'F': {
        const QByteArray t = raw.trimmed();
        bool ok = false;
        const double d = t.toDouble(&ok); // always '.' as the decimal point
        // A blank field or one filled with asterisks does not parse and reads as Null, not as 0.
        return ok ? QVariant(d) : QVariant();
    }
    case 'D': {
        const QByteArray t = raw.trimmed();
        if (t.size() != 8)
            return {};
        const QDate date(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
        return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
    }
    case 'L': {
        const char v = raw.isEmpty() ? ' ' : raw[0];
        if (v == 'T' || v == 't' || v == 'Y' || v == 'y')
            return true;
        if (v == 'F' || v == 'f' || v == 'N' || v == 'n')
            return false;
        // A blank or '?' stands for a value never set, so it is Null rather than No.
        return {};
    }
    case 'M':
        return {};
    default: {
        QByteArray t = raw;
        qsizetype end = t.size();
        while (end > 0 && (t[end - 1] == ' ' || t[end - 1] == '\0'))
            --end;
        if (end == 0)
            return {};
        return fromWindows1252(QByteArray(t.constData(), end));
    }
    }
}

} // namespace dao::sources
