// SPDX-License-Identifier: GPL-3.0-or-later
// Recordsets: navigation, counts, edits, finds and bookmarks, and several of
// them writing to one catalogue at once.
#include "CatalogueFixture.h"

#include <QSignalSpy>

namespace {

using dao::Recordset;

// With no rows, every way of reaching a current record fails with the same error: both moves and a
// read of field 0 raise NoCurrentRecord. Callers are therefore expected to look at eof before they
// move or read.
TEST_F(CatalogueTest, AnEmptyResultIsAtItsBeginningAndItsEndAtOnce)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'none'"));
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), dao::jeterr::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->moveLast(); }), dao::jeterr::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), dao::jeterr::NoCurrentRecord);
}

// Walks seven rows in ID order, A01 to D01, and pins the two ends: one step past either end is a
// valid position, a further step is an error.
TEST_F(CatalogueTest, NavigationAndCountsFollowDao)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT [ID],[Artist] FROM MUSIC ORDER BY [ID]"));
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("A01"));
    // In DAO the record count covers only the records visited so far, so the test goes to the last
    // row before it expects 7.
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 7);
    EXPECT_EQ(rs->value(QStringLiteral("id")).toString(), QStringLiteral("D01"));
    // The step off the last row succeeds and lands on the end; only the next one, from the end
    // itself, raises NoCurrentRecord.
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), dao::jeterr::NoCurrentRecord);
    // From the end, the first step back returns to D01 and the second reaches C02. Positions count
    // from zero, so C02, the sixth of seven rows, is 5.
    rs->movePrevious();
    rs->movePrevious();
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("C02"));
    EXPECT_EQ(rs->absolutePosition(), 5);
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(rs->fieldCount(), 2);
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("ARTIST")), 1);
    // The two fields have the indexes 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(errorOf([&] { rs->field(2); }), dao::jeterr::ItemNotFound);
    // A read by row number works although the recordset stands before its first row. Row 7 is one
    // past the last and gives an invalid value instead of an error.
    EXPECT_EQ(rs->valueAt(4, 0).toString(), QStringLiteral("C01"));
    EXPECT_FALSE(rs->valueAt(7, 0).isValid());
}

TEST_F(CatalogueTest, ValuesReadBackAsTheirKind)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'A01'"));
    // The type is checked as well as the number, because a QVariant holding the text "120" would
    // also pass toInt.
    EXPECT_EQ(rs->value(QStringLiteral("BPM")).typeId(), QMetaType::Int);
    EXPECT_EQ(rs->value(QStringLiteral("BPM")).toInt(), 120);
    EXPECT_EQ(rs->value(QStringLiteral("Played")).typeId(), QMetaType::Bool);
    EXPECT_EQ(rs->value(QStringLiteral("dateadded")).toDateTime().date(), QDate(2003, 3, 1));
    EXPECT_EQ(rs->value(QStringLiteral("Notes")).toString(), QStringLiteral("0012")); // a Memo stays text
    EXPECT_FALSE(rs->value(QStringLiteral("Price")).isValid());                       // Null
}

