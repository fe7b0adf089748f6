// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The monthly maintenance of a closed catalogue: a dated safety copy, the
// engine's repair in place, a compaction into a work file and the compacted
// file copied back over the catalogue.
//
// The work file lives in a folder of its own with a unique name inside the
// catalogue folder, so it can never be a user's catalogue; a work folder that
// a crashed run left behind is removed by the next run. No database password
// is given to the engine. Called by the Backup window's maintenance command.

#include <QString>
#include <QStringList>

namespace corvane {

class Maintenance {
public:
    // Statement numbers of the steps, as messages and the error report show them.
    enum Line { SafetyCopy = 11, Repair = 30, WorkFile = 50, Compact = 100, CopyBack = 150, Cleanup = 200 };

    Maintenance(const QString &catalogue, const QString &safetyCopy);

    // Runs every step; throws StepError with the step's line. A failure of
    // the safety copy leaves the catalogue untouched.
    void run();

    // Prefix of the work folders in the catalogue folder.
    static QString workFolderPrefix();

    // What the repair step refused to make again from the catalogue's own
    // definitions ("table NAME", "trigger NAME"): left out of the repaired
    // catalogue, still in the damaged file kept beside it.
    const QStringList &refused() const { return m_refused; }

private:
    QString m_catalogue;
    QString m_safetyCopy;
    QStringList m_refused;
};

} // namespace corvane
