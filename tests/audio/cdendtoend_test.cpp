// SPDX-License-Identifier: GPL-3.0-or-later
// The CD window's logic on the real CD layer: a CUE/BIN image as the drive
// and the CD database on loopback.
#include "audio/CDWindowController.h"
#include "platform/cd/CdDriveControl.h"

#include "support/CdTestImage.h"
#include "support/CddbTestServer.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;

TEST(CDEndToEnd, ListChangesFromTheDiscNamesToTheDatabaseTitles)
{
    TestEnvironment env;
    QTemporaryDir dir;
    const ImageDisc image{{{235, "Cd Text One", {}}, {150, "Cd Text Two", {}}, {305, {}, {}}}, "Album", "Artist"};
    qputenv(cd::kImageVariable, writeCueImage(dir.path(), QStringLiteral("disc"), image).toUtf8());
    CddbTestServer server;
    CddbEntry entry =
        imageEntry(image, "0e000903", "Loopback Band", "Loopback Album", {"Served One", "Served Two", "Served Three"});
    entry.year = QStringLiteral("2001");
    entry.genre = QStringLiteral("Electronic");
    server.add(entry);
    env.settings.values = {
        {"CddbServer", "127.0.0.1"}, {"CddbPort", QString::number(server.port())}, {"CddbTimeout", "5"}};

    cd::CdDriveControl control;
    CDWindowController controller(control);
    ASSERT_EQ(controller.startUp(), CDWindowController::StartUp::Ready);
    qunsetenv(cd::kImageVariable);
    const int drive = int(controller.ui.drives.size()) - 1;
    ASSERT_TRUE(controller.ui.drives.last().endsWith(":\\> Disc image disc.cue"));
    if (controller.ui.drive != drive) // a machine with a real drive lists it first
        controller.chooseDrive(drive);
    EXPECT_EQ(controller.ui.tracks,
              QStringList({"1  00:00:03    Cd Text One", "2  00:00:02    Cd Text Two", "3  00:00:04    Track 03"}));

    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.albumInfoCurrent; }, 10000));
    EXPECT_EQ(controller.ui.tracks,
              QStringList({"1  00:00:03    Served One", "2  00:00:02    Served Two", "3  00:00:04    Served Three"}));
    EXPECT_EQ(controller.ui.artist, "Loopback Band");
    EXPECT_EQ(controller.ui.album, "Loopback Album");
    EXPECT_EQ(controller.ui.year, "2001");
    EXPECT_EQ(controller.ui.genre, "Electronic");
    EXPECT_EQ(controller.ui.track, 0);
    QTest::qWait(100); // the server list and any second answer
    EXPECT_TRUE(controller.ui.albumButtonEnabled);
    EXPECT_TRUE(server.commands().contains("sites"));
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.messages().join('|').toStdString();
}
