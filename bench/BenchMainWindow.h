// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks of windows share: their program folder and catalogue,
// the main window's face over the results and grid a benchmark builds (the
// search and the quick print need no more of it), and the category list of
// a catalogue in the run-wide state, as opening the catalogue fills it.

#include "BenchSupport.h"
#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "platform/db/Dao.h"
#include "platform/ui/RealServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <cstdio>

#include <functional>

namespace bench {

class BenchMainWindow final : public corvane::MainWindowLink {
public:
    BenchMainWindow(QWidget &window, dao::DataControl &data, corvane::DBGrid &grid)
        : m_window(window), m_data(data), m_grid(grid)
    {
    }
    std::function<void()> numbers;
    dao::DataControl &frmData() override { return m_data; }
    dao::DataControl &data3() override { return m_data; }
    corvane::DBGrid &DBGrid1() override { return m_grid; }
    void numbersongs() override
    {
        if (numbers)
            numbers();
    }
    void selectSearchCategory(const QString &) override {}
    void setSearchText(const QString &) override {}
    void searchit() override {}
    void searchWholeValue() override {}
    void searchButton() override {}
    void listAllData() override {}
    QString gridCaption() const override { return {}; }
    void setHelpLine(const QString &) override {}
    bool controlsLocked() const override { return false; }
    void showWindow() override {}
    void hideWindow() override {}
    bool unloadWindow() override { return true; }
    bool isWindowLoaded() const override { return true; }
    QWidget *window() override { return &m_window; }

private:
    QWidget &m_window;
    dao::DataControl &m_data;
    corvane::DBGrid &m_grid;
};

// The program folder of a benchmark of windows: CORVANE_HOME and the real
// services on it, and its music.mdb of `songs` songs, built when missing.
// Returns the catalogue's path.
inline QString programFolderCatalogue(const QString &folder, int songs)
{
    qputenv("CORVANE_HOME", QFile::encodeName(folder));
    corvane::installRealServices(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("music.mdb"));
    if (!QFile::exists(file)) {
        QElapsedTimer build;
        build.start();
        buildSongCatalogue(file, songs);
        std::printf("built %d songs in %.1f s\n", songs, build.elapsed() / 1000.0);
    }
    return file;
}

// fieldcount, fieldname and fieldtype of the catalogue file's MUSIC table.
inline void readCategories(const QString &file)
{
    corvane::AppState &st = corvane::state();
    auto db = dao::Database::open(file);
    const dao::TableDefInfo def = db->tableDef(QStringLiteral("MUSIC"));
    st.fieldcount = int(def.fields.size());
    for (int i = 0; i < st.fieldcount; ++i) {
        st.fieldname[i + 1] = def.fields[i].name;
        st.fieldtype[i + 1] = QString::number(def.fields[i].type);
    }
}

} // namespace bench
