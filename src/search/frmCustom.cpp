// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/frmCustom.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/HelpViewer.h"
#include "search/CustomSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace corvane {

namespace {

// Fills the boxes of the custom search window from the category arrays in the shared state and
// from two favourites files, has CustomSearch turn the boxes into query texts, and binds the
// result to the main window's grid. build() creates the widgets that Form_Load and the click
// handlers rely on, so the constructor runs it first. Command1_Click composes a new query, while
// cmdQuick_Click takes one out of the entry chosen in Combo7. Both put it in s.sql[0], pass it to
// runOnMainWindow() and unload the window if that succeeds. The Step values mark how far a method
// got, and some error messages and one handler depend on them.
QString favoritesFile()
{
    return programFile(QStringLiteral("favorite.txt"));
}

// Hands the object back with its own type, so that creating, naming and storing it fit in one
// expression. The object name is what QObject::findChild() looks for.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

// A box the user may type a category into or leave empty.
QComboBox *categoryBox(QWidget *parent, const char *name)
{
    auto *box = named(new QComboBox(parent), name);
    box->setEditable(true);
    // An editable combo box by default appends the typed text to its list when Enter is pressed.
    // NoInsert keeps the list to the catalogue's categories while still accepting free text.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

frmCustom::frmCustom()
{
    setObjectName(QStringLiteral("frmCustom"));
    setWindowTitle(QStringLiteral("CORVANE Reports"));
    build();
}

void frmCustom::build()
{
    QWidget *b = body();
    auto *grid = new QGridLayout(b);
    // r is the current grid row. The last widget placed in a row uses r++, and those before it use
    // plain r, so reordering the calls within a row would push its remaining widgets one row down.
    int r = 0;
    auto text = [&](const char *t) { return new QLabel(QString::fromUtf8(t), b); };

    grid->addWidget(text("Step 1 choose the items to search for or leave the first 3 boxes blank for all items in "
                         "database"), r++, 0, 1, 4);
    cboField = categoryBox(b, "cboField");
    txt1 = named(new QLineEdit(b), "txt1");
    grid->addWidget(cboField, r, 0);
    grid->addWidget(text("Containing"), r, 1);
    grid->addWidget(txt1, r++, 2, 1, 2);
    Combo1 = categoryBox(b, "Combo1");
    txt2 = named(new QLineEdit(b), "txt2");
    grid->addWidget(Combo1, r, 0);
    grid->addWidget(text("Containing"), r, 1);
    grid->addWidget(txt2, r++, 2, 1, 2);
    Combo2 = categoryBox(b, "Combo2");
    Combo3 = named(new QComboBox(b), "Combo3");
    txt3 = named(new QLineEdit(b), "txt3");
    grid->addWidget(Combo2, r, 0);
    grid->addWidget(Combo3, r, 1);
    grid->addWidget(txt3, r++, 2, 1, 2);
    // Both ends of the range start as "000", and Command1_Click hands the two texts to
    // buildCustomQuery() as they stand, without checking them here.
    Text3 = named(new QLineEdit(QStringLiteral("000"), b), "Text3");
    Text4 = named(new QLineEdit(QStringLiteral("000"), b), "Text4");
    grid->addWidget(text("Use BPMs Between"), r, 0);
    grid->addWidget(Text3, r, 1);
    grid->addWidget(text("and"), r, 2);
    grid->addWidget(Text4, r++, 3);

    grid->addWidget(text("Step 2 choose the order to sort these items "), r++, 0, 1, 4);
    grid->addWidget(text("Choose a sorting order (required)"), r++, 0, 1, 4);
    Combo4 = categoryBox(b, "Combo4");
    Combo5 = categoryBox(b, "Combo5");
    Combo6 = categoryBox(b, "Combo6");
    grid->addWidget(text("1st Sort Item--->"), r, 0);
    grid->addWidget(Combo4, r++, 1, 1, 2);
    grid->addWidget(text("2nd Sort Item-->"), r, 0);
    grid->addWidget(Combo5, r, 1, 1, 2);
    grid->addWidget(text("(optional)"), r++, 3);
    grid->addWidget(text("3rd Sort Item--->"), r, 0);
    grid->addWidget(Combo6, r, 1, 1, 2);
    grid->addWidget(text("(optional)"), r++, 3);

    grid->addWidget(text("Step 3 Other options"), r++, 0, 1, 4);
    Check1 = named(new QCheckBox(QStringLiteral("Yes, please limit to -->"), b), "Check1");
    Combo9 = named(new QComboBox(b), "Combo9");
    grid->addWidget(Check1, r, 0);
    grid->addWidget(Combo9, r++, 1, 1, 2);
    chkSave = named(new QCheckBox(QStringLiteral("Save as one of my Favorite Searches"), b), "chkSave");
    grid->addWidget(chkSave, r++, 0, 1, 4);
    grid->addWidget(text("Choose one of your favorite searches by description in the box directly below"), r++, 0, 1, 4);
    Combo7 = named(new QComboBox(b), "Combo7");
    // Combo7 gets key presses first and does not report them by a signal, so the window watches
    // its events to catch the Delete key.
    Combo7->installEventFilter(this);
    cmdQuick = named(new QPushButton(QStringLiteral("Quick Search"), b), "cmdQuick");
    grid->addWidget(Combo7, r, 0, 1, 3);
    grid->addWidget(cmdQuick, r++, 3);
    Command1 = named(new QPushButton(QStringLiteral("&Search and display results"), b), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("&Exit back to Main Screen"), b), "Command2");
    grid->addWidget(Command1, r, 0, 1, 2);
    grid->addWidget(Command2, r++, 2, 1, 2);
    dia1 = named(new CommonDialog(this), "dia1");

    mnuFile = named(menuBar()->addMenu(QStringLiteral("&File")), "mnuFile");
    mnuExit = named(mnuFile->addAction(QStringLiteral("E&xit back to quick search screen")), "mnuExit");
    mnuHelp = named(menuBar()->addMenu(QStringLiteral("&Help")), "mnuHelp");
    mnuHelpSearch = named(mnuHelp->addAction(QStringLiteral("Help with custom searching")), "mnuHelpSearch");

    connect(Command1, &QPushButton::clicked, this, &frmCustom::Command1_Click);
    connect(cmdQuick, &QPushButton::clicked, this, &frmCustom::cmdQuick_Click);
    connect(Command2, &QPushButton::clicked, this, &frmCustom::Command2_Click);
    connect(mnuExit, &QAction::triggered, this, &frmCustom::mnuExit_Click);
    connect(mnuHelpSearch, &QAction::triggered, this, &frmCustom::mnuHelpSearch_Click);
}

// Turns a key press in Combo7 into the key code and shift values Combo7_KeyDown expects. The event
// then goes on to the base class whatever the handler did, and the base class alone decides
// whether it is consumed.
bool frmCustom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Combo7 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        Combo7_KeyDown(vbKeyCode(key->key()), vbShift(key->modifiers()));
    }
    return Form::eventFilter(watched, event);
}

