// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A delimited text file read as a table, as the "Text;" source gives it: the
// first line holds the column names; values are separated by commas (a value
// between double quotes may hold commas, line breaks and doubled quotes) or
// by tabs when the first line holds a tab. Each column gets the type its
// values hold: Long, Double, Date/Time, else Text (Memo when a value is longer
// than 255 characters). The file is read and split once on construction; the
// values are converted as rows are handed out. Reading takes time in
// proportion to the file, whatever its shape; a line of more than
// kMaxColumns values (Jet's limit of fields in a table) is refused with 3190.

#include "platform/db/sources/RowSource.h"

#include <QStringList>
#include <vector>

namespace dao::sources {

class TextTableReader final : public RowSource {
public:
    static constexpr int kMaxColumns = 255;

    // bytes: the whole file (UTF-8 when valid, else Windows-1252). Without
    // firstLineNames the first line is a row too and the columns are named
    // F1, F2, ... (Jet's HDR=NO).
    TextTableReader(const QString &tableName, const QByteArray &bytes, bool firstLineNames = true);
    // Reads the file; 3024 when it cannot be read.
    static std::unique_ptr<TextTableReader> fromFile(const QString &tableName, const QString &path,
                                                     bool firstLineNames = true);

    QString tableName() const override { return m_name; }
    const QList<FieldInfo> &fields() const override { return m_fields; }
    bool nextRow(QVariantList &row) override;

    QChar delimiter() const { return m_delimiter; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // The type a column gets when these are its values (Null ones left out).
    static int typeOfValues(const QStringList &values);
    // A value as the column type reads it; Null when empty or not of the type.
    static QVariant convert(const QString &text, int type);

private:
    void split(const QString &text);
    void describeColumns(const QStringList &header);

    QString m_name;
    QChar m_delimiter = QLatin1Char(',');
    QList<FieldInfo> m_fields;
    std::vector<QStringList> m_rows;
    size_t m_next = 0;
};

} // namespace dao::sources
