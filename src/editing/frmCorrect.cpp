// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/frmCorrect.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/OpenCatalog.h"
#include "platform/core/Services.h"
#include "platform/ui/LongRun.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>

namespace corvane {

namespace {

// Builds the mass corrections window and hands each command to one BatchCorrections object.
// build() creates the controls once, and Form_Load binds Data1 to the open catalogue and fills the
// category boxes. A GO button's slot reads its boxes and passes a small function to run(), which
// refuses to start while a long run is active, fetches the object from ops() and connects the
// progress display for the length of the call. ops() needs the main window to be loaded, since the
// operations work with its data control as well as with Data1.
dao::DataControl *mainWindowData()
{
    MainWindowLink *main = loadedMainWindow();
    return main ? &main->frmData() : nullptr;
}

// Labels are white by default because the window body is dark blue. Wrapping is off here, and
// build() turns it on for the long lines through its wrapped helper.
QLabel *label(QWidget *parent, const QString &text, const char *color = "white")
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    l->setWordWrap(false);
    return l;
}

QLabel *heading(QWidget *parent, const QString &text)
{
    return label(parent, text, "#ffffc0");
}

QFrame *line(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet(QStringLiteral("color: #8080c0;"));
    return f;
}

// Returns the same pointer with its own type, so a control can be created, named and assigned in
// one expression.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

frmCorrect::frmCorrect(QWidget *parent) : Form(parent)
{
    // The control pointers have no initial value in the class, so build() has to set every one of
    // them before anything else uses the window.
    build();
}

void frmCorrect::build()
{
    setObjectName(QStringLiteral("frmCorrect"));
    setWindowTitle(QStringLiteral("Mass Corrections/Edit Form"));
    QWidget *w = body();
    w->setAutoFillBackground(true);
    // The selector names the body widget, which gets that object name on the next line. A rule
    // without the name would also paint the labels, boxes and buttons inside it.
    w->setStyleSheet(QStringLiteral("QWidget#body { background: #000080; }"));
    w->setObjectName(QStringLiteral("body"));
    QFont f(QStringLiteral("Sans Serif"), 8);
    f.setBold(true);
    w->setFont(f);

    // Owned by the window as its Qt child. The catalogue is not bound yet; Form_Load does that, so
    // nothing may read records from it before then.
    Data1 = new dao::DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setConnect(QStringLiteral("Access"));
    Data1->setRecordSource(QStringLiteral("MUSIC"));

    auto combo = [&](const char *name) { return named(new QComboBox(w), name); };
    auto box = [&](const char *name) { return named(new QLineEdit(w), name); };
    auto button = [&](const char *name, const QString &text) { return named(new QPushButton(text, w), name); };
    const QString go = QStringLiteral("GO");

    Combo1 = combo("Combo1");
    Combo2 = combo("Combo2");
    Combo3 = combo("Combo3");
    Combo4 = combo("Combo4");
    Combo5 = combo("Combo5");
    Combo6 = combo("Combo6");
    Combo7 = combo("Combo7");
    Combo9 = combo("Combo9");
    Combo10 = combo("Combo10");
    Combo11 = combo("Combo11");
    Combo12 = combo("Combo12");
    Combo13 = combo("Combo13");
    Combo14 = combo("Combo14");
    txtSearch = box("txtSearch");
    txtReplace = box("txtReplace");
    txts3 = box("txts3");
    txts3b = box("txts3b");
    txtD = box("txtD");
    txtD->setToolTip(QStringLiteral("Put a word like \"The\" in here to be deleted out of a certain category or field"));
    txtMax = box("txtMax");
    // A starting value that the user can change; cmdCopy2_Click may also write another text back
    // into this box.
    txtMax->setText(QStringLiteral("255"));
    txtCut1 = box("txtCut1");
    txtcut2 = box("txtcut2");
    cmdCopy1 = button("cmdCopy1", go);
    cmdCopy2 = button("cmdCopy2", go);
    cmdGo1 = button("cmdGo1", go);
    cmdGO99 = button("cmdGO99", go);
    Command2 = button("Command2", go);
    Command3 = button("Command3", QStringLiteral("Click for More Info"));
    Command4 = button("Command4", go);
    Command6 = button("Command6", go);
    Command7 = button("Command7", QStringLiteral("Click for More Info"));
    Command8 = button("Command8", go);
    Command9 = button("Command9", QStringLiteral("Go"));
    cmdRemDups = button("cmdRemDups", go);
    cmdUpperLower = button("cmdUpperLower", go);

    // One row per line of controls, each as wide as its texts; headings and
    // warnings wrap, so the window stays narrower than the screen.
    for (QComboBox *c : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo9, Combo10, Combo11, Combo12,
                         Combo13, Combo14}) {
        // The width follows a fixed minimum of 12 characters instead of the longest item, so a
        // long category name cannot widen the whole window.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
    }
    auto *rows = new QVBoxLayout(w);
    // For texts that take a line of their own: wrapping lets them break when the window is narrow.
    auto wrapped = [&](QLabel *l) {
        l->setWordWrap(true);
        rows->addWidget(l);
    };
    // Puts the given controls side by side. The stretch at the end takes up the spare width, which
    // keeps them together on the left.
    auto row = [&](std::initializer_list<QWidget *> items) {
        auto *h = new QHBoxLayout;
        for (QWidget *item : items)
            h->addWidget(item);
        h->addStretch(1);
        rows->addLayout(h);
    };
    wrapped(label(w, QStringLiteral("************ MAKE A BACKUP COPY OF YOUR DATABASE BEFORE RUNNING ANY OF THESE ************"), "red"));
    wrapped(label(w, QStringLiteral("** THESE functions are provided AS IS - NO WARRANTY ON THESE FUNCTIONS - MAKE A BACKUP **"), "red"));
    rows->addWidget(line(w));
    row({heading(w, QStringLiteral("Make all my ID numbers the same length so printing and sorting works better")),
         Command3, Command2});
    row({heading(w, QStringLiteral("Add 0 or 00 to track numbers so that they sort better")), Command7, Command8});
    rows->addWidget(line(w));
    wrapped(heading(w, QStringLiteral("Copy data from one category to another (TEXT and TEXT/NUMBERS only for now)")));
    row({label(w, QStringLiteral("Take Data from")), Combo1, label(w, QStringLiteral("and")), Combo5, Combo2, cmdCopy1});
    rows->addWidget(line(w));
    wrapped(heading(w, QStringLiteral("Copy PART of the data from one category to another (with restrictions) TEXT and TEXT/NUMBERS for now")));
    row({label(w, QStringLiteral("Take Data from")), Combo3, label(w, QStringLiteral("and copy the data into")), Combo4});
    row({label(w, QStringLiteral("cut the new data off at a maximum length of ")), txtMax});
    row({label(w, QStringLiteral("Cut the data off at the first character matching this ")), txtCut1,
         label(w, QStringLiteral("OR")), txtcut2, cmdCopy2});
    rows->addWidget(line(w));
    row({label(w, QStringLiteral("Remove Duplicates within the database")), cmdRemDups});
    row({label(w, QStringLiteral("Remove spaces at front and back of titles and artists")), Command9});
    rows->addWidget(line(w));
    row({label(w, QStringLiteral("Search for")), txtSearch, label(w, QStringLiteral("Within")), Combo6,
         label(w, QStringLiteral("Change to")), txtReplace, cmdGo1});
    rows->addWidget(line(w));
    row({label(w, QStringLiteral("Search for")), txts3, label(w, QStringLiteral("Then Change the data within")), Combo13});
    row({label(w, QStringLiteral("Within")), Combo11, label(w, QStringLiteral("to")), txts3b, cmdGO99});
    rows->addWidget(line(w));
    row({heading(w, QStringLiteral("Change all words in this category")), Combo7, label(w, QStringLiteral("to")), Combo14,
         cmdUpperLower});
    rows->addWidget(line(w));
    row({label(w, QStringLiteral("DELETE ")), Combo10, label(w, QStringLiteral("OUT OF")), Combo9, Command4});
    row({label(w, QStringLiteral("DELETE ")), txtD, label(w, QStringLiteral("OUT OF")), Combo12, Command6});
    rows->addStretch(1);

