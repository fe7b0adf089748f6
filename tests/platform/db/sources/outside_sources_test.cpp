// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Dao.h"
#include "platform/db/sources/AccessSource.h"
#include "platform/db/sources/MdbReader.h"

#include "sources_test_util.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <shapefil.h>

using namespace sourcestest;
using dao::Database;
using dao::DataControl;
using dao::Recordset;

namespace {

// Reads Access files, delimited text and dBASE tables through the DAO classes and checks names,
// types, values, Jet SQL and the errors given. The Access tests open a fixture with Database::open
// or turn it into a writable catalogue with convertAccessToCatalog, using MdbReader as the
// yardstick for the result. The text and dBASE tests write their files into a temporary folder and
// reach them through control(), which sets up a DataControl and refreshes it. The column helper
// walks a recordset from its first record to the end and leaves it at EOF, so a test that reads a
// single value afterwards has to move the cursor first.
QStringList column(Recordset &rs, const QString &field)
{
    QStringList out;
    // An empty recordset is at BOF and EOF at once. It gives an empty list here, before moveFirst,
    // which needs a record to move to.
    if (rs.bof() && rs.eof())
        return out;
    // Starts from the first record wherever the caller left the cursor.
    rs.moveFirst();
    while (!rs.eof()) {
        out << rs.value(field).toString();
        rs.moveNext();
    }
    return out;
}

} // namespace

TEST(AccessSource, OpensReadOnlyWithTypesAndJetSql)
{
    auto db = Database::open(jetFixture("testV1997.mdb"));
    EXPECT_TRUE(db->isReadOnly());
    EXPECT_EQ(db->tableNames(), (QStringList{"Table1", "Table2", "Table3", "Table4"}));
    const dao::TableDefInfo def = db->tableDef(QStringLiteral("Table1"));
    ASSERT_EQ(def.fields.size(), 9);
    EXPECT_EQ(def.field(QStringLiteral("H")).type, dao::dbCurrency);
    EXPECT_EQ(def.field(QStringLiteral("B")).size, 100);

    // Jet's wildcard is * and its comparison ignores letter case, so 'ABC*' finds "abcdefg" but
    // not the other row's "a".
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Table1 WHERE A LIKE 'ABC*' ORDER BY A"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(QStringLiteral("B")).toString(), QStringLiteral("hijklmnop"));
    EXPECT_EQ(rs->value(QStringLiteral("I")), QVariant(true));
    EXPECT_EQ(rs->value(QStringLiteral("G")).toDateTime().date(), QDate(1974, 9, 21));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("H")).toDouble(), 3.5);
    // Moving on from the match must reach EOF, which proves that the WHERE clause let only one row
    // through.
    rs->moveNext();
    EXPECT_TRUE(rs->eof());

    auto sorted = db->openRecordset(QStringLiteral("SELECT A FROM Table1 ORDER BY A DESC"));
    EXPECT_EQ(column(*sorted, QStringLiteral("A")), (QStringList{"abcdefg", "a"}));
    // The two rows hold False and True in I, so both values remain. The table is named in brackets
    // and in another letter case on purpose.
    auto distinct = db->openRecordset(QStringLiteral("SELECT DISTINCT I FROM [table1] ORDER BY I"));
    // In DAO recordCount covers only the records reached so far, so the cursor goes to the last
    // one before the count is read.
    distinct->moveLast();
    EXPECT_EQ(distinct->recordCount(), 2);
    // Both texts of A begin with "a": one row.
    auto first = db->openRecordset(QStringLiteral("SELECT DISTINCT Left([A], 1) AS Initial FROM Table1"));
    EXPECT_EQ(column(*first, QStringLiteral("Initial")), QStringList{QStringLiteral("a")});
}

TEST(AccessSource, EveryWriteIsRefusedAsReadOnly)
{
    auto db = Database::open(jetFixture("testV1997.mdb"));
    const int readOnly = dao::jeterr::ReadOnly;
    EXPECT_EQ(errorNumberOf([&] { db->execute(QStringLiteral("DELETE * FROM Table1")); }), readOnly);
    // A blank field is enough: the answer has to be ReadOnly whatever the definition holds.
    EXPECT_EQ(errorNumberOf([&] { db->createTable(QStringLiteral("T"), {dao::FieldInfo{}}); }), readOnly);
    auto rs = db->openRecordset(QStringLiteral("Table1"));
    // The three steps of adding a record share one lambda, so the test does not fix which of them
    // refuses, only that the refusal is ReadOnly.
    EXPECT_EQ(errorNumberOf([&] {
                  rs->addNew();
                  rs->setValue(0, QStringLiteral("x"));
                  rs->update();
              }),
              readOnly);
    // A fresh recordset shows what the table holds, apart from the unfinished edit in rs.
    auto again = db->openRecordset(QStringLiteral("Table1"));
    again->moveLast();
    EXPECT_EQ(again->recordCount(), 2);
}

