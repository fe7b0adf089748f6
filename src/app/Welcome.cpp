// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Welcome.h"

#include "app/Settings.h"
#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/DateText.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/ui/HelpViewer.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Builds the start-up window, runs the start-up checks as it loads and hands over to the main
// window. The constructor only creates and wires the widgets; Form_Load then does the work in
// numbered steps, and the step reached is what an error report shows. It ends either waiting for
// the OK button or by calling the button's handler itself. The handlers share the version and
// settings in state(), so those must be filled before a handler uses them. Small text files in the
// program folder act as switches between runs: their presence matters here, not their content.
QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Text form of the current date from the clock service, used as the content of first.txt and
// open.txt.
QString today()
{
    return datetext::mmddyyyy(services().clock->today());
}

} // namespace

Welcome::Welcome()
{
    setObjectName(QStringLiteral("Welcome"));
    QWidget *b = body();
    auto *layout = new QVBoxLayout(b);

    Label4 = new QLabel(QStringLiteral("Vornel Software"), b);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont big = Label4->font();
    // The label's own font is copied and enlarged, so the heading follows the desktop's font size:
    // 10 points become 18.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    Label4->setFont(big);
    Label4->setAlignment(Qt::AlignCenter);

    Label5 = new QLabel(b);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignCenter);

    chk1 = new QCheckBox(QStringLiteral("Don't show me this OK screen again."), b);
    chk1->setObjectName(QStringLiteral("chk1"));

    Command1 = new QPushButton(QStringLiteral("Ok - Run the Program"), b);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);

    lblMoment = new QLabel(QStringLiteral("One moment please..."), b);
    lblMoment->setObjectName(QStringLiteral("lblMoment"));
    lblMoment->setAlignment(Qt::AlignCenter);
    // Stays hidden until Command1_Click shows it while the main window is loading.
    lblMoment->setVisible(false);

    dia1 = new CommonDialog(this);
    dia1->setObjectName(QStringLiteral("dia1"));

    layout->addWidget(Label4);
    layout->addWidget(Label5);
    layout->addStretch();
    layout->addWidget(chk1, 0, Qt::AlignHCenter);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    layout->addWidget(lblMoment);

    // The window is the context object of the connection, so the lambda is no longer called once
    // the window is destroyed. The menu connections below work the same way.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    buildMenus();
    resize(520, 260);
}

// Each entry gets an object name equal to its member name, so it can be found by that name as well
// as through the pointer. The entries are created first and connected afterwards, since connect
// needs the finished action.
void Welcome::buildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileExit = menuItem(mnuFile, "mnuFileExit", QStringLiteral("E&xit Program"));

    mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuGettingStarted = menuItem(mnuHelp, "mnuGettingStarted", QStringLiteral("Getting Started"));
    mnuFeedback = menuItem(mnuHelp, "mnuFeedback", QStringLiteral("Tell us what you like/don't like about this software"));
    mnuHelpSupport = menuItem(mnuHelp, "mnuHelpSupport", QStringLiteral("Technical Support"));
    mnuCheckforupdate = menuItem(mnuHelp, "mnuCheckforupdate", QStringLiteral("Check for software updates"));
    mnuJustDownload = menuItem(mnuHelp, "mnuJustDownload", QStringLiteral("Just download and install the latest update"));
    mnuHelpWhereInstalled = menuItem(mnuHelp, "mnuHelpWhereInstalled", QStringLiteral("Where is this program installed"));
    mnuHelpWeb = menuItem(mnuHelp, "mnuHelpWeb", QStringLiteral("Connect To CORVANE Web Site"));
    mnuHelpDeleteRef = menuItem(mnuHelp, "mnuHelpDeleteRef",
                                QStringLiteral("Programmer Function:Delete reference to corrupted database entry"));
    mnuHelpInstallLog = menuItem(mnuHelp, "mnuHelpInstallLog", QStringLiteral("Show me the installation log file"));
    mnuSupportPhone = menuItem(mnuHelp, "mnuSupportPhone", QStringLiteral("Contact Support by Phone"));

    connect(mnuFileExit, &QAction::triggered, this, [this] { mnufileexit_Click(); });
    connect(mnuGettingStarted, &QAction::triggered, this, [this] { mnuGettingStarted_Click(); });
    connect(mnuFeedback, &QAction::triggered, this, [this] { mnuFeedback_Click(); });
    connect(mnuHelpSupport, &QAction::triggered, this, [this] { mnuHelpSupport_Click(); });
    connect(mnuCheckforupdate, &QAction::triggered, this, [this] { mnuCheckforupdate_Click(); });
    connect(mnuJustDownload, &QAction::triggered, this, [this] { mnuJustDownload_Click(); });
    connect(mnuHelpWhereInstalled, &QAction::triggered, this, [this] { mnuHelpWhereInstalled_Click(); });
    connect(mnuHelpWeb, &QAction::triggered, this, [this] { mnuHelpWeb_Click(); });
    connect(mnuHelpDeleteRef, &QAction::triggered, this, [this] { mnuHelpDeleteRef_Click(); });
    connect(mnuHelpInstallLog, &QAction::triggered, this, [this] { mnuHelpInstallLog_Click(); });
    connect(mnuSupportPhone, &QAction::triggered, this, [this] { mnuSupportPhone_Click(); });
}

