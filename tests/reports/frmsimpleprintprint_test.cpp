// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print's font for every column, the wrap switch, and the
// printout: title prompt, the page setup kept in pagesetupss.dat, the print
// options, and the pages themselves (checked as text from a PDF).
#include "QuickPrintFixture.h"
#include "support/PdfText.h"
#include "support/PrintServer.h"

#include <QCheckBox>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

using namespace corvane;
using namespace corvane::test;

namespace {

// The songs that share the ID DJ013, all of which fit on one printed page.
const QString kAlbum = QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'DJ013'");

TEST_F(QuickPrintTest, FontGivesEveryColumnTheChosenFontAndCancelChangesNothing)
{
    // The file names the columns of the grid, one field a line, and has to exist before the window
    // opens. The loop over three columns below relies on it.
    env.write("musicssf.txt", "ID\r\nSong_Title\r\nArtist\r\n");
    frmSimplePrint *w = openOn(kAlbum);
    ASSERT_NE(w, nullptr);
    // One column gets a font of its own first. Cancel must leave it alone, and the accepted font
    // must replace it entirely: Courier 20 bold becomes DejaVu Sans 11, not bold.
    w->grid1->columns(1).setFont(DBGridFont{QStringLiteral("Courier"), 20, true});
    env.dialogs.cancelFont();
    w->cmdFont->click();
    EXPECT_EQ(w->grid1->columns(1).font(), (DBGridFont{QStringLiteral("Courier"), 20, true}));

    FontChoice font;
    font.name = QStringLiteral("DejaVu Sans");
    font.size = 11;
    font.color = QColor(128, 0, 0);
    env.dialogs.font(font);
    w->cmdFont->click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->grid1->columns(i).font(), (DBGridFont{QStringLiteral("DejaVu Sans"), 11, false})) << i;
        EXPECT_EQ(w->grid1->columns(i).foreColor(), vbcolor::rgb(128, 0, 0)) << i;
    }
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(QuickPrintTest, WrapSwitchTurnsWrappingOnAndOffInEveryColumn)
{
    frmSimplePrint *w = openOn(kAlbum);
    ASSERT_NE(w, nullptr);
    // Wrapping starts switched off and each click turns it over, so the values are those expected
    // after each click. The second round shows that switching works again after it was turned off.
    for (bool on : {true, false, true, false}) {
        w->chkwraptext->click();
        for (int i = 0; i < w->grid1->columnCount(); ++i)
            EXPECT_EQ(w->grid1->columns(i).wrapText(), on) << i;
    }
}

