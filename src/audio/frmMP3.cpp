// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/frmMP3.h"
#include "app/shared/OpenCatalog.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "audio/AudioImportLog.h"
#include "audio/frmMP3i.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/ui/LongRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Combo3 shows these captions, and the caption chosen is itself what the search is given as its
// file type, so a change of wording here changes that value too. The first one is preselected on
// load.
const char *const kTypes[] = {"Type of file to import:MP3", "Type of file to import:ANY",
                              "Type of file to import:CUSTOM (you create)", "Type of file to import:WAV"};

// Shown on both the "Disk ID = " label and its text box, so that hovering over either explains the
// field.
const char *const kIdTip =
    "Used if you have tracks on a CDROM that you want to ID just that media to be able to find it again like MPC-001";

QLabel *label(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Creates the widget, stores it in the member passed by reference and gives it its object name.
// The caption becomes the text of buttons, line edits and labels; for a line edit that is its
// starting content. Other widget types have no setText, so the choice must be made at compile
// time, and a caption passed for them is ignored.
template <class T> T *control(QWidget *parent, T *&member, const char *name, const QString &caption = {})
{
    member = new T(parent);
    member->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QAbstractButton, T>)
        member->setText(caption);
    else if constexpr (std::is_same_v<T, QLineEdit> || std::is_same_v<T, QLabel>)
        member->setText(caption);
    return member;
}

// The mounted file system that holds a folder (the longest root that starts it).
QString driveOf(const QString &path)
{
    // Starting from "/" gives an answer even when no mounted root matches.
    QString best = QStringLiteral("/");
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        // The root is compared with a closing slash, so that /mnt/a does not claim /mnt/ab/x. "/"
        // already ends in one and gets no second. For /mnt/music/x with the roots /, /mnt and
        // /mnt/music, the last wins with 10 characters against 4 and 1.
        if ((path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')))
            && root.size() > best.size())
            best = root;
    }
    return best;
}

} // namespace

