// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/DBGrid.h"

#include "platform/db/Dao.h"
#include "support/PdfText.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::fld;
using corvane::test::pdfText;

namespace {

// Tests a data-bound grid against a real catalogue holding three songs. The fixture writes the
// catalogue, opens it through a data control and binds the grid to that control. Tests then drive
// the grid by its own calls, through the Qt view and headers inside it, or with synthetic mouse
// and key events. Edits are checked in the grid and also in the table, read through a separate
// recordset, so a value that merely looks right on screen does not pass. A new query takes effect
// on refresh, and input events need the grid shown and exposed first.
struct Song {
    const char *id, *artist, *title;
    int year;
    bool played;
    const char *location;
};

// The rows stand in ID order and the fixture's query sorts by ID, so grid row n shows Songs[n].
// Tests lean on particular values: the non-ASCII name in A03, the space in the path of A02, the
// empty location of A03 and A02 being the one song not played.
const Song Songs[] = {
    {"A01", "Abba", "Waterloo", 1974, true, "/music/waterloo.mp3"},
    {"A02", "Ace of Base", "The Sign", 1993, false, "/music/the sign.mp3"},
    {"A03", "Björk", "Army of Me", 1995, true, ""},
};

// GoogleTest builds a new fixture for each test, so edits, deletions and layouts never carry over.
// Members are destroyed in reverse order, so the grid goes before the data control it points to;
// keep data declared above grid.
class DBGridTest : public test::CorvaneTest {
protected:
    void SetUp() override
    {
        catalogue = env.path("music.mdb");
        auto db = dao::Database::create(catalogue);
        db->createTable(QStringLiteral("MUSIC"),
                        {fld("ID", dao::dbText, 10), fld("Artist", dao::dbText, 50),
                         fld("Title", dao::dbText, 50), fld("Year", dao::dbInteger, 2),
                         fld("Played", dao::dbBoolean, 1), fld("location", dao::dbText, 255)});
        // The first arg call fills %1 to %3 in a single pass, and the later calls fill the lowest
        // markers still left: the year takes %4, then the flag and location take %5 and %6. A song
        // text containing something like %4 would be filled in by mistake.
        for (const Song &s : Songs)
            db->execute(QStringLiteral("INSERT INTO MUSIC ([ID],[Artist],[Title],[Year],[Played],[location]) "
                                       "VALUES (%1,%2,%3,%4,%5,%6)")
                            .arg(dao::quoteText(s.id), dao::quoteText(s.artist), dao::quoteText(s.title))
                            .arg(s.year)
                            .arg(s.played ? "True" : "False", dao::quoteText(s.location)));
        // The writing connection is closed before the data control opens the same catalogue, so
        // the grid reads finished data through a connection of its own.
        db->close();
        data.setDatabaseName(catalogue);
        data.setRecordSource(QStringLiteral("SELECT * FROM MUSIC ORDER BY [ID]"));
        // The refresh opens the recordset from the name and source set above, so both must come
        // first. The grid is bound afterwards and therefore meets a control that already has rows.
        data.refresh();
        grid.resize(700, 400);
        grid.setDataSource(&data);
    }

    // Changes the query behind the bound grid without touching the grid itself. What then happens
    // to the columns and rows is the grid's own answer to the refresh.
    void requery(const QString &source)
    {
        data.setRecordSource(source);
        data.refresh();
    }

    // Reads one field straight from the table through a second recordset, bypassing the grid and
    // its current record. A missing row gives an invalid QVariant, which the delete tests use as
    // proof that the record is gone. The data control's database must be open.
    QVariant stored(const QString &field, const QString &id)
    {
        auto rs = data.database()->openRecordset(
            QStringLiteral("SELECT %1 FROM MUSIC WHERE [ID] = %2").arg(dao::bracket(field), dao::quoteText(id)));
        return rs->eof() ? QVariant() : rs->value(0);
    }

    // Finds the table view among the grid's child widgets by type. The grid keeps ownership, so
    // callers must not delete it or hold it beyond the grid's life.
    QTableView *view() { return grid.findChild<QTableView *>(); }

    QString catalogue;
    dao::DataControl data;
    DBGrid grid;
};

// Lists the bound field names by column index, not by position on screen. A column moved with
// setOrder keeps its index, so reordering the display does not change this list.
QStringList dataFields(const DBGrid &g)
{
    QStringList out;
    for (int i = 0; i < g.columnCount(); ++i)
        out << g.columns(i).dataField();
    return out;
}

} // namespace

// --- binding ---------------------------------------------------------------

TEST_F(DBGridTest, ShowsTheRowsOfItsDataControlWithOneColumnPerField)
{
    EXPECT_EQ(view()->model()->rowCount(), 3); // a short result is counted at once
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(dataFields(grid), (QStringList{"ID", "Artist", "Title", "Year", "Played", "location"}));
    EXPECT_EQ(grid.columns(1).caption(), "Artist");
    EXPECT_EQ(grid.columns(1).name(), "Artist");
    EXPECT_EQ(grid.cellText(2, 1), QStringLiteral("Björk"));
    EXPECT_EQ(grid.cellText(0, 3), "1974");
    // A yes/no field reads as the word True while its column has the default presentation; check
    // boxes must be asked for column by column.
    EXPECT_EQ(grid.cellText(0, 4), "True");
    EXPECT_EQ(grid.cellText(2, 5), "");
    EXPECT_FALSE(grid.bof());
    EXPECT_FALSE(grid.eof());
}

TEST_F(DBGridTest, RefreshShowsTheNewRowsAndKeepsColumnsOfTheSameFields)
{
    // Widths are in twips, at 15 to the pixel in these tests: 3000 corresponds to a header section
    // of 200 pixels.
    grid.columns(1).setWidth(3000);
    // 1993 and 1995 pass the filter, and the descending sort puts Army of Me first. The query
    // yields the same six fields in the same order, so the Artist column keeps its width of 3000.
    requery(QStringLiteral("SELECT * FROM MUSIC WHERE [Year] > 1990 ORDER BY [Year] DESC"));
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cellText(0, 2), "Army of Me");
    EXPECT_EQ(grid.columns(1).width(), 3000);

    requery(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'none'"));
    // With no matching row the grid is at both ends at once, so bof and eof are true together.
    // Code that walks the rows has to allow for this.
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_TRUE(grid.bof());
    EXPECT_TRUE(grid.eof());
}

