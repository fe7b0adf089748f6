// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/frmcdi.h"

#include "app/shared/AppState.h"
#include "audio/FDiscID.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Builds and runs a window that pairs the fields of a CD track listing with the user's own
// categories and keeps the pairs in a file of the current catalogue. The constructor creates the
// widgets with the matching frame hidden; Form_Load then lists the stored pairs, fills the combo
// boxes and preselects from what was stored. listmatched refreshes both the visible list and
// m_upper, which the preselection reads, so it has to run first. Saving can be refused with a
// message or end in an error; when it succeeds, the list is read again from the file.
const QString kInstructions = QStringLiteral(
    "Match up the categories on the left to your categories on the right for use in importing data.  It will save "
    "them and then allow you to import data from CDDB or other IMPORT sections of this software.  CLICK SAVE button "
    "when done matching and then CLICK Exit button when done Saving.  YOU SHOULD ONLY HAVE TO DO THIS ONE TIME.");

// Stores the new button in the caller's member and also returns it, so the constructor can place
// it in a layout in one expression and connect it later through the member. The parent widget owns
// it.
QPushButton *button(QWidget *parent, QPushButton *&member, const char *name, const char *caption)
{
    member = new QPushButton(QString::fromLatin1(caption), parent);
    member->setObjectName(QString::fromLatin1(name));
    return member;
}

} // namespace

frmcdi::frmcdi()
{
    setObjectName(QStringLiteral("frmcdi"));
    setWindowTitle(QStringLiteral("Select your import CDDB category names"));
    QWidget *b = body();
    auto *layout = new QHBoxLayout(b);

    auto *left = new QVBoxLayout;
    layout->addLayout(left);
    left->addWidget(button(b, cmdHelpMatch, "cmdHelpMatch", "&Help"));
    left->addWidget(button(b, cmdChange, "cmdChange", "&Change my categories"));
    left->addWidget(button(b, cmdExit, "cmdExit", "E&xit back to import screen"));
    left->addWidget(new QLabel(QStringLiteral("Your Current Matched Categories"), b));
    List1 = new QListWidget(b);
    List1->setObjectName(QStringLiteral("List1"));
    left->addWidget(List1, 1);

    fr1 = new QGroupBox(QStringLiteral("Match up your categories for CDDB import"), b);
    fr1->setObjectName(QStringLiteral("fr1"));
    fr1->setStyleSheet(QStringLiteral("QGroupBox { background: #000080; color: white; }"));
    layout->addWidget(fr1, 1);
    auto *frame = new QGridLayout(fr1);
    auto *instructions = new QLabel(kInstructions, fr1);
    instructions->setWordWrap(true);
    // White on the frame's navy, as its other texts.
    instructions->setStyleSheet(QStringLiteral("color: white"));
    frame->addWidget(instructions, 0, 0, 1, 2);
    // Grid row 0 holds the instructions, so specification row 0 goes to grid row 1 and row 7 to
    // grid row 8; the note and the Save button follow in rows 9 and 10. Label and Combo have eight
    // entries, so kCdImportRows must not have more.
    for (int row = 0; row < int(audio::kCdImportRows.size()); ++row) {
        const audio::CDImportRow &r = audio::kCdImportRows[row];
        Label[row] = new QLabel(QString::fromLatin1(r.label), fr1);
        Label[row]->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        Label[row]->setStyleSheet(r.required ? QStringLiteral("color: yellow") : QStringLiteral("color: white"));
        if (row == 7)
            Label[row]->setToolTip(QStringLiteral("The year the song came out"));
        Combo[row] = new QComboBox(fr1);
        Combo[row]->setObjectName(QStringLiteral("Combo%1").arg(row + 1));
        Combo[row]->setEditable(false);
        Combo[row]->setToolTip(QString::fromLatin1(r.tooltip));
        frame->addWidget(Label[row], row + 1, 0);
        frame->addWidget(Combo[row], row + 1, 1);
    }
    auto *note = new QLabel(QStringLiteral("Marked YELLOW above are required"), fr1);
    note->setStyleSheet(QStringLiteral("color: yellow"));
    frame->addWidget(note, 9, 0, 1, 2);
    frame->addWidget(button(fr1, cmdSave, "cmdSave", "&Save Import Specifications"), 10, 0, 1, 2);
    // The frame stays hidden until listmatched finds no stored specification or the user asks to
    // change the categories.
    fr1->hide();
    resize(760, 460);

    connect(cmdHelpMatch, &QPushButton::clicked, this, &frmcdi::cmdHelpMatch_Click);
    connect(cmdChange, &QPushButton::clicked, this, &frmcdi::cmdChange_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmcdi::cmdExit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmcdi::cmdSave_Click);
}

