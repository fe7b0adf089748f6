// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmMusic.h"

#include "app/ChooseCatalogue.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MenuWiring.h"
#include "playlists/DragImage.h"
#include "search/MusicSearch.h"
#include "search/SearchMenu.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace corvane {

namespace {

// Creates the widget as a child of parent, so Qt deletes it with the window, and stores it in the
// caller's member through the reference. The object name has a use at run time: applyRights finds
// buttons by it with findChild, so a renamed button no longer answers to the name the permission
// rights use.
template <class W> W *make(QWidget *parent, W *&member, const char *name)
{
    member = new W(parent);
    member->setObjectName(QString::fromUtf8(name));
    return member;
}

QLabel *label(QWidget *parent, QLabel *&member, const char *name, const char *text)
{
    make(parent, member, name);
    member->setText(QString::fromUtf8(text));
    return member;
}

// An ampersand in the text marks the Alt key of the button: "&Delete" shows as Delete and answers
// to Alt+D, so two captions should not mark the same letter.
QPushButton *button(QWidget *parent, QPushButton *&member, const char *name, const char *text)
{
    make(parent, member, name);
    member->setText(QString::fromUtf8(text));
    return member;
}

// A category box as wide as a category name usually is, whatever the
// longest name of the catalogue.
QComboBox *categoryBox(QWidget *parent, QComboBox *&member, const char *name)
{
    make(parent, member, name);
    member->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    member->setMinimumContentsLength(14);
    return member;
}

} // namespace

// The main window's narrow face: what the other windows and the parts of
// the program may use of it.
class frmMusic::Link final : public MainWindowLink {
public:
    // The window owns this object through m_link, so the reference is valid for as long as the
    // Link exists.
    explicit Link(frmMusic &w) : w(w) {}
    dao::DataControl &frmData() override { return *w.frmData; }
    dao::DataControl &data3() override { return *w.data3; }
    DBGrid &DBGrid1() override { return *w.DBGrid1; }
    void numbersongs() override { w.numbersongs(); }
    void selectSearchCategory(const QString &category) override
    {
        // Both flags count: the whole name must match, letter case included, so "artist" does not
        // select "Artist". findText answers -1 when no entry matches, and that becomes error 381
        // instead of leaving the previous category selected without a word.
        const int i = w.Combo1->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0)
            throw Error(381, QStringLiteral("Invalid property array index"));
        search::selectEntry(w.Combo1, i);
    }
    // Only fills box 1. The caller starts the search itself afterwards, with searchit or
    // searchButton.
    void setSearchText(const QString &box1) override { w.txtC->setText(box1); }
    void searchit() override { w.searchit(); }
    void searchWholeValue() override { w.m_search->search().searchWholeValue(); }
    void searchButton() override { w.Command4_Click(); }
    void listAllData() override { w.Command9_Click(); }
    QString gridCaption() const override { return kept().gridcaption; }
    void setHelpLine(const QString &text) override { w.lblHelp->setText(text); }
    // The lock word is also the lock state: empty means unlocked. It is read from kept(), so the
    // answer is the same before and after a reload of the window.
    bool controlsLocked() const override { return !kept().lockword.isEmpty(); }
    void showWindow() override { Forms::show(&w); }
    void hideWindow() override { Forms::hide(&w); }
    // Answers false when the window refused, as Form_QueryUnload does while the controls are
    // locked; the window is then still there.
    bool unloadWindow() override { return Forms::unload(&w); }
    bool isWindowLoaded() const override { return Forms::isLoaded(&w); }
    QWidget *window() override { return &w; }

private:
    frmMusic &w;
};

frmMusicKept &frmMusic::kept()
{
    return keptState<frmMusicKept>();
}

void frmMusic::registerAsMainWindow()
{
    // Neither lookup captures a window; each asks Forms at the time of the call, so a reload that
    // replaces frmMusic needs no new registration. Both answer null when Forms gives them no
    // window, and callers have to expect that.
    setMainWindowProvider({[]() -> MainWindowLink * {
                               frmMusic *w = Forms::find<frmMusic>();
                               return w ? &w->link() : nullptr;
                           },
                           []() -> MainWindowLink * {
                               frmMusic *w = Forms::get<frmMusic>();
                               return w ? &w->link() : nullptr;
                           }});
}

MainWindowLink &frmMusic::link()
{
    // m_link is filled in the constructor's initializer list, before any control or handler
    // exists, so there is no null case here.
    return *m_link;
}

// The order of the three calls matters: the controls are null until buildControls has run, and
// connectHandlers passes frmData straight to connect.
frmMusic::frmMusic() : m_link(std::make_unique<Link>(*this))
{
    setObjectName(QStringLiteral("frmMusic"));
    buildControls();
    buildMenus();
    connectHandlers();
}

