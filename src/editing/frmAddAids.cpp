// SPDX-License-Identifier: GPL-3.0-or-later
// The manual entry window's aids: question sets, choice lists, the entry
// font, text length, repeating answers, help, the audio CD hand-over, the
// clipboard list and the frequently used items box.
#include "editing/frmAdd.h"

#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "audio/FDiscID.h"
#include "editing/ChoiceList.h"
#include "editing/EntryAids.h"
#include "editing/EntryText.h"
#include "editing/QuestionSets.h"
#include "platform/core/DateText.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/ui/HelpViewer.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace corvane {

namespace {

// The path is asked for on each call, so nothing here holds a copy of it. The unnamed namespace
// keeps this helper private to this source, so a function of the same name elsewhere does not
// clash at link time.
QString folder()
{
    return services().programFolder;
}

// The menu owns the action it creates, so callers keep the returned pointer for connecting but
// must not delete it. The object name matches the member's name, which lets the action be found by
// name among the window's children.
QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu *menu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QString withNumber(const Error &e)
{
    return e.description() + QStringLiteral(" err=") + blankLed(e.number());
}

} // namespace

// txtdata and the grid must exist before this runs, because the answer box is adjusted at the end
// and four rows of the grid are filled. Menus appear in the bar in the order they are created
// here.
void frmAdd::buildAidControls(QGridLayout *grid)
{
    QWidget *b = body();
    cmdcddb = new QPushButton(QStringLiteral("Get track listings from the Internet"), b);
    cmdcddb->setObjectName(QStringLiteral("cmdcddb"));
    cmdCopy = new QPushButton(QStringLiteral("&Copy to clipboard below"), b);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    // The copy button, the clipboard list and the frequent items box all start hidden. clipstate,
    // showClipboard and fillFrequentItems reveal them once the stored switches have been read.
    cmdCopy->hide();
    List2 = new QListWidget(b);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setToolTip(QStringLiteral("dbl-click an item to add it to the top data entry box (Saves time on typing!) "
                                     "CTRL key will display an entire selected item if it is too long to display "
                                     "regularly"));
    List2->hide();
    Combo2 = new QComboBox(b);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    // Enter in the box must not add the typed text as a new entry. Items come in through
    // insertSorted alone, which keeps the list in order.
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setToolTip(QStringLiteral("Frequently typed artists or titles or similar"));
    Combo2->hide();
    dia1 = new CommonDialog(this);
    dia1->setObjectName(QStringLiteral("dia1"));

    // Rows 6 to 9 belong to the aids. A hidden widget takes no room in a grid layout, so the
    // window stays compact while the clipboard and the frequent items box are off.
    grid->addWidget(cmdcddb, 6, 1);
    grid->addWidget(Combo2, 7, 0, 1, 2);
    grid->addWidget(cmdCopy, 8, 0);
    grid->addWidget(List2, 9, 0, 1, 2);

    QMenuBar *bar = menuBar();
    mnuEdit = menu(bar, "mnuEdit", QStringLiteral("&Edit"));
    mnuEditquestions = item(mnuEdit, "mnuEditquestions",
                            QStringLiteral("Edit the list of fields/categories to ask when adding a new record"));
    mnuEditlist = item(mnuEdit, "mnuEditlist",
                       QStringLiteral("Edit a list of data to limit the user to for a specific field"));
    mnuEditSimple = item(mnuEdit, "mnuEditSimple",
                         QStringLiteral("Change the list asked to ask only Artist/Title/ID#/Track#/Album Title"));
    mnuEditDetailed = item(mnuEdit, "mnuEditDetailed",
                           QStringLiteral("Change the list asked to ask very detailed information again"));
    mnuEditAddItems = item(mnuEdit, "mnuEditAddItems", QStringLiteral("Enable the frequently asked items box"));
    mnuEditAddF = item(mnuEdit, "mnuEditAddF", QStringLiteral("Add and item to the frequently used items box"));
    mnuClipboard = menu(bar, "mnuClipboard", QStringLiteral("Clipboard"));
    mnucliphelp = item(mnuClipboard, "mnucliphelp", QStringLiteral("What is the Clipboard Feature?"));
    mnuClipOn = item(mnuClipboard, "mnuClipOn", QStringLiteral("Turn Clipboard Feature On"));
    mnuClipboardOnOff = item(mnuClipboard, "mnuClipboardOnOff", QStringLiteral("Turn Clipboard Feature Off"));
    mnuclipdelete = item(mnuClipboard, "mnuclipdelete", QStringLiteral("Delete All Clipboard Data"));
    mnuOptions = menu(bar, "mnuOptions", QStringLiteral("Other Options"));
    mnuOptionAutocomplete = item(mnuOptions, "mnuOptionAutocomplete",
                                 QStringLiteral("Turn on/off auto-complete of prior entry"));
    mnuHelp = menu(bar, "mnuHelp", QStringLiteral("&Help"));
    mnuHelpAdd = item(mnuHelp, "mnuHelpAdd", QStringLiteral("Help Topics for this page"));
    mnuHelpFontSize = item(mnuHelp, "mnuHelpFontSize",
                           QStringLiteral("Change the display font size when entering data"));
    mnuHelpCDDB = item(mnuHelp, "mnuHelpCDDB", QStringLiteral("Have the INTERNET enter titles from your CD's"));
    mnuHelpTextLen = item(mnuHelp, "mnuHelpTextLen", QStringLiteral("Display Text Length Settings for this field"));
    mnuPadID = item(mnuHelp, "mnuPadID",
                    QStringLiteral("Make all my ID's the same length by adding zeros on the left side of them"));

    // triggered and clicked carry a checked flag that these slots do not take; Qt drops the
    // surplus argument.
    connect(mnuEditquestions, &QAction::triggered, this, &frmAdd::mnuEditquestions_Click);
    connect(mnuEditlist, &QAction::triggered, this, &frmAdd::mnuEditlist_Click);
    connect(mnuEditSimple, &QAction::triggered, this, &frmAdd::mnuEditSimple_Click);
    connect(mnuEditDetailed, &QAction::triggered, this, &frmAdd::mnuEditDetailed_Click);
    connect(mnuEditAddItems, &QAction::triggered, this, &frmAdd::mnuEditAddItems_Click);
    connect(mnuEditAddF, &QAction::triggered, this, &frmAdd::mnuEditAddF_Click);
    connect(mnucliphelp, &QAction::triggered, this, &frmAdd::mnucliphelp_Click);
    connect(mnuClipOn, &QAction::triggered, this, &frmAdd::mnuClipOn_Click);
    connect(mnuClipboardOnOff, &QAction::triggered, this, &frmAdd::mnuClipboardOnOff_Click);
    connect(mnuclipdelete, &QAction::triggered, this, &frmAdd::mnuclipdelete_Click);
    connect(mnuOptionAutocomplete, &QAction::triggered, this, &frmAdd::mnuOptionAutocomplete_Click);
    connect(mnuHelpAdd, &QAction::triggered, this, &frmAdd::mnuHelpAdd_Click);
    connect(mnuHelpFontSize, &QAction::triggered, this, &frmAdd::mnuHelpFontSize_Click);
    connect(mnuHelpCDDB, &QAction::triggered, this, &frmAdd::mnuHelpCDDB_Click);
    connect(mnuHelpTextLen, &QAction::triggered, this, &frmAdd::mnuHelpTextLen_Click);
    connect(mnuPadID, &QAction::triggered, this, &frmAdd::mnuPadID_Click);
    connect(cmdcddb, &QPushButton::clicked, this, &frmAdd::cmdcddb_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmAdd::cmdCopy_Click);
    // The signal's item is dropped because List2_DblClick reads the list's own current item and
    // checks that it is selected.
    connect(List2, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });

    txtdata->setContextMenuPolicy(Qt::NoContextMenu); // the Clipboard menu pops up instead
    // Key presses in List2 and mouse events of Combo2 are seen by this window's eventFilter before
    // the widgets handle them. For an editable combo box the mouse lands on the inner line edit,
    // so the filter has to sit there and not on the box itself.
    List2->installEventFilter(this);
    Combo2->lineEdit()->installEventFilter(this);
}

