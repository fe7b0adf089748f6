// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/FDiscID.h"
#include "app/shared/OpenCatalog.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "audio/frmcdi.h"
#include "platform/cd/CdDriveControl.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "platform/ui/LongRun.h"
#include "platform/ui/Screen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Builds the CD window and connects its widgets to three helper objects that do the real work: a
// controller, an options object and an import run. Clicks go down to a method of one of these, and
// the controller's changed signal comes back up to showState, which copies the controller's ui
// record into the widgets. User edits are written straight into that same record, so it is the one
// place where the window's state lives. The helpers hold on to the CD control, so they are created
// after it and destroyed before it.
std::function<std::unique_ptr<cd::CdControl>()> &controlFactory()
{
    // A static inside the function is built on the first call, so it is ready however early a
    // caller asks. It is returned by reference, which lets setControlFactory assign to it.
    static std::function<std::unique_ptr<cd::CdControl>()> factory;
    return factory;
}

// Stores the new button in the member through the reference and also returns it, so one expression
// can create, name and place a button. The member is already set when that expression ends, which
// the constructor relies on when it disables CommandGetCddbInfo right after placing it.
QPushButton *button(QWidget *parent, QPushButton *&member, const char *name, const QString &caption)
{
    member = new QPushButton(caption, parent);
    member->setObjectName(QString::fromLatin1(name));
    return member;
}

QLineEdit *box(QWidget *parent, QLineEdit *&member, const char *name)
{
    member = new QLineEdit(parent);
    member->setObjectName(QString::fromLatin1(name));
    return member;
}

QCheckBox *check(QWidget *parent, QCheckBox *&member, const char *name, const QString &caption)
{
    member = new QCheckBox(caption, parent);
    member->setObjectName(QString::fromLatin1(name));
    return member;
}

// The menu creates and owns the action; the member is only a pointer to it.
QAction *item(QMenu *menu, QAction *&member, const char *name, const QString &caption)
{
    member = menu->addAction(caption);
    member->setObjectName(QString::fromLatin1(name));
    return member;
}

// The member receives the action that stands for the menu in the bar, not the menu itself, and the
// object name goes on that action. The returned menu is what the caller adds entries to.
QMenu *menu(QMenuBar *bar, QAction *&member, const char *name, const QString &caption)
{
    QMenu *m = bar->addMenu(caption);
    member = m->menuAction();
    member->setObjectName(QString::fromLatin1(name));
    return m;
}

// What the CD window keeps for the whole run of the program: the proxy of
// the CD database as the user typed it.
struct FDiscIDKept {
    audio::CDProxyValues proxy;
};

} // namespace

CDLevelMeter::CDLevelMeter(QWidget *parent) : QWidget(parent)
{
    // At the minimum height of 16 each bar is still 16 / 2 - 2 = 6 pixels high.
    setMinimumSize(80, 16);
}

// Levels are fractions of the full width and are clamped here, so 1.4 is kept as 1.0 and -0.2 as
// 0. The repaint is only scheduled, so several levels arriving before the next paint cost one
// drawing.
void CDLevelMeter::setLevels(double left, double right)
{
    m_left = qBound(0.0, left, 1.0);
    m_right = qBound(0.0, right, 1.0);
    update();
}

void CDLevelMeter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // Each channel gets one half, less a black row above and below its bar. With a size of 120 by
    // 24, half is 12: the left bar covers rows 1 to 10, the right one rows 13 to 22, and a level
    // of 0.5 is 60 pixels long.
    const int half = height() / 2;
    p.fillRect(QRect(0, 1, int(width() * m_left), half - 2), QColor(0, 200, 0));
    p.fillRect(QRect(0, half + 1, int(width() * m_right), half - 2), QColor(0, 200, 0));
}

void openCdWindow()
{
    // The main window is hidden only after the show has succeeded; done the other way round, a
    // load that closes this window would leave the user with neither.
    if (Forms::show<FDiscID>()) {
        if (MainWindowLink *main = loadedMainWindow())
            main->hideWindow();
    }
}

// The factory is read once, in the constructor, so a window that is already open keeps the control
// it has.
void FDiscID::setControlFactory(std::function<std::unique_ptr<cd::CdControl>()> factory)
{
    controlFactory() = std::move(factory);
}