// Defaulted here and not in the header because the header only declares Link and SearchMenu:
// unique_ptr must see the whole class to delete it.
frmMusic::~frmMusic() = default;

// Creates the widgets first, then the data controls and the grid bound to one of them, and the
// layouts last, since those take finished widgets. No tab order is set, so Qt's Tab key follows
// the order of creation: moving a line here also changes how the focus walks through the window.
void frmMusic::buildControls()
{
    QWidget *b = body();
    resize(960, 640);

    // The search area: the search row, the sort row, the buttons with the
    // count line, the help line; the grid takes the rest of the window. The
    // rows follow their texts, so every caption shows whole at any font.
    label(b, Label1, "Label1", "Search");
    categoryBox(b, Combo1, "Combo1");
    Combo1->setToolTip(QStringLiteral("Click the little arrow in this box to select the category to search data within"));
    label(b, Label4, "Label4", "for");
    make(b, txtC, "txtC");
    txtC->setToolTip(QStringLiteral(
        "Type the item you are searching for OR just part of it to find a song - Press ESC key to quickly delete the "
        "data in this box - put a * to list all items instead of blank ones only"));
    label(b, Label2, "Label2", "And");
    const QString secondFilterTip = QStringLiteral(
        "Click here to select a 2nd category to search with at the same time as the first (a 2nd filter)");
    categoryBox(b, Combo2, "Combo2");
    Combo2->setToolTip(secondFilterTip);
    make(b, Combo3, "Combo3");
    make(b, txtC2, "txtC2");
    txtC2->setToolTip(QStringLiteral("OPTIONAL: fill in only if you need more search options for this search "));

    label(b, Label3, "Label3", "Sort by:");
    categoryBox(b, Combo4, "Combo4");
    Combo4->setToolTip(secondFilterTip);
    categoryBox(b, Combo5, "Combo5");
    Combo5->setToolTip(secondFilterTip);
    // fillSortBoxes gives this box the same field names as Combo4, but it starts out hidden.
    Combo5->setVisible(false);
    button(b, Command4, "Command4", "Search");
    Command4->setToolTip(QStringLiteral("advanced search example: searchword* searches for items starting with "
                                        "searchword  *searchword searches items ending in searchword"));
    button(b, Command9, "Command9", "List ALL data");
    button(b, Command1, "Command1", "C&ustom Search");
    button(b, cmdrenum, "cmdrenum", "Re-Number");
    cmdrenum->setVisible(false);

    button(b, cmdDelete, "cmdDelete", "&Delete");
    cmdDelete->setToolTip(QStringLiteral(
        "This will DELETE from the database the ENTIRE LINE you have selected in the search grid below"));
    button(b, cmdRep, "cmdRep", "&Print/Export");
    button(b, cmdExit2, "cmdExit2", "&Exit");
    label(b, lblNumberSongs, "lblNumberSongs", "Total Number");
    make(b, List1, "List1");
    // Both limits come from the font, so the list grows with it: at a line height of 16 pixels it
    // is at most 64 pixels high, and it is never narrower than 24 average characters.
    List1->setMaximumHeight(List1->fontMetrics().height() * 4);
    List1->setMinimumWidth(List1->fontMetrics().averageCharWidth() * 24);
    make(b, img1, "img1");
    img1->setPixmap(playlists::dragImageIcon());
    img1->setVisible(false);
    label(b, lblHelp, "lblHelp", "");
    lblHelp->setWordWrap(true);

    dia1 = new CommonDialog(this);
    dia1->setObjectName(QStringLiteral("dia1"));

    frmData = new dao::DataControl(this);
    frmData->setObjectName(QStringLiteral("frmData"));
    // A starting value: Form_Load replaces it with the select statement in s.sql[0] before it
    // refreshes the control.
    frmData->setRecordSource(QStringLiteral("MUSIC"));
    data3 = new dao::DataControl(this);
    data3->setObjectName(QStringLiteral("data3"));
    Data2 = new dao::DataControl(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->setRecordSource(QStringLiteral("MUSIC"));
    Data2->setCaption(QStringLiteral("playlist"));

    make(b, DBGrid1, "DBGrid1");
    DBGrid1->setDataSource(frmData);
    // Both switches start on and the load narrows them: the permission flags, the grid lock and
    // the control lock can each turn them off.
    DBGrid1->setAllowUpdate(true);
    DBGrid1->setAllowDelete(true);

    auto *searchRow = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Combo1, Label4})
        searchRow->addWidget(w);
    // The two value boxes are the only items of this row with a stretch factor, 2 here and 1 for
    // txtC2. If the other controls leave 600 pixels, txtC gets about 400 and txtC2 about 200.
    searchRow->addWidget(txtC, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, Combo2, Combo3})
        searchRow->addWidget(w);
    searchRow->addWidget(txtC2, 1);

    auto *sortRow = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, Combo4, Combo5, Command4, Command9, Command1, cmdrenum})
        sortRow->addWidget(w);
    // The empty stretch at the end takes the spare width, so the sort boxes and buttons stay
    // together at the left.
    sortRow->addStretch(1);

    auto *buttonRow = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdDelete, cmdRep, cmdExit2})
        buttonRow->addWidget(w);
    buttonRow->addWidget(lblNumberSongs, 1);
    auto *leftOfList = new QVBoxLayout;
    leftOfList->addLayout(buttonRow);
    leftOfList->addWidget(lblHelp);
    auto *listRow = new QHBoxLayout;
    listRow->addLayout(leftOfList, 1);
    listRow->addWidget(img1, 0, Qt::AlignTop);
    listRow->addWidget(List1, 0, Qt::AlignTop);

    // Given b as its parent, this becomes the layout of the window's body. The rows added to it
    // become its children, so nothing here has to be deleted by hand.
    auto *all = new QVBoxLayout(b);
    all->addLayout(searchRow);
    all->addLayout(sortRow);
    all->addLayout(listRow);
    all->addWidget(DBGrid1, 1);
}

