// SPDX-License-Identifier: GPL-3.0-or-later
// Row-by-row writes through a recordset: what reaches the file for every kind
// of value, the errors a value gets, walks that change several column sets,
// and a walk that fails half-way.
#include "CatalogueFixture.h"
#include "PlainSqlite.h"

#include <optional>

namespace {

// One value written to one field and what must come of it. In the table, stored is nullptr exactly
// where error is not 0.
struct StoreCase {
    const char *field;
    QVariant value;
    const char *stored; // typeof|value as the sqlite3 shell shows them; nullptr: refused
    int error;
};

// The cases run in this order against the same row, so each starts from what the last accepted one
// left. Among the rules pinned: Null is stored but an empty text is refused, True is kept as -1, a
// date becomes text with a midnight time, 3/15/2003 is read month first, and a price is rounded to
// four decimals.
const StoreCase kStores[] = {
    {"Artist", QStringLiteral("Björk"), "text|Björk", 0},
    {"Artist", QStringLiteral("It's"), "text|It's", 0},
    {"Artist", QVariant(), "null|NULL", 0},
    {"Artist", QStringLiteral(""), nullptr, dao::jeterr::ZeroLengthNotAllowed},
    {"Artist", QString(51, QLatin1Char('x')), nullptr, dao::jeterr::FieldTooSmall},
    {"BPM", 128, "integer|128", 0},
    {"BPM", QStringLiteral("131"), "integer|131", 0},
    {"BPM", QStringLiteral("fast"), nullptr, dao::jeterr::DataTypeConversion},
    {"BPM", QVariant(), "null|NULL", 0},
    {"Played", true, "integer|-1", 0},
    {"Played", false, "integer|0", 0},
    {"dateadded", QDate(2004, 2, 29), "text|2004-02-29 00:00:00", 0},
    {"dateadded", QStringLiteral("3/15/2003"), "text|2003-03-15 00:00:00", 0},
    {"dateadded", QStringLiteral("someday"), nullptr, dao::jeterr::DataTypeConversion},
    {"Price", 1.23456, "real|1.2346", 0},
    {"Notes", QStringLiteral("0012"), "text|0012", 0},
};

class RecordsetWritesTest : public CatalogueTest {
protected:
    // Reads through a plain SQLite connection, so the check does not lean on the conversions under
    // test. typeof tells the integer 131 from the text "131", which would print alike. If no row
    // has the ID, the result is an empty string.
    QString stored(const QString &field, const QString &id)
    {
        return plain::rows(m_path, QStringLiteral("SELECT typeof(%1), %1 FROM MUSIC WHERE ID = '%2'").arg(field, id))
            .value(0);
    }
};

TEST_F(RecordsetWritesTest, EditAndAddStoreEachKindAsTheFileKeepsIt)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC ORDER BY [ID]"));
    int added = 0;
    for (const StoreCase &c : kStores) {
        const QString field = QString::fromUtf8(c.field);
        // The same value through an edit of an existing row and a new row.
        rs->moveFirst();
        // Kept for the refused cases. When "fast" is refused for BPM, for example, this is
        // "integer|131" from the case before.
        const QString before = stored(field, QStringLiteral("A01"));
        rs->edit();
        EXPECT_EQ(errorOf([&] { rs->setValue(field, c.value); }), c.error) << c.field << " " << c.stored;
        // update runs even when the value was refused. The edit then holds no change, and writing
        // it must leave the field as it was.
        rs->update();
        // Counting up gives every case an ID of its own, N1, N2 and so on, so each lookup finds
        // just the row that case added.
        const QString newId = QStringLiteral("N%1").arg(++added);
        rs->addNew();
        rs->setValue(QStringLiteral("ID"), newId);
        // The error is caught and dropped, having been checked on the edit above; the new row is
        // then written without the refused value.
        errorOf([&] { rs->setValue(field, c.value); });
        rs->update();
        if (c.stored) {
            EXPECT_EQ(stored(field, QStringLiteral("A01")), QString::fromUtf8(c.stored)) << c.field;
            EXPECT_EQ(stored(field, newId), QString::fromUtf8(c.stored)) << c.field;
        } else {
            EXPECT_EQ(stored(field, QStringLiteral("A01")), before) << "a refused value changes nothing";
        }
    }
}

