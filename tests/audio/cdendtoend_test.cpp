// SPDX-License-Identifier: GPL-3.0-or-later
// The CD window's logic on the real CD layer: a CUE/BIN image as the drive
// and the CD database on loopback, up to the songs added to a catalogue.
#include "app/shared/AppState.h"
#include "audio/CDImportRun.h"
#include "audio/CDWindowController.h"
#include "audio/CDWindowOptions.h"
#include "platform/cd/CdDriveControl.h"
#include "platform/core/Progress.h"
#include "platform/db/Dao.h"

#include "support/CdTestImage.h"
#include "support/CddbTestServer.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;

namespace {

// True once every answer the CD layer delivered has been handled and no
// database request is waiting or running.
bool settled(const cd::CdDriveControl &control)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return control.lookupsPending() == 0;
}

} // namespace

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
    // The server list is asked for after the album; wait for its answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return settled(control) && server.commands().contains("sites"); }, 10000))
        << server.commands().join('|').toStdString();
    EXPECT_TRUE(controller.ui.albumButtonEnabled);
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.messages().join('|').toStdString();
}

TEST(CDEndToEnd, OneLookupPerOpeningAndAFailedOneLeavesTheDiscReadyToAdd)
{
    enum class Server { NoMatch, Silent, Down };
    const struct {
        const char *name;
        Server server;
    } cases[] = {{"no match", Server::NoMatch}, {"never answers", Server::Silent}, {"down", Server::Down}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        QTemporaryDir dir;
        const ImageDisc image{{{235, {}, {}}, {150, {}, {}}}, {}, {}};
        qputenv(cd::kImageVariable, writeCueImage(dir.path(), QStringLiteral("disc"), image).toUtf8());
        CddbTestServer server;
        server.setSilent(c.server == Server::Silent);
        const int port = c.server == Server::Down ? CddbTestServer::closedPort() : server.port();
        env.settings.values = {{"CddbServer", "127.0.0.1"}, {"CddbPort", QString::number(port)}, {"CddbTimeout", "1"}};
        env.write("music_cdimport.txt", "DISCID=ID\r\n");

        cd::CdDriveControl control;
        CDWindowController controller(control);
        CDLoadSteps steps;
        steps.importSpecPath = env.path("music_cdimport.txt");
        ASSERT_EQ(controller.load(steps), CDWindowController::LoadEnd::Done);
        qunsetenv(cd::kImageVariable);
        const int drive = int(controller.ui.drives.size()) - 1;
        if (controller.ui.drive != drive) // a machine with a real drive lists it first
            controller.chooseDrive(drive);
        // The window is usable while the lookup runs, and says it runs (a
        // refused or unmatched lookup may already be over on a busy machine;
        // a silent server holds it for its whole time).
        if (c.server == Server::Silent) {
            EXPECT_TRUE(controller.ui.lookupVisible);
        }
        EXPECT_EQ(controller.ui.tracks.size(), 2);

        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.ui.lookupVisible; }, 10000));
        // Nothing but the window's own handling of the answer can ask again:
        // once every answer delivered is handled and no request waits, a
        // second lookup would have reached the server.
        EXPECT_TRUE(QTest::qWaitFor([&] { return settled(control); }, 10000));
        EXPECT_EQ(env.dialogs.messages().count(kCddbNotAvailable), 1) << env.dialogs.messages().join('|').toStdString();
        if (c.server != Server::Down) {
            EXPECT_EQ(server.commands().filter("cddb query").size(), 1) << server.commands().join('|').toStdString();
        }
        // The disc can be added under its own names.
        EXPECT_TRUE(controller.ui.addVisible);
        EXPECT_FALSE(controller.albumInfoCurrent);
        EXPECT_EQ(controller.ui.tracks, QStringList({"1  00:00:03    Track 01", "2  00:00:02    Track 02"}));
    }
}

