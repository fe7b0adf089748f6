// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/frmAddField.h"

#include "app/shared/MainWindowLink.h"
#include "editing/CategoryResize.h"

#include "platform/core/Runtime.h"
#include "platform/core/Services.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace corvane {

// Builds the controls only; the category names are filled in by Form_Load through loadfieldbox.
// The work on the database is done by m_editor and CategoryResize, whose results tell the button
// handlers whether to refill the box, carry on or end the program.
frmAddField::frmAddField()
{
    setObjectName(QStringLiteral("frmAddField"));
    setWindowTitle(QStringLiteral("Add / Delete Database fields/categories"));
    QWidget *b = body();

    Label1 = new QLabel(QStringLiteral("Click a category below and click on an option (MAKE A BACKUP OF YOUR DATABASE "
                                       "FIRST!!!!)"),
                        b);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Combo1 = new QComboBox(b);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The box's width follows the 20-character minimum and not its longest entry, so a long
    // category name cannot stretch the window.
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1->setMinimumContentsLength(20);
    txt1 = new QTextEdit(b);
    txt1->setObjectName(QStringLiteral("txt1"));
    txt1->setReadOnly(true);

    // The member pointer is passed by reference, so the helper both creates the button and stores
    // it in the window.
    auto button = [b](QPushButton *&member, const char *name, const char *text) {
        member = new QPushButton(QString::fromUtf8(text), b);
        member->setObjectName(QString::fromUtf8(name));
    };
    button(Command1, "Command1", "Add New Field");
    button(Command3, "Command3", "Delete Field");
    button(Command4, "Command4", "Make this category larger");
    button(Command2, "Command2", "Exit");

    // The category and its explanation on the left, the commands on the right.
    auto *left = new QVBoxLayout;
    left->addWidget(Combo1);
    left->addWidget(txt1, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(Command1);
    right->addWidget(Command3);
    right->addWidget(Command4);
    // The stretch takes up the spare height and keeps Exit at the bottom, away from the commands
    // that change the database.
    right->addStretch(1);
    right->addWidget(Command2);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto *all = new QVBoxLayout(b);
    all->addWidget(Label1);
    all->addLayout(columns, 1);
    resize(560, 260);

    connect(Command1, &QPushButton::clicked, this, &frmAddField::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmAddField::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAddField::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &frmAddField::Command4_Click);
}

frmAddField::~frmAddField() = default;

void frmAddField::Form_Load()
{
    // Unloading the main window and running pending events can both lead to this window being
    // closed, so the guard is taken first and checked before the box is filled.
    FormGuard alive(this);
    if (MainWindowLink *main = loadedMainWindow())
        main->unloadWindow();
    txt1->setPlainText(QStringLiteral(
        "A FIELD is defined as a piece of data relating to one entry such as a song title relates to one database "
        "record.  An artist is another FIELD within that database record.  BPM is another FIELD within that database "
        "record."));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres the window including its frame. On a screen 1920 wide, a frame of 580 gives
        // (1920 - 580) / 2 = 670 from the screen's left edge; area.x() matters when the primary
        // screen does not start at 0.
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
    doEvents();
    if (alive)
        loadfieldbox();
}

// Shows whatever names the editor holds, even after a failed load. Ending the program comes last
// because it unloads this window, after which no member may be used.
void frmAddField::loadfieldbox()
{
    const CategoryEditor::Result r = m_editor.loadFieldBox();
    Combo1->clear();
    Combo1->addItems(m_editor.names());
    if (Combo1->count() > 0)
        Combo1->setCurrentIndex(0);
    if (r == CategoryEditor::Result::EndProgram)
        endAfterEngineFailure();
}

bool frmAddField::tempbackup()
{
    return m_editor.tempBackup();
}

void frmAddField::Command1_Click()
{
    const CategoryEditor::Result r = m_editor.addCategory();
    if (r == CategoryEditor::Result::EndProgram) {
        endAfterEngineFailure();
        return;
    }
    if (r == CategoryEditor::Result::Added) {
        // From now on both Exit and the close box end the program instead of returning to the main
        // window. The box is refilled only here, since other results leave its entries as they
        // were.
        fieldadded = 1;
        Combo1->clear();
        Combo1->addItems(m_editor.names());
        if (Combo1->count() > 0)
            Combo1->setCurrentIndex(0);
    }
}

void frmAddField::Command3_Click()
{
    // The selected name is read before the box is cleared. The refill happens whatever the result,
    // so the box always shows the editor's present names. fieldadded is left alone, so a deletion
    // by itself does not make Exit end the program.
    const CategoryEditor::Result r = m_editor.deleteCategory(Combo1->currentText());
    Combo1->clear();
    Combo1->addItems(m_editor.names());
    if (Combo1->count() > 0)
        Combo1->setCurrentIndex(0);
    if (r == CategoryEditor::Result::EndProgram)
        endAfterEngineFailure();
}

void frmAddField::Command2_Click()
{
    // leave() does its own unloading when a category was added. Otherwise the main window is shown
    // before this one goes, so there is no moment without a window.
    if (fieldadded != 0) {
        leave();
        return;
    }
    showMainWindow();
    Forms::unload(this);
}

// After an add the program ends so that every window starts from the new
// categories; otherwise the main window comes back.
void frmAddField::leave()
{
    if (fieldadded != 0) {
        services().dialogs->msgBox(QStringLiteral(
            "The program will now END.  Please restart the program to reset the fields/categories layouts. NOTE: To "
            "see the NEW categories on the grid you need to go to GRID OPTIONS and add them after you re-start the "
            "program."));
        Forms::unload(this);
        // Nothing after the unload touches a member, as the form may no longer exist.
        services().programEnd->end();
    }
    showMainWindow();
}

void frmAddField::Form_QueryUnload(int & /*cancel*/, int unloadMode)
{
    // Remembers whether the user's close box started the unload. Form_Unload needs this to tell it
    // from an unload made by code, where the caller has already decided what comes next.
    m_closeBox = unloadMode == vbFormControlMenu;
}

void frmAddField::Form_Unload(int & /*cancel*/)
{
    // The close box leaves as Exit does, so the user is never left without
    // a window.
    if (m_closeBox)
        leave();
}

void frmAddField::endAfterEngineFailure()
{
    Forms::unload(this);
    services().programEnd->end();
}

} // namespace corvane

namespace corvane {

void frmAddField::Command4_Click()
{
    // The resize may run while this window is closed, so no member is used before the guard is
    // checked. `resize` is a local object and can be read either way.
    FormGuard alive(this);
    CategoryResize resize;
    const CategoryResize::Result result = resize.run(Combo1->currentText());
    if (!alive)
        return;
    if (result == CategoryResize::Result::Resized) {
        // The table changed under every window: start again from scratch.
        Forms::unload(this);
        services().programEnd->end();
    }
    // The flag is separate from the result: a run that did not resize can still ask for the names
    // to be loaded again.
    if (resize.refillBox)
        loadfieldbox();
}

} // namespace corvane