// Sorts the categories into the boxes by their DAO type code: text (10) into the filter and sort
// boxes, integer (3) into the number comparison. Combo7 receives the catalogue's favourites from
// quicksort() before the lines of favorite.txt, so the former stand at the top.
void frmCustom::Form_Load()
{
    const AppState &s = state();
    Step at;
    try {
        // The category arrays count from 1, and fieldcount is the last valid index, not one past
        // it.
        for (int i = 1; i <= s.fieldcount; ++i) {
            if (s.fieldtype[i] == QLatin1String("10")) {
                for (QComboBox *box : {cboField, Combo1, Combo4, Combo5, Combo6})
                    box->addItem(s.fieldname[i]);
            } else if (s.fieldtype[i] == QLatin1String("3")) {
                Combo2->addItem(s.fieldname[i]);
            }
        }
        // Nothing chosen until the user chooses.
        for (QComboBox *box : {cboField, Combo1, Combo2, Combo4, Combo5, Combo6})
            box->setCurrentIndex(-1);
        Combo3->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")});
        Combo3->setCurrentIndex(0);
        lookforhits();
        quicksort();
        // The handler below compares against this number. A file that disappears between exists()
        // and readLines() is treated like one that was not there, whereas the same error at
        // another step is reported.
        at = 500;
        if (!textfile::exists(favoritesFile()))
            return;
        for (const QString &line : textfile::readLines(favoritesFile())) {
            const QString entry = search::listedFavorite(line);
            if (entry.isEmpty())
                continue;
            Combo7->addItem(entry);
            // Selects the first entry of the whole box rather than the one just added, so a
            // catalogue favourite, if there is one, stays the initial choice.
            Combo7->setCurrentIndex(0);
        }
        at = 600;
        doEvents();
    } catch (...) {
        const Error e = currentError();
        if (at.is(e, err::FileNotFound, 500))
            return;
        say(QStringLiteral("frmCUSTOM. FORM LOAD ERROR   ") + e.description() + QStringLiteral(" line=")
            + blankLed(at.erl()) + QStringLiteral(" please alert programmer at ") + maker::supportEmail()
            + QStringLiteral(" for errors"));
    }
}

