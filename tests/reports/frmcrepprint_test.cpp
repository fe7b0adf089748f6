// SPDX-License-Identifier: GPL-3.0-or-later
// The report designer's printouts: one record per line through the page
// setup and the print preview, two and three columns wide with the test
// page and the rich-text copy, and the column fonts.

#include "reports/ReportPrintFixture.h"
#include "support/PrintServer.h"

#include <QCheckBox>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextEdit>

#include <algorithm>

using namespace corvane;
using namespace corvane::test;

namespace {

// The tests expect this notice as the first message of a multi-column printout unless the grid's
// font is one it asks for. It does not stop the printout.
const QString kFontNotice = QStringLiteral(
    "This printing works best if the FONT is set at Courier or Courier New for spacing to work best.  (if you have "
    "not changed the font size on printouts, then disregard this notice");
const QString kPreviewFirst = QStringLiteral(
    "Please click the PREVIEW REPORT RESULTS BUTTON first and then adjust the columns on the preview grid to the "
    "width you like for multi-column printing.  It may take a bit to get the report to look perfect.");
const QString kResized = QStringLiteral(
    "I have resized the columns smaller to fit the multi-columns. It is suggested to print a test page when the next "
    "window asks you.  Press OK to continue.");
// This is only the beginning of the question, so it is compared as a prefix and not as the whole
// text.
const QString kTestPage = QStringLiteral("Do you want to print a test page");

// The pattern may match anywhere in the text, and ^ and $ stand for the ends of each line. Since
// \s also matches a line break, a pattern with \s+ can run on into the next line; where that
// matters, the words around it must rule it out.
bool hasLine(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

// The helpers drive the multi-column printout from its questions to its result. printColumns fits
// runs that succeed or are cancelled; a test that expects an error queues the answers itself and
// then calls expectColumnPrintError, because a failed printout never offers its file.
class Printing : public ReportPrinting {
protected:
    // Runs the multi-column printout with these answers to the margin and
    // column questions and the test page.
    void printColumns(frmcrep *w, const QString &margin, const QString &columns, Answer testPage,
                      Answer openFile = Answer::No)
    {
        env.dialogs.input(margin, "Left Margin").input(columns, "number of columns").answer(testPage, kTestPage);
        // Only a full printout keeps a file and offers it. Queuing this answer after Yes or Cancel
        // would leave it unused and fail expectAllUsed().
        if (testPage == Answer::No)
            env.dialogs.answer(openFile, "DO YOU WISH TO OPEN THIS FILE?");
        w->mnuPrint3col->trigger();
        env.dialogs.expectAllUsed();
    }

    // The printout ended in its error path: the general message with the
    // error's text, "ERROR" in place of DONE, nothing said printed, no offer
    // of the file and no file.
    void expectColumnPrintError(frmcrep *w, Answer testPage, const QString &error = {})
    {
        const QString last = env.dialogs.lastMessage();
        // With the default empty error only the fixed beginning of the message is checked; a
        // caller that knows the cause passes the start of its text.
        EXPECT_TRUE(last.startsWith(QStringLiteral("error in program location=FRMCREP.cmdcol.click ") + error))
            << last.toStdString();
        // The code is the same for both ways of printing, but the line tells them apart: 602 for
        // the test page and 605 for the full printout.
        EXPECT_TRUE(last.endsWith(testPage == Answer::Yes ? "   line= 602 code= 482" : "   line= 605 code= 482"))
            << last.toStdString();
        EXPECT_EQ(w->lblnumbersongs->text(), QStringLiteral("ERROR"));
        EXPECT_FALSE(env.dialogs.messages().contains("sent to printer"));
        // texts() holds the questions as well as the messages, so an offer of the file would show
        // up here.
        for (const QString &t : env.dialogs.texts())
            EXPECT_FALSE(t.contains("DO YOU WISH TO OPEN THIS FILE?"));
        // The name is that of a two-column printout. A test that has already printed successfully
        // must remove the file before it calls this helper.
        EXPECT_FALSE(QFile::exists(env.path("2col.rtf")));
    }
};

} // namespace

TEST_F(Printing, OneRecordPerLineThroughPageSetupAndPreview)
{
    addSongs(80);
    auto db = openCatalogue(env.path("music.mdb"));
    // The note is far longer than its column of 1600 is wide, so it can appear whole only if the
    // row grows with the wrapped text.
    db->execute("UPDATE MUSIC SET [Notes] = 'a very long note that cannot fit in its narrow column and runs on to "
                "further lines of the row' WHERE [ID] = 'X001'");
    db->close();
    frmcrep *w = previewed({"ID", "Song_Title", "Notes"});
    w->DBGrid1->columns(2).setWidth(1600);
    w->chkwraptext->setChecked(true);
    const QString pdf = env.path("report.pdf");
    // The first dialog is the page setup and the second the preview. The function given to the
    // second runs while the preview is up and prints the grid to a PDF with the settings made for
    // this printout.
    env.dialogs.exec(QDialog::Accepted).exec(QDialog::Accepted, [w, &pdf](QDialog *) {
        w->DBGrid1->printInfo().printToPdf(pdf);
    });
    w->mnuPrintRegular->trigger();
    env.dialogs.expectAllUsed();
    // The two entries are read by index below, so the test stops here if either dialog was not
    // shown.
    ASSERT_EQ(env.dialogs.shown().size(), 2);
    EXPECT_EQ(env.dialogs.shown()[0].text, QStringLiteral("pageSetup"));
    EXPECT_EQ(env.dialogs.shown()[1].text, QStringLiteral("printPreview"));
    const DBGridPrintInfo &print = w->DBGrid1->printInfo();
    EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("My Songs"));
    EXPECT_EQ(print.pageFooter(), QStringLiteral("\\tPage: \\p"));
    EXPECT_TRUE(print.repeatColumnHeaders());
    EXPECT_TRUE(print.variableRowHeight());
    EXPECT_TRUE(print.previewMaximize());
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(w->DBGrid1->columns(c).wrapText());