TEST_F(DBGridTest, OtherFieldsGiveFreshColumnsAndHeldColumnsMayComeInAnyOrder)
{
    grid.columns(0).setWidth(2000);
    requery(QStringLiteral("SELECT [Title],[Artist] FROM MUSIC ORDER BY [Title]"));
    EXPECT_EQ(dataFields(grid), (QStringList{"Title", "Artist"}));
    // The width of 2000 belonged to the old ID column and must not pass to whatever field now
    // stands at index 0. A fresh column starts at 1440 twips, which is one inch.
    EXPECT_EQ(grid.columns(0).width(), 1440);
    EXPECT_EQ(grid.cellText(0, 0), "Army of Me");

    // Made by the grid: the same fields in another order give fresh columns.
    grid.columns(0).setWidth(2500);
    requery(QStringLiteral("SELECT [Artist],[Title] FROM MUSIC ORDER BY [Artist]"));
    EXPECT_EQ(dataFields(grid), (QStringList{"Artist", "Title"}));
    EXPECT_EQ(grid.columns(0).width(), 1440);

    // Held: the same fields in any order keep the columns, and their looks.
    grid.columns(1).setWidth(2500);
    grid.holdFields();
    // Field names are matched without regard to case, and the columns keep their own order rather
    // than the query's. Sorted by title the first row is Army of Me, so column 0, still Artist,
    // shows Björk although the query returns the title first.
    requery(QStringLiteral("SELECT [title],[ARTIST] FROM MUSIC ORDER BY [Title]"));
    EXPECT_EQ(dataFields(grid), (QStringList{"Artist", "Title"}));
    EXPECT_EQ(grid.columns(1).width(), 2500);
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("Björk"));
    EXPECT_EQ(grid.cellText(0, 1), "Army of Me");

    // Held, but a field added or gone: fresh columns, never blank ones.
    requery(QStringLiteral("SELECT [ID],[Title],[Artist] FROM MUSIC ORDER BY [ID]"));
    EXPECT_EQ(dataFields(grid), (QStringList{"ID", "Title", "Artist"}));
    requery(QStringLiteral("SELECT [ID],[Title] FROM MUSIC ORDER BY [ID]"));
    EXPECT_EQ(dataFields(grid), (QStringList{"ID", "Title"}));
}

TEST_F(DBGridTest, RebindKeepsTheColumnsAlreadyDefined)
{
    grid.removeColumn(5);
    grid.columns(2).setCaption(QStringLiteral("Song"));
    // Two columns now read Artist, and the caption Song stays with the one at index 2. Binding and
    // caption are separate, so changing the field must not reset the caption.
    grid.columns(2).setDataField(QStringLiteral("Artist")); // a column bound to another field
    grid.rebind();
    // Rebinding neither brings back the removed location column nor undoes the changed binding:
    // five columns remain, and row 1 of the third reads Ace of Base under the caption Song.
    EXPECT_EQ(dataFields(grid), (QStringList{"ID", "Artist", "Artist", "Year", "Played"}));
    EXPECT_EQ(grid.columns(2).caption(), "Song");
    EXPECT_EQ(grid.cellText(1, 2), "Ace of Base");
}

TEST_F(DBGridTest, ClearedColumnsComeBackAsDefaultsAtTheNextRefresh)
{
    grid.holdFields();
    grid.columns(0).setWidth(4000);
    // Clearing wins over holding. With no columns left there is nothing to keep, so the next
    // refresh builds them from the query's fields and the width of 4000 is lost.
    grid.clearColumns();
    EXPECT_EQ(grid.columnCount(), 0);
    requery(QStringLiteral("SELECT [ID],[Title] FROM MUSIC"));
    EXPECT_EQ(dataFields(grid), (QStringList{"ID", "Title"}));
    EXPECT_EQ(grid.columns(0).width(), 1440);
}

TEST_F(DBGridTest, ARecordsetDroppedWithoutARefreshIsNeverRead)
{
    grid.show();
    grid.setRow(1);
    // Drops the recordset without telling the grid through a refresh. The calls that follow try
    // the ways rows can still be reached: reading a cell, painting, editing and work queued in the
    // event loop.
    data.close();
    EXPECT_EQ(grid.cellText(1, 1), "");
    // Grabbing renders the widget at once, which makes the view ask its model for cells while no
    // recordset is open.
    grid.grab();
    grid.setText(QStringLiteral("lost"));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.rowCount(), 0);

    // A catalogue that fails to open leaves the grid empty, not reading freed rows.
    data.setDatabaseName(catalogue);
    // Reopening the same catalogue is enough to fill the grid again; the data source does not have
    // to be set a second time.
    data.refresh();
    EXPECT_EQ(grid.rowCount(), 3);
    data.setDatabaseName(env.path("missing.mdb"));
    // The refresh fails on the missing file, and by then the earlier recordset may no longer be
    // used either. The cell must read as empty text instead of showing the row seen before.
    EXPECT_THROW(data.refresh(), Error);
    EXPECT_EQ(grid.cellText(0, 1), "");
    grid.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.rowCount(), 0);
}

TEST_F(DBGridTest, AColumnIndexPastTheLastRaisesError9)
{
    // The grid has six columns, so 0 to 5 are valid. The values test just below the range, just
    // past it and far past it.
    for (int bad : {-1, 6, 99}) {
        // Each entry takes a column index by a different route. A bad index must raise before
        // anything changes, since the later indexes rely on the six columns still being there.
        for (const auto &call : std::initializer_list<std::function<void()>>{
                 [&] { grid.columns(bad); }, [&] { grid.setCol(bad); }, [&] { grid.removeColumn(bad); },
                 [&] { grid.cellText(0, bad); }}) {
            try {
                call();
                // A call that returns normally would otherwise pass unnoticed, because the check
                // on the error number sits in the catch block.
                ADD_FAILURE() << "index " << bad << " accepted";
            } catch (const Error &e) {
                EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
            }
        }
    }
}

