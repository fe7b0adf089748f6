// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmOpenDB.h"

#include "app/CatalogueList.h"
#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/ui/Screen.h"

#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

// Lists the catalogues of the program folder and turns the chosen line back into a catalogue file.
// The lines come from cataloguelist::listLines, and catalogueOfLine does the reverse, so the text
// of a line is the only link between the list and the files. A double-click stores the choice in
// the shared state and in the settings before the window is unloaded, because the main window
// shown by Form_Unload opens whatever is current then. Adding a comment writes it and loads the
// list anew.
frmOpenDB::frmOpenDB()
{
    setObjectName(QStringLiteral("frmOpenDB"));
    setWindowTitle(QStringLiteral("CVX Open Database"));
    QWidget *b = body();
    auto *layout = new QVBoxLayout(b);

    List1 = new QListWidget(b);
    List1->setObjectName(QStringLiteral("List1"));
    QFont fixed(QStringLiteral("Courier New"));
    // The style hint steers Qt to another typewriter font where Courier New is not installed.
    fixed.setStyleHint(QFont::TypeWriter);
    List1->setFont(fixed);
    layout->addWidget(List1);

    cmdAddComment = new QPushButton(QStringLiteral("&Add Comment to display next to a database above"), b);
    cmdAddComment->setObjectName(QStringLiteral("cmdAddComment"));
    // Hidden until List1_Click finds a line with text selected.
    cmdAddComment->setVisible(false);
    layout->addWidget(cmdAddComment, 0, Qt::AlignLeft);

    cmdExit = new QPushButton(QStringLiteral("E&xit"), b);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    layout->addWidget(cmdExit, 0, Qt::AlignLeft);
    resize(640, 420);

    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    connect(cmdAddComment, &QPushButton::clicked, this, [this] { cmdAddComment_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// Also called by cmdAddComment_Click to refresh the list; clearing first keeps the lines from
// appearing twice.
void frmOpenDB::Form_Load()
{
    centreOnScreen(this);
    List1->clear();
    List1->addItems(cataloguelist::listLines(services().programFolder));
}

// Gives an empty text when no line is current, so callers need no null check.
QString frmOpenDB::selectedLine() const
{
    const QListWidgetItem *item = List1->currentItem();
    return item ? item->text() : QString();
}

// A line with the double-click marker leaves the button as it was; any other line shows it if it
// has text. Whether the line really names a catalogue is tested only when the button is pressed.
void frmOpenDB::List1_Click()
{
    const QString line = selectedLine();
    if (line.contains(QStringLiteral("__Double-Click")))
        return;
    cmdAddComment->setVisible(!line.isEmpty());
}

void frmOpenDB::cmdAddComment_Click()
{
    const QString folder = services().programFolder;
    Step at;
    try {
        at = 100;
        const QString line = selectedLine();
        if (line.contains(QStringLiteral("__Double-Click")))
            return;
        const auto catalogue = cataloguelist::catalogueOfLine(folder, line);
        if (!catalogue) {
            // An empty line, or the lines saying that there is no catalogue:
            // nothing to comment on.
            cmdAddComment->setVisible(false);
            return;
        }
        at = 200;
        const QString comment = services()
                                    .dialogs
                                    ->inputBox(QStringLiteral("Enter a short comment about this database"),
                                               QStringLiteral("Enter comment about this database"))
                                    .trimmed();
        // An empty entry, or one of blanks only, ends here without touching the stored comment.
        if (comment.isEmpty())
            return;
        at = 300;
        cataloguelist::writeComment(folder, *catalogue, comment);
        at = 400;
        // Form_Load clears the list and with it the selection, so the button has no line to work
        // on until the next click.
        cmdAddComment->setVisible(false);
        Form_Load();
    } catch (...) {
        const Error e = currentError();
        // Stage 300 is the writing of the comment, which has its own message; errors from the
        // other stages share the general one.
        if (at == 300)
            services().dialogs->msgBox(QStringLiteral("Error adding comment to the database LINE 300 ") + e.description());
        else
            services().dialogs->msgBox(QStringLiteral("ERROR adding comment to this database ") + e.description());
    }
}

void frmOpenDB::List1_DblClick()
{
    const QString folder = services().programFolder;
    const auto catalogue = cataloguelist::catalogueOfLine(folder, selectedLine());
    if (!catalogue)
        return;
    AppState &s = state();
    s.dbfile = *catalogue;
    // Cuts the four characters of the extension: "songs.mdb" gives "songs".
    s.dbbase = s.dbfile.left(s.dbfile.size() - 4);
    s.ini[99] = folder;
    s.ini[31] = s.dbfile;
    services().settings->set(QStringLiteral("AppPath"), folder);
    services().settings->set(QStringLiteral("CurrentDatabaseName"), s.ini[31]);
    services().settings->set(QStringLiteral("CurrentDatabasePath"), s.ini[99]);
    // doEvents may handle an event that closes this window, so the guard is asked before this
    // object is used again. The choice is already stored by then and holds either way.
    FormGuard alive(this);
    doEvents();
    if (!alive)
        return;
    // The unload shows the main window, whose load opens the chosen catalogue.
    Forms::unload(this);
}

void frmOpenDB::cmdExit_Click()
{
    Forms::unload(this);
}

void frmOpenDB::Form_Unload(int & /*cancel*/)
{
    Forms::show<frmMusic>();
}

} // namespace corvane
