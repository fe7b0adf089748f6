// SPDX-License-Identifier: GPL-3.0-or-later
// The report designer's exports, the album count and the help entries.

#include "app/getfields.h"
#include "app/shared/MakerInfo.h"
#include "platform/ui/HelpViewer.h"
#include "reports/ReportPrintFixture.h"

#include <QAction>

using namespace corvane;
using namespace corvane::test;

namespace {

// The expected text is compared whole, so a changed word or blank in the program's message fails
// the test. The printout tests have a constant of the same name with another text; the unnamed
// namespaces keep the two apart.
const QString kPreviewFirst = QStringLiteral("please click PREVIEW REPORT RESULTS button before exporting data");
const QString kOpen = QStringLiteral("Do you want to open the file you just created?");

// Each test queues the answers first and then triggers the menu action, because the action asks
// its questions while trigger() runs. The files it leaves in env's folder are then read back byte
// by byte.
class Exports : public ReportPrinting {
protected:
    // The messages show paths with the platform's own separators, so the expected path is
    // converted before it is compared.
    QString file(const QString &name) const { return QDir::toNativeSeparators(env.path(name)); }
    QString folder() const { return QDir::toNativeSeparators(env.folder()); }
};

} // namespace

// The word tab in either spelling stands for the tab character. Any other answer counts by its
// first character: ";;" gives ";" and "Table" gives "T", although it begins with the letters of
// tab.
TEST_F(Exports, DelimitedWithATypedDelimiter)
{
    frmcrep *w = previewed({"ID", "Song_Title"});
    const struct {
        const char *answer;
        const char *firstLine;
        const char *shown;
    } cases[] = {
        {"tab", "\"A01\"\t\"Beat It\"", " TAB "},
        {"Tab", "\"A01\"\t\"Beat It\"", " TAB "},
        {";;", "\"A01\";\"Beat It\"", ";"},
        {"Table", "\"A01\"T\"Beat It\"", "T"},
    };
    for (const auto &c : cases) {
        // Clearing here makes messages().value(0) below the first message of this round and not
        // one of an earlier delimiter.
        env.dialogs.clear();
        env.dialogs.input(QString::fromUtf8(c.answer), "MOST POPULAR delimiters").answer(Answer::No, kOpen);
        w->mnuExportText->trigger();
        env.dialogs.expectAllUsed();
        // Splitting at the line feed leaves the carriage return on each row and an empty sixth
        // piece after the last one. Row 0 is already the first song, so this file has no heading
        // line.
        const QList<QByteArray> lines = env.read("music.txt").split('\n');
        EXPECT_EQ(lines.size(), 6) << c.answer; // five rows, each ending in CR LF
        EXPECT_EQ(lines[0], QByteArray(c.firstLine) + '\r') << c.answer;
        EXPECT_EQ(env.dialogs.messages().value(0),
                  QStringLiteral("a file was created called ") + file("music.txt") + "     DELIMITED BY -->"
                      + QString::fromUtf8(c.shown) + "<--     located in folder-->  " + folder());
    }
    // The file still holds the last case of the loop, whose delimiter was T. The apostrophes in
    // the title come through unchanged.
    EXPECT_TRUE(env.read("music.txt").contains("\"B01\"T\"Rock 'n' Roll\"\r\n"));

    // Blanks are no delimiter; nothing is written.
    QFile::remove(env.path("music.txt"));
    env.dialogs.clear();
    // Three blanks are refused with a message and no offer to open a file. The earlier file was
    // removed first, so its absence below shows that this run wrote none.
    env.dialogs.input("   ");
    w->mnuExportText->trigger();
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"no delimiter selected. Exiting the export data part of the program."});
    EXPECT_FALSE(QFile::exists(env.path("music.txt")));

    // Yes opens the file.
    env.dialogs.input("|").answer(Answer::Yes, kOpen);
    w->mnuExportText->trigger();
    // The list holds exactly one path, which also shows that the four No answers in the loop
    // opened nothing.
    EXPECT_EQ(env.shell.opened, QStringList{file("music.txt")});
}