    // Tab walks the rows from top to bottom, left to right, as they are seen.
    const QList<QWidget *> tabOrder{Command3, Command2, Command7, Command8, Combo1, Combo5, Combo2, cmdCopy1,
                                    Combo3, Combo4, txtMax, txtCut1, txtcut2, cmdCopy2, cmdRemDups, Command9,
                                    txtSearch, Combo6, txtReplace, cmdGo1, txts3, Combo13, Combo11, txts3b,
                                    cmdGO99, Combo7, Combo14, cmdUpperLower, Combo10, Combo9, Command4, txtD,
                                    Combo12, Command6};
    // setTabOrder links one pair at a time, so the chain is made from neighbours: items 0 and 1,
    // then 1 and 2, and so on. A new control has to be put into the list at its place on the
    // screen.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnufileexit = mnuFile->addAction(QStringLiteral("E&xit back to main screen"));
    mnufileexit->setObjectName(QStringLiteral("mnufileexit"));

    connect(cmdCopy1, &QPushButton::clicked, this, &frmCorrect::cmdCopy1_Click);
    connect(cmdCopy2, &QPushButton::clicked, this, &frmCorrect::cmdCopy2_Click);
    connect(cmdGo1, &QPushButton::clicked, this, &frmCorrect::cmdGo1_Click);
    connect(cmdGO99, &QPushButton::clicked, this, &frmCorrect::cmdGO99_Click);
    connect(Command2, &QPushButton::clicked, this, &frmCorrect::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmCorrect::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmCorrect::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &frmCorrect::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmCorrect::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmCorrect::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &frmCorrect::Command9_Click);
    connect(cmdRemDups, &QPushButton::clicked, this, &frmCorrect::cmdRemDups_Click);
    connect(cmdUpperLower, &QPushButton::clicked, this, &frmCorrect::cmdUpperLower_Click);
    connect(txtReplace, &QLineEdit::textChanged, this, &frmCorrect::txtReplace_Change);
    connect(mnufileexit, &QAction::triggered, this, &frmCorrect::mnufileexit_Click);
}