TEST(CDEndToEnd, AVariousArtistsDiscIsAddedFromTheDatabasesTitles)
{
    TestEnvironment env;
    QTemporaryDir dir;
    const ImageDisc image{{{235, {}, {}}, {150, {}, {}}, {305, {}, {}}}, {}, {}};
    qputenv(cd::kImageVariable, writeCueImage(dir.path(), QStringLiteral("hits"), image).toUtf8());
    CddbTestServer server;
    CddbEntry entry = imageEntry(image, "0e000903", "Various", "Summer Hits",
                                 {"Singer A / Song B", "Singer C / Song D", "Plain Title"});
    entry.year = QStringLiteral("2004");
    entry.genre = QStringLiteral("Pop");
    server.add(entry);
    env.settings.values = {
        {"CddbServer", "127.0.0.1"}, {"CddbPort", QString::number(server.port())}, {"CddbTimeout", "2"}};

    useProgramFolderCatalogue(env);
    TestCatalogue(state().catalogPath())
        .fields({fld("ID", dao::dbText, 20), fld("Artist", dao::dbText, 50), fld("Song_Title", dao::dbText, 50),
                 fld("Album", dao::dbText, 50), fld("TrackNumber", dao::dbText, 10), fld("Time", dao::dbText, 10),
                 fld("Year", dao::dbLong)})
        .row({"OLD", "Someone", "Something"})
        .create()
        ->close();
    env.write("music_cdimport.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\nTRACK=TrackNumber\r\n"
                                    "ALBUM=Album\r\nTIME=Time\r\nYEAR=Year\r\n");
    env.write("cdask.txt", "NONE\r\n");

    cd::CdDriveControl control;
    CDWindowController controller(control);
    CDWindowSettings settings;
    CDProxyValues proxy;
    CDWindowOptions options(control, settings, proxy);
    options.delimiter();
    ASSERT_EQ(controller.startUp(), CDWindowController::StartUp::Ready);
    qunsetenv(cd::kImageVariable);
    const int drive = int(controller.ui.drives.size()) - 1;
    if (controller.ui.drive != drive)
        controller.chooseDrive(drive);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.albumInfoCurrent; }, 10000));
    ASSERT_EQ(controller.ui.artist, "Various");

    dao::DataControl data1;
    data1.setDatabaseName(state().catalogPath());
    data1.setRecordSource(QStringLiteral("music"));
    data1.refresh();
    Progress progress;
    env.dialogs.input("HITS-1", "Enter the ID number for this item");
    EXPECT_EQ(CDImportRun(controller, settings, data1).run(progress), CDImportRun::End::Added);
    data1.close();
    EXPECT_EQ(values(state().catalogPath(), "Artist"), QStringList({"Someone", "Singer A", "Singer C", "Various"}));
    EXPECT_EQ(values(state().catalogPath(), "Song_Title"),
              QStringList({"Something", "Song B", "Song D", "Plain Title"}));
    EXPECT_EQ(values(state().catalogPath(), "Time", "[ID] = 'HITS-1'"), QStringList({"00:03", "00:02", "00:04"}));
    EXPECT_EQ(values(state().catalogPath(), "Year", "[ID] = 'HITS-1'"), QStringList(3, "2004"));
    // The image's door does nothing and says nothing.
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.messages().join('|').toStdString();

    // The support dump carries the database's reply as it was received.
    options.supportDump();
    const QString dump = QString::fromUtf8(env.read("cddb.txt"));
    EXPECT_TRUE(dump.contains("\r\nDATA\r\n210 rock 0e000903 CD database entry follows (until terminating `.')\r\n"
                              "# xmcd\r\n#\r\n# Track frame offsets:\r\n"))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains("\r\nDISCID=0e000903\r\nDTITLE=Various / Summer Hits\r\n"));
    EXPECT_TRUE(dump.contains("\r\nTTITLE0=Singer A / Song B\r\n"));
    EXPECT_TRUE(dump.endsWith("\r\nPLAYORDER=\r\n.\r\nEND OF DATA\r\n"));

    // Manual Lookup sends its search; a standard server's answer is not used.
    env.dialogs.clear();
    options.manualLookup();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"line 100 "});
    EXPECT_TRUE(QTest::qWaitFor([&] { return control.lookupsPending() == 0; }, 5000));
    EXPECT_TRUE(server.commands().filter("cddb album").size() == 1) << server.commands().join('|').toStdString();
}
