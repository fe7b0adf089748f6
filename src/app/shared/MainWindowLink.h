// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's narrow face: the only parts of it the other windows and
// the parts of the program use. The main window (frmMusic) implements it;
// nothing outside app/ includes the main window's own header.
//
// One way to reach it:
//
//     mainWindow().frmData().refresh();      // loads the main window first
//                                            // when it is not loaded, as
//                                            // reaching it always did
//     if (MainWindowLink *main = loadedMainWindow())
//         main->numbersongs();               // only when it is loaded
//
// The command objects the main window creates for its own areas (the
// search, the grid's commands) are handed the same face when they are made.
// The program registers how the main window is reached at start-up; the
// tests of windows do the same (tests/support/forms).

#include <QString>

#include <functional>

class QWidget;

namespace dao {
class DataControl;
}

namespace corvane {

class DBGrid;

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // frmData: the data control holding the current results, which the
    // result grid shows.
    virtual dao::DataControl &frmData() = 0;
    // data3: the second data control, through which the audio-file import
    // adds its songs.
    virtual dao::DataControl &data3() = 0;
    // DBGrid1: the result grid (a widget: windows and routers only).
    virtual DBGrid &DBGrid1() = 0;

    // numbersongs: writes the count line for the current results.
    virtual void numbersongs() = 0;
    // The search. A caller sets what a user would set first: the search
    // category (selected as a click in the box selects it, so its kept sort
    // options come back; error 381 when the box does not offer it) and the
    // text of search box 1; then searchit() searches.
    virtual void selectSearchCategory(const QString &category) = 0;
    virtual void setSearchText(const QString &box1) = 0;
    virtual void searchit() = 0;
    // searchit() with box 1 taken whole: a text category equal to it, with
    // no pattern characters (the songs of one album, by its exact ID).
    virtual void searchWholeValue() = 0;
    // The Search button (Command4_Click): the grid shown with its caption,
    // then searchit().
    virtual void searchButton() = 0;
    // "List ALL data" (Command9_Click): every song, every category.
    virtual void listAllData() = 0;

    // The grid's caption as the window's activation set it
    // ("Database: <folder> \ <file>").
    virtual QString gridCaption() const = 0;
    // Writes the help line under the buttons (not a message box).
    virtual void setHelpLine(const QString &text) = 0;
    // True while the control lock is on (File, Lock/Unlock ALL controls).
    virtual bool controlsLocked() const = 0;

    // The window itself: showing, hiding and unloading it (false when it
    // refused, as while the controls are locked), and whether it is loaded.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual bool unloadWindow() = 0;
    virtual bool isWindowLoaded() const = 0;
    // The window, for what must be tied to it (a long run's input block).
    virtual QWidget *window() = 0;
};

// The main window, loaded first when it is not loaded. Throws error 91
// when there is none to be had (its own load unloaded it again, or no
// program registered one).
MainWindowLink &mainWindow();
// The main window when it is loaded; nullptr otherwise. Loads nothing.
MainWindowLink *loadedMainWindow();
// Shows the main window, loading it first when needed, as a window does
// when it hands the user back to it (a load that unloaded the main window
// again leaves nothing to show).
void showMainWindow();

// How the main window is reached: find gives it when it is loaded
// (nullptr otherwise), load loads it when needed (nullptr when its load
// unloaded it).
struct MainWindowProvider {
    std::function<MainWindowLink *()> find;
    std::function<MainWindowLink *()> load;
};
void setMainWindowProvider(MainWindowProvider provider);

} // namespace corvane