void frmCorrect::Form_Load()
{
    auto &st = state();
    // The control must know its catalogue before refresh() opens the records, so binding and
    // record source come first.
    bindToCatalog(*Data1);
    Data1->setRecordSource(QStringLiteral("MUSIC"));
    Data1->refresh();

    for (QComboBox *c : {Combo1, Combo2, Combo5, Combo9, Combo10, Combo11, Combo13, Combo12})
        c->clear();
    // The chosen text itself is what cmdCopy1_Click passes to copyWhole, so these words are values
    // as well as labels and cannot be reworded here alone.
    Combo5->addItems({QStringLiteral("replace"), QStringLiteral("add to front of"), QStringLiteral("add to end of")});
    // Added before the categories, so it is entry 0 of Combo1 and the one selected when the window
    // opens.
    Combo1->addItem(QStringLiteral("USER INPUT"));
    // Categories count from 1 to fieldcount. Eight boxes take every category, while Combo7,
    // Combo11 and Combo13 take only those whose type is the text "10"; the type is compared as a
    // string, not as a number.
    for (int i = 1; i <= st.fieldcount; ++i) {
        const QString &name = st.fieldname[i];
        for (QComboBox *c : {Combo1, Combo2, Combo3, Combo4, Combo6, Combo9, Combo10, Combo12})
            c->addItem(name);
        if (st.fieldtype[i] == QLatin1String("10")) {
            Combo11->addItem(name);
            Combo13->addItem(name);
            // Letter case is changed in Text categories only.
            Combo7->addItem(name);
        }
    }
    // Selects the first entry, or none (-1) where a box stayed empty, as Combo7 does in a
    // catalogue without a category of type "10". Combo14 is left out because it is filled and set
    // just below.
    for (QComboBox *c : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo9, Combo10, Combo11, Combo12,
                         Combo13})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    Combo14->clear();
    // changeCase receives the chosen text and not its position, so these words are values too.
    Combo14->addItems({QStringLiteral("Upper Lower Case"), QStringLiteral("ALL UPPER CASE"), QStringLiteral("all lower case")});
    Combo14->setCurrentIndex(0);
}

// The main window is brought back only when the unload is allowed to go on; a refused one leaves
// both windows as they are.
void frmCorrect::Form_Unload(int &cancel)
{
    if (LongRun::running()) {
        // A walk is still running: the window stays until it ends.
        cancel = 1;
        return;
    }
    mainWindow().showWindow();
}

void frmCorrect::mnufileexit_Click()
{
    // Checked here as well, so that the menu does not bring up the main window while an operation
    // is still walking the records.
    if (LongRun::running())
        return;
    mainWindow().showWindow();
    Forms::unload(this);
}

// Creates the operations at the first command and keeps them for the life of the window, so later
// calls do not look up the main window again. If the main window is not loaded at that first call,
// it throws and stores nothing, and the next command tries afresh.
BatchCorrections &frmCorrect::ops()
{
    if (!m_ops) {
        dao::DataControl *main = mainWindowData();
        if (!main)
            throw Error(err::ObjectVariableNotSet, QStringLiteral("Object variable or With block variable not set"));
        // m_ops is a member and Data1 a Qt child, so when the window is destroyed the operations
        // go before the data control they were given.
        m_ops = std::make_unique<BatchCorrections>(*main, *Data1);
    }
    return *m_ops;
}