TEST(AccessSource, ReopeningTheSameFileReusesItsTablesAndEachOpenClosesAlone)
{
    auto first = Database::open(jetFixture("test2V1997.mdb"));
    auto second = Database::open(jetFixture("test2V1997.mdb"));
    EXPECT_NE(first.get(), second.get());
    // Only the first database is closed; the second must still answer the query below.
    first->close();
    EXPECT_FALSE(first->isOpen());
    // Forgetting the loaded files does not pull the tables from under a
    // database still in use.
    dao::sources::clearAccessCache();
    auto rs = second->openRecordset(QStringLiteral("SELECT PROJ_PROP_AUTHOR FROM MSP_PROJECTS"));
    EXPECT_EQ(rs->value(0).toString().size(), 348); // Memo read whole
}

TEST(AccessSource, AChangedFileIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.mdb"));
    ASSERT_TRUE(QFile::copy(jetFixture("testV1997.mdb"), path));
    // This database stays open while the file is exchanged, so the old tables are still in use
    // when the path is opened again.
    auto before = Database::open(path);
    EXPECT_TRUE(before->tableNames().contains(QStringLiteral("Table1")));
    // Another Access file put in its place (a newer listing download).
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(jetFixture("delTestV1997.mdb"), path));
    QFile f(path);
    // ReadWrite keeps the contents; WriteOnly alone would empty the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Both copies may be made within the same tick of the file clock. A time 60 seconds ahead
    // makes the file differ from the one loaded before, however fast the test runs.
    f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    f.close();
    auto after = Database::open(path);
    EXPECT_EQ(after->tableNames(), QStringList{QStringLiteral("Table")});
}

TEST(AccessSource, AFileThatIsNeitherACatalogueNorAnAccessFileIsRefused)
{
    QTemporaryDir dir;
    QByteArray noise(8192, '\0');
    // A fixed formula in place of random numbers gives the same bytes on every run: 13, 151 and so
    // on, with values below 251.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    // One binary file and one readable listing, both named .mdb, so the extension alone must not
    // get a file accepted.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"random.mdb", noise}, {"text.mdb", "ARTIST,TITLE\r\nA,B\r\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir.filePath(QLatin1String(c.name)), c.bytes);
        EXPECT_EQ(errorNumberOf([&] { Database::open(path); }), dao::jeterr::UnrecognizedFormat);
    }
}

