// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/MdbReader.h"
#include "platform/core/TextFile.h"

#include "platform/db/sources/JetValues.h"
#include "platform/db/sources/TextDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <mdbtools.h>

namespace dao::sources {

using corvane::Error;

namespace {

// Access files are read through libmdb: the constructor checks the header, opens the file and
// loads the catalogue, from which tables are then looked up by name with system tables left out.
// Each lookup reads a table definition of its own, and fields, indexes and rows are taken from
// that. MdbRowSource fetches rows in order, taking some values from buffers bound to columns and
// decoding the others straight from libmdb's page buffer. It keeps a plain pointer to the open
// handle, so the MdbReader must outlive every row source it gives out.
QString sourceName() { return QStringLiteral("Access reader"); }

int daoTypeOf(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL: return dbBoolean;
    case MDB_BYTE: return dbByte;
    case MDB_INT: return dbInteger;
    case MDB_LONGINT: return dbLong;
    case MDB_MONEY: return dbCurrency;
    case MDB_FLOAT: return dbSingle;
    case MDB_DOUBLE: return dbDouble;
    case MDB_NUMERIC: return dbDouble; // decimal: as DAO 3.5 shows it
    case MDB_DATETIME: return dbDate;
    case MDB_BINARY: return dbBinary;
    case MDB_TEXT: return dbText;
    case MDB_OLE: return dbLongBinary;
    case MDB_MEMO: return dbMemo;
    case MDB_REPID: return dbGUID;
    // A type not listed is declared as Text, while MdbRowSource::valueOf() gives Null for its
    // values.
    default: return dbText;
    }
}

int daoSizeOf(const MdbColumn *col, bool jet3)
{
    switch (col->col_type) {
    case MDB_BOOL: return 1;
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT: return 4;
    case MDB_FLOAT: return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
    case MDB_DATETIME: return 8;
    case MDB_REPID: return 16;
    // A Jet 4 size of 100 is 50 characters, where Jet 3 would mean 100. The clamp keeps a stored
    // size of 0 from declaring a field of no width.
    case MDB_TEXT:
        // Jet 4 records the size of text columns in bytes of UCS-2.
        return std::clamp(jet3 ? col->col_size : col->col_size / 2, 1, 255);
    case MDB_BINARY: return col->col_size;
    default: return 0; // Memo and OLE: no declared size
    }
}

bool isUserTable(MdbCatalogEntry *entry)
{
    return entry->object_type == MDB_TABLE && !mdb_is_system_table(entry);
}

// Buffers libmdb copies long values through; it writes up to its default
// bind size into them.
constexpr int kLongBind = MDB_BIND_SIZE + 16;
constexpr int kShortBind = 64;

} // namespace

// Owns libmdb's handle. As a finished member it is destroyed even when the MdbReader constructor
// throws after mdb_open(), so a file whose catalogue cannot be read is still closed.
struct MdbReader::Handle {
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

bool MdbReader::isJetFile(const QString &path)
{
    QFile f(path);
    if (!corvane::textfile::openForReading(f))
        return false;
    const QByteArray head = f.read(20);
    if (head.size() < 20)
        return false;
    // The format name is 15 characters long and starts at byte 4, so it ends within the 20 bytes
    // read.
    const QByteArray id = head.mid(4, 15);
    return id == "Standard Jet DB" || id == "Standard ACE DB";
}

MdbReader::MdbReader(const QString &path)
    : m_path(path), m_handle(std::make_unique<Handle>())
{
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        throw Error(jeterr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path), sourceName());
    // Opened here only to tell the errors apart: isJetFile() returns false both for an unreadable
    // file and for a foreign one, and without this test the first would be reported as a format
    // error.
    QFile probe(path);
    if (!corvane::textfile::openForReading(probe))
        throw Error(jeterr::CannotOpen,
                    QStringLiteral("The Microsoft Jet database engine cannot open the file '%1'.").arg(path),
                    sourceName());
    probe.close();
    if (!isJetFile(path))
        throw Error(jeterr::UnrecognizedFormat,
                    QStringLiteral("Unrecognized database format '%1'.").arg(path), sourceName());
    m_handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!m_handle->mdb || !mdb_read_catalog(m_handle->mdb, MDB_TABLE))
        throw Error(jeterr::UnrecognizedFormat,
                    QStringLiteral("Unrecognized database format '%1'.").arg(path), sourceName());
}

MdbReader::~MdbReader() = default;

bool MdbReader::isJet3() const { return m_handle->mdb->f->jet_version == MDB_VER_JET3; }

int MdbReader::codePage() const { return m_handle->mdb->f->code_page; }

