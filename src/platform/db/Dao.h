// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue database engine: databases, table definitions, recordsets and
// data controls that speak the program's Jet SQL. A catalogue is an SQLite
// file; genuine Access files and the "Text;" and "dBASE III;" sources are read
// into the same objects. No window talks to SQLite directly: everything goes
// through this layer. Every failure is thrown as corvane::Error carrying the
// Jet error number the windows test (see DaoErrors below).

#include "platform/core/Error.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace dao {

// DAO field type codes, as the category list keeps them.
enum FieldType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
    dbGUID = 15,
};

// Jet error numbers this layer raises (by meaning).
namespace jeterr {
constexpr int NoCurrentRecord = 3021;
constexpr int DiskFull = 3026;
constexpr int ReadOnly = 3027;
constexpr int NotValidPassword = 3031;
constexpr int EngineFailure = 3041;
constexpr int FileNotFound = 3024;
constexpr int CannotOpen = 3051;
constexpr int TooFewParameters = 3061;
constexpr int UnknownNameInCriteria = 3070;
constexpr int SyntaxError = 3075;
constexpr int MemoCannotBeSorted = 3117;
constexpr int NotValidSelect = 3141; // also: not a valid record source
constexpr int FieldTooSmall = 3163;
constexpr int FieldAlreadyDefined = 3191;
constexpr int DatabaseAlreadyExists = 3204;
constexpr int LockedFile = 3260;
constexpr int ItemNotFound = 3265;
constexpr int FieldInIndex = 3280;
constexpr int ZeroLengthNotAllowed = 3315;
constexpr int RequiredField = 3314;
constexpr int UnrecognizedFormat = 3343;
constexpr int DataTypeConversion = 3421;
constexpr int InvalidName = 3125;
constexpr int UpdateWithoutEdit = 3020;
constexpr int TableAlreadyExists = 3010;
constexpr int IndexAlreadyExists = 3375;
constexpr int RecordDeleted = 3167;
constexpr int InputTableNotFound = 3078;
constexpr int NumericOverflow = 3349;
constexpr int FieldAlreadyExists = 3380;     // ALTER TABLE ... ADD COLUMN of an existing name
constexpr int MemoInDistinct = 3114;
constexpr int OrderByConflictsDistinct = 3093;
constexpr int ObjectInvalid = 3420;          // a closed database or recordset
constexpr int NotInTransaction = 3034;
constexpr int NotValidFileName = 3055;
constexpr int DatabaseCorrupt = 3049;
} // namespace jeterr

// One field of a table definition or a recordset, as DAO reports it.
struct FieldInfo {
    QString name;
    int type = dbText;
    int size = 50;              // Text: declared size (1..255); Memo 0; fixed sizes otherwise
    QString defaultValue;       // Jet default text, such as "=Date()" or "0"; empty: none
    bool required = false;
    bool allowZeroLength = false;
    int ordinalPosition = 0;
    QString sourceTable;        // table the field comes from, when known
    // The type the file declares for the column, when the field was read
    // from a file (empty: none declared); unset for a field the program
    // describes, whose kind gives the type it declares.
    std::optional<QString> declared;
};

// How the engine's "=" takes a value set beside a column (SQLite's affinity
// of the column's declared type): a text that reads as a number becomes the
// number (Numeric), a number becomes its text (Text), or each stays as it is
// (None: a column declared without a type, or an expression).
enum class Affinity { Numeric, Text, None };
Affinity affinityOf(const FieldInfo &field);

struct IndexInfo {
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false;
};

struct TableDefInfo {
    QString name;
    QList<FieldInfo> fields; // in table order
    QList<IndexInfo> indexes;

    // Field by name, any letter case; throws 3265 when absent.
    const FieldInfo &field(const QString &name) const;
    int indexOf(const QString &name) const; // -1 when absent
};

class Recordset;
class DatabaseImpl;

// An open database. Several Database objects on one catalogue file share one
// connection inside the process, so a write through one never fails because
// another one is reading.
class Database {
public:
    ~Database();

