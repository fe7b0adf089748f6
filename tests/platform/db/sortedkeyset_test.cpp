// SPDX-License-Identifier: GPL-3.0-or-later
// Sorted results: the first screen comes from a top-N query while the whole
// keyset is read in the background; once whole, everything answers exactly
// as a keyset sorted at once does.
#include "CatalogueFixture.h"
#include "PlainSqlite.h"

#include <functional>

namespace {

using dao::Recordset;

// Checks that a recordset still being completed in the background gives the same rows, positions
// and counts as one sorted whole. The songs are written straight into the file before any
// recordset is opened on them; sortedAtOnce() then supplies the reference, and the recordset under
// test is read next to it. Later tests write while the read is going on, count unsorted results in
// the background, and change the file from outside db. The order of calls matters throughout:
// asking for fullCount() brings the whole result in, so anything about the first screen has to be
// read before it.
constexpr int kFirstScreen = 256;

// Songs with ties, Nulls, empty texts, mixed case and letters past ASCII,
// written straight into the file (fast enough for a hundred thousand).
void addSongs(const QString &path, int n)
{
    // Each value is worked out from i, so every run gets the same songs: i = 1 gives S000001,
    // 'Title 940', 'abba' and a BPM of 91. Artists repeat every 12 songs and titles every 997,
    // which makes the ties. arg() fills the lowest-numbered marker, %1, and so leaves the %06d for
    // SQLite's printf(); a second arg() would hit it. The songs come on top of the fixture's
    // seven.
    plain::exec(path, QStringLiteral(
        "INSERT INTO MUSIC (ID, Song_Title, Artist, BPM, dateadded) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT printf('S%06d', i), 'Title ' || ((i * 7919) % 997), "
        "CASE i % 12 WHEN 0 THEN NULL WHEN 1 THEN 'abba' WHEN 2 THEN 'ABBA' WHEN 3 THEN 'Ärzte' "
        "WHEN 4 THEN 'arzte' WHEN 5 THEN 'Émile' WHEN 6 THEN 'emile' WHEN 7 THEN '' WHEN 8 THEN 'Zoë' "
        "WHEN 9 THEN 'zoe' WHEN 10 THEN 'Ωmega' ELSE 'Queen' END, "
        "CASE WHEN i % 11 = 0 THEN NULL ELSE 60 + (i * 31) % 120 END, "
        "CASE WHEN i % 13 = 0 THEN NULL ELSE date('2000-01-01', '+' || ((i * 17) % 3000) || ' days') "
        "|| ' 00:00:00' END FROM n").arg(n));
}

// Reads rows from up to but not including to, without looking at the row count. The list has to -
// from entries even when the result is shorter, so callers trim it.
QStringList ids(const Recordset &rs, int from, int to)
{
    const int col = rs.fieldIndex(QStringLiteral("ID"));
    QStringList out;
    for (int r = from; r < to; ++r)
        out << rs.valueAt(r, col).toString();
    return out;
}

// Adds the reference to the fixture: the same query, forced to be sorted before anyone reads from
// it.
class SortedKeysetTest : public CatalogueTest {
protected:
    // The same query sorted whole on the program's own connection, as inside
    // a transaction (which another connection could not see into).
    std::unique_ptr<Recordset> sortedAtOnce(const QString &sql)
    {
        // The transaction must be open before the recordset is, since that is what keeps the sort
        // on this connection. Nothing is written inside it, so the rollback undoes nothing, and
        // the keyset is whole by then.
        db->beginTrans();
        auto rs = db->openRecordset(sql);
        db->rollback();
        return rs;
    }
};

TEST_F(SortedKeysetTest, FirstScreenIsTheFirstRowsOfTheWholeSortedKeyset)
{
    // With the fixture's seven that is 1507 rows, well past the first screen.
    addSongs(m_path, 1500);
    // Besides ties, Nulls and both directions, these cover results that end inside the first
    // screen (TOP 10, and the two ids starting with A) and one that ends a little beyond it (TOP
    // 400).
    const char *sorts[] = {
        "SELECT [ID],[Artist] FROM MUSIC ORDER BY [Artist]",
        "SELECT [ID],[Artist] FROM MUSIC ORDER BY [Artist] DESC",
        "SELECT [ID] FROM MUSIC ORDER BY [Artist], [Song_Title]",
        "SELECT [ID] FROM MUSIC ORDER BY [Artist] DESC, [Song_Title] DESC",
        "SELECT [ID],[BPM] FROM MUSIC ORDER BY [BPM]",
        "SELECT * FROM MUSIC ORDER BY [dateadded] DESC, [Artist]",
        "SELECT [ID] FROM MUSIC WHERE [BPM] > 100 OR [BPM] Is Null ORDER BY [Song_Title]",
        "SELECT * FROM MUSIC WHERE [Artist] LIKE 'a*' ORDER BY [Artist]",
        "SELECT TOP 400 [ID] FROM MUSIC ORDER BY [Artist], [BPM] DESC",
        "SELECT TOP 10 [ID] FROM MUSIC ORDER BY [Artist]",
        "SELECT [ID] FROM MUSIC WHERE [ID] LIKE 'A*' ORDER BY [Artist]",
    };
    for (const char *sort : sorts) {
        const QString sql = QString::fromUtf8(sort);
        auto rs = db->openRecordset(sql);
        // Rows of the first screen never wait for the rest.
        const QStringList first = ids(*rs, 0, kFirstScreen);
        // Asked for after the first screen was read; the other way round, those rows would come
        // from the finished keyset and the test would prove nothing.
        const int n = rs->fullCount();
        auto whole = sortedAtOnce(sql);
        ASSERT_EQ(n, whole->fullCount()) << sort;
        const QStringList all = ids(*whole, 0, n);
        // A result of 10 rows still gave 256 entries in first, so it is cut to n before comparing.
        EXPECT_EQ(first.mid(0, qMin(n, kFirstScreen)), all.mid(0, kFirstScreen)) << sort;
        // The first rows are read a second time here: completion must not have moved them.
        EXPECT_EQ(ids(*rs, 0, n), all) << sort;
    }
}

TEST_F(SortedKeysetTest, NamedParametersReachTheFirstScreenAndTheBackgroundRead)
{
    addSongs(m_path, 3000);
    // The condition is written once with [who] and [n] and once with the values in place. 'ABBA'
    // against 'abba' also shows that a parameter is compared without regard to case.
    const QString sql = QStringLiteral("SELECT [ID] FROM MUSIC WHERE [Artist] = [who] OR [BPM] > [n] ORDER BY [Artist], [ID]");
    const QString written = QStringLiteral("SELECT [ID] FROM MUSIC WHERE [Artist] = 'abba' OR [BPM] > 170 ORDER BY [Artist], [ID]");
    auto rs = db->openRecordset(sql, {{"who", "ABBA"}, {"n", 170}});
    const QStringList first = ids(*rs, 0, kFirstScreen);
    const int n = rs->fullCount();
    auto whole = sortedAtOnce(written);
    // Guards the test itself: a result that fitted the first screen would say nothing about the
    // background read. The two spellings of abba alone give 500 of the 3000 songs.
    ASSERT_GT(whole->fullCount(), kFirstScreen);
    ASSERT_EQ(n, whole->fullCount());
    EXPECT_EQ(first, ids(*whole, 0, kFirstScreen));
    EXPECT_EQ(ids(*rs, 0, n), ids(*whole, 0, n));
}

TEST_F(SortedKeysetTest, RowsThatTieComeInTheOrderTheyWereAdded)
{
    addSongs(m_path, 600);
    auto rs = db->openRecordset(QStringLiteral("SELECT [ID],[Artist] FROM MUSIC ORDER BY [Artist]"));
    const QStringList all = ids(*rs, 0, rs->fullCount());
    QStringList abba;
    for (int r = 0; r < all.size(); ++r)
        if (rs->valueAt(r, 1).toString().compare(QStringLiteral("abba"), Qt::CaseInsensitive) == 0)
            abba << all[r];
    // 600 songs hold 50 of each spelling. Were the two sorted apart, the ids below would come in
    // two runs and not in one.
    ASSERT_EQ(abba.size(), 100); // 'abba' and 'ABBA' are one value to the sort
    QStringList added = abba;
    // The ids are padded with zeros, so sorting them as text gives the order in which they were
    // added.
    std::sort(added.begin(), added.end());
    EXPECT_EQ(abba, added);
}

// run is applied to the completing recordset and to the reference; both answers are plain text, so
// one comparison covers row, position and count.
struct MoveCase {
    const char *what;
    std::function<QString(Recordset &)> run; // what the recordset answers
};

// Gives the id together with the position, so the right row at a wrong position still fails.
QString where(Recordset &rs)
{
    if (rs.eof())
        return QStringLiteral("EOF");
    return QStringLiteral("%1 at %2").arg(rs.value(QStringLiteral("ID")).toString()).arg(rs.absolutePosition());
}

// Every case gets a freshly opened recordset, standing on its first row. Most aim past the first
// 256 rows, so that the answer needs the part still being read.
const MoveCase kMoves[] = {
    {"move to the last row", [](Recordset &rs) {
         rs.moveLast();
         return where(rs) + QStringLiteral(" of %1").arg(rs.recordCount());
     }},
    {"move past the first screen", [](Recordset &rs) {
         rs.move(5000);
         return where(rs);
     }},
    {"step across the end of the first screen", [](Recordset &rs) {
         // 300 single steps pass row 256 on the way, where the first screen gives over to the full
         // keyset.
         for (int i = 0; i < 300; ++i)
             rs.moveNext();
         return where(rs);
     }},
    {"jump to a position", [](Recordset &rs) {
         rs.setAbsolutePosition(31234);
         return where(rs);
     }},
    {"find the first match", [](Recordset &rs) {
         rs.findFirst(QStringLiteral("[Artist] = 'ZOE' AND [Song_Title] = 'Title 5'"));
         return where(rs) + (rs.noMatch() ? QStringLiteral(" no match") : QString());
     }},
    {"find the last match", [](Recordset &rs) {
         rs.findLast(QStringLiteral("[BPM] = 61"));
         return where(rs);
     }},
    {"find the next match from the first screen", [](Recordset &rs) {
         // Starts the search inside the first screen, from where it has to go on into rows that
         // may not have been read yet.
         rs.move(200);
         rs.findNext(QStringLiteral("[Artist] Is Null AND [BPM] > 170"));
         return where(rs);
     }},
    {"find a match that is not there", [](Recordset &rs) {
         rs.findFirst(QStringLiteral("[Artist] = 'nobody'"));
         return where(rs) + (rs.noMatch() ? QStringLiteral(" no match") : QString());
     }},
    {"go to a bookmark", [](Recordset &rs) {
         // A bookmark is the eight bytes of a row id, not a position: song 4711 stands somewhere
         // else in the sorted result. QByteArray copies the bytes, so the local may go out of
         // scope.
         qint64 id = 4711; // a row id far into the result
         rs.setBookmark(QByteArray(reinterpret_cast<const char *>(&id), sizeof id));
         return where(rs);
     }},
    {"count", [](Recordset &rs) { return QString::number(rs.recordCount()); }},
    {"full count", [](Recordset &rs) { return QString::number(rs.fullCount()); }},
    {"read a row far down", [](Recordset &rs) { return rs.valueAt(35000, 0).toString(); }},
    {"past the end", [](Recordset &rs) {
         rs.moveLast();
         rs.moveNext();
         return where(rs) + (rs.eof() ? QStringLiteral(" eof") : QString());
     }},
    {"query again", [](Recordset &rs) {
         // requery() starts the read over, so the move and the count that follow meet a keyset in
         // progress once more.
         rs.requery();
         rs.move(400);
         return where(rs) + QStringLiteral(" of %1").arg(rs.fullCount());
     }},
};

TEST_F(SortedKeysetTest, MovesFindsAndCountsIssuedWhileTheKeysetCompletesAnswerAsTheWholeSort)
{
    // Enough rows that the read is still going on when completing() is asked, and that positions
    // 31234 and 35000 exist.
    addSongs(m_path, 40000);
    const QString sql = QStringLiteral("SELECT [ID],[Artist],[BPM] FROM MUSIC ORDER BY [Artist], [Song_Title]");
    for (const MoveCase &c : kMoves) {
        // Built before rs is opened. Sorting the reference takes time, in which the background
        // read could finish and completing() would already be false.
        auto whole = sortedAtOnce(sql);
        auto rs = db->openRecordset(sql);
        EXPECT_TRUE(rs->completing()) << c.what;
        EXPECT_EQ(c.run(*rs), c.run(*whole)) << c.what;
        // An answer of this kind needs the whole keyset, so the read must be over once it is
        // given.
        EXPECT_FALSE(rs->completing()) << c.what;
    }
    // Dropped while still completing: nothing waits for it or goes wrong.
    auto rs = db->openRecordset(sql);
    rs->close();
    rs = db->openRecordset(sql);
    rs.reset();
    // The connection must still answer after both recordsets were dropped halfway.
    EXPECT_EQ(column(QStringLiteral("SELECT [ID] FROM MUSIC WHERE [ID] LIKE 'A*' ORDER BY [ID]")).size(), 2);
}

TEST_F(SortedKeysetTest, AWriteWaitsForTheKeysetBeingReadInsteadOfFailingOnItsLock)
{
    addSongs(m_path, 40000);
    dao::setBusyTimeout(0); // any lock in the way fails at once
    // Puts the timeout back in its destructor, so that happens however the test ends; the setting
    // is not tied to this test's db.
    struct Restore {
        ~Restore() { dao::setBusyTimeout(5000); }
    } restore;
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC ORDER BY [Artist], [Song_Title]"));
    // Taken from the first screen before the edit, which changes a field the sort uses.
    const QString firstId = rs->value(QStringLiteral("ID")).toString();
    rs->edit();
    rs->setValue(QStringLiteral("Song_Title"), QStringLiteral("Changed"));
    // With no timeout to fall back on, success here means the write itself waited for the read to
    // let go of the file.
    EXPECT_EQ(errorOf([&] { rs->update(); }), 0);
    // A statement run on db, outside the recordset, must get through as well.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 1 WHERE [ID] = 'A01'")); }), 0);
    // The keyset is the one the sort began with: the edited row keeps its place.
    EXPECT_EQ(rs->fullCount(), 40007);
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toString(), firstId);
    EXPECT_EQ(rs->value(QStringLiteral("Song_Title")).toString(), QStringLiteral("Changed"));