void frmMusic::connectHandlers()
{
    // frmData_Error answers through its reference parameter, so this connection has to stay a
    // direct one: a queued call would run too late for the sender to read response.
    connect(frmData, &dao::DataControl::error, this, &frmMusic::frmData_Error);
    connect(frmData, &dao::DataControl::reposition, this, &frmMusic::frmData_Reposition);
    // F1 anywhere in the window, whichever control has the focus.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        // Form_KeyDown takes the key by reference, which needs a variable and not the constant.
        int key = vbKeyF1;
        Form_KeyDown(key, 0);
    });
    connectSearchArea(); // frmMusicSearch.cpp
}

void frmMusic::Form_KeyDown(int &keyCode, int /*shift*/)
{
    if (keyCode == vbKeyF1)
        mnuHelpGeneral_Click();
}

void frmMusic::cmdExit2_Click()
{
    // The button takes the whole File > Exit path, so the record set is closed first and a refused
    // unload keeps the program running.
    mnufileexit_Click();
}

// Sorts the data control's errors into three kinds. A busy catalogue is told by toldCatalogueBusy
// and ends here, ItemNotFound passes without a message, and the rest is shown with text and
// number. UnrecognizedFormat also passes the second test, so the user gets two messages for it:
// the error, then the advice to open another file.
void frmMusic::frmData_Error(int dataErr, int &response)
{
    // A grid edit or delete that met another program's write: said once,
    // in the words every writer uses; the grid shows the stored value.
    if (toldCatalogueBusy(Error(dataErr, frmData->lastErrorText()))) {
        // The busy case is the only one that changes response; the other paths leave the value the
        // data control passed in.
        response = 0;
        return;
    }
    if (dataErr != dao::jeterr::ItemNotFound) {
        const QString text = frmData->lastErrorText();
        services().dialogs->msgBox(QStringLiteral("frmdata error ") + text + QLatin1Char(' ')
                                   + QString::number(dataErr));
    }
    if (dataErr == dao::jeterr::UnrecognizedFormat)
        services().dialogs->msgBox(
            QStringLiteral("please choose FILE and OPEN an Access 97 vornel software database "));
}

} // namespace corvane

namespace corvane {

void frmMusic::mnuHelpGeneral_Click()
{
    // Everything is caught, because an exception must not leave a slot and pass through Qt's event
    // loop.
    try {
        dia1->HelpFile = QStringLiteral("corvane.hlp");
        dia1->HelpCommand = cdlHelpFinder;
        dia1->ShowHelp();
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.mnuhelpgeneral.click"), e, 0, QStringLiteral("-"));
    }
}

// Lets the user choose a file and then reloads the whole window, so the new catalogue goes through
// the same Form_Load as the first one. An outcome other than Chosen leaves the window as it is.
void frmMusic::openAnotherCatalogue(bool endOnCancel)
{
    // The guard turns false once the window is gone. It is tested after each call that can run
    // events, before a member is touched again.
    FormGuard alive(this);
    Step at;
    try {
        at = 10;
        // readCategories may have hidden the grid for the catalogue that could not be used.
        DBGrid1->setVisible(true);
        at = 100;
        if (chooseCatalogueFile(endOnCancel) != CatalogueChoice::Chosen || !alive)
            return;
        at = 211;
        doEvents();
        doEvents();
        setHourglass(false);
        if (!alive)
            return;
        at = 212;
        // The reload unloads this very window, so a line added after it would need an alive test
        // before using a member.
        Forms::reload(this);
    } catch (...) {
        const Error e = currentError();
        setHourglass(false);
        reportError(QStringLiteral("frmmusic.MnuOpen.click"), e, at, QStringLiteral("-"));
    }
}

} // namespace corvane
