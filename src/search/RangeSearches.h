// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The range searches of the main window: numbers between two values and
// dates between two days (which the main search hands over to for Integer,
// Long and Date/Time categories), and the two first items of the grid's
// right-click menu, the songs within 5 BPM and the tracks within 5 seconds of
// the current row. Each writes its query into the query texts (slot 0 with
// its ORDER BY part, slot 3 without), binds it to the data control and
// rewrites the count line.
//
// Dates and times go into the query in one unambiguous form (#YYYY-MM-DD#,
// #HH:MM:SS#) whatever the user's formats; what the user types and sees is
// read and written in the user's own short date pattern.

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace corvane {

class MainWindowLink;

namespace search {

struct RangeSearchArea {
    QLineEdit *txtC = nullptr;   // box 1
    QComboBox *Combo1 = nullptr; // the search category
    MainWindowLink *main = nullptr; // its results, grid and count line
};

// The WHERE condition of a date range: from midnight of the earlier day up
// to, not including, midnight after the later day.
QString dateRangeCondition(const QString &category, QDate first, QDate last);

// A track time typed by the user: "M:SS" (minutes and seconds), "H:MM:SS",
// or a date-time whose time is taken. Nothing when it is none of these.
std::optional<QTime> readTrackTime(const QString &text);

class RangeSearches {
public:
    explicit RangeSearches(RangeSearchArea area);

    void searchBPM();
    void searchdaterange();
    void mnuBPM_Click();
    void mnuTracksByTimeFrame_Click();

private:
    void bind(const QString &where, const QString &orderField);

    RangeSearchArea a;
};

} // namespace search
} // namespace corvane
