// SPDX-License-Identifier: GPL-3.0-or-later
// Every item of the main window's menu bar on a catalogue with a password:
// each window it opens reads the catalogue with the password typed at start,
// and no item ends in "Not a valid password." or a program-error report.

#include "app/Backup.h"
#include "app/Welcome.h"
#include "app/frmMusic.h"
#include "audio/FDiscID.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/MenuWiring.h"
#include "reports/frmSimplePrint.h"
#include "support/ErrorNumber.h"
#include "support/FakeCdControl.h"
#include "support/PdfText.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Runs the main window on a catalogue locked with this password and looks for any path that
// reaches the file without it. SetUp locks the catalogue, and restartWithPassword gives each step
// a fresh main window. After an item has run, failures searches the dialog texts and
// boundWithoutPassword the data controls of the loaded windows, so a forgotten password shows
// either as a message or as a wrong connect text. One test walks the menu bar; the other follows
// longer jobs through to the stored songs and the printed page. Dialog answers are queued before
// the action that asks for them.
const QString kPassword = QStringLiteral("disco");

// The window each item opens (items that ask first are answered Cancel/No
// and open nothing).
const QMap<QString, QString> kOpens = {
    {"mnuFileOpenDBinFolder", "frmOpenDB"},
    {"mnuNewDatabase", "frmNewDB"},
    {"mnuFileDetailedReports", "frmRep"},
    {"cmdPrintGrid", "frmSimplePrint"},
    {"mnuFileSimpleCDSleeve", "frmSimplePrint"},
    {"mnuBackupRestoremenu", "Backup"},
    {"mnuAddManual", "frmAdd"},
    {"mnuImportConnectDB", "FDiscID"},
    {"mnuImportText", "frmImportText"},
    {"mnuAddMP3", "frmMP3"},
    {"mnuImportRPM", "frmRPM"},
    {"mnuImportPromo", "frmPromo"},
    {"mnuImportMMS", "frmMMS"},
    {"mnuImportERG", "frmERG"},
    {"mnuImportTM", "frmTM"},
    {"mnuImportXmix", "frmxmix"},
    {"mnuImportMDBdatabase", "frmImportDB"},
    {"mnuReportsScreen", "frmRep"},
    {"mnuPrintCDSleeveLayout", "frmSimplePrint"},
    {"mnuPrintSimpleGrid", "frmSimplePrint"},
    {"mnuExpDJWEDJ", "frmxdji"},
    {"mnuExportWeDJ", "frmxwedj"},
    {"mnusetupbackuphere", "Backup"},
    {"mnuSetupRestore", "Backup"},
    {"mnuBackupCopy", "Backup"},
    {"mnuAddField", "frmAddField"},
    {"mnuSetupPermissions", "frmPermissions"},
    {"mnuChangesmass", "frmCorrect"},
    {"mnuGridOrder", "frmFields"},
};

// Compares the files behind the names, so a relative path or a symbolic link still matches.
// canonicalFilePath is empty for a missing file, so the result means something only while at least
// one of the two exists.
bool sameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

class PasswordMenus : public MainWindowTest {
protected:
    void SetUp() override
    {
        env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
        {
            // The inner block releases the database handle before the tests open the file. The
            // catalogue has no password yet, hence the null text as the old one.
            auto db = dao::Database::open(catalogue());
            db->setPassword(QString(), kPassword);
        }
        // The program's own file, which the update items copy first.
        QFile exe(Welcome::executablePath());
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("ollinar");
        exe.close();
        env.write("music_cdimport.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\n");
        // The factory hands the control over to its caller and keeps only a plain pointer in fake,
        // through which a test can play the drive. Each new control replaces that pointer.
        FDiscID::setControlFactory([this] {
            auto control = std::make_unique<FakeCdControl>();
            fake = control.get();
            FakeDisc disc;
            // Two tracks, which is why the CD part of the second test expects exactly two more
            // songs.
            disc.trackCount = 2;
            disc.seconds = {181, 182};
            disc.names = {QStringLiteral("Disc 1"), QStringLiteral("Disc 2")};
            control->drives = {{QStringLiteral("/dev/sr0"), QStringLiteral("PIONEER DVD-RW"), disc, false}};
            return control;
        });
    }
    // The factory holds this fixture's address, so it is taken out before the fixture goes; a CD
    // window in a later test would otherwise write into a destroyed object.
    void TearDown() override { FDiscID::setControlFactory({}); }

    // Not owned. The control belongs to whoever called the factory, so this must not be used after
    // restartWithPassword has unloaded the windows.
    FakeCdControl *fake = nullptr;

    // A new run: every window unloaded and the main window loaded again,
    // the password typed when it asks.
    frmMusic *restartWithPassword()
    {
        env.dialogs.answerTheRestSafely(false);
        Forms::destroyAll();
        // The reset comes after the windows are gone, so what they leave behind while unloading is
        // reset too.
        resetKeptState();
        env.dialogs.clear();
        env.dialogs.input(kPassword, "password");
        frmMusic *w = show();
        // Proves that the start really asked for the password. A catalogue that had lost it would
        // open without a question and leave the answer unused.
        env.dialogs.expectAllUsed();
        // Clears the texts of the start, so that later checks see only what the step itself
        // showed.
        env.dialogs.clear();
        return w;
    }

