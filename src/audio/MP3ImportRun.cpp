// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MP3ImportRun.h"

#include "app/AppState.h"
#include "app/ErrorReport.h"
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
#include "platform/db/Dao.h"

#include <QDir>

#include <memory>

namespace corvane::audio {

namespace {

const char *const kDiscIdPrompt =
    "Enter the ID for the location of these MP3 files you are importing. EXAMPLE: HD (for hard drive) or MP001 (for "
    "mp3 AUDIO CD #1) (this is a required field)";

QString trimBlanks(QString text)
{
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The run's saves, grouped in transactions of the engine: a commit every
// kBatch songs and one when the run ends, whichever way it ends.
class SavedSongs {
public:
    SavedSongs(std::shared_ptr<dao::Database> db, int batch) : m_db(std::move(db)), m_batch(batch) { begin(); }
    ~SavedSongs()
    {
        try {
            finish();
        } catch (...) {
        }
    }
    SavedSongs(const SavedSongs &) = delete;
    SavedSongs &operator=(const SavedSongs &) = delete;

    void saved()
    {
        if (++m_count % m_batch == 0) {
            finish();
            begin();
        }
    }
    void finish()
    {
        if (m_open) {
            m_open = false;
            m_db->commitTrans();
        }
    }

private:
    void begin()
    {
        if (m_db && !m_db->inTransaction()) {
            m_db->beginTrans();
            m_open = true;
        }
    }
    std::shared_ptr<dao::Database> m_db;
    int m_batch;
    bool m_open = false;
    long long m_count = 0;
};

} // namespace

MP3ImportRun::MP3ImportRun(MP3Window &window, dao::DataControl &data3, const media::TagReader &tags)
    : m_window(window), m_data3(data3), m_tags(tags)
{
}

RunEnd MP3ImportRun::run()
{
    Step at;
    SongValues values;
    std::unique_ptr<SavedSongs> saves;
    std::unique_ptr<Hourglass> hourglass;
    m_songs = 0;
    m_active = true;
    const auto leave = [this](RunEnd end) {
        m_active = false;
        return end;
    };
    try {
        // The disc ID: Cancel leaves the run, an empty answer asks again.
        at = 15;
        QString discId;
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
        m_data3.setRecordSource(QStringLiteral("Select top 3 * from music"));
        m_data3.refresh();
        const QStringList queue = textfile::readLines(queuePath());

        at = 111;
        m_window.setRunning(true);
        m_window.setImporting(true);
        at = 112;
        if (queue.isEmpty())
            say(QStringLiteral("you need to search for songs first."));
        hourglass = std::make_unique<Hourglass>();

        SongReader reader(m_tags, first, second);
        SongStore store(m_data3, spec, state().fieldcount, m_window);
        saves = std::make_unique<SavedSongs>(m_data3.database(), kBatch);
        for (qsizetype i = 0; i < queue.size() && m_window.running(); ++i) {
            at = 114;
            const QString path = queuedPath(queue.at(i));
            m_window.showProgress(QStringLiteral("reading data ") + path);
            m_window.letEventsRun();

            at = 121;
            const FileOutcome outcome = reader.read(queue.at(i), qint32(i + 1), m_window.songOptions(), values);
            if (outcome == FileOutcome::Skip)
                continue;
            if (outcome == FileOutcome::Stop) {
                saves->finish();
                m_window.setImporting(false);
                return leave(RunEnd::Stopped);
            }

            at = 295;
            const StoreOutcome stored = store.store(path, discId, values);
            if (stored == StoreOutcome::Stop) {
                saves->finish();
                hourglass.reset();
                say(store.message());
                m_window.setImporting(false);
                return leave(RunEnd::Stopped);
            }
            if (stored == StoreOutcome::Stored) {
                ++m_songs;
                saves->saved();
            }
        }

        at = 901;
        saves->finish();
        hourglass.reset();
        if (!m_window.running()) {
            say(QStringLiteral("STOPPED by user"));
        }
        m_window.setImporting(false);
        const QDateTime now = services().clock->now();
        m_window.showProgress(QStringLiteral("DONE IMPORTING ") + now.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"))
                              + QStringLiteral(" CLICK EXIT"));
        at = 902;
        say(QStringLiteral("done.  NOTE: any errors can be found in ") + QDir::toNativeSeparators(importLogPath())
            + QStringLiteral("     Remember to click the button LIST ALL SONGS when you close this message box"));
        m_active = false;
        m_window.closeAfterRun();
        return RunEnd::Finished;
    } catch (...) {
        const Error e = currentError();
        // The songs stored so far stay: commit them before anything is shown.
        QString commitFailure;
        try {
            if (saves)
                saves->finish();
        } catch (const Error &c) {
            commitFailure = c.description();
        }
        hourglass.reset();
        m_window.setImporting(false);
        say(QStringLiteral("program error   MP3 IMPORT .cmd.import.click  error$=") + e.description()
            + QStringLiteral(" code=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(int(at)));
        reportError(QStringLiteral("finalimport_click"), e, at,
                    QStringLiteral("MP3 import error t_title$=") + values.title);
        if (!commitFailure.isEmpty())
            reportError(QStringLiteral("finalimport_click"), Error(dao::jeterr::EngineFailure, commitFailure), at,
                        QStringLiteral("commit"));
        return leave(RunEnd::Failed);
    }
}

} // namespace corvane::audio