// The title given to C01 carries an accented letter, a tag and a pipe, so this one row checks the
// character set of the spreadsheet file and the escaping on the HTML page.
TEST_F(Exports, SpreadsheetPipeAndHtmlFiles)
{
    auto db = openCatalogue(env.path("music.mdb"));
    // The accented letter is written here as its two UTF-8 bytes, C3 A9, and is expected in the
    // exported files as the single byte E9.
    db->execute("UPDATE MUSIC SET [Song_Title] = 'Caf\xc3\xa9 <del>|' WHERE [ID] = 'C01'");
    db->close();
    frmcrep *w = previewed({"ID", "Song_Title"});
    env.dialogs.answer(Answer::No, kOpen);
    // The spreadsheet file is plain text with a tab between the values and CR LF after each row,
    // without quotes around the values.
    w->mnuFileExcel->trigger();
    EXPECT_TRUE(env.read("music.xls").startsWith("A01\tBeat It\r\nA01\tThriller\r\n"));
    EXPECT_TRUE(env.read("music.xls").contains("C01\tCaf\xe9 <del>|\r\n")); // Windows-1252
    EXPECT_TRUE(env.dialogs.messages().value(0).contains(file("music.xls")));

    env.dialogs.clear();
    env.dialogs.answer(Answer::No, kOpen);
    w->mnuFileExportText2->trigger();
    EXPECT_TRUE(env.read("music_.txt").startsWith("A01|Beat It\r\n"));
    EXPECT_EQ(env.dialogs.messages().value(0),
              QStringLiteral("a file was created called ") + file("music_.txt")
                  + "     |  or PIPE delimited text file    open with excel or other programs  File is located in "
                  + folder());

    // HTML: the typed names, asked again after No; the title on the page,
    // the grid's caption back afterwards.
    w->DBGrid1->setCaption(QStringLiteral("before"));
    // A name without an extension gets .html, blanks around a name are dropped, and an extension
    // that was typed is kept, even .txt. The last case answers No to the first name and must end
    // with the second.
    const struct {
        QStringList answers;
        const char *page;
    } cases[] = {
        {{"report"}, "report.html"},
        {{" data.htm "}, "data.htm"},
        {{"list.txt"}, "list.txt"},
        {{"first", "second"}, "second.html"},
    };
    for (const auto &c : cases) {
        env.dialogs.clear();
        // Each name is followed by its confirmation, and only the last one gets Yes. For "first"
        // and "second" the queue is name, No, name, Yes, and then the question about opening the
        // file.
        for (int i = 0; i < c.answers.size(); ++i) {
            env.dialogs.input(c.answers[i], "Enter the name of the web page");
            env.dialogs.answer(i + 1 < c.answers.size() ? Answer::No : Answer::Yes,
                               "Do you want to export this report to an HTML file called ");
        }
        env.dialogs.answer(Answer::No, kOpen);
        w->mnuFileExportHTML->trigger();
        env.dialogs.expectAllUsed();
        // The first name box proposes music.html in every round, whatever name the round before
        // used.
        EXPECT_EQ(env.dialogs.shown().value(0).preset, QStringLiteral("music.html"));
        const QByteArray page = env.read(QString::fromUtf8(c.page));
        EXPECT_TRUE(page.contains("My Songs")) << c.page;
        // The angle brackets are escaped, so the title shows as text and does not act as a tag on
        // the page. The accented letter stays a single byte and the pipe is left alone.
        EXPECT_TRUE(page.contains("Caf\xe9 &lt;del&gt;|")) << c.page;
        EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("An HTML file was created called ")
                                                    + QString::fromUtf8(c.page) + " located in folder " + folder()))
            << c.page;
        EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("before"));
    }
    env.dialogs.clear();
    // An empty name ends the export at once: no confirmation is queued and the message is the only
    // one.
    env.dialogs.input("");
    w->mnuFileExportHTML->trigger();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"nothing created.  no web page name was entered"});

    // A page that cannot be written: the message, and the caption back.
    QDir(env.folder()).mkpath("taken.html");
    env.dialogs.clear();
    // A folder already has the name taken.html, so no file can be opened for writing there,
    // although the name itself is accepted and confirmed.
    env.dialogs.input("taken.html").answer(Answer::Yes);
    w->mnuFileExportHTML->trigger();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("program error ")) << env.dialogs.lastMessage().toStdString();
    EXPECT_TRUE(env.dialogs.lastMessage().contains("  in menu.file.export.click  code= 75 line= 7"));
    // The caption has to come back on the error path too, or the grid would go on showing what the
    // export had put there.
    EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("before"));
}