// The order matters here. The helpers come first because widgets and handlers below take captions
// and references from them, and the connections follow once the widgets exist. The
// application-wide event filter is installed last, when everything that eventFilter touches is in
// place.
FDiscID::FDiscID()
{
    setObjectName(QStringLiteral("FDiscID"));
    setWindowTitle(audio::kCdWindowCaption);
    // The first pair of parentheses fetches the stored function and the second one runs it. A
    // factory has to return an object, because the next line dereferences the result.
    m_control = controlFactory() ? controlFactory()() : std::make_unique<cd::CdDriveControl>();
    m_controller = std::make_unique<audio::CDWindowController>(*m_control);
    // Gives the controller a way to let window events run without knowing the window. Handlers of
    // this class can therefore be entered while a controller call is still in progress.
    m_controller->yield = [] { doEvents(); };
    m_options = std::make_unique<audio::CDWindowOptions>(*m_control, m_settings, keptState<FDiscIDKept>().proxy);

    QMenuBar *bar = menuBar();
    QMenu *file = menu(bar, mnuFile, "mnuFile", QStringLiteral("&File"));
    item(file, mnuExitBack, "mnuExitBack", QStringLiteral("E&xit back to main screen"));
    QMenu *first = menu(bar, mnufirsttime, "mnufirsttime", QStringLiteral("&First Time Run Options"));
    item(first, mnumatchcategories, "mnumatchcategories", QStringLiteral("Setup/Match my Database Categories "));
    QMenu *other = menu(bar, mnuOther, "mnuOther", QStringLiteral("Other Settings"));
    item(other, mnuOtherOpencd, "mnuOtherOpencd", QStringLiteral("Auto Open CDROM door"));
    item(other, mnuOtherID, "mnuOtherID", QStringLiteral("Let the computer pick an ID number each CD"));
    item(other, mnuOtherProxy, "mnuOtherProxy", QStringLiteral("Connect Thru Proxy Server"));
    QMenu *help = menu(bar, mnuHelp, "mnuHelp", QStringLiteral("&Help"));
    item(help, mnuonetime, "mnuonetime", QStringLiteral("Match your categories (1 time) to the database"));
    item(help, mnuHelpCDPLAY, "mnuHelpCDPLAY", QStringLiteral("How to stop AUTO-PLAY when I put in a CD"));
    item(help, mnuViewImport, "mnuViewImport", QStringLiteral("View Import Specification Data"));
    item(help, mnuhelpstring, "mnuhelpstring", QStringLiteral("View Internet return string data"));
    item(help, mnuHelpClear, "mnuHelpClear", QStringLiteral("Clear ALL questions to ask when entering entire CD"));

    QWidget *b = body();
    auto *layout = new QVBoxLayout(b);
    auto *top = new QGridLayout;
    layout->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("Select CD DRIVE"), b), 0, 0);
    ComboCDPlayers = new QComboBox(b);
    ComboCDPlayers->setObjectName(QStringLiteral("ComboCDPlayers"));
    top->addWidget(ComboCDPlayers, 0, 1, 1, 3);
    top->addWidget(button(b, btnCalc, "btnCalc", QStringLiteral("Get Track Listings")), 1, 0);
    top->addWidget(button(b, CommandFillTracksList, "CommandFillTracksList", QStringLiteral("Refresh tracks list")), 1,
                   1);
    top->addWidget(
        button(b, CommandGetCddbInfo, "CommandGetCddbInfo", QStringLiteral("Retrieve album info from database server")),
        1, 2, 1, 2);
    // Off until showState copies albumButtonEnabled from the controller.
    CommandGetCddbInfo->setEnabled(false);
    top->addWidget(button(b, CmdManualLookupCDDB, "CmdManualLookupCDDB", QStringLiteral("Manual Lookup")), 0, 4);
    // The add step's message sends the user to this button.
    top->addWidget(button(b, cmdFields, "cmdFields", QStringLiteral("Match my Categories")), 1, 4);
    cmdFields->setToolTip(QStringLiteral("Used for matching up your categories to the internet database"));

    lblwait = new QLabel(m_controller->ui.waitCaption, b);
    lblwait->setObjectName(QStringLiteral("lblwait"));
    lblwait->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblwait->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so its mouse release is picked up in eventFilter.
    lblwait->installEventFilter(this);
    lblwait->hide();
    layout->addWidget(lblwait);

    lblLookup = new QLabel(audio::kCddbLookupRunning, b);
    lblLookup->setObjectName(QStringLiteral("lblLookup"));
    lblLookup->hide();
    layout->addWidget(lblLookup);

    listbox1 = new QListWidget(b);
    listbox1->setObjectName(QStringLiteral("listbox1"));
    // A fixed-width font keeps the characters of different rows in line under each other.
    listbox1->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    layout->addWidget(listbox1, 1);

    auto *album = new QGridLayout;
    layout->addLayout(album);
    // The table holds the addresses of the members, because the members themselves are still null
    // here; box fills each one through its address. The names below must stay in the same order.
    const std::pair<const char *, QLineEdit **> fields[] = {{"Artist", &txtartist},
                                                            {"Album Title", &txtalbumtitle},
                                                            {"Genre/Type of Music", &txtGenre},
                                                            {"Year", &txtYear}};
    const char *names[] = {"txtartist", "txtalbumtitle", "txtGenre", "txtYear"};
    for (int i = 0; i < 4; ++i) {
        // Two label and box pairs fit in a row. For i = 3 the row is 3 / 2 = 1 and the label
        // column is (3 % 2) * 2 = 2, so the Year box lands in column 3.
        album->addWidget(new QLabel(QString::fromLatin1(fields[i].first), b), i / 2, (i % 2) * 2);
        album->addWidget(box(b, *fields[i].second, names[i]), i / 2, (i % 2) * 2 + 1);
    }

    auto *player = new QHBoxLayout;
    layout->addLayout(player);
    player->addWidget(button(b, CommandPlay, "CommandPlay", QStringLiteral("Play")));
    player->addWidget(button(b, CommandStop, "CommandStop", QStringLiteral("Stop")));
    player->addWidget(button(b, CommandOpenDoor, "CommandOpenDoor", QStringLiteral("Open door")));
    player->addWidget(button(b, CommandCloseDoor, "CommandCloseDoor", QStringLiteral("Close door")));
    PictureVUMeter = new CDLevelMeter(b);
    PictureVUMeter->setObjectName(QStringLiteral("PictureVUMeter"));
    player->addWidget(PictureVUMeter, 1);

    auto *checks = new QHBoxLayout;
    layout->addLayout(checks);
    checks->addWidget(check(b, chkDup, "chkDup", QStringLiteral("Warn me if I have this ID used already")));
    checks->addWidget(check(b, chkArt, "chkArt", QStringLiteral("Default Artist is the same for ENTIRE CD")));
    checks->addWidget(
        check(b, chkorder, "chkorder", QStringLiteral("Various artists: the artist follows the = in each title")));
    checks->addStretch(1);

    auto *adding = new QHBoxLayout;
    layout->addLayout(adding);
    adding->addWidget(button(b, cmdAdd, "cmdAdd", QStringLiteral("Add this to my database")));
    adding->addWidget(button(b, cmdDelete, "cmdDelete", QStringLiteral("Delete Selected Track Above")));
    adding->addStretch(1);
    // The stop step's own button is never shown; Esc, the waiting notice
    // and the exit menu run it.
    Command1 = new QPushButton(QStringLiteral("STOP"), b);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->hide();

    txtStart = new QLineEdit(b);
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtStart->hide();

    // A child of the window, so Qt deletes it. It has no data until Form_Load's bindData step
    // connects it to the catalogue.
    Data1 = new dao::DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    resize(720, 560);

    connect(mnuExitBack, &QAction::triggered, this, &FDiscID::mnuExitBack_Click);
    connect(mnumatchcategories, &QAction::triggered, this, &FDiscID::mnumatchcategories_Click);
    connect(mnuOtherOpencd, &QAction::triggered, this, &FDiscID::mnuOtherOpencd_Click);
    connect(mnuOtherID, &QAction::triggered, this, &FDiscID::mnuOtherID_Click);
    connect(mnuOtherProxy, &QAction::triggered, this, &FDiscID::mnuOtherProxy_Click);
    connect(mnuonetime, &QAction::triggered, this, &FDiscID::mnuonetime_Click);
    connect(mnuHelpCDPLAY, &QAction::triggered, this, &FDiscID::mnuHelpCDPLAY_Click);
    connect(mnuViewImport, &QAction::triggered, this, &FDiscID::mnuViewImport_Click);
    connect(mnuhelpstring, &QAction::triggered, this, &FDiscID::mnuhelpstring_Click);
    connect(mnuHelpClear, &QAction::triggered, this, &FDiscID::mnuHelpClear_Click);
    connect(CmdManualLookupCDDB, &QPushButton::clicked, this, &FDiscID::CmdManualLookupCDDB_Click);
    connect(cmdFields, &QPushButton::clicked, this, &FDiscID::cmdFields_Click);
    // The activated signal comes only from a choice by the user, so setting the index in showState
    // does not choose the drive again. The lambda drops the index argument, which the handler does
    // not take.
    connect(ComboCDPlayers, &QComboBox::activated, this, [this] { ComboCDPlayers_Click(); });
    connect(CommandFillTracksList, &QPushButton::clicked, this, &FDiscID::CommandFillTracksList_Click);
    connect(CommandGetCddbInfo, &QPushButton::clicked, this, &FDiscID::CommandGetCddbInfo_Click);
    connect(CommandOpenDoor, &QPushButton::clicked, this, &FDiscID::CommandOpenDoor_Click);
    connect(CommandCloseDoor, &QPushButton::clicked, this, &FDiscID::CommandCloseDoor_Click);
    connect(CommandPlay, &QPushButton::clicked, this, &FDiscID::CommandPlay_Click);
    connect(CommandStop, &QPushButton::clicked, this, &FDiscID::CommandStop_Click);
    connect(btnCalc, &QPushButton::clicked, this, &FDiscID::btnCalc_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &FDiscID::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &FDiscID::cmdDelete_Click);
    connect(Command1, &QPushButton::clicked, this, &FDiscID::Command1_Click);
    connect(m_controller.get(), &audio::CDWindowController::changed, this, &FDiscID::showState);
    // What the user changes goes straight into the controller's state, so an
    // event that shows the state again never undoes it.
    audio::CDWindowControls &ui = m_controller->ui;
    // This signal also fires when code changes the list. Without the m_showing test, the clear in
    // showState would write -1 into ui.track, and the setCurrentRow after it would select nothing.
    connect(listbox1, &QListWidget::currentRowChanged, this, [this, &ui](int row) {
        if (!m_showing)
            ui.track = row;
    });
    // The textEdited signal is sent for typing but not for setText, so these four need no
    // m_showing test.
    connect(txtartist, &QLineEdit::textEdited, this, [&ui](const QString &t) { ui.artist = t; });
    connect(txtalbumtitle, &QLineEdit::textEdited, this, [&ui](const QString &t) { ui.album = t; });
    connect(txtGenre, &QLineEdit::textEdited, this, [&ui](const QString &t) { ui.genre = t; });
    connect(txtYear, &QLineEdit::textEdited, this, [&ui](const QString &t) { ui.year = t; });
    // The clicked signal is likewise not sent by setChecked, so only the user's own clicks are
    // written back.
    connect(chkDup, &QCheckBox::clicked, this, [&ui](bool on) { ui.dupChecked = on; });
    connect(chkArt, &QCheckBox::clicked, this, [&ui](bool on) { ui.artistChecked = on; });
    connect(chkorder, &QCheckBox::clicked, this, [&ui](bool on) { ui.orderChecked = on; });
    connect(m_controller.get(), &audio::CDWindowController::levelChanged, PictureVUMeter, &CDLevelMeter::setLevels);
    // The window sees keys before its controls (Esc stops a wait).
    qApp->installEventFilter(this);
}