    // Opens an existing file shared for reading and writing. connect: "" or
    // ";pwd=secret" (also "Access;pwd=...", "Text;", "dBASE III;" for the
    // installable sources, where path is then a folder). Never creates a file.
    static std::shared_ptr<Database> open(const QString &path, const QString &connect = {},
                                          bool readOnly = false);
    // Creates a new, empty catalogue file; 3204 when it exists already.
    static std::shared_ptr<Database> create(const QString &path);

    // Integrity check and, when it fails, salvage of every readable row into a
    // fresh file that replaces the original; the original is kept beside it.
    // The tables and indexes are made again from the file's own definitions,
    // one CREATE statement each and nothing else; returns the entries refused
    // ("table NAME", "index NAME": another statement, anything after it, a
    // view or trigger), whose rows are then only in the kept original.
    static QStringList repairDatabase(const QString &path);
    // Writes a compacted copy of src to dst (dst must not exist).
    static void compactDatabase(const QString &src, const QString &dst);

    void close();
    bool isOpen() const;
    QString name() const; // the path it was opened with
    bool isReadOnly() const;

    QStringList tableNames() const; // user tables only
    TableDefInfo tableDef(const QString &table) const; // 3265 when absent
    // What a name (any letter case) names: a table that keeps its own rows,
    // or, in a file made elsewhere, a view or a virtual table, whose rows
    // come from statements or a module the file chose.
    enum class TableKind { None, Stored, View, Virtual };
    TableKind tableKind(const QString &table) const;

    void createTable(const QString &table, const QList<FieldInfo> &fields);
    void deleteTable(const QString &table);
    void appendField(const QString &table, const FieldInfo &field);
    void deleteField(const QString &table, const QString &field); // 3280 when indexed
    void renameField(const QString &table, const QString &from, const QString &to);
    // Changes size (Text) or type of an existing field, keeping its values.
    void alterField(const QString &table, const QString &field, int type, int size);
    void createIndex(const QString &table, const IndexInfo &index);
    void deleteIndex(const QString &table, const QString &index);

    // Runs one Jet SQL action statement; returns the records affected.
    long long execute(const QString &jetSql);
    long long recordsAffected() const;

    // A recordset over a table name or a Jet SELECT.
    std::unique_ptr<Recordset> openRecordset(const QString &source);
    // A Jet SELECT with named parameters, as a query's parameters are given
    // values: a name in it that names no column of its tables and is a key
    // of parameters (any letter case) stands for that value, bound to the
    // statement, never written into its text, so a value can hold any
    // character. Typed values compare as their type (a text as text):
    //     db.openRecordset("SELECT * FROM MUSIC WHERE [Artist] = [who]",
    //                      {{"who", QStringLiteral("Guns N' Roses")}});
    std::unique_ptr<Recordset> openRecordset(const QString &select, const QVariantMap &parameters);
    // A recordset whose SELECT may hold a Memo field among DISTINCT columns
    // or in its ORDER BY, which Jet refuses (3114, 3117) and openRecordset
    // refuses as Jet does: for queries that never had that limit.
    std::unique_ptr<Recordset> openRecordsetWithoutMemoLimits(const QString &source);

    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTransaction() const;

    // Database password (empty: none). The file keeps only a salted digest.
    void setPassword(const QString &oldPassword, const QString &newPassword);
    bool hasPassword() const;

    // Translation of a Jet statement into the SQL this engine runs (for
    // error reports and tests).
    QString translate(const QString &jetSql) const;

    // A scalar function of the program's own, callable by name from the
    // statements this connection runs (executeOnRows above all): never
    // written into the file, and refused inside anything stored in it
    // (views, triggers); it lasts while the connection is open. f gets the
    // arguments as raw values (Null an invalid QVariant, whole numbers
    // qint64, texts QString) and returns one the same way (bool as -1/0);
    // a corvane::Error it throws fails the statement and reaches the caller
    // of executeOnRows as itself. argCount -1 takes any number. name is
    // letters, digits and _, and no name of the engine's own (3125).
    using ScalarFunction = std::function<QVariant(const QVariantList &args)>;
    void registerFunction(const QString &name, int argCount, ScalarFunction f);

    // The lowest and highest row id of a table (last < first when it is
    // empty), for running a long change over ranges of rows.
    struct RowIdRange {
        qint64 first = 1;
        qint64 last = 0;
    };
    RowIdRange rowIdRange(const QString &table) const;