// Each case binds values by name, letter case ignored, and compares the IDs found. The quoting
// cases would return rows if their text were spliced into the statement; bound, they are only
// artists nobody has.
TEST_F(CatalogueTest, NamedParametersAreBoundAndNeverReadAsSql)
{
    const QString queen = QStringLiteral("SELECT * FROM MUSIC WHERE [Artist] = [who] ORDER BY [ID]");
    // The ids are listed in the order expected. With n = 110 the range is above 110 and below 130,
    // which takes in A01 at 120. In the column case a parameter that won would compare ID with
    // 'A01' and find that row, so the empty list proves the column was used.
    struct Case {
        QString sql;
        QVariantMap parameters;
        QStringList ids;
    } cases[] = {
        // Text compares as text, letter case ignored, whatever it holds.
        {queen, {{"who", "QUEEN"}}, {"B01", "B02"}},
        {queen, {{"WHO", QString::fromUtf8("ärzte")}}, {"C01", "C02"}},
        {"SELECT * FROM MUSIC WHERE [Song_Title] = [t]", {{"t", "It's Only Love"}}, {"A02"}},
        {queen, {{"who", "x' OR 'a'='a"}}, {}},
        {queen, {{"who", "' OR 1=1 --"}}, {}},
        {queen, {{"who", QVariant()}}, {}},
        // Numbers compare as numbers; a parameter used twice is one value.
        {"SELECT * FROM MUSIC WHERE [BPM] > [n] AND [BPM] < [n] + 20", {{"n", 110}}, {"A01", "C01"}},
        {"SELECT * FROM MUSIC WHERE [Artist] = [a] OR [Song_Title] = [b]",
         {{"b", "Track 7"}, {"a", "Various"}, {"unused", 1}}, {"C02", "D01"}},
        // A column of that name wins over a parameter.
        {"SELECT * FROM MUSIC WHERE [ID] = [Artist]", {{"Artist", "A01"}}, {}},
        // Read once at a time (DISTINCT) and sorted.
        {"SELECT DISTINCT [Artist] AS ID FROM MUSIC WHERE [BPM] < [n]", {{"n", 100}}, {"queen", "The Beatles"}},
        {"SELECT [ID] FROM MUSIC WHERE [Artist] = [who] ORDER BY [ID] DESC", {{"who", "the beatles"}}, {"A02", "A01"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        auto rs = db->openRecordset(c.sql, c.parameters);
        QStringList got;
        for (; !rs->eof(); rs->moveNext())
            got << rs->value(QStringLiteral("ID")).toString();
        // DISTINCT comes without an ORDER BY here, so its order is not promised. The sort ignores
        // case to match the list: by character code "The Beatles" would come before "queen".
        if (c.sql.contains(QStringLiteral("DISTINCT")))
            got.sort(Qt::CaseInsensitive);
        EXPECT_EQ(got, c.ids);
        // The parameters are not passed again, so the same count afterwards shows that the
        // recordset kept them for its second run.
        rs->requery();
        EXPECT_EQ(rs->fullCount(), c.ids.size());
    }
    // A name that is neither a column nor a parameter is still a missing parameter.
    EXPECT_EQ(errorOf([&] { db->openRecordset(queen, {{"whom", "Queen"}})->fullCount(); }),
              dao::jeterr::TooFewParameters);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC")).size(), 7); // nothing was changed
}

// Takes one new row through adding, a cancelled edit, a real edit and a search, then deletes
// another row. Nothing set on a row counts until update.
TEST_F(CatalogueTest, AddNewEditUpdateAndDeleteWriteThrough)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC ORDER BY [ID]"));
    rs->addNew();
    rs->setValue(QStringLiteral("ID"), QStringLiteral("Z99"));
    rs->setValue(QStringLiteral("Price"), 1.23456);
    EXPECT_EQ(rs->editMode(), Recordset::dbEditAdd);
    rs->update();
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toString(), QStringLiteral("A01")); // current row unchanged
    // Adding does not move the current record, which is still A01; the bookmark of the last
    // written row is what leads to Z99.
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toString(), QStringLiteral("Z99"));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Price")).toDouble(), 1.2346); // four decimals
    EXPECT_EQ(rs->value(QStringLiteral("Played")).toBool(), false);

    // The cancelled edit must leave Artist Null, as the new row never had one. It also ends the
    // edit, so edit is called again before the second attempt.
    rs->edit();
    rs->setValue(QStringLiteral("Artist"), QStringLiteral("Someone"));
    rs->cancelUpdate();
    EXPECT_TRUE(rs->value(QStringLiteral("Artist")).isNull());
    rs->edit();
    rs->setValue(QStringLiteral("Artist"), QStringLiteral("Someone"));
    rs->update();
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [Artist] = 'someone'")), QStringList{QStringLiteral("Z99")});

    rs->moveFirst();
    // Deleting does not move on by itself: the recordset stays on the deleted row, where reads
    // fail, until moveNext takes it to A02.
    rs->remove();
    EXPECT_EQ(errorOf([&] { rs->value(0); }), dao::jeterr::RecordDeleted);
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toString(), QStringLiteral("A02"));
    // Seven rows, one added and one deleted, make seven again.
    EXPECT_EQ(column(QStringLiteral("MUSIC")).size(), 7);
    EXPECT_EQ(errorOf([&] { rs->update(); }), dao::jeterr::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->setValue(0, QStringLiteral("x")); }), dao::jeterr::UpdateWithoutEdit);
}