// --- question sets -----------------------------------------------------------

void frmAdd::mnuEditquestions_Click()
{
    // The menu entry and the Command1 button share one handler, so a change there affects both.
    Command1_Click();
}

// useSimpleQuestions does the file work and tells by its result which of three messages applies;
// "Done!" is shown only for an actual switch. Failures arrive as Error. That message promises
// unchanged files, so useSimpleQuestions must keep its all-or-nothing behaviour. The question box
// is not refilled here.
void frmAdd::mnuEditSimple_Click()
{
    try {
        switch (entry::useSimpleQuestions(folder())) {
        case entry::SimpleSwitch::AlreadySimple:
            say(QStringLiteral("The short list of questions (Artist/Title/ID#/Track#/Album Title) is already the "
                                "one asked. Nothing was changed."));
            return;
        case entry::SimpleSwitch::KeptSetStays:
            say(QStringLiteral("addnew.bak was kept as it is. Nothing was changed."));
            return;
        case entry::SimpleSwitch::Switched:
            say(QStringLiteral("Done!"));
            return;
        }
    } catch (const Error &e) {
        say(QStringLiteral("mnuEDIT SIMPLE ERROR  ") + withNumber(e)
             + QStringLiteral(" files addnew.txt, add2.txt and addnew.bak. Nothing was changed."));
    }
}

