// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print's caption: the template filled from the first song, its
// look, and the caption file that keeps both.
#include "reports/frmSimplePrint.h"

#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"

#include <QComboBox>

namespace corvane {

// Fills the quick print's grid caption from a template and the first song, and keeps template and
// look together in one caption file. Adding a category extends titletemplate, writes the file,
// then has loadtitle read it back, fill it from Data2's record and set it on the grid. The look
// has no copy in the form: writeCaptionFile takes it from the grid's caption style, so a style
// change must reach the grid before the file is written. Clearing the title drops template, file
// and caption together.
reports::CaptionLook frmSimplePrint::captionLook() const
{
    const DBGridStyle style = grid1->captionStyle();
    reports::CaptionLook look;
    look.alignment = style.alignment;
    look.fontName = style.font.name;
    look.fontSize = style.font.size;
    look.bold = style.font.bold;
    look.backColor = style.backColor;
    look.foreColor = style.foreColor;
    return look;
}

// Starts from the grid's present style, so parts of it that CaptionLook does not carry stay as
// they are; the font is replaced whole.
void frmSimplePrint::applyCaptionLook(const reports::CaptionLook &look)
{
    DBGridStyle style = grid1->captionStyle();
    style.alignment = look.alignment;
    style.font = DBGridFont{look.fontName, look.fontSize, look.bold};
    style.backColor = look.backColor;
    style.foreColor = look.foreColor;
    grid1->setCaptionStyle(style);
}

void frmSimplePrint::writeCaptionFile()
{
    textfile::writeLines(files().caption, reports::captionFileLines(titletemplate, captionLook()));
}

void frmSimplePrint::loadtitle()
{
    const QString path = files().caption;
    Step at;
    try {
        at = 100;
        if (!textfile::exists(path))
            return; // no caption saved: the grid keeps its own
        const QStringList lines = textfile::readLines(path);
        at = 110;
        // An empty file counts as damaged: raised at step 110, the error makes the handler below
        // delete it.
        if (lines.isEmpty())
            throw runtimeError(err::InputPastEndOfFile);
        titletemplate = lines.first();
        // Seeded from the grid, so settings the lines do not reach keep their present values.
        reports::CaptionLook look = captionLook();
        try {
            reports::applyCaptionLines(lines, look);
        } catch (...) {
            applyCaptionLook(look); // the lines before the damage stay applied
            throw;
        }
        applyCaptionLook(look);
        at = 200;
        const dao::Recordset *first = Data2->recordset();
        if (!first)
            throw Error(err::ObjectVariableNotSet, QStringLiteral("Object variable or With block variable not set"));
        const QString caption = reports::fillCaption(titletemplate, *first);
        at = 300;
        grid1->setCaption(caption);
    } catch (...) {
        const Error e = currentError();
        // The step decides the file's fate. At 100 it could not be read and is kept, at 110 its
        // contents were unusable and it is deleted, and from 200 on the file was good and only the
        // caption failed, so it is kept.
        if (at.erl() >= 200) {
            say(QStringLiteral("error 23434  ") + e.description());
            return;
        }
        say(QStringLiteral("ERROR ") + e.description());
        if (at.erl() == 110) {
            try {
                textfile::removeIfExists(path);
            } catch (...) {
                // A file that cannot be deleted is read again next time.
            }
            say(QStringLiteral("Getting stored caption data failed"));
        }
    }
}

void frmSimplePrint::cmdAddTitle_Click()
{
    FormGuard alive(this);
    try {
        const QString name = Combo2->currentText();
        QString separator;
        // The first category needs no separator, so the question comes only once the template
        // holds something.
        if (!titletemplate.isEmpty()) {
            separator = services().dialogs->inputBox(reports::separatorPrompt(titletemplate, name), QString(),
                                                     QStringLiteral(" - "));
            if (!alive)
                return;
        }
        titletemplate = reports::appendToken(titletemplate, name, separator);
        // Must come before loadtitle, which takes the template back from the file's first line.
        writeCaptionFile();
        loadtitle();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error ") + e.description());
    }
}

void frmSimplePrint::cmdAlign_Click()
{
    try {
        const reports::AlignAnswer answer = reports::readAlignAnswer(services().dialogs->inputBox(reports::alignPrompt()));
        switch (answer.kind) {
        case reports::AlignAnswer::NoChange:
            return;
        case reports::AlignAnswer::Refused:
            say(QStringLiteral(
                "ERROR You did not enter r  l   or   the letter c on the prior question.  No changes made"));
            return;
        case reports::AlignAnswer::Align:
            break;
        }
        // Only the alignment changes and the caption text stays, so the file is written without a
        // loadtitle afterwards.
        DBGridStyle style = grid1->captionStyle();
        style.alignment = answer.alignment;
        grid1->setCaptionStyle(style);
        writeCaptionFile();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error ") + e.description());
    }
}

void frmSimplePrint::cmdChangeCfont_Click()
{
    FormGuard alive(this);
    Step at;
    try {
        at = 100;
        DBGridStyle style = grid1->captionStyle();
        FontChoice font;
        font.name = style.font.name;
        font.size = style.font.size;
        font.bold = style.font.bold;
        font.color = vbcolor::toQColor(style.foreColor);
        if (!services().dialogs->chooseFont(font, true))
            return; // Cancel: the caption keeps its font
        if (!alive)
            return;
        at = 200;
        style.font = DBGridFont{font.name, font.size, font.bold};
        style.foreColor = vbcolor::fromQColor(font.color);
        grid1->setCaptionStyle(style);
        // Pending events may close the form, hence the second test of alive.
        doEvents();
        if (!alive)
            return;
        at = 300;
        // Written from the grid's new style first; otherwise loadtitle would put the old font back
        // from the file.
        writeCaptionFile();
        at = 400;
        loadtitle();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error  cmdChangeFont.CLICK error = ") + e.description() + QStringLiteral(" err=")
            + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl()));
    }
}

void frmSimplePrint::cmdClearTitle_Click()
{
    try {
        // With the template empty, the next category added starts a new caption and asks for no
        // separator.
        titletemplate.clear();
        textfile::removeIfExists(files().caption);
        grid1->setCaption(QString());
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error ") + e.description());
    }
}

} // namespace corvane