    const QString text = pdfText(pdf);
    // A form feed separates the pages in the text, and the empty piece after the last one is
    // dropped. The check below must stop the test because pages[1] is read after it.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    EXPECT_TRUE(pages[0].contains("My Songs"));
    EXPECT_TRUE(pages[0].contains("Page: 1"));
    EXPECT_TRUE(pages[1].contains("Page: 2"));
    EXPECT_TRUE(hasLine(pages[1], "ID\\s+Song_Title\\s+Notes")) << pages[1].toStdString(); // headers again
    // The pattern crosses line breaks on purpose. It follows the note through its wrapped lines to
    // its last word, and X002 directly after that shows that the next record starts only when the
    // note is complete.
    EXPECT_TRUE(hasLine(text, "X001\\s+Title 001\\s+a very long\\s+note that[\\s\\S]*further\\s+lines of the\\s+row\\s+X002"))
        << "the note is wrapped and printed whole";

    // Cleared for the next printout, the columns no longer wrap.
    w->chkwraptext->setChecked(false);
    w->txtTitle->clear();
    // Both dialogs are cancelled, yet the empty caption and the cleared wrapping are expected, so
    // these settings do not depend on anything being printed.
    env.dialogs.exec(QDialog::Rejected).exec(QDialog::Rejected);
    w->cmdPrint->click();
    env.dialogs.expectAllUsed();
    EXPECT_EQ(w->DBGrid1->caption(), QString());
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(w->DBGrid1->columns(c).wrapText());
}