// Puts the Yes/No categories (type code 1) into Combo9. The code is compared as a number and blank
// names are passed over, so no empty line appears in the list.
void frmCustom::lookforhits()
{
    const AppState &s = state();
    try {
        for (int i = 1; i <= s.fieldcount; ++i)
            if (val(s.fieldtype[i]) == 1 && !s.fieldname[i].trimmed().isEmpty())
                Combo9->addItem(s.fieldname[i]);
        // With no Yes/No category the box stays empty, and Command1_Click then passes an empty
        // Combo9 text.
        if (Combo9->count() > 0)
            Combo9->setCurrentIndex(0);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error in Form.custom.lookforhits ") + e.description() + QStringLiteral(" code=")
            + blankLed(e.number()));
    }
}

// Does no sorting: it reads the catalogue's own favourites, one per line, as a description, a
// comma and the query. The line "Slow,select * from music order by a,b" is split at its first
// comma only, so Combo7 shows the number and "Slow" while m_stored keeps the whole query with its
// later comma.
void frmCustom::quicksort()
{
    Step at;
    try {
        at = 100;
        const QString path = state().catalogFile(QStringLiteral("_favorite.txt"));
        if (!textfile::exists(path))
            return;
        int n = 0;
        for (const QString &line : textfile::readLines(path)) {
            // A line with this field name is skipped wherever it stands and takes no number. The
            // numbers therefore count the listed entries, not the lines of the file.
            if (line.contains(QLatin1String("Song_Title")))
                continue;
            ++n;
            // m_stored has 51 places and place 0 stays unused, so 50 entries fit. The 51st ends
            // the loading with an error message, but the entries already added remain in the box.
            if (n > 50)
                throw runtimeError(err::SubscriptOutOfRange);
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            // A line without a comma, even a blank one, stops the loading here, so the lines after
            // it are not listed.
            if (comma < 0)
                throw runtimeError(err::InvalidProcedureCall);
            m_stored[size_t(n)] = line.mid(comma + 1);
            Combo7->addItem(blankLed(n) + QLatin1Char(' ') + line.left(comma));
        }
        at = 110;
        if (Combo7->count() > 0)
            Combo7->setCurrentIndex(0);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error frmCustom.quicksort  error$=") + e.description() + QStringLiteral(" err=")
            + blankLed(e.number()) + QStringLiteral(" please call in errors to our support line at ")
            + maker::supportPhone());
    }
}

// The record source has to be set before refresh() can load it, and numbersongs() comes last
// because it counts the new rows. Errors are left to the caller, and since the main window is
// shown first, it is already visible when a query fails.
void frmCustom::runOnMainWindow(const QString &query)
{
    MainWindowLink &main = mainWindow();
    main.showWindow();
    main.frmData().setRecordSource(query);
    main.frmData().refresh();
    main.numbersongs();
}

// Asks for the description first, then builds the query, stores the favourite and runs the search.
// An exception at any step skips the unload, so the window stays open with the user's entries.
void frmCustom::Command1_Click()
{
    // Running the query reaches into the main window, so this guard is asked afterwards whether
    // the form still exists before it is unloaded.
    FormGuard alive(this);
    AppState &s = state();
    Step at;
    try {
        at = 200;
        QString description;
        if (chkSave->isChecked())
            description = services().dialogs->inputBox(
                QStringLiteral("Enter a short description of what this search does such as     Search for slow "
                               "country music artists sorted by artist"));
        // A blank description clears the tick, and the later isChecked() test then saves nothing.
        // The search itself still runs.
        if (description.trimmed().isEmpty())
            chkSave->setChecked(false);
        at = 300;
        // A plain query stands in the slot while the real one is being built. If
        // buildCustomQuery() throws, the error message shows this text as QRY.
        s.sql[0] = QStringLiteral("select * from music ");
        at = 400;
        search::CustomSearchInput in;
        in.cboField = cboField->currentText();
        in.txt1 = txt1->text();
        in.Combo1 = Combo1->currentText();
        in.txt2 = txt2->text();
        in.Combo2 = Combo2->currentText();
        in.Combo3 = Combo3->currentText();
        in.txt3 = txt3->text();
        in.Text3 = Text3->text();
        in.Text4 = Text4->text();
        in.Check1 = Check1->isChecked();
        in.Combo9 = Combo9->currentText();
        in.Combo4 = Combo4->currentText();
        in.Combo5 = Combo5->currentText();
        in.Combo6 = Combo6->currentText();
        const search::CustomQuery q = search::buildCustomQuery(in);
        at = 800;
        // Slot 3 holds the query without its sort order and slot 0 the complete one. Both are
        // written only after the build has succeeded, so they belong to the same search.
        s.sql[3] = q.unsorted;
        s.sql[0] = q.full;
        at = 1000;
        if (chkSave->isChecked()) {
            const QString line = search::favoriteLine(description, s.sql[0]);
            // The favourite is stored before the query runs, so it stays in the file and in Combo7
            // even if running it fails. The box gets the very line written to the file, which lets
            // favoriteQuery() and favoriteKey() work on either.
            textfile::appendLines(favoritesFile(), {line});
            Combo7->addItem(line);
        }
        at = 1010;
        runOnMainWindow(s.sql[0]);
        at = 1050;
        if (alive)
            Forms::unload(this);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("Program Error   in FrmCustom SUB:command1.click  error$=") + e.description()
            + QStringLiteral(" code=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl())
            + QStringLiteral(" QRY=") + s.sql[0]);
    }
}

