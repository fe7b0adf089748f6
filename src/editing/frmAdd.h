// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmAdd, the manual entry window: adds songs to the open catalogue one at a
// time by asking the catalogue's questions (its `_addnew.txt`) in the
// question box Combo1; each answer typed in txtdata is checked and recorded
// in the answers list List1 (AnswerCheck), and Save, or Enter on the closing
// item, stores the song as a new row through the window's own data control
// frmData (SongSaver). The main window's add-manually menu shows this window
// and hides itself; leaving shows it again with its results refreshed.
//
// The answers of the song being entered live in `answers` (answercount,
// answerdata, one line per category); the last answer of each category,
// which "*" brings back, outlives the window in its kept state.

#include "editing/AnswerList.h"
#include "editing/LastEntries.h"
#include "platform/ui/Forms.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QColor;
class QFont;
class QGridLayout;

namespace dao {
class DataControl;
}

namespace corvane {

class CommonDialog;

namespace entry {
class CategoryList;
}

struct frmAddKept {
    entry::LastEntries lastentry;
};

class frmAdd : public Form {
    Q_OBJECT
public:
    frmAdd();
    ~frmAdd() override;

    static frmAddKept &kept();

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    // Checks the answer box's text for the current question, records it and
    // moves the question box on.
    void checkdata();
    // Sets the answer box's maximum length for the current question.
    void Getrules();

    static constexpr const char *kClosingItem = "<enter> = save";

    QComboBox *Combo1 = nullptr;
    QLineEdit *txtdata = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *cmdSave = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblHelp = nullptr;
    QPushButton *cmdAddNewSongs = nullptr;
    QPushButton *Command1 = nullptr;
    QLineEdit *txt2 = nullptr;
    dao::DataControl *frmData = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuExit = nullptr;

    // Entry aids: question chooser and sets, choice lists, font, help, CD.
    QMenu *mnuEdit = nullptr;
    QAction *mnuEditquestions = nullptr;
    QAction *mnuEditlist = nullptr;
    QAction *mnuEditSimple = nullptr;
    QAction *mnuEditDetailed = nullptr;
    QAction *mnuEditAddItems = nullptr;
    QAction *mnuEditAddF = nullptr;
    QMenu *mnuClipboard = nullptr;
    QAction *mnucliphelp = nullptr;
    QAction *mnuClipOn = nullptr;
    QAction *mnuClipboardOnOff = nullptr;
    QAction *mnuclipdelete = nullptr;
    QMenu *mnuOptions = nullptr;
    QAction *mnuOptionAutocomplete = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpAdd = nullptr;
    QAction *mnuHelpFontSize = nullptr;
    QAction *mnuHelpCDDB = nullptr;
    QAction *mnuHelpTextLen = nullptr;
    QAction *mnuPadID = nullptr;
    QPushButton *cmdcddb = nullptr;
    CommonDialog *dia1 = nullptr;

    // Clipboard list and frequently used items.
    QPushButton *cmdCopy = nullptr;
    QListWidget *List2 = nullptr;
    QComboBox *Combo2 = nullptr;

    entry::AnswerList answers; // answercount, answerdata and the lines of List1
    int autoflag = 1;          // 1: "*" repeats the category's last answer

public slots:
    void cmdAddNewSongs_Click();
    void cmdSave_Click();
    void Command1_Click();
    void mnuExit_Click();
    void Combo1_Click();
    void Combo1_Change();
    void txtdata_GotFocus();
    void List1_DblClick();
    // Keys of the answer box; keyAscii 0 afterwards swallows the key.
    void txtdata_KeyPress(int &keyAscii);

    void mnuEditquestions_Click();
    void mnuEditSimple_Click();
    void mnuEditDetailed_Click();
    void mnuEditlist_Click();
    void mnuOptionAutocomplete_Click();
    void mnuHelpAdd_Click();
    void mnuHelpFontSize_Click();
    void mnuHelpCDDB_Click();
    void mnuHelpTextLen_Click();
    void mnuPadID_Click();
    void cmdcddb_Click();

    void cmdCopy_Click();
    void List2_DblClick();
    // keyCode 17 is the Ctrl key.
    void List2_KeyDown(int keyCode, int shift);
    void mnuClipOn_Click();
    void mnuClipboardOnOff_Click();
    void mnuclipdelete_Click();
    void mnucliphelp_Click();
    void mnuEditAddItems_Click();
    void mnuEditAddF_Click();
    void Combo2_DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // Selects question i of the question box; its Click runs once.
    void selectQuestion(int i);
    void setAnswerLimit(int length); // 0: no limit
    void showSaveButton(bool visible);
    void showAnswers();
    void frequent();
    void buildAidControls(QGridLayout *grid);
    void addinstructions();
    void getfontsizes();
    void applyEntryFont(const QFont &font, const QColor &color);
    void clipstate();
    void showClipboard(bool visible);
    void fillFrequentItems();
    // Adds an item at its alphabetical place (letter case ignored).
    static void insertSorted(QListWidget *list, const QString &item);
    static void insertSorted(QComboBox *box, const QString &item);
    void refreshMainResults();
    QString questionText() const;
};

} // namespace corvane
