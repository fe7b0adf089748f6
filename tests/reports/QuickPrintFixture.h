// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window on the demo catalogue and the quick print opened on a
// query of the main window's results.

#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "reports/frmSimplePrint.h"
#include "support/forms/MainWindowFixture.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace corvane::test {

class QuickPrintTest : public MainWindowTest {
protected:
    QuickPrintTest() { main = show(); }

    // The main window lists the rows of query; then the quick print opens.
    frmSimplePrint *openOn(const QString &query)
    {
        main->frmData->setRecordSource(query);
        main->frmData->refresh();
        frmSimplePrint *w = Forms::show<frmSimplePrint>();
        env.processEvents();
        return w;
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
