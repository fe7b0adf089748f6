// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/TextImportWizard.h"

#include "importers/TextImportFile.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"

namespace corvane::importers {

namespace {

// A field count beyond this was once a format the wizard could not be told
// apart from a wrong delimiter.
constexpr qsizetype kDelimiterLimit = 31000;
// The field count is a 16-bit number.
constexpr qsizetype kCountLimit = 32767;

} // namespace

bool TextImportState::anyMatch() const
{
    // Counting starts at 1 because setTextMatch can fill entry 0, the heading row. A category
    // recorded there alone does not allow an import.
    for (int k = 1; k <= kMaxTextImportFields; ++k)
        if (!fieldmatch[size_t(k)].isEmpty())
            return true;
    return false;
}

QString tooManyFieldsMessage()
{
    return QStringLiteral(
        "This file has more than 25 fields in a line; only files of up to 25 fields can be imported.");
}

FileChoice chooseTextFile(TextImportState &state, const QString &chosen)
{
    if (chosen.isEmpty()) {
        // With the name emptied, a later importTextFile stops at its first check and asks for a
        // file.
        state.importfile.clear();
        return FileChoice::Nothing;
    }
    switch (kindOfName(chosen)) {
    // This is the only case that changes importfile. The others show their advice, leave the
    // switch and end in Refused.
    case TextFileName::Text:
        state.importfile = chosen;
        return FileChoice::Read;
    case TextFileName::Spreadsheet:
        say(QStringLiteral(
            "Take your excel file and export it to tab delimited text format and then import it here"));
        break;
    case TextFileName::Database:
        say(QStringLiteral("MDB files are databases (not text files). Exit this screen and then on the main search "
                           "screen use file open corvane database and then import this file"));
        break;
    case TextFileName::Other:
        say(QStringLiteral("The filename must be a text file to work properly.  Please select a file that is either "
                           ".txt .tsv .csv or similar"));
        break;
    }
    return FileChoice::Refused;
}

std::optional<QStringList> readTextFile(TextImportState &state)
{
    Step at;
    try {
        at = 0;
        // The old lines, matches and field count go before the question is asked. If the reading
        // ends early, anyMatch is therefore false and matches made for another file cannot be
        // applied to this one.
        state.firstlines.clear();
        for (int k = 1; k <= kMaxTextImportFields; ++k)
            state.fieldmatch[size_t(k)].clear();
        at = 5;
        state.fieldsperline = 0;

        at = 10;
        const QString delim = delimiterOf(services().dialogs->inputBox(
            QStringLiteral("Enter the delimiter (either | or , or TAB) on the line below to show how each item in the "
                           "data is delimited or separated"),
            QStringLiteral("Select DELIMITER/DATA SEPARATOR")));
        // Returning here leaves txtdelim from the last reading in place, but with the field count
        // at 0 textSamples shows only its heading.
        if (delim.isEmpty()) {
            say(QStringLiteral("nothing entered"));
            return std::nullopt;
        }
        state.txtdelim = delim;

        at = 110;
        state.firstlines = readFirstLines(state.importfile, 10);
        // The last line read is the sample: the tenth of a long file, the third of a file of
        // three. An empty list gives an empty sample, which counts as one field and ends in the
        // "not delimited" message below.
        state.sampleline = state.firstlines.isEmpty() ? QString() : state.firstlines.last();

        at = 200;
        const qsizetype fields = fieldCount(state.sampleline, delim.at(0));
        // The largest limit is tested first, before the count is narrowed to int. 40000 fields
        // raise Overflow, reported by the handler below; 32000 get the "too many" message; 26 get
        // the refusal of more than 25.
        if (fields > kCountLimit)
            throw runtimeError(err::Overflow);
        // The count is stored before the remaining checks, so a refused file leaves its real count
        // behind. For 40 fields, importTextFile would still refuse through its own limit.
        state.fieldsperline = int(fields);
        if (fields > kDelimiterLimit) {
            say(QStringLiteral("sorry, too many dilimiters or wrong file format"));
            return std::nullopt;
        }
        // One field means that the delimiter does not occur in the sample line as a separator. The
        // tab is named in words because the character itself would not be visible in the message.
        if (fields == 1) {
            say(delim == QLatin1String("\t")
                    ? QStringLiteral("Error. This import file is not delimited by the TAB character.  Try again")
                    : QStringLiteral("Error. This import file is not delimited by the ") + delim
                          + QStringLiteral(" character.  Try again"));
            return std::nullopt;
        }
        if (fields > kMaxTextImportFields) {
            say(tooManyFieldsMessage());
            return std::nullopt;
        }
        say(QStringLiteral("There are ") + blankLed(state.fieldsperline) + QStringLiteral(" Fields per line"));

        at = 300;
        return fieldList(state.sampleline, delim.at(0), state.fieldsperline);
    } catch (...) {
        // File errors from readFirstLines arrive here as well, and at then still holds 110. The
        // caller gets nothing, just as after a refusal.
        const Error e = currentError();
        say(QStringLiteral("error importing cmdREAD.CLICK ") + e.description() + QStringLiteral(" line=")
            + blankLed(int(at)) + QStringLiteral(" err=") + blankLed(e.number()));
        return std::nullopt;
    }
}

QStringList textSamples(const TextImportState &state, int s)
{
    QStringList list{QStringLiteral("Sample data field#=") + blankLed(s)};
    // Before the first reading there is no delimiter, and at(0) on an empty text would be out of
    // range, so the list holds just its heading.
    if (!state.txtdelim.isEmpty())
        list += sampleValues(state.firstlines, state.txtdelim.at(0), state.fieldsperline, s);
    return list;
}

std::optional<QString> setTextMatch(TextImportState &state, int entry, const QString &entryText,
                                    const QString &category)
{
    // The bounds match the 26 places of fieldmatch. Entry 0 is accepted and stored, but the loops
    // that use the matches start at 1 and pass it by.
    if (entry < 0 || entry > kMaxTextImportFields) {
        say(QStringLiteral("Select one of the first 25 fields in the list first."));
        return std::nullopt;
    }
    // A second match for the same field replaces the first, and an empty category clears it.
    state.fieldmatch[size_t(entry)] = category;
    return entryText + QStringLiteral(" >>>>>> ") + category;
}

QString textMatchSummary(const TextImportState &state)
{
    QString text;
    // The lines come out in field order, whatever order the matches were made in. Field 3 matched
    // to Title gives " 3=Title".
    for (int k = 1; k <= kMaxTextImportFields; ++k) {
        const QString &category = state.fieldmatch[size_t(k)];
        if (!category.isEmpty())
            text += blankLed(k) + QLatin1Char('=') + category + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace corvane::importers