// A column holds 78 lines, so a page of two takes 156 songs. The five songs already there come
// first, which puts X001 at song 6, X074 at song 79 and X151 at song 156. The other 44, X152 to
// X195, go on page 2.
TEST_F(Printing, TwoColumnsPageByPageWithTheLastPageKeptAsRichText)
{
    addSongs(195); // 200 songs
    frmcrep *w = previewed({"ID", "Song_Title"});
    printColumns(w, "7.5", "2", Answer::No);
    EXPECT_EQ(env.dialogs.messages().value(0), kFontNotice);
    // Each page is a print job of its own, so 200 songs give two jobs. The test must stop here if
    // there are fewer, because both are read by index.
    ASSERT_EQ(jobs().size(), 2);
    const QString first = pdfText(jobs()[0]);
    EXPECT_TRUE(hasLine(first, "Page # 1 My Songs")) << first.toStdString();
    EXPECT_TRUE(hasLine(first, "A01\\s+Beat It\\s+X074\\s+Title 074")) << first.toStdString(); // line 1 beside 79
    EXPECT_TRUE(hasLine(first, "X073\\s+Title 073\\s+X151\\s+Title 151")) << first.toStdString();
    EXPECT_TRUE(hasLine(first, "C01\\s+Dance Floor"));
    const QString second = pdfText(jobs()[1]);
    EXPECT_TRUE(hasLine(second, "Page # 2 My Songs"));
    EXPECT_TRUE(second.contains("X152") && second.contains("X195"));
    // X151 is the last song of page 1; finding it here would mean that a song was printed twice at
    // the page break.
    EXPECT_FALSE(second.contains("X151"));
    EXPECT_EQ(w->lblnumbersongs->text(), QStringLiteral("DONE Processing "));

    // The rich-text copy holds the last page in the preview's font.
    const QByteArray rtf = env.read("2col.rtf");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("DejaVu Sans Mono;"));
    // RTF gives font sizes in half points, so fs20 is 10-point type.
    EXPECT_TRUE(rtf.contains("\\fs20"));
    EXPECT_TRUE(rtf.contains("       Page # 2 My Songs\\par"));
    // The four backslashes become two in the pattern and match the single one of \par. The
    // optional \r allows for CR LF line ends, as $ matches only before the line feed.
    EXPECT_TRUE(hasLine(QString::fromLatin1(rtf), "^\\s+X152\\s+Title 152\\s+\\\\par\\r?$"));
    EXPECT_FALSE(rtf.contains("Page # 1"));
    EXPECT_TRUE(env.shell.opened.isEmpty());
    EXPECT_TRUE(env.dialogs.texts().last().contains(
        QStringLiteral("A file named 2col.rtf contains your multi-column data.  It is located at ")
        + QDir::toNativeSeparators(env.path("2col.rtf")) + QStringLiteral("  DO YOU WISH TO OPEN THIS FILE?")));
    EXPECT_EQ(w->rtb1->toPlainText().split(u'\n').value(1), QStringLiteral("       Page # 2 My Songs"));
}

// 156 songs fill both columns exactly. A page break made as soon as the page is full, and not when
// another song follows, would add a second job without songs.
TEST_F(Printing, ExactlyOneFullPageAndThreeColumns)
{
    addSongs(151); // 156 songs: one page of two columns
    frmcrep *w = previewed({"ID"});
    printColumns(w, "", "2", Answer::No, Answer::Yes);
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_EQ(env.shell.opened, QStringList{env.path("2col.rtf")});
    const QString page = pdfText(jobs()[0]);
    EXPECT_TRUE(hasLine(page, "X073\\s+X151")) << page.toStdString();

    // Three columns of 78 take all 156 in the first two.
    printColumns(w, "5", "3", Answer::No);
    // jobs() still counts the page printed before, so one more page makes two.
    ASSERT_EQ(jobs().size(), 2);
    // Three columns have room for 234 songs. The 156 fill the first two, and the third leaves only
    // blanks at the end of the line.
    EXPECT_TRUE(hasLine(w->rtb1->toPlainText(), "^\\s+A01\\s+X074\\s+$"));
    // The number of columns is part of the file name, so this printout does not replace 2col.rtf.
    EXPECT_TRUE(env.read("3col.rtf").contains("Page # 1"));
}

// A margin of 16 is refused here while another test prints with 15. Every refused answer makes the
// same question come up again, so the queue holds two margins and two column numbers before the
// test page.
TEST_F(Printing, TestPageCancelAndQuestionsAskedAgain)
{
    frmcrep *w = previewed({"ID", "Song_Title"});
    // 16 asks again, 4 is refused with its message, Yes prints page 1 only.
    env.dialogs.input("16", "Left Margin").input("12", "Left Margin").input("4", "number of columns");
    env.dialogs.input("2", "number of columns").answer(Answer::Yes, kTestPage);
    w->mnuPrint3col->trigger();
    env.dialogs.expectAllUsed();
    EXPECT_TRUE(env.dialogs.messages().contains("you entered  4 and that is not number 2 or 3"));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("sent to printer"));
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_TRUE(hasLine(pdfText(jobs()[0]), "A01\\s+Beat It"));
    // The margin of 12 is followed by one more blank before the first value.
    EXPECT_TRUE(w->rtb1->toPlainText().split(u'\n').value(3).startsWith(QString(12, u' ') + " A01 "));
    EXPECT_FALSE(QFile::exists(env.path("2col.rtf")));

    // Cancel prints nothing and keeps no file; 9 and an empty answer end at once.
    printColumns(w, "5", "3", Answer::Cancel);
    // Both answers end the printout at the column question. Nothing is queued for the test page,
    // and the one job counted below is still the test page from before.
    for (const char *end : {"9", ""}) {
        env.dialogs.input("5").input(QString::fromUtf8(end));
        w->mnuPrint3col->trigger();
        env.dialogs.expectAllUsed();
    }
    EXPECT_EQ(jobs().size(), 1);
    EXPECT_FALSE(QFile::exists(env.path("3col.rtf")));
}