    // Every text shown that reports the engine's refusal of the password or
    // a program error.
    QStringList failures() const
    {
        // The refusal is looked for both by its wording and by its number, 3031, since a text may
        // carry just one of them.
        QStringList out;
        for (const QString &m : env.dialogs.texts())
            if (m.contains(QStringLiteral("Not a valid password"), Qt::CaseInsensitive)
                || m.contains(QStringLiteral("3031"))
                || m.contains(QStringLiteral("program error "), Qt::CaseInsensitive))
                out << m;
        return out;
    }

    // Data controls of the loaded windows pointed at the catalogue without
    // its password.
    QStringList boundWithoutPassword() const
    {
        // Controls on other files, or on none, are passed over. Those on the catalogue need the
        // exact connect text, and each entry names window, control and the text found, so a failed
        // comparison points at the culprit.
        QStringList out;
        for (const Form *f : Forms::loaded())
            for (const dao::DataControl *d : f->findChildren<dao::DataControl *>())
                if (sameFile(d->databaseName(), catalogue()) && d->connect() != QStringLiteral(";pwd=disco"))
                    out << f->objectName() + QLatin1Char('.') + d->objectName() + QLatin1Char(' ') + d->connect();
        return out;
    }
};

} // namespace

TEST_F(PasswordMenus, EveryMenuBarItemOpensItsWindowWithThePassword)
{
    frmMusic *w = restartWithPassword();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->frmData->connect(), QStringLiteral(";pwd=disco"));
    // Names are kept, not the actions themselves: each restart below destroys the window and its
    // actions with it.
    QStringList items;
    // QMenu::actions lists one level only, so every menu to be covered has to be named here.
    for (const QMenu *menu : {w->mnuFile, w->mnuImport, w->mnuReports, w->Maintenance, w->mnuChanging, w->mnuGrid,
                              w->mnuPlaylist, w->mnuHelp}) {
        for (const QAction *a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && !MenuWiring::isInert(a))
                items << a->objectName();
    }
    // Guards the loop below, which would pass without testing much if the menus came up nearly
    // empty.
    ASSERT_GE(items.size(), 80);
    // A name in the table that matches no item would never be reached in the loop, and its window
    // check would be skipped in silence.
    for (const QString &name : kOpens.keys())
        EXPECT_TRUE(items.contains(name)) << name.toStdString();

    for (const QString &name : items) {
        SCOPED_TRACE(name.toStdString());
        // A new run for each item keeps windows and state left by one item from hiding or causing
        // a failure in the next.
        w = restartWithPassword();
        ASSERT_NE(w, nullptr);
        // Fills the grid first, so items that work on the search results have songs to work on.
        search(w, QStringLiteral("Artist"), QStringLiteral("e"));
        env.processEvents();
        // Removed after the start, so an error.txt found later was written by the item.
        QFile::remove(env.path(QStringLiteral("error.txt")));
        env.dialogs.clear();
        env.dialogs.answerTheRestSafely();
        QAction *item = w->menuItem(name);
        env.endsProgram([item] { item->trigger(); });
        env.processEvents();
        EXPECT_EQ(failures(), QStringList());
        EXPECT_FALSE(env.exists(QStringLiteral("error.txt")));
        EXPECT_EQ(boundWithoutPassword(), QStringList());
        // Items outside the table must only pass the checks above; the others must also leave
        // their window loaded and visible.
        if (kOpens.contains(name)) {
            const Form *opened = nullptr;
            for (const Form *f : Forms::loaded())
                if (f->objectName() == kOpens.value(name))
                    opened = f;
            ASSERT_NE(opened, nullptr) << kOpens.value(name).toStdString();
            EXPECT_TRUE(opened->isVisible());
        }
    }
}