TEST(AccessConversion, EveryTableFieldAndValueOfTheAccessFileIsKept)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("music.mdb"));
    const qint64 rows = dao::sources::convertAccessToCatalog(jetFixture("testV1997.mdb"), target);
    EXPECT_EQ(rows, 2);
    // The target is named .mdb as well, so this answer has to depend on more than the name.
    EXPECT_FALSE(dao::sources::isAccessDatabase(target));

    // The source file is read again directly, so the converted tables are compared with what the
    // reader finds and not with fixed lists.
    dao::sources::MdbReader original(jetFixture("testV1997.mdb"));
    auto converted = Database::open(target);
    EXPECT_FALSE(converted->isReadOnly());
    EXPECT_EQ(converted->tableNames(), original.tableNames());
    for (const QString &table : original.tableNames()) {
        SCOPED_TRACE(table.toStdString());
        const dao::TableDefInfo want = original.tableDef(table);
        const dao::TableDefInfo got = converted->tableDef(table);
        EXPECT_EQ(got.fields.size(), want.fields.size());
        // A wrong field count is reported above without stopping the test, so the loop ends at the
        // shorter of the two lists.
        for (int i = 0; i < want.fields.size() && i < got.fields.size(); ++i) {
            EXPECT_EQ(got.fields[i].name, want.fields[i].name);
            EXPECT_EQ(got.fields[i].type, want.fields[i].type);
            EXPECT_EQ(got.fields[i].size, want.fields[i].size);
            EXPECT_EQ(got.fields[i].defaultValue, want.fields[i].defaultValue);
        }
        // Every index, on the same fields, unique where it was (a name used
        // by an earlier table gets the table's name in front).
        EXPECT_EQ(got.indexes.size(), want.indexes.size());
        for (const dao::IndexInfo &w : want.indexes) {
            // Indexes are matched by name because their order may differ. SQLite keeps index names
            // unique across the whole database, so if one table already has PrimaryKey, that of
            // Table2 may come back as Table2_PrimaryKey.
            const auto match = std::find_if(got.indexes.begin(), got.indexes.end(), [&](const dao::IndexInfo &g) {
                return g.name == w.name || g.name == table + QLatin1Char('_') + w.name;
            });
            // This reports a missing index but lets the test go on; the check after it keeps the
            // end iterator from being dereferenced.
            EXPECT_NE(match, got.indexes.end()) << w.name.toStdString();
            if (match == got.indexes.end())
                continue;
            EXPECT_EQ(match->fields, w.fields);
            EXPECT_EQ(match->unique, w.unique);
        }
        auto source = original.openTable(table);
        const QList<QVariantList> wantRows = readAll(*source);
        auto rs = converted->openRecordset(table);
        // Rows are paired by position, so the conversion also has to keep their order.
        for (const QVariantList &w : wantRows) {
            // If rows were lost, stop here and do not read values beyond the last record.
            ASSERT_FALSE(rs->eof());
            for (int i = 0; i < w.size(); ++i) {
                SCOPED_TRACE(want.fields[i].name.toStdString());
                const QVariant g = rs->value(i);
                // Checked apart from the value, because a Null turns into an empty text or 0 in
                // the conversions below and would pass as equal to one.
                EXPECT_EQ(g.isValid(), w[i].isValid());
                // The two sides may hold a value as different QVariant types, so both are
                // converted to the type the field calls for before they are compared.
                if (want.fields[i].type == dao::dbDate)
                    EXPECT_EQ(g.toDateTime(), w[i].toDateTime());
                else if (want.fields[i].type == dao::dbText)
                    EXPECT_EQ(g.toString(), w[i].toString());
                else if (want.fields[i].type == dao::dbBoolean)
                    EXPECT_EQ(g.toBool(), w[i].toBool());
                else
                    EXPECT_DOUBLE_EQ(g.toDouble(), w[i].toDouble());
            }
            rs->moveNext();
        }
        // Every source row has been matched by now; anything left would be a row the conversion
        // added.
        EXPECT_TRUE(rs->eof());
    }
}

TEST(AccessConversion, ConvertingInPlaceReplacesTheFileOnlyWhenDone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mdb"));
    ASSERT_TRUE(QFile::copy(jetFixture("test2V1997.mdb"), path));
    // QFile::copy carries over the permissions too, so a copy of a read-only fixture could not be
    // written to.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Source and target are the same path, so the file must be read completely before it is
    // replaced.
    dao::sources::convertAccessToCatalog(path, path);
    EXPECT_FALSE(dao::sources::isAccessDatabase(path));
    auto db = Database::open(path);
    auto rs = db->openRecordset(QStringLiteral("MSP_PROJECTS"));
    EXPECT_EQ(rs->value(QStringLiteral("PROJ_PROP_AUTHOR")).toString().size(), 348);
    EXPECT_EQ(rs->value(QStringLiteral("PROJ_OPT_CURRENCY_SYMBOL")).toString(), QString(QChar(0x00A3)));
    // Hidden files are listed too, so a working file left behind would show. This has to come
    // before x.mdb is written to the same folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.mdb")});

    // A source that is no Access file fails and leaves the target untouched.
    const QString text = writeFile(dir.filePath(QStringLiteral("x.mdb")), "not a database");
    EXPECT_EQ(errorNumberOf([&] { dao::sources::convertAccessToCatalog(text, path); }),
              dao::jeterr::UnrecognizedFormat);
    // The path still opens and holds the table from the first conversion, so the failed one did
    // not replace it.
    EXPECT_TRUE(Database::open(path)->tableNames().contains(QStringLiteral("MSP_PROJECTS")));
}