// Columns that are too wide for the page are narrowed in the grid itself, so the change is visible
// afterwards and goes into a save. When narrowing cannot help, the widths stay and the lines are
// cut.
TEST_F(Printing, WideColumnsAreNarrowedAndKeptOrTheLinesCut)
{
    frmcrep *w = previewed({"ID", "Song_Title", "Artist"});
    w->DBGrid1->columns(1).setWidth(4000);
    w->DBGrid1->columns(2).setWidth(4000);
    printColumns(w, "5", "2", Answer::No);
    const QStringList messages = env.dialogs.messages();
    const qsizetype resized = messages.indexOf(kResized);
    // indexOf gives -1 when the notice was not shown, and the checks after this one would then
    // mean nothing.
    ASSERT_GE(resized, 0);
    EXPECT_EQ(w->DBGrid1->columns(0).width(), 1440.0); // "ID" keeps its width
    EXPECT_LT(w->DBGrid1->columns(1).width(), 4000.0);
    const QStringList texts = env.dialogs.texts();
    const auto question = std::find_if(texts.begin(), texts.end(), [](const QString &t) { return t.startsWith(kTestPage); });
    EXPECT_GT(question - texts.begin(), texts.indexOf(kResized)); // the resize note comes first
    const QStringList page = w->rtb1->toPlainText().split(u'\n');
    // The limit is the margin of 5, the 55 characters a line may take in one of two columns, and
    // the blank after the margin: 61 in all. The five songs fill only the left column.
    EXPECT_LE(page.value(3).size(), 5 + 55 + 1);
    EXPECT_TRUE(hasLine(page.value(3), "^      A01\\s+Beat It\\s+Michael")) << page.value(3).toStdString();

    // The narrowed widths are what a save stores.
    env.dialogs.input(QStringLiteral("Narrow"));
    // The save reads the widths from the grid, so the 4000 set above must not appear in the file.
    w->cmdSave->click();
    EXPECT_TRUE(env.read("music_0.grd").contains(QByteArray(",\"Song_Title\",")));
    EXPECT_FALSE(env.read("music_0.grd").contains(QByteArray("\" 4000\"")));

    // Only "ID" is too wide: nothing can be narrowed, the lines are cut
    // to fit three columns and the printout goes on.
    w->DBGrid1->columns(0).setWidth(14400);
    w->DBGrid1->columns(1).setWidth(100);
    w->DBGrid1->columns(2).setWidth(100);
    env.dialogs.clear();
    printColumns(w, "5", "3", Answer::No);
    EXPECT_FALSE(env.dialogs.messages().contains(kResized));
    EXPECT_EQ(w->DBGrid1->columns(0).width(), 14400.0);
    // The line is 6 blanks for the margin, A01 filled up to 32 characters, and 2 blanks. The
    // widths of the other two columns leave no text of theirs on it.
    EXPECT_EQ(w->rtb1->toPlainText().split(u'\n').value(3), QString(6, u' ') + QStringLiteral("A01").leftJustified(32) + "  ");
    EXPECT_EQ(jobs().size(), 2);
}

// Without a preview the font notice still comes first and the refusal second, and none of the
// questions is asked.
TEST_F(Printing, MultiColumnNeedsAPreview)
{
    frmcrep *w = newReport();
    env.dialogs.clear();
    w->mnuPrint3col->trigger();
    EXPECT_EQ(env.dialogs.messages(), (QStringList{kFontNotice, kPreviewFirst}));

    // Courier New gives no notice; the printout reads the report's query.
    select(w->List1, QStringLiteral("ID"));
    w->cmdAdd->click();
    w->cmdProcess->click();
    // The font is set after the preview because the preview gives the grid its columns.
    w->DBGrid1->columns(0).setFont({QStringLiteral("Courier New"), 10, false});
    env.dialogs.clear();
    printColumns(w, "5", "2", Answer::Cancel);
    EXPECT_FALSE(env.dialogs.messages().contains(kFontNotice));
    // The printout reads its rows through Data2, which must hold the same query as the saved state
    // of the report.
    EXPECT_EQ(w->Data2->recordSource(), state().sql[0]);
    EXPECT_TRUE(jobs().isEmpty());
}