// Runs the query contained in the chosen entry's own text, and does not look into m_stored. That
// is why an entry without the | character is turned away before anything is changed.
void frmCustom::cmdQuick_Click()
{
    FormGuard alive(this);
    AppState &s = state();
    const QString entry = Combo7->currentText();
    if (entry.isEmpty()) {
        say(QStringLiteral("you need to select a search or save some before clicking this button"));
        return;
    }
    if (!entry.contains(QLatin1Char('|'))) {
        say(QStringLiteral("invalid query. Please delete this one by pressing OK and then the DELETE key. Then "
                           "re-create a new query"));
        return;
    }
    // The slot is filled before the check below, so the error message can quote the refused text.
    s.sql[0] = search::favoriteQuery(entry);
    try {
        // A favourite only ever searches.
        if (!search::isSelectOnly(s.sql[0]))
            throw Error(dao::jeterr::NotValidSelect,
                        QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or "
                                       "'UPDATE'."));
        runOnMainWindow(s.sql[0]);
        if (alive)
            Forms::unload(this);
    } catch (...) {
        const Error e = currentError();
        // Jet takes a name it does not know for a parameter without a value. A favourite that uses
        // a renamed or removed category therefore fails with this error, which gets a plainer
        // message.
        if (e.number() == dao::jeterr::TooFewParameters) {
            say(QStringLiteral("This search no longer works as the field categories may have been changed. Please "
                               "delete this search or re-create it again"));
            return;
        }
        say(QStringLiteral("program error frmCustom.cmdQUICK error$=") + e.description() + QStringLiteral(" err=")
            + blankLed(e.number()) + QStringLiteral("  QRY=") + s.sql[0]);
    }
}

// Deletes the chosen favourite after a confirmation. Other keys return at once, because
// eventFilter() forwards each key pressed in the box.
void frmCustom::Combo7_KeyDown(int keyCode, int /*shift*/)
{
    if (keyCode != vbKeyDelete)
        return;
    try {
        const QString entry = Combo7->currentText();
        // Nothing chosen: nothing to delete.
        if (entry.trimmed().isEmpty())
            return;
        if (services().dialogs->msgBox(QStringLiteral("Do you wish to delete this saved custom search?"),
                                       Buttons::YesNo)
            != Answer::Yes) {
            say(QStringLiteral("NOT DELETED"));
            return;
        }
        // The key identifies the entry's line in favorite.txt. An empty key ends the deletion
        // before the file or the box has been touched.
        const QString key = search::favoriteKey(entry);
        if (key.isEmpty()) {
            say(QStringLiteral("can't seem to delete this entry for some odd reason.  CODE 0923 relay to ")
                + maker::supportEmail());
            return;
        }
        // The whole file is rewritten with the lines that remain. The box entry goes only
        // afterwards, so an exception while reading or writing leaves it in the list.
        if (textfile::exists(favoritesFile()))
            textfile::writeLines(favoritesFile(),
                                 search::withoutFavorite(textfile::readLines(favoritesFile()), key));
        Combo7->removeItem(Combo7->currentIndex());
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error in DELETING SEARCH QUERY FROM custom search combo7.keydown ")
            + e.description());
    }
}

// The main window is shown before this one goes, so the program is not left without a visible
// window in between.
void frmCustom::Command2_Click()
{
    showMainWindow();
    Forms::unload(this);
}

void frmCustom::mnuExit_Click()
{
    Command2_Click();
}

void frmCustom::mnuHelpSearch_Click()
{
    dia1->HelpFile = QStringLiteral("corvane.hlp");
    // This command makes the help viewer look up the topic by keyword, so HelpKey has to be set
    // before ShowHelp().
    dia1->HelpCommand = cdlHelpKey;
    dia1->HelpKey = QStringLiteral("Custom Searching");
    dia1->ShowHelp();
}

// Covers closing the window by other means than the Exit commands. After Command2_Click this is a
// second call, so showMainWindow() has to tolerate a main window that is already visible.
void frmCustom::Form_Unload(int & /*cancel*/)
{
    showMainWindow();
}

} // namespace corvane