// Unlike the switch to the short list there is no result to examine: getting past the call means
// success, and failure comes only as an Error.
void frmAdd::mnuEditDetailed_Click()
{
    try {
        entry::useDetailedQuestions(folder());
        say(QStringLiteral("Done"));
    } catch (const Error &e) {
        say(QStringLiteral("mnuEDIT DETAIL ERROR  ") + withNumber(e) + QStringLiteral(" file addnew.bak"));
    }
}

// --- choice lists ------------------------------------------------------------

void frmAdd::mnuEditlist_Click()
{
    QString fileName;
    try {
        // The answer is trimmed before it is compared. An empty answer or a lower-case "e" leaves
        // without a message; "E" does not match and is looked up as a category name.
        const QString answer = entry::trimBlanks(services().dialogs->inputBox(
            QStringLiteral("Enter the field number to edit the list of data to choose from for that field  e=exit")));
        if (answer.isEmpty() || answer == QLatin1String("e"))
            return;
        // The list belongs to a category of this catalogue: its number in the
        // category list, or its name exactly. Nothing typed reaches the path.
        const AppState &s = state();
        QString category;
        bool isNumber = false;
        // Numbers are tried before names. With 12 categories, "5" takes fieldname[5], while "15"
        // is out of range and goes on to the name search below, as does any text that is not a
        // number. A category whose name is itself "5" is therefore reached by that answer only if
        // it is the fifth.
        const int number = answer.toInt(&isNumber);
        if (isNumber && number >= 1 && number <= s.fieldcount)
            category = s.fieldname[number];
        // The loop is skipped when the number already gave a category, and stops at the first
        // match otherwise. The comparison is exact, including letter case, and the array is
        // counted from 1.
        for (int i = 1; category.isEmpty() && i <= s.fieldcount; ++i)
            if (s.fieldname[i] == answer)
                category = s.fieldname[i];
        if (category.isEmpty()) {
            say(QStringLiteral("There is no field/category ") + answer
                 + QStringLiteral(" in this database. Enter a field number from 1 to") + blankLed(s.fieldcount)
                 + QStringLiteral(" or the exact name of a field."));
            return;
        }
        // The list is built from the catalogue's own spelling of the category, not from the
        // answer.
        const entry::ChoiceList list(folder(), category);
        fileName = list.fileName();
        say(QStringLiteral("You will be presented the list of items (in your wordprocessor screen-Look in your task "
                            "bar) to limit your data to when entering information for this field.  Put each item on "
                            "a separate line. Delete ones you don't want."));
        // The editor needs a file to open; an empty list limits nothing.
        if (!list.exists())
            textfile::writeBytes(list.path(), QByteArray());
        // A failed start comes back as false, not as an Error, so it needs its own message here;
        // the handler below covers failures in creating the empty file.
        if (!services().shell->edit(list.path()))
            say(QStringLiteral("cannot find rules file$=") + fileName
                 + QStringLiteral(" or cannot start the system's text editor"));
    } catch (const Error &e) {
        say(QStringLiteral("frmAdd.mnuEditList.click program error error$=") + withNumber(e));
    }
}

// --- instructions and font ---------------------------------------------------

void frmAdd::addinstructions()
{
    // The lines are read before List1 is cleared, so a read that fails leaves the list showing
    // what it had. List1 also serves as the answers list, so the instructions replace any answers
    // on display but do not touch the `answers` record.
    try {
        const QStringList lines = entry::instructionLines(folder());
        List1->clear();
        List1->addItems(lines);
    } catch (const Error &e) {
        say(QStringLiteral("frmAdd.sub addinstructions program error   error$=") + withNumber(e));
    }
}

// The answer box and the answers list must look alike, so both callers come through here. Only the
// Text colour of each widget's palette is replaced; its background and selection colours stay.
void frmAdd::applyEntryFont(const QFont &font, const QColor &color)
{
    // The casts give the braced list one element type; without them the two different pointer
    // types could not be deduced.
    for (QWidget *w : {static_cast<QWidget *>(txtdata), static_cast<QWidget *>(List1)}) {
        w->setFont(font);
        QPalette p = w->palette();
        p.setColor(QPalette::Text, color);
        w->setPalette(p);
    }
}

// Lays the saved settings over the answer box's current font, so attributes that are not stored,
// such as italic, keep their present value. With nothing saved the window keeps its default look,
// and an empty face name keeps the current family.
void frmAdd::getfontsizes()
{
    try {
        const std::optional<entry::EntryFont> saved = entry::readEntryFont(folder());
        if (!saved)
            return;
        QFont font = txtdata->font();
        font.setPointSizeF(saved->size);
        font.setBold(saved->bold);
        if (!saved->face.isEmpty())
            font.setFamily(saved->face);
        applyEntryFont(font, saved->color);
    } catch (const Error &e) {
        say(QStringLiteral("error in getfontsizes for this manual add screen  error is ") + e.description());
    }
}

