// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportSave.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::reports;

namespace {

const QString kPrompt = QStringLiteral("Enter a new description or press <ENTER> to keep the same description below");
const QString kNoDescription =
    QStringLiteral("NO DESCRIPTION ENTERED     IF YOU DONT WANT TO SAVE THIS TYPE none AT THE NEXT BOX");

// A save takes its content from snapshot(), its number from the names passed in or from the
// counter file, and its description from the scripted dialogs. The tests then compare the files in
// env.folder(), the changed names, the messages and busyCalls.
class ReportSaveTest : public test::CorvaneTest {
protected:
    LayoutNames names;
    QList<bool> busyCalls;
    // Constructed before SetUp() runs, so the categories are put into the state only afterwards.
    // The lambdas capture this and touch the fixture when they are called, not before.
    ReportSaver saver{env.folder(), state(), [this] { return snapshot(); }, [this](bool on) { busyCalls << on; }};

    void SetUp() override
    {
        test::useProgramFolderCatalogue(env);
        AppState &st = state();
        st.fieldname[1] = QStringLiteral("Artist");
        st.fieldtype[1] = QStringLiteral("10");
        st.fieldcount = 1;
    }

    static LayoutSnapshot snapshot()
    {
        LayoutSnapshot s;
        s.design.title = QStringLiteral("Title");
        s.design.categories = {QStringLiteral("Artist")};
        s.design.sort1 = QStringLiteral("Artist");
        // Sort keys of kNone leave no line in the key file, which is why layout() has combo1
        // alone.
        s.design.sort2 = s.design.sort3 = kNone;
        s.query = QStringLiteral("select [Artist] from MUSIC  ORDER BY [Artist]");
        ColumnFormat c;
        c.width = 1440;
        c.dataField = QStringLiteral("Artist");
        c.fontName = QStringLiteral("Arial");
        c.fontSize = 10;
        s.columns = {c};
        return s;
    }

    // The expected key file to the byte, with CR LF line ends. The snapshot is the same each time,
    // so only the description differs between saves.
    QByteArray layout(const QString &description) const
    {
        return "desc=" + description.toUtf8()
            + "\r\ntitle=Title\r\nlist2=Artist\r\ncombo1=Artist\r\nqry=select [Artist] from MUSIC  ORDER BY "
              "[Artist]\r\n";
    }
};

} // namespace

// The counter file holds the next number to try. Its leading number is rounded, so 7.6 gives 8,
// and text or a negative number gives 0. Numbers whose layout exists are passed over: from 3, with
// 3 and 4 taken, the report gets 5 and the counter moves on to 6.
TEST_F(ReportSaveTest, SaveAsNewTakesTheNextFreeNumber)
{
    struct Case {
        const char *what;
        // No file and an empty file are different cases: the first starts at 0, the second is an
        // error in the next test.
        std::optional<QByteArray> counter; // nothing: no counter file
        QList<int> taken;
        int number;
        QByteArray counterAfter;
    } cases[] = {
        {"no counter yet", std::nullopt, {}, 0, " 1\r\n"},
        {"taken numbers are skipped", QByteArray(" 3\r\n"), {3, 4}, 5, " 6\r\n"},
        {"a counter without a number", QByteArray("abc\r\n"), {}, 0, " 1\r\n"},
        {"the nearest whole number", QByteArray("7.6,9\r\n"), {}, 8, " 9\r\n"},
        {"a counter below zero starts at zero", QByteArray("-4\r\n"), {}, 0, " 1\r\n"},
        {"the highest number", QByteArray(" 32766\r\n"), {}, 32766, " 32767\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A counter or layout left by the row before would change the number, so each row starts
        // from an empty folder.
        QDir(env.folder()).removeRecursively();
        QDir().mkpath(env.folder());
        if (c.counter)
            env.write("music_item.cnt", *c.counter);
        // The key file alone, without a .grd file, makes a number taken.
        for (int n : c.taken)
            env.write(QStringLiteral("music_%1.lay").arg(n), "desc=kept\r\n");
        names = LayoutNames{};
        env.dialogs.clear();
        env.dialogs.input(QStringLiteral("Fresh"), kPrompt);

        saver.saveAsNewLayout(names);

        const QString n = QString::number(c.number);
        EXPECT_EQ(names.reportname, n);
        EXPECT_EQ(names.lblItem, n);
        EXPECT_EQ(names.reportdesc, QStringLiteral("Fresh"));
        EXPECT_EQ(names.caption, QStringLiteral("Create/Edit/Print Reports    Fresh"));
        EXPECT_EQ(env.read("music_item.cnt"), c.counterAfter);
        EXPECT_EQ(env.read("music_" + n + ".lay"), layout(QStringLiteral("Fresh")));
        EXPECT_EQ(env.read("music_" + n + ".grd"),
                  QByteArray("\" 225\"\r\n\" 1440\",\"Artist\",\"10\",\"Arial\",10,#FALSE#,0,0\r\n"));
        for (int t : c.taken)
            EXPECT_EQ(env.read(QStringLiteral("music_%1.lay").arg(t)), QByteArray("desc=kept\r\n"));
        EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("saved new report"));
        // The prompt started empty: a new number empties the description.
        EXPECT_EQ(env.dialogs.shown().first().preset, QString());
        EXPECT_EQ(env.dialogs.shown().first().title, QStringLiteral("Description"));
    }
}

