// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainMenuCommands.h"

#include "app/Welcome.h"
#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/grid/DBGridPrintInfo.h"

#include <QDir>
#include <QFileInfo>

namespace corvane::mainmenu {

namespace {

// Pages open in the user's browser; a browser that cannot be started is an
// error the menu item reports.
void openPage(const QString &path)
{
    // The path is appended as it stands, so callers pass it with its leading slash. A failure to
    // start the browser is left to travel up to the menu item's own handler.
    openThroughDesktop(maker::webSite() + path);
}

QString joinedByReturns(const QStringList &lines)
{
    // Items are parted by a lone carriage return, and none follows the last one.
    return lines.join(QChar(13));
}

} // namespace

void helpSort()
{
    say(QStringLiteral("Just click on a column name like ARTIST or SONG TITLE to sort the items in the search results "
                       "grid. For sorting reports click PRINT/EXPORT and then you can create a new report with 2 or 3 "
                       "sorting options."));
}

void addHelp()
{
    say(QStringLiteral(
        "Manual adding-type your own listings manually ---CDDB(TM) is the Gracenote(TM) database where after you put "
        "a CD in the CDROM drive - the computer connects to the internet to get the track listings.  MP3 import is "
        "still being worked on.  MMS is a DJ music service in Canada. Promo Only and Top Hits USA are more DJ service "
        "series. CURRENTLY these import services and music series are FREE but if costs rise each service may be a "
        "small yearly fee."));
}

void fileImport()
{
    say(QStringLiteral("See add/import data menu"));
}

void changeOther()
{
    say(QStringLiteral("If you click your right mouse button (not the left button) there are options that display "
                       "when you click on a song or artist or any data in the grid results below.  You can quickly "
                       "change data or search with unique options based on what you right-clicked on"));
}

void whereInstalled()
{
    // The default answer is there to be copied; what comes back is not used.
    services().dialogs->inputBox(QStringLiteral("The program name name and location is below:"),
                                 QStringLiteral("Program Name and Location"),
                                 QDir::toNativeSeparators(Welcome::executablePath()));
}

// Builds numbered instructions for the user and touches no file itself. Steps 3 and 4 depend on
// whether the program runs from the program folder. Both branches add exactly two lines, which
// keeps the shared last line correct as number 5; a step added to one branch would break the
// numbering.
void restorePrevious()
{
    const QString programFolder = QDir::toNativeSeparators(services().programFolder);
    const QString installFolder = QDir::toNativeSeparators(QFileInfo(Welcome::executablePath()).absolutePath());
    QStringList lines{QStringLiteral("To restore software to the previous version: "),
                      QStringLiteral("1. Open the folder called ") + programFolder,
                      QStringLiteral("2. Look for ollinar2 file")};
    // Compared as QDir objects rather than as strings, so the file system's rules on letter case
    // apply.
    if (QDir(programFolder) == QDir(installFolder)) {
        lines << QStringLiteral("3. If ollinar2 exists, delete ollinar")
              << QStringLiteral("4. Right-mouse click on ollinar2 and rename to ollinar");
    } else {
        // The start-up copy lies in the program folder, the program itself
        // where it was installed.
        lines << QStringLiteral("3. If ollinar2 exists, delete ollinar in the folder ") + installFolder
              << QStringLiteral("4. Copy ollinar2 into that folder and rename it to ollinar");
    }
    lines << QStringLiteral("5. Restart the program");
    say(joinedByReturns(lines));
}

void supportNumbers()
{
    say(maker::makerName() + QStringLiteral(" Tech Support ") + maker::supportHours() + QStringLiteral(" at ")
            + maker::supportPhoneIntl() + QChar(13) + QStringLiteral("or our website at ") + maker::webSite()
            + QStringLiteral(" 24 hours a day OR e-mail us at ") + maker::supportEmail()
            + QStringLiteral(" PROGRAM ERRORS can be called in to ") + maker::supportPhone()
            + QStringLiteral(" (TOLL FREE USA)"),
        QStringLiteral("Tech Support #'s and Website"));
}

void about()
{
    const AppState &s = state();
    // The year in the notice comes from the clock service, not straight from the system, so a
    // replaced clock decides what the box shows.
    say(s.productcode + QStringLiteral(" version ") + s.version + QChar(13) + QChar(13)
            + maker::notice(services().clock->today().year()),
        QStringLiteral("About"));
}

void helpUpgrade()
{
    // Declared outside the try block so that the handler can still read it. It keeps its starting
    // value while the message is up and becomes 20 just before the browser is started, so the
    // report tells the two apart.
    Step at;
    try {
        say(QStringLiteral("Your current version is ") + state().version
            + QStringLiteral(" Please write this down when checking the website for QUICK-UPGRADES."));
        at = 20;
        openPage(QStringLiteral("/upgrade.htm"));
    } catch (...) {
        // The handler catches everything, and currentError() turns whatever is in flight into an
        // Error. It has to be called inside the catch block, where the exception is still current.
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.MenuHelpUpgrade.click"), e, at, QStringLiteral("-"));
    }
}

void website()
{
    // With a single step that can fail there is nothing to tell apart, so the report gets a fixed
    // 0 in place of a Step.
    try {
        openPage(QStringLiteral("/database.html"));
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.MenuHelpWebsite.click"), e, 0, QStringLiteral("-"));
    }
}

void feedback()
{
    Step at;
    try {
        // Any answer but Yes leaves quietly: no page is opened and nothing is reported.
        if (services().dialogs->msgBox(
                QStringLiteral("We really appreciate knowing what you like or don't like about the software.  It helps "
                               "us create a better program and serve you better.  CLICK YES to go to our Internet "
                               "Feedback page"),
                Buttons::YesNo)
            != Answer::Yes)
            return;
        at = 25;
        openPage(QStringLiteral("/feedback.htm"));
    } catch (...) {
        // The error is taken before the message is shown. The user then sees two things in turn,
        // the friendly advice with the phone and mail details and after it the ordinary error
        // report.
        const Error e = currentError();
        say(QStringLiteral("Seems I'm having trouble connecting to the Internet page. Either try again or please call "
                           "us toll free with feedback at ")
            + maker::supportPhone() + QStringLiteral(" in the USA and non-usa try ") + maker::supportEmail()
            + QStringLiteral(" WE WILL RESPOND PROMPTLY."));
        reportError(QStringLiteral("frmmusic.mnuFeedback.click"), e, at,
                    QStringLiteral("trouble connecting to the feedback page website"));
    }
}

void openProgramFolder()
{
    try {
        // The folder goes through the same desktop call as the web pages, so the desktop picks the
        // program that shows it.
        openThroughDesktop(services().programFolder);
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.mnuViewData.click"), e, 0, QStringLiteral("-"));
    }
}

// The order carries the safety of this command: copy, message, page, and only then unload and end.
// An exception in an earlier step jumps to the handler, so the main window stays loaded and the
// program keeps running. unloadMainWindow must hold a callable; an empty one would throw and be
// reported as a failure at step 20.
void download(bool full, const std::function<void()> &unloadMainWindow)
{
    Step at;
    try {
        at = 15;
        // The copy's name is built from the running version, so version 7.1 would give ollinar_7.1
        // in the program folder. Repeating the command with the same version aims at the same file
        // name. A failure here is reported as step 15.
        textfile::copyFile(Welcome::executablePath(), programFile(QStringLiteral("ollinar_") + state().version));
        // This value stays for all that follows, so a report with step 20 can mean the message,
        // the page, the unloading or the ending.
        at = 20;
        // The flag changes only the wording; both forms open the same page and end the program in
        // the same way.
        if (full)
            say(QStringLiteral("I will connect to the Internet to get the latest full version. THIS WILL NOT DELETE "
                               "YOUR CURRENT DATABASE but it is always a good idea to BACKUP your database before doing "
                               "this. Please just click run or open the file from ")
                + maker::webSite() + QStringLiteral(" when prompted by your computer."));
        else
            say(QStringLiteral("I will connect to the Internet to get the latest update. Please just click run or open "
                               "the file from ")
                + maker::webSite() + QStringLiteral(" when prompted by your computer."));
        {
            // The inner block limits the life of this object: it is destroyed at the closing
            // brace, before the main window is unloaded and the program ended. When openPage
            // throws, unwinding destroys it before the error report appears.
            Hourglass wait;
            // The update page, never the installer itself: the user downloads
            // and starts it knowingly.
            openPage(QStringLiteral("/upgrade.htm"));
            doEvents();
        }
        // Reached only when the page call came back without an error. Unloading comes before
        // ending, so the window's own closing work runs while the services are still there.
        unloadMainWindow();
        services().programEnd->end();
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("welcome.mnuhelpdownload.click"), e, at, QStringLiteral("-"));
    }
}

void choosePrinter()
{
    // The grid's printing reads the same setting.
    QString printer = DBGridPrintInfo::chosenPrinter();
    // The variable goes in holding the present choice and is the one the dialog works on. It is
    // stored only when the dialog returns true, so after Cancel the setting keeps its old value.
    if (services().dialogs->choosePrinter(printer,
                                          QStringLiteral("Select the printer for all reports to print on")))
        services().settings->set(QString::fromLatin1(DBGridPrintInfo::PrinterSettingKey), printer);
}

} // namespace corvane::mainmenu
