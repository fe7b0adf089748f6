// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's help: HTML pages shipped in the folder "help" of the program
// folder, shown in one help window. A help file name such as "corvane.hlp"
// stands for those pages. Help commands: 11 and 15 show the contents page
// (index.html) as every command but 2 and 257 does, 257 looks a keyword up in help/keywords.txt (lines
// "Keyword=page.html", letter case ignored) and shows the contents when the
// keyword is unknown; 2 closes the help window. The window opens over the
// window that asked for it, wholly on the screen, and closes with its Close
// button or Escape as well as with its close box.
//
// CommonDialog is the part of the common dialog control the windows use for
// help (its file, open, save, font, colour and printer dialogs are the
// dialog service's): set HelpFile, HelpCommand and HelpKey, then ShowHelp().

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>

class QPushButton;
class QTextBrowser;

namespace corvane {

enum HelpCommand { cdlHelpQuit = 2, cdlHelpContents = 3, cdlHelpFinder = 11, cdlHelpTab = 15, cdlHelpKey = 257 };

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    HelpWindow();
    // The page shown (file name within the help folder), empty when none.
    QString currentPage() const { return m_page; }
    bool showPage(const QString &page);

    // The one help window, created on first use; nullptr when closed.
    static HelpWindow *instance(bool create = false);

    QPushButton *closeButton() const { return m_close; }

private:
    QTextBrowser *m_browser;
    QPushButton *m_close;
    QString m_page;
};

// The help folder of the program folder.
QString helpFolder();

// Runs a help command; false (after a message) when the help pages are
// missing.
bool showHelp(int command, const QString &keyword = {});

class CommonDialog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString HelpFile;
    int HelpCommand = 0;
    QString HelpKey;
    void ShowHelp() { showHelp(HelpCommand, HelpKey); }
};

} // namespace corvane