// The common path of the GO buttons. The operation runs to its end inside this call, so the slots
// can read back their local variables right after it.
template <class F> void frmCorrect::run(F &&operation)
{
    if (LongRun::running())
        return;
    // Fetched before the long run starts, so an error from ops() leaves no run open behind it.
    BatchCorrections &o = ops();
    // The operations show the hourglass themselves, only while they walk:
    // their questions come first.
    LongRun run(this, LongRun::Pointer::AsIs);
    run.showInCaption();
    o.setProgress(&run.progress());
    // BatchCorrections outlives this call but the progress object belongs to the local run, so the
    // pointer must be taken back. Locals are destroyed in reverse order: detach clears it first,
    // then run ends, and this also holds when the operation throws.
    struct Detach {
        BatchCorrections &o;
        ~Detach() { o.setProgress(nullptr); }
    } detach{o};
    operation(o);
}

void frmCorrect::cmdCopy1_Click()
{
    run([&](BatchCorrections &o) { o.copyWhole(Combo1->currentText(), Combo5->currentText(), Combo2->currentText()); });
}

void frmCorrect::cmdCopy2_Click()
{
    run([&](BatchCorrections &o) {
        // The limit and the focus flag are locals that are read again after the call: whatever max
        // holds then goes back into the box, and a set flag puts the cursor there so the user can
        // correct the entry.
        QString max = txtMax->text();
        bool focus = false;
        o.copyPart(Combo3->currentText(), Combo4->currentText(), max, txtCut1->text(), txtcut2->text(), focus);
        txtMax->setText(max);
        if (focus)
            txtMax->setFocus();
    });
}

void frmCorrect::cmdGo1_Click()
{
    run([&](BatchCorrections &o) {
        QString replace = txtReplace->text();
        o.searchReplace(txtSearch->text(), Combo6->currentText(), replace);
        // Shows the replacement text as the operation left it. This fires textChanged too, but
        // txtReplace_Change is empty, so nothing else follows.
        txtReplace->setText(replace);
    });
}

void frmCorrect::cmdGO99_Click()
{
    run([&](BatchCorrections &o) {
        bool focus = false;
        // Combo11 is passed before Combo13, the reverse of their order on the screen. Both are
        // plain strings, so a swap would compile without complaint and exchange the two
        // categories.
        o.conditionalChange(txts3->text(), Combo11->currentText(), Combo13->currentText(), txts3b->text(), focus);
        if (focus)
            txts3->setFocus();
    });
}

void frmCorrect::Command2_Click()
{
    run([](BatchCorrections &o) { o.zeroFillIds(); });
}

void frmCorrect::Command3_Click()
{
    // Called on the class itself and not through run(), so the explanation needs neither the main
    // window's data nor a progress display.
    BatchCorrections::explainIdFill();
}

void frmCorrect::Command4_Click()
{
    // The text to delete comes first and the category to delete it from second, in the order the
    // row reads on the screen.
    run([&](BatchCorrections &o) { o.deleteCategoryText(Combo10->currentText(), Combo9->currentText()); });
}

void frmCorrect::Command6_Click()
{
    run([&](BatchCorrections &o) {
        // Works like the limit in cmdCopy2_Click: the word is shown again as the operation left
        // it, and the cursor returns to the box when the flag was set.
        QString word = txtD->text();
        bool focus = false;
        o.deleteWord(word, Combo12->currentText(), focus);
        txtD->setText(word);
        if (focus)
            txtD->setFocus();
    });
}

void frmCorrect::Command7_Click()
{
    BatchCorrections::explainTrackFill();
}

void frmCorrect::Command8_Click()
{
    run([](BatchCorrections &o) { o.zeroFillTracks(); });
}

void frmCorrect::Command9_Click()
{
    run([](BatchCorrections &o) { o.trimTitlesAndArtists(); });
}

void frmCorrect::cmdRemDups_Click()
{
    run([](BatchCorrections &o) { o.removeDuplicates(); });
}

void frmCorrect::cmdUpperLower_Click()
{
    run([&](BatchCorrections &o) { o.changeCase(Combo7->currentText(), Combo14->currentText()); });
}

} // namespace corvane