    // Runs one Jet UPDATE on the rows of its table whose row ids lie in
    // first..last, as one statement (in the caller's transaction, if any).
    // progress, when given, is called from inside the statement about every
    // intervalMs so the caller can serve window events and a Stop; while it
    // runs this connection refuses any other use (3260). progress returning
    // false asks to stop: the range still ends whole (cutting a write short
    // would undo the caller's whole transaction) and stopAsked is set.
    struct RangeRun {
        long long changed = 0; // rows the statement changed
        bool stopAsked = false;
    };
    RangeRun executeOnRows(const QString &jetUpdate, qint64 first, qint64 last,
                           const std::function<bool()> &progress = {}, int intervalMs = 50);

    // Appends every row of fromTable of source to table of this database as
    // new rows, in row id order: each field of table gets the value of the
    // source's field of the same name (3265 when it has none), read and
    // stored as a recordset reads and stores it (Recordset::value, then
    // setValue and update(): the same checks, the same errors), a Null as
    // Null. Runs inside the engine as INSERT ... SELECT in batches of rows:
    // a source file is attached to this connection read-only, its schema
    // untrusted; a source held in memory (an outside format) is attached as
    // a read-only copy. After each batch, progress (when given) gets the
    // rows appended so far. Run it in a transaction of this database to keep
    // the copy whole; the source is let go when that transaction ends.
    long long appendFrom(const Database &source, const QString &fromTable, const QString &table,
                         const std::function<void(long long appended)> &progress = {});

    // In-process copy of the whole catalogue to another file through the
    // engine (consistent even while other objects read it); target replaced
    // only when the copy succeeded.
    void backupTo(const QString &path) const;

    // An empty database held in memory, used by the readers of outside
    // formats: fill it through createTable/openRecordset, then setReadOnly.
    // name() reports the given name (the outside file or folder).
    static std::shared_ptr<Database> createInMemory(const QString &name);
    void setReadOnly(bool readOnly);
    // Another Database object on this one's connection, with its own close():
    // how the readers of outside formats hand one loaded database to many.
    std::shared_ptr<Database> clone() const;
    // Appends rows to table, values in field order, checked and stored as a
    // recordset's update stores them; next fills a row and returns false at
    // the end. Returns the rows appended. For the readers of outside formats.
    long long appendRows(const QString &table, const std::function<bool(QVariantList &row)> &next);
    // Readers whose tables are read on first use: the loader gets the table
    // name or statement a recordset or table definition is about to use (an
    // empty text before tableNames()). Kept by clone().
    using TableLoader = std::function<void(const QString &source)>;
    void setTableLoader(TableLoader loader);

    DatabaseImpl *impl() const { return m_impl.get(); }

private:
    explicit Database(std::shared_ptr<DatabaseImpl> impl);
    std::shared_ptr<DatabaseImpl> m_impl;
    friend class DatabaseImpl;
};

// Readers of outside formats plug in here. A connect text whose part before
// the first ';' equals prefix (any case; "Text", "dBASE III") goes to that
// opener; with an empty prefix the opener is asked for every file path whose
// probe() is true (genuine Access files). The opener returns a database, for
// example one from Database::createInMemory, or throws corvane::Error.
using SourceOpener = std::function<std::shared_ptr<Database>(
    const QString &path, const QString &connect, bool readOnly)>;
using SourceProbe = std::function<bool(const QString &path)>;
void registerSource(const QString &prefix, SourceOpener opener, SourceProbe probe = {});

// A transaction that cannot be forgotten: commit() must be called; leaving
// the scope without it rolls back. commit() throws when the commit fails.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

// Engine-wide settings: the short date pattern used when a text is stored
// into a Date/Time field, as a QDate::fromString format ("M/d/yyyy") or in the
// program's notation ("MM/DD/YYYY"); empty (the default) follows the setting
// in force in corvane::services(). And how long a write waits for another
// process before failing with 3260 (default 5000 ms).
void setUserDateFormat(const QString &pattern);
QString userDateFormat();
void setBusyTimeout(int milliseconds);
// True for the error of a statement or an open that waited that long for
// another program's lock on the file (3260, 3051) and gave up: nothing is
// wrong but the moment, and the same command succeeds once the other
// program's write is done.
bool isLockedByAnotherProgram(const corvane::Error &e);
// Helper threads SQLite's sorter may use for a large ORDER BY (default 2;
// 0: none). Taken by connections opened after the call. Two threads take
// about 40% off sorting a million songs for about 2 MB more memory each.
void setSortThreads(int threads);

