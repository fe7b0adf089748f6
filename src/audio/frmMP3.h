// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The audio-file import window ("MP3 WAV or other types - Add/import track
// listings 1.02"): STEP 1 finds the audio files of a folder (and its
// subfolders) and queues them, STEP 2 sets how names become artist and
// title, STEP 3 opens the category matching window, STEP 4 runs the
// import. Reached from the main window's menu, which it hides; every unload
// shows the main window again. While a folder search or an import runs the
// window cannot be closed (STOP first), and a search cannot start during an
// import. The work itself is done by FolderSearch and MP3ImportRun; the
// window lends them its controls through MP3Window.

#include "audio/AudioFileSearch.h"
#include "audio/MP3ImportRun.h"
#include "audio/MP3Window.h"
#include "platform/media/TagReader.h"
#include "platform/ui/Forms.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace corvane {

class frmMP3 : public Form, public audio::MP3Window {
    Q_OBJECT
public:
    frmMP3();
    ~frmMP3() override;

    void Form_Load() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;

    void cmdAddimportAll_Click();
    void cmdStopImporting_Click();
    void cmdSTOP_Click();
    void cmdMatchCategories_Click();
    void cmdHelp2_Click();
    void drv1_Change();
    void dir1_DblClick();
    void txtDelim_LostFocus();
    void FinalImport_Click();
    void mnuExit2_Click();
    void mnuOptionsSaveIlocation_Click();
    void mnuFeedbackToUs_Click();
    void mnuHelpMP3_Click();
    void mnuCheckUpgrade_Click();
    void mnuOpenLog_Click();

    // The folder list's current folder, and setting it (the drive list
    // follows it).
    QString dir1Path() const { return m_dir1Path; }
    void setDir1Path(const QString &path);

    // Whether a folder search or an import run is going on.
    bool busy() const;

    // STEP 1 and the status (outside the steps frame).
    QComboBox *drv1 = nullptr;
    QTreeView *dir1 = nullptr;
    QLineEdit *txtdata = nullptr;
    QComboBox *Combo3 = nullptr;
    QCheckBox *chkSubDir = nullptr;
    QLineEdit *txtID = nullptr;
    QCheckBox *chkTrack = nullptr;
    QPushButton *cmdAddimportAll = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *cmdStopImporting = nullptr;
    // The steps frame.
    QFrame *fr1 = nullptr;
    QCheckBox *chkForceNoTag = nullptr;
    QLineEdit *txtDelim = nullptr;
    QLineEdit *txtDelim2 = nullptr;
    QRadioButton *opt1 = nullptr;
    QRadioButton *opt2 = nullptr;
    QCheckBox *chkremID = nullptr;
    QPushButton *cmdHelp2 = nullptr;
    QPushButton *cmdMatchCategories = nullptr;
    QCheckBox *chknodup = nullptr;
    QPushButton *FinalImport = nullptr;
    QPushButton *cmdSTOP = nullptr;
    QLabel *lblhelp = nullptr;
    // The menus.
    QAction *mnuExit2 = nullptr;
    QAction *mnuOptionsSaveIlocation = nullptr;
    QAction *mnuFeedbackToUs = nullptr;
    QAction *mnuHelpMP3 = nullptr;
    QAction *mnuCheckUpgrade = nullptr;
    QAction *mnuOpenLog = nullptr;

    // MP3Window: what the search and the run use of the window.
    QString discIdText() const override;
    bool trackNumbering() const override;
    void clearList() override;
    void listFile(const QString &path) override;
    void showStatus(const QString &text) override;
    void showSteps(bool visible) override;
    void setSearching(bool searching) override;
    void setDiscIdText(const QString &text) override;
    QString firstDelimiter() const override;
    QString secondDelimiter() const override;
    audio::SongOptions songOptions() const override;
    bool noDuplicates() const override;
    void setImporting(bool importing) override;
    void openMatching() override;
    void closeAfterRun() override;

private:
    void buildMenus();
    QWidget *buildSteps(QWidget *parent);

    // Makes the chosen folder the tree's current one and shows it.
    void revealDir1();
    QFileSystemModel *m_folders = nullptr;
    QString m_dir1Path;
    QString m_stopNote;             // STOP SEARCHING FOLDERS clicked: the note the list gets
    Progress *m_progress = nullptr; // of the search or run going on, which STOP cancels
    media::TagReader m_tags;
    audio::FolderSearch m_search{*this};
    std::unique_ptr<audio::MP3ImportRun> m_run;
};

} // namespace corvane
