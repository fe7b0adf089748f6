// SPDX-License-Identifier: GPL-3.0-or-later
// Shared main of the test executables of windows: a headless QApplication,
// the window layer's part of every test world, then GoogleTest.
#include "app/frmMusic.h"
#include "platform/db/sources/AccessReader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HelpViewer.h"
#include "support/Scripted.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QWidget>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    using namespace corvane;
    // Headless, on one screen of 1280x1024 at 96 dpi with window frames, the
    // desktop the windows are made to fit.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    QTemporaryFile screens(QDir::temp().filePath(QStringLiteral("corvane-screens-XXXXXX.json")));
    if (platform.isEmpty() || platform == "offscreen") {
        screens.open();
        screens.write(R"({"windowFrameMargins": true,
                          "screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1280, "height": 1024,
                                       "logicalDpi": 96}]})");
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    // A run on real X servers (scripts/xtest.sh) hands each test a display
    // of its own: "id:<display number>,slots:1".
    const QByteArray given = qgetenv("CTEST_RESOURCE_GROUP_0_DISPLAY");
    if (given.startsWith("id:"))
        qputenv("DISPLAY", ":" + given.mid(3).split(',').value(0));
    QApplication app(argc, argv);
#ifdef CORVANE_ACCESS_READER_PROGRAM
    // The tests run from their own folder, not beside the reader.
    if (qEnvironmentVariableIsEmpty("CORVANE_ACCESS_READER"))
        dao::sources::setAccessReaderProgram(QStringLiteral(CORVANE_ACCESS_READER_PROGRAM));
#endif
    // Each test starts with no window loaded and fresh kept window values,
    // counts the unloads that leave no window (a real run would end there)
    // and ends with every window gone.
    test::setWindowWorld({[](test::TestEnvironment &env) {
                              Forms::destroyAll();
                              resetKeptState();
                              Forms::setLastUnloadedHandler([&env] { ++env.lastUnloadedCount; });
                          },
                          [](test::TestEnvironment &) {
                              delete HelpWindow::instance();
                              Forms::destroyAll();
                              Forms::setLastUnloadedHandler({});
                              resetKeptState();
                          }});
    frmMusic::registerAsMainWindow();
    test::ScriptedDialogs::setUnscriptedWindowCloser([](QWidget *window) { window->hide(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
