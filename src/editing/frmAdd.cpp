// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/frmAdd.h"
#include "app/shared/OpenCatalog.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "editing/AnswerCheck.h"
#include "editing/EntryCategories.h"
#include "editing/EntryText.h"
#include "editing/QuestionList.h"
#include "editing/SongSaver.h"
#include "editing/frmAddNew.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "platform/ui/MenuFit.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

namespace corvane {

namespace {

// Asks a catalogue's questions one at a time, collects the answers and stores them as a song.
// Form_Load binds the data and resets the window; cmdAddNewSongs_Click fills Combo1 with the
// questions. Enter in txtdata passes through eventFilter and txtdata_KeyPress to checkdata, which
// records the answer and moves Combo1 on. At the closing item Enter runs cmdSave_Click, which
// stores the answers through SongSaver and begins the next song. The rows of List1 mirror answers,
// and code that runs the event loop checks its FormGuard before touching the window again.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Built anew for each check, so a changed date format or other shared setting applies from the
// next answer on.
entry::CheckSettings checkSettings(int autoflag)
{
    entry::CheckSettings s;
    s.autoflag = autoflag;
    s.idpad = state().idpad;
    s.dateformat = state().dateformat;
    s.programFolder = services().programFolder;
    return s;
}

} // namespace

frmAdd::frmAdd()
{
    setWindowTitle(QStringLiteral("Add New Songs To Database MANUALLY by typing them one by one"));
    buildControls();
}

frmAdd::~frmAdd() = default;

// Holds what must survive closing the window, such as the remembered answers; they would be lost
// as members of the form.
frmAddKept &frmAdd::kept()
{
    return keptState<frmAddKept>();
}

void frmAdd::buildControls()
{
    QWidget *b = body();
    auto *grid = new QGridLayout(b);

    Combo1 = named(new QComboBox(b), "Combo1");
    txtdata = named(new QLineEdit(b), "txtdata");
    List1 = named(new QListWidget(b), "List1");
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), b), "cmdSave");
    Label1 = named(new QLabel(QStringLiteral("Double-Click an item to the right to edit it if needed.  After "
                                             "dbl-clicking you can edit the item in the box above"),
                              b),
                   "Label1");
    Label1->setWordWrap(true);
    lblHelp = named(new QLabel(b), "lblHelp");
    lblHelp->setWordWrap(true);
    cmdAddNewSongs = named(new QPushButton(QStringLiteral("&Add New Songs"), b), "cmdAddNewSongs");
    Command1 = named(new QPushButton(QStringLiteral("Edit list of questions to ask when adding a new song"), b),
                     "Command1");
    txt2 = named(new QLineEdit(b), "txt2");
    txt2->hide();
    frmData = new dao::DataControl(this);
    frmData->setObjectName(QStringLiteral("frmData"));

    QFont entryFont = txtdata->font();
    entryFont.setPointSize(12);
    txtdata->setFont(entryFont);
    QFont listFont(QStringLiteral("Courier New"), 9);
    // Where Courier New is missing, the hint asks for another fixed-pitch font.
    listFont.setStyleHint(QFont::Monospace);
    List1->setFont(listFont);

    grid->addWidget(cmdAddNewSongs, 0, 0);
    grid->addWidget(Command1, 0, 1);
    grid->addWidget(Combo1, 1, 0, 1, 2);
    grid->addWidget(txtdata, 2, 0, 1, 2);
    grid->addWidget(lblHelp, 3, 0, 1, 2);
    grid->addWidget(cmdSave, 4, 0);
    grid->addWidget(Label1, 4, 1);
    grid->addWidget(List1, 5, 0, 1, 2);
    grid->addWidget(txt2, 6, 0);
    // Extra window height goes to the answer list; the other rows keep their size.
    grid->setRowStretch(5, 1);

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit back to search screen"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    buildAidControls(grid);

    connect(cmdAddNewSongs, &QPushButton::clicked, this, &frmAdd::cmdAddNewSongs_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmAdd::cmdSave_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAdd::Command1_Click);
    connect(mnuExit, &QAction::triggered, this, &frmAdd::mnuExit_Click);
    // An index of -1 means no question is selected, as after emptying the box, and must not run
    // the click code.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            Combo1_Click();
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    // The filter sees the keys before the line edit does, which lets Enter and Escape be taken
    // over.
    txtdata->installEventFilter(this);
}