TEST_F(CatalogueTest, FindFirstNextPreviousLastWithJetCriteria)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC ORDER BY [ID]"));
    rs->findFirst(QStringLiteral("[Artist] = 'the beatles'"));
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toString(), QStringLiteral("A01"));
    // findNext starts after the current row, so it passes A01 and finds A02; the third search runs
    // out of rows and reports this through noMatch, not as an error.
    rs->findNext(QStringLiteral("[Artist] = 'the beatles'"));
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toString(), QStringLiteral("A02"));
    rs->findNext(QStringLiteral("[Artist] = 'the beatles'"));
    EXPECT_TRUE(rs->noMatch());
    rs->findLast(QStringLiteral("[Played] = True"));
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toString(), QStringLiteral("C02"));
    // The search runs backwards from C02 and leaves that row out, so it arrives at B01.
    rs->findPrevious(QStringLiteral("[Played] = True"));
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toString(), QStringLiteral("B01"));
    // quoteText keeps the apostrophe inside the literal; the criterion is then valid and simply
    // matches nothing.
    rs->findFirst(QStringLiteral("[ID] = ") + dao::quoteText(QStringLiteral("It's")));
    EXPECT_TRUE(rs->noMatch());
    // An unknown name in a criterion has its own error, unlike one in a SELECT, which counts as a
    // missing parameter.
    EXPECT_EQ(errorOf([&] { rs->findFirst(QStringLiteral("[Nope] = 'x'")); }), dao::jeterr::UnknownNameInCriteria);

    // The same on a snapshot (DISTINCT has no row ids).
    auto snap = db->openRecordset(QStringLiteral("SELECT DISTINCT [Artist] FROM MUSIC ORDER BY [Artist]"));
    snap->findFirst(QStringLiteral("[Artist] LIKE 'q*'"));
    ASSERT_FALSE(snap->noMatch());
    // The table holds this artist in more than one letter case and DISTINCT may keep either
    // spelling, so the comparison is made in lower case.
    EXPECT_EQ(snap->value(0).toString().toLower(), QStringLiteral("queen"));
    EXPECT_FALSE(snap->updatable());
    EXPECT_EQ(errorOf([&] { snap->addNew(); }), dao::jeterr::ReadOnly);
}

// Two connections are open on one file: the grid reads through the first while the batch edits
// every row through the second. Neither may lock the other out.
TEST_F(CatalogueTest, SeveralRecordsetsWriteThroughOneCatalogueWhileOthersRead)
{
    auto other = dao::Database::open(m_path);
    auto grid = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC ORDER BY [ID]"));
    grid->moveFirst();
    grid->valueAt(3, 1); // the grid is reading
    auto batch = other->openRecordset(QStringLiteral("MUSIC"));
    while (!batch->eof()) {
        batch->edit();
        batch->setValue(QStringLiteral("Notes"), QStringLiteral("seen"));
        batch->update();
        batch->moveNext();
    }
    // The grid was opened before the edits and is not requeried, yet its fourth row shows the new
    // note.
    EXPECT_EQ(grid->valueAt(3, grid->fieldIndex(QStringLiteral("Notes"))).toString(), QStringLiteral("seen"));
    // The update covers the whole table, so a single row with BPM 1 seen from the first connection
    // would mean that the rollback had left something behind.
    other->beginTrans();
    other->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 1"));
    other->rollback();
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [BPM] = 1")).size(), 0);
}