// For code that changes rows through statements of its own (functions of
// the program run by Database::executeOnRows) and must keep a recordset's
// rules: fieldValue() is a value as a recordset field of that kind reports
// it, from what the file holds (a function's raw argument); storedValue() is
// what a field stores for a value assigned to it, refused as
// Recordset::setValue refuses it (3163 a text too long, 3315, 3349, 3421).
QVariant fieldValue(int type, const QVariant &raw);
QVariant storedValue(const FieldInfo &field, const QVariant &value);

// How a reading of rows hands over a field's values: converted by the
// field's kind, as value() gives them, or as the file holds them, as
// fileValue() gives them.
enum class ValuesAs { Kind, File };

// A dynaset over a table or a SELECT. It keeps a keyset of row ids (or, for
// results that have none such as DISTINCT, the materialised rows) and fetches
// rows by key as they are needed: no SQLite statement stays open between calls.
class Recordset {
public:
    enum EditMode { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

    virtual ~Recordset() = default;

    virtual bool bof() const = 0; // (the macro EOF of <cstdio> rules out the DAO spelling)
    virtual bool eof() const = 0;
    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual void move(int rows) = 0;

    // Rows visited so far; complete after moveLast (as DAO). fullCount() is
    // always complete.
    virtual int recordCount() const = 0;
    virtual int fullCount() const = 0;
    virtual int absolutePosition() const = 0; // -1 at BOF/EOF or on a new row
    virtual void setAbsolutePosition(int row) = 0;

    virtual int fieldCount() const = 0;
    virtual FieldInfo field(int index) const = 0; // 3265 past the end
    virtual int fieldIndex(const QString &name) const = 0; // any case; -1 when absent

    // Current row values; 3021 with no current record, 3265 unknown field.
    // Null is an invalid QVariant. Yes/No reads as bool, dates as QDateTime,
    // Currency as double, whole numbers as qint64/int, Text and Memo as QString.
    virtual QVariant value(int index) const = 0;
    virtual QVariant value(const QString &name) const = 0;
    // The current row's value as the file holds it (qint64, double, QString,
    // QByteArray or Null), before the field's kind converts it: what the
    // engine's "=" compares.
    virtual QVariant fileValue(int index) const = 0;
    // Values assigned during AddNew/Edit, checked against the field as Jet does.
    virtual void setValue(int index, const QVariant &v) = 0;
    virtual void setValue(const QString &name, const QVariant &v) = 0;

    // Random access for the grid: the value of field col in row (0-based),
    // fetched by key without moving the current record.
    virtual QVariant valueAt(int row, int col) const = 0;
    // The same as the file holds it, as fileValue() gives it.
    virtual QVariant fileValueAt(int row, int col) const = 0;

    virtual void addNew() = 0;
    virtual void edit() = 0;
    virtual void update() = 0;
    virtual void cancelUpdate() = 0;
    virtual void remove() = 0; // DAO Delete
    virtual int editMode() const = 0;
    virtual bool updatable() const = 0;

    // Jet criteria text such as "[ID] = 'A01'".
    virtual void findFirst(const QString &criteria) = 0;
    virtual void findNext(const QString &criteria) = 0;
    virtual void findPrevious(const QString &criteria) = 0;
    virtual void findLast(const QString &criteria) = 0;
    virtual bool noMatch() const = 0;

    virtual QByteArray bookmark() const = 0;
    virtual void setBookmark(const QByteArray &bookmark) = 0;
    // Row id of the last row added (for Bookmark = LastModified).
    virtual QByteArray lastModified() const = 0;

    virtual void requery() = 0;
    virtual void close() = 0;

    virtual QString source() const = 0; // the table name or SELECT it was opened on

