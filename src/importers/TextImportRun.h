// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The final import of the text import wizard ("Start Final Import"):
// every line of the chosen file, a title line included, becomes one new
// song, added through the main window's data control frmData. There is no
// duplicate check and no renaming of IDs.
//
// For the run, frmData is switched to every category of MUSIC
// ("Select * from [music]"); its earlier query is put back and run again
// whenever the import ends. Before the first line the user may give a
// batch ID that goes into the ID of every song, unless the first line holds
// a value "ID" (a title line).
//
// Each matched value goes into its category by the category's kind: Text
// cut to the category's size, Memo whole, Byte/Integer/Long the number at
// the start of the value (empty gives 0), Yes/No from yes/no/true/false/
// y/n/-1/0, every other kind (Currency, Date/Time, ...) as the engine
// converts the text; an empty value is one blank where the category refuses
// empty text, Null for the other kinds. A value that cannot be stored
// leaves its category empty and is counted: the closing message says how
// many and where the first one was.
//
// The rows are written in the batched writes of long runs; an error stops
// the run with its message, the songs saved before it stay (committed
// before the message) and the row being built is dropped. The caption of
// the window counts the lines through the Progress (its step text).

#include "importers/TextImportWizard.h"
#include "platform/core/Progress.h"

#include <QVariant>

#include <optional>

namespace dao {
class DataControl;
struct FieldInfo;
}

namespace corvane::importers {

struct TextImportOutcome {
    enum class End {
        Refused, // no file, no match, too many fields: nothing written
        Done,
        Failed, // an error, shown
    };
    End end = End::Refused;
    long long lines = 0;          // lines imported (one song each)
    long long leftEmpty = 0;      // values that could not be stored
    long long firstEmptyLine = 0; // where the first of them was
    QString firstEmptyCategory;
};

TextImportOutcome importTextFile(const TextImportState &state, dao::DataControl &frmData, Progress &progress);

// The caption of the window while line n is imported.
QString importingCaption(long long n);

// The value a field's cleaned text gives its category (dao::FieldInfo): a
// text cut to the category's size, a yes or no, a number read from the
// start of the text, Null for a blank; nothing when the category cannot
// take it (the run leaves it empty and counts it).
std::optional<QVariant> importedValue(const dao::FieldInfo &f, QString value);

} // namespace corvane::importers
