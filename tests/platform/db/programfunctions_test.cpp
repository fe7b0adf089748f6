// SPDX-License-Identifier: GPL-3.0-or-later
// Functions of the program's own on a catalogue's connection, and changes run
// over ranges of row ids that serve their caller from inside the statement.
#include "CatalogueFixture.h"
#include "PlainSqlite.h"

namespace {

// The test's own rule: texts shouted, Null left alone, and a value it cannot
// take refused as the engine refuses a value too long.
QVariant shout(const QVariantList &args)
{
    const QVariant &v = args.value(0);
    if (!v.isValid())
        return {};
    if (v.toString() == QLatin1String("Various"))
        throw corvane::Error(dao::jeterr::FieldTooSmall, QStringLiteral("Too long to shout."));
    return v.toString().toUpper() + QLatin1Char('!');
}

class ProgramFunctionsTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        db->registerFunction(QStringLiteral("Shout"), 1, shout);
    }
    QStringList artists() { return plain::rows(m_path, QStringLiteral("SELECT Artist FROM MUSIC ORDER BY rowid")); }
};

TEST_F(ProgramFunctionsTest, AnUpdateOverARangeChangesOnlyTheRowsOfThatRangeThatMatch)
{
    EXPECT_EQ(db->rowIdRange(QStringLiteral("music")).first, 1);
    EXPECT_EQ(db->rowIdRange(QStringLiteral("music")).last, 7);
    // The condition's OR must not reach past the range.
    const QString update =
        QStringLiteral("UPDATE [MUSIC] SET [Artist] = Shout([Artist]) WHERE [BPM] > 100 OR [BPM] Is Null");
    EXPECT_EQ(db->executeOnRows(update, 1, 3).changed, 2);
    EXPECT_EQ(artists(), QStringList({"THE BEATLES!", "The Beatles", "QUEEN!", "queen", "Ärzte", "ÄRZTE", "Various"}));
    EXPECT_EQ(db->executeOnRows(update, 4, 6).changed, 2);
    EXPECT_EQ(artists(), QStringList({"THE BEATLES!", "The Beatles", "QUEEN!", "queen", "ÄRZTE!", "ÄRZTE!", "Various"}));
    // Without a condition, and with a Null the rule leaves alone.
    db->execute(QStringLiteral("UPDATE MUSIC SET [Artist] = Null WHERE [ID] = 'A02'"));
    EXPECT_EQ(db->executeOnRows(QStringLiteral("UPDATE MUSIC SET [Song_Title] = Shout([Song_Title]);"), 2, 2).changed, 1);
    EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT Artist, Song_Title FROM MUSIC WHERE rowid = 2")),
              QStringList{"NULL|IT'S ONLY LOVE!"});
    EXPECT_EQ(db->recordsAffected(), 1);
}

TEST_F(ProgramFunctionsTest, TheCallerIsServedDuringTheStatementAndAStopEndsTheRangeWhole)
{
    {
        dao::Transaction t(*db);
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (int i = 0; i < 20000; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), QStringLiteral("X%1").arg(i));
            rs->setValue(QStringLiteral("Artist"), QStringLiteral("artist %1").arg(i));
            rs->update();
        }
        t.commit();
    }
    const QString update = QStringLiteral("UPDATE MUSIC SET [Artist] = Shout([Artist]) WHERE [ID] LIKE 'X*'");
    const auto all = db->rowIdRange(QStringLiteral("MUSIC"));
    int calls = 0;
    int refused = 0;
    dao::Transaction t(*db);
    const auto run = db->executeOnRows(update, all.first, all.last, [&] {
        ++calls;
        // The window's events may want the catalogue: not while the statement runs.
        refused = errorOf([&] { db->openRecordset(QStringLiteral("SELECT * FROM MUSIC")); });
        return calls < 3;
    }, 0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(refused, dao::jeterr::LockedFile);
    EXPECT_TRUE(run.stopAsked);
    EXPECT_EQ(run.changed, 20000); // the range ended whole
    t.commit();                    // and the transaction around it is intact
    EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT count(*) FROM MUSIC WHERE Artist LIKE 'ARTIST %!' "
                                                  "COLLATE BINARY")),
              QStringList{"20000"});
    // The connection is free again.
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'X7'")), QStringList{"X7"});
}

TEST_F(ProgramFunctionsTest, AFailingRuleReachesTheCallerAsItsOwnErrorAndEarlierRangesStay)
{
    dao::Transaction t(*db);
    const QString update = QStringLiteral("UPDATE MUSIC SET [Artist] = Shout([Artist])");
    EXPECT_EQ(db->executeOnRows(update, 1, 4).changed, 4);
    try {
        db->executeOnRows(update, 5, 7); // 'Various' is the seventh row
        ADD_FAILURE() << "no error";
    } catch (const corvane::Error &e) {
        EXPECT_EQ(e.number(), dao::jeterr::FieldTooSmall);
        EXPECT_EQ(e.description(), QStringLiteral("Too long to shout."));
    }
    // The failed statement is undone whole; the transaction and the ranges before it are not.
    EXPECT_TRUE(db->inTransaction());
    t.commit();
    EXPECT_EQ(artists(), QStringList({"THE BEATLES!", "THE BEATLES!", "QUEEN!", "QUEEN!", "Ärzte", "ÄRZTE", "Various"}));
}

TEST_F(ProgramFunctionsTest, NamesOfTheEngineAreRefusedAndTheFileGainsNothing)
{
    for (const char *bad : {"jet_val", "Like", "UCase", "Mid", "1st", "two words", "a;b", ""})
        EXPECT_EQ(errorOf([&] { db->registerFunction(QString::fromUtf8(bad), 1, shout); }), dao::jeterr::InvalidName)
            << bad;
    EXPECT_EQ(errorOf([&] { db->executeOnRows(QStringLiteral("DELETE * FROM MUSIC"), 1, 7); }), 3129);
    EXPECT_EQ(errorOf([&] { db->executeOnRows(QStringLiteral("UPDATE Songs SET [A] = 1"), 1, 7); }),
              dao::jeterr::InputTableNotFound);
    db->executeOnRows(QStringLiteral("UPDATE MUSIC SET [Artist] = Shout([Artist]) WHERE [ID] = 'A01'"), 1, 7);
    // The shell reads the file whole and finds nothing of ours in its schema.
    EXPECT_EQ(plain::rows(m_path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%shout%'")),
              QStringList{"0"});
    // Nor can anything kept in the file call it.
    EXPECT_NE(errorOf([&] { db->execute(QStringLiteral("CREATE VIEW Loud AS SELECT Shout(Artist) FROM MUSIC")); }),
              0);
}

TEST_F(ProgramFunctionsTest, ASortedSearchOnTheProgramsFunctionIsSortedOnItsOwnConnection)
{
    // The background read of a sorted result has no such function: the
    // program's connection sorts it instead, with the same answer.
    {
        dao::Transaction t(*db);
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (int i = 0; i < 600; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), QStringLiteral("Y%1").arg(i, 3, 10, QLatin1Char('0')));
            rs->setValue(QStringLiteral("Song_Title"), i % 2 ? QStringLiteral("odd") : QStringLiteral("even"));
            rs->update();
        }
        t.commit();
    }
    auto rs = db->openRecordset(QStringLiteral("SELECT [ID] FROM MUSIC WHERE Shout([Song_Title]) = 'ODD!' ORDER BY [ID] DESC"));
    EXPECT_EQ(rs->fullCount(), 300);
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Y599"));
    rs->moveLast();
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Y001"));
}

} // namespace