TEST_F(Printing, ACategoryTheRowsLackStopsWithTheErrorMessage)
{
    frmcrep *w = previewed({"ID"});
    // The entry is added after the preview, so the printout looks for a category that its rows do
    // not have. It fails before the test page question, which is why only two answers are queued.
    w->List2->addItem(QStringLiteral("Label"));
    env.dialogs.input("5").input("2");
    w->mnuPrint3col->trigger();
    env.dialogs.expectAllUsed();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("error in program location=FRMCREP.cmdcol.click "));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith("   line= 105 code= 3265")) << env.dialogs.lastMessage().toStdString();
    EXPECT_EQ(w->lblnumbersongs->text(), QStringLiteral("ERROR"));
    EXPECT_TRUE(jobs().isEmpty());
}

// A column is chosen by its number counted from 1, while columns() counts from 0: answer 5 changes
// columns(4). An answer that comes to no number, or to 0, stands for the whole grid.
TEST_F(Printing, FontSizesForOneColumnOrTheWholeGrid)
{
    frmcrep *w = previewed({"ID", "Song_Title", "Artist", "BPM", "Notes"});
    w->DBGrid1->columns(1).setFont({QStringLiteral("Arial"), 12, true});
    FontChoice big;
    big.name = QStringLiteral("Liberation Serif");
    big.size = 14;
    big.bold = true;
    big.color = QColor(255, 0, 0);

    // 7 of 5 columns asks again; 5 changes the fifth column only.
    env.dialogs.input("7").input("5").font(big);
    w->cmdFont->click();
    env.dialogs.expectAllUsed();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"there are only  5 in the search grid.  please choose another "
                                                  "column number"});
    EXPECT_EQ(w->DBGrid1->columns(4).font(), (DBGridFont{QStringLiteral("Liberation Serif"), 14, true}));
    // Pure red is stored as 255, with red in the lowest byte of the colour value.
    EXPECT_EQ(w->DBGrid1->columns(4).foreColor(), 255);
    EXPECT_EQ(w->DBGrid1->columns(3).font().name, QStringLiteral("DejaVu Sans Mono"));

    // The dialog opens with the chosen column's font: -1 asks again, 2.5 is the third.
    env.dialogs.clear();
    env.dialogs.input("-1").input("2").font(big);
    w->cmdFont->click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"no negative numbers allowed. Please choose a column number"});
    EXPECT_EQ(env.dialogs.shown().last().text, QStringLiteral("Arial"));
    env.dialogs.clear();
    // 2.5 is rounded up to 3. The second column has had Liberation Serif since the step before, so
    // a dialog that opens with DejaVu Sans Mono proves that the third was chosen.
    env.dialogs.input("2.5").cancelFont();
    w->cmdFont->click();
    EXPECT_EQ(env.dialogs.shown().last().text, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(w->DBGrid1->columns(2).font().name, QStringLiteral("DejaVu Sans Mono")); // Cancel changes nothing

    // Empty, 0 or letters: every column, from the first column's font.
    for (const char *whole : {"", "0", "abc"}) {
        // Each round uses a font name of its own, so a round that changes nothing cannot pass on
        // the font left by the one before.
        FontChoice f = big;
        f.name = QString::fromUtf8(whole).isEmpty() ? QStringLiteral("Empty") : QString::fromUtf8(whole);
        env.dialogs.clear();
        env.dialogs.input(QString::fromUtf8(whole)).font(f);
        w->cmdFont->click();
        env.dialogs.expectAllUsed();
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(w->DBGrid1->columns(c).font().name, f.name) << whole;
            EXPECT_EQ(w->DBGrid1->columns(c).foreColor(), 255) << whole;
        }
    }

    // Export only points to the menu.
    env.dialogs.clear();
    w->cmdExport2->click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"See the EXPORT options under the main menu of this window"});
}

namespace {
// Runs pdfinfo and takes the number from its Pages line. If the program cannot be started, takes
// longer than 30 seconds or prints no such line, the result is -1, which never equals an expected
// page count.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000))
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
} // namespace

