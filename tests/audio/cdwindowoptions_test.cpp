// SPDX-License-Identifier: GPL-3.0-or-later
// The CD window's settings files and the commands of its menus, on a
// scripted CD control.
#include "audio/CDWindowOptions.h"

#include "app/shared/AppState.h"
#include "platform/core/UserSecret.h"
#include "support/FakeCdControl.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;

namespace {

const char *const kIdQuestion = "Click Yes for the computer to assign automatically";
const QString kOn = QStringLiteral("computer will assign an automatic ID per disk");
const QString kForget = QStringLiteral(
    "The computer will NOT assign an ID automatically per disk and IT WILL NOW FORGET THE LAST NUMBER YOU USED.");
const QString kOff = QStringLiteral("computer will NOT assign an automatic ID per disk");

class CDOptionsTest : public CorvaneTest {
protected:
    // Runs before each test, so the settings files read and written by the options lie in the
    // folder of the test environment.
    CDOptionsTest() { useProgramFolderCatalogue(env); }

    // The lines of a file of the program folder.
    QStringList lines(const QString &name) const
    {
        // Takes off one closing line end, not all of them, so blank lines at the end of a file
        // still count. A file of four line ends gives four empty lines.
        QString text = QString::fromUtf8(env.read(name));
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    FakeCdControl control;
    CDWindowSettings settings;
    CDProxyValues proxy;
    // Declared last because it is built on the three members above. The tests look at settings and
    // proxy directly to see what a command changed.
    CDWindowOptions options{control, settings, proxy};
};

} // namespace

// The counter lives in two places, the file computer.txt and settings.autoid, and each answer has
// to leave the two in agreement.
TEST_F(CDOptionsTest, AutomaticIdsKeepACounterInPlace)
{
    struct Case {
        const char *name;
        const char *file; // nullptr: no computer.txt
        Answer answer;
        qint32 autoid;
        const char *fileAfter; // nullptr: none
        QStringList messages;
    };
    // Yes keeps a number that can be read: 537 stays, and the file is not rewritten, as its
    // leading blank shows. Without a readable number both places start at 500. No deletes the
    // file, sets autoid to 0 and gives the same two messages whether or not there was a file.
    const QList<Case> cases = {
        {"yes, no counter yet: one starts at 500", nullptr, Answer::Yes, 500, "500\r\n", {kOn}},
        {"yes with a counter: it goes on from there", " 537\r\n", Answer::Yes, 537, " 537\r\n", {kOn}},
        {"yes with a file that holds no number", "abc\r\n", Answer::Yes, 500, "500\r\n", {kOn}},
        {"no with a counter", " 537\r\n", Answer::No, 0, nullptr, {kForget, kOff}},
        {"no without a file: no error", nullptr, Answer::No, 0, nullptr, {kForget, kOff}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        QFile::remove(env.path("computer.txt"));
        if (c.file)
            env.write("computer.txt", c.file);
        // A value no case expects, so each result must have been set by the command.
        settings.autoid = 7;
        env.dialogs.answer(c.answer, kIdQuestion);
        options.automaticIds();
        EXPECT_EQ(settings.autoid, c.autoid);
        EXPECT_EQ(env.exists("computer.txt"), c.fileAfter != nullptr);
        if (c.fileAfter) {
            EXPECT_EQ(env.read("computer.txt"), c.fileAfter);
        }
        // The question is the first entry of the messages and is left out of the comparison.
        EXPECT_EQ(env.dialogs.messages().mid(1), c.messages);
        // The next load reads the same counter.
        if (c.fileAfter) {
            settings.autoid = 0;
            options.readCounter();
            EXPECT_EQ(settings.autoid, c.autoid);
        }
    }

    // A counter that cannot be written: the message, autoid as it was.
    QFile::remove(env.path("computer.txt"));
    // A folder under the file's name makes the write fail. The number must not be taken over then:
    // autoid stays 0 and does not become 500.
    QDir(env.folder()).mkdir("computer.txt");
    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes, kIdQuestion);
    settings.autoid = 0;
    options.automaticIds();
    EXPECT_EQ(settings.autoid, 0);
    EXPECT_EQ(env.dialogs.lastMessage(), "error in mnuOTHERID.CLICK   Path/File access error code= 75 line= 20");
}

TEST_F(CDOptionsTest, AutoOpenTogglesForTheWindowsLife)
{
    // Three calls show both directions of the switch and end on the setting "yes".
    options.autoOpenDoor();
    options.autoOpenDoor();
    options.autoOpenDoor();
    EXPECT_EQ(env.dialogs.messages(), QStringList({"auto open/close turned ON", "auto open/close turned OFF",
                                                   "auto open/close turned ON"}));
    EXPECT_EQ(settings.autoopen, "yes");
}

TEST_F(CDOptionsTest, ProxySettings)
{
    // What the user types, and what is then expected on screen, in the file and at the control. An
    // empty list for the file lines means that the file must be left as it was.
    struct Case {
        const char *name;
        const char *file; // nullptr: none
        QStringList typed; // host, port, user; password when given
        QStringList messages;
        QStringList fileLines; // without the password line; empty: file unchanged
        QStringList proxyCalls;
    };
    // The first password holds a comma and a blank and has to come back whole. An empty host ends
    // the questions after the first one and saves blank lines. The port is turned into a number
    // after the saving, so a bad one is in the file although the control is not called. A file of
    // two lines already fails when the old values are read, before the first question.
    const QList<Case> cases = {
        {"a proxy with its password",
         nullptr,
         {"proxy.example", "3128", "dj", "pa$$, word"},
         {"setting control to use proxy now", "saved and ready to use"},
         {"proxy.example", "3128", "dj"},
         {"setProxy proxy.example 3128 dj pa$$, word"}},
        {"an empty host clears everything",
         "proxy.example\r\n3128\r\ndj\r\nold\r\n",
         {""},
         {"This will clear all proxy details", "restart program to stop using proxy server"},
         {"", "", ""},
         {}},
        {"a port that is no number is saved, then refused",
         nullptr,
         {"proxy.example", "abc", "dj", "pw"},
         {"setting control to use proxy now", "configure proxy section error Type mismatch"},
         {"proxy.example", "abc", "dj"},
         {}},
        {"a file of two lines: nothing asked or written",
         "proxy.example\r\n3128\r\n",
         {},
         {"configure proxy section error Input past end of file"},
         {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        control.calls.clear();
        QFile::remove(env.path("cddbproxy.txt"));
        if (c.file)
            env.write("cddbproxy.txt", c.file);
        const QByteArray before = env.read("cddbproxy.txt");
        const QStringList prompts{"Enter proxy IP address", "Enter proxy port number", "Enter proxy username"};
        // Answers are set up for the prompts the case should reach and for no others.
        for (int i = 0; i < c.typed.size() && i < 3; ++i)
            env.dialogs.input(c.typed[i], prompts[i]);
        if (c.typed.size() > 3)
            env.dialogs.password(c.typed[3], "Enter proxy password");
        options.proxySettings();
        EXPECT_EQ(env.dialogs.messages(), c.messages);
        EXPECT_EQ(control.callsOf("setProxy"), c.proxyCalls);
        // This asks for an empty list, not for empty strings. The cleared proxy has three empty
        // lines and goes on to the checks below.
        if (c.fileLines.isEmpty()) {
            EXPECT_EQ(env.read("cddbproxy.txt"), before);
            continue;
        }
        const QStringList saved = lines("cddbproxy.txt");
        EXPECT_EQ(saved.size(), 4);
        // Leaves just this case when the count is wrong, since the index 3 used below would be out
        // of range; the remaining cases still run.
        if (saved.size() != 4)
            continue;
        EXPECT_EQ(saved.mid(0, 3), c.fileLines);
        const QString password = c.typed.size() > 3 ? c.typed[3] : QString();
        // Never in clear in the file, and read back as typed. (The protected
        // line is random text: a short password may turn up inside it.)
        if (!password.isEmpty()) {
            EXPECT_FALSE(saved.contains(password));
            EXPECT_TRUE(usersecret::isProtected(saved[3]));
        }
        // Reads through the same function the program uses, which covers both the protected form
        // and the empty password of a cleared proxy.
        EXPECT_EQ(readProxyFile(env.path("cddbproxy.txt")).password, password);
    }
}

TEST_F(CDOptionsTest, TheProxyIsReadAtLoadAndHandedToTheControl)
{
    struct Case {
        const char *name;
        QByteArray file;
        QString password;
        QStringList calls;
    };
    // Where the file is empty, the loop writes one through writeProxyFile(), which protects the
    // password. The others are written as they stand. The case with no proxy has four blank lines
    // and so belongs to the second kind. A bad port raises no error here: the password is still
    // read, but setProxy is not called.
    const QList<Case> cases = {
        {"a protected password", {}, "pw 1", {"setProxy proxy.example 8080 dj pw 1"}},
        {"a clear-text password of an older file",
         "proxy.example\r\n8080\r\ndj\r\nold pw\r\n",
         "old pw",
         {"setProxy proxy.example 8080 dj old pw"}},
        {"no proxy", "\r\n\r\n\r\n\r\n", "", {}},
        {"a port that is no number: not used", "proxy.example\r\nx\r\ndj\r\npw\r\n", "pw", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control.calls.clear();
        if (c.file.isEmpty())
            writeProxyFile(env.path("cddbproxy.txt"), {"proxy.example", "8080", "dj", c.password});
        else
            env.write("cddbproxy.txt", c.file);
        options.readProxySettings();
        EXPECT_EQ(proxy.password, c.password);
        EXPECT_EQ(control.callsOf("setProxy"), c.calls);
    }
    // A clear-text password is written protected at the next save; the
    // password box masks what is typed.
    env.dialogs.clear();
    env.write("cddbproxy.txt", "proxy.example\r\n8080\r\ndj\r\nold pw\r\n");
    // Answers without a prompt are used in the order given, so they must follow the order of the
    // questions: host, port, user, password.
    env.dialogs.input("proxy.example").input("8080").input("dj").password("old pw");
    options.proxySettings();
    const QStringList resaved = lines("cddbproxy.txt");
    ASSERT_EQ(resaved.size(), 4);
    EXPECT_FALSE(resaved.contains(QStringLiteral("old pw")));
    EXPECT_TRUE(usersecret::isProtected(resaved[3]));
    EXPECT_EQ(readProxyFile(env.path("cddbproxy.txt")).password, QStringLiteral("old pw"));
    // Host, port and user are asked first, so index 3 is the fourth dialog, the one for the
    // password.
    EXPECT_EQ(env.dialogs.shown().at(3).kind, "passwordbox");

    QFile::remove(env.path("cddbproxy.txt"));
    // Both errors leave the function for the caller to sort out. During the load of the window, 53
    // from this step is passed over and 62 is reported.
    EXPECT_EQ(errorNumberOf([&] { options.readProxySettings(); }), 53);
    env.write("cddbproxy.txt", "proxy.example\r\n8080\r\n");
    EXPECT_EQ(errorNumberOf([&] { options.readProxySettings(); }), 62);
}

TEST_F(CDOptionsTest, DelimiterList)
{
    // Gives d1 to d150, more than the list can take.
    QStringList many;
    for (int i = 1; i <= 150; ++i)
        many << QStringLiteral("d%1").arg(i);
    struct Case {
        const char *name;
        const char *file; // nullptr: no delim.txt
        QStringList delims;
        QStringList messages;
    };
    // The list begins with "/" whatever the file holds, so the six default lines make seven
    // entries and "/" appears twice. Blanks around an entry go and blank lines are dropped, but a
    // tab stays. Of the 150 lines, 99 fit beside the leading "/"; the next one raises error 9, and
    // the 100 entries made so far are kept.
    const QList<Case> cases = {
        {"no file: written with its six lines", nullptr, {"/", "\\\\", "/", ";", "-", ",", ":"}, {}},
        {"blank and padded lines", "  ~ \r\n\r\n   \r\n\t*\r\n - \r\n", {"/", "~", "\t*", "-"}, {}},
        {"an empty file", "", {"/"}, {}},
        {"150 lines: 100 places and the message",
         "",
         QStringList{"/"} + many.mid(0, 99),
         {"form Fdiscid  program error    sub.delimiter    Subscript out of range code= 9 line= 30"}},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        QFile::remove(env.path("delim.txt"));
        // This content is built at run time, so it cannot stand in the table like the others.
        if (i == 3)
            env.write("delim.txt", many.join("\r\n").toUtf8());
        else if (c.file)
            env.write("delim.txt", c.file);
        options.delimiter();
        EXPECT_EQ(settings.delims, c.delims);
        EXPECT_EQ(settings.delimcount(), c.delims.size());
        EXPECT_EQ(env.dialogs.messages(), c.messages);
    }
    QFile::remove(env.path("delim.txt"));
    options.delimiter();
    // The default file holds the six entries without the leading "/", which is put in by the code
    // and not read from the file.
    EXPECT_EQ(env.read("delim.txt"), "\\\\\r\n/\r\n;\r\n-\r\n,\r\n:\r\n");

    // A folder in its place: the message, the list holds "/".
    QFile::remove(env.path("delim.txt"));
    QDir(env.folder()).mkdir("delim.txt");
    env.dialogs.clear();
    options.delimiter();
    EXPECT_EQ(settings.delims, QStringList{"/"});
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"form Fdiscid  program error    sub.delimiter    Path/File access error code= 75 line= 10"});
}

TEST_F(CDOptionsTest, ClearingTheQuestions)
{
    const char *const prompt = "Type yes and press <ENTER> to clear all the questions";
    struct Case {
        const char *answer;
        bool file;
        bool deleted;
        QStringList messages;
    };
    // Upper and lower case are the same here, but the answer is not trimmed: " yes" changes
    // nothing. Yes without a file passes silently.
    const QList<Case> cases = {
        {"YES", true, true, {}},
        {"yes", false, false, {}},
        {" yes", true, false, {"NOTHING CHANGED"}},
        {"", true, false, {"NOTHING CHANGED"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        env.dialogs.clear();
        QFile::remove(env.path("cdask.txt"));
        if (c.file)
            env.write("cdask.txt", "Shelf\r\n");
        env.dialogs.input(QString::fromLatin1(c.answer), prompt);
        options.clearQuestions();
        // The file survives if there was one and the answer did not count as yes.
        EXPECT_EQ(env.exists("cdask.txt"), c.file && !c.deleted);
        EXPECT_EQ(env.dialogs.messages(), c.messages);
    }
}

TEST_F(CDOptionsTest, SupportDumpCarriesTheLastReply)
{
    const QString shown = QStringLiteral("A file named cddb.txt  located in the folder named ")
                          + QDir::toNativeSeparators(env.folder())
                          + QStringLiteral("  has been created.  Please dbl-click to open that file and email the data "
                                           "to support@vornelsoftware.com or PRINT it and fax it to 1-555-555-0143");
    struct Case {
        const char *name;
        QString reply;
        QStringList data;
    };
    // With no reply there is one empty line between DATA and END OF DATA. A reply of three lines
    // gives exactly three, since its closing line end does not add a blank one.
    const QList<Case> cases = {
        {"no reply in this run", {}, {""}},
        {"the album's entry", "DISCID=0e000903\r\nDTITLE=Band / Album\r\nTTITLE0=One\r\n",
         {"DISCID=0e000903", "DTITLE=Band / Album", "TTITLE0=One"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        control.reply = c.reply;
        // Seven old lines against the five of the dump without a reply: if the file were not
        // replaced as a whole, two old ones would remain at the end.
        env.write("cddb.txt", "old\r\nold\r\nold\r\nold\r\nold\r\nold\r\nold\r\n");
        options.supportDump();
        EXPECT_EQ(lines("cddb.txt"), QStringList({"CORVANE CDDB string data Thursday, March 5, 2026 2:07:09 PM",
                                                  "  PROGRAM VERSION 2.324", "DATA"})
                                         + c.data + QStringList{"END OF DATA"});
        EXPECT_EQ(env.dialogs.messages(), QStringList{shown});
    }
    QFile::remove(env.path("cddb.txt"));
    // The write fails on a folder of the same name, and the error takes the place of the message
    // that a file has been created.
    QDir(env.folder()).mkdir("cddb.txt");
    env.dialogs.clear();
    options.supportDump();
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"program error in getting string data for cddb Path/File access error code= 75"});
}

TEST_F(CDOptionsTest, ViewingTheSpecificationAndTheLookups)
{
    env.write("music_cdimport.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\n");
    options.viewImportSpec();
    QFile::remove(env.path("music_cdimport.txt"));
    // The second view finds no file and shows the error as a message. Both messages are compared
    // together, in the order of the calls.
    options.viewImportSpec();
    EXPECT_EQ(env.dialogs.messages(),
              QStringList({"CDIIMPORT.TXT data is \r\nARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\n",
                           "cdiimport.text error File not found"}));

    // Manual Lookup: the fixed search, whatever it finds; a failing control
    // says why and nothing more.
    env.dialogs.clear();
    options.manualLookup();
    EXPECT_EQ(control.callsOf("manualLookup"), QStringList{"manualLookup Various Artists|greatest hits|"});
    control.failing = {"manualLookup"};
    options.manualLookup();
    // The list was cleared before the first lookup, so this also shows that a lookup that succeeds
    // gives no message.
    EXPECT_EQ(env.dialogs.messages(), QStringList({"line 100 ", "Invalid procedure call or argument"}));

    // The auto-play advice, with and without going to the web page.
    env.dialogs.clear();
    // Unlike the question about clearing, this answer is trimmed, so " YES " counts as yes.
    env.dialogs.input(" YES ", "If you have a connection to the Internet");
    options.autoPlayAdvice();
    EXPECT_EQ(env.shell.opened, QStringList{"https://www.vornelsoftware.com/music/autoplay.htm"});
    EXPECT_EQ(env.dialogs.messages().value(1), "After you are Connected to the Internet -- CLICK OK Below");
    env.dialogs.input("no");
    options.autoPlayAdvice();
    // The opened pages are not cleared between the two calls. One entry means that the second
    // answer opened nothing more.
    EXPECT_EQ(env.shell.opened.size(), 1);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("please read the help section on the main menu"));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith("then call us 1-800-555-0142 / +1-555-555-0142 Monday to Friday "
                                                   "9 am to 5 pm Eastern time"));
}
