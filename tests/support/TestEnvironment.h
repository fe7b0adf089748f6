// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One test's world: a fresh temporary program folder (and a separate,
// empty install folder and per-user folder), an empty in-memory settings
// store, the scripted dialogs, a recording shell and program end, a fixed
// clock, fixed date patterns ("M/D/YYYY", "h:mm:ss AP"), fresh run-wide
// state, no window loaded and fresh kept window state. Everything is
// undone when it ends.
//
//     TEST_F(CorvaneTest, OkWritesOpenTxt)          // or hold a
//     {                                              // TestEnvironment member
//         env.clock.at = QDateTime({2026, 3, 5}, {14, 7, 9});
//         env.dialogs.answer(Answer::Yes);
//         EXPECT_TRUE(env.endsProgram([] { somethingThatEnds(); }));
//         EXPECT_EQ(env.read("open.txt"), "03-05-2026\r\n");
//     }
//
// Windows unloaded in a test are destroyed by env.processEvents() (or at
// the end). lastUnloadedCount counts the times an unload left no window
// loaded (a real run would end there).

#include "support/QtPrinters.h"
#include "support/Scripted.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvane::test {

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

private:
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<RecordingShell> m_shell;
    std::shared_ptr<FixedClock> m_clock;
    std::shared_ptr<RecordingProgramEnd> m_end;
    std::shared_ptr<MemorySettings> m_settings;
    QTemporaryDir m_programDir;
    QTemporaryDir m_installDir;
    QTemporaryDir m_userDir;

public:
    ScriptedDialogs &dialogs;
    RecordingShell &shell;
    FixedClock &clock;
    RecordingProgramEnd &programEnd;
    MemorySettings &settings;
    int lastUnloadedCount = 0;

    QString folder() const;                       // the program folder
    QString installFolder() const;                // where shipped files "were installed"
    QString userFolder() const;                   // the per-user folder (a folder of its own)
    QString path(const QString &name) const;      // a file in the program folder
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;   // empty when missing
    bool exists(const QString &name) const;
    void setDatePatterns(const QString &shortDate, const QString &longTime);

    // Runs f; true when it ended the program through the program end.
    bool endsProgram(const std::function<void()> &f);
    // Lets pending events run and destroys unloaded windows.
    void processEvents();
};

// The window layer's part of every test world: what to put away when an
// environment starts (windows, their kept state) and when it ends. The main
// of the window tests installs it (tests/support/forms); tests without
// windows run without it.
struct WindowWorld {
    std::function<void(TestEnvironment &)> start;
    std::function<void(TestEnvironment &)> finish;
};
void setWindowWorld(WindowWorld world);

// The number of the corvane::Error f throws; 0 when it throws none.
int errorNumberOf(const std::function<void()> &f);

// A GoogleTest fixture holding a TestEnvironment named env.
class CorvaneTest : public ::testing::Test {
protected:
    TestEnvironment env;
};

} // namespace corvane::test