// Routes events of the watched controls to their handlers. Returning true swallows an event; what
// is not swallowed goes on to Form.
bool frmAdd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtdata && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        popupOnScreen(mnuClipboard, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == List2 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Control)
            List2_KeyDown(17, 2);
    }
    // Combo2 is tested first because lineEdit() is called on it. A double-click and Enter both do
    // the same thing in its edit field.
    if (Combo2 && watched == Combo2->lineEdit()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Combo2_DblClick();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Combo2_DblClick();
                return true;
            }
        }
    }
    if (watched == txtdata) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            int keyAscii = vbKeyCode(key->key());
            // Only Enter and Escape go to the handler; other keys reach the line edit untouched.
            if (keyAscii == vbKeyReturn || keyAscii == vbKeyEscape) {
                txtdata_KeyPress(keyAscii);
                // The handler sets keyAscii to 0 when it has dealt with the key, and the event is
                // then swallowed.
                return keyAscii == 0;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Focus events are passed on afterwards, since the line edit needs them itself.
            txtdata_GotFocus();
        }
    }
    return Form::eventFilter(watched, event);
}

QString frmAdd::questionText() const
{
    return Combo1->currentText();
}

void frmAdd::setAnswerLimit(int length)
{
    // A limit only stops typing: what the box already holds stays whole.
    const int limit = length > 0 ? length : 32767;
    // QLineEdit cuts its text when the maximum drops below it. With a limit of 20 and 35
    // characters in the box, the maximum becomes 35.
    txtdata->setMaxLength(std::max(limit, static_cast<int>(txtdata->text().size())));
}

void frmAdd::showSaveButton(bool visible)
{
    cmdSave->setVisible(visible);
    Label1->setVisible(visible);
}

// Rebuilds the list from answers, so that row n is answer n; List1_DblClick relies on this.
void frmAdd::showAnswers()
{
    List1->clear();
    List1->addItems(answers.lines);
}

// --- start ---------------------------------------------------------------

void frmAdd::Form_Load()
{
    // One try covers the whole start: after a failure the remaining steps are skipped, but the
    // window stays open with a message.
    try {
        List1->clear();
        answers.clear();

        bindToCatalog(*frmData);
        frmData->setRecordSource(QStringLiteral("Select * from music"));
        frmData->refresh();
        kept().lastentry.useCatalogue(state().catalogPath());

        // The flag is 1 unless autocomplete.txt exists in the program folder; the presence of the
        // file alone sets it to 0.
        autoflag = 1;
        if (QFileInfo::exists(programFile(QStringLiteral("autocomplete.txt"))))
            autoflag = 0;

        lblHelp->clear();
        showSaveButton(false);
        Combo1->hide();
        txt2->hide();
        txtdata->hide();

        addinstructions();
        getfontsizes();
        clipstate();

        // Goes first so that a missing frequent-items file has been created before the items are
        // filled in.
        frequent();
        fillFrequentItems();

        if (state().maxflag == 1)
            setWindowState(windowState() | Qt::WindowMaximized);
    } catch (const Error &e) {
        say(QStringLiteral("error in program form.load corvane ") + e.description()
             + QStringLiteral("  Please report this error to ") + maker::supportEmail()
             + QStringLiteral(" with what you were doing when it happened. Program will try to continue now."));
    }
}

// Catches its own errors, so a failure with this file does not stop the rest of Form_Load.
void frmAdd::frequent()
{
    int step = 0;
    try {
        entry::ensureFrequentFile(state().catalogFile(QStringLiteral("_frequent.txt")), step);
    } catch (const Error &e) {
        say(QStringLiteral("program error in form ADD   sub=frequent   ") + e.description()
             + QStringLiteral(" line=") + blankLed(step));
    }
}

// --- a song --------------------------------------------------------------