// The widgets and Data1 are child objects that the base class deletes after this body, so the
// import run, which was given a reference to Data1, is gone before Data1 is.
FDiscID::~FDiscID()
{
    // The add and the commands refer to the controller, which refers to the
    // control: they go first.
    m_run.reset();
    m_options.reset();
    m_controller.reset();
}

// Serves two installations: on the waiting label and on the whole application. Through the second
// one it sees events of other windows too, so each branch has to check whose event it is.
bool FDiscID::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblwait && event->type() == QEvent::MouseButtonRelease) {
        lblwait_Click();
        // The application's filters run before those of the object. Returning true ends the event
        // there, so the label's own filter does not cancel a second time.
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // A key press can also be delivered to objects that are not widgets, such as the native
        // window object; the cast gives null for those. The window test leaves Esc alone when it
        // is meant for a dialog or another form.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this && isActiveWindow())
            Command1_Click(); // the key goes on to the control
    }
    return Form::eventFilter(watched, event);
}

// Shows what the controller holds; what the user changes goes back into it
// as it happens (see the constructor).
void FDiscID::showState()
{
    // Setting widgets sends signals, and a call that comes back here through one of them returns
    // at once. The list's row handler reads the same flag to tell these changes from the user's.
    if (m_showing)
        return;
    m_showing = true;
    const audio::CDWindowControls &ui = m_controller->ui;
    setWindowTitle(ui.caption);
    if (ComboCDPlayers->count() != ui.drives.size()) {
        ComboCDPlayers->clear();
        ComboCDPlayers->addItems(ui.drives);
    }
    ComboCDPlayers->setCurrentIndex(ui.drive);
    // The rows are read back and compared first, so a change elsewhere, such as a new waiting
    // caption, does not rebuild the list and lose its scroll position.
    QStringList shown;
    for (int i = 0; i < listbox1->count(); ++i)
        shown << listbox1->item(i)->text();
    if (shown != ui.tracks) {
        listbox1->clear();
        listbox1->addItems(ui.tracks);
    }
    // A track of -1 means that no row is selected. It is set after any refill, because clearing
    // the list drops the current row.
    listbox1->setCurrentRow(ui.track);
    lblwait->setVisible(ui.waitVisible);
    lblwait->setText(ui.waitCaption);
    lblLookup->setVisible(ui.lookupVisible);
    cmdAdd->setVisible(ui.addVisible);
    cmdDelete->setVisible(ui.deleteVisible);
    CommandGetCddbInfo->setEnabled(ui.albumButtonEnabled);
    Command1->setVisible(ui.stopVisible);
    txtStart->setText(ui.startText);
    txtartist->setText(ui.artist);
    txtalbumtitle->setText(ui.album);
    txtGenre->setText(ui.genre);
    txtYear->setText(ui.year);
    chkDup->setChecked(ui.dupChecked);
    chkArt->setChecked(ui.artistChecked);
    chkorder->setChecked(ui.orderChecked);
    if (!ui.busyPointer)
        unsetCursor();
    m_showing = false;
}

