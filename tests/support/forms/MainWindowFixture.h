// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window on the demo catalogue, as a user meets it, with the ways
// tests search it, pick a cell of its grid and read what the grid shows.
//
// prepareMainWindow() readies a program folder in which the main window
// loads without a question: the demo catalogue as the current catalogue,
// the first-load marker, a recent backup date and the settings migration
// done. MainWindowTest does that for each test; ShownMainWindowTest also
// shows the window before the test (an e-mail address set, so an error
// report asks nothing, and its load's dialogs forgotten).

#include "app/DemoCatalogue.h"
#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/LongRun.h"
#include "search/MusicSearch.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvane::test {

inline void prepareMainWindow(TestEnvironment &env)
{
    useProgramFolderCatalogue(env);
    AppState &s = state();
    s.ini[31] = s.dbfile;
    s.ini[32] = QStringLiteral("20260101");
    env.clock.at = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0));
    demo::writeDemoCatalogue(env.folder());
    env.write(QStringLiteral("firsttime.txt"), "01-01-2026\r\n");
    env.write(QStringLiteral("music.bkp"), "12/1/2026 10:00:00 AM\r\n");
}

// Adds songs to the catalogue, so that it holds more than the grid's first
// screen reads before its count.
inline void addSongs(const QString &path, int songs)
{
    auto db = dao::Database::open(path);
    auto rs = db->openRecordset(QStringLiteral("MUSIC"));
    dao::Transaction t(*db);
    for (int i = 0; i < songs; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("ID"), QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')));
        rs->setValue(QStringLiteral("Song_Title"), QStringLiteral("Added %1").arg(i));
        rs->setValue(QStringLiteral("Artist"), QStringLiteral("Extra Artist"));
        rs->update();
    }
    t.commit();
}

class MainWindowTest : public CorvaneTest {
protected:
    MainWindowTest() { prepareMainWindow(env); }

    // The main window as loaded (a load that writes the default category
    // order replaces the first instance by a new one).
    frmMusic *show()
    {
        Forms::show<frmMusic>();
        env.processEvents();
        return Forms::find<frmMusic>();
    }
    // Every window unloaded and the main window loaded again, as a new run.
    frmMusic *restart()
    {
        Forms::destroyAll();
        resetKeptState();
        frmMusic *w = show();
        env.dialogs.clear();
        return w;
    }

    QString catalogue() const { return env.path(QStringLiteral("music.mdb")); }

    // Searches category for text with the Search button.
    static void search(frmMusic *w, const QString &category, const QString &text)
    {
        const int i = w->Combo1->findText(category);
        ASSERT_GE(i, 0) << category.toStdString();
        search::selectEntry(w->Combo1, i);
        w->txtC->setText(text);
        w->Command4->click();
    }

    // The grid column of a category, -1 when the grid has none.
    static int column(frmMusic *w, const QString &field)
    {
        for (int c = 0; c < w->DBGrid1->columnCount(); ++c)
            if (w->DBGrid1->columns(c).dataField() == field)
                return c;
        return -1;
    }

    // Makes the cell of category in grid row `row` current.
    static void pick(frmMusic *w, int row, const QString &category)
    {
        const int col = column(w, category);
        ASSERT_GE(col, 0) << category.toStdString();
        w->DBGrid1->setRow(row);
        w->DBGrid1->setCol(col);
    }

    // The values of one field over the rows bound to the grid, in order.
    static QStringList shown(frmMusic *w, const QString &field = QStringLiteral("Song_Title"))
    {
        QStringList out;
        dao::Recordset *rs = w->frmData->recordset();
        if (!rs || (rs->bof() && rs->eof()))
            return out;
        const int f = rs->fieldIndex(field);
        for (int r = 0; r < rs->fullCount(); ++r)
            out << rs->valueAt(r, f).toString();
        return out;
    }

    // Sets a field of the songs with this title in the catalogue file.
    void setSongValue(const QString &title, const QString &field, const QString &value)
    {
        auto db = dao::Database::open(catalogue());
        db->execute(QStringLiteral("UPDATE MUSIC SET ") + dao::bracket(field) + QStringLiteral(" = ")
                    + dao::quoteText(value) + QStringLiteral(" WHERE [Song_Title] = ") + dao::quoteText(title));
        db->close();
    }
};

// The main window after a first search in an earlier run (the first
// search's note is a test of its own).
class MainWindowGrid : public MainWindowTest {
protected:
    MainWindowGrid() { env.write(QStringLiteral("firsts.txt"), "01-01-2026\r\n"); }
};

class ShownMainWindowTest : public MainWindowTest {
protected:
    using MainWindowTest::pick;
    using MainWindowTest::search;

    void SetUp() override
    {
        env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
        w = Forms::show<frmMusic>();
        env.processEvents();
        ASSERT_NE(w, nullptr);
        env.dialogs.clear();
    }

    // The main window's search, with its Search button's own handler.
    void search(const QString &category, const QString &text)
    {
        search::selectEntry(w->Combo1, w->Combo1->findText(category));
        w->txtC->setText(text);
        w->Command4_Click();
        env.processEvents();
    }
    void pick(int row, const QString &category) { MainWindowTest::pick(w, row, category); }
    QStringList values(const QString &category, const QString &where = {})
    {
        return test::values(catalogue(), category, where);
    }
    int count(const QString &where = {}) { return rowCount(catalogue(), where); }
    QString dump() { return test::dump(catalogue()); }

    // Presses Stop in the next long run once it has done `rows` rows. (Its
    // progress is reached when the run first lets window events run.)
    static void stopAfter(int rows)
    {
        QTimer::singleShot(0, [rows] {
            if (LongRun *run = LongRun::current())
                run->progress().setDisplay([run, rows](const Progress &p) {
                    if (p.done() >= rows)
                        run->progress().cancel();
                });
        });
    }

    frmMusic *w = nullptr;
};

} // namespace corvane::test
