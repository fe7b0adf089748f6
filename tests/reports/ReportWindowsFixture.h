// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report windows over the report tests' catalogue, with the main window
// loaded and shown as the program has it when its report entries are used.

#include "app/frmMusic.h"
#include "support/forms/MainWindowFixture.h"
#include "platform/grid/DBGrid.h"
#include "reports/ReportCatalogue.h"
#include "reports/frmRep.h"
#include "reports/frmcrep.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvane::test {

class ReportWindows : public CorvaneTest {
protected:
    ReportWindows()
    {
        prepareMainWindow(env);
        QFile::remove(env.path(QStringLiteral("music.mdb")));
        makeReportCatalogue(env);
        Forms::show<frmMusic>();
        env.processEvents();
        env.dialogs.clear();
    }

    static frmMusic *mainWindow() { return Forms::find<frmMusic>(); }

    // The layout list as the main window's report entry opens it.
    frmRep *openList()
    {
        Forms::show<frmRep>();
        env.processEvents();
        return Forms::find<frmRep>();
    }

    static QStringList items(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    static QStringList items(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    static void select(QListWidget *list, const QString &text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
    }

    static void choose(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

    // A new report in the designer, opened from the list.
    frmcrep *newReport()
    {
        frmRep *list = openList();
        list->cmdCreate->click();
        env.processEvents();
        return Forms::find<frmcrep>();
    }

    // A saved layout opened from the list by its item text.
    frmcrep *openLayout(const QString &item)
    {
        frmRep *list = openList();
        select(list->List1, item);
        list->List1_DblClick();
        env.processEvents();
        return Forms::find<frmcrep>();
    }

    // The first column's values of the rows the preview holds.
    static QStringList previewRows(const frmcrep *w)
    {
        QStringList out;
        for (int r = 0; r < w->DBGrid1->rowCount(); ++r)
            out << w->DBGrid1->cellText(r, 0);
        return out;
    }
};

} // namespace corvane::test