// 32767 is the largest signed 16-bit number, so counting on from it overflows; 32766 in the test
// above still works. An empty file has nothing to read. Both times the counter keeps its bytes,
// the label is # and no layout file is written.
TEST_F(ReportSaveTest, SaveAsNewRefusesACounterItCannotUse)
{
    struct Case {
        QByteArray counter;
        QString message;
    } cases[] = {
        {" 32767\r\n", "PROGRAM error    in FRMCREP.CMDSAVE.CLICK  Overflow  err= 6 line= 10"},
        {"", "PROGRAM error    in FRMCREP.CMDSAVE.CLICK  Input past end of file  err= 62 line= 10"},
    };
    for (const Case &c : cases) {
        env.write("music_item.cnt", c.counter);
        env.dialogs.clear();
        saver.saveAsNewLayout(names);
        EXPECT_EQ(env.dialogs.messages(), QStringList{c.message});
        EXPECT_EQ(env.read("music_item.cnt"), c.counter);
        EXPECT_EQ(names.lblItem, QStringLiteral("#"));
    }
    EXPECT_TRUE(QDir(env.folder()).entryList({"*.lay", "*.grd"}).isEmpty());
}

// The question repeats until the answer is not empty, and Cancel counts as empty. The word none in
// small letters declines, while None is saved as a description.
TEST_F(ReportSaveTest, DescriptionAnswers)
{
    struct Case {
        const char *what;
        std::function<void(test::ScriptedDialogs &)> script;
        bool written;
        QStringList messages;
        // The answer reaches reportdesc even when the save is declined, so none stands there
        // afterwards.
        QString desc;
    } cases[] = {
        {"Enter keeps the description", [](auto &d) { d.input(QStringLiteral("Old one")); }, true, {},
         "Old one"},
        {"none declines", [](auto &d) { d.input(QStringLiteral("none")); }, false, {"NOT SAVED"}, "none"},
        {"None is a description", [](auto &d) { d.input(QStringLiteral("None")); }, true, {}, "None"},
        {"empty asks again", [](auto &d) { d.input(QString()).input(QStringLiteral("Second try")); }, true,
         {kNoDescription}, "Second try"},
        {"Cancel asks again",
         [](auto &d) { d.cancelInput().cancelInput().input(QStringLiteral("none")); }, false,
         {kNoDescription, kNoDescription, "NOT SAVED"}, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each row, so that a declined save can be seen to leave it alone.
        env.write("music_3.lay", "desc=before\r\n");
        env.dialogs.clear();
        busyCalls.clear();
        names = LayoutNames{};
        // The label may hold the base name, as here, or the bare number that saveAsNewLayout puts
        // there; either way a 3 leads to music_3.lay.
        names.lblItem = QStringLiteral("music_3");
        names.reportdesc = QStringLiteral("Old one");
        c.script(env.dialogs);

        EXPECT_EQ(saver.saveLayoutChanges(names), c.written);
        EXPECT_EQ(env.dialogs.messages(), c.messages);
        EXPECT_EQ(env.dialogs.shown().first().preset, QStringLiteral("Old one"));
        EXPECT_EQ(names.reportdesc, c.desc);
        EXPECT_EQ(env.read("music_3.lay"), c.written ? layout(c.desc) : QByteArray("desc=before\r\n"));
        // The busy state is switched off again on a declined save too.
        EXPECT_EQ(busyCalls, (QList<bool>{true, false}));
        EXPECT_TRUE(names.reportname.isEmpty());
    }
}

// Both # and an empty label mean that the layout has no number yet. The refusal comes before the
// busy state is switched on, so busyCalls stays empty.
TEST_F(ReportSaveTest, ALayoutWithoutNumberIsNotSaved)
{
    for (const char *label : {"#", ""}) {
        env.dialogs.clear();
        names.lblItem = QString::fromUtf8(label);
        EXPECT_FALSE(saver.saveLayoutChanges(names));
        EXPECT_EQ(env.dialogs.texts(), QStringList{"Click SAVE as new layout button first"});
    }
    EXPECT_TRUE(busyCalls.isEmpty());
    EXPECT_TRUE(QDir(env.folder()).entryList({"*.lay", "*.grd"}).isEmpty());
}

// The opened layout's number is not reused: the counter points at 2, music_2.lay takes it, and the
// copy becomes 3. The label then holds 3, so the later saveLayoutChanges writes to the copy.
TEST_F(ReportSaveTest, SaveAsNewFromAnOpenedLayoutLeavesItsFiles)
{
    env.write("music_item.cnt", " 2\r\n");
    env.write("music_2.lay", "desc=Two\r\n");
    env.write("music_2.grd", "\" 225\"\r\n");
    names.lblItem = QStringLiteral("music_2");
    names.reportdesc = QStringLiteral(" Two");
    env.dialogs.input(QStringLiteral("Copy of two"));
    saver.saveAsNewLayout(names);
    EXPECT_EQ(names.reportname, QStringLiteral("3"));
    EXPECT_EQ(env.read("music_2.lay"), QByteArray("desc=Two\r\n"));
    EXPECT_EQ(env.read("music_2.grd"), QByteArray("\" 225\"\r\n"));
    EXPECT_EQ(env.read("music_3.lay"), layout(QStringLiteral("Copy of two")));

    // Saving changes now writes the new number's files again.
    env.dialogs.input(QStringLiteral("Copy of two, changed"));
    EXPECT_TRUE(saver.saveLayoutChanges(names));
    EXPECT_EQ(env.read("music_3.lay"), layout(QStringLiteral("Copy of two, changed")));
}

TEST_F(ReportSaveTest, AFailedWriteIsReportedAndDoesNotCountAsSaved)
{
    env.write("music_item.cnt", " 4\r\n");
    // A folder with the name of the format file makes writing that file fail. It does not make the
    // number taken, since the report still gets 4.
    QDir(env.folder()).mkdir(QStringLiteral("music_4.grd"));
    env.dialogs.input(QStringLiteral("Blocked"));
    saver.saveAsNewLayout(names);
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"program error FRMCREP.CMDSAVETHIS.click Path/File access error y= 1"});
    // A failed save leaves no half of a layout: without its .grd file the .lay file must be absent
    // too.
    EXPECT_FALSE(env.exists("music_4.lay"));
    EXPECT_EQ(busyCalls, (QList<bool>{true, false}));
    // The number stays given to this report.
    EXPECT_EQ(names.lblItem, QStringLiteral("4"));
    // The counter has already moved on, so the next new report starts its search at 5.
    EXPECT_EQ(env.read("music_item.cnt"), QByteArray(" 5\r\n"));
}