// The stored title is Left, tab, Right, CR LF, Next, LF, Last. Each break becomes one blank, and
// CR LF counts as one break, so the unquoted files show "Left Right Next Last".
TEST_F(Exports, ATabOrLineBreakInsideAValueStaysInItsColumn)
{
    auto db = openCatalogue(env.path("music.mdb"));
    {
        // The inner block takes rs out of scope before the database is closed below.
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'C01'"));
        rs->edit();
        rs->setValue(QStringLiteral("Song_Title"), QStringLiteral("Left\tRight\r\nNext\nLast"));
        rs->update();
    }
    db->close();
    frmcrep *w = previewed({"ID", "Song_Title", "Artist"});
    // With nothing around the values a tab would start a new column: it
    // becomes a blank, as a line break does.
    env.dialogs.answer(Answer::No, kOpen).answer(Answer::No, kOpen);
    // Both exports ask whether to open their file, so the two answers queued above are used up in
    // this order.
    w->mnuFileExcel->trigger();
    w->mnuFileExportText2->trigger();
    EXPECT_TRUE(env.read("music.xls").contains("\r\nC01\tLeft Right Next Last\tDJ Mix\r\n"))
        << env.read("music.xls").toStdString();
    EXPECT_TRUE(env.read("music_.txt").contains("\r\nC01|Left Right Next Last|DJ Mix\r\n"))
        << env.read("music_.txt").toStdString();
    // Between quotes the tab stays; the line break still becomes a blank.
    env.dialogs.input("TAB").answer(Answer::No, kOpen);
    // The delimiter is a tab here as well, so only the quotes tell the tab inside the title from
    // the tabs between the columns.
    w->mnuExportText->trigger();
    EXPECT_TRUE(env.read("music.txt").contains("\r\n\"C01\"\t\"Left\tRight Next Last\"\t\"DJ Mix\"\r\n"))
        << env.read("music.txt").toStdString();
    // The fixed-width file lines its columns up by blanks.
    env.dialogs.input("", "maximum # of characters").answer(Answer::No, kOpen);
    w->mnuEXPText->trigger();
    env.dialogs.expectAllUsed();
    // At 20 characters this title is the widest of its column, so a single blank separates it from
    // the artist.
    EXPECT_TRUE(env.read("music.txt").contains("\r\nC01 Left Right Next Last DJ Mix\r\n"))
        << env.read("music.txt").toStdString();
    // This export writes to the same music.txt as the delimited one before it. A tab anywhere
    // would be left from that file or from the title.
    EXPECT_FALSE(env.read("music.txt").contains('\t'));
}

// All five exports are refused, but two of them ask their question before they look for a preview.
// The order of the messages therefore matters as much as their text.
TEST_F(Exports, WithoutAPreviewNothingIsWritten)
{
    frmcrep *w = newReport();
    env.dialogs.clear();
    env.dialogs.input(";");
    w->mnuExportText->trigger(); // the delimiter first, then the message
    w->mnuFileExcel->trigger();
    w->mnuFileExportText2->trigger();
    w->mnuFileExportHTML->trigger();
    // 150 is above the limit and is lowered to 100 with a message of its own, which comes before
    // the refusal.
    env.dialogs.input("150", "maximum # of characters");
    const QString caption = w->windowTitle();
    w->mnuEXPText->trigger(); // the maximum is asked and kept first
    env.dialogs.expectAllUsed();
    EXPECT_EQ(env.dialogs.messages(),
              (QStringList{kPreviewFirst, kPreviewFirst, kPreviewFirst, kPreviewFirst, "Maximum set at 100",
                           kPreviewFirst}));
    // The lowered value is stored although no export followed. The blanks around the number and
    // the line end are part of the stored form.
    EXPECT_EQ(env.read("maxc.txt"), QByteArray(" 100 \r\n"));
    EXPECT_EQ(w->windowTitle(), caption);
    for (const char *name : {"music.txt", "music.xls", "music_.txt", "music.html"})
        EXPECT_FALSE(QFile::exists(env.path(name))) << name;
}

