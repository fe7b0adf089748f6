// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MP3ImportRun.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "audio/AudioFileSearch.h"
#include "audio/AudioImportLog.h"
#include "audio/MP3ImportSpec.h"
#include "audio/MP3SongStore.h"
#include "audio/MP3Window.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"

#include <QDir>

#include <memory>

namespace corvane::audio {

namespace {

// Carries out one import from the first question to the closing message. The queue is worked
// through in order: SongReader turns a line into song values, SongStore saves them, and
// BatchedWrites groups the saves. Each outcome of these two decides whether the loop goes on or
// the run ends early. The step number in at, the song values and the writes are declared outside
// the try block, so that the error branch can still commit and report with them.
const char *const kDiscIdPrompt =
    "Enter the ID for the location of these MP3 files you are importing. EXAMPLE: HD (for hard drive) or MP001 (for "
    "mp3 AUDIO CD #1) (this is a required field)";

} // namespace

MP3ImportRun::MP3ImportRun(MP3Window &window, dao::DataControl &data3, const media::TagReader &tags)
    : m_window(window), m_data3(data3), m_tags(tags)
{
}

RunEnd MP3ImportRun::run(Progress &progress)
{
    Step at;
    SongValues values;
    dao::BatchedWrites writes;
    std::unique_ptr<Hourglass> hourglass;
    m_songs = 0;
    m_active = true;
    // Early returns go through this, so active() cannot stay true after the run has ended.
    const auto leave = [this](RunEnd end) {
        m_active = false;
        return end;
    };
    try {
        // The disc ID: Cancel leaves the run, an empty answer asks again.
        at = 15;
        QString discId;
        // An answer of blanks only is trimmed to nothing and the question comes again, with the
        // untrimmed text offered as the default.
        while (discId.isEmpty()) {
            const std::optional<QString> answer =
                services().dialogs->askText(QString::fromLatin1(kDiscIdPrompt), QString(), m_window.discIdText());
            if (!answer)
                return leave(RunEnd::NotStarted);
            at = 20;
            m_window.setDiscIdText(*answer);
            discId = trimBlanks(*answer);
        }

        at = 50;
        const QString first = m_window.firstDelimiter();
        const QString second = m_window.secondDelimiter();
        if (!textfile::exists(specPath())) {
            m_window.openMatching();
            return leave(RunEnd::NoSpec);
        }
        const Mp3ImportSpec spec = readSpec(specPath());

        at = 95;
        if (!spec.idMapped) {
            say(QStringLiteral("Please re-match the categories to import for MP3 files as you need to have DISC ID = "
                               "ID for this import to work"));
            return leave(RunEnd::NotStarted);
        }

        at = 110;
        // Three records are enough to open the recordset without selecting the entire table.
        m_data3.setRecordSource(QStringLiteral("Select top 3 * from music"));
        m_data3.refresh();
        const QStringList queue = textfile::readLines(queuePath());

        at = 111;
        m_window.setImporting(true);
        at = 112;
        // An empty queue does not end the run here: the loop below has no passes and the normal
        // ending follows.
        if (queue.isEmpty())
            say(QStringLiteral("you need to search for songs first."));
        // Created after the message above, so the busy pointer is not shown over it.
        hourglass = std::make_unique<Hourglass>();

        SongReader reader(m_tags, first, second);
        writes.begin(m_data3.database());
        SongStore store(m_data3, spec, state().fieldcount, m_window, progress, writes);
        // Cancelling is tested only between files, so a file that has been started is completed.
        for (qsizetype i = 0; i < queue.size() && !progress.isCancelled(); ++i) {
            at = 114;
            const QString path = queuedPath(queue.at(i));
            progress.setStep(QStringLiteral("reading data ") + path);
            progress.events();

            at = 121;
            // The number passed is the position in the queue counted from 1, and skipped files use
            // theirs up: if the second of three is skipped, the others get 1 and 3.
            const FileOutcome outcome = reader.read(queue.at(i), qint32(i + 1), m_window.songOptions(), values);
            if (outcome == FileOutcome::Skip)
                continue;
            if (outcome == FileOutcome::Stop) {
                writes.commit();
                m_window.setImporting(false);
                return leave(RunEnd::Stopped);
            }

            at = 295;
            const StoreOutcome stored = store.store(path, discId, values);
            if (stored == StoreOutcome::Stop) {
                // Committed before the message, which waits for the user and would otherwise hold
                // the transaction open.
                writes.commit();
                hourglass.reset();
                say(store.message());
                m_window.setImporting(false);
                return leave(RunEnd::Stopped);
            }
            if (stored == StoreOutcome::Stored) {
                ++m_songs;
                // Only stored songs are counted, against the full queue: 10 lines with 2 not
                // stored end at 8 of 10.
                progress.setCount(m_songs, queue.size());
            }
        }

        at = 901;
        writes.commit();
        hourglass.reset();
        // A cancelled run shares the normal ending and also returns Finished.
        if (progress.isCancelled())
            say(QStringLiteral("STOPPED by user"));
        m_window.setImporting(false);
        const QDateTime now = services().clock->now();
        progress.setStep(QStringLiteral("DONE IMPORTING ") + now.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"))
                         + QStringLiteral(" CLICK EXIT"));
        at = 902;
        say(QStringLiteral("done.  NOTE: any errors can be found in ") + QDir::toNativeSeparators(importLogPath())
            + QStringLiteral("     Remember to click the button LIST ALL SONGS when you close this message box"));
        // Cleared before the window is told to close, so active() already answers false by then.
        m_active = false;
        // The window owns this object, so no member is used after this call.
        m_window.closeAfterRun();
        return RunEnd::Finished;
    } catch (...) {
        // The songs stored so far stay: committed before anything is shown.
        const Error e = writes.commitAfterError(m_data3.recordset());
        hourglass.reset();
        m_window.setImporting(false);
        // When this returns true the user has already been told, and the general message and
        // report are left out.
        if (toldCatalogueBusy(e))
            return leave(RunEnd::Failed);
        say(QStringLiteral("program error   MP3 IMPORT .cmd.import.click  error$=") + e.description()
            + QStringLiteral(" code=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(int(at)));
        // The title is whatever values held last, which points to the file being handled when the
        // error came.
        reportError(QStringLiteral("finalimport_click"), e, at,
                    QStringLiteral("MP3 import error t_title$=") + values.title);
        return leave(RunEnd::Failed);
    }
}

} // namespace corvane::audio
