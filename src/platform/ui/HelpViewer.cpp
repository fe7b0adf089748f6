// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/HelpViewer.h"

#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace corvane {

namespace {
// Shows the help pages in a single window that is reused while it is open. showHelp turns a
// command and keyword into a page name, gets the window from HelpWindow::instance, has showPage
// load the file, then places, shows and raises the window. The window is held in a static
// QPointer, which turns null by itself once the closed window is deleted, so a later request
// builds a new one.
QPointer<HelpWindow> &theWindow()
{
    static QPointer<HelpWindow> w;
    return w;
}
} // namespace

QString helpFolder()
{
    return QDir(services().programFolder).filePath(QStringLiteral("help"));
}

HelpWindow::HelpWindow() : m_browser(new QTextBrowser), m_close(new QPushButton(QStringLiteral("Close")))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("CORVANE Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("browser"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({helpFolder()});
    // Also runs when the user follows a link, so m_page keeps up with pages that showPage never
    // loaded. Only the file name is kept: a link to "index.html#top" gives "index.html".
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl &url) { m_page = QFileInfo(url.toLocalFile()).fileName(); });
    // It closes without a window manager's close box too: its button and
    // Escape.
    m_close->setObjectName(QStringLiteral("cmdClose"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto *inside = new QWidget(this);
    auto *layout = new QVBoxLayout(inside);
    layout->addWidget(m_browser);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    setCentralWidget(inside);
    resize(640, 520);
}

bool HelpWindow::showPage(const QString &page)
{
    const QString path = QDir(helpFolder()).filePath(page);
    // Checked before loading, so a missing page leaves the present page and m_page untouched and
    // the caller can try another.
    if (!textfile::exists(path))
        return false;
    m_browser->setSource(QUrl::fromLocalFile(path));
    // Comes after the sourceChanged handler, so the name as given wins: for "a/b.html" the handler
    // alone would leave "b.html".
    m_page = page;
    return true;
}

HelpWindow *HelpWindow::instance(bool create)
{
    if (!theWindow() && create)
        theWindow() = new HelpWindow();
    return theWindow();
}

bool showHelp(int command, const QString &keyword)
{
    if (command == cdlHelpQuit) {
        // Asked without create, so no window is built just to be closed.
        if (HelpWindow *w = HelpWindow::instance())
            w->close();
        return true;
    }
    QString page = QStringLiteral("index.html");
    if (command == cdlHelpKey && !keyword.trimmed().isEmpty()) {
        try {
            for (const QString &line : textfile::readLines(QDir(helpFolder()).filePath(QStringLiteral("keywords.txt")))) {
                const qsizetype eq = line.indexOf(u'=');
                // Needs at least one character before the "="; the first matching line wins.
                // "Print = print.html" with the keyword " PRINT " gives "print.html".
                if (eq > 0 && line.left(eq).trimmed().compare(keyword.trimmed(), Qt::CaseInsensitive) == 0) {
                    page = line.mid(eq + 1).trimmed();
                    break;
                }
            }
        } catch (const Error &) {
            // No keyword list: the contents page.
        }
    }
    // The window that asks: the help opens over it.
    QWidget *asking = QApplication::activeWindow();
    // The asking window must be found before the help window is activated below.
    if (!asking)
        asking = Forms::active();
    HelpWindow *w = HelpWindow::instance(true);
    // A keyword whose page file is missing falls back to the contents page; only when that is
    // missing too does the command fail.
    if (!w->showPage(page) && !w->showPage(QStringLiteral("index.html"))) {
        w->close();
        services().dialogs->msgBox(QStringLiteral("Cannot find the help pages in ") + helpFolder()
                                   + QStringLiteral(". Check that the program was installed completely."));
        return false;
    }
    // A help window already on screen stays where the user put it.
    if (!w->isVisible())
        placeOver(w, asking != w ? asking : nullptr);
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

} // namespace corvane
