// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a recordset's rows in one pass gives exactly the rows and values
// a walk with moveNext gives, from wherever the walk stands.

#include "CatalogueFixture.h"

namespace {

class ReadRows : public CatalogueTest {
protected:
    // Every value of every row from the current record on, by a walk.
    static QList<QVariantList> walk(dao::Recordset &rs)
    {
        QList<QVariantList> rows;
        while (!rs.eof()) {
            QVariantList row;
            for (int k = 0; k < rs.fieldCount(); ++k)
                row << rs.value(k);
            rows << row;
            rs.moveNext();
        }
        return rows;
    }

    static QList<QVariantList> read(dao::Recordset &rs, int stopAfter = -1)
    {
        QList<QVariantList> rows;
        rs.readRows([&](const QVariantList &values) {
            rows << values;
            return int(rows.size()) != stopAfter;
        });
        return rows;
    }
};

TEST_F(ReadRows, SameRowsAndValuesAsAWalk)
{
    const char *const sources[] = {
        "MUSIC",
        "SELECT * FROM MUSIC",
        "SELECT [Artist],[dateadded],[Played],[Price] FROM MUSIC WHERE [BPM] > 100",
        "SELECT * FROM MUSIC WHERE [Artist] LIKE '*ARZ*'",
        "SELECT * FROM MUSIC ORDER BY [BPM] DESC",
        "SELECT DISTINCT [Artist] FROM MUSIC",
        "SELECT * FROM MUSIC WHERE [ID] = 'none'",
    };
    for (const char *source : sources) {
        SCOPED_TRACE(source);
        auto walked = db->openRecordset(QString::fromUtf8(source));
        auto readAll = db->openRecordset(QString::fromUtf8(source));
        EXPECT_EQ(read(*readAll), walk(*walked));
        EXPECT_TRUE(readAll->eof());
        // From the middle, and stopping early: the current record is the
        // row where the reading stopped.
        auto middle = db->openRecordset(QString::fromUtf8(source));
        auto middleWalk = db->openRecordset(QString::fromUtf8(source));
        if (middle->eof())
            continue;
        middle->moveNext();
        middleWalk->moveNext();
        EXPECT_EQ(read(*middle, 2), walk(*middleWalk).mid(0, 2));
        if (!middle->eof()) {
            const QVariant id = middle->value(0);
            middle->moveNext();
            EXPECT_NE(middle->eof() ? QVariant() : middle->value(0), id);
        }
    }
}

TEST_F(ReadRows, RowsChangedOrDeletedAfterTheKeysetWasRead)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC"));
    ASSERT_EQ(rs->fullCount(), 7);
    db->execute(QStringLiteral("UPDATE MUSIC SET [Artist] = 'Changed' WHERE [ID] = 'A02'"));
    db->execute(QStringLiteral("INSERT INTO MUSIC ([ID]) VALUES ('Z99')"));
    QStringList artists;
    rs->readRows([&](const QVariantList &values) {
        artists << values[2].toString();
        return true;
    });
    EXPECT_EQ(artists.size(), 7); // the keyset's rows, not the row added since
    EXPECT_EQ(artists[1], QStringLiteral("Changed"));

    auto gone = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC"));
    ASSERT_EQ(gone->fullCount(), 8);
    db->execute(QStringLiteral("DELETE FROM MUSIC WHERE [ID] = 'B01'"));
    int seen = 0;
    EXPECT_EQ(errorOf([&] { gone->readRows([&](const QVariantList &) { return ++seen, true; }); }), 3167);
    EXPECT_EQ(seen, 2);
}

} // namespace