void frmAdd::cmdAddNewSongs_Click()
{
    // Messages and doEvents let other events run, in which the window may be closed; alive tells
    // whether it still exists.
    FormGuard alive(this);
    try {
        answers.clear();
        List1->clear();
        lblHelp->setText(QStringLiteral(
            "Type your entry in the empty box above and press enter after each entry.  For FAST entry just "
            "press ENTER and it will copy the same data you used on the previous entry - For Track or Track "
            "Number press enter it will increment it by ONE number"));
        Combo1->show();
        txtdata->show();
        doEvents();
        if (!alive)
            return;
        txtdata->setFocus();
        {
            const QSignalBlocker quiet(Combo1);
            Combo1->clear();
        }

        const entry::CategoryList categories = entry::CategoryList::fromState();
        const entry::QuestionLoad load = entry::loadQuestions(
            state().catalogFile(QStringLiteral("_addnew.txt")),
            programFile(QStringLiteral("addnew.txt")), categories);
        if (load.kind == entry::QuestionLoad::NoQuestionFiles) {
            Command1_Click();
            return;
        }
        if (load.kind == entry::QuestionLoad::UnknownCategory) {
            say(QStringLiteral("The computer noticed that your category called ") + load.unknownItem
                 + QStringLiteral(" was not the same exactly as the one in this database. Please re-choose the "
                                  "questions to ask when entering songs for this dateabase."));
            if (alive)
                Command1_Click();
            return;
        }
        {
            // Adding items to an empty box selects the first one, which would run Combo1_Click
            // before the list is complete. The signals are blocked and the index put back to -1,
            // so that selecting question 0 counts as a change.
            const QSignalBlocker quiet(Combo1);
            Combo1->addItems(load.questions);
            // Stands after the last question, where txtdata_KeyPress recognises it by its text.
            Combo1->addItem(QString::fromLatin1(kClosingItem));
            Combo1->setCurrentIndex(-1);
        }
        selectQuestion(0);
        // Runs after the click code, so the limit it sets, and any from Getrules, replaces the one
        // just set there.
        Combo1_Change();
    } catch (const Error &e) {
        say(QStringLiteral("frmMusic.cmdAddNewSongs.click   program error error$=") + e.description()
             + QStringLiteral(" err=") + blankLed(e.number()));
    }
}

// Combo1 sends no signal when the index stays the same, so Combo1_Click is then called directly.
// Either way the answer box is emptied and its limit set.
void frmAdd::selectQuestion(int i)
{
    if (Combo1->currentIndex() == i) {
        Combo1_Click();
        return;
    }
    Combo1->setCurrentIndex(i); // runs Combo1_Click
}

void frmAdd::Command1_Click()
{
    // The chooser takes the window's place; this window keeps its state.
    Forms::show<frmAddNew>();
    Forms::hide(this);
}

// --- answer box and question box -------------------------------------------

void frmAdd::txtdata_KeyPress(int &keyAscii)
{
    if (keyAscii == vbKeyReturn)
        txtdata->setText(entry::trimBlanks(txtdata->text()));
    // Tested before the empty answer becomes "*", so Enter on the closing item saves at once,
    // whatever the box holds.
    if (keyAscii == vbKeyReturn && questionText() == QLatin1String(kClosingItem)) {
        keyAscii = 0;
        cmdSave_Click();
        return;
    }
    if (keyAscii == vbKeyEscape) {
        keyAscii = 0;
        txtdata->clear();
        return;
    }
    if (keyAscii == vbKeyReturn) {
        keyAscii = 0;
        // An empty answer is checked as "*", which brings back the answer last accepted for the
        // category.
        if (txtdata->text().isEmpty())
            txtdata->setText(QStringLiteral("*"));
        checkdata();
    }
}

void frmAdd::txtdata_GotFocus()
{
    try {
        setAnswerLimit(entry::maxLengthFor(entry::CategoryList::fromState(), questionText(), 1));
    } catch (const Error &) {
        // A size that cannot be read leaves the limit as it is; the check
        // of the answer reports it.
    }
}

void frmAdd::Combo1_Click()
{
    // Emptied before the limit is set, because setAnswerLimit does not go below the length of the
    // text present: 60 old characters would hold a limit of 30 at 60.
    txtdata->clear();
    try {
        setAnswerLimit(entry::maxLengthFor(entry::CategoryList::fromState(), questionText(), 1));
    } catch (const Error &) {
    }
}

void frmAdd::Combo1_Change()
{
    txtdata->setFocus();
    try {
        setAnswerLimit(entry::maxLengthFor(entry::CategoryList::fromState(), questionText(), 255));
    } catch (const Error &) {
    }
    Getrules();
    txtdata->clear();
}

void frmAdd::Getrules()
{
    // A question without a length rule leaves the current limit in place.
    if (const std::optional<int> length = entry::getrules(entry::CategoryList::fromState(), questionText()))
        setAnswerLimit(*length);
}