// The dialog starts from the font and colour now in use, and the outcome is applied first and
// written second. `step` marks the phase for the error message: 1 reading the current font, 2 the
// dialog, 3 applying, 4 saving. A message ending in 4 therefore means that the new font is already
// on screen but could not be kept for the next opening.
void frmAdd::mnuHelpFontSize_Click()
{
    int step = 1;
    try {
        FontChoice choice;
        const QFont current = txtdata->font();
        choice.name = current.family();
        choice.size = current.pointSizeF();
        choice.bold = current.bold();
        choice.color = txtdata->palette().color(QPalette::Text);
        step = 2;
        // Cancel keeps the preset, which is applied and kept like a choice.
        services().dialogs->chooseFont(choice, true);
        step = 3;
        QFont font = current;
        font.setFamily(choice.name);
        // Qt reports a point size of -1 for a font that was sized in pixels, and setPointSizeF
        // needs a value above zero. In that case the size of the current font is left alone.
        if (choice.size > 0)
            font.setPointSizeF(choice.size);
        font.setBold(choice.bold);
        applyEntryFont(font, choice.color);
        step = 4;
        entry::EntryFont saved;
        saved.size = font.pointSizeF();
        saved.bold = choice.bold;
        saved.face = choice.name;
        saved.color = choice.color;
        entry::writeEntryFont(folder(), saved);
    } catch (const Error &e) {
        say(QStringLiteral("error in setting font size on manual add screen .  ") + e.description()
             + QStringLiteral(" line = ") + blankLed(step));
    }
}

// --- information, repeating answers, help, CD --------------------------------

void frmAdd::mnuHelpTextLen_Click()
{
    // 32767 is the line edit's built-in maximum and stands for "no limit", shown as 0, the same
    // convention setAnswerLimit uses. A limit of 50 is shown as 50. The value comes from the box
    // itself, so it includes any widening done when a clipboard or frequent item was inserted.
    const int length = txtdata->maxLength() >= 32767 ? 0 : txtdata->maxLength();
    say(QStringLiteral("Max Length for this category/field [") + Combo1->currentText() + QStringLiteral("] = ")
         + blankLed(length));
}

// The existence of autocomplete.txt is the switch: present means off, absent means on. Its
// content, today's date, is not consulted here. The first use creates the file and sets autoflag
// to 0, the next removes it and sets autoflag to 1. The flag changes only after the file operation
// has succeeded, so an error leaves flag and file in agreement.
void frmAdd::mnuOptionAutocomplete_Click()
{
    const QString path = QDir(folder()).filePath(QStringLiteral("autocomplete.txt"));
    try {
        if (!textfile::exists(path)) {
            textfile::writeLines(path, {datetext::mmddyyyy(services().clock->today())});
            autoflag = 0;
            say(QStringLiteral("Autocomplete is turned off now"));
        } else {
            // QFile::remove reports failure by its return value. Turning that into an Error sends
            // it to the handler below and skips the assignment of autoflag.
            if (!QFile::remove(path))
                throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), path);
            autoflag = 1;
            say(QStringLiteral("Autocomplete is turned ON now"));
        }
    } catch (const Error &e) {
        say(QStringLiteral("program error in autocomplete manual ON off   error is ") + e.description()
             + QStringLiteral(" Program will try to continue now.  Report this error to ") + maker::supportEmail());
    }
}

// Only tells the user where to find the function; no ID is changed from this window.
void frmAdd::mnuPadID_Click()
{
    say(QStringLiteral("Exit this page and go to the main search grid of the program and choose Setup/Maintenance "
                        "and then choose Pad my ID from the menu list for more information"));
}

// cdlHelpKey makes the help open by keyword, so the file, the command and the keyword all have to
// be set before ShowHelp is called.
void frmAdd::mnuHelpAdd_Click()
{
    dia1->HelpFile = QStringLiteral("corvane.hlp");
    dia1->HelpCommand = cdlHelpKey;
    dia1->HelpKey = QStringLiteral("manual add data");
    dia1->ShowHelp();
}

// The guard has to be created before the CD window opens, since this object may be gone when the
// call returns. Unloading is then done only if the window still exists; without the check it would
// act on a destroyed form.
void frmAdd::cmdcddb_Click()
{
    // The CD window's load closes this window as well.
    FormGuard alive(this);
    openCdWindow();
    if (alive)
        Forms::unload(this);
}

void frmAdd::mnuHelpCDDB_Click()
{
    say(QStringLiteral("This will take you to the CDDB data input screen where you can put an audio CD in your "
                       "CDROM drive and click GET TRACKS and it will get the song titles of the CD from the "
                       "internet!"));
    // This must stay the last statement: loading the CD window may close this one, and there is no
    // guard here to tell whether the object survived.
    Forms::show<FDiscID>();
}

} // namespace corvane
