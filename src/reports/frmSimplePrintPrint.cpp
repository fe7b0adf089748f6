// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print's one font for every column, the wrap switch and the
// printout through the page setup and the print preview.
#include "reports/frmSimplePrint.h"

#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/grid/DBGrid.h"
#include "reports/SimplePrintPageSetup.h"

#include <QCheckBox>

namespace corvane {

// Gives the grid's columns one font and one wrap setting, and takes the grid through page setup to
// the print preview. Printing asks for a title if the caption is blank, puts the stored page setup
// in place, shows the dialog, saves its result, sets the options and opens the preview. The form
// can be closed while a dialog is up, so the code after one tests FormGuard before going on. The
// Step value is what the error messages report as the line.
void frmSimplePrint::setWrap(bool on)
{
    for (int i = 0; i < grid1->columnCount(); ++i)
        grid1->columns(i).setWrapText(on);
}

void frmSimplePrint::chkwraptext_Click()
{
    try {
        setWrap(chkwraptext->isChecked());
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error ") + e.description());
    }
}

void frmSimplePrint::cmdFont_Click()
{
    FormGuard alive(this);
    Step at;
    try {
        at = 10;
        // The first column stands for the whole grid as the dialog's starting font and colour.
        const DBGridColumn &first = grid1->columns(0);
        FontChoice font;
        font.name = first.font().name;
        font.size = first.font().size;
        font.bold = first.font().bold;
        font.color = vbcolor::toQColor(first.foreColor());
        if (!services().dialogs->chooseFont(font, true))
            return; // Cancel: every column keeps its font
        if (!alive)
            return;
        at = 20;
        const int color = vbcolor::fromQColor(font.color);
        for (int i = 0; i < grid1->columnCount(); ++i) {
            grid1->columns(i).setFont(DBGridFont{font.name, font.size, font.bold});
            grid1->columns(i).setForeColor(color);
        }
        doEvents();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error saving simpleprint grid font changes frmsimpleprint.cmdFONT.click ") + e.description()
            + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl()));
    }
}

void frmSimplePrint::cmdPrint_Click()
{
    FormGuard alive(this);
    Step at;
    try {
        at = 10;
        // A caption of blanks counts as none. The title typed here goes to the grid only, not to
        // the caption file.
        if (grid1->caption().trimmed().isEmpty()) {
            const QString title = services().dialogs->inputBox(
                QStringLiteral("Enter a title for the top of this report if you like or just press <ENTER> for blank"));
            if (!alive)
                return;
            grid1->setCaption(title);
        }
        DBGridPrintInfo &print = grid1->printInfo();
        const QString pageSetupFile = files().pageSetup;
        try {
            at = 20;
            // Put in place before the dialog, so it opens with the choices of the last print;
            // without a stored setup the present settings stay.
            if (const std::optional<QByteArray> bytes = reports::readPageSetup(pageSetupFile))
                print.setPageSetup(*bytes);
            at = 30;
            print.pageSetupDialog();
            if (!alive)
                return;
            at = 40;
            // Saved before the preview, so the choices are kept even if the preview fails. A
            // PageSetupError at step 20 skips both the dialog and this write.
            reports::writePageSetup(pageSetupFile, print.pageSetup());
        } catch (const Error &e) {
            // Page-setup bytes the grid cannot use (a damaged or foreign
            // file) never stop a print: it goes on with the options.
            if (e.number() != DBGridPrintInfo::PageSetupError)
                throw;
        }
        at = 50;
        print.setRepeatColumnHeaders(true);
        print.setVariableRowHeight(true);
        print.setPreviewInitZoom(100);
        print.setPreviewMaximize(true);
        at = 60;
        // Set again because an add or removal after the box was ticked may have brought in columns
        // without the wrap.
        if (chkwraptext->isChecked())
            setWrap(true);
        at = 70;
        // The white background goes on the live grid and is not taken back here, so a caption file
        // written later stores it too.
        DBGridStyle caption = grid1->captionStyle();
        caption.backColor = vbcolor::White;
        grid1->setCaptionStyle(caption);
        grid1->setBackColor(vbcolor::White);
        at = 80;
        print.printPreview();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error in frmSIMPLEPRINT.CMDPRINT.CLICK section   error message is ") + e.description()
            + QStringLiteral(" code$=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl())
            + QStringLiteral("  Please send this message and the program version ") + state().version
            + QStringLiteral(" to ") + maker::supportEmail());
    }
}

} // namespace corvane
