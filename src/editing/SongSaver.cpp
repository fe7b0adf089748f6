// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/SongSaver.h"

#include "app/shared/ErrorReport.h"
#include "editing/EntryText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"

#include <QDateTime>

namespace corvane::entry {

namespace {

// Step numbers of a save, as the error messages report them.
enum SaveStep {
    SelectFirst = 1,
    StartRow = 2,
    // Steps 31 to 33 repeat for each answer, so a reported step in the thirties is read together
    // with the list index.
    ReadValue = 31,
    FindCategory = 32,
    WriteValue = 33,
    StoreRow = 4,
};

} // namespace

// Picks the stored form by kind, and the order of the tests matters: positive Integer and Long
// answers are rounded, zero becomes Null, and whatever no earlier branch takes goes on as text. A
// negative Integer or a nonzero Double therefore reaches the record set as the typed text.
FieldValue convertAnswer(int kind, const QString &value, const QString &dateformat)
{
    FieldValue out;
    QString v = value;
    // The cap comes before the number is worked out, so 40000 is converted as 32000 with capped
    // set, while 32000 itself passes unmarked.
    if (kind == dao::dbInteger && val(v) > 32000) {
        out.capped = true;
        v = QStringLiteral("32000");
    }
    const double number = (kind == dao::dbInteger || kind == dao::dbLong || kind == dao::dbDouble)
        ? val(v)
        : 0.0;

    if (kind == dao::dbInteger && number > 0) {
        out.value = static_cast<int>(roundHalfEven(number));
    } else if (kind == dao::dbLong && number > 0) {
        const double whole = roundHalfEven(number);
        // Tested after rounding: 2147483647.4 still fits, 2147483647.6 rounds up and overflows.
        if (whole > 2147483647.0)
            throw Error(6, QStringLiteral("Overflow"));
        out.value = static_cast<qint64>(whole);
    } else if ((kind == dao::dbInteger || kind == dao::dbDouble || kind == dao::dbLong) && number == 0) {
        out.value = QVariant();
    } else if (kind == dao::dbDate) {
        // The date itself goes to the engine, so no second reading of a date
        // text can swap its day and month.
        const std::optional<QDateTime> date = userDate(v, dateformat);
        // A date that cannot be read stores Null and does not stop the save.
        out.value = date ? QVariant(*date) : QVariant();
    } else if (kind == dao::dbBoolean) {
        // The comparison is exact, so "Y" or "yes" gives False.
        out.value = v == QLatin1String("y");
    } else if (v.isEmpty()) {
        // An empty answer stores no value: the catalogue refuses a
        // zero-length text, and an empty number or date means none.
        out.value = QVariant();
    } else {
        out.value = v;
    }
    return out;
}

// The categories are held by reference and must outlive the saver; the settings are its own copy.
SongSaver::SongSaver(const CategoryList &categories, SaveSettings settings)
    : m_categories(categories), m_settings(std::move(settings))
{
}

// Walks the answers in order, keeping m_step and m_listIndex current so that report can tell where
// an exception came from. Exceptions derived from Error or std::exception end here as messages and
// a false result.
bool SongSaver::save(const AnswerList &answers, dao::Recordset *records)
{
    m_step = 0;
    m_listIndex = -1;
    try {
        m_step = SelectFirst;
        if (answers.isEmpty())
            throw Error(380, QStringLiteral("Invalid property value"));
        // From here a failure names the first answer, even if the row cannot be started.
        m_listIndex = 0;

        m_step = StartRow;
        if (!records)
            throw Error(err::ObjectVariableNotSet, QStringLiteral("Object variable or With block variable not set"));
        records->addNew();

        for (int line = 0; line < answers.lines.size(); ++line) {
            m_listIndex = line;
            m_step = ReadValue;
            const QString value = trimBlanks(answers.value(line));

            m_step = FindCategory;
            // A line without a category name looks up an empty name; when find returns null, the
            // save stops with a type mismatch.
            const EntryCategory *category = m_categories.find(answers.categories.value(line));
            if (!category)
                throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
            const int kind = category->kindValue();

            m_step = WriteValue;
            const FieldValue field = convertAnswer(kind, value, m_settings.dateformat);
            // Only a notice: the loop goes on and stores 32000.
            if (field.capped)
                say(QStringLiteral("Maximum size for an INTEGER type field you have called by the name of ")
                     + category->name
                     + QStringLiteral(" is 32000  THIS record has been changed to 32000"));
            records->setValue(category->name, field.value);
        }

        m_step = StoreRow;
        records->update();
        return true;
    } catch (const Error &e) {
        report(e, answers);
    } catch (const std::exception &e) {
        // Other exceptions are given number 51 so that they take the same path through report.
        report(Error(51, QString::fromLocal8Bit(e.what())), answers);
    }
    try {
        // Drops the row begun by addNew. The null test is needed because a missing record set also
        // arrives here, through the exception thrown above.
        if (records && records->editMode() != dao::Recordset::dbEditNone)
            records->cancelUpdate();
    } catch (const Error &) {
        // The buffer is dropped by the next save's new row in any case.
    }
    return false;
}

void SongSaver::report(const Error &e, const AnswerList &answers)
{
    // A true result ends the report, so none of the messages below follow.
    if (toldCatalogueBusy(e))
        return;
    // The index is still -1 when there were no answers at all; the text is then empty.
    const QString selected = m_listIndex >= 0 ? answers.lines.value(m_listIndex) : QString();
    say(QStringLiteral("program error    fg=") + blankLed(val(selected))
         + QStringLiteral("     listindex=") + blankLed(m_listIndex) + QStringLiteral(" line=")
         + blankLed(m_step) + QStringLiteral(" code=") + blankLed(e.number()) + QStringLiteral(" error=")
         + e.description());

    const QString general = QStringLiteral("frmADD.cmdSave.Click  program error error$=") + e.description()
        + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" erl=") + blankLed(m_step);
    // The position message above is shown for each number; this adds advice by kind of error.
    // Error 6 adds nothing, 13 adds its own text, 3421 adds advice and the general line, and the
    // rest add the general line.
    switch (e.number()) {
    case err::TypeMismatch:
        say(QStringLiteral("ERROR 13 = Data entered does not match data type  such as LETTERS where NUMBERS "
                            "were entered.  Please check your entry or call tech support")
             + m_settings.supportPhones + QStringLiteral("    mention line#=") + blankLed(m_step));
        break;
    case 6:
        // An answer that does not fit its field stops the save: the song is
        // not stored without it, and the answers stay to be corrected.
        break;
    case 3421:
        say(QStringLiteral("Possible error is caused by BLANK data or non-number data put into "
                            "category/field when it expected a number liked entering BLANK for BPM (beats "
                            "per minute) when the program expected a number"));
        say(general);
        break;
    default:
        say(general);
        break;
    }
}

} // namespace corvane::entry
