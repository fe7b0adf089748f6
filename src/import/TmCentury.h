// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The TM Century disc data: a dBASE III table (DISCDATA.dbf as the service
// ships it, one row per track, the disc number in the field `disc`) read
// through the engine's "dBASE III;" source.
//
//   TmCenturyReader   the window's search button: asks for a series letter,
//                     lets the user choose the table, and lists one
//                     identifier per disc (0123G for the gold series, 00700);
//   TmCenturySource   the import run's source: each chosen identifier, its
//                     leading zeros removed, picks the rows of its disc
//                     (123, 0123 and 00123 for 00123) from the table read
//                     once per run and grouped by disc;
//                     the value rules of the keys;
//   tmCenturyRun()    the run's texts, keys, steps and failure table.
//
// Both read the table the user chose in the reader's dialog (its folder and
// its name, found in any letter case); choosing DISCDATA.dbf in the program
// folder reads what the service's users always had there.

#include "import/DataControlSource.h"
#include "import/ImportRun.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>

namespace dao {
class DataControl;
}

namespace corvane {

class Progress;
class Step;

namespace tmcentury {

// The disc number as text, as the run compares it (a number in its
// shortest form); Null gives error 94.
QString discText(const QVariant &disc);
// The listed identifier of a disc: "G" after a whole number below 690 or
// above 770, then "0"s in front up to five characters when the text begins
// with a number other than 0 (123 -> 0123G, 700 -> 00700, 12A -> 0012A,
// ABC -> ABC, 0 -> 0G).
QString discIdentifier(const QVariant &disc);
// The item of a chosen identifier: its leading "0"s removed (0007G -> 7G).
QString itemOf(const QString &entry);
// True when a disc text belongs to the item: the item, "0" + item or
// "00" + item; for an item ending in "G" the same with the item without
// its "G". Exact letters.
bool discMatches(const QString &disc, const QString &item);
// The same test with the item's three texts made once, for a pass over
// many rows.
class DiscTexts {
public:
    explicit DiscTexts(const QString &item);
    bool matches(const QString &disc) const;
    const std::array<QString, 3> &texts() const { return m_texts; }

private:
    std::array<QString, 3> m_texts;
};
// The identifier the rows get: "0"s in front up to four characters, then
// "TM" in front when asked (ab -> 00ab, 7G -> 007G or TM007G).
QString finalId(const QString &newId, bool withTm);

// The series question's answer: "A", "B", "C", "G" or "" (every disc);
// "E" ends the search; nothing else is taken.
enum class Series { Accepted, Exit, Refused };
Series seriesAnswer(const QString &trimmedUpper);

} // namespace tmcentury

// The table chosen in the reader's dialog: the run reads the same one.
struct TmChosenTable {
    QString path;   // the file as chosen
    QString folder; // the database of the "dBASE III;" source
    QString table;  // the file's name without its extension
    bool isSet() const { return !path.isEmpty(); }
    static TmChosenTable of(const QString &path);
};

// What the reader uses of the window.
class TmDiscListWindow {
public:
    virtual ~TmDiscListWindow() = default;
    // Shows the lists' frame and empties both lists.
    virtual void clearLists() = 0;
    // Adds an identifier to List1 in its sorted place.
    virtual void addDisc(const QString &identifier) = 0;
    virtual void setHelp(const QString &text) = 0;
    // Command2 enabled or not.
    virtual void setReaderEnabled(bool enabled) = 0;
    virtual void showImportButton() = 0;
    // No file: the main window is shown and this window closes.
    virtual void leaveForMainWindow() = 0;
    // Data2, the data control on the disc data.
    virtual dao::DataControl &discData() = 0;
};

class TmCenturyReader {
public:
    enum class Outcome {
        Listed,    // every row read; the Start button shown
        Cancelled, // "E" at the series question
        NoFile,    // no usable file: the window was left
        Failed,    // the program-error message; the entries so far stay
        Stopped,   // the window asked the reading to stop
    };

    // Command2_Click. progress: event points while the rows are read; a
    // cancel stops the reading at the next row.
    Outcome read(TmDiscListWindow &window, Progress &progress);

    // The table of the last choice (kept for the run, as the dialog keeps
    // its file name).
    const TmChosenTable &chosen() const { return m_chosen; }

    // The open-and-close test of the chosen file (53, 70, 75 ... as
    // textfile::checkReadable throws them).
    std::function<void(const QString &path)> checkFile;

    TmCenturyReader();

private:
    enum class Choice { Chosen, NoFile };
    Choice choose(Step &at);

    TmChosenTable m_chosen;
};

// The import run's source.
class TmCenturySource final : public DataControlSource {
public:
    TmCenturySource(dao::DataControl &data2, TmChosenTable table, bool withTm);

    void open(ImportRun &run) override;
    QString itemOf(const QString &entry) const override;
    QString finalId(const QString &newId) const override;
    bool selectRows(ImportRun &run) override;
    bool nextRow(ImportRun &run) override;
    void store(const QString &key, ImportRun &run) override;

protected:
    QString rowsQuery(const ImportRun &run) const override;

private:
    void readDiscs(ImportRun &run);

    TmChosenTable m_table;
    bool m_withTm = false;
    // The rows of every disc text, in table order (read at the first entry;
    // Null rows never match), and the rows of the current item.
    bool m_discsRead = false;
    QHash<QString, QVector<int>> m_rowsOfDisc; // disc text -> its rows, in order
    QVector<int> m_rows;
    int m_next = 0;
};

// Every text, key, step and failure rule of the TM Century run.
ImportRunConfig tmCenturyRun();

} // namespace corvane