// Built from the install folder, while the copies made of this file go to the program folder; the
// two folders can differ.
QString Welcome::executablePath()
{
    return QDir(services().installFolder).filePath(QStringLiteral("ollinar"));
}

// Single way out to the desktop's browser for the menu's web pages. It catches nothing, so each
// caller reports a failure in its own words.
void Welcome::openPage(const QString &address)
{
    openThroughDesktop(address);
}

// An exception that reaches the outer catch is reported with the last step number and then ends
// the program. Steps whose failure should not stop the start therefore have a try block of their
// own.
void Welcome::Form_Load()
{
    AppState &s = state();
    Step at;
    try {
        at = 1;
        // Set first because the captions below, the names of the executable's copies and the
        // installation log entry all take the version from state().
        s.version = QStringLiteral("2.324");
        at = 2;
        s.productcode = QStringLiteral("CORVANE");
        doEvents();

        at = 5;
        s.dateformat = GetDateFormat();
        Label4->setText(QStringLiteral("Vornel Software v") + s.version);
        Label5->setText(maker::notice(services().clock->today().year()));

        // The executable must be readable; when it is not, a spare copy is
        // tried, and nothing is said either way.
        at = 8;
        try {
            textfile::checkReadable(executablePath());
        } catch (const Error &) {
            at = 9;
            try {
                // Both the failed read and a failed copy are swallowed, so the start goes on to
                // step 10 in every case that raises an Error.
                textfile::copyFile(executablePath(), programFile(QStringLiteral("ollinar2")));
            } catch (const Error &) {
            }
        }

        at = 10;
        try {
            // The item read is thrown away: the file is opened and read only to learn whether
            // access to it works.
            textfile::ItemReader version = textfile::ItemReader::fromFile(programFile(QStringLiteral("version.txt")));
            version.next();
        } catch (const Error &e) {
            // This one error number ends the program, after telling the user how to clear the
            // read-only mark. An empty or missing version.txt does not stop the start.
            if (e.number() == err::PathFileAccessError) {
                services().dialogs->msgBox(
                    QStringLiteral("Seems to me that there are files located in ") + services().programFolder
                    + QStringLiteral(" that are set for READ ONLY and that is not good.  Please go to that folder and "
                                     "right-click on each file to make sure the READ ONLY box is UN-CHECKED. Then it "
                                     "should work fine.  This is caused much of the time by files being copied from a "
                                     "CDROM as the CDROM is READ ONLY.  PROGRAM WILL NOW END."));
                services().programEnd->end();
            }
            // Anything else, a missing file among them, is passed over.
        }

        at = 26;
        // primaryScreen gives null when there is no screen, and the window then stays where it is.
        // Adding left and top matters when the screen does not start at 0,0. A 520 by 260 window
        // on a 1920 by 1080 screen at 0,0 moves to 700,410.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
        }
        doEvents();
        doEvents();
        setWindowTitle(QStringLiteral("Welcome to Vornel Software v") + s.version);
        // Has to come before Command1_Click can open the main window, so that the catalogue name
        // and folder are already in state(). getini catches and reports its own failures, after
        // which the load carries on with whatever slots were filled.
        getini();

        at = 98;
        // The file's presence alone turns the option on; when it is absent, maxflag keeps the
        // value it had.
        if (textfile::exists(programFile(QStringLiteral("max.txt"))))
            s.maxflag = 1;
        firstrun();

        at = 99;
        // Three outcomes: a readable open.txt goes on to the automatic OK, a missing one leaves
        // the window open, and any other error is thrown on to the outer catch, which ends the
        // program.
        try {
            textfile::checkReadable(programFile(QStringLiteral("open.txt")));
        } catch (const Error &e) {
            if (e.number() == err::FileNotFound)
                return; // the window waits for the user
            throw;
        }
        // Comes last because it may unload this window. It also handles its own exceptions, so a
        // failure while opening the main window is reported there and does not end the program
        // from here.
        Command1_Click();
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("welcome.form.load"), e, at, QStringLiteral("path=") + services().programFolder);
        services().programEnd->end();
    }
}