TEST_F(Exports, FixedWidthTextFile)
{
    auto db = openCatalogue(env.path("music.mdb"));
    // The pipe is ordinary text in this format and must neither split the value nor shift the
    // title after it.
    db->execute("UPDATE MUSIC SET [Artist] = 'AC|DC' WHERE [ID] = 'B01'");
    db->close();
    frmcrep *w = previewed({"ID", "Artist", "Song_Title"});
    const QString caption = w->windowTitle();
    env.write("music.txt", "an older export that is replaced\r\n");

    env.dialogs.input("", "maximum # of characters").answer(Answer::No, kOpen);
    w->mnuEXPText->trigger();
    env.dialogs.expectAllUsed();
    EXPECT_EQ(env.dialogs.shown().value(0).preset, QStringLiteral("0"));
    // Each column but the last is as wide as its longest value plus one blank. Michael Jackson has
    // 15 characters, so AC|DC with 5 is followed by 11 blanks. The names in the heading are merely
    // set three blanks apart.
    EXPECT_EQ(env.read("music.txt"),
              QByteArray("ID   Artist   Song_Title\r\n"
                         "The column names above have not been programmed to distribute across the columns below yet)\r\n"
                         "\r\n"
                         "A01 Michael Jackson Beat It\r\n"
                         "A01 Michael Jackson Thriller\r\n"
                         "B01 AC|DC           Rock 'n' Roll\r\n"
                         "B02 Queen           Love Of My Life\r\n"
                         "C01 DJ Mix          Dance Floor\r\n"));
    EXPECT_EQ(env.dialogs.messages().value(0),
              QStringLiteral("a file was created called ") + file("music.txt")
                  + "   TEXT FILE    dbl-click to open it or use other programs to import it into them.  The file is "
                    "located in "
                  + folder());
    EXPECT_FALSE(QFile::exists(env.path("maxc.txt"))); // no limit stores nothing
    EXPECT_FALSE(QFile::exists(env.path("music.tmp")));
    EXPECT_EQ(w->windowTitle(), caption);

    // A maximum of 5 is kept and proposed next time.
    env.dialogs.clear();
    env.dialogs.input("5").answer(Answer::Yes, kOpen);
    w->mnuEXPText->trigger();
    // Michael Jackson is cut to Micha, while Beat It and Thriller in the last column stay whole
    // although they are longer than 5.
    EXPECT_TRUE(env.read("music.txt").contains("\r\nA01 Micha Beat It\r\nA01 Micha Thriller\r\nB01 AC|DC Rock"));
    EXPECT_EQ(env.read("maxc.txt"), QByteArray(" 5 \r\n"));
    EXPECT_EQ(env.shell.opened, QStringList{file("music.txt")});
    env.dialogs.clear();
    env.dialogs.input("").answer(Answer::No);
    w->mnuEXPText->trigger();
    // The run before stored " 5 " with its blanks; the box proposes the bare number.
    EXPECT_EQ(env.dialogs.shown().value(0).preset, QStringLiteral("5"));

    // An answer out of range: the maxc message, then the general one.
    env.dialogs.clear();
    env.dialogs.input("99999");
    w->mnuEXPText->trigger();
    // This check has to stop the test, because the lines below read both messages by index.
    ASSERT_EQ(env.dialogs.messages().size(), 2);
    EXPECT_EQ(env.dialogs.messages()[0],
              QStringLiteral("error saving file to ") + folder() + QDir::separator() + "maxc.txt ERROR 52 Overflow");
    EXPECT_EQ(env.dialogs.messages()[1],
              QStringLiteral("export TEXT FILE error Overflow LINE NUMBER= 2 error code= 6"));
    EXPECT_EQ(w->windowTitle(), caption);
}

// The count is the number of distinct values in the first album field found. The three stages are
// a table without such a field, a table with two of them, and an empty table.
TEST_F(Exports, AlbumCount)
{
    frmcrep *w = newReport();
    env.dialogs.clear();
    w->mnuSpecialCountAlbums->trigger();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Sorry, you need a field or category called Album Title or "
                                                  "Recording Title to make this feature work"});

    auto db = openCatalogue(env.path("music.mdb"));
    db->appendField("MUSIC", fld("recording title", dao::dbText, 50));
    db->appendField("MUSIC", fld("Album Title", dao::dbText, 50));
    // The values end as R1, R2 and Null, which makes 3. Counting Album Title would give 4, since
    // two songs share the ID A01, so the result shows which field was used.
    db->execute("UPDATE MUSIC SET [recording title] = 'R1', [Album Title] = [ID]");
    db->execute("UPDATE MUSIC SET [recording title] = 'R2' WHERE [ID] = 'B02'");
    db->execute("UPDATE MUSIC SET [recording title] = Null WHERE [ID] = 'C01'");
    db->close();
    // The field list is read again after the table has changed and before the count that looks for
    // the new fields.
    getfields();
    env.dialogs.clear();
    w->mnuSpecialCountAlbums->trigger();
    // Recording title comes first in the list; songs without one count once.
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Total number of albums in this collection is 3"});
    EXPECT_EQ(w->Data1->recordSource(), QStringLiteral("Select DISTINCT [Recording Title] from Music"));
    EXPECT_EQ(w->DBGrid1->rowCount(), 3);

    db = openCatalogue(env.path("music.mdb"));
    db->execute("DELETE FROM MUSIC");
    db->close();
    env.dialogs.clear();
    w->mnuSpecialCountAlbums->trigger();
    // An empty table still has its fields, so the answer is a count of 0 and not the message about
    // a missing field.
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Total number of albums in this collection is 0"});
}