// Builds the widgets and connections only; the catalogue, the file types and the starting folder
// come in Form_Load. Each connected handler is a plain public method without arguments, so the
// lambdas drop what the signals carry.
frmMP3::frmMP3()
{
    setObjectName(QStringLiteral("frmMP3"));
    setWindowTitle(QStringLiteral("MP3 WAV or other types - Add/import track listings 1.02"));
    buildMenus();
    QWidget *b = body();
    auto *outer = new QVBoxLayout(b);

    outer->addWidget(label(b, QStringLiteral("STEP 1")));
    auto *where = new QHBoxLayout;
    auto *lists = new QVBoxLayout;
    control(b, drv1, "drv1");
    lists->addWidget(drv1);
    control(b, dir1, "dir1");
    dir1->setToolTip(QStringLiteral("DBL-CLICK to select a folder or sub folder"));
    m_folders = new QFileSystemModel(this);
    // Folders only: the files themselves are never shown in the tree, they come up in List1
    // through listFile.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QStringLiteral("/"));
    dir1->setModel(m_folders);
    // The tree reads its folders in the background: as the folders on the
    // way to the chosen one come in, it is shown again.
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this](const QString &loaded) {
        // Only a folder on the way to the chosen one matters. With /srv/audio/new chosen, loading
        // /srv or /srv/audio reveals it again, while /srv/video does not. The root needs its own
        // test, because "/" plus a slash gives "//", which no cleaned path starts with.
        if (!m_dir1Path.isEmpty() && (m_dir1Path == loaded || m_dir1Path.startsWith(loaded + u'/') || loaded == u'/'))
            revealDir1();
    });
    // Leaves just the name column. The column count comes from the model, and the view can hide
    // columns only once the model is set.
    for (int c = 1; c < m_folders->columnCount(); ++c)
        dir1->hideColumn(c);
    dir1->setHeaderHidden(true);
    lists->addWidget(dir1, 1);
    where->addLayout(lists, 1);

    auto *choices = new QVBoxLayout;
    control(b, Combo3, "Combo3");
    Combo3->setEditable(false);
    Combo3->setToolTip(
        QStringLiteral("Select File Type: CDA are usually regular tracks on an audio CD.  WAV are usually "
                       "on your hard drive as regular audio tracks."));
    choices->addWidget(Combo3);
    control(b, chkSubDir, "chkSubDir", QStringLiteral("Include Sub Directories"));
    chkSubDir->setChecked(true);
    chkSubDir->setToolTip(
        QStringLiteral("Click here to include sub directories under the FOLDER you have selected above"));
    choices->addWidget(chkSubDir);
    auto *idRow = new QHBoxLayout;
    QLabel *idLabel = label(b, QStringLiteral("Disk ID = "));
    idLabel->setToolTip(QString::fromLatin1(kIdTip));
    idRow->addWidget(idLabel);
    control(b, txtID, "txtID");
    txtID->setToolTip(QString::fromLatin1(kIdTip));
    idRow->addWidget(txtID);
    choices->addLayout(idRow);
    control(b, chkTrack, "chkTrack",
            QStringLiteral("Append Track # to ID above like ID-001   (usually when importing only CDR media)"));
    choices->addWidget(chkTrack);
    control(b, cmdAddimportAll, "cmdAddimportAll", QStringLiteral("Start finding songs from the above location"));
    cmdAddimportAll->setToolTip(QStringLiteral("Click here to select the folders with files to select for import"));
    choices->addWidget(cmdAddimportAll);
    control(b, cmdStopImporting, "cmdStopImporting", QStringLiteral("STOP SEARCHING FOLDERS"));
    // Stays hidden until setSearching(true) shows it in place of an enabled start button.
    cmdStopImporting->hide();
    choices->addWidget(cmdStopImporting);
    choices->addStretch();
    where->addLayout(choices, 1);
    outer->addLayout(where, 2);

    control(b, txtdata, "txtdata", QStringLiteral("Status:Idle - Choose folder above"));
    outer->addWidget(txtdata);
    control(b, List1, "List1");
    outer->addWidget(List1, 2);
    // Must come before the connections below: cmdSTOP, cmdMatchCategories, cmdHelp2, FinalImport
    // and txtDelim are created in buildSteps and are null until then.
    outer->addWidget(buildSteps(b));
    resize(820, 760);

    connect(cmdAddimportAll, &QPushButton::clicked, this, [this] { cmdAddimportAll_Click(); });
    connect(cmdStopImporting, &QPushButton::clicked, this, [this] { cmdStopImporting_Click(); });
    connect(cmdSTOP, &QPushButton::clicked, this, [this] { cmdSTOP_Click(); });
    connect(cmdMatchCategories, &QPushButton::clicked, this, [this] { cmdMatchCategories_Click(); });
    connect(cmdHelp2, &QPushButton::clicked, this, [this] { cmdHelp2_Click(); });
    connect(FinalImport, &QPushButton::clicked, this, [this] { FinalImport_Click(); });
    // The activated signal is sent only for a choice by the user. setDir1Path clears and refills
    // this list itself; with a signal for every index change, that refill would call drv1_Change,
    // which calls setDir1Path again.
    connect(drv1, &QComboBox::activated, this, [this] { drv1_Change(); });
    connect(dir1, &QTreeView::doubleClicked, this, [this] { dir1_DblClick(); });
    // Sent when the box loses the focus and also when Return is pressed in it.
    connect(txtDelim, &QLineEdit::editingFinished, this, [this] { txtDelim_LostFocus(); });
}

frmMP3::~frmMP3() = default;

