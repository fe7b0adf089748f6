// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start-up window, the program's only entry. Its load runs the whole
// start-up: version and product code, date format, captions, the executable
// and version-file checks, centring, the settings load, the maximize option,
// the first-start note and, when open.txt exists, the automatic OK. OK shows
// the main search screen and unloads this window. Its Help menu opens the
// help, the maker's pages, the installation log and the support contacts,
// and can reset the current catalogue to music.mdb in the program folder.

#include "platform/ui/Forms.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace corvane {

class CommonDialog;

class Welcome : public Form {
    Q_OBJECT
public:
    Welcome();

    void Form_Load() override;
    void Form_KeyDown(int &keyCode, int shift) override;

    void Command1_Click();
    void firstrun();
    void mnufileexit_Click();
    void mnuGettingStarted_Click();
    void mnuFeedback_Click();
    void mnuHelpSupport_Click();
    void mnuCheckforupdate_Click();
    void mnuJustDownload_Click();
    void mnuHelpWhereInstalled_Click();
    void mnuHelpWeb_Click();
    void mnuHelpDeleteRef_Click();
    void mnuHelpInstallLog_Click();
    void mnuSupportPhone_Click();

    QPushButton *Command1;
    QCheckBox *chk1;
    QLabel *lblMoment;
    QLabel *Label4;
    QLabel *Label5;
    CommonDialog *dia1;

    QMenu *mnuFile;
    QAction *mnuFileExit;
    QMenu *mnuHelp;
    QAction *mnuGettingStarted;
    QAction *mnuFeedback;
    QAction *mnuHelpSupport;
    QAction *mnuCheckforupdate;
    QAction *mnuJustDownload;
    QAction *mnuHelpWhereInstalled;
    QAction *mnuHelpWeb;
    QAction *mnuHelpDeleteRef;
    QAction *mnuHelpInstallLog;
    QAction *mnuSupportPhone;

    // The program's executable as installed.
    static QString executablePath();

private:
    void buildMenus();
    void openPage(const QString &address);
};

} // namespace corvane