// Writes the date of the first start once. A readable first.txt returns early, so the original
// date is never overwritten by a later start.
void Welcome::firstrun()
{
    Step at;
    try {
        at = 10;
        try {
            textfile::checkReadable(programFile(QStringLiteral("first.txt")));
            return;
        } catch (const Error &e) {
            // Only a missing file means a first start. A file that exists but cannot be read is
            // reported instead of being replaced, and the load continues.
            if (e.number() != err::FileNotFound)
                throw;
        }
        at = 20;
        textfile::writeLines(programFile(QStringLiteral("first.txt")), {today()});
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("welcome.firstrun"), e, at, QStringLiteral("-"));
    }
}

// Key code 112 does the same as the Getting Started entry. keyCode arrives by reference and is
// left unchanged, so the key is not marked as used here.
void Welcome::Form_KeyDown(int &keyCode, int)
{
    if (keyCode == 112)
        mnuGettingStarted_Click();
}

// Reached from the button and, when open.txt exists, straight from Form_Load. The guard is created
// before the main window is shown and is asked afterwards, because this window might be gone by
// then.
void Welcome::Command1_Click()
{
    FormGuard alive(this);
    Step at;
    try {
        at = 100;
        // With the box checked, the file makes later starts skip the wait for OK. If it cannot be
        // written, control jumps to the catch and the main window is not opened by this click.
        if (chk1->isChecked())
            textfile::writeLines(programFile(QStringLiteral("open.txt")), {today()});
        at = 110;
        lblMoment->setVisible(true);
        setHourglass(true);
        at = 111;
        // The main window must be loaded before this one is unloaded, because unloading the last
        // window ends the program.
        Forms::show<frmMusic>();
        at = 112;
        setHourglass(false);
        if (alive)
            Forms::unload(this);
    } catch (...) {
        // Restores the pointer before the report appears, since the failure may have come while
        // the hourglass was on.
        setHourglass(false);
        const Error e = currentError();
        reportError(QStringLiteral("welcome.command1.click"), e, at, QStringLiteral("-"));
    }
}

void Welcome::mnufileexit_Click()
{
    services().programEnd->end();
}

