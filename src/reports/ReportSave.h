// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Saving a report layout: "Save layout changes" writes the layout under its
// current name after asking for its description; "&Save as NEW layout"
// first takes the next free layout number from the catalogue's counter
// file. The designer window hands in the names it shows and a way to read
// its boxes and grid at the moment of writing; messages and the description
// prompt go through the dialog service.

#include "app/shared/AppState.h"
#include "reports/ReportDesign.h"
#include "reports/ReportFiles.h"

#include <QList>
#include <QString>

#include <functional>

namespace corvane::reports {

// The names of the layout being edited, as the designer shows them.
struct LayoutNames {
    QString reportname;           // shared with the layout list
    QString reportdesc;           // shared; the caption shows it
    QString lblItem = QStringLiteral("#"); // the number label; "#": no number yet
    QString caption;              // the designer's caption
    // Shows the names on the designer as soon as a save changes them (the
    // new number before the description is asked, the caption before the
    // files are written).
    std::function<void(const LayoutNames &)> show;
};

// The layout counter's number (made holding 0 when missing): its first
// item's leading number, to the nearest whole number, below zero 0; error 6
// when the next number would pass 32767.
int readLayoutCounter(const QString &path);

// "Create/Edit/Print Reports    " followed by the description.
QString designerCaption(const QString &description);

// What a save writes, read from the designer when the files are written.
struct LayoutSnapshot {
    ReportDesign design;
    QString query;                // sql slot 0
    double rowHeight = 225;
    QList<ColumnFormat> columns;  // the preview grid's columns in order
};

class ReportSaver {
public:
    // busy(true) before the description prompt, busy(false) on every way
    // out after it (the designer disables its grid and shows the hourglass).
    ReportSaver(QString folder, const AppState &st, std::function<LayoutSnapshot()> snapshot,
                std::function<void(bool)> busy = {});

    // cmdSaveThis_Click: true when the key file was written.
    bool saveLayoutChanges(LayoutNames &names);
    // cmdSave_Click.
    void saveAsNewLayout(LayoutNames &names);

private:
    QString m_folder;
    const AppState &m_st;
    std::function<LayoutSnapshot()> m_snapshot;
    std::function<void(bool)> m_busy;
};

} // namespace corvane::reports
