// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The saved report layouts of the open catalogue as the layout list window
// shows them, deleting one, and the name through which the list tells the
// designer what to open (reportname: the layout's name, ". " and its
// description).
//
// Only files named dbbase, "_", a layout number and ".lay" belong to the
// catalogue (music_old_3.lay is another catalogue's), listed by number.
// Each entry keeps its layout's real name, so a base name that holds a full
// stop still deletes and opens its own files.

#include <QList>
#include <QString>

#include <optional>

namespace corvane::reports {

inline const QString kDamagedLayout = QStringLiteral("ERROR IN THIS REPORT LAYOUT  DELETE AND RE-ENTER");

struct ReportListEntry {
    QString layoutName;   // "music_3": the files' name without extension
    QString description;  // from the first line of the key file
    // "music_3. Top 40 by year"
    QString itemText() const { return layoutName + QStringLiteral(". ") + description; }
};

struct ReportListing {
    QList<ReportListEntry> entries;
    // A file that could not be read stops the listing: the message to show
    // (the entries before it stay).
    QString failure;
};

// The description a key file's first line gives: its first item (up to a
// comma), after the first "="; the whole item when it holds none.
QString descriptionOf(const QString &firstItem);

ReportListing listReports(const QString &folder, const QString &dbbase);

// Deletes the layout's key and column files; a missing one is passed over.
// Throws error 75 when a file cannot be deleted.
void deleteReport(const QString &folder, const QString &layoutName);

// The file of a layout with this extension (".lay", ".grd") in folder: the
// name as written when it exists, else the one file that differs from it
// only in letter case (a layout listed from music_5.LAY opens from there);
// the name as written when there is neither.
QString layoutFile(const QString &folder, const QString &layoutName, const QString &extension);

// reportname split into the layout's name and its description (which keeps
// its leading blank). The name ends at the full stop after dbbase, "_" and
// the number when reportname begins so, else at the first full stop.
// Nothing when reportname holds no full stop.
struct ReportNameParts {
    QString layoutName;
    QString description;
};
std::optional<ReportNameParts> splitReportName(const QString &reportname, const QString &dbbase);

} // namespace corvane::reports