void Welcome::mnuGettingStarted_Click()
{
    dia1->HelpFile = QStringLiteral("corvane.hlp");
    dia1->HelpCommand = cdlHelpTab;
    dia1->ShowHelp();
}

// Shares dia1 with Getting Started, so HelpCommand is set again on each call; otherwise the mode
// of the previous call would still apply. HelpKey names the topic that this command looks up.
void Welcome::mnuHelpSupport_Click()
{
    dia1->HelpFile = QStringLiteral("corvane.hlp");
    dia1->HelpKey = QStringLiteral("Technical Support");
    dia1->HelpCommand = cdlHelpKey;
    dia1->ShowHelp();
}

void Welcome::mnuFeedback_Click()
{
    try {
        // Any answer other than Yes leaves without opening the page and without a message.
        if (services().dialogs->msgBox(
                QStringLiteral("We really appreciate knowing what you like or don't like about the software.  It helps "
                               "us create a better program and serve you better.  CLICK YES to go to our Internet "
                               "Feedback page"),
                Buttons::YesNo)
            == Answer::Yes)
            openPage(maker::webSite() + QStringLiteral("/feedback.htm"));
    } catch (...) {
        const Error e = currentError();
        // The user first gets the other ways to send feedback, and the technical report follows.
        // The step passed is 0 because this handler keeps no step count.
        services().dialogs->msgBox(
            QStringLiteral("Seems I'm having trouble connecting to the Internet page. Either try again or please call "
                           "us toll free with feedback at ")
            + maker::supportPhone() + QStringLiteral(" in the USA and non-usa try ") + maker::supportEmail()
            + QStringLiteral(" WE WILL RESPOND PROMPTLY."));
        reportError(QStringLiteral("welcome.mnuFeedback.click"), e, 0,
                    QStringLiteral("trouble connecting to the feedback page website"));
    }
}

void Welcome::mnuCheckforupdate_Click()
{
    FormGuard alive(this);
    Step at;
    try {
        at = 0;
        services().dialogs->msgBox(QStringLiteral("Your current version is ") + state().version
                                   + QStringLiteral(" Please write this down when checking the website for QUICK-UPGRADES."));
        at = 15;
        // The copy's name ends in the running version, 2.324 as set by Form_Load, so copies of
        // different versions stay side by side. It is made before the page opens; if copying
        // fails, the page is not opened and the window stays.
        textfile::copyFile(executablePath(), programFile(QStringLiteral("ollinar_") + state().version));
        at = 20;
        openPage(maker::webSite() + QStringLiteral("/upgrade.htm"));
        doEvents();
        // With no other window loaded, this ends the program.
        if (alive)
            Forms::unload(this);
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("welcome.mnucheckforupdate.click"), e, at, QStringLiteral("-"));
    }
}

void Welcome::mnuJustDownload_Click()
{
    FormGuard alive(this);
    Step at;
    try {
        at = 15;
        textfile::copyFile(executablePath(), programFile(QStringLiteral("ollinar_") + state().version));
        at = 20;
        services().dialogs->msgBox(QStringLiteral("I will connect to the Internet to get the latest update. Please just "
                                                  "click run or open the file from ")
                                   + maker::webSite() + QStringLiteral(" when prompted by your computer."));
        {
            // wait lives only for this block, so it is destroyed at the closing brace and also
            // when openPage throws, before the catch shows its report.
            Hourglass wait;
            // The update page, never the installer itself: the user downloads
            // and starts it knowingly.
            openPage(maker::webSite() + QStringLiteral("/upgrade.htm"));
            doEvents();
        }
        if (alive)
            Forms::unload(this);
        // Ends the program even if other windows are loaded, whereas the check for updates just
        // unloads this window.
        services().programEnd->end();
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("welcome.mnujustdownload.click"), e, at, QStringLiteral("-"));
    }
}