// Fills a record of callbacks and values, and hands it to the controller's load. The order in
// which they are set here is not the order in which they run; that is up to load.
void FDiscID::Form_Load()
{
    // Taken before load, because the steps show windows and this form may be gone by the time load
    // returns.
    FormGuard alive(this);
    audio::CDLoadSteps steps;
    steps.showWindow = [this] {
        centreOnScreen(this);
        Forms::show(this);
    };
    steps.readProxySettings = [this] { m_options->readProxySettings(); };
    steps.importSpecPath = state().catalogFile(audio::kCdImportSuffix);
    steps.readDelimiters = [this] { m_options->delimiter(); };
    steps.readCounter = [this] { m_options->readCounter(); };
    steps.counterError = audio::CDWindowOptions::counterErrorMessage();
    steps.showMatching = [] { Forms::show<frmcdi>(); };
    // The manual entry window is found by its object name, so its class is not needed here. When
    // it is not loaded, nothing happens.
    steps.closeManualEntry = [] {
        for (Form *f : Forms::loaded()) {
            if (f->objectName() == QLatin1String("frmAdd"))
                Forms::unload(f);
        }
    };
    // The database and the table name are set before the refresh, which works with both.
    steps.bindData = [this] {
        bindToCatalog(*Data1);
        Data1->setRecordSource(QStringLiteral("music"));
        Data1->refresh();
    };
    const audio::CDWindowController::LoadEnd end = m_controller->load(steps);
    // The guard is tested first: a window that was closed during the load must not be unloaded
    // again.
    if (alive && end == audio::CDWindowController::LoadEnd::CloseWindow)
        Forms::unload(this);
}