QStringList MdbReader::tableNames() const
{
    QStringList names;
    MdbHandle *mdb = m_handle->mdb;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (isUserTable(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

namespace {

// Compares names without regard to case and gives the first match. A system table is not found
// even under its exact name. The entry belongs to the handle and must not be freed.
MdbCatalogEntry *findTable(MdbHandle *mdb, const QString &table)
{
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (isUserTable(entry) && QString::fromUtf8(entry->object_name).compare(table, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

struct TableDefDeleter {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

// Gives a definition with its columns already loaded, which fieldsOf(), indexesOf() and
// MdbRowSource depend on. When the columns cannot be read, the throw frees the definition through
// TablePtr.
TablePtr readTable(MdbHandle *mdb, const QString &table)
{
    MdbCatalogEntry *entry = findTable(mdb, table);
    if (!entry)
        throw Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."), sourceName());
    TablePtr t(mdb_read_table(entry));
    if (!t || !mdb_read_columns(t.get()))
        throw Error(jeterr::UnrecognizedFormat,
                    QStringLiteral("Unrecognized database format: table '%1' cannot be read.").arg(table),
                    sourceName());
    return t;
}

QList<FieldInfo> fieldsOf(MdbTableDef *t, bool jet3)
{
    QList<FieldInfo> fields;
    for (unsigned c = 0; c < t->num_cols; ++c) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, c));
        FieldInfo f;
        f.name = QString::fromUtf8(col->name);
        f.type = daoTypeOf(col->col_type);
        f.size = daoSizeOf(col, jet3);
        f.ordinalPosition = static_cast<int>(c);
        f.sourceTable = QString::fromUtf8(t->name);
        // A column without this property gives null, and defaultValue then keeps its initial
        // value.
        if (const char *d = mdb_col_get_prop(col, "DefaultValue"))
            f.defaultValue = QString::fromUtf8(d);
        fields << f;
    }
    return fields;
}

// Indexes of the table; foreign-key references (kind 2) are left out, as
// they are the other table's index seen from this one.
QList<IndexInfo> indexesOf(MdbTableDef *t)
{
    QList<IndexInfo> indexes;
    mdb_read_indices(t);
    if (!t->indices)
        return indexes;
    for (unsigned k = 0; k < t->num_idxs; ++k) {
        auto *x = static_cast<MdbIndex *>(g_ptr_array_index(t->indices, k));
        if (x->index_type == 2)
            continue;
        IndexInfo info;
        info.name = QString::fromUtf8(x->name);
        info.primary = x->index_type == 1;
        // Bit 0x01 is the unique flag; a primary key counts as unique whether or not the flag is
        // set.
        info.unique = info.primary || (x->flags & 0x01);
        for (unsigned j = 0; j < x->num_keys && j < MDB_MAX_IDX_COLS; ++j) {
            // Key columns are counted from 1, so key 3 is columns[2]. The range test keeps a
            // number outside the column list from indexing past it, and an index left without
            // fields is dropped below.
            const int key = x->key_col_num[j];
            if (key >= 1 && key <= static_cast<int>(t->num_cols))
                info.fields << QString::fromUtf8(
                    static_cast<MdbColumn *>(g_ptr_array_index(t->columns, key - 1))->name);
        }
        if (!info.fields.isEmpty())
            indexes << info;
    }
    return indexes;
}

class MdbRowSource final : public RowSource {
public:
    MdbRowSource(MdbHandle *mdb, TablePtr table, bool jet3, int codePage)
        : m_mdb(mdb), m_table(std::move(table)), m_jet3(jet3), m_codePage(codePage)
    {
        m_name = QString::fromUtf8(m_table->name);
        // Must come before the loop, which changes Memo columns to MDB_OLE inside the same
        // definition; read afterwards, they would be reported as Long Binary.
        m_fields = fieldsOf(m_table.get(), jet3);
        const unsigned n = m_table->num_cols;
        m_cols.resize(n);
        for (unsigned c = 0; c < n; ++c) {
            Col &k = m_cols[c];
            k.col = static_cast<MdbColumn *>(g_ptr_array_index(m_table->columns, c));
            k.type = k.col->col_type;
            if (k.type == MDB_MEMO) {
                // Bound as a long binary value, a Memo is handed over as its
                // raw bytes, whole, and decoded here; bound as text libmdb
                // would cut it at its bind size.
                k.col->col_type = MDB_OLE;
            }
            const bool isLong = k.type == MDB_MEMO || k.type == MDB_OLE;
            // A Boolean is kept in the row's null mask and has no data bytes to decode, GUIDs and
            // decimals are taken as the text libmdb makes of them, and long values need their
            // stored reference. Other types are read from the page buffer without a bind.
            const bool needsBind = isLong || k.type == MDB_BOOL || k.type == MDB_REPID || k.type == MDB_NUMERIC;
            if (needsBind) {
                k.buffer.resize(isLong ? kLongBind : kShortBind + 256);
                // libmdb keeps both pointers and writes through them at each fetch. From here on
                // m_cols must not be resized, nor a buffer reallocated.
                mdb_bind_column(m_table.get(), static_cast<int>(c + 1), k.buffer.data(), &k.len);
            }
        }
        mdb_rewind_table(m_table.get());
    }

    QString tableName() const override { return m_name; }
    const QList<FieldInfo> &fields() const override { return m_fields; }

    bool nextRow(QVariantList &row) override
    {
        if (!mdb_fetch_row(m_table.get()))
            return false;
        row.resize(static_cast<qsizetype>(m_cols.size()));
        // The bound buffers and the current value positions describe only the row just fetched, so
        // every value is taken out before the next fetch.
        for (size_t c = 0; c < m_cols.size(); ++c)
            row[static_cast<qsizetype>(c)] = valueOf(m_cols[c]);
        return true;
    }

private:
    struct Col {
        MdbColumn *col = nullptr;
        // The type as the file has it. valueOf() goes by this and not by col->col_type, which no
        // longer tells a Memo from an OLE value.
        int type = 0;
        std::vector<char> buffer;
        int len = 0;
    };

    QVariant valueOf(Col &k) const
    {
        MdbColumn *col = k.col;
        // The bound text is '1' for Yes, so a Boolean comes out as Yes or No and never as Null.
        if (k.type == MDB_BOOL)
            return QVariant(k.buffer[0] == '1');
        if (k.type == MDB_MEMO || k.type == MDB_OLE) {
            if (k.len == 0)
                return {};
            size_t size = 0;
            // Follows the reference in the bound buffer and gathers the whole value, however many
            // pages it spans. The block returned is ours: it is copied into bytes, then freed. If
            // nothing comes back, bytes is empty, which a Memo shows as Null and an OLE field as
            // an empty value.
            void *data = mdb_ole_read_full(m_mdb, col, &size);
            QByteArray bytes(static_cast<const char *>(data), static_cast<qsizetype>(size));
            free(data);
            if (k.type == MDB_OLE)
                return bytes;
            if (bytes.isEmpty())
                return {};
            return decodeJetText(bytes, m_jet3, m_codePage);
        }
        if (k.type == MDB_REPID || k.type == MDB_NUMERIC) {
            if (k.len == 0)
                return {};
            const QString text = QString::fromUtf8(k.buffer.data(), k.len);
            if (k.type == MDB_REPID)
                return text;
            bool ok = false;
            // The decimal passes through a double, so digits beyond about the fifteenth may be
            // lost.
            const double d = text.toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        const int len = col->cur_value_len;
        // A missing value and one of zero length both read as Null.
        if (len <= 0)
            return {};
        const auto *p = reinterpret_cast<const uchar *>(m_mdb->pg_buf) + col->cur_value_start;
        // The position must lie within the page buffer from its first to its last byte; otherwise
        // the value reads as Null and p is not used.
        if (col->cur_value_start < 0 || col->cur_value_start + len > static_cast<int>(sizeof(m_mdb->pg_buf)))
            return {};
        switch (k.type) {
        case MDB_BYTE: return QVariant(static_cast<int>(p[0]));
        case MDB_INT: return QVariant(static_cast<int>(qFromLittleEndian<qint16>(p)));
        case MDB_LONGINT: return QVariant(static_cast<int>(qFromLittleEndian<qint32>(p)));
        // A stored 123400 comes out as 12.34.
        case MDB_MONEY: return QVariant(currencyValue(qFromLittleEndian<qint64>(p)));
        case MDB_FLOAT: return QVariant(singleValue(qFromLittleEndian<float>(p)));
        case MDB_DOUBLE: return QVariant(qFromLittleEndian<double>(p));
        case MDB_DATETIME: {
            const QDateTime d = jetDateTime(qFromLittleEndian<double>(p));
            // A number outside Jet's date range gives an invalid date, handed on as Null so that
            // callers never see an invalid QDateTime.
            return d.isValid() ? QVariant(d) : QVariant();
        }
        case MDB_TEXT:
            return decodeJetText(QByteArray(reinterpret_cast<const char *>(p), len), m_jet3, m_codePage);
        case MDB_BINARY: return QByteArray(reinterpret_cast<const char *>(p), len);
        default: return {};
        }
    }

    MdbHandle *m_mdb;
    TablePtr m_table;
    bool m_jet3;
    int m_codePage;
    QString m_name;
    QList<FieldInfo> m_fields;
    std::vector<Col> m_cols;
};

} // namespace

TableDefInfo MdbReader::tableDef(const QString &table) const
{
    // The definition is freed on return; info holds only converted copies and stays valid after
    // that.
    TablePtr t = readTable(m_handle->mdb, table);
    TableDefInfo info;
    info.name = QString::fromUtf8(t->name);
    info.fields = fieldsOf(t.get(), isJet3());
    info.indexes = indexesOf(t.get());
    return info;
}

std::unique_ptr<RowSource> MdbReader::openTable(const QString &table)
{
    // Row sources of one MdbReader share the handle's page buffer. Read one to its end before
    // calling openTable() or tableDef() again, as loading another table overwrites the page its
    // rows are taken from.
    return std::make_unique<MdbRowSource>(m_handle->mdb, readTable(m_handle->mdb, table), isJet3(), codePage());
}

} // namespace dao::sources