// Has AnswerCheck judge the text and acts on the outcome: Closing offers Save, Recorded shows the
// answer and moves on, and anything else leaves the question and text as they are for another try.
void frmAdd::checkdata()
{
    FormGuard alive(this);
    const entry::CategoryList categories = entry::CategoryList::fromState();
    entry::LastEntries &last = kept().lastentry;
    // Done before the check, so "*" cannot bring back an answer typed for another catalogue.
    last.useCatalogue(state().catalogPath());
    entry::AnswerCheck check(categories, last, checkSettings(autoflag));

    const QString question = questionText();
    const entry::CheckOutcome outcome = check.checkdata(question, txtdata->text(), answers);
    if (!alive)
        return;
    if (outcome.kind == entry::CheckOutcome::Closing) {
        showSaveButton(true);
        txtdata->clear();
        cmdSave->setFocus();
        return;
    }
    if (outcome.kind != entry::CheckOutcome::Recorded)
        return;

    showAnswers();
    // The list has just been rebuilt, which dropped its selection; outcome.line picks out the
    // answer recorded now.
    List1->setCurrentRow(outcome.line);

    // Move on to the next question.
    try {
        if (question.toLower().contains(QLatin1String("click save"))) {
            showSaveButton(true);
            return;
        }
        const int next = Combo1->currentIndex() + 1;
        // With three questions and the closing item, the indexes run from 0 to 3: question 2 leads
        // to the closing item, and from 3 the box stays put.
        if (next < Combo1->count())
            selectQuestion(next);
        // Reads the box again, as it may have moved on; question still holds the one just
        // answered.
        if (questionText().toLower().contains(QLatin1String("<enter>")))
            showSaveButton(true);
        // Cleared before Getrules so that the old text cannot stretch the next question's limit.
        txtdata->clear();
        Getrules();
        doEvents();
        if (!alive)
            return;
        txtdata->setFocus();
    } catch (const Error &e) {
        say(check.failureText(e, 13));
    }
}

// Puts a recorded answer back into the box for editing. Combo1 has to move to its question first,
// because Enter records the answer under the question shown there.
void frmAdd::List1_DblClick()
{
    // Answers can be reopened only once the Save button has been brought up.
    if (cmdSave->isHidden())
        return;
    const int line = List1->currentRow();
    if (line < 0 || line >= answers.lines.size())
        return;
    // The question of the line's own category, wherever it stands in the
    // question box, so a reopened answer always goes back to its category.
    int question = Combo1->findText(answers.categories.value(line), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // If the category is not in the box, the question at the same position is used.
    if (question < 0)
        question = line;
    selectQuestion(question);
    // selectQuestion has emptied the box and set a limit, so the limit is lifted before the answer
    // goes in; otherwise a longer one would be cut. Getrules then lowers it again, though not
    // below the answer's length.
    txtdata->setMaxLength(32767);
    txtdata->setText(answers.value(line));
    Getrules();
    FormGuard alive(this);
    doEvents();
    if (alive)
        txtdata->setFocus();
}

// --- saving ----------------------------------------------------------------

void frmAdd::cmdSave_Click()
{
    FormGuard alive(this);
    // Declared before the saver, which keeps a reference to it.
    const entry::CategoryList categories = entry::CategoryList::fromState();
    entry::SaveSettings settings;
    settings.dateformat = state().dateformat;
    settings.supportPhones = QStringLiteral(" ") + maker::supportPhone() + QStringLiteral(" or ")
        + maker::supportPhoneIntl();
    entry::SongSaver saver(categories, settings);
    // After a failed save the answers and the list stay, so the user can correct them and save
    // again.
    if (!saver.save(answers, frmData->recordset()))
        return;

    // The song is stored: whatever happens while the results are refreshed,
    // its answers go, so that another Save cannot store it twice.
    try {
        frmData->refresh();
        doEvents();
        if (!alive)
            return;
        refreshMainResults();
    } catch (const Error &e) {
        // A fixed 5 continues the saver's steps 1 to 4 and marks a failure after the song was
        // stored.
        say(QStringLiteral("frmADD.cmdSave.Click  program error error$=") + e.description()
             + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" erl=") + blankLed(5));
    }
    // Checked once more, as the exception path arrives here without passing the check inside the
    // try.
    if (!alive)
        return;
    answers.clear();
    List1->clear();
    showSaveButton(false);
    // Begins the next song at once, reading the question list again.
    cmdAddNewSongs_Click();
}

// Does nothing when the main window is not loaded. A refresh error passes to the caller, and both
// callers catch it.
void frmAdd::refreshMainResults()
{
    // The main window is hidden, not unloaded, while this window is up.
    if (MainWindowLink *main = loadedMainWindow())
        main->frmData().refresh();
}

// --- leaving ---------------------------------------------------------------

void frmAdd::mnuExit_Click()
{
    Forms::unload(this);
}

void frmAdd::Form_Unload(int &cancel)
{
    (void)cancel;
    // The main window is shown first, so a failed refresh still leaves the user a window to return
    // to.
    showMainWindow();
    try {
        refreshMainResults();
    } catch (const Error &e) {
        say(QStringLiteral("frmADD.form_unload  program error error$=") + e.description()
             + QStringLiteral(" err=") + blankLed(e.number()));
    }
    doEvents();
    // Closed last, after the refresh and the pending events have run.
    frmData->close();
}

} // namespace corvane