// The import run works on the controller and on Data1, both owned by this window, so closing is
// refused while it is active. The run object stays after it ends and is null before the first add,
// hence both tests.
void FDiscID::Form_QueryUnload(int &cancel, int /*unloadMode*/)
{
    if (!m_run || !m_run->active())
        return;
    say(QStringLiteral("Please wait: the CD's tracks are still being added to the catalogue."));
    cancel = 1;
}

// An error while showing the main window is reported and goes no further. The cancel argument is
// left untouched, so it does not keep this window open.
void FDiscID::Form_Unload(int & /*cancel*/)
{
    // Playback and the door are left as they are.
    try {
        showMainWindow();
    } catch (const Error &e) {
        say(e.description());
    }
}

void FDiscID::ComboCDPlayers_Click()
{
    // The index counts into ui.drives, from which showState filled the box.
    m_controller->chooseDrive(ComboCDPlayers->currentIndex());
}

void FDiscID::CommandFillTracksList_Click()
{
    m_controller->refreshTracks();
}

void FDiscID::CommandGetCddbInfo_Click()
{
    m_controller->requestAlbum();
}

void FDiscID::CommandOpenDoor_Click()
{
    m_controller->openDoor();
}

void FDiscID::CommandCloseDoor_Click()
{
    m_controller->closeDoor();
}