TEST_F(DBGridTest, AddedAndRemovedColumnsKeepTheOthersInPlace)
{
    // The new column goes in at index 1 and is returned, so it can be captioned directly. Artist
    // moves from index 1 to 2, and display order shifts with it.
    grid.addColumn(1, QStringLiteral("Title")).setCaption(QStringLiteral("Again"));
    EXPECT_EQ(grid.columnCount(), 7);
    EXPECT_EQ(grid.columns(1).caption(), "Again");
    EXPECT_EQ(grid.columns(1).order(), 1);
    EXPECT_EQ(grid.columns(2).order(), 2);
    EXPECT_EQ(grid.cellText(0, 1), "Waterloo");
    // Removing the first column closes the gap in both numberings: the column captioned Again
    // drops from 1 to 0 in index and in order.
    grid.removeColumn(0);
    EXPECT_EQ(grid.columns(0).caption(), "Again");
    EXPECT_EQ(grid.columns(0).order(), 0);
}

TEST_F(DBGridTest, ALargeResultCountsFromTheEngineAndReadsItsLastRow)
{
    auto db = data.database();
    {
        // One transaction covers the 5000 inserts, which spares a commit per row. The block ends
        // the transaction object's life before the queries below run.
        dao::Transaction t(*db);
        // Both %1 markers are replaced by the same number, padded with zeros to five digits: 42
        // gives ID B00042 and title Track 00042. The padding makes text order equal number order,
        // which the sorted checks below depend on.
        for (int i = 0; i < 5000; ++i)
            db->execute(QStringLiteral("INSERT INTO MUSIC ([ID],[Title]) VALUES ('B%1','Track %1')").arg(i, 5, 10, QChar(u'0')));
        t.commit();
    }
    // Unsorted, the first screenful shows before the engine has counted; the
    // count follows from the event loop without anyone asking for it (on
    // screen: a hidden grid takes no count until it shows).
    grid.show();
    requery(QStringLiteral("SELECT [ID],[Title] FROM MUSIC WHERE [ID] LIKE 'B*'"));
    // The view's model is asked here because grid.rowCount() would fetch the full count at once.
    // The two bounds show that a first batch has arrived, more than a screenful but not yet the
    // whole result.
    EXPECT_LT(view()->model()->rowCount(), 5000);
    EXPECT_GT(view()->model()->rowCount(), 50);
    // qWaitFor keeps the event loop running for up to ten seconds, so the background count can
    // finish. It returns as soon as the model reports 5000 rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view()->model()->rowCount() == 5000; }, 10000));
    EXPECT_EQ(view()->model()->rowCount(), 5000);
    // Sorted, the same: the first screenful comes before the engine has
    // read the whole sorted result, and the count follows once it has.
    requery(QStringLiteral("SELECT [ID],[Title] FROM MUSIC WHERE [ID] LIKE 'B*' ORDER BY [Title] DESC"));
    EXPECT_LT(view()->model()->rowCount(), 5000);
    EXPECT_EQ(grid.cellText(0, 1), "Track 04999");
    EXPECT_TRUE(QTest::qWaitFor([&] { return view()->model()->rowCount() == 5000; }, 10000));
    EXPECT_EQ(view()->model()->rowCount(), 5000);
    // Reading the final row of the descending sort shows that the counted rows can really be
    // fetched, not merely that the number is right.
    EXPECT_EQ(grid.cellText(4999, 1), "Track 00000");
    // Asking the grid counts at once.
    requery(QStringLiteral("SELECT [ID],[Title] FROM MUSIC WHERE [ID] LIKE 'B*' ORDER BY [ID]"));
    EXPECT_EQ(grid.rowCount(), 5000);
    EXPECT_EQ(grid.cellText(4999, 1), "Track 04999");
    // Moving the grid to its last row must also take the recordset there, past the batch that was
    // loaded first.
    grid.setRow(4999);
    EXPECT_EQ(data.recordset()->value(QStringLiteral("ID")).toString(), "B04999");
}

// --- current cell ----------------------------------------------------------

TEST_F(DBGridTest, CurrentRowFollowsAndMovesTheRecordset)
{
    EXPECT_EQ(grid.row(), 0);
    grid.setRow(2);
    grid.setCol(2);
    EXPECT_EQ(grid.text(), "Army of Me");
    // A column's text comes from the current row whichever column is current: the current cell is
    // in column 2, yet column 1 still answers with Björk.
    EXPECT_EQ(grid.columns(1).text(), QStringLiteral("Björk"));
    // Grid rows and the recordset's absolute position both count from zero, so the two numbers can
    // be compared directly.
    EXPECT_EQ(data.recordset()->absolutePosition(), 2);
    EXPECT_EQ(data.recordset()->value(QStringLiteral("location")).toString(), "");
    data.recordset()->moveFirst();
    // Here the recordset was moved by outside code, and the explicit sync brings the grid to it.
    // The row changes while the current column stays at 2, so the text becomes Waterloo.
    grid.syncToRecordset();
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.text(), "Waterloo");
}

// --- presentation --------------------------------------------------------------