    // True while the rest of a large sorted result is still being read in the
    // background after its first screen, or the count of a large unsorted one
    // is being taken there (countInBackground): fullCount(), recordCount() and
    // a row past the first screen would wait for it. Everything answers as it
    // would have with the whole result read at once.
    virtual bool completing() const { return false; }
    // Whether the whole count is known without reading further: false for a
    // large result of which only the first screen has been read.
    virtual bool countKnown() const { return true; }
    // Has the whole count of a large unsorted result taken in the
    // background (a sorted one is read whole there anyway): completing()
    // stays true until it is known, and fullCount() then answers without
    // reading every row id. Where that cannot be done (inside a
    // transaction, a catalogue held in memory) nothing happens: fullCount()
    // counts at once, as always.
    virtual void countInBackground() {}

    // Reads the rows from the current one to the last in order, handing
    // each row's values (field order, as value() gives them) to f, which
    // returns false to stop; a long result read once from start to end goes
    // much faster this way than row by row. The current record afterwards
    // is the row f stopped at, or EOF. Nothing is read at BOF or EOF.
    virtual void readRows(const std::function<bool(const QVariantList &values)> &f);
    // The same from row first (0-based) to the last, as valueAt gives them
    // (a row deleted meanwhile reads as Nulls), without moving the current
    // record or touching an edit in progress: for a reader beside the
    // window that shows the rows, such as an export of a grid.
    virtual void readRowsAt(int first, const std::function<bool(const QVariantList &values)> &f) const;
    // The same for some fields only, their values in the order of `fields`
    // (indexes; 3265 for one past the end): a pass that needs a few fields
    // of a wide result reads only those. With ValuesAs::File the values are
    // those fileValue() gives, as the file holds them.
    virtual void readFieldsAt(int first, const QList<int> &fields, ValuesAs as,
                              const std::function<bool(const QVariantList &values)> &f) const;
};

// A data control as the windows use it (frmData, data3, Data1, ...). Set
// DatabaseName, Connect and RecordSource, then refresh(); recordset() is then
// valid until the next refresh. Failures of refresh() are thrown to the caller;
// failures of edits made through a bound grid go to the error() signal first.
class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject *parent = nullptr);
    ~DataControl() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &path) { m_databaseName = path; }
    QString connect() const { return m_connect; }
    void setConnect(const QString &connect) { m_connect = connect; }
    QString recordSource() const { return m_recordSource; }
    void setRecordSource(const QString &source) { m_recordSource = source; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool ro) { m_readOnly = ro; }
    // Off: the record source may sort on a Memo field or hold one among
    // DISTINCT columns (Database::openRecordsetWithoutMemoLimits).
    bool memoLimits() const { return m_memoLimits; }
    void setMemoLimits(bool on) { m_memoLimits = on; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; }

    // Opens the database (or reuses the open one when name and connect are the
    // same) and runs the record source. A record source that is not a table
    // name or a SELECT is refused with 3141.
    void refresh();
    Recordset *recordset() const { return m_recordset.get(); }
    std::shared_ptr<Database> database() const { return m_database; }
    void close();

    // Called by bound controls when a write through the recordset fails;
    // emits error(), and rethrows unless a handler set response to 0.
    void reportError(const corvane::Error &e);
    // The text of the error being reported through error(), for the
    // handler's own message.
    QString lastErrorText() const { return m_lastErrorText; }

signals:
    void refreshed();            // a new recordset is in place
    void reposition();           // the current record moved
    void error(int dataErr, int &response); // response: 1 show (default), 0 continue

private:
    QString m_databaseName;
    QString m_connect = QStringLiteral("Access");
    QString m_recordSource;
    QString m_caption;
    QString m_lastErrorText;
    bool m_readOnly = false;
    bool m_memoLimits = true;
    QString m_openedConnect;
    bool m_openedReadOnly = false;
    std::shared_ptr<Database> m_database;
    std::unique_ptr<Recordset> m_recordset;
};

// Quoting helpers: the one place Jet SQL texts get names and values.
QString bracket(const QString &name);          // [name]
QString quoteText(const QString &value);       // 'it''s'
// Text for a Jet LIKE pattern that matches it as typed: the pattern
// characters *, ?, # and [ are bracketed ("#1" gives "[#]1").
QString likeLiteral(const QString &typed);
QString dateLiteral(const QDate &date);        // #MM/DD/YYYY#
QString dateTimeLiteral(const QDateTime &dt);  // #MM/DD/YYYY HH:MM:SS#

} // namespace dao
