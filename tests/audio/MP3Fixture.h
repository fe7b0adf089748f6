// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The world of the audio-file import tests: a catalogue music.mdb in the
// test's program folder with the categories an audio import fills, a music
// folder to put audio files in, the main window's import data control
// (data3) on the catalogue, a scripted stand-in for the import window that
// records what the search and the run show, and the progress of the long
// run the window would hold (its step texts recorded; a test presses STOP
// by cancelling it from its display).

#include "app/shared/AppState.h"
#include "audio/MP3Window.h"
#include "platform/core/Progress.h"
#include "platform/db/Dao.h"
#include "support/AudioFiles.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace corvane::test {

class ScriptedMP3Window final : public audio::MP3Window {
public:
    QString discId;
    bool trackBox = false;
    QString delim1 = QStringLiteral("-");
    QString delim2 = QStringLiteral("#");
    audio::SongOptions options;
    bool noDup = true;

    QStringList list;
    QStringList statuses;
    bool stepsShown = false;
    bool searching = false;
    bool importing = false;
    int matchingOpened = 0;
    int closed = 0;
    // Runs when the status line changes.
    std::function<void(const QString &)> onStatus;

    QString discIdText() const override { return discId; }
    bool trackNumbering() const override { return trackBox; }
    void clearList() override { list.clear(); }
    void listFile(const QString &path) override { list << path; }
    void showStatus(const QString &text) override
    {
        statuses << text;
        if (onStatus)
            onStatus(text);
    }
    void showSteps(bool visible) override { stepsShown = visible; }
    void setSearching(bool on) override { searching = on; }
    void setDiscIdText(const QString &text) override { discId = text; }
    QString firstDelimiter() const override { return delim1; }
    QString secondDelimiter() const override { return delim2; }
    audio::SongOptions songOptions() const override
    {
        audio::SongOptions o = options;
        o.trackNumbering = trackBox;
        return o;
    }
    bool noDuplicates() const override { return noDup; }
    void setImporting(bool on) override { importing = on; }
    void openMatching() override { ++matchingOpened; }
    void closeAfterRun() override { ++closed; }
};

// The catalogue's categories: name, type, size.
struct Category {
    const char *name;
    int type;
    int size;
};

inline const QList<Category> &standardCategories()
{
    static const QList<Category> c = {
        {"ID", dao::dbText, 20},        {"Artist", dao::dbText, 50},        {"Song_Title", dao::dbText, 50},
        {"Album", dao::dbText, 50},     {"Type_of_Music", dao::dbText, 30}, {"TrackNumber", dao::dbText, 10},
        {"Time", dao::dbText, 10},      {"Year", dao::dbLong, 0},           {"BPM", dao::dbInteger, 0},
        {"location", dao::dbText, 255}, {"Notes", dao::dbMemo, 0},
    };
    return c;
}

class MP3Test : public CorvaneTest {
protected:
    MP3Test()
    {
        progress.setDisplay([this](const Progress &p) {
            if (steps.isEmpty() || steps.last() != p.step())
                steps << p.step();
            if (onProgress)
                onProgress(p);
        });
        useCatalogue(standardCategories());
    }

    // A fresh catalogue with these categories, the category list filled as
    // opening it does, data3 pointed at it.
    void useCatalogue(const QList<Category> &categories)
    {
        useProgramFolderCatalogue(env);
        data3.close();
        QFile::remove(state().catalogPath());
        QList<dao::FieldInfo> fields;
        for (const Category &c : categories)
            fields << fld(QString::fromLatin1(c.name), c.type, c.size);
        TestCatalogue(state().catalogPath()).fields(fields).create()->close();
        setCategoryList(fields);
        data3.setDatabaseName(state().catalogPath());
        data3.setRecordSource(QStringLiteral("Select top 5 * from music"));
        data3.refresh();
    }

    QString music(const QString &name) const { return musicDir.filePath(name); }

    // A silent file of the kind in the music folder (subfolders made).
    QString audioFile(const QString &relative, audiofiles::Kind kind, int lengthMs = 61000) const
    {
        const QString path = music(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        audiofiles::writeSilent(path, kind, lengthMs);
        return path;
    }

    // Rows of MUSIC as "column=value" texts of the named columns, in the
    // order they were added.
    QStringList rows(const QStringList &columns) const
    {
        auto db = dao::Database::open(state().catalogPath());
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC"));
        QStringList out;
        while (!rs->eof()) {
            QStringList parts;
            for (const QString &c : columns)
                parts << rs->value(c).toString();
            out << parts.join(QLatin1Char('|'));
            rs->moveNext();
        }
        return out;
    }

    int songCount() const
    {
        auto db = dao::Database::open(state().catalogPath());
        return db->openRecordset(QStringLiteral("SELECT * FROM MUSIC"))->fullCount();
    }

    QStringList errorLines() const
    {
        const QString text = QString::fromUtf8(env.read(QStringLiteral("errors.txt")));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QTemporaryDir musicDir;
    dao::DataControl data3;
    ScriptedMP3Window window;
    // The long run's progress: step texts as shown, and a test's hook.
    Progress progress;
    QStringList steps;
    std::function<void(const Progress &)> onProgress;
};

} // namespace corvane::test