TEST_F(DBGridTest, YesNoColumnShowsCheckBoxesAndStoresATick)
{
    grid.columns(4).setPresentation(PresentCheckBox);
    QAbstractItemModel *m = view()->model();
    EXPECT_EQ(m->data(m->index(0, 4), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(m->data(m->index(1, 4), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The display role has to be empty for a check box column, or the view would draw the word
    // True beside the box.
    EXPECT_FALSE(m->data(m->index(0, 4), Qt::DisplayRole).isValid());
    EXPECT_TRUE(m->flags(m->index(0, 4)) & Qt::ItemIsUserCheckable);
    // Other columns show text.
    EXPECT_FALSE(m->data(m->index(0, 3), Qt::CheckStateRole).isValid());

    // A tick arrives through the model's check state role, as when the user clicks the box. Row 1
    // is A02, stored as false until now, so the stored value must turn true.
    EXPECT_TRUE(m->setData(m->index(1, 4), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(stored(QStringLiteral("Played"), QStringLiteral("A02")).toBool(), true);
}

TEST_F(DBGridTest, CellStyleRequestColoursACellByItsValue)
{
    int asked = 0;
    // The handler receives the style by reference and fills it in during the call, so the change
    // is there when cellStyle returns.
    QObject::connect(&grid, &DBGrid::fetchCellStyle,
                     [&](int, int, const QString &text, DBGridCellStyle &style) {
                         ++asked;
                         if (text == u"Abba")
                             style.backColor = style.foreColor = vbcolor::rgb(0, 255, 0);
                     });
    grid.columns(2).setBackColor(vbcolor::rgb(1, 2, 3));
    EXPECT_EQ(grid.cellStyle(0, 1).backColor, vbcolor::WindowBackground); // not switched on: not asked
    EXPECT_EQ(asked, 0);
    grid.columns(1).setFetchStyle(true);
    EXPECT_EQ(grid.cellStyle(0, 1).backColor, vbcolor::rgb(0, 255, 0));
    EXPECT_EQ(grid.cellStyle(1, 1).backColor, vbcolor::WindowBackground);
    EXPECT_EQ(grid.cellStyle(0, 2).backColor, vbcolor::rgb(1, 2, 3));
    // The two cells of the Artist column were asked about, while column 2 took its own colour
    // without a request. The grid is not shown in this test, so no painting adds to the count.
    EXPECT_EQ(asked, 2);
}

// --- editing -------------------------------------------------------------------

TEST_F(DBGridTest, AnEditedCellIsStoredThroughTheRecordset)
{
    int before = 0, after = 0;
    QVariant oldSeen;
    QString textSeen;
    // The old value is copied inside the handler, before the new one is stored, so the test can
    // tell the two apart after the update.
    QObject::connect(&grid, &DBGrid::beforeColUpdate, [&](int col, const QVariant &old, bool &) {
        ++before;
        oldSeen = old;
        textSeen = grid.columns(col).text(); // the handler sees the new text
    });
    QObject::connect(&grid, &DBGrid::afterColUpdate, [&](int) { ++after; });
    grid.setRow(1);
    grid.setCol(2);
    // This one call runs the whole sequence for the current cell: the before event, the write to
    // the record, then the after event. Each event must fire exactly once.
    grid.setText(QStringLiteral("Sign of the Times"));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(oldSeen.toString(), "The Sign");
    EXPECT_EQ(textSeen, "Sign of the Times");
    EXPECT_EQ(stored(QStringLiteral("Title"), QStringLiteral("A02")).toString(), "Sign of the Times");
    EXPECT_EQ(grid.cellText(1, 2), "Sign of the Times");

    // The view's editor commits through the same path.
    QAbstractItemModel *m = view()->model();
    EXPECT_TRUE(m->setData(m->index(0, 1), QStringLiteral("ABBA"), Qt::EditRole));
    // The model index names row 0 although the grid was last put on row 1. The value has to reach
    // the record of the index, A01.
    EXPECT_EQ(stored(QStringLiteral("Artist"), QStringLiteral("A01")).toString(), "ABBA");
}

TEST_F(DBGridTest, BeforeUpdateHandlerCancelsOrChangesTheValue)
{
    // The handler captures this flag by reference, so one connection serves both halves: first it
    // refuses the change, later it replaces an empty text.
    bool cancel = true;
    QObject::connect(&grid, &DBGrid::beforeColUpdate, [&](int, const QVariant &, bool &c) {
        if (cancel)
            c = true;
        else if (grid.text().isEmpty())
            grid.setText(QStringLiteral("0")); // an emptied whole number becomes 0
    });
    grid.setRow(0);
    grid.setCol(3);
    grid.setText(QStringLiteral("1975"));
    EXPECT_EQ(stored(QStringLiteral("Year"), QStringLiteral("A01")).toInt(), 1974);
    // After a refusal the cell falls back to the stored 1974 and does not go on showing the
    // rejected 1975.
    EXPECT_EQ(grid.text(), "1974");

    cancel = false;
    // The handler answers the empty text by calling setText from inside the event, and that
    // replacement is what must be stored. Its own test for empty text keeps it from replacing the
    // value again.
    grid.setText(QString());
    EXPECT_EQ(stored(QStringLiteral("Year"), QStringLiteral("A01")).toInt(), 0);
    // An invalid QVariant also converts to 0, so the comparison above would pass for a missing
    // record. This check rules that out.
    EXPECT_TRUE(stored(QStringLiteral("Year"), QStringLiteral("A01")).isValid());
}

TEST_F(DBGridTest, AnEngineErrorReachesTheErrorEvent)
{
    struct Case {
        int column;
        QString text;
    };
    // Two ways for the engine to refuse a value: 18 characters for an ID field of 10, and letters
    // for a whole-number field.
    const Case cases[] = {{0, QStringLiteral("A-much-too-long-id")}, {3, QStringLiteral("abc")}};
    QList<int> errors;
    int response = 0;
    // The error event belongs to the data control, not the grid. The handler's answer goes back
    // through its second argument: 0 means the error was dealt with, while 1 lets the message
    // appear.
    QObject::connect(&data, &dao::DataControl::error, [&](int dataErr, int &r) {
        errors << dataErr;
        r = response;
    });
    for (const Case &c : cases) {
        errors.clear();
        grid.setRow(1);
        grid.setCol(c.column);
        const QString before = grid.text();
        grid.setText(c.text);
        // This has to be an ASSERT, since the next line reads the first element of the list.
        ASSERT_EQ(errors.size(), 1) << c.text.toStdString();
        EXPECT_GT(errors[0], 0);
        EXPECT_EQ(grid.text(), before); // nothing stored, the cell shows the stored value
        EXPECT_TRUE(env.dialogs.messages().isEmpty()); // the handler took it
    }
    // Without a handler taking it the user sees the engine's message.
    response = 1;
    grid.setRow(1);
    grid.setCol(0);
    grid.setText(QStringLiteral("A-much-too-long-id"));
    // The two cases above left no messages, so a total of one means that this edit alone produced
    // a dialog, and produced it once.
    EXPECT_EQ(env.dialogs.messages().size(), 1);
    EXPECT_EQ(stored(QStringLiteral("ID"), QStringLiteral("A02")).toString(), "A02");
}

TEST_F(DBGridTest, SwitchesBlockEditsAndDeletes)
{
    grid.setAllowUpdate(false);
    grid.setRow(0);
    grid.setCol(2);
    // With updates off the edit is dropped quietly: no exception, and the stored title stays
    // Waterloo. The cell flags and the view's edit triggers must agree, so that typing is blocked
    // as well.
    grid.setText(QStringLiteral("Changed"));
    EXPECT_EQ(stored(QStringLiteral("Title"), QStringLiteral("A01")).toString(), "Waterloo");
    EXPECT_FALSE(view()->model()->flags(view()->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(view()->editTriggers(), QAbstractItemView::NoEditTriggers);

    grid.setAllowDelete(false);
    EXPECT_FALSE(grid.deleteCurrentRecord());
    EXPECT_EQ(grid.rowCount(), 3);

    grid.setAllowDelete(true);
    grid.setRow(1);
    // Row 1 is A02. Once it is deleted the rows close up, so A03 is found at row 1 and the lookup
    // of A02 comes back invalid.
    EXPECT_TRUE(grid.deleteCurrentRecord());
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_FALSE(stored(QStringLiteral("ID"), QStringLiteral("A02")).isValid());
    EXPECT_EQ(grid.cellText(1, 0), "A03");

    struct Case {
        int marquee;
        QAbstractItemView::SelectionBehavior behaviour;
    };
    // The style number decides what a click selects: 4 gives whole rows and 6 single cells.
    for (const Case c : {Case{4, QAbstractItemView::SelectRows}, Case{6, QAbstractItemView::SelectItems}}) {
        grid.setMarqueeStyle(c.marquee);
        EXPECT_EQ(grid.marqueeStyle(), c.marquee);
        EXPECT_EQ(view()->selectionBehavior(), c.behaviour);
    }
}

TEST_F(DBGridTest, DeleteKeyRemovesOnlyARowPickedByItsRecordSelector)
{
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setAllowDelete(true);
    grid.setRow(0);
    view()->setFocus();
    // Deleting is allowed and row 0 is current, yet the key must do nothing: a current cell is not
    // a selected record. Otherwise a stray key press would cost the user a row.
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(grid.rowCount(), 3);
    QHeaderView *vh = view()->verticalHeader();
    // Clicks the record selector of row 2 at half its height. The position comes from the header
    // itself, so it holds for whatever row height is in force.
    QTest::mouseClick(vh->viewport(), Qt::LeftButton, {},
                      QPoint(5, vh->sectionViewportPosition(2) + vh->sectionSize(2) / 2));
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_FALSE(stored(QStringLiteral("ID"), QStringLiteral("A03")).isValid());
}

// --- layouts -------------------------------------------------------------------

TEST_F(DBGridTest, LayoutSurvivesAReloadInANewGrid)
{
    grid.setLayoutFileName(env.path("music_gridx_col.grx"));
    grid.setLayoutName(QStringLiteral("music_gridx_col"));
    grid.columns(1).setWidth(3000);
    grid.columns(1).setFont({QStringLiteral("Courier New"), 12, true});
    grid.columns(1).setForeColor(vbcolor::rgb(255, 0, 0));
    grid.columns(2).setBackColor(vbcolor::ButtonFace);
    grid.columns(4).setPresentation(PresentCheckBox);
    grid.columns(5).setVisible(false);
    // Moving column 3 to the front pushes the others along, so column 0 ends at order 1. The
    // loaded grid must reproduce both values, while the indexes stay as they were.
    grid.columns(3).setOrder(0);
    grid.setRowHeight(450);
    DBGridStyle caption;
    caption.font = {QStringLiteral("Arial"), 16, true};
    caption.alignment = AlignLeft;
    grid.setCaptionStyle(caption);
    // Stores the layout under its name in the file set above. The second grid shares nothing with
    // the first except the data control and this file, so what it shows must have come from there.
    grid.addLayout(grid.layoutName());

    DBGrid other;
    other.setDataSource(&data);
    other.setLayoutFileName(env.path("music_gridx_col.grx"));
    other.setLayoutName(QStringLiteral("music_gridx_col"));
    other.loadLayout();
    EXPECT_EQ(other.currentLayout(), grid.currentLayout());
    EXPECT_EQ(other.columns(1).width(), 3000);
    EXPECT_EQ(other.columns(1).font().name, "Courier New");
    EXPECT_TRUE(other.columns(1).font().bold);
    EXPECT_EQ(other.columns(1).foreColor(), vbcolor::rgb(255, 0, 0));
    EXPECT_EQ(other.columns(2).backColor(), vbcolor::ButtonFace);
    EXPECT_EQ(other.columns(3).order(), 0);
    EXPECT_EQ(other.columns(0).order(), 1);
    EXPECT_FALSE(other.columns(5).visible());
    EXPECT_EQ(other.rowHeight(), 450);
    EXPECT_EQ(other.captionStyle(), caption);
    // The loaded columns stay through later searches and sorts.
    data.setRecordSource(QStringLiteral("SELECT * FROM MUSIC WHERE [Year] > 1980 ORDER BY [Title]"));
    data.refresh();
    EXPECT_EQ(other.columnCount(), 6);
    EXPECT_EQ(other.columns(1).width(), 3000);
    // 1993 and 1995 lie after 1980, so two rows remain, while the six loaded columns, the hidden
    // one included, outlast the new query.
    EXPECT_EQ(other.rowCount(), 2);
}

TEST_F(DBGridTest, LoadingAMissingOrDamagedLayoutRaisesAndLeavesTheGrid)
{
    grid.setLayoutName(QStringLiteral("music_gridx_col"));
    struct Case {
        QByteArray content;
        int number;
    };
    // A null content means that the file is not written at all, which must give the file-not-found
    // error. The other file exists but holds no layout. Naming each file after its error number
    // keeps the two cases apart.
    for (const Case &c : {Case{QByteArray(), err::FileNotFound}, Case{"junk", err::InvalidProcedureCall}}) {
        const QString file = env.path(QStringLiteral("layout%1.grx").arg(c.number));
        if (!c.content.isNull())
            env.write(QStringLiteral("layout%1.grx").arg(c.number), c.content);
        grid.setLayoutFileName(file);
        try {
            grid.loadLayout();
            ADD_FAILURE() << "loaded";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), c.number);
        }
        // A failed load must not leave the grid half changed or without columns.
        EXPECT_EQ(grid.columnCount(), 6);
    }
}

// --- events ---------------------------------------------------------------------

class DBGridEventsTest : public DBGridTest {
protected:
    // The base set-up runs first because the grid needs its data before it is shown. Synthetic
    // clicks need an exposed window and key events a focused view. If the ASSERT fails, GoogleTest
    // skips the test body.
    void SetUp() override
    {
        DBGridTest::SetUp();
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        view()->setFocus();
    }
};

TEST_F(DBGridEventsTest, KeysArriveWithKeyCodeAndShiftState)
{
    QList<std::pair<int, int>> keys;
    QObject::connect(&grid, &DBGrid::keyDown, [&](int &code, int shift) {
        keys << std::pair{code, shift};
        // The code is passed by reference, and setting it to 0 tells the grid not to act on the
        // key itself.
        if (code == 40)
            code = 0; // taken: the grid does not move
    });
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code, shift;
    };
    // The shift state adds 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl with Shift gives 3.
    // Letters arrive under their capital code: Ctrl+C is 67 with state 2.
    const Case cases[] = {{Qt::Key_F4, {}, 115, 0}, {Qt::Key_F12, {}, 123, 0}, {Qt::Key_C, Qt::ControlModifier, 67, 2},
                          {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 35, 3},
                          {Qt::Key_Home, Qt::AltModifier, 36, 4}, {Qt::Key_Down, {}, 40, 0}};
    for (const Case &c : cases) {
        grid.setRow(0);
        keys.clear();
        QTest::keyClick(view(), c.key, c.mods); // Ctrl, Shift and Alt come as keys of their own first
        ASSERT_FALSE(keys.isEmpty()) << c.code;
        EXPECT_EQ(keys.last(), std::pair(c.code, c.shift));
    }
    // The last case was the Down key, whose code the handler set to 0. Without that the grid would
    // have moved to row 1.
    EXPECT_EQ(grid.row(), 0);
}

TEST_F(DBGridEventsTest, AKeyHandlerThatMovesTheRecordsetMovesTheGrid)
{
    QObject::connect(&grid, &DBGrid::keyDown, [&](int &code, int shift) {
        // This branch leaves the code alone, so the grid still handles Ctrl+End itself after the
        // handler has moved the recordset. Both have to end on the last row, 2.
        if (code == 35 && shift == DBGrid::CtrlMask)
            data.recordset()->moveLast();
        if (code == 115) { // a handler that takes the key after moving
            // Taking the key stops the grid's own movement, but the grid must still follow the
            // recordset to row 1. No sync call is made here, unlike where a test moves the
            // recordset outside an event.
            data.recordset()->setAbsolutePosition(1);
            code = 0;
        }
    });
    grid.setRow(0);
    QTest::keyClick(view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.row(), 2);
    QTest::keyClick(view(), Qt::Key_F4);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(data.recordset()->value(QStringLiteral("ID")).toString(), "A02");
}

TEST_F(DBGridEventsTest, MouseDownReportsButtonShiftAndPositionAfterMovingToTheCell)
{
    QList<QList<double>> downs;
    // The row is read inside the handler, so the fifth number shows where the grid stood when the
    // event fired. It must already be the clicked row.
    QObject::connect(&grid, &DBGrid::mouseDown, [&](int b, int s, double x, double y) {
        downs << QList<double>{double(b), double(s), x, y, double(grid.row())};
    });
    const QRect cell = view()->visualRect(view()->model()->index(2, 1));
    const QPoint at = cell.center();
    QTest::mousePress(view()->viewport(), Qt::RightButton, Qt::ShiftModifier, at);
    ASSERT_EQ(downs.size(), 1);
    const QPoint inGrid = view()->viewport()->mapTo(&grid, at);
    // Right button is 2 and Shift is 1. The position is measured from the grid's corner rather
    // than the viewport's, so the headers count, and it is in twips: 100 pixels would arrive as
    // 1500.
    EXPECT_EQ(downs[0], (QList<double>{2, 1, inGrid.x() * 15.0, inGrid.y() * 15.0, 2}));
    EXPECT_EQ(grid.col(), 1);
}

TEST_F(DBGridEventsTest, HeaderClickGivesTheColumnIndex)
{
    QList<int> clicks;
    QObject::connect(&grid, &DBGrid::headClick, [&](int c) { clicks << c; });
    QHeaderView *hh = view()->horizontalHeader();
    // Five pixels past the left edge lies inside section 2 and takes the scroll position into
    // account. The handler gets the column index, here 2.
    QTest::mouseClick(hh->viewport(), Qt::LeftButton, {}, QPoint(hh->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(clicks, QList<int>{2});
}

TEST_F(DBGridEventsTest, ColumnResizeIsReportedOnceAndCanBeCancelled)
{
    QList<int> resized;
    bool cancel = false;
    QObject::connect(&grid, &DBGrid::colResize, [&](int c, bool &k) {
        resized << c;
        k = cancel;
    });
    QHeaderView *hh = view()->horizontalHeader();
    hh->resizeSection(1, 150);
    hh->resizeSection(1, 200); // a drag reports many steps
    // The event waits for the mouse button to come up, so two size steps give one report. The
    // final 200 pixels at 15 twips each make the width 3000.
    QTest::mouseRelease(hh->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(resized, QList<int>{1});
    EXPECT_EQ(grid.columns(1).width(), 3000);

    cancel = true;
    // On cancel the header goes back to the last accepted size, 200 pixels, and the column's width
    // of 3000 stays in step with it.
    hh->resizeSection(1, 60);
    QTest::mouseRelease(hh->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(resized.size(), 2);
    EXPECT_EQ(grid.columns(1).width(), 3000);
    EXPECT_EQ(hh->sectionSize(1), 200);
}

TEST_F(DBGridEventsTest, RowResizeSetsEveryRowAndCanBeCancelled)
{
    int resized = 0;
    bool cancel = false;
    QObject::connect(&grid, &DBGrid::rowResize, [&](bool &k) {
        ++resized;
        k = cancel;
    });
    QHeaderView *vh = view()->verticalHeader();
    vh->resizeSection(0, 30);
    QTest::mouseRelease(vh->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(grid.rowHeight(), 450);
    // Resizing one row sets the common height: 30 pixels are 450 twips, and row 2, which was not
    // dragged, has to follow.
    EXPECT_EQ(vh->sectionSize(2), 30);

    cancel = true;
    vh->resizeSection(1, 50);
    QTest::mouseRelease(vh->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(resized, 2);
    EXPECT_EQ(grid.rowHeight(), 450);
    // The cancelled drag had stretched row 1 to 50 pixels, so that row must be put back to 30
    // along with the others.
    EXPECT_EQ(vh->sectionSize(1), 30);
}

TEST_F(DBGridEventsTest, DraggingACellStartsACellDragWithItsPosition)
{
    QList<QList<int>> drags;
    QObject::connect(&grid, &DBGrid::dragCell, [&](int split, int row, int col) { drags << QList<int>{split, row, col}; });
    const QPoint from = view()->visualRect(view()->model()->index(1, 2)).center();
    QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, from);
    // A few pixels beyond Qt's drag distance, since a shorter movement counts as an unsteady click
    // and starts no drag.
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 5, 0);
    // In a move event no button changes, hence NoButton, while the held left button goes in the
    // next argument. Without it the view would see a plain hover.
    QMouseEvent move(QEvent::MouseMove, to, view()->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &move);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(drags, (QList<QList<int>>{{0, 1, 2}}));
}

TEST_F(DBGridTest, DragCarriesTheFilesTheHandlerGives)
{
    QObject::connect(&grid, &DBGrid::oleStartDrag, [&](DBGridDragData &d, int &effects) {
        const QString v = data.recordset()->value(QStringLiteral("location")).toString().trimmed();
        if (!v.isEmpty())
            d.files << v;
        effects = DBGrid::DropCopy;
    });
    grid.setRow(1);
    // Builds the drag data by running the handler, without starting a real drag that would wait
    // for the mouse. The caller owns the result, and null means there is nothing to drag.
    std::unique_ptr<QMimeData> mime = grid.prepareDrag();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/music/the sign.mp3"))});
    EXPECT_EQ(mime->text(), "/music/the sign.mp3");
    grid.setRow(2); // no location: nothing to drag
    EXPECT_FALSE(grid.prepareDrag());
}

// --- exports and printing -----------------------------------------------------------

TEST_F(DBGridTest, ExportsWriteTheShownColumnsByteForByte)
{
    grid.columns(0).setVisible(false);
    grid.columns(4).setVisible(false);
    grid.columns(5).setVisible(false);
    grid.columns(3).setOrder(0); // Year, Artist, Title
    // The arguments after the file name are the separator and the text placed before and after
    // each value. Hidden columns are left out and the rest follow display order, so Year comes
    // first.
    grid.exportToDelimitedFile(env.path("music.txt"), QStringLiteral(","), QStringLiteral("\""), QStringLiteral("\""));
    // The comparison covers raw bytes: lines end in CR LF, the last one included, and ö is the
    // single byte F6 rather than the two bytes of UTF-8.
    EXPECT_EQ(env.read("music.txt"), QByteArray("\"1974\",\"Abba\",\"Waterloo\"\r\n"
                                                 "\"1993\",\"Ace of Base\",\"The Sign\"\r\n"
                                                 "\"1995\",\"Bj\xF6rk\",\"Army of Me\"\r\n"));
    grid.exportToDelimitedFile(env.path("music_.txt"), QStringLiteral("|"));
    EXPECT_EQ(env.read("music_.txt"), QByteArray("1974|Abba|Waterloo\r\n1993|Ace of Base|The Sign\r\n"
                                                  "1995|Bj\xF6rk|Army of Me\r\n"));

    grid.setCaption(QStringLiteral("Hits"));
    grid.exportToFile(env.path("music.htm"), false, QStringLiteral("40%"));
    const QByteArray html = env.read("music.htm");
    EXPECT_TRUE(html.contains("<caption>Hits</caption>\r\n<tr><th>Year</th><th>Artist</th><th>Title</th></tr>\r\n"
                              "<tr><td>1974</td><td>Abba</td><td>Waterloo</td></tr>\r\n"));
    EXPECT_TRUE(html.contains("<td>Bj\xF6rk</td>"));
    EXPECT_TRUE(html.contains("width=\"40%\""));
    // The ID column is hidden, so its values must not slip into the page by way of the markup.
    EXPECT_FALSE(html.contains("A01"));
}

TEST_F(DBGridTest, PrintToPdfHoldsCaptionHeadersAndRows)
{
    grid.setCaption(QStringLiteral("Saturday Night Set"));
    grid.columns(5).setVisible(false);
    grid.columns(4).setPresentation(PresentCheckBox);
    // The header holds a backslash followed by the letter t, not a tab character. The text on
    // either side of it must show up on the page.
    grid.printInfo().setPageHeader(QStringLiteral("Corvane\\tSet list"));
    grid.printInfo().printToPdf(env.path("print.pdf"));
    const QString text = pdfText(env.path("print.pdf"));
    for (const char *expected : {"Saturday Night Set", "Corvane", "Set list", "Artist", "Title", "Waterloo",
                                 "Ace of Base", "Army of Me", "1995", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The location column is hidden, so none of its paths may be printed.
    EXPECT_FALSE(text.contains("/music/"));
}

TEST_F(DBGridTest, VariableRowHeightPrintsAllOfAWrappedValue)
{
    const QString words = QStringLiteral("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima");
    data.database()->execute(QStringLiteral("UPDATE MUSIC SET [Title] = %1 WHERE [ID] = 'A01'").arg(dao::quoteText(words)));
    requery(QStringLiteral("SELECT [ID],[Title] FROM MUSIC ORDER BY [ID]"));
    // 900 twips are 60 pixels, far too narrow for the twelve words, so the value needs many lines
    // once wrapping is on.
    grid.columns(1).setWidth(900);
    grid.columns(1).setWrapText(true);
    struct Case {
        bool variable;
        bool whole;
    };
    // At a fixed height the lines that do not fit are cut off, so some words are missing though
    // the first still prints. With variable height the row grows until all twelve are there.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        grid.printInfo().setVariableRowHeight(c.variable);
        grid.printInfo().printToPdf(env.path("wrap.pdf"));
        const QString text = pdfText(env.path("wrap.pdf"));
        bool all = true;
        for (const QString &w : words.split(u' '))
            all = all && text.contains(w);
        EXPECT_EQ(all, c.whole) << text.toStdString();
        EXPECT_TRUE(text.contains("alpha"));
    }
}

TEST_F(DBGridTest, LongPrintoutsRepeatColumnHeadersWhenAsked)
{
    auto db = data.database();
    {
        dao::Transaction t(*db);
        for (int i = 0; i < 150; ++i)
            db->execute(QStringLiteral("INSERT INTO MUSIC ([ID],[Title]) VALUES ('C%1','Long song %1')").arg(i, 3, 10, QChar(u'0')));
        t.commit();
    }
    requery(QStringLiteral("SELECT [ID],[Title] FROM MUSIC WHERE [ID] LIKE 'C*' ORDER BY [ID]"));
    for (bool repeat : {false, true}) {
        grid.printInfo().setRepeatColumnHeaders(repeat);
        grid.printInfo().printToPdf(env.path("long.pdf"));
        const QString text = pdfText(env.path("long.pdf"));
        EXPECT_TRUE(text.contains("Page 2 of")) << text.toStdString();
        EXPECT_TRUE(text.contains("Long song 149"));
        // The song titles do not contain the word Title, so each match is a column header. The
        // check above proves there is a second page, where the header appears again only when
        // asked for.
        EXPECT_EQ(text.count(QStringLiteral("Title")) > 1, repeat);
    }
}

TEST_F(DBGridTest, PageSetupIsKeptAsBytesAndRefusedWhenDamaged)
{
    DBGridPrintInfo &info = grid.printInfo();
    info.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 20, 10, 20),
                                   QPageLayout::Millimeter));
    const QByteArray bytes = info.pageSetup();
    // Size, orientation and margins all differ from the saved set-up, so getting the old values
    // back proves they came from the bytes.
    info.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5)));
    info.setPageSetup(bytes);
    EXPECT_EQ(info.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(info.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(info.pageLayout().margins(QPageLayout::Millimeter).top(), 20, 0.01);
    // The second sample contains zero bytes and so needs its length given, or it would end at the
    // first one. The third has a readable heading but a size that is not a number.
    for (const QByteArray &bad : {QByteArray(), QByteArray("\x01\x00\x10\x00", 4),
                                  QByteArray("CORVANE PAGE SETUP 1\r\nSize=abc,1\r\n")}) {
        try {
            info.setPageSetup(bad);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), DBGridPrintInfo::PageSetupError);
        }
    }
    // After three refusals the set-up restored earlier is still in force, so a rejected value must
    // not be applied in part.
    EXPECT_EQ(info.pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(DBGridTest, PageSetupAndPreviewRunThroughTheDialogService)
{
    DBGridPrintInfo &info = grid.printInfo();
    const QByteArray before = info.pageSetup();
    // The answer is queued before the dialog is opened, so the call below returns at once without
    // waiting for a user.
    env.dialogs.exec(QDialog::Rejected);
    EXPECT_FALSE(info.pageSetupDialog());
    EXPECT_EQ(info.pageSetup(), before);

    info.setPreviewMaximize(true);
    info.setPreviewInitZoom(100);
    grid.setCaption(QStringLiteral("Preview me"));
    int pages = 0;
    // This callback runs while printPreview has the dialog open. A failed ASSERT leaves just the
    // lambda, but pages then stays 0 and the check at the end fails too.
    env.dialogs.exec(QDialog::Rejected, [&](QDialog *d) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(d);
        ASSERT_TRUE(preview);
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        ASSERT_TRUE(widget);
        // The pages must be laid out before they can be counted, so the preview is brought up to
        // date first.
        widget->updatePreview();
        pages = widget->pageCount();
        EXPECT_NEAR(widget->zoomFactor(), 1.0, 0.01);
    });
    info.printPreview();
    EXPECT_EQ(pages, 1);
}

TEST_F(DBGridEventsTest, TypingInACellStoresItOnlyWhileUpdatesAreAllowed)
{
    struct Case {
        bool allowUpdate;
        const char *expected;
    };
    // The blocked case has to come first, because it expects the original title, which the second
    // case overwrites.
    for (const Case c : {Case{false, "Waterloo"}, Case{true, "Mamma Mia"}}) {
        grid.setAllowUpdate(c.allowUpdate);
        grid.setRow(0);
        grid.setCol(2);
        QTest::keyClick(view(), Qt::Key_F2);
        // The view returns the editor open on the current cell, or null if there is none, so this
        // tells whether F2 was accepted.
        QWidget *editor = view()->indexWidget(view()->currentIndex());
        EXPECT_EQ(editor != nullptr, c.allowUpdate);
        if (editor) {
            // Selects the whole existing text, so that the typing replaces Waterloo instead of
            // adding to it.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, QStringLiteral("Mamma Mia"));
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents(); // the editor commits when the event loop runs
        }
        EXPECT_EQ(stored(QStringLiteral("Title"), QStringLiteral("A01")).toString(), c.expected);
    }
}

namespace {

TEST_F(DBGridEventsTest, RightClickOnTheCellBeingEditedIsTheGridsAndStoresWhatWasTyped)
{
    QList<int> downs;
    QObject::connect(&grid, &DBGrid::mouseDown, [&](int b, int, double, double) { downs << b; });
    grid.setRow(1);
    grid.setCol(2);
    QTest::keyClick(view(), Qt::Key_F2);
    QWidget *editor = view()->indexWidget(view()->currentIndex());
    ASSERT_NE(editor, nullptr);
    // With this policy the line editor leaves the context menu event to its parent, so its own cut
    // and paste menu does not open in place of the grid's handling.
    EXPECT_EQ(editor->contextMenuPolicy(), Qt::NoContextMenu);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("The Sign Remix"));
    downs.clear();

    // The press goes to the editor widget, which covers the cell, and not to the viewport. The
    // grid still has to report it once as its own right click.
    QTest::mousePress(editor, Qt::RightButton, {}, QPoint(3, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(downs, QList<int>{DBGrid::RightButton});
    EXPECT_EQ(view()->indexWidget(view()->currentIndex()), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // No Return was pressed: the right click itself must close the editor and commit the typed
    // text, leaving the current cell where it was.
    EXPECT_EQ(stored(QStringLiteral("Title"), QStringLiteral("A02")).toString(), QStringLiteral("The Sign Remix"));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 2);
}

TEST_F(DBGridEventsTest, OnlyTypingOrADoubleClickOpensTheCellEditor)
{
    // The grid has the focus, as the user's grid has when clicked.
    grid.activateWindow();
    // Qt gives keyboard focus only within the active window, so the focus checks below would fail
    // if the window were merely visible.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    view()->setFocus();
    grid.setRow(0);
    grid.setCol(1);
    const QPoint cell = view()->visualRect(view()->currentIndex()).center();
    // Single clicks on the current cell, slower than a double click: it
    // stays selected, no editor opens.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell);
        // Waiting past the double-click interval makes the second press a new single click; a
        // shorter pause would let the pair count as a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        EXPECT_EQ(QApplication::focusWidget(), view()) << click;
        EXPECT_EQ(view()->indexWidget(view()->currentIndex()), nullptr) << click;
    }

    QTest::keyClick(view(), Qt::Key_B);
    QWidget *editor = view()->indexWidget(view()->currentIndex());
    ASSERT_NE(editor, nullptr);
    // Escape closes the editor without storing the typed letter. It has to be gone before the next
    // step, or the double click would find one already open and prove nothing.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(view()->indexWidget(view()->currentIndex()), nullptr);

    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_NE(view()->indexWidget(view()->currentIndex()), nullptr);
}

} // namespace
