// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window on the demo catalogue and the quick print opened on a
// query of the main window's results.

#include "app/AppState.h"
#include "app/frmMusic.h"
#include "app/mainwindow_fixture.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "reports/frmSimplePrint.h"
#include "support/TestEnvironment.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace corvane::test {

class QuickPrintTest : public CorvaneTest {
protected:
    QuickPrintTest()
    {
        prepareMainWindow(env);
        main = Forms::show<frmMusic>();
        env.processEvents();
    }

    // The main window lists the rows of query; then the quick print opens.
    frmSimplePrint *openOn(const QString &query)
    {
        main->frmData->setRecordSource(query);
        main->frmData->refresh();
        frmSimplePrint *w = Forms::show<frmSimplePrint>();
        env.processEvents();
        return w;
    }
    // The album DJ012 (two songs, track 2 stored first... see the demo).
    frmSimplePrint *openOnAlbum()
    {
        return openOn(QStringLiteral("SELECT [ID],[Song_Title],[Artist] FROM MUSIC WHERE [ID] = 'DJ012'"));
    }

    static QStringList gridFields(const frmSimplePrint *w)
    {
        QStringList out;
        for (int i = 0; i < w->grid1->columnCount(); ++i)
            out << w->grid1->columns(i).dataField();
        return out;
    }
    // The fields in the order the grid shows them.
    static QStringList shownFields(const frmSimplePrint *w)
    {
        QStringList out;
        for (int i : w->grid1->shownColumns())
            out << w->grid1->columns(i).dataField();
        return out;
    }
    static QStringList comboItems(const QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    static QStringList demoCategories()
    {
        QStringList out;
        for (int i = 1; i <= state().fieldcount; ++i)
            out << state().fieldname[i];
        return out;
    }

    frmMusic *main = nullptr;
};

} // namespace corvane::test