// The list and m_upper are cleared before the file is read, so a catalogue without a specification
// ends up with an empty list, nothing stored to preselect from, and the frame open for matching.
void frmcdi::listmatched()
{
    m_upper.clear();
    List1->clear();
    const audio::CDStoredSpec spec = audio::readCdImportSpec(state().catalogFile(audio::kCdImportSuffix));
    if (!spec.exists) {
        fr1->show();
        return;
    }
    if (spec.empty)
        List1->addItem(QStringLiteral("Please match your categories--->"));
    List1->addItems(spec.items);
    m_upper = spec.upper;
}

void frmcdi::Form_Load()
{
    FormGuard alive(this);
    listmatched();
    if (FDiscID *cd = Forms::find<FDiscID>())
        Forms::hide(cd);
    try {
        const AppState &s = state();
        QStringList fieldnames;
        for (int i = 1; i <= s.fieldcount; ++i)
            fieldnames << s.fieldname[i];
        const QStringList choices = audio::cdCategoryChoices(fieldnames);
        for (int row = 0; row < int(Combo.size()); ++row) {
            Combo[row]->clear();
            // The identifier row is fixed: its box offers the single choice "ID" instead of the
            // catalogue's categories.
            if (row == audio::kCdIdRow)
                Combo[row]->addItem(QStringLiteral("ID"));
            else
                Combo[row]->addItems(choices);
            Combo[row]->setCurrentIndex(0);
        }
        // Events handled here can close the window and destroy this object, so alive must be
        // tested before a member is used again.
        doEvents();
        if (!alive)
            return;
        const std::array<int, 8> selected = audio::preselectCdImport(choices, m_upper);
        for (int row = 0; row < int(Combo.size()); ++row)
            Combo[row]->setCurrentIndex(selected[row]);
    } catch (const Error &e) {
        say(QStringLiteral("frmcdi.load   error ") + e.description());
    }
}

void frmcdi::cmdChange_Click()
{
    fr1->show();
}

void frmcdi::cmdSave_Click()
{
    std::array<QString, 8> shown;
    for (int row = 0; row < int(Combo.size()); ++row)
        shown[row] = Combo[row]->currentText();
    try {
        const QString refused = audio::saveCdImportSpec(state().catalogFile(audio::kCdImportSuffix), shown);
        // A refusal or an error returns before the frame is hidden, so the user's choices stay on
        // screen and can be corrected.
        if (!refused.isEmpty()) {
            say(refused);
            return;
        }
    } catch (const Error &e) {
        say(audio::cdImportSaveError(e));
        return;
    }
    // listmatched shows the frame when it finds no file, so hiding has to come after it.
    listmatched();
    fr1->hide();
    cmdExit->setFocus();
}

void frmcdi::cmdHelpMatch_Click()
{
    say(kInstructions);
}

void frmcdi::cmdExit_Click()
{
    Forms::show<FDiscID>();
    Forms::unload(this);
}

void frmcdi::Form_Unload(int & /*cancel*/)
{
    // Leaving shows the CD window again; a CD window closed meanwhile loads
    // anew.
    Forms::show<FDiscID>();
}

} // namespace corvane