// The path is offered as the input box's starting text, and the answer is dropped, so editing it
// changes nothing.
void Welcome::mnuHelpWhereInstalled_Click()
{
    services().dialogs->inputBox(QStringLiteral("The program name name and location is below:"),
                                 QStringLiteral("Program Name and Location"), executablePath());
}

void Welcome::mnuHelpWeb_Click()
{
    try {
        openPage(maker::webSite() + QStringLiteral("/database.html"));
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("welcome.mnuHelpWeb.click"), e, 0, QStringLiteral("trouble connecting to the website"));
    }
}

// Points the program back at music.mdb in its own folder, in memory, in the settings store and in
// the ini file. The store matters most for the next start, because getini takes slots 31 and 99
// from there once Name is set.
void Welcome::mnuHelpDeleteRef_Click()
{
    AppState &s = state();
    Step at;
    try {
        at = 0;
        s.ini[31] = QStringLiteral("music.mdb");
        s.ini[99] = services().programFolder;
        at = 50;
        services().settings->set(QStringLiteral("CurrentDatabaseName"), QStringLiteral("music.mdb"));
        services().settings->set(QStringLiteral("CurrentDatabasePath"), services().programFolder);
        at = 100;
        // Called after the slots above are changed, so the file is written with the reset values
        // already in state().
        mainfiles::writeIniFile();
        at = 200;
        services().dialogs->msgBox(QStringLiteral("Re-start the program after pressing OK"));
        // Reached only when every save has worked; an earlier exception is reported and leaves the
        // program running.
        services().programEnd->end();
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("welcome.mnuhelpdeleteref.click"), e, at, QStringLiteral("trouble saving INI"));
    }
}

// Stamps the log, copies it and opens the copy, so what the user edits is install.txt and not the
// log itself. The copy is made again on each use.
void Welcome::mnuHelpInstallLog_Click()
{
    const QString log = programFile(QStringLiteral("install.log"));
    const QString copy = programFile(QStringLiteral("install.txt"));
    Step at;
    try {
        at = 5;
        try {
            textfile::checkReadable(log);
        } catch (const Error &e) {
            // A missing log is an ordinary case with its own message; other read errors go to the
            // report.
            if (e.number() != err::FileNotFound)
                throw;
            services().dialogs->msgBox(QStringLiteral("There is no installation log file found"));
            return;
        }
        // The clock is read once, so the date and the time belong to the same moment even around
        // midnight.
        const QDateTime now = services().clock->now();
        textfile::appendLines(log, {datetext::mmddyyyy(now.date()) + QLatin1Char(' ') + datetext::hhmmss(now.time()),
                                    QStringLiteral("CORVANE VERSION ") + state().version,
                                    QStringLiteral("SEND THIS FILE TO ") + maker::supportEmail(),
                                    QStringLiteral("You can send as an email attachment OR EDIT COPY AND PASTE into "
                                                   "your email text message")});
        at = 6;
        // Must follow the append, or the copy would lack the version and the mailing instructions
        // just added.
        textfile::copyFile(log, copy);
        at = 11;
        services().dialogs->msgBox(QStringLiteral("For troubleshooting you can send this file to ") + maker::supportEmail()
                                   + QStringLiteral("   Press OK to display the log file"));
        at = 20;
        services().shell->edit(copy);
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("welcome.mnuhelpinstallLOG.click"), e, at, QStringLiteral("-"));
    }
}

void Welcome::mnuSupportPhone_Click()
{
    // Character 13 breaks the line, and two in a row leave an empty line under the heading.
    services().dialogs->msgBox(QStringLiteral("Vornel Software technical support") + QChar(13) + QChar(13)
                               + QStringLiteral("Web site: ") + maker::webSite() + QChar(13)
                               + QStringLiteral("Toll free in the USA: ") + maker::supportPhone() + QChar(13)
                               + QStringLiteral("Outside the USA: ") + maker::supportPhoneIntl() + QChar(13)
                               + QStringLiteral("E-mail: ") + maker::supportEmail());
}

} // namespace corvane