void FDiscID::CommandPlay_Click()
{
    m_controller->play();
}

void FDiscID::CommandStop_Click()
{
    m_controller->stopPlaying();
}

void FDiscID::btnCalc_Click()
{
    m_controller->resetForNewCd();
}

// Removes the row from the controller's list, not from the widget; showState then finds that the
// two differ and refills the widget. Nothing in the catalogue is touched.
void FDiscID::cmdDelete_Click()
{
    audio::CDWindowControls &ui = m_controller->ui;
    if (ui.track < 0 || ui.track >= ui.tracks.size())
        return;
    ui.tracks.removeAt(ui.track);
    // Keeps the selection on the row that moves up, or on the new last one. With 10 tracks,
    // deleting index 3 leaves 3 selected and deleting index 9 gives min(9, 8) = 8. Deleting the
    // only track gives -1, no selection.
    ui.track = qMin(ui.track, int(ui.tracks.size()) - 1);
    showState();
}

void FDiscID::cmdAdd_Click()
{
    // Has to come before m_run is replaced: a second click during a run would otherwise destroy
    // the run object that is still working.
    if (LongRun::refuse())
        return;
    FormGuard alive(this);
    // The run asks its questions itself; the hourglass is not shown over
    // them.
    LongRun run(this, LongRun::Pointer::AsIs);
    // Kept in a member rather than a local variable so that Form_QueryUnload can ask whether it is
    // active.
    m_run = std::make_unique<audio::CDImportRun>(*m_controller, m_settings, *Data1);
    m_run->run(run.progress());
    if (alive)
        showState();
}

// Takes a pointer to a member function and calls it on m_options, so every command passes the same
// test. The options and the import run were both given m_settings, which is why a command has to
// wait for the run to end.
void FDiscID::command(void (audio::CDWindowOptions::*run)())
{
    if (LongRun::refuse(QStringLiteral("Please wait: the CD's tracks are still being added to the catalogue.")))
        return;
    ((*m_options).*run)();
}

void FDiscID::cmdFields_Click()
{
    // The matching window hides this one; leaving it shows this one again.
    Forms::show<frmcdi>();
}

// Both this entry and mnuonetime lead to the button's handler, so the matching window is opened in
// one place.
void FDiscID::mnumatchcategories_Click()
{
    cmdFields_Click();
}

void FDiscID::mnuonetime_Click()
{
    cmdFields_Click();
}

void FDiscID::mnuOtherOpencd_Click()
{
    command(&audio::CDWindowOptions::autoOpenDoor);
}

void FDiscID::mnuOtherID_Click()
{
    command(&audio::CDWindowOptions::automaticIds);
}

void FDiscID::mnuOtherProxy_Click()
{
    command(&audio::CDWindowOptions::proxySettings);
}

void FDiscID::mnuHelpCDPLAY_Click()
{
    command(&audio::CDWindowOptions::autoPlayAdvice);
}

void FDiscID::mnuViewImport_Click()
{
    command(&audio::CDWindowOptions::viewImportSpec);
}

void FDiscID::mnuhelpstring_Click()
{
    command(&audio::CDWindowOptions::supportDump);
}

void FDiscID::mnuHelpClear_Click()
{
    command(&audio::CDWindowOptions::clearQuestions);
}

// A button rather than a menu entry, but it goes through the same test and is refused during an
// add as well.
void FDiscID::CmdManualLookupCDDB_Click()
{
    command(&audio::CDWindowOptions::manualLookup);
}

// Esc leads here whether or not something is running, so it is left to the controller to find out
// if there is a step to stop.
void FDiscID::Command1_Click()
{
    m_controller->stopStep();
}

void FDiscID::lblwait_Click()
{
    m_controller->cancelWait();
}

// Asks for the stop first and then lets events run twice, so that what is already queued is
// handled before the window goes.
void FDiscID::mnuExitBack_Click()
{
    FormGuard alive(this);
    Command1_Click();
    doEvents();
    doEvents();
    // One of those events may have closed this window, and then no member may be used any more.
    if (!alive)
        return;
    showMainWindow();
    Forms::unload(this);
}

void FDiscID::filltracks()
{
    m_controller->fillDiscTracks();
}

void FDiscID::fillcddbtracks(int drive)
{
    m_controller->fillDatabaseTracks(drive);
}

} // namespace corvane