// Builds the frame with STEPs 2 to 4 and returns it for the outer layout. The frame begins hidden
// and appears through showSteps. Its controls have it as their parent, so they show, hide and are
// destroyed with it.
QWidget *frmMP3::buildSteps(QWidget *parent)
{
    control(parent, fr1, "fr1");
    fr1->setFrameShape(QFrame::StyledPanel);
    fr1->hide();
    auto *l = new QVBoxLayout(fr1);
    l->addWidget(label(fr1, QStringLiteral("STEP 2 (optional)")));
    l->addWidget(label(fr1, QStringLiteral("OPTIONAL Below is only if you want the artist-title from the FILENAME and "
                                           "not using the ID3 tag or if ID3 is not present.")));
    control(fr1, chkForceNoTag, "chkForceNoTag",
            QStringLiteral("Use Filename Only - do NOT use mp3 tag for ANY files found"));
    chkForceNoTag->setToolTip(QStringLiteral("Checking this box will use only the filename for the artist-title of "
                                             "each song - SKIP reading the ID3 tag within the file."));
    l->addWidget(chkForceNoTag);
    auto *delims = new QHBoxLayout;
    delims->addWidget(label(fr1, QStringLiteral("If no MP3 tag present then look for this character")));
    // The starting delimiters are "-" here and "#" in the second box. They are read through
    // firstDelimiter, secondDelimiter and songOptions when asked for, so an edit counts from the
    // next reading on.
    control(fr1, txtDelim, "txtDelim", QStringLiteral("-"));
    txtDelim->setMaximumWidth(60);
    delims->addWidget(txtDelim);
    delims->addWidget(label(fr1, QStringLiteral("or if not found look for")));
    control(fr1, txtDelim2, "txtDelim2", QStringLiteral("#"));
    txtDelim2->setMaximumWidth(60);
    delims->addWidget(txtDelim2);
    l->addLayout(delims);
    // Both radio buttons have fr1 as parent, which makes Qt treat them as one exclusive group:
    // checking one clears the other. A further radio button in this frame would join the same
    // group.
    control(fr1, opt1, "opt1",
            QStringLiteral("All items to the left of the above are Artist and the right is Title for FILENAMES ONLY"));
    opt1->setChecked(true);
    l->addWidget(opt1);
    control(fr1, opt2, "opt2",
            QStringLiteral("All items to the left of the above are Title and the right is Artist  for FILENAMES ONLY"));
    l->addWidget(opt2);
    auto *remove = new QHBoxLayout;
    control(fr1, chkremID, "chkremID",
            QStringLiteral("If there is multiple delimiters within a filename then disregard the first part of the "
                           "filename"));
    remove->addWidget(chkremID, 1);
    control(fr1, cmdHelp2, "cmdHelp2", QStringLiteral("Help"));
    remove->addWidget(cmdHelp2);
    l->addLayout(remove);

    l->addWidget(label(fr1, QStringLiteral("STEP 3")));
    // The second sentence on the button's second line.
    control(fr1, cmdMatchCategories, "cmdMatchCategories",
            QStringLiteral("CLICK HERE to select the categories/data I want to import from MP3 files into my database")
                + QLatin1Char('\n') + QStringLiteral("(you only need to do this one time)"));
    l->addWidget(cmdMatchCategories);
    control(fr1, chknodup, "chknodup",
            QStringLiteral("Do not import duplicate files (exact filename or title/artist/id)"));
    chknodup->setChecked(true);
    l->addWidget(chknodup);

    l->addWidget(label(fr1, QStringLiteral("STEP 4")));
    auto *go = new QHBoxLayout;
    control(fr1, FinalImport, "FinalImport", QStringLiteral("START importing NOW"));
    go->addWidget(FinalImport);
    control(fr1, cmdSTOP, "cmdSTOP", QStringLiteral("STOP importing"));
    cmdSTOP->hide();
    go->addWidget(cmdSTOP);
    go->addStretch();
    l->addLayout(go);
    // Shows the step text of the import run, which FinalImport_Click directs here; the search
    // reports to txtdata instead.
    control(fr1, lblhelp, "lblhelp", QStringLiteral("Progress: Idle"));
    lblhelp->setWordWrap(true);
    l->addWidget(lblhelp);
    return fr1;
}

void frmMP3::buildMenus()
{
    // Adds one action, stores it in its member and connects it. The handler parameter is generic
    // because each lambda passed in has a type of its own.
    const auto item = [this](QMenu *menu, QAction *&member, const char *name, const char *caption, auto handler) {
        member = menu->addAction(QString::fromLatin1(caption));
        member->setObjectName(QString::fromLatin1(name));
        connect(member, &QAction::triggered, this, handler);
    };
    QMenu *exitMenu = menuBar()->addMenu(QStringLiteral("E&xit "));
    item(exitMenu, mnuExit2, "mnuExit2", "E&xit program", [this] { mnuExit2_Click(); });
    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    item(options, mnuOptionsSaveIlocation, "mnuOptionsSaveIlocation", "Save Import Location",
         [this] { mnuOptionsSaveIlocation_Click(); });
    QMenu *feedback = menuBar()->addMenu(QStringLiteral("Feedback"));
    item(feedback, mnuFeedbackToUs, "mnuFeedbackToUs", "Tell us your comments-ideas-feedback",
         [this] { mnuFeedbackToUs_Click(); });
    QMenu *help = menuBar()->addMenu(QStringLiteral("&MP3 Help"));
    item(help, mnuHelpMP3, "mnuHelpMP3", "Help with importing MP3 data", [this] { mnuHelpMP3_Click(); });
    item(help, mnuCheckUpgrade, "mnuCheckUpgrade", "Check Website for the latest version",
         [this] { mnuCheckUpgrade_Click(); });
    item(help, mnuOpenLog, "mnuOpenLog", "Open the error log file", [this] { mnuOpenLog_Click(); });
}

