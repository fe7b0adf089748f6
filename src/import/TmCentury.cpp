// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/TmCentury.h"

#include "import/ImportSpecification.h"
#include "import/ListingYear.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace corvane {

namespace {

const QString kDbase = QStringLiteral("dBASE III;");
const QString kNoFile = QStringLiteral("FILE NOT FOUND or NO FILE SELECTED");

Error invalidUseOfNull()
{
    return Error(94, QStringLiteral("Invalid use of Null"));
}

// A whole text that reads as a number (blanks around it allowed).
std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    // The whole text must be a number: " 701 " gives 701, while "701G" and an empty text give
    // nothing.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

namespace tmcentury {

// A null disc is an error here rather than an empty text, so discIdentifier() never returns an
// identifier for a row without a disc.
QString discText(const QVariant &disc)
{
    if (isNullValue(disc))
        throw invalidUseOfNull();
    return valueText(disc, ValueFormat::Program);
}

// Makes the identifier the window lists from a row's disc. itemOf() and DiscTexts later undo these
// steps to find the rows again, so a change to the suffix or the padding must be matched there.
QString discIdentifier(const QVariant &disc)
{
    QString d = discText(disc);
    // Only a disc that is wholly a number can get the G, and 690 and 770 themselves do not: 701
    // stays "701", 650 becomes "650G", and "A12" is left alone.
    if (const auto n = numberOf(d); n && (*n < 690 || *n > 770))
        d += QLatin1Char('G');
    // Pads to five characters with the G counted in, so "701" becomes "00701". A text for which
    // val() gives 0 is not padded.
    if (val(d) != 0)
        while (d.size() < 5)
            d.prepend(QLatin1Char('0'));
    return d;
}

// Takes off the zeros discIdentifier() put in front: "00701" becomes "701". A G at the end stays,
// and a text of zeros only becomes empty.
QString itemOf(const QString &entry)
{
    qsizetype zeros = 0;
    while (zeros < entry.size() && entry[zeros] == QLatin1Char('0'))
        ++zeros;
    return entry.mid(zeros);
}

// Gives the forms in which the table may hold the disc of an item: "650G" loses its G and yields
// "650", "0650" and "00650". Only one G, at the very end, is taken off.
DiscTexts::DiscTexts(const QString &item)
{
    const QString base = item.endsWith(QLatin1Char('G')) ? item.left(item.size() - 1) : item;
    m_texts = {base, QLatin1Char('0') + base, QLatin1String("00") + base};
}

bool DiscTexts::matches(const QString &disc) const
{
    return disc == m_texts[0] || disc == m_texts[1] || disc == m_texts[2];
}

bool discMatches(const QString &disc, const QString &item)
{
    return DiscTexts(item).matches(disc);
}

// The zeros go in before the prefix, because "TM71" would already be four characters long: "71"
// becomes "0071", then "TM0071". An ID of four characters or more is not padded.
QString finalId(const QString &newId, bool withTm)
{
    QString id = newId;
    while (id.size() < 4)
        id.prepend(QLatin1Char('0'));
    return withTm ? QStringLiteral("TM") + id : id;
}

// Compares capital letters only, so the caller must convert the answer first. The empty answer is
// accepted and means that every disc is wanted.
Series seriesAnswer(const QString &answer)
{
    if (answer == QLatin1String("E"))
        return Series::Exit;
    static const QStringList accepted{QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("G")};
    return accepted.contains(answer) ? Series::Accepted : Series::Refused;
}

} // namespace tmcentury

// The folder serves as the database and the file as a table in it. "D1.DBF" gives the table "D1",
// with the extension dropped in any letter case; a file with another extension keeps its full
// name.
TmChosenTable TmChosenTable::of(const QString &path)
{
    const QFileInfo fi(path);
    TmChosenTable t;
    t.path = path;
    t.folder = fi.absolutePath();
    t.table = fi.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0 ? fi.completeBaseName()
                                                                                  : fi.fileName();
    return t;
}

namespace {

// The record source of the chosen table (the program folder's DISCDATA
// when none was chosen).
QString sourceOf(const TmChosenTable &t)
{
    return QStringLiteral("SELECT * FROM ") + dao::bracket(t.isSet() ? t.table : QStringLiteral("DISCDATA"));
}

// Only describes the source; both callers follow it with refresh(), and the rows are used after
// that. With no table chosen, it points at DISCDATA in the program folder.
void pointAt(dao::DataControl &data2, const TmChosenTable &t)
{
    data2.setDatabaseName(t.isSet() ? t.folder : services().programFolder);
    data2.setConnect(kDbase);
    data2.setRecordSource(sourceOf(t));
}

// GD3's test: a value equal to 0 (false, 0, "0").
bool isZero(const QVariant &v)
{
    // A bool is decided before any conversion to text. For the rest, "0" and "0.0" count as zero,
    // while an empty text or a word is no number and so does not.
    if (v.typeId() == QMetaType::Bool)
        return !v.toBool();
    const auto n = numberOf(valueText(v, ValueFormat::Program));
    return n && *n == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The disc list reader.

TmCenturyReader::TmCenturyReader() : checkFile([](const QString &path) { textfile::checkReadable(path); }) {}

// The outer loop shows the dialog and the inner one tests the file picked. Retry goes round the
// inner loop with the same path, while an invalid file leads back to the dialog. Errors not
// handled here go on to read(), which reports them with the step set here.
TmCenturyReader::Choice TmCenturyReader::choose(Step &step)
{
    FileDialogRequest request;
    request.initialDir = services().programFolder;
    request.fileName = QStringLiteral("d*.dbf");
    request.filter = QStringLiteral("d*.dbf|d*.dbf|All files (*.*)|*.*");
    // Kept outside both loops so that it outlasts a dialog: the first invalid file brings the
    // dialog back, the second ends the choice.
    bool invalidBefore = false;
    for (;;) {
        step = 20;
        const FileDialogResult r = services().dialogs->openFile(request);
        if (r.cancelled) {
            say(kNoFile);
            return Choice::NoFile;
        }
        step = 30;
        for (;;) {
            try {
                // The chosen table is set only after this check has passed, so a file that fails
                // it leaves the earlier choice in place.
                checkFile(r.fileName);
                m_chosen = TmChosenTable::of(r.fileName);
                return Choice::Chosen;
            } catch (const Error &e) {
                switch (e.number()) {
                case err::PermissionDenied:
                    // Another computer holds the file: the user may try again
                    // once it is free, or give up.
                    if (services().dialogs->msgBox(
                            QStringLiteral("File is in use already by another computer or is read only. Please make "
                                           "sure the other computer using the file is out of the file or re-boot "
                                           "this machine if necessary also.") +
                                r.fileName,
                            Buttons::RetryCancel) == Answer::Retry)
                        continue;
                    say(kNoFile);
                    return Choice::NoFile;
                case err::BadFileNameOrNumber:
                case err::PathFileAccessError:
                    say(QStringLiteral("Invalid file selected ") + r.fileName);
                    if (invalidBefore) {
                        say(kNoFile);
                        return Choice::NoFile;
                    }
                    invalidBefore = true;
                    // This leaves only the switch; the break below the handler is what leaves the
                    // inner loop and reopens the dialog.
                    break;
                case err::FileNotFound:
                case err::PathNotFound:
                    say(kNoFile);
                    return Choice::NoFile;
                default:
                    throw;
                }
            }
            break; // the dialog again
        }
    }
}

TmCenturyReader::Outcome TmCenturyReader::read(TmDiscListWindow &window, Progress &progress)
{
    Step at;
    // Declared outside the try so that the handler can end the busy pointer before it shows its
    // message. A return from inside the loop ends it through the destructor.
    std::optional<Hourglass> busy;
    try {
        at = 10;
        QString series;
        for (;;) {
            // Trimmed and put in capitals before the test, so " g " is accepted as G. A refused
            // answer asks again, and E leaves before any file is chosen.
            series = trimBlanks(services().dialogs->inputBox(QStringLiteral(
                         "To limit data to a certain series please enter the letter (like A B C or G for gold "
                         "series) or just press <ENTER> for ALL data")))
                         .toUpper();
            const tmcentury::Series s = tmcentury::seriesAnswer(series);
            if (s == tmcentury::Series::Accepted)
                break;
            if (s == tmcentury::Series::Exit) {
                say(QStringLiteral("import cancelled by you"));
                return Outcome::Cancelled;
            }
            say(QStringLiteral("error in selection press OK then E to exit or make the proper selection"));
        }

        const Choice choice = choose(at);
        if (choice == Choice::NoFile) {
            // choose() has already told the user that there is no file, so no second message is
            // shown here.
            window.leaveForMainWindow();
            return Outcome::NoFile;
        }

        at = 50;
        // The lists are emptied only once a file is chosen; a user who answers E keeps what was
        // listed before.
        window.clearLists();
        busy.emplace();
        progress.events();
        window.setHelp(QStringLiteral("********IMPORTING ITEMS TO SELECT FROM...PLEASE WAIT"));

        at = 60;
        dao::DataControl &data2 = window.discData();
        pointAt(data2, m_chosen);
        at = 65;
        data2.refresh();
        // From here on each way out must enable the reader again: the stop, the normal end and the
        // handler all do, and a new return would have to as well.
        window.setReaderEnabled(false);

        at = 70;
        if (!series.isEmpty()) {
            busy.reset();
            say(QStringLiteral("This will list discs that only have ") + series + QStringLiteral(" in the disc ID"));
        }
        busy.emplace();
        // Before the first row the previous identifier is the chosen path,
        // so the first row is never taken for a repeat.
        QString previous = m_chosen.path;
        // The letter is looked for anywhere in the finished identifier, including the G that
        // discIdentifier() adds. Answering G therefore lists 650 as "0650G" but not 701, which has
        // no G.
        const QString letter = series.toLower();
        dao::Recordset *rs = data2.recordset();
        // A set without rows is at both ends at once and has no first row to move to; the loop
        // below then does nothing.
        if (!(rs->bof() && rs->eof()))
            rs->moveFirst();
        for (; !rs->eof(); rs->moveNext()) {
            at = 70;
            // A null disc throws here and ends the whole listing as failed, unlike in the import
            // run, where such a row is only passed over.
            const QString id = tmcentury::discIdentifier(rs->value(QStringLiteral("disc")));
            at = 80;
            // A repeat is recognised only against the row just before, so a disc is listed once as
            // long as its rows stand together. The previous identifier is updated for filtered
            // rows too.
            if (id != previous && (letter.isEmpty() || id.toLower().contains(letter)))
                window.addDisc(id);
            previous = id;
            progress.breathe();
            // Tested after the row is dealt with, so the discs added up to this point stay in the
            // list.
            if (progress.isCancelled()) {
                window.setReaderEnabled(true);
                return Outcome::Stopped;
            }
        }

        at = 100;
        busy.reset();
        window.setReaderEnabled(true);
        window.showImportButton();
        window.setHelp(QStringLiteral("Select Items above by dbl-clicking on them to move them to the next box or "
                                      "select many by holding down the CTRL or SHIFT keys and then clicking the >> "
                                      "button"));
        return Outcome::Listed;
    } catch (...) {
        // Taken first, while the exception is still being handled; the window is then put back in
        // order before the message waits for the user.
        const Error e = currentError();
        busy.reset();
        window.setHelp(QStringLiteral("Program error "));
        window.setReaderEnabled(true);
        say(QStringLiteral("PROGRAM ERROR   TM IMPORT FORM   command2.click  error$=") + e.description() +
            QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl()));
        return Outcome::Failed;
    }
}

// ---------------------------------------------------------------------------
// The import run's source.

TmCenturySource::TmCenturySource(dao::DataControl &data2, TmChosenTable table, bool withTm)
    : DataControlSource(data2), m_table(std::move(table)), m_withTm(withTm)
{
}

void TmCenturySource::open(ImportRun &run)
{
    run.at() = 65;
    pointAt(data2(), m_table);
    run.at() = 70;
    run.at() = 75;
    data2().refresh();
    // The refresh gives a new set of rows, and row numbers grouped from an earlier one might not
    // fit it.
    m_discsRead = false;
}

QString TmCenturySource::itemOf(const QString &entry) const
{
    return tmcentury::itemOf(entry);
}

QString TmCenturySource::finalId(const QString &newId) const
{
    return tmcentury::finalId(newId, m_withTm);
}

QString TmCenturySource::rowsQuery(const ImportRun &run) const
{
    (void)run; // the rows of an entry are found by one pass, not a query
    return sourceOf(m_table);
}

// The disc of every row, read once per run and grouped by its text: each
// entry then takes the rows of its disc texts without reading the table
// again (the texts compare exactly, as the matching has always compared).
void TmCenturySource::readDiscs(ImportRun &run)
{
    dao::Recordset *rs = data2().recordset();
    m_rowsOfDisc.clear();
    // Needs at least one row; selectRows() makes sure of that before it calls this.
    rs->moveFirst();
    const int disc = rs->fieldIndex(QStringLiteral("disc"));
    if (disc < 0)
        (void)rs->value(QStringLiteral("disc")); // 3265, as any read of a missing field
    int row = 0;
    // The row number is later used as the absolute position, so it starts at 0 and counts every
    // row, also those whose null disc puts them in no group.
    for (; !rs->eof(); rs->moveNext(), ++row) {
        const QVariant v = rs->value(disc);
        if (!isNullValue(v))
            m_rowsOfDisc[valueText(v, ValueFormat::Program)].append(row);
        if ((row & 1023) == 0) {
            run.progress().breathe();
            run.stopIfAsked();
        }
    }
    // Set last, so a pass that was stopped halfway is made again rather than used with part of the
    // rows.
    m_discsRead = true;
}

bool TmCenturySource::selectRows(ImportRun &run)
{
    // Line 200: the first row of the disc data (none: 3021).
    dao::Recordset *rs = data2().recordset();
    if (!rs || (rs->bof() && rs->eof()))
        throw Error(dao::jeterr::NoCurrentRecord, QStringLiteral("No current record."));
    run.at() = 205;
    if (!m_discsRead)
        readDiscs(run);
    m_rows.clear();
    m_next = 0;
    // The three texts differ in length: a row is one of them at most.
    const tmcentury::DiscTexts texts(run.item());
    // The item "650G" collects the rows whose disc is "650", "0650" or "00650"; a text the table
    // does not hold adds an empty list.
    for (const QString &t : texts.texts())
        m_rows += m_rowsOfDisc.value(t);
    // Puts the rows of the different texts back into table order, since they were collected one
    // text at a time.
    std::sort(m_rows.begin(), m_rows.end());
    return !m_rows.isEmpty();
}

bool TmCenturySource::nextRow(ImportRun &run)
{
    (void)run;
    if (m_next >= m_rows.size())
        return false;
    // Moves the table's cursor to the row, from which store() then reads its fields. The index
    // goes on at once, so the next call takes the next row.
    data2().recordset()->setAbsolutePosition(m_rows[m_next++]);
    return true;
}

// The value rule of a key. The rules are tried in their order and each
// reads its source field on the way (the artist always, the year only for
// its own key), so a field the disc data lacks stops the run with the line
// of the first rule that reads it.
void TmCenturySource::store(const QString &key, ImportRun &run)
{
    // The line is both the step reported and the case of the switch below. A rule without a field
    // reads nothing from the table.
    struct Rule {
        const char *key;
        int line;
        const char *field;
    };
    static const Rule rules[] = {
        {"YEAR=", 305, "Year"},        {"BPM=", 310, "bpm"},      {"ALBUMTITLE=", 315, nullptr},
        {"TYPEOFMUSIC=", 320, "ftype"}, {"INTRO=", 325, "intro"},  {"SONGTITLE=", 330, "title"},
        {"DISCID=", 340, "disc"},      {"TRACK=", 352, "cut"},    {"TIME=", 360, "Time"},
        {"ENDING=", 370, "End"},       {"GD3=", 385, "GD3"},
    };
    Step &at = run.at();
    at = 300;
    const dao::FieldInfo target = run.targetInfo();
    // A text category takes at most its size; any other takes the whole text.
    const auto cut = [&](const QString &text) {
        return target.type == dao::dbText ? text.left(target.size) : text;
    };
    at = 301;
    const QVariant artist = value(QStringLiteral("Artist"));
    if (key == QLatin1String("ARTIST=")) {
        // A null artist is stored as "BLANK", an empty one as empty text. The blanks go before the
        // cut, so they take up none of the category's size.
        run.store(cut(isNullValue(artist) ? QStringLiteral("BLANK") : trimBlanks(valueText(artist, ValueFormat::Program))));
        return;
    }
    for (const Rule &r : rules) {
        const bool mine = key == QLatin1String(r.key);
        if (r.line == 305 && !mine)
            continue;
        // Set before the read, so a missing field is reported under its own rule: with no "intro"
        // field, even TRACK= stops at 325, because that rule comes before its own at 352.
        at = r.line;
        const QVariant v = r.field ? value(QLatin1String(r.field)) : QVariant();
        if (!mine)
            continue;
        const QString text = valueText(v, ValueFormat::Program);
        switch (r.line) {
        case 305:
            if (isNullValue(v))
                return;
            // The year is offered as text first. Only when the category refuses that type is it
            // stored as a number, under step 307; other errors end the attempt.
            try {
                at = 306;
                run.store(widenedYear(text));
            } catch (const Error &e) {
                if (e.number() != dao::jeterr::DataTypeConversion)
                    throw;
                at = 307;
                run.store(val(widenedYear(text)));
            }
            return;
        case 310:
            if (!isNullValue(v))
                run.store(val(text));
            return;
        case 315:
            // The album title is the new ID; nothing from the table goes into it.
            run.store(run.newId());
            return;
        case 320:
            if (!isNullValue(v))
                run.store(QStringLiteral("TM_") + text);
            return;
        case 330:
            if (!isNullValue(v))
                run.store(cut(text));
            return;
        case 340:
            // The table's disc only decides whether something is stored; the value stored is the
            // new ID.
            if (!isNullValue(v))
                run.store(run.newId());
            return;
        case 370:
            if (isNullValue(v))
                return;
            try {
                run.store(v);
            } catch (const Error &e) {
                // A category that refuses the ending gets nothing.
                if (e.number() != dao::jeterr::DataTypeConversion)
                    throw;
            }
            return;
        case 385:
            // The sense is turned round: 0 or false in the table stores "YES", and 1 or true
            // stores "NO".
            if (!isNullValue(v))
                run.store(isZero(v) ? QStringLiteral("YES") : QStringLiteral("NO"));
            return;
        default: // INTRO=, TRACK=, TIME=: the value as the table gives it
            if (!isNullValue(v))
                run.store(v);
            return;
        }
    }
    // By this point every field named in the rules except Year has been read, so LABEL= stores
    // nothing yet still stops the run when one of them is missing.
    at = 390; // LABEL=: nothing
}

// ---------------------------------------------------------------------------

ImportRunConfig tmCenturyRun()
{
    ImportRunConfig c;
    c.specSuffix = importspec::kTmCentury;
    // Apart from ARTIST= and LABEL=, each key here has a rule in TmCenturySource::store(). A key
    // added without one would read the fields and store nothing.
    c.keys = {QStringLiteral("ARTIST="), QStringLiteral("SONGTITLE="),   QStringLiteral("BPM="),
              QStringLiteral("TYPEOFMUSIC="), QStringLiteral("DISCID="), QStringLiteral("TRACK="),
              QStringLiteral("TIME="),   QStringLiteral("YEAR="),        QStringLiteral("ENDING="),
              QStringLiteral("GD3="),    QStringLiteral("INTRO="),       QStringLiteral("LABEL="),
              QStringLiteral("ALBUMTITLE=")};
    c.lookupExactCase = true;
    c.notFound = [](const QString &target, int, int) {
        return QStringLiteral("fieldname not found in database ") + target;
    };
    c.importingText = [](const QString &item, const QString &id) {
        return QStringLiteral("IMPORTING ") + item + QStringLiteral(" and naming it ") + id +
               QStringLiteral(" -- PLEASE WAIT -- ");
    };
    c.rowsText = c.importingText;
    c.itemNotFound = nullptr; // a disc without rows adds nothing, silently
    c.busyPointer = true;
    c.doneMessage = QStringLiteral(
        "done.  Remember to click the button LIST ALL SONGS when you close this import window");
    c.programError = [](const ImportFailure &f) {
        return QStringLiteral("program error   TM IMPORT .cmd.import.click  error$=") + f.error.description() +
               QStringLiteral(" code=") + blankLed(f.error.number()) + QStringLiteral(" line=") + blankLed(f.line);
    };
    c.lines.rows = 200;
    c.lines.noRows = 205;
    c.lines.copy = 205;
    c.lines.newRow = 208;
    c.lines.keys = 208;
    c.lines.save = 208;
    return c;
}

} // namespace corvane
