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

TEST_F(ReadRows, SortedRowsChangedOrDeletedKeepTheKeysetsOrder)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC ORDER BY [Artist], [ID]"));
    QStringList before;
    rs->readRows([&](const QVariantList &values) {
        before << values[0].toString();
        return true;
    });
    rs->moveFirst();
    // A change that would sort the row elsewhere, and a row added since:
    // the rows stay those of the keyset, in its order, with today's values.
    db->execute(QStringLiteral("UPDATE MUSIC SET [Artist] = 'AAAA first now' WHERE [ID] = '") + before.last()
                + QStringLiteral("'"));
    db->execute(QStringLiteral("INSERT INTO MUSIC ([ID], [Artist]) VALUES ('Z99', 'AAA')"));
    QStringList ids, artists;
    rs->readRows([&](const QVariantList &values) {
        ids << values[0].toString();
        artists << values[2].toString();
        return true;
    });
    EXPECT_EQ(ids, before);
    EXPECT_EQ(artists.last(), QStringLiteral("AAAA first now"));
    EXPECT_TRUE(rs->eof());

    rs->moveFirst();
    db->execute(QStringLiteral("DELETE FROM MUSIC WHERE [ID] = '") + before[1] + QStringLiteral("'"));
    int seen = 0;
    EXPECT_EQ(errorOf([&] { rs->readRows([&](const QVariantList &) { return ++seen, true; }); }), 3167);
    EXPECT_EQ(seen, 1);
}

TEST_F(ReadRows, ReadingFromARowLeavesTheCurrentRecordAndReadsADeletedRowAsNulls)
{
    for (const char *source : {"SELECT * FROM MUSIC", "SELECT * FROM MUSIC ORDER BY [BPM] DESC, [ID]",
                               "SELECT DISTINCT [Artist] FROM MUSIC"}) {
        SCOPED_TRACE(source);
        auto rs = db->openRecordset(QString::fromUtf8(source));
        auto walked = db->openRecordset(QString::fromUtf8(source));
        const QList<QVariantList> all = walk(*walked);
        rs->moveNext();
        const QVariant current = rs->value(0);
        QList<QVariantList> rows;
        rs->readRowsAt(0, [&](const QVariantList &values) {
            rows << values;
            return true;
        });
        EXPECT_EQ(rows, all);
        rows.clear();
        rs->readRowsAt(2, [&](const QVariantList &values) {
            rows << values;
            return rows.size() < 3;
        });
        EXPECT_EQ(rows, all.mid(2, 3));
        EXPECT_EQ(rs->absolutePosition(), 1);
        EXPECT_EQ(rs->value(0), current);
    }

    auto rs = db->openRecordset(QStringLiteral("SELECT [ID], [Artist] FROM MUSIC ORDER BY [Artist], [ID]"));
    rs->moveLast();
    const QVariant third = rs->valueAt(2, 0);
    db->execute(QStringLiteral("DELETE FROM MUSIC WHERE [ID] = '") + third.toString() + QStringLiteral("'"));
    QList<QVariantList> rows;
    rs->readRowsAt(0, [&](const QVariantList &values) {
        rows << values;
        return true;
    });
    ASSERT_EQ(rows.size(), rs->fullCount());
    EXPECT_EQ(rows[2], (QVariantList{QVariant(), QVariant()}));
    EXPECT_EQ(rows[3][0], rs->valueAt(3, 0));
}

// Some fields only: the values of those fields, in the order asked, as the
// whole rows give them (by the fields' kinds, or as the file holds them),
// from any row on, without moving the current record; a field past the end
// is 3265.
TEST_F(ReadRows, ReadingSomeFieldsGivesThoseOfTheWholeRows)
{
    for (const char *source :
         {"SELECT * FROM MUSIC", "SELECT * FROM MUSIC ORDER BY [BPM] DESC, [ID]", "SELECT * FROM MUSIC WHERE [BPM] > 100",
          "SELECT DISTINCT [Artist], [BPM] FROM MUSIC", "SELECT DISTINCT [Played], [dateadded] FROM MUSIC"}) {
        SCOPED_TRACE(source);
        auto rs = db->openRecordset(QString::fromUtf8(source));
        // Played and dateadded: a Yes/No and a date, which their kinds turn.
        const QList<int> fields = rs->fieldCount() > 2 ? QList<int>{5, 2, 4, 0} : QList<int>{1, 0};
        QList<QVariantList> byKind;
        QList<QVariantList> asStored;
        for (auto walked = db->openRecordset(QString::fromUtf8(source)); !walked->eof(); walked->moveNext()) {
            QVariantList kind;
            QVariantList stored;
            for (const int f : fields) {
                kind << walked->value(f);
                stored << walked->fileValue(f);
            }
            byKind << kind;
            asStored << stored;
        }
        if (!rs->eof())
            rs->moveNext();
        const int position = rs->absolutePosition();
        for (const dao::ValuesAs as : {dao::ValuesAs::Kind, dao::ValuesAs::File}) {
            const QList<QVariantList> &expected = as == dao::ValuesAs::Kind ? byKind : asStored;
            for (const int first : {0, 1}) {
                SCOPED_TRACE(testing::Message() << (as == dao::ValuesAs::Kind ? "kind" : "file") << " from " << first);
                QList<QVariantList> rows;
                rs->readFieldsAt(first, fields, as, [&](const QVariantList &values) {
                    rows << values;
                    return true;
                });
                EXPECT_EQ(rows, expected.mid(first));
            }
        }
        EXPECT_EQ(rs->absolutePosition(), position);
        EXPECT_EQ(errorOf([&] {
                      rs->readFieldsAt(0, {rs->fieldCount()}, dao::ValuesAs::Kind,
                                       [](const QVariantList &) { return true; });
                  }),
                  3265);
        // Where a Yes/No is read the two readings differ, so each is told
        // apart from the other.
        if (fields.contains(4) || QByteArray(source).contains("[Played]")) {
            EXPECT_NE(byKind, asStored);
        }
    }
}

} // namespace