TEST_F(QuickPrintTest, FirstPrintAsksTitleAndPageSetupAndKeepsTheSetupForTheNext)
{
    env.write("musicssf.txt", "TrackNumber\r\nSong_Title\r\nArtist\r\n");
    frmSimplePrint *w = openOn(kAlbum);
    ASSERT_NE(w, nullptr);
    const QString pdf = env.path(QStringLiteral("print.pdf"));
    // The answers are used in the order the print asks for them: the title, the page setup, then
    // the preview.
    env.dialogs.input(QStringLiteral("Footnotes by MC Ledger"), "Enter a title for the top of this report");
    env.dialogs.exec(QDialog::Accepted, [](QDialog *d) {
        // The cast gives null for any other kind of dialog, so this also proves that the page
        // setup is the first one opened after the title.
        auto *setup = qobject_cast<QPageSetupDialog *>(d);
        ASSERT_NE(setup, nullptr);
        // Landscape is set on the dialog's own printer, as a user's choice would be. It is the
        // mark looked for at the second print.
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
    });
    // The PDF is written while the preview is open, when the grid already has everything this
    // print set up. The references stay valid because the click does not return before its dialogs
    // are done.
    env.dialogs.exec(QDialog::Accepted, [w, &pdf](QDialog *) { w->grid1->printInfo().printToPdf(pdf); });
    w->cmdPrint->click();
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.lastMessage().toStdString();
    // The title typed at the prompt becomes the grid's caption, and from there it reaches the
    // page.
    EXPECT_EQ(w->grid1->caption(), QStringLiteral("Footnotes by MC Ledger"));
    EXPECT_TRUE(w->grid1->printInfo().repeatColumnHeaders());
    EXPECT_TRUE(w->grid1->printInfo().variableRowHeight());
    EXPECT_TRUE(w->grid1->printInfo().previewMaximize());
    EXPECT_EQ(w->grid1->printInfo().previewInitZoom(), 100);
    EXPECT_EQ(w->grid1->captionStyle().backColor, vbcolor::White);
    EXPECT_EQ(w->grid1->backColor(), vbcolor::White);
    ASSERT_TRUE(env.exists("pagesetupss.dat"));
    // The stored setup has a fixed size of 4096 bytes.
    EXPECT_EQ(env.read("pagesetupss.dat").size(), 4096);

    const QString text = pdfText(pdf);
    for (const char *expected : {"Footnotes by MC Ledger", "TrackNumber", "Song_Title", "Hip Hop Almanac",
                                 "Margin Notes", "MC Ledger", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // An artist outside the query must not appear, so the printout is limited to the songs shown
    // in the grid.
    EXPECT_FALSE(text.contains(QStringLiteral("Island Circuit")));

    // the next print: no title question, the stored setup in the dialog
    Forms::unload(w);
    env.processEvents();
    w = openOn(kAlbum);
    ASSERT_NE(w, nullptr);
    // A caption that is already set takes the place of the title prompt, so no answer is queued
    // for one.
    w->grid1->setCaption(QStringLiteral("Kept title"));
    // Starts as false, so the check below also fails if the page setup dialog never opens.
    bool landscape = false;
    // The orientation is read as the dialog opens, before anything is chosen in it. Landscape can
    // then only come from the setup stored by the first window.
    env.dialogs.exec(QDialog::Rejected, [&landscape](QDialog *d) {
        landscape = qobject_cast<QPageSetupDialog *>(d)->printer()->pageLayout().orientation()
                    == QPageLayout::Landscape;
    });
    env.dialogs.exec(QDialog::Rejected);
    w->cmdPrint->click();
    EXPECT_TRUE(landscape);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(QuickPrintTest, DamagedPageSetupFileNeverStopsAPrint)
{
    // Two kinds of damage: a file of the wrong length, 16 bytes, and one of the right length,
    // 4096, whose content is no page setup. A check of the length alone would let the second
    // through.
    for (const QByteArray &damaged : {QByteArray("not a page setup"), QByteArray(4096, '\x01')}) {
        env.write("pagesetupss.dat", damaged);
        frmSimplePrint *w = openOn(kAlbum);
        ASSERT_NE(w, nullptr);
        w->grid1->setCaption(QStringLiteral("Set list"));
        w->chkwraptext->setChecked(true); // ticked without its click: the print wraps all the same
        env.dialogs.clear();
        env.dialogs.exec(QDialog::Rejected); // the print preview, straight away
        w->cmdPrint->click();
        // One dialog in all: the caption answers the title question, and with a file it cannot use
        // the print goes on without the page setup dialog.
        EXPECT_EQ(env.dialogs.shown().size(), 1);
        EXPECT_EQ(env.dialogs.shown().value(0).text, QStringLiteral("printPreview"));
        EXPECT_TRUE(env.dialogs.messages().isEmpty());
        EXPECT_TRUE(w->grid1->printInfo().repeatColumnHeaders());
        EXPECT_TRUE(w->grid1->columns(0).wrapText());
        // The print leaves the damaged file as it found it and does not replace it with a new
        // setup.
        EXPECT_EQ(env.read("pagesetupss.dat"), damaged);
        Forms::unload(w);
        env.processEvents();
    }
}

} // namespace

TEST_F(QuickPrintTest, APrintFromThePreviewThatCannotBeWrittenIsAnError)
{
    frmSimplePrint *w = openOn(kAlbum);
    ASSERT_NE(w, nullptr);
    w->grid1->setCaption(QStringLiteral("Album"));
    // Two dialogs are accepted: the page setup, then the preview, where the callback does the
    // printing.
    env.dialogs.exec(QDialog::Accepted).exec(QDialog::Accepted, [this](QDialog *d) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(d);
        ASSERT_NE(preview, nullptr);
        // What the preview's print button does, on a file in a folder that is not there.
        preview->printer()->setOutputFileName(env.path("no such folder/album.pdf"));
        // The preview dialog draws nothing itself. It emits this signal and the receiver paints on
        // the printer passed along, so emitting it here runs the program's own printing code.
        emit preview->paintRequested(preview->printer());
    });
    w->cmdPrint->click();
    // Both dialogs must have opened. Otherwise the message read next could come from a failure
    // before the preview.
    env.dialogs.expectAllUsed();
    const QString last = env.dialogs.lastMessage();
    EXPECT_TRUE(last.startsWith("program error in frmSIMPLEPRINT.CMDPRINT.CLICK section   error message is Printer "
                                "error"))
        << last.toStdString();
    // The code and the line are looked for apart from the start of the message, so the text
    // between them is left open.
    EXPECT_TRUE(last.contains(" code$= 482 line= 80 ")) << last.toStdString();
}

TEST_F(QuickPrintTest, APrintFromThePreviewTheQueueRefusesOrHoldsIsAnError)
{
    PrintServer cups;
    // A machine that cannot run the print server skips the test and gives the reason, rather than
    // failing it.
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();
    // The paused queue differs from the closed one in that it takes the job but does not print it.
    // That still has to reach the user as an error, with the queue's name in it.
    const struct {
        const char *queue;
        PrintServer::Queue state;
        const char *error; // empty: printed
    } cases[] = {
        {"office", PrintServer::Queue::Accepting, ""},
        {"closed", PrintServer::Queue::Rejecting, "Printer error: the printer closed does not accept jobs"},
        {"paused", PrintServer::Queue::Stopped, "Printer error: the printer paused is stopped: the job is held"},
    };
    for (const auto &c : cases)
        ASSERT_TRUE(cups.addQueue(QString::fromLatin1(c.queue), c.state)) << cups.whyNot().toStdString();
    frmSimplePrint *w = openOn(kAlbum);
    ASSERT_NE(w, nullptr);
    w->grid1->setCaption(QStringLiteral("Album"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        // The window stays open for all three cases and only this setting changes, so the printer
        // has to be looked up at each print and not once at opening.
        env.settings.set(QStringLiteral("Printer"), QString::fromLatin1(c.queue));
        env.dialogs.clear();
        env.dialogs.exec(QDialog::Accepted).exec(QDialog::Accepted, [](QDialog *d) {
            // The page setup first, then what the preview's print button does, on the printer chosen.
            auto *preview = qobject_cast<QPrintPreviewDialog *>(d);
            ASSERT_NE(preview, nullptr);
            // With PDF output the job would go to a file and never reach the queue, and the
            // refusals could not show. A failed check leaves only this callback, and the click
            // then carries on.
            ASSERT_EQ(preview->printer()->outputFormat(), QPrinter::NativeFormat);
            emit preview->paintRequested(preview->printer());
        });
        w->cmdPrint->click();
        env.dialogs.expectAllUsed();
        const QString last = env.dialogs.lastMessage();
        // An empty text has the terminating zero as its first character, which marks the case that
        // must print without any message.
        if (!*c.error) {
            EXPECT_EQ(last, QString());
            continue;
        }
        EXPECT_TRUE(last.startsWith(QStringLiteral("program error in frmSIMPLEPRINT.CMDPRINT.CLICK section   error "
                                                   "message is ")
                                    + QString::fromLatin1(c.error)))
            << last.toStdString();
        EXPECT_TRUE(last.contains(" code$= 482 line= 80 ")) << last.toStdString();
    }
}