// Readies the shared record source, the type list and the starting folder, in that order. The step
// number in "at" is moved on before each stage, so the report tells which one failed; the stages
// after a failure are skipped.
void frmMP3::Form_Load()
{
    Step at;
    try {
        {
            // The inner block ends the hourglass as soon as the query is done, and also when it
            // throws, before any error is reported.
            Hourglass wait;
            at = 22;
            dao::DataControl &data3 = mainWindow().data3();
            // The control belongs to the main window and is the same one FinalImport_Click hands
            // to the import run. It has to be bound to the catalogue and given its query before
            // refresh runs that query.
            bindToCatalog(data3);
            data3.setRecordSource(QStringLiteral("Select top 5 * from music"));
            at = 23;
            data3.refresh();
        }
        at = 25;
        // Emptied first, so that loading again does not list the types twice.
        Combo3->clear();
        for (const char *t : kTypes)
            Combo3->addItem(QString::fromLatin1(t));
        Combo3->setCurrentIndex(0);
        at = 200;
        setDir1Path(audio::startFolder());
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmMP3.form.load"), e, at, QStringLiteral("_"));
    }
}

void frmMP3::Form_QueryUnload(int &cancel, int unloadMode)
{
    (void)unloadMode;
    if (!busy())
        return;
    say(QStringLiteral("Please click STOP first: the program is still searching folders or importing songs."));
    // A value other than 0 refuses the close. The user has to stop the work and close the window
    // again.
    cancel = 1;
}

void frmMP3::Form_Unload(int &cancel)
{
    (void)cancel;
    showMainWindow();
}

// m_run is kept after an import has ended, so a set pointer alone does not mean that one is going
// on; active() has to be asked as well.
bool frmMP3::busy() const
{
    return m_search.active() || (m_run && m_run->active());
}

// A path the model cannot find gives an invalid index, and the tree is then left as it was. It
// runs once when the folder is set and again from the directoryLoaded handler, so it must be
// harmless to repeat.
void frmMP3::revealDir1()
{
    const QModelIndex index = m_folders->index(m_dir1Path);
    if (index.isValid()) {
        dir1->setCurrentIndex(index);
        dir1->scrollTo(index, QAbstractItemView::PositionAtCenter);
        dir1->expand(index);
    }
}

void frmMP3::setDir1Path(const QString &path)
{
    // Cleaning turns /srv/audio/ or /srv/x/../audio into /srv/audio. The comparisons in the
    // directoryLoaded handler and in driveOf rely on that form. The member is set first because
    // revealDir1 reads it.
    m_dir1Path = QDir::cleanPath(path);
    revealDir1();
    const QString drive = driveOf(m_dir1Path);
    drv1->clear();
    QStringList roots;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            roots << v.rootPath();
    // The folder's own root is added even if it was left out as not ready: the list is not
    // editable, so setCurrentText can only select an entry that exists.
    if (!roots.contains(drive))
        roots << drive;
    roots.sort();
    // The same root may be reported more than once when file systems are mounted over each other.
    roots.removeDuplicates();
    drv1->addItems(roots);
    drv1->setCurrentText(drive);
}

// Goes to the root of the drive chosen, or puts the old choice back if that root cannot be used.
void frmMP3::drv1_Change()
{
    const QString drive = drv1->currentText();
    const QFileInfo info(drive);
    // A folder must be both readable, to list its names, and executable, to enter it.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        reportError(QStringLiteral("frmMP3.drv1.change"), runtimeError(68), 0, QStringLiteral("_"));
        // m_dir1Path has not changed yet, so it still tells which drive to return to.
        drv1->setCurrentText(driveOf(m_dir1Path));
        return;
    }
    setDir1Path(drive);
}

