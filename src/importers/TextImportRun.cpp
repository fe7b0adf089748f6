// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/TextImportRun.h"

#include "app/shared/ErrorReport.h"
#include "app/shared/MakerInfo.h"
#include "importers/TextImportFile.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"
#include "platform/db/FieldValues.h"

#include <QElapsedTimer>

#include <memory>

namespace corvane::importers {

namespace {

// The whole table is selected so that a matched category can be found by name among the record
// set's fields.
const QString kAllOfMusic = QStringLiteral("Select * from [music]");

// A matched text field and the category it goes into.
struct Target {
    // Targets are worked out once before the first line, so the loop over the lines needs no
    // search by name.
    int field = 0; // 1..25
    int index = 0; // in the record set
    dao::FieldInfo info;
};

bool isBlankText(const QString &text)
{
    // An empty text counts as blank. A tab does not, as the comparison is with the space character
    // alone.
    for (QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

// Whether the number read from the start of text (blanks, tabs and line
// feeds anywhere skipped, as val() skips them) is really there, not the 0
// of no number at all: a digit, after an optional sign and decimal point,
// or the start of a hexadecimal (&H) or octal (&O) number.
bool hasLeadingNumber(const QString &text)
{
    const auto skipped = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
    qsizetype i = 0;
    // At the end of the text this gives a null character, which fails every test below, so a text
    // that breaks off after a sign or a point is no number.
    const auto next = [&]() -> QChar {
        while (i < text.size() && skipped(text.at(i)))
            ++i;
        return i < text.size() ? text.at(i++) : QChar();
    };
    // "12 songs" and "- .5" pass, as does "&H1F" (base H, digit 1). "abc" and "&HZ" do not.
    QChar c = next();
    if (c == u'&') {
        const QChar base = next().toUpper();
        const QChar digit = next();
        const bool hex = (digit >= u'0' && digit <= u'9') || (digit.toUpper() >= u'A' && digit.toUpper() <= u'F');
        return (base == u'H' && hex) || (base == u'O' && digit >= u'0' && digit <= u'7');
    }
    if (c == u'+' || c == u'-')
        c = next();
    if (c == u'.')
        c = next();
    return c >= u'0' && c <= u'9';
}

std::optional<bool> yesNo(const QString &text)
{
    // The whole text must match, so "yes!" and "1" are neither yes nor no, and importedValue then
    // reports them as not storable.
    const QString t = text.trimmed().toLower();
    for (const char *yes : {"yes", "true", "y", "-1"})
        if (t == QLatin1String(yes))
            return true;
    for (const char *no : {"no", "false", "n", "0"})
        if (t == QLatin1String(no))
            return false;
    return std::nullopt;
}

// The engine's refusals of a value that does not fit its category; anything
// else is a real failure of the run.
bool isValueRefusal(const Error &e)
{
    return e.number() == dao::jeterr::DataTypeConversion || e.number() == dao::jeterr::NumericOverflow
           || e.number() == dao::jeterr::FieldTooSmall;
}

} // namespace

std::optional<QVariant> importedValue(const dao::FieldInfo &f, QString value)
{
    // The single blank put in here still counts as empty for the kinds below: isBlankText accepts
    // it, so they give Null or 0, and Text and Memo receive the blank itself.
    if (value.isEmpty() && !f.allowZeroLength)
        value = QStringLiteral(" ");
    switch (f.type) {
    case dao::dbText:
        // A size of 0 or less means no cut. With size 5, "Abcdefg" gives "Abcde".
        return f.size > 0 ? value.left(f.size) : value;
    case dao::dbMemo:
        return value;
    case dao::dbBoolean:
        if (isBlankText(value))
            return QVariant();
        if (const std::optional<bool> b = yesNo(value))
            return *b;
        return std::nullopt;
    default:
        break;
    }
    const bool whole = f.type == dao::dbByte || f.type == dao::dbInteger || f.type == dao::dbLong;
    // This must precede the number check, which would refuse a blank. Whole numbers turn a blank
    // into 0, the other kinds into Null.
    if (isBlankText(value))
        return whole ? QVariant(0) : QVariant();
    if (whole && !hasLeadingNumber(value))
        return std::nullopt;
    // Whole-number kinds get the number already read, so text after it is dropped. The other kinds
    // get the text itself, for the engine to convert.
    const QVariant v = whole ? QVariant(val(value)) : QVariant(value);
    try {
        // What the category would make of it.
        (void)dao::detail::toStorage(f, v);
        return v;
    } catch (const Error &e) {
        if (!isValueRefusal(e))
            throw;
    }
    return std::nullopt;
}

namespace {

// Stores one cleaned value into its category; false when the value could not
// be stored and the category was left empty.
bool storeValue(dao::Recordset &rs, const Target &t, const QString &value)
{
    const std::optional<QVariant> v = importedValue(t.info, value);
    // Null is written explicitly for a refused value, so the row can still be saved. The return
    // value is what lets the caller count it.
    rs.setValue(t.index, v.value_or(QVariant()));
    return v.has_value();
}

QString batchIdField(const dao::Recordset &rs)
{
    // "ID#" is chosen when the table has that column and no "id". In the other cases the name is
    // "id", even if neither column was found.
    if (rs.fieldIndex(QStringLiteral("id")) < 0 && rs.fieldIndex(QStringLiteral("ID#")) >= 0)
        return QStringLiteral("ID#");
    return QStringLiteral("id");
}

QString zeroLengthMessage()
{
    return QStringLiteral("Seems you have altered the basic database format to not allow BLANK data to be imported.  "
                          "Please open the database in MS Access and re-allow zero length fields. If you don't know "
                          "how to do this we can fix the database. email the database file music.mdb to ")
           + maker::supportEmail() + QStringLiteral("    Another error message should appear after this one");
}

QString doneMessage(const TextImportOutcome &o)
{
    // The first line and category are filled in only once a value has been refused, so they are
    // used only past this test.
    if (o.leftEmpty == 0)
        return QStringLiteral("DONE");
    return QStringLiteral("DONE.  Some values could not be stored in their category and were left empty:")
           + blankLed(o.leftEmpty) + QStringLiteral(". The first one is on line") + blankLed(o.firstEmptyLine)
           + QStringLiteral(", category ") + o.firstEmptyCategory + QLatin1Char('.');
}

// Puts frmData back on the query it had before the run.
void restoreQuery(dao::DataControl &data, const QString &query)
{
    data.setRecordSource(query);
    data.refresh();
}

} // namespace

QString importingCaption(long long n)
{
    return QStringLiteral("Importing # ") + blankLed(n);
}

TextImportOutcome importTextFile(const TextImportState &state, dao::DataControl &frmData, Progress &progress)
{
    TextImportOutcome outcome;
    // The numbers given to at mark the step in progress. They appear as "line=" in the error
    // message, so they are not lines of the imported file.
    Step at;
    at = 100;
    // These three checks come before frmData is touched. They return with the outcome's starting
    // value, Refused, and leave nothing to restore.
    if (state.importfile.isEmpty()) {
        say(QStringLiteral("No file to import from. Menu item to select a file to import from"));
        return outcome;
    }
    if (!state.anyMatch()) {
        say(QStringLiteral("No fields matched up to your import data. see tab #2 and match what you want to import "
                           "into CORVANE databases"));
        return outcome;
    }
    if (state.fieldsperline > kMaxTextImportFields) {
        say(tooManyFieldsMessage());
        return outcome;
    }

    at = 5;
    const QString earlier = frmData.recordSource();
    // switched tells the error path whether the earlier query must be put back. It is set before
    // the source changes, so a failure in the change or the refresh is covered too.
    bool switched = false;
    // writes, hourglass and line are declared outside the try block because the error path needs
    // them: to commit what was saved, end the wait cursor and show the line reached.
    dao::BatchedWrites writes;
    std::unique_ptr<Hourglass> hourglass;
    long long line = 0;
    try {
        at = 20;
        switched = true;
        frmData.setRecordSource(kAllOfMusic);
        frmData.refresh();
        progress.events();
        dao::Recordset &rs = *frmData.recordset();

        QList<Target> targets;
        for (int k = 1; k <= kMaxTextImportFields; ++k) {
            const QString &category = state.fieldmatch[size_t(k)];
            if (category.isEmpty())
                continue;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                // Names must match exactly, letter case included. A category that the record set
                // does not have gets no target, and its field is passed over.
                if (rs.field(i).name == category) {
                    targets.append({k, i, rs.field(i)});
                    break;
                }
            }
        }
        const QChar delim = state.txtdelim.isEmpty() ? QChar(u'\t') : state.txtdelim.at(0);
        // At least one field is asked for, since lineFields returns nothing at all for a count of
        // 0.
        const int count = std::max(1, state.fieldsperline);

        at = 150;
        // The file is opened before the batch begins, so a file that cannot be read raises its
        // error with no batch started.
        textfile::LineReader reader = textfile::LineReader::fromFile(state.importfile);
        writes.begin(frmData.database());
        hourglass = std::make_unique<Hourglass>();
        // idTitle and asked together settle the batch ID on the first line. A title line sets
        // idTitle, which stays set and suppresses the question for the whole file. Otherwise asked
        // is set at once, and an "ID" value on a later line changes nothing.
        bool idTitle = false;
        bool asked = false;
        QString batchId;
        const QString idField = batchIdField(rs);
        QElapsedTimer shown;
        shown.start();
        while (!reader.atEnd()) {
            const QString text = reader.next();
            ++line;
            // The caption is renewed for the first line and then only after kBreatheMs has passed,
            // so a long file does not spend its time on redrawing.
            if (line == 1 || shown.elapsed() >= Progress::kBreatheMs) {
                progress.setStep(importingCaption(line));
                progress.events();
                shown.restart();
            }

            at = 210;
            const QList<TextField> values = lineFields(text, delim, count);
            // The comparison uses the field's text before clean-up and heeds letter case: ID and
            // "ID" in quotes count, while Id or an unquoted ID with a blank beside it does not.
            for (const TextField &v : values)
                if (v.text == QLatin1String("ID"))
                    idTitle = true;

            at = 230;
            if (!idTitle && !asked) {
                asked = true;
                // The wait cursor is taken away while the user types and set again afterwards.
                hourglass.reset();
                batchId = services()
                              .dialogs
                              ->inputBox(QStringLiteral("If you want to add and ID to each item in this import "
                                                        "(example HD1 = Hard Drive 1 example: laptop) then type the ID "
                                                        "here otherwise leave blank"))
                              .trimmed();
                hourglass = std::make_unique<Hourglass>();
                progress.events();
            }

            at = 250;
            rs.addNew();
            at = 260;
            for (const Target &t : targets) {
                // A match can name a field beyond count, as setTextMatch accepts any entry up to
                // 25. Such a field is stored as an empty value.
                const QString value = t.field <= values.size() ? storedText(values.at(t.field - 1)) : QString();
                // The counter goes up only when storeValue fails, and the comparison sees its old
                // value. Only the first refusal therefore finds 0 and records its line and
                // category.
                if (!storeValue(rs, t, value) && outcome.leftEmpty++ == 0) {
                    outcome.firstEmptyLine = line;
                    outcome.firstEmptyCategory = t.info.name;
                }
            }
            at = 270;
            // The batch ID is set after the matched values, so it replaces whatever a match has
            // put into the same column.
            if (!batchId.isEmpty())
                rs.setValue(idField, batchId);
            writes.store(rs);
            // The count follows the store, so a line whose row fails is not included in
            // outcome.lines.
            outcome.lines = line;
        }
        // The remaining rows are committed before the earlier query runs again.
        writes.commit();

        progress.setStep(QStringLiteral("DONE IMPORTING"));
        hourglass.reset();
        // Cleared before the restore, so that if the restore itself fails the error path does not
        // try it a second time.
        switched = false;
        restoreQuery(frmData, earlier);
        progress.events();
        outcome.end = TextImportOutcome::End::Done;
        say(doneMessage(outcome));
        return outcome;
    } catch (...) {
        // This comes first in the error path: the songs already stored are committed and the error
        // is held in e before a message or another query can intervene.
        const Error e = writes.commitAfterError(frmData.recordset());
        hourglass.reset();
        if (line > 0)
            progress.setStep(importingCaption(line));
        if (!toldCatalogueBusy(e)) {
            // This advice does not replace the general message. It announces a second one, which
            // follows directly.
            if (e.number() == dao::jeterr::ZeroLengthNotAllowed)
                say(zeroLengthMessage());
            say(QStringLiteral("import error ") + e.description() + QStringLiteral(" err=") + blankLed(e.number())
                + QStringLiteral(" line=") + blankLed(int(at)));
        }
        if (switched) {
            // An error from the restore must not leave this handler, or the caller would get an
            // exception in place of the Failed outcome.
            try {
                restoreQuery(frmData, earlier);
            } catch (const Error &) {
                // The grid shows every song until the next search; the
                // error that mattered was shown above.
            }
        }
        // The outcome keeps its counts after a failure, so lines still tells how many songs were
        // stored before the error.
        outcome.end = TextImportOutcome::End::Failed;
        return outcome;
    }
}

} // namespace corvane::importers