TEST_F(Printing, EveryColumnPageIsOneSheetWithItsWidestLineWhole)
{
    addSongs(195); // 200 songs: two pages of two columns
    frmcrep *w = previewed({"ID", "Song_Title", "Artist"});
    // 8.25-point type, song lines of 10, 20 and 22 characters: 55 in all,
    // the most two columns take, beside a margin of 15.
    const double widths[] = {1030, 2050, 2250};
    for (int c = 0; c < 3; ++c) {
        w->DBGrid1->columns(c).setFont({QStringLiteral("DejaVu Sans Mono"), 8.25, false});
        w->DBGrid1->columns(c).setWidth(widths[c]);
    }
    printColumns(w, "15", "2", Answer::No);
    EXPECT_FALSE(env.dialogs.messages().contains(kResized));
    ASSERT_EQ(jobs().size(), 2);
    // Each job is one page of the printout, so it must also be one sheet. Lines or type too large
    // for the paper would spill over to a second.
    for (const QString &job : jobs())
        EXPECT_EQ(pdfPages(job), 1) << job.toStdString();
    const QString first = pdfText(jobs()[0]);
    EXPECT_TRUE(hasLine(first, "Page # 1 My Songs")) << first.toStdString();
    // Line 1 beside line 79 and line 78 beside line 156, the right column whole.
    EXPECT_TRUE(hasLine(first, "A01\\s+Beat It\\s+Michael Jackson\\s+X074\\s+Title 074\\s+Artist 074\\s*$"))
        << first.toStdString();
    EXPECT_TRUE(hasLine(first, "X073\\s+Title 073\\s+Artist 073\\s+X151\\s+Title 151\\s+Artist 151\\s*$"))
        << first.toStdString();
    EXPECT_EQ(w->lblnumbersongs->text(), QStringLiteral("DONE Processing "));
}

// The failure must look the same for the test page and the full printout: an error message, ERROR
// in the label and no file.
TEST_F(Printing, AColumnPrintoutThatCannotStartIsAnErrorWithNothingDone)
{
    frmcrep *w = previewed({"ID", "Song_Title"});
    // No PDF folder: the jobs go to a printer that is not there, which Qt
    // turns into a PDF file of no name that nothing can be written to.
    printjobs::sendToPdfFolder({});
    env.settings.set(QStringLiteral("Printer"), QStringLiteral("Corvane Test Printer That Is Not There"));
    for (const Answer testPage : {Answer::No, Answer::Yes}) {
        env.dialogs.clear();
        // The offer of the file is not queued even for No, because the printout fails before it
        // gets there. printColumns would queue it and then fail on the unused answer.
        env.dialogs.input("5", "Left Margin").input("2", "number of columns").answer(testPage, kTestPage);
        w->mnuPrint3col->trigger();
        env.dialogs.expectAllUsed();
        expectColumnPrintError(w, testPage);
    }
}

TEST_F(Printing, APrintFromThePreviewThatCannotBeWrittenIsAnError)
{
    frmcrep *w = previewed({"ID", "Song_Title"});
    env.dialogs.exec(QDialog::Accepted).exec(QDialog::Accepted, [this](QDialog *d) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(d);
        // An ASSERT leaves only the function it stands in, here the lambda. The printout goes on
        // after that and the checks further down still run.
        ASSERT_NE(preview, nullptr);
        // What the preview's print button does, on a file in a folder that is not there.
        preview->printer()->setOutputFileName(env.path("no such folder/report.pdf"));
        // paintRequested is the signal on which the preview has its pages drawn. Sending it with
        // the preview's own printer prints to the file name set above.
        emit preview->paintRequested(preview->printer());
    });
    w->mnuPrintRegular->trigger();
    env.dialogs.expectAllUsed();
    const QString last = env.dialogs.lastMessage();
    EXPECT_TRUE(last.startsWith("program error in CMDPRINT.CLICK section   error message is Printer error"))
        << last.toStdString();
    EXPECT_TRUE(last.contains(" code$= 482 line= 330 ")) << last.toStdString();
}

namespace {

struct QueueCase {
    const char *queue;
    PrintServer::Queue state;
    const char *error; // the start of the error's text; empty: printed
};

// The names are used both to create the queues and inside the expected errors, so the two must be
// changed together. A stopped queue takes the job but holds it, and that counts as an error too.
const QueueCase kQueues[] = {
    {"office", PrintServer::Queue::Accepting, ""},
    {"closed", PrintServer::Queue::Rejecting, "Printer error: the printer closed does not accept jobs"},
    {"paused", PrintServer::Queue::Stopped, "Printer error: the printer paused is stopped: the job is held"},
};

} // namespace