void frmMP3::dir1_DblClick()
{
    const QModelIndex index = dir1->currentIndex();
    if (index.isValid())
        setDir1Path(m_folders->filePath(index));
}

// Strips spaces from both ends, so " - " becomes "-". Spaces inside stay, and a box with nothing
// but spaces ends up empty.
void frmMP3::txtDelim_LostFocus()
{
    QString t = txtDelim->text();
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    txtDelim->setText(t);
}

void frmMP3::cmdAddimportAll_Click()
{
    if (m_run && m_run->active()) {
        say(QStringLiteral("Please click STOP importing first: a folder search cannot start while songs are being "
                           "imported."));
        return;
    }
    // Clicks can arrive while a search is running, since its STOP button must work; a second start
    // is dropped without a message.
    if (m_search.active())
        return;
    // The search shows the hourglass itself once it is confirmed.
    LongRun run(this, LongRun::Pointer::AsIs);
    run.allowInput(cmdStopImporting);
    // Lends the run's progress to the STOP handlers while the search works. It belongs to the
    // local LongRun, so the pointer must be cleared before this method returns, or a later STOP
    // click would reach a destroyed object.
    m_progress = &run.progress();
    m_search.run(m_dir1Path, Combo3->currentText(), chkSubDir->isChecked(), run.progress());
    m_progress = nullptr;
}

void frmMP3::cmdStopImporting_Click()
{
    // Null when nothing is running. Cancelling is only a request: the search ends when it next
    // looks at its progress.
    if (m_progress)
        m_progress->cancel();
    // The note follows the file the search is handling, as the list's last line.
    const QString note = audio::stopNote(services().clock->now().time());
    // While the search is active the note is parked in m_stopNote, and setSearching(false) adds it
    // once the last file has been listed.
    if (m_search.active())
        m_stopNote = note;
    else
        List1->addItem(note);
    cmdStopImporting->hide();
}

void frmMP3::cmdSTOP_Click()
{
    if (m_progress)
        m_progress->cancel();
    doEvents();
    cmdSTOP->hide();
    // The start button is enabled before the import has necessarily ended; a click in that time
    // does nothing, because FinalImport_Click checks busy() first.
    FinalImport->setEnabled(true);
    doEvents();
    say(QStringLiteral("STOPPED"));
}

// Leaves this window open behind the matching window, unlike openMatching, which hides it.
void frmMP3::cmdMatchCategories_Click()
{
    Forms::show<frmMP3i>();
}

void frmMP3::cmdHelp2_Click()
{
    say(QStringLiteral("If you have a filename like 01 - My Song Title - The Artist.mp3 it holds several "
                       "delimiters: checking this option makes the program disregard the first part of the filename, "
                       "up to the first delimiter (or dash), so the track number 01 is not read as the artist."));
}

void frmMP3::FinalImport_Click()
{
    // Covers a search as well as an import. It also guarantees that the run replaced below is no
    // longer active when it is destroyed.
    if (busy())
        return;
    // The run shows the hourglass itself while it reads the queue; its
    // step texts go to the progress line.
    LongRun run(this, LongRun::Pointer::AsIs);
    run.allowInput(cmdSTOP);
    run.progress().setDisplay([this](const Progress &p) { lblhelp->setText(p.step()); });
    m_progress = &run.progress();
    // Held in a member rather than a local so that busy() can see it from the handlers that are
    // called while run() is working. It stays there after the end, until the next import replaces
    // it.
    m_run = std::make_unique<audio::MP3ImportRun>(*this, mainWindow().data3(), m_tags);
    m_run->run(run.progress());
    m_progress = nullptr;
}

// Closes this window only; Form_Unload then brings back the main window.
void frmMP3::mnuExit2_Click()
{
    Forms::unload(this);
}

void frmMP3::mnuOptionsSaveIlocation_Click()
{
    try {
        audio::saveImportFolder(m_dir1Path);
    } catch (const Error &e) {
        say(e.description());
    }
}