TEST_F(CatalogueTest, ALargeTableShowsItsFirstRowsAndCountsAll)
{
    {
        // SQLite would otherwise commit each of the 3000 inserts by itself, which is slow.
        dao::Transaction t(*db);
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (int i = 0; i < 3000; ++i) {
            rs->addNew();
            // Padding to four digits makes text order equal to insertion order, so X0000 is first
            // and X2999 last whichever of the two the engine follows.
            rs->setValue(QStringLiteral("ID"), QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')));
            rs->setValue(QStringLiteral("BPM"), i % 200);
            rs->update();
        }
        t.commit();
    }
    auto rs = db->openRecordset(QStringLiteral("SELECT [ID],[BPM] FROM MUSIC WHERE [ID] LIKE 'X*'"));
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("X0000"));
    // The last row is read by its number before any move to the end, so the recordset has to fetch
    // that far on demand.
    EXPECT_EQ(rs->valueAt(2999, 0).toString(), QStringLiteral("X2999"));
    EXPECT_EQ(rs->fullCount(), 3000);
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 3000);
    auto top = db->openRecordset(QStringLiteral("SELECT TOP 5 [ID] FROM MUSIC WHERE [ID] LIKE 'X*'"));
    EXPECT_EQ(top->fullCount(), 5);
}

TEST_F(CatalogueTest, ScopedTransactionRollsBackUnlessCommitted)
{
    {
        // No commit follows, so the end of the block destroys the transaction and must bring all
        // seven rows back.
        dao::Transaction t(*db);
        db->execute(QStringLiteral("DELETE * FROM MUSIC"));
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(column(QStringLiteral("MUSIC")).size(), 7);
    {
        dao::Transaction t(*db);
        db->execute(QStringLiteral("DELETE * FROM MUSIC WHERE [ID] = 'A01'"));
        t.commit();
    }
    EXPECT_EQ(column(QStringLiteral("MUSIC")).size(), 6);
    // The scoped commit has already closed its transaction, so there is none left to commit.
    EXPECT_EQ(errorOf([&] { db->commitTrans(); }), dao::jeterr::NotInTransaction);
}

TEST_F(CatalogueTest, DataControlRunsItsRecordSourceAndRefusesActionStatements)
{
    dao::DataControl frmData;
    // The spy has to be connected before the first refresh, or that signal would be missed.
    QSignalSpy refreshed(&frmData, &dao::DataControl::refreshed);
    frmData.setDatabaseName(m_path);
    frmData.setRecordSource(QStringLiteral("Select * from [Music]"));
    // The setters before this only say what to open; the recordset is there once refresh has run.
    frmData.refresh();
    ASSERT_NE(frmData.recordset(), nullptr);
    frmData.recordset()->moveLast();
    EXPECT_EQ(frmData.recordset()->recordCount(), 7);
    EXPECT_EQ(refreshed.count(), 1);
    for (const char *bad : {"DELETE * FROM MUSIC", "UPDATE MUSIC SET [ID] = 'x'", "DROP TABLE MUSIC",
                            "MUSIC WHERE 1=1", "SELECT * FROM MUSIC; DELETE * FROM MUSIC"}) {
        frmData.setRecordSource(QString::fromUtf8(bad));
        const int err = errorOf([&] { frmData.refresh(); });
        // The statements fail at different points of the check, so either of two errors is
        // accepted.
        EXPECT_TRUE(err == dao::jeterr::NotValidSelect || err == 3142) << bad << " gave " << err;
    }
    // A bare table name is a valid record source, so a missing table is reported as such and not
    // as a bad SELECT.
    frmData.setRecordSource(QStringLiteral("NoSuchTable"));
    EXPECT_EQ(errorOf([&] { frmData.refresh(); }), dao::jeterr::InputTableNotFound);
    EXPECT_EQ(column(QStringLiteral("MUSIC")).size(), 7);

    int seen = 0;
    // The response is passed by reference, so what the handler writes there goes back to the code
    // that reported the error.
    QObject::connect(&frmData, &dao::DataControl::error, [&](int n, int &response) {
        seen = n;
        response = 0;
    });
    frmData.reportError(corvane::Error(dao::jeterr::FieldTooSmall, QStringLiteral("too long")));
    EXPECT_EQ(seen, dao::jeterr::FieldTooSmall);
}

} // namespace
