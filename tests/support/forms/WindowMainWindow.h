// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's narrow face over the few controls a test puts on a
// plain window: the tests of the search area and the grid layout need the
// results, the grid and the count line, not a whole main window. The test
// sets the controls and the procedures it offers; what it leaves unset does
// nothing.

#include "app/shared/MainWindowLink.h"
#include "platform/ui/Forms.h"
#include "search/MusicSearch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>

namespace corvane::test {

class WindowMainWindow final : public MainWindowLink {
public:
    QWidget *window_ = nullptr;
    dao::DataControl *data = nullptr;
    DBGrid *grid = nullptr;
    QComboBox *category = nullptr; // the search category box
    QLineEdit *box1 = nullptr;
    QLabel *help = nullptr;
    QString caption;
    bool locked = false;
    std::function<void()> onNumbersongs, onSearchit;

    dao::DataControl &frmData() override { return *data; }
    dao::DataControl &data3() override { return *data; }
    DBGrid &DBGrid1() override { return *grid; }
    void numbersongs() override
    {
        if (onNumbersongs)
            onNumbersongs();
    }
    void selectSearchCategory(const QString &name) override
    {
        search::selectEntry(category, category->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    void setSearchText(const QString &text) override { box1->setText(text); }
    void searchit() override
    {
        if (onSearchit)
            onSearchit();
    }
    void searchWholeValue() override { searchit(); }
    void searchButton() override { searchit(); }
    void listAllData() override { }
    QString gridCaption() const override { return caption; }
    void setHelpLine(const QString &text) override
    {
        if (help)
            help->setText(text);
    }
    bool controlsLocked() const override { return locked; }
    void showWindow() override { window_->show(); }
    void hideWindow() override { window_->hide(); }
    bool unloadWindow() override { return true; }
    bool isWindowLoaded() const override { return true; }
    QWidget *window() override { return window_; }
};

} // namespace corvane::test
