// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's search: the search area above the result grid, the
// search category and sort boxes with their per-catalogue files, the count
// line, and "List ALL data". The main window (frmMusic) owns the controls;
// the search's router (SearchMenu) owns this object, and the main window's
// event handlers are one-line calls into here. searchit reads the boxes,
// lets planSearch (SearchQuery) work out the search, then applies the plan:
// the boxes, the messages through the dialog service, the sort-option file
// (SearchFiles), the query slots, the grid. Unexpected failures go to the
// common error report.
//
// Selections made by code go through selectEntry(), which raises the box's
// activated() signal exactly as a click in the list does: the main window
// connects activated() of Combo1 and Combo4 to their click handlers, so a
// selection by code runs the click handler as a user's selection does.

#include "search/SearchQuery.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {
class MainWindowLink;
}

namespace dao {
class Recordset;
}

namespace corvane::search {

class SearchFiles;

// What the search works on: the main window (its results and grid) and the
// controls of its search area, and the searches it hands over to.
struct SearchArea {
    MainWindowLink *main = nullptr;
    QComboBox *Combo1 = nullptr;   // search category
    QComboBox *Combo2 = nullptr;   // category of the second filter ("." none)
    QComboBox *Combo3 = nullptr;   // "contains" or "="
    QComboBox *Combo4 = nullptr;   // first sort option
    QComboBox *Combo5 = nullptr;   // second sort option
    QLineEdit *txtC = nullptr;     // box 1
    QLineEdit *txtC2 = nullptr;    // box 2
    QLabel *lblNumberSongs = nullptr;
    QLabel *lblHelp = nullptr;
    QPushButton *cmdrenum = nullptr;

    // False once the main window was unloaded while pending events ran; the
    // procedure then stops. Not set: the controls live as long as this object.
    std::function<bool()> alive;
    // Number and date range searches; not set while they are not offered.
    std::function<void()> searchBPM;
    std::function<void()> searchdaterange;
    // Brings the kept grid layout back after "List ALL data" gave the grid a
    // column for every field; not set: the columns stay as the refresh made them.
    std::function<void()> restoreLayout;
};

// Selects entry index of box by code and runs its click handler.
void selectEntry(QComboBox *box, int index);

// The access word that reveals the "Re-Number" button: a program setting.
QString renumberAccessWord();

class MusicSearch {
public:
    explicit MusicSearch(SearchArea area);
    ~MusicSearch();

    // Builds the query from the search area and binds it to the grid.
    void searchit();
    // The same with box 1 taken whole (SearchBoxes::wholeValue).
    void searchWholeValue();
    // The count line after every change of the result set. A large result
    // (of which only the first screen has been read) leaves the line empty
    // and has it written from the event loop once the grid has painted its
    // first screen and the count, taken in the background, is known: the
    // window never waits for the count.
    void numbersongs();

    // Key handlers of box 1 and box 2: key is the key code (27 Esc, 13
    // Enter); returns the code to pass on, 0 when the key is swallowed.
    int txtC_KeyPress(int key);
    int txtC2_KeyPress(int key);
    void Command4_Click();
    void Command9_Click();

    void getsearchorder();
    void Combo1_GotFocus();
    void Combo1_LostFocus();
    void Combo1_Click();
    void Combo4_Click();

private:
    int boxKeyPress(QLineEdit *box, int key);
    SearchBoxes readBoxes() const;
    void search(bool wholeValue);
    void bind();
    void checkBoxColumns();
    void countWhenWhole();
    bool firstScreenShown() const;
    SearchFiles files() const;

    SearchArea a;
    bool m_listedAll = false; // the grid shows every field since "List ALL data"
    // The result being counted is this search's own with box 1 empty, the
    // one result the count retries with "*". Any other empty result (the
    // custom search, a range, a sort) stays empty: a retry would list every
    // song under a search that matched none.
    bool m_emptyBoxSearch = false;
    // The count line waiting for a large result to be counted: written only
    // while m_countFor is what it was when the wait began (a new count or a
    // new result raises it); its timer goes with m_pending.
    quint64 m_countFor = 0;
    QString m_countSource; // the query being counted
    std::unique_ptr<QObject> m_pending;
};

} // namespace corvane::search