void frmMP3::mnuFeedbackToUs_Click()
{
    say(QStringLiteral("Please email feedback to ") + maker::supportEmail() + QStringLiteral("    Thank you!"));
}

// The help text is looked for in the program's folder. A failure to open it is reported here and
// does not leave the handler.
void frmMP3::mnuHelpMP3_Click()
{
    try {
        openThroughDesktop(QDir(services().programFolder).filePath(QStringLiteral("importmp3.txt")));
    } catch (...) {
        reportError(QStringLiteral("frmMP3.sub.mnuhelpmp3.click"), currentError(), 0, QStringLiteral("_"));
    }
}

void frmMP3::mnuCheckUpgrade_Click()
{
    try {
        say(QStringLiteral("this will check the website for upgrade"));
        openThroughDesktop(maker::webSite() + QStringLiteral("/quick.htm"));
    } catch (...) {
        reportError(QStringLiteral("frmMP3.mnucheckupgrade.click"), currentError(), 0,
                    QStringLiteral("connect_to_feedback_web_page_"));
    }
}

void frmMP3::mnuOpenLog_Click()
{
    try {
        say(QStringLiteral("If there are any errors logged it will now open the file"));
        openThroughDesktop(QDir(services().programFolder).filePath(QStringLiteral("herror.txt")));
    } catch (...) {
        reportError(QStringLiteral("frmMP3.sub.gettag"), currentError(), 0, QStringLiteral("_"));
    }
}

// MP3Window

QString frmMP3::discIdText() const
{
    return txtID->text();
}
bool frmMP3::trackNumbering() const
{
    return chkTrack->isChecked();
}
void frmMP3::clearList()
{
    List1->clear();
}
void frmMP3::listFile(const QString &path)
{
    List1->addItem(path);
}
void frmMP3::showStatus(const QString &text)
{
    txtdata->setText(text);
}
void frmMP3::showSteps(bool visible)
{
    fr1->setVisible(visible);
}

// Called at both ends of a search. It switches the pointer, the STOP button and the start button
// together, which is why cmdAddimportAll_Click leaves the pointer as it is.
void frmMP3::setSearching(bool searching)
{
    setHourglass(searching);
    cmdStopImporting->setVisible(searching);
    cmdAddimportAll->setEnabled(!searching);
    if (!searching && !m_stopNote.isEmpty())
        List1->addItem(m_stopNote);
    // Cleared at the start as well as at the end, so a note can never turn up in the list of a
    // later search.
    m_stopNote.clear();
}

void frmMP3::setDiscIdText(const QString &text)
{
    txtID->setText(text);
}
QString frmMP3::firstDelimiter() const
{
    return txtDelim->text();
}
QString frmMP3::secondDelimiter() const
{
    return txtDelim2->text();
}

// Returns a copy of the settings as they stand now; later clicks do not change it. Only the first
// delimiter is included, the second has its own method.
audio::SongOptions frmMP3::songOptions() const
{
    audio::SongOptions o;
    o.trackNumbering = chkTrack->isChecked();
    o.namesOnly = chkForceNoTag->isChecked();
    o.removeFirstPart = chkremID->isChecked();
    o.delimiterBox = txtDelim->text();
    // Neither is the result only if both buttons are off. buildSteps checks opt1, so ArtistFirst
    // is what an untouched window gives.
    o.order = opt1->isChecked()   ? audio::NameOrder::ArtistFirst
              : opt2->isChecked() ? audio::NameOrder::TitleFirst
                                  : audio::NameOrder::Neither;
    return o;
}

bool frmMP3::noDuplicates() const
{
    return chknodup->isChecked();
}

// Swaps the two buttons at both ends of an import. cmdSTOP_Click makes the same change as the end
// of a run does, so doing it twice has no effect.
void frmMP3::setImporting(bool importing)
{
    cmdSTOP->setVisible(importing);
    FinalImport->setEnabled(!importing);
}

// The matching window is shown before this one is hidden, so one of them is on screen throughout.
// Closing it shows this window again.
void frmMP3::openMatching()
{
    Forms::show<frmMP3i>();
    Forms::hide(this);
}

void frmMP3::closeAfterRun()
{
    Forms::unload(this);
}

} // namespace corvane
