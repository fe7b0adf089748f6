// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Carries settings files of older installations over to the per-catalogue
// names of the catalogue "music", in the program folder: each old
// program-wide file is copied to "music_" + its name, and the numbered report
// layouts n.lay and n.grd (n = 1..50) are renamed to "music_n.lay" and
// "music_n.grd". Old settings files stay where they are; a layout whose new
// name is taken keeps its old name.
//
// The first run writes a marker file before it copies anything. A later run
// that finds the marker (an earlier run stopped half-way, or another user of
// the same program folder migrates again) copies only to names that do not
// exist yet, so settings made since the first run are never overwritten by
// the old files.
//
// The main window's load calls fixfiles() when settings slot 32 is empty.

#include <QString>
#include <QStringList>

namespace corvane {

class SettingsMigration {
public:
    explicit SettingsMigration(const QString &programFolder);

    // The old program-wide files, in the order they are copied.
    static const QStringList &oldFiles();
    static constexpr int kLastLayout = 50;

    QString markerPath() const;

    // Copies and renames; throws StepError with the statement number (100
    // copies, 500 layouts, 600 grid files) on any failure that is not a
    // layout whose new name exists or whose old file vanished.
    void run();

private:
    void copyOldFile(const QString &name, bool replace);
    void renameLayouts(const QString &extension, int line);

    QString m_folder;
};

// The main window's migration procedure: runs the migration, then records
// today's date ("YYYYMMDD") in settings slot 32 and in the settings store
// value FieldUpdateDate. A failure goes to the error report and leaves both
// unwritten, so the next load of the main window runs it again.
void fixfiles();

} // namespace corvane