// Where the file system tells letter cases apart, writing music_5.lay beside music_5.LAY would
// give two layouts with one number. The existing file is therefore found in any letter case and
// written under its own name. The search for a free number does the same: the counter's 5 is
// taken, so the new layout gets 6.
TEST_F(ReportSaveTest, ALayoutInAnotherLetterCaseIsSavedUnderItsOwnNameAndItsNumberSkipped)
{
    struct Case {
        const char *what;
        bool saveAsNew;
        QStringList filesAfter;
        const char *keyFile; // the key file that holds the new description
    } cases[] = {
        {"save changes", false, {"music_5.GRD", "music_5.LAY"}, "music_5.LAY"},
        {"save as new", true, {"music_5.GRD", "music_5.LAY", "music_6.grd", "music_6.lay"},
         "music_6.lay"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(env.folder()).removeRecursively();
        QDir().mkpath(env.folder());
        env.write("music_item.cnt", " 5\r\n");
        env.write("music_5.LAY", "desc=Five\r\n");
        env.write("music_5.GRD", "\" 225\"\r\n");
        names = LayoutNames{};
        names.reportname = QStringLiteral("music_5"); // as the layout list gives it
        names.lblItem = names.reportname;
        env.dialogs.clear();
        env.dialogs.input(QStringLiteral("Changed"), kPrompt);
        if (c.saveAsNew)
            saver.saveAsNewLayout(names);
        else
            EXPECT_TRUE(saver.saveLayoutChanges(names));
        // QDir's name filters ignore letter case by default, so *.lay lists the .LAY file as well.
        EXPECT_EQ(QDir(env.folder()).entryList({"*.lay", "*.grd"}, QDir::Files, QDir::Name), c.filesAfter);
        EXPECT_EQ(env.read(QString::fromLatin1(c.keyFile)), layout(QStringLiteral("Changed")));
        // Checked for a new layout only, since saving changes rewrites the old files.
        if (c.saveAsNew) {
            EXPECT_EQ(env.read("music_5.LAY"), QByteArray("desc=Five\r\n"));
            EXPECT_EQ(env.read("music_5.GRD"), QByteArray("\" 225\"\r\n"));
        }
    }
}
