// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A dBASE III table (.dbf) read as the "dBASE III;" source gives it: the
// fields C (Text, trailing blanks dropped), N and F (Double), D (Date/Time)
// and L (Yes/No) with their names; records marked deleted are skipped; text
// is Windows-1252. Memo fields (kept in a separate .dbt file) read as Null.
// Records are read from the file one at a time as they are asked for.

#include "platform/db/sources/RowSource.h"

#include <QFile>

namespace dao::sources {

class DbfReader final : public RowSource {
public:
    // Opens the file and reads its header; 3024 when it cannot be read,
    // 3343 when it is not a dBASE table.
    DbfReader(const QString &tableName, const QString &path);

    QString tableName() const override { return m_name; }
    const QList<FieldInfo> &fields() const override { return m_fields; }
    bool nextRow(QVariantList &row) override;

    // Records the header announces (deleted ones included).
    qint64 recordCount() const { return m_recordCount; }

private:
    struct Column {
        char kind = 'C';
        int offset = 0;
        int length = 0;
    };
    QVariant valueOf(const Column &c, const char *record) const;

    QString m_name;
    QFile m_file;
    QList<FieldInfo> m_fields;
    QList<Column> m_columns;
    qint64 m_recordCount = 0;
    qint64 m_next = 0;
    int m_recordLength = 0;
    QByteArray m_record;
};

} // namespace dao::sources
