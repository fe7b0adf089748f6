// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SimplePrintPageSetup.h"

#include "platform/core/Error.h"
#include "platform/core/TextFile.h"

#include <QtEndian>

namespace corvane::reports {

namespace {

// Reads and writes the first record of the page setup file: a 10-byte header, then at most 4086
// bytes of data. The reader checks the header before using its length, and the writer builds a
// whole record in memory before it touches the file.
constexpr int HeaderLength = 2 + 4 + 4;
constexpr int PageSetupError = 200; // the grid's error for page-setup bytes it cannot use

Error unusable(const QString &path)
{
    return Error(PageSetupError, QStringLiteral("The page setup is not valid"), path);
}

} // namespace

std::optional<QByteArray> readPageSetup(const QString &path)
{
    if (!textfile::exists(path))
        return std::nullopt;
    const QByteArray file = textfile::readBytes(path);
    if (file.size() < HeaderLength)
        throw unusable(path);
    const auto *p = reinterpret_cast<const uchar *>(file.constData());
    const qint16 dimensions = qFromLittleEndian<qint16>(p);
    const qint32 count = qFromLittleEndian<qint32>(p + 2);
    // The count is limited to 4086 before it is added to the header length, so the sum cannot
    // overflow. The last test refuses a file cut short: a count of 100 needs at least 110 bytes.
    if (dimensions != 1 || count < 0 || count > PageSetupRecordLength - HeaderLength
        || HeaderLength + count > file.size())
        throw unusable(path);
    return file.mid(HeaderLength, count);
}

void writePageSetup(const QString &path, const QByteArray &bytes)
{
    if (bytes.size() > PageSetupRecordLength - HeaderLength)
        throw Error(59, QStringLiteral("Bad record length"), path);
    QByteArray record(PageSetupRecordLength, '\0');
    auto *p = reinterpret_cast<uchar *>(record.data());
    qToLittleEndian<qint16>(1, p);
    qToLittleEndian<qint32>(qint32(bytes.size()), p + 2);
    qToLittleEndian<qint32>(0, p + 6);
    record.replace(HeaderLength, bytes.size(), bytes);
    if (textfile::exists(path)) {
        const QByteArray old = textfile::readBytes(path);
        // Everything from offset 4096 on is carried over; an old file of one record or less adds
        // nothing.
        if (old.size() > PageSetupRecordLength)
            record += old.mid(PageSetupRecordLength);
    }
    textfile::writeBytes(path, record);
}

} // namespace corvane::reports