TEST_F(Exports, HelpEntries)
{
    const QString data = QStringLiteral(CORVANE_SOURCE_DIR "/data");
    QDir(env.folder()).mkpath("help");
    for (const char *page : {"keywords.txt", "reports.html", "index.html"})
        QFile::copy(data + "/help/" + page, env.path(QStringLiteral("help/") + page));
    frmcrep *w = newReport();
    env.dialogs.clear();
    int f1 = 112;
    w->Form_KeyDown(f1, 0);
    ASSERT_NE(HelpWindow::instance(), nullptr);
    EXPECT_EQ(HelpWindow::instance()->currentPage(), "reports.html");
    // The window is deleted so that the next check cannot pass on the one F1 opened.
    delete HelpWindow::instance();
    w->mnuHelpCreate->trigger();
    ASSERT_NE(HelpWindow::instance(), nullptr);
    EXPECT_EQ(HelpWindow::instance()->currentPage(), "reports.html");
    delete HelpWindow::instance();

    w->mnuHelpWedj->trigger();
    w->mnuHelpDJIExport->trigger();
    EXPECT_EQ(env.dialogs.messages(), (QStringList{"see EXPORT item on the menu to the left",
                                                   "see EXPORT item on the menu to the left"}));
    env.settings.values["TopHitsReportPicture"] = "http://example.org/tophits.gif";
    env.dialogs.input("");
    w->mnuHelpTopHits->trigger();
    EXPECT_TRUE(env.dialogs.shown().last().text.startsWith("Copy this website link into your web browser"));
    // The stored link begins with http and is offered with https in the box it can be copied from.
    EXPECT_EQ(env.dialogs.shown().last().preset, QStringLiteral("https://example.org/tophits.gif"));
}

// The count shows its own query in the report's grid. A save made then must still store the
// report's columns and the width of 2500 set before the count.
TEST_F(Exports, SavingAfterTheAlbumCountKeepsTheReportsColumns)
{
    auto db = openCatalogue(env.path("music.mdb"));
    db->appendField("MUSIC", fld("Album Title", dao::dbText, 50));
    db->execute("UPDATE MUSIC SET [Album Title] = [ID]");
    db->close();
    getfields();
    frmcrep *w = previewed({"ID", "Artist"});
    w->DBGrid1->columns(1).setWidth(2500);
    env.dialogs.clear();
    w->mnuSpecialCountAlbums->trigger();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Total number of albums in this collection is 4"});
    env.dialogs.clear();
    env.dialogs.input(QStringLiteral("After the count"));
    w->cmdSave->click();
    const QByteArray grd = env.read("music_0.grd");
    EXPECT_TRUE(grd.contains(",\"ID\",")) << grd.toStdString();
    EXPECT_TRUE(grd.contains(",\"Artist\",")) << grd.toStdString();
    EXPECT_TRUE(grd.contains("\" 2500\"")) << grd.toStdString();
    EXPECT_FALSE(grd.contains("Album Title")) << grd.toStdString();

    // A new preview shows the report again; its columns are what a save keeps.
    w->cmdProcess->click();
    // The width is set after the new preview, so finding 1700 in the second file shows that the
    // save reads the grid again and not the columns it kept during the count.
    w->DBGrid1->columns(0).setWidth(1700);
    env.dialogs.clear();
    env.dialogs.input(QStringLiteral("Previewed again"));
    w->cmdSave->click();
    EXPECT_TRUE(env.read("music_1.grd").contains("\" 1700\"")) << env.read("music_1.grd").toStdString();
}
