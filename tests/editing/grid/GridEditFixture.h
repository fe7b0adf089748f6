// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window loaded on the demo catalogue, with helpers to search, pick
// a cell of the result grid and read the catalogue back.

#include "../../app/mainwindow_fixture.h"
#include "app/shared/AppState.h"
#include "app/frmMusic.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/LongRun.h"
#include "search/MusicSearch.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvane::test {

class GridEditTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        prepareMainWindow(env);
        env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
        w = Forms::show<frmMusic>();
        env.processEvents();
        ASSERT_NE(w, nullptr);
        env.dialogs.clear();
    }

    QString catalogue() const { return env.path(QStringLiteral("music.mdb")); }

    // The main window's search for text in a category.
    void search(const QString &category, const QString &text)
    {
        search::selectEntry(w->Combo1, w->Combo1->findText(category));
        w->txtC->setText(text);
        w->Command4_Click();
        env.processEvents();
    }

    // Makes the cell of category in grid row `row` current.
    void pick(int row, const QString &category)
    {
        DBGrid *g = w->DBGrid1;
        int col = -1;
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->columns(c).dataField() == category)
                col = c;
        ASSERT_GE(col, 0) << category.toStdString();
        g->setRow(row);
        g->setCol(col);
    }

    // Values of one category for every song, "<null>" for none, in the
    // order of the query.
    QStringList values(const QString &category, const QString &where = {})
    {
        auto db = dao::Database::open(catalogue());
        auto rs = db->openRecordset(QStringLiteral("SELECT ") + dao::bracket(category) + QStringLiteral(" FROM MUSIC")
                                    + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant v = rs->value(0);
            out << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<null>"));
        }
        return out;
    }

    int count(const QString &where = {})
    {
        auto db = dao::Database::open(catalogue());
        auto rs = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM MUSIC")
                                    + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        return rs->value(0).toInt();
    }

    // Every row of the catalogue as one text, to see that nothing changed.
    QString dump()
    {
        auto db = dao::Database::open(catalogue());
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        QString out;
        for (; !rs->eof(); rs->moveNext()) {
            for (int i = 0; i < rs->fieldCount(); ++i)
                out += rs->value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }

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