// The set of changed columns differs from row to row. A write that reused the columns or values of
// the row before would show up as a wrong value in the full listing at the end.
TEST_F(RecordsetWritesTest, AWalkChangingDifferentCategoriesOnEachRowWritesEachRowItsOwn)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT [ID],[Artist],[BPM],[Played] FROM MUSIC ORDER BY [ID]"));
    dao::Transaction t(*db);
    int n = 0;
    while (!rs->eof()) {
        rs->edit();
        // The rows take turns: n = 0, 3, 6 change only Artist, n = 1, 4 only BPM, and n = 2, 5
        // three columns, set in another order than the SELECT lists them.
        switch (n % 3) {
        case 0:
            rs->setValue(QStringLiteral("Artist"), QStringLiteral("First %1").arg(n));
            break;
        case 1:
            rs->setValue(QStringLiteral("BPM"), 100 + n);
            break;
        default:
            rs->setValue(QStringLiteral("BPM"), 200 + n);
            rs->setValue(QStringLiteral("Artist"), QStringLiteral("Both %1").arg(n));
            rs->setValue(QStringLiteral("Played"), true);
            break;
        }
        rs->update();
        rs->moveNext();
        ++n;
    }
    t.commit();
    // Columns not set must keep their old values: B02 (n = 3) becomes "First 3" but stays at 72,
    // while C01 (n = 4) gets 104 and is still Ärzte.
    EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT ID, Artist, BPM, Played FROM MUSIC ORDER BY ID")),
              QStringList({"A01|First 0|120|-1", "A02|The Beatles|101|0", "B01|Both 2|202|-1", "B02|First 3|72|0",
                           "C01|Ärzte|104|0", "C02|Both 5|205|-1", "D01|First 6|140|0"}));
}

TEST_F(RecordsetWritesTest, ASchemaChangeInsideAWalkIsSeenByItsNextWrite)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT [ID],[Artist] FROM MUSIC"));
    dao::Transaction t(*db);
    // The first add succeeds under the old schema, so anything the recordset remembers about the
    // table is in place before the table changes.
    rs->addNew();
    rs->setValue(0, QStringLiteral("E01"));
    rs->update();
    dao::FieldInfo mood = field("Mood", dao::dbText, 20);
    // The new field is not among the two this recordset selects, yet its rule must hold for the
    // next row added.
    mood.required = true;
    db->appendField(QStringLiteral("MUSIC"), mood);
    rs->addNew();
    rs->setValue(0, QStringLiteral("E02"));
    EXPECT_EQ(errorOf([&] { rs->update(); }), dao::jeterr::RequiredField);
    // The refused row is still pending after the error, so it is dropped before the commit; only
    // E01 may reach the file.
    rs->cancelUpdate();
    t.commit();
    EXPECT_EQ(column(QStringLiteral("SELECT [ID] FROM MUSIC WHERE [ID] LIKE 'E*'")), QStringList{"E01"});
}

TEST_F(RecordsetWritesTest, AWalkThatFailsHalfWayKeepsTheRowsBeforeIt)
{
    dao::IndexInfo unique;
    unique.name = QStringLiteral("ByTitle");
    unique.fields = QStringList{QStringLiteral("Song_Title")};
    unique.unique = true;
    db->createIndex(QStringLiteral("MUSIC"), unique);
    // Without a transaction each update stands on its own. Inside one, the failed update must be
    // undone alone, leaving the four before it to be committed.
    for (const bool inTransaction : {false, true}) {
        // Every title becomes "Same <n div 4>": the fifth row collides with the first.
        auto rs = db->openRecordset(QStringLiteral("SELECT [ID],[Song_Title] FROM MUSIC ORDER BY [ID]"));
        // Being optional, the transaction exists only on the second pass. It has to outlive the
        // loop, since leaving its scope uncommitted would roll the rows back.
        std::optional<dao::Transaction> t;
        if (inTransaction)
            t.emplace(*db);
        // The second pass needs other titles, because those of the first are still in the table
        // under the unique index.
        const QString prefix = inTransaction ? QStringLiteral("Again") : QStringLiteral("Same");
        int failedAt = -1;
        for (int n = 0; !rs->eof(); ++n, rs->moveNext()) {
            rs->edit();
            // The rows n = 0 to 3 get the numbers 0 to 3; n = 4 gets 0 again, the title the first
            // row already has.
            rs->setValue(1, QStringLiteral("%1 %2").arg(prefix).arg(n < 4 ? n : 0));
            const int err = errorOf([&] { rs->update(); });
            if (err) {
                EXPECT_EQ(err, 3022);
                failedAt = n;
                rs->cancelUpdate();
                break;
            }
        }
        if (t)
            t->commit(); // what was done before the failure is kept
        EXPECT_EQ(failedAt, 4);
        EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT Song_Title FROM MUSIC WHERE Song_Title LIKE '%1 %' "
                                                      "ORDER BY ID").arg(prefix)),
                  QStringList({prefix + " 0", prefix + " 1", prefix + " 2", prefix + " 3"}));
        // The fifth row, where the walk stopped, keeps the title it had before.
        EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT Song_Title FROM MUSIC WHERE ID = 'C01'")),
                  QStringList{QStringLiteral("Ölgemälde")});
        // The recordset goes on writing after the failure.
        rs->moveLast();
        // The new title is unique, so an error here could only come from state left over by the
        // failed write. On the second pass the transaction is already committed and this write
        // stands alone.
        rs->edit();
        rs->setValue(1, prefix + QStringLiteral(" last"));
        EXPECT_EQ(errorOf([&] { rs->update(); }), 0);
    }
}

} // namespace