namespace {

// Sets the three properties first and refreshes last, since it is refresh that opens the source
// with them. An error from refresh passes through to the caller, which lets tests wrap the whole
// call in errorNumberOf.
std::unique_ptr<DataControl> control(const QString &folder, const QString &connect, const QString &source)
{
    auto dc = std::make_unique<DataControl>();
    dc->setDatabaseName(folder);
    dc->setConnect(connect);
    dc->setRecordSource(source);
    dc->refresh();
    return dc;
}

} // namespace

TEST(TextSource, CsvAndTsvTablesThroughTheDataControl)
{
    QTemporaryDir dir;
    // The quoted fields hold a comma of their own: "Smith, Bob" is one value, so its line has four
    // fields and not five.
    writeFile(dir.filePath(QStringLiteral("Listing.csv")), "Artist,Title,ID,Track\r\n"
                                                           "\"Smith, Bob\",Alpha,A12,1\r\n"
                                                           "Jones,\"Beta, Gamma\",B7,2\r\n"
                                                           "Adams,Delta,A12,3\r\n");
    writeFile(dir.filePath(QStringLiteral("promo.txt")), "Artist\tTitle\tBPM\nAnn\tOne, Two\t120.5\n");

    // The # stands for the dot of the file name, and letter case does not matter: listing#csv
    // finds Listing.csv.
    auto dc = control(dir.path(), QStringLiteral("Text;"), QStringLiteral("listing#csv"));
    Recordset *rs = dc->recordset();
    EXPECT_EQ(column(*rs, QStringLiteral("artist")), (QStringList{"Smith, Bob", "Jones", "Adams"}));

    dc->setRecordSource(QStringLiteral("SELECT * FROM [listing#csv] WHERE ID = 'A12' ORDER BY Artist"));
    dc->refresh();
    EXPECT_EQ(column(*dc->recordset(), QStringLiteral("Artist")), (QStringList{"Adams", "Smith, Bob"}));
    // Sorted by artist, "Smith, Bob" is last, and its Track is 1. The column call left the cursor
    // at EOF, so it has to be moved back onto a record.
    dc->recordset()->moveLast();
    EXPECT_EQ(dc->recordset()->value(QStringLiteral("track")).toInt(), 1);
    EXPECT_TRUE(dc->database()->isReadOnly());

    // The listing's own path given as the database stands for its folder.
    auto byFile = control(dir.filePath(QStringLiteral("Listing.csv")), QStringLiteral("Text;"),
                          QStringLiteral("Listing#csv"));
    byFile->recordset()->moveLast();
    EXPECT_EQ(byFile->recordset()->recordCount(), 3);

    // promo.txt is separated by tabs, so the comma in "One, Two" is ordinary text and needs no
    // quotes.
    auto tsv = control(dir.path(), QStringLiteral("Text;HDR=Yes;"), QStringLiteral("SELECT Title, BPM FROM [promo#txt]"));
    EXPECT_EQ(tsv->recordset()->value(QStringLiteral("Title")).toString(), QStringLiteral("One, Two"));
    EXPECT_DOUBLE_EQ(tsv->recordset()->value(QStringLiteral("BPM")).toDouble(), 120.5);
    EXPECT_EQ(errorNumberOf([&] { tsv->database()->execute(QStringLiteral("DELETE * FROM [promo#txt]")); }),
              dao::jeterr::ReadOnly);
}

TEST(TextSource, AFileRewrittenBetweenRefreshesIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath(QStringLiteral("work.csv")), "ID,N\r\nA,1\r\n");
    auto dc = control(dir.path(), QStringLiteral("Text;"), QStringLiteral("work#csv"));
    EXPECT_EQ(column(*dc->recordset(), QStringLiteral("ID")), QStringList{QStringLiteral("A")});
    writeFile(path, "ID,N\r\nB,1\r\nC,2\r\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Moves the file time on, so that a rewrite within the same clock tick as the first one still
    // counts as a change.
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    // None of the control's properties were changed; the refresh by itself has to notice the new
    // file.
    dc->refresh();
    EXPECT_EQ(column(*dc->recordset(), QStringLiteral("ID")), (QStringList{"B", "C"}));

    QFile::remove(path);
    EXPECT_NE(errorNumberOf([&] { dc->refresh(); }), 0); // not the rows of a file that is gone
    // The plain name without #csv matches no file in the folder, which is now empty, and gives the
    // error for an unknown table.
    dc->setRecordSource(QStringLiteral("work"));
    EXPECT_EQ(errorNumberOf([&] { dc->refresh(); }), dao::jeterr::InputTableNotFound);
}

