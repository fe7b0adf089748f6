// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window loaded on the demo catalogue, with helpers to search it,
// give songs a file and read what the grid shows.

#include "app/shared/AppState.h"
#include "app/frmMusic.h"
#include "app/mainwindow_fixture.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "search/MusicSearch.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace corvane::test {

class MainWindowGrid : public CorvaneTest {
protected:
    MainWindowGrid()
    {
        prepareMainWindow(env);
        env.write(QStringLiteral("firsts.txt"), "01-01-2026\r\n");
    }

    frmMusic *show()
    {
        frmMusic *w = Forms::show<frmMusic>();
        env.processEvents();
        return w;
    }

    // Sets a field of the songs with this title in the catalogue file.
    void setSongValue(const QString &title, const QString &field, const QString &value)
    {
        auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
        db->execute(QStringLiteral("UPDATE MUSIC SET ") + dao::bracket(field) + QStringLiteral(" = ")
                    + dao::quoteText(value) + QStringLiteral(" WHERE [Song_Title] = ") + dao::quoteText(title));
        db->close();
    }

    // Searches category for text with the Search button.
    static void search(frmMusic *w, const QString &category, const QString &text)
    {
        const int i = w->Combo1->findText(category);
        ASSERT_GE(i, 0) << category.toStdString();
        search::selectEntry(w->Combo1, i);
        w->txtC->setText(text);
        w->Command4->click();
    }

    static int column(frmMusic *w, const QString &field)
    {
        for (int c = 0; c < w->DBGrid1->columnCount(); ++c)
            if (w->DBGrid1->columns(c).dataField() == field)
                return c;
        return -1;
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
};

} // namespace corvane::test
