// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The CD window, "Add Audio CD track information from physical CD": the
// drives, the tracks of the disc in the chosen one with their times and
// names, the album data and titles from the CD database, playback, the
// door, adding the tracks to the catalogue, and the menus of its settings.
// Its logic is CDWindowController's (drives, tracks, album, player),
// CDWindowOptions' (settings files and menus) and CDImportRun's (the add);
// the window shows the controller's state and hands it the user's clicks. Opened from the main
// window's Add/Import menu and from manual entry (openCdWindow), which hide
// the main window; closing it shows the main window again.

#include "audio/CDImportRun.h"
#include "audio/CDWindowController.h"
#include "audio/CDWindowOptions.h"
#include "platform/ui/Forms.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dao {
class DataControl;
}

namespace corvane {

namespace cd {
class CdControl;
}

// The level meter of the player: two bars, left and right channel.
class CDLevelMeter : public QWidget {
    Q_OBJECT
public:
    explicit CDLevelMeter(QWidget *parent = nullptr);
    void setLevels(double left, double right);
    double left() const { return m_left; }
    double right() const { return m_right; }
    QSize sizeHint() const override { return {120, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_left = 0;
    double m_right = 0;
};

// Shows the CD window (its load runs first) and hides the main window, as
// every way in does; nothing is hidden when the window closed itself while
// loading (no CD drive).
void openCdWindow();

class FDiscID : public Form {
    Q_OBJECT
public:
    FDiscID();
    ~FDiscID() override;

    // The CD control each new window gets; tests put a scripted one here.
    // Empty: the real one on the system's drives.
    static void setControlFactory(std::function<std::unique_ptr<cd::CdControl>()> factory);

    void Form_Load() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;

    void ComboCDPlayers_Click();
    void CommandFillTracksList_Click();
    void CommandGetCddbInfo_Click();
    void CommandOpenDoor_Click();
    void CommandCloseDoor_Click();
    void CommandPlay_Click();
    void CommandStop_Click();
    void btnCalc_Click();
    void cmdDelete_Click();
    void cmdAdd_Click();
    void Command1_Click();
    void lblwait_Click();
    void mnuExitBack_Click();
    void filltracks();
    void fillcddbtracks(int drive);

    void cmdFields_Click();
    void mnumatchcategories_Click();
    void mnuonetime_Click();
    void mnuOtherOpencd_Click();
    void mnuOtherID_Click();
    void mnuOtherProxy_Click();
    void mnuHelpCDPLAY_Click();
    void mnuViewImport_Click();
    void mnuhelpstring_Click();
    void mnuHelpClear_Click();
    void CmdManualLookupCDDB_Click();

    audio::CDWindowController &controller() { return *m_controller; }
    audio::CDWindowSettings &settings() { return m_settings; }
    cd::CdControl &Amp3dj1() { return *m_control; }

    QComboBox *ComboCDPlayers = nullptr;
    QListWidget *listbox1 = nullptr;
    QLabel *lblwait = nullptr;
    QLabel *lblLookup = nullptr; // says a CD database lookup runs
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *btnCalc = nullptr;
    QPushButton *CommandOpenDoor = nullptr;
    QPushButton *CommandCloseDoor = nullptr;
    QPushButton *CommandPlay = nullptr;
    QPushButton *CommandStop = nullptr;
    QPushButton *CommandGetCddbInfo = nullptr;
    QPushButton *CommandFillTracksList = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *CmdManualLookupCDDB = nullptr;
    QPushButton *cmdFields = nullptr;
    QCheckBox *chkDup = nullptr;
    QCheckBox *chkArt = nullptr;
    QCheckBox *chkorder = nullptr;
    QLineEdit *txtartist = nullptr;
    QLineEdit *txtalbumtitle = nullptr;
    QLineEdit *txtGenre = nullptr;
    QLineEdit *txtYear = nullptr;
    QLineEdit *txtStart = nullptr;
    CDLevelMeter *PictureVUMeter = nullptr;
    QAction *mnuFile = nullptr;
    QAction *mnuExitBack = nullptr;
    QAction *mnufirsttime = nullptr;
    QAction *mnumatchcategories = nullptr;
    QAction *mnuOther = nullptr;
    QAction *mnuOtherOpencd = nullptr;
    QAction *mnuOtherID = nullptr;
    QAction *mnuOtherProxy = nullptr;
    QAction *mnuHelp = nullptr;
    QAction *mnuonetime = nullptr;
    QAction *mnuHelpCDPLAY = nullptr;
    QAction *mnuViewImport = nullptr;
    QAction *mnuhelpstring = nullptr;
    QAction *mnuHelpClear = nullptr;
    dao::DataControl *Data1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();
    // A menu command, refused while the tracks are being added.
    void command(void (audio::CDWindowOptions::*run)());
    std::unique_ptr<cd::CdControl> m_control;
    std::unique_ptr<audio::CDWindowController> m_controller;
    audio::CDWindowSettings m_settings;
    std::unique_ptr<audio::CDWindowOptions> m_options;
    std::unique_ptr<audio::CDImportRun> m_run;
    bool m_showing = false;
};

} // namespace corvane