    // Adding and deleting through a sorted set still in progress.
    auto more = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC ORDER BY [Song_Title]"));
    // NEW is given no Song_Title; it is looked for at the end because it was added, not because
    // the sort would put it there.
    more->addNew();
    more->setValue(QStringLiteral("ID"), QStringLiteral("NEW"));
    EXPECT_EQ(errorOf([&] { more->update(); }), 0);
    more->moveLast();
    EXPECT_EQ(more->value(QStringLiteral("ID")).toString(), QStringLiteral("NEW")); // added rows join the end
    EXPECT_EQ(more->recordCount(), 40008);
    more->moveFirst();
    more->remove();
    // 40007 songs, one added and the first one removed.
    EXPECT_EQ(more->fullCount(), 40007);
}

// An unsorted result past its first screen is counted on a connection of its
// own without reading its row ids; the count is the whole result's, and
// follows what this recordset writes.
TEST_F(SortedKeysetTest, AnUnsortedResultCountedInTheBackgroundHasTheWholeCount)
{
    addSongs(m_path, 3000);
    // The whole table, a filtered part, a TOP that cuts the result short, and one of two rows that
    // ends inside the first screen.
    const char *queries[] = {
        "SELECT [ID],[Artist] FROM MUSIC",
        "SELECT [ID] FROM MUSIC WHERE [Artist] = 'Queen'",
        "SELECT TOP 1000 [ID] FROM MUSIC",
        "SELECT TOP 2 [ID] FROM MUSIC WHERE [ID] LIKE 'A*'",
    };
    for (const char *q : queries) {
        SCOPED_TRACE(q);
        const QString sql = QString::fromLatin1(q);
        // Just the number is kept; the reference recordset is gone before the one under test is
        // opened.
        const int whole = sortedAtOnce(sql)->fullCount();
        auto rs = db->openRecordset(sql);
        rs->countInBackground();
        EXPECT_EQ(rs->fullCount(), whole);
        EXPECT_TRUE(rs->countKnown());
        rs->moveLast(); // the ids read page by page meet the same rows
        EXPECT_EQ(rs->recordCount(), whole);
    }

    // change is how far the write must move fullCount(), measured from the count taken just before
    // it.
    struct WriteCase {
        const char *what;
        const char *sql;
        std::function<void(Recordset &)> write;
        int change;
    };
    // A song that fails the recordset's own filter adds 0 even when added through it: its Artist
    // is 'Queen' and the query asks for others. The last case writes through db and must be
    // counted all the same.
    const WriteCase writes[] = {
        {"a song added through it", "SELECT [ID],[Artist] FROM MUSIC", [](Recordset &rs) {
             rs.addNew();
             rs.setValue(QStringLiteral("ID"), QStringLiteral("NEW"));
             rs.update();
         }, 1},
        {"a song it filters out added through it", "SELECT [ID],[Artist] FROM MUSIC WHERE [Artist] <> 'Queen'",
         [](Recordset &rs) {
             rs.addNew();
             rs.setValue(QStringLiteral("ID"), QStringLiteral("NEW"));
             rs.setValue(QStringLiteral("Artist"), QStringLiteral("Queen"));
             rs.update();
         }, 0},
        {"a song deleted through it", "SELECT [ID],[Artist] FROM MUSIC", [](Recordset &rs) {
             rs.move(10);
             rs.remove();
         }, -1},
        {"a song added beside it", "SELECT [ID],[Artist] FROM MUSIC", [this](Recordset &) {
             db->execute(QStringLiteral("INSERT INTO MUSIC ([ID]) VALUES ('BESIDE')"));
         }, 1},
    };
    for (const WriteCase &c : writes) {
        SCOPED_TRACE(c.what);
        const QString sql = QString::fromLatin1(c.sql);
        // Counted afresh in each round, because the song deleted by one case is not put back for
        // the next.
        const int before = sortedAtOnce(sql)->fullCount();
        auto rs = db->openRecordset(sql);
        rs->countInBackground();
        // Brings the count in before the write, so the check after it shows a known count being
        // followed and not a late first count.
        EXPECT_EQ(rs->fullCount(), before);
        c.write(*rs);
        EXPECT_EQ(rs->fullCount(), before + c.change);
        // Takes the added songs out again, so that the next case can use the same ids.
        db->execute(QStringLiteral("DELETE FROM MUSIC WHERE [ID] IN ('NEW', 'BESIDE')"));
    }
}

// The same query run again while nothing was written may use the count
// already taken; a commit of another program in between has it counted afresh.
TEST_F(SortedKeysetTest, AQueryRunAgainAfterAnotherProgramsWriteIsCountedAfresh)
{
    addSongs(m_path, 3000);
    const QString sql = QStringLiteral("SELECT [ID],[Artist] FROM MUSIC");
    auto first = db->openRecordset(sql);
    first->countInBackground();
    EXPECT_EQ(first->fullCount(), 3007);
    // Dropped before the query is run again, so a count that is reused can't come from a recordset
    // still open.
    first.reset();
    auto again = db->openRecordset(sql);
    again->countInBackground();
    EXPECT_EQ(again->fullCount(), 3007);
    again.reset();

    // Goes to the file by its path and not through db, so db is not told of it. A reused count
    // would still say 3007 below; 3008 shows that the change was noticed.
    plain::exec(m_path, QStringLiteral("INSERT INTO MUSIC (ID) VALUES ('THEIRS')"));
    auto after = db->openRecordset(sql);
    after->countInBackground();
    EXPECT_EQ(after->fullCount(), 3008);
}

} // namespace