TEST(TextSource, ConnectOptionsNameTheFolderAndTellWhetherTheFirstLineHoldsNames)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("ids.csv")), "A12,Smith\r\nB7,Jones\r\n");
    // The database name is left empty here, so the folder can only come from DATABASE= in the
    // connect string.
    auto named = control(QString(), QStringLiteral("Text;DATABASE=") + dir.path() + QLatin1Char(';'),
                         QStringLiteral("ids#csv"));
    // Without an HDR option the first line is taken as field names, so "A12" becomes the name of
    // the first field.
    EXPECT_EQ(named->recordset()->field(0).name, QStringLiteral("A12"));
    // With HDR=NO the same line is data: the fields are called F1 and F2, and "A12" is the first
    // value.
    auto rows = control(dir.path(), QStringLiteral("Text;HDR=NO;"), QStringLiteral("SELECT F1, F2 FROM [ids#csv]"));
    EXPECT_EQ(column(*rows->recordset(), QStringLiteral("F1")), (QStringList{"A12", "B7"}));
}

TEST(TextSource, MissingFolderOrTableIsAnError)
{
    QTemporaryDir dir;
    // A folder that does not exist, then an existing folder without the file. Only the fact of an
    // error is required, not its number.
    EXPECT_NE(errorNumberOf([&] { control(dir.filePath(QStringLiteral("nope")), QStringLiteral("Text;"), QStringLiteral("a#csv")); }),
              0);
    EXPECT_NE(errorNumberOf([&] { control(dir.path(), QStringLiteral("Text;"), QStringLiteral("absent#csv")); }), 0);
}

TEST(DbaseSource, DiscDataThroughTheDataControl)
{
    QTemporaryDir dir;
    // The file is named DiscData.DBF but asked for as DISCDATA below, so the lookup has to ignore
    // letter case.
    DBFHandle h = DBFCreate(QFile::encodeName(dir.filePath(QStringLiteral("DiscData.DBF"))).constData());
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "DISC", FTString, 6, 0);
    DBFAddField(h, "TITLE", FTString, 30, 0);
    // The native types are given by their dBASE letters: D is a date of eight digits, L a single
    // character.
    DBFAddNativeFieldType(h, "ISSUED", 'D', 8, 0);
    DBFAddNativeFieldType(h, "CLEAN", 'L', 1, 0);
    // Disc 0101 appears twice, with Zeta stored before Alpha, so the sorted query below has to
    // change their order.
    const char *discs[] = {"0101", "0101", "0102", "0103"};
    const char *titles[] = {"Zeta", "Alpha", "Deleted", "Gamma"};
    for (int r = 0; r < 4; ++r) {
        DBFWriteStringAttribute(h, r, 0, discs[r]);
        DBFWriteStringAttribute(h, r, 1, titles[r]);
        char date[] = "20010203";
        // Stores the eight characters as they are, year first: 20010203 is 3 February 2001.
        DBFWriteAttributeDirectly(h, r, 2, date);
        // Records 1 and 3 get T, records 0 and 2 get F; the first record is read back as False
        // below.
        DBFWriteLogicalAttribute(h, r, 3, r % 2 ? 'T' : 'F');
    }
    // dBASE only flags a deleted record and leaves it in the file, so the reader has to skip the
    // third one, disc 0102.
    DBFMarkRecordDeleted(h, 2, 1);
    // Closing writes out what the library still holds, so it has to come before the file is opened
    // through the control.
    DBFClose(h);

    auto dc = control(dir.path(), QStringLiteral("dBASE III;"), QStringLiteral("DISCDATA"));
    EXPECT_EQ(column(*dc->recordset(), QStringLiteral("disc")), (QStringList{"0101", "0101", "0103"}));
    // The column call ended at EOF, so go back to the first record before reading its date and
    // flag.
    dc->recordset()->moveFirst();
    EXPECT_EQ(dc->recordset()->value(QStringLiteral("issued")).toDateTime().date(), QDate(2001, 2, 3));
    EXPECT_EQ(dc->recordset()->value(QStringLiteral("CLEAN")), QVariant(false));

    dc->setRecordSource(QStringLiteral("SELECT * FROM DISCDATA WHERE DISC = '0101' ORDER BY TITLE"));
    dc->refresh();
    EXPECT_EQ(column(*dc->recordset(), QStringLiteral("TITLE")), (QStringList{"Alpha", "Zeta"}));
}
