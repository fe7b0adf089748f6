// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmNewDB.h"

#include "app/NewCatalogue.h"
#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace corvane {

namespace {

// Builds the window's controls and runs its three ways of making a catalogue. Each creating button
// explains itself in a message box, gets a checked path from askName, hands it to NewCatalogue for
// the file work, reports success and ends the program. The handler and askName share one Step by
// reference: it holds the number of the stage last reached, and the handler's catch passes it to
// fail for the error message. Form_Load has to come before any question for a name, because
// askName works in the folder held in state().ini[99], which is filled there if empty.
DialogService &dialogs()
{
    return *services().dialogs;
}

// T must be a widget that can be built from a text and a parent, as QLabel and QPushButton can.
// The parent owns the control and deletes it; the object name makes it findable by name.
template <class T> T *control(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new T(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Word wrap lets the long explanations break inside their grid column instead of forcing the
// window to the width of the whole text.
QLabel *note(QWidget *parent, const char *name, const QString &caption)
{
    QLabel *l = control<QLabel>(parent, name, caption);
    l->setWordWrap(true);
    return l;
}

// Common ending of the three success messages, each shown just before the program is ended.
const QString kRestart = QStringLiteral(
    "Please re-start the database and from the SEARCH page choose FILE-OPEN corvane database");

// Serves the two modes in which askName reports a failed probe itself; with ProbeFailure::Fail the
// error goes to fail() instead.
QString probeFailureText(const Error &e)
{
    return QStringLiteral("program error ") + e.description()
           + QStringLiteral("  I can't seem to create a file with that name. Please retry without any punctuation or "
                            "slashes");
}

} // namespace

// The three creating buttons carry the same caption, so the label beside each one is what tells
// them apart; button and label must stay paired when the layout changes.
frmNewDB::frmNewDB()
{
    setObjectName(QStringLiteral("frmNewDB"));
    setWindowTitle(QStringLiteral("Create or Make a Copy of a corvane Database"));
    QWidget *w = body();
    Label4 = note(w, "Label4",
                  QStringLiteral("If you like the current database and only want to delete the demo data in it - then "
                                 "click EXIT and then LIST ALL SONGS - then click Changing Data on the menu ---- DELETE "
                                 "current grid data"));
    cmdNew = control<QPushButton>(w, "cmdNew", QStringLiteral("&Create New Database"));
    Label1 = note(w, "Label1",
                  QStringLiteral("<- Click this button if you want to create a copy of the current database without "
                                 "ANY DATA in it BUT KEEPING the categories"));
    Command1 = control<QPushButton>(w, "Command1", QStringLiteral("&Create New Database"));
    Label2 = note(w, "Label2",
                  QStringLiteral("<- Click this button if you want to COPY the current database AND THE DATA to "
                                 "another database"));
    Command2 = control<QPushButton>(w, "Command2", QStringLiteral("&Create New Database"));
    Label3 = note(w, "Label3",
                  QStringLiteral("<- ADVANCED USERS ONLY--Click this button if you want to create a NEW database with "
                                 "NO CATEGORIES IN IT."));
    cmdExiit = control<QPushButton>(w, "cmdExiit", QStringLiteral("&Exit"));

    // The note on top, then each button with what it does beside it.
    auto *grid = new QGridLayout(w);
    grid->setVerticalSpacing(pixelsFromTwips(225));
    grid->addWidget(Label4, 0, 0, 1, 2);
    int row = 1;
    // row goes up only after the text is placed, so a button and its text share a row: cmdNew in
    // 1, Command1 in 2, Command2 in 3. The loop leaves row at 4 for the Exit button. The first
    // entry spells out its pair type because the list's type cannot be deduced from bare braces.
    for (const auto &[button, text] : {std::pair<QPushButton *, QLabel *>{cmdNew, Label1}, {Command1, Label2},
                                       {Command2, Label3}}) {
        grid->addWidget(button, row, 0, Qt::AlignTop);
        grid->addWidget(text, row++, 1);
    }
    grid->addWidget(cmdExiit, row, 0, Qt::AlignTop);
    // Column 1 and the Exit row take the spare space, so the buttons keep their width and stay
    // together at the top when the window grows.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    resize(pixelsFromTwips(8900), pixelsFromTwips(5000));

    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdExiit, &QPushButton::clicked, this, [this] { cmdExiit_Click(); });
}

void frmNewDB::Form_Load()
{
    Forms::unload<frmMusic>();
    // An empty catalogue folder setting means the program folder.
    if (state().ini[99].isEmpty())
        state().ini[99] = services().programFolder;
}

// cancel is left as it came, so this handler does not hold the window open.
void frmNewDB::Form_Unload(int &cancel)
{
    (void)cancel;
    Forms::show<frmMusic>();
}

void frmNewDB::cmdExiit_Click()
{
    Forms::show<frmMusic>();
    Forms::unload(this);
}

// Asks until there is a usable path or a reason to stop. The caller must test the outcome, since
// path is filled only with Outcome::Path. onProbeFailure decides what follows when the test
// creation fails: ask again here, let the caller begin anew, or throw on to the caller's catch.
// questionLine is the base for the stage numbers written to the caller's Step.
frmNewDB::Name frmNewDB::askName(ProbeFailure onProbeFailure, Step &line, int questionLine)
{
    const NewCatalogue files(state().ini[99]);
    for (;;) {
        line = questionLine;
        const QString typed = dialogs().inputBox(
            QStringLiteral("Enter the name of the database (keep it under 20 characters) no punctuation allowed"));
        line = questionLine + 10;
        switch (files.check(typed)) {
        case NewCatalogue::NameCheck::Empty:
            dialogs().msgBox(QStringLiteral("nothing entered.  no database created"));
            // An empty Name has Outcome::Stop by default, so the calling handler returns quietly
            // after this message.
            return {};
        case NewCatalogue::NameCheck::TooLong:
            dialogs().msgBox(QStringLiteral("too long. too many words."));
            // This continues the for loop, so a name that is too long is asked for again, while
            // the other refused names end the attempt. The break under Ok leaves just the switch.
            continue;
        case NewCatalogue::NameCheck::Unsafe:
            dialogs().msgBox(QStringLiteral("the name may not hold slashes, \"..\" or control characters.  "
                                            "no database created"));
            return {};
        case NewCatalogue::NameCheck::Exists:
            dialogs().msgBox(QStringLiteral("the database ") + typed + QStringLiteral(".mdb")
                             + QStringLiteral(" already exists. You need to delete it by using windows explorer "
                                              "before you can copy this database to this name"));
            return {};
        case NewCatalogue::NameCheck::Ok:
            break;
        }
        const QString path = files.pathFor(typed);
        // With a base of 500 the stages are 500 for the question, 510 for the check and 511 for
        // the probe; with 1000 they are 1000, 1010 and 1020.
        line = questionLine == 1000 ? 1020 : questionLine + 11;
        try {
            NewCatalogue::probeCreatable(path);
        } catch (const Error &e) {
            // Rethrown before any message, so that the user gets one report, from the caller's
            // fail().
            if (onProbeFailure == ProbeFailure::Fail)
                throw;
            dialogs().msgBox(probeFailureText(e));
            if (onProbeFailure == ProbeFailure::StartAgain)
                return {Outcome::StartAgain, {}};
            continue;
        }
        return {Outcome::Path, path};
    }
}

void frmNewDB::cmdNew_Click()
{
    Step at;
    // Declared outside the try block because the catch below needs it to see whether the copy is
    // still there.
    QString path;
    try {
        at = 0;
        dialogs().msgBox(QStringLiteral("This will create a new database with the same set of categories as the "
                                        "current database BUT WITH NO DATA in it"));
        const Name name = askName(ProbeFailure::AskAgain, at, 500);
        if (name.outcome != Outcome::Path)
            return;
        path = name.path;
        at = 512;
        NewCatalogue::makeFullCopy(state().catalogPath(), path);
        // Set as soon as the full copy is complete: the catch uses 600 to tell a failure after
        // copying from one during it. The blank catalogue is a full copy whose songs are removed
        // afterwards, which is how the categories are kept.
        at = 600;
        NewCatalogue::emptySongs(path, state().dbpassword);
        doEvents();
        dialogs().msgBox(QStringLiteral("BLANK DATABASE COPY CREATED.  ") + kRestart);
        services().programEnd->end();
    } catch (...) {
        const Error e = currentError();
        fail(e, at);
        // Stage 600 is reached only after makeFullCopy has returned, so no file at this path now
        // means that the copy has been removed again. A failure at 512 gets the general message
        // alone.
        if (at == 600 && !QFileInfo::exists(path))
            dialogs().msgBox(QStringLiteral("The unfinished copy ") + QDir::toNativeSeparators(path)
                             + QStringLiteral(" was deleted, so no blank database was created."));
    }
}

// The loop is there for ProbeFailure::StartAgain: after a failed probe the user sees the
// introduction again and not just the question for the name.
void frmNewDB::Command1_Click()
{
    Step at;
    try {
        for (;;) {
            at = 10;
            dialogs().msgBox(QStringLiteral("This copies the current data in the current database to ANOTHER database "
                                            "you will name next"));
            const Name name = askName(ProbeFailure::StartAgain, at, 500);
            if (name.outcome == Outcome::StartAgain)
                continue;
            if (name.outcome != Outcome::Path)
                return;
            at = 512;
            NewCatalogue::makeFullCopy(state().catalogPath(), name.path);
            dialogs().msgBox(QStringLiteral("copy created! ") + kRestart);
            services().programEnd->end();
        }
    } catch (...) {
        fail(currentError(), at);
    }
}

void frmNewDB::Command2_Click()
{
    Step at;
    try {
        at = 10;
        dialogs().msgBox(QStringLiteral("THIS IS FOR ADVANCED USERS ONLY. IT will create a database with ONE category "
                                        "called ID to start.  You have to add all the other categories manually"));
        const Name name = askName(ProbeFailure::Fail, at, 1000);
        if (name.outcome != Outcome::Path)
            return;
        at = 1031;
        NewCatalogue::createWithId(name.path);
        at = 1070;
        dialogs().msgBox(QStringLiteral("DATABASE CREATED.  ") + kRestart);
        services().programEnd->end();
    } catch (...) {
        fail(currentError(), at);
    }
}

// Turns an error into messages for the user; line is the stage number from the handler's Step. An
// engine failure is treated as fatal: the main window is unloaded and the program ended, since no
// catalogue can be made without the database engine.
void frmNewDB::fail(const Error &e, int line)
{
    if (e.number() == dao::jeterr::EngineFailure) {
        dialogs().msgBox(QStringLiteral("error 3041 Please go to the website and download JET components and install "
                                        "them jet40.exe is found at ")
                         + maker::webSite() + QStringLiteral("/download.htm") + QStringLiteral("   Program will now end"));
        Forms::unload<frmMusic>();
        services().programEnd->end();
    }
    dialogs().msgBox(QStringLiteral("program error in creating a NEW corvane database ") + e.description()
                     + QStringLiteral(" code=") + blankLed(e.number()) + QStringLiteral(" line=")
                     + blankLed(line) + QStringLiteral(" report it to the programmer")
                     + QStringLiteral(" ") + maker::supportPhone() + QStringLiteral("  ") + maker::supportPhoneIntl());
    // Comes in addition to the general message above, as an explanation of this one error number.
    if (e.number() == err::PermissionDenied)
        dialogs().msgBox(QStringLiteral("Error code = 70 means the database is currently locked or read-only for some "
                                        "strange reason.  Try re-booting your computer and re-trying this database "
                                        "copy function"));
}

} // namespace corvane