TEST_F(Printing, AColumnPrintoutTheQueueRefusesOrHoldsIsAnErrorWithNothingDone)
{
    PrintServer cups;
    // Without a running print server the test is skipped and not failed, and the reason is given.
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();
    for (const QueueCase &q : kQueues)
        ASSERT_TRUE(cups.addQueue(QString::fromLatin1(q.queue), q.state)) << cups.whyNot().toStdString();
    frmcrep *w = previewed({"ID", "Song_Title"});
    // With no PDF folder set, the jobs go to the queue named in the settings.
    printjobs::sendToPdfFolder({});
    for (const QueueCase &q : kQueues) {
        for (const Answer testPage : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(q.queue) + (testPage == Answer::Yes ? " test page" : " all pages"));
            // The accepting queue leaves this file behind after a full printout, and
            // expectColumnPrintError would take it for one written by a failed run.
            QFile::remove(env.path("2col.rtf"));
            env.settings.set(QStringLiteral("Printer"), QString::fromLatin1(q.queue));
            env.dialogs.clear();
            env.dialogs.input("5", "Left Margin").input("2", "number of columns").answer(testPage, kTestPage);
            // An empty error text starts with the terminating zero, so this is true only for the
            // queue that accepts jobs.
            const bool printed = !*q.error;
            if (printed && testPage == Answer::No)
                env.dialogs.answer(Answer::No, "DO YOU WISH TO OPEN THIS FILE?");
            w->mnuPrint3col->trigger();
            env.dialogs.expectAllUsed();
            const QString last = env.dialogs.lastMessage();
            if (printed) {
                if (testPage == Answer::Yes) {
                    EXPECT_EQ(last, QStringLiteral("sent to printer"));
                } else {
                    EXPECT_EQ(w->lblnumbersongs->text(), QStringLiteral("DONE Processing "));
                    EXPECT_TRUE(QFile::exists(env.path("2col.rtf")));
                }
                continue;
            }
            expectColumnPrintError(w, testPage, QString::fromLatin1(q.error));
        }
    }
}

TEST_F(Printing, APrintFromThePreviewTheQueueRefusesOrHoldsIsAnError)
{
    PrintServer cups;
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();
    for (const QueueCase &q : kQueues)
        ASSERT_TRUE(cups.addQueue(QString::fromLatin1(q.queue), q.state)) << cups.whyNot().toStdString();
    frmcrep *w = previewed({"ID", "Song_Title"});
    for (const QueueCase &q : kQueues) {
        SCOPED_TRACE(q.queue);
        // Jobs stay on the server from one queue to the next, so the accepted print is recognised
        // by the count growing by one.
        const qsizetype jobsBefore = cups.jobFiles().size();
        env.settings.set(QStringLiteral("Printer"), QString::fromLatin1(q.queue));
        env.dialogs.clear();
        env.dialogs.exec(QDialog::Accepted).exec(QDialog::Accepted, [&q](QDialog *d) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(d);
            ASSERT_NE(preview, nullptr);
            // What the preview's print button does, on the printer chosen in its print dialog.
            preview->printer()->setPrinterName(QString::fromLatin1(q.queue));
            // The printer must be on its native output here; in PDF mode the pages would go to a
            // file and the queue would never see them.
            ASSERT_EQ(preview->printer()->outputFormat(), QPrinter::NativeFormat);
            emit preview->paintRequested(preview->printer());
        });
        w->mnuPrintRegular->trigger();
        env.dialogs.expectAllUsed();
        const QString last = env.dialogs.lastMessage();
        if (!*q.error) {
            // A successful print from the preview gives no message at all, unlike the multi-column
            // test page with its "sent to printer".
            EXPECT_EQ(last, QString());
            EXPECT_EQ(cups.jobFiles().size(), jobsBefore + 1);
            continue;
        }
        EXPECT_TRUE(last.startsWith(QStringLiteral("program error in CMDPRINT.CLICK section   error message is ")
                                    + QString::fromLatin1(q.error)))
            << last.toStdString();
        EXPECT_TRUE(last.contains(" code$= 482 line= 330 ")) << last.toStdString();
    }
}