// The parts share one catalogue and run in order: the CD part leaves two more songs in it, so the
// maintenance part counts afresh instead of using the first number.
TEST_F(PasswordMenus, CdAddSleevePrintPlaylistAndMaintenanceWorkWithThePassword)
{
    const int songs = songCount(catalogue(), kPassword);
    ASSERT_GT(songs, 0);
    frmMusic *w = restartWithPassword();
    ASSERT_NE(w, nullptr);

    // The CD window reads the catalogue it adds discs to.
    w->menuItem(QStringLiteral("mnuImportConnectDB"))->trigger();
    env.processEvents();
    FDiscID *cd = Forms::find<FDiscID>();
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->Data1->connect(), QStringLiteral(";pwd=disco"));
    ASSERT_NE(cd->Data1->recordset(), nullptr);
    // A right connect text alone does not prove that the file could be read; the full count does.
    EXPECT_EQ(cd->Data1->recordset()->fullCount(), songs);
    // ... and adds the disc's tracks to it.
    ASSERT_NE(fake, nullptr);
    // The test sends the album answer in place of a drive, after which the add button has to be
    // showing.
    emit fake->albumInfoAnswered(0, 0);
    env.processEvents();
    ASSERT_FALSE(cd->cmdAdd->isHidden());
    // Written before the click, so that adding asks for Decade besides the ID. One answer is
    // queued for Decade although two tracks are added.
    env.write("cdask.txt", "Decade\r\n");
    env.dialogs.input(QStringLiteral("900"), "Enter the ID number for this item")
        .input(QStringLiteral("90s*"), "Please enter [Decade] for");
    cd->cmdAdd->click();
    env.processEvents();
    env.dialogs.expectAllUsed();
    EXPECT_EQ(songCount(catalogue(), kPassword), songs + 2);
    EXPECT_EQ(failures(), QStringList());

    // The CD sleeve printout shows the search's songs.
    w = restartWithPassword();
    search(w, QStringLiteral("Artist"), QStringLiteral("e"));
    env.processEvents();
    // Taken from the search grid before the printout opens, as the number its own grid must match.
    const int found = w->DBGrid1->rowCount();
    ASSERT_GT(found, 0);
    env.dialogs.clear();
    env.dialogs.answerTheRestSafely();
    w->menuItem(QStringLiteral("mnuPrintCDSleeveLayout"))->trigger();
    env.processEvents();
    frmSimplePrint *sleeve = Forms::find<frmSimplePrint>();
    ASSERT_NE(sleeve, nullptr);
    EXPECT_EQ(sleeve->grid1->rowCount(), found);
    const QString pdf = env.path(QStringLiteral("sleeve.pdf"));
    env.dialogs.answerTheRestSafely(false);
    env.dialogs.input(QStringLiteral("Sleeve"), "title");
    env.dialogs.exec(QDialog::Accepted);
    // While the second dialog is open the grid is printed to a PDF file, so the page can be read
    // back as text without a printer.
    env.dialogs.exec(QDialog::Accepted, [sleeve, &pdf](QDialog *) { sleeve->grid1->printInfo().printToPdf(pdf); });
    sleeve->cmdPrint->click();
    env.dialogs.expectAllUsed();
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("Sleeve"))) << printed.toStdString();
    // The first title in the search grid stands for the songs; the title typed above is checked
    // separately.
    EXPECT_TRUE(printed.contains(shown(w, QStringLiteral("Song_Title")).value(0))) << printed.toStdString();
    EXPECT_EQ(failures(), QStringList());

    // The playlist database is made from the catalogue, and F8 copies a
    // song of the results into it.
    w = restartWithPassword();
    search(w, QStringLiteral("Artist"), QStringLiteral("e"));
    env.processEvents();
    env.dialogs.input(QStringLiteral("DJ Mike"), "username")
        .input(QStringLiteral("Friday mix"), "name of your show")
        .input(QStringLiteral("12/17/2026"), "Date of your show")
        .input(QStringLiteral("club"), "short note")
        .input(QStringLiteral("0"), "limit on the number of characters");
    w->menuItem(QStringLiteral("mnuPlaylistLoginout"))->trigger();
    env.processEvents();
    env.dialogs.expectAllUsed();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("You are now logged into the playlist as DJ Mike")))
        << env.dialogs.lastMessage().toStdString();
    const QString playlist = env.path(QStringLiteral("playlist.mdb"));
    // A new playlist already holds one row, so the copied song makes it two. Reading it with the
    // catalogue's password shows that the password was carried over.
    EXPECT_EQ(songCount(playlist, kPassword), 1);
    // The copy takes the picked row, so one has to be chosen first.
    pick(w, 0, QStringLiteral("Song_Title"));
    env.dialogs.answerTheRestSafely();
    w->menuItem(QStringLiteral("mnuPlaylistCopy"))->trigger();
    env.processEvents();
    EXPECT_EQ(songCount(playlist, kPassword), 2);
    EXPECT_EQ(failures(), QStringList());
    EXPECT_FALSE(env.exists(QStringLiteral("error.txt")));

    // Maintenance rebuilds the catalogue and keeps its password.
    const int before = songCount(catalogue(), kPassword);
    w = restartWithPassword();
    QDir(env.folder()).mkdir(QStringLiteral("backup"));
    w->menuItem(QStringLiteral("mnuBackupRestoremenu"))->trigger();
    env.processEvents();
    Backup *backup = Forms::find<Backup>();
    ASSERT_NE(backup, nullptr);
    backup->mnuRepairDB->trigger();
    env.processEvents();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Maintenance Completed of music.mdb"));
    EXPECT_EQ(failures(), QStringList());
    EXPECT_FALSE(env.exists(QStringLiteral("error.txt")));
    EXPECT_EQ(songCount(catalogue(), kPassword), before);
    // Opening without a password must still be refused; this is what shows that the rebuilt file
    // is locked.
    EXPECT_EQ(errorNumberOf([this] { dao::Database::open(catalogue()); }), 3031);
}
