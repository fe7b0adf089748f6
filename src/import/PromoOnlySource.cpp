// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/PromoOnlySource.h"

#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/db/Dao.h"

#include <algorithm>

namespace corvane {

namespace {

// Gives one text with the error's description, number and step; tooSmall() also shows it as its
// second message.
QString programError(const ImportFailure &f)
{
    return QStringLiteral("program error   PROMO ONLY cmdimport.click  error$=") + f.error.description() +
           QStringLiteral(" code=") + QString::number(f.error.number()) + QStringLiteral(" line=") +
           QString::number(f.line);
}

// A value too long for its category: the advice first, then what went wrong.
QStringList tooSmall(const ImportFailure &f)
{
    // A source carried by the error names the field first; the failure's own category stands in
    // only when that source is empty.
    const QString category = f.error.source().isEmpty() ? f.category : f.error.source();
    return {QStringLiteral("the field named ") + category +
                QStringLiteral(" is TOO SMALL to paste the data from promo-only database into it. contact programmer "
                               "at ") +
                maker::supportEmail() + QStringLiteral(" MENTION fieldname is too small ERR 430 "),
            programError(f)};
}

const QString kStopped = QStringLiteral("error 52   NOT-CRITICAL or USER stopped importing.");

// The key lines, in the order every song applies them.
struct KeyLine {
    const char *key;
    int line;
};
// Each number is both the step reported on a failure and the case store() switches on, so a number
// changed here must change there too. The run's configuration takes its keys from this table in
// this order.
constexpr KeyLine kKeys[] = {{"SONGTITLE=", 409}, {"ARTIST=", 410},      {"BPM=", 411},
                             {"TYPEOFMUSIC=", 412}, {"ENDING=", 413},    {"ALBUMTITLE=", 420},
                             {"TIME=", 425},        {"TRACK=", 430},     {"YEAR=", 450}};

} // namespace

ImportRunConfig promoOnlyRunConfig()
{
    ImportRunConfig c;
    c.specSuffix = importspec::kPromoOnly;
    c.keys.clear();
    for (const KeyLine &k : kKeys)
        c.keys << QLatin1String(k.key);
    c.apply = ImportRunConfig::Apply::LastItemPerKey;
    c.confirm = ImportRunConfig::Confirm::YesNo;
    c.confirmPrompt = QStringLiteral("are you sure you want to IMPORT the above selected data?");
    c.cancelledMessage = QStringLiteral("stopped import.");
    // The run adds through the rows the window's load bound.
    c.bindCatalogue = false;
    c.duplicateCheck = false;
    c.lookupExactCase = true;
    c.lookupPastEnd = false;
    c.notFound = [](const QString &target, int, int) {
        return QStringLiteral("fieldname or category not found in this database ") + target +
               QStringLiteral(" IMPORT STOPPED");
    };
    c.newIdPrompt = [](const QString &item) {
        return QStringLiteral("Enter the new ID# for ") + item + QStringLiteral("\r\nOR press <ENTER> \r\n") +
               QStringLiteral("to keep this same ID below");
    };
    c.newIdPresetIsItem = true;
    c.newIdTooLong = [](const QString &id) { return QStringLiteral("new ID# too long max=25 characters") + id; };
    // An entry without lines is named and passed over (the default text), so
    // a run never ends in "DONE!" having added nothing without saying why.
    c.doneMessage = QStringLiteral("DONE!  Don't forget to exit this next screen and then on the main search grid "
                                   "CLICK LIST ALL SONGS to see the new ones.");
    c.stoppedMessages = {kStopped};
    c.failures = {
        {err::BadFileNameOrNumber, 200, [](const ImportFailure &) { return QStringList{kStopped}; }},
        {dao::jeterr::FieldTooSmall, -1, tooSmall},
        {430, -1, tooSmall},
    };
    c.programError = programError;
    c.lines.newId = 200;
    c.lines.rows = 200;
    c.lines.noRows = 300;
    c.lines.copy = 200;
    c.lines.newRow = 408;
    c.lines.keys = 409;
    c.lines.lookup = 409;
    c.lines.save = 480;
    return c;
}

PromoOnlySource::PromoOnlySource(QString listing, PromoOnlyChoices choices)
    : m_listing(std::move(listing)), m_choices(choices), m_dvd(promoonly::isDvdListing(m_listing))
{
}

// releaseOf() counts 11 characters from the end, so a blank left after "C-RADIO-2008-02-15" would
// make it cut "2008-02-15 " and leave the series as "C-RADIO-".
QString PromoOnlySource::itemOf(const QString &entry) const
{
    return trimBlanks(entry);
}

// Line 200: the listing is read once, at the first entry, and its lines
// grouped by series and date, so an entry finds its lines without reading
// the listing again.
void PromoOnlySource::readListing(ImportRun &run)
{
    run.at() = 200;
    textfile::LineReader reader(textfile::readText(m_listing));
    m_lines.clear();
    m_lineOf.clear();
    while (!reader.atEnd()) {
        const QString line = reader.next();
        // The count is of lines kept so far: the test holds before the first one and again at
        // 1024, 2048 and so on, which keeps a long listing open to a stop.
        if ((m_lines.size() & 1023) == 0) {
            run.progress().breathe();
            run.stopIfAsked();
        }
        if (trimBlanks(line).isEmpty() || promoonly::isTitleLine(line, m_dvd))
            continue;
        const QString key = promoonly::lineKey(line, m_dvd);
        if (key.isEmpty())
            continue;
        // The size before the append is the index this line is about to get, so the two statements
        // must stay in this order.
        m_lineOf[key].append(int(m_lines.size()));
        m_lines.append(line);
    }
    // Set only after the last line: a reading left early by an exception counts as not done, and
    // the next one starts again from emptied containers.
    m_read = true;
}

bool PromoOnlySource::selectRows(ImportRun &run)
{
    if (!m_read)
        readListing(run);
    run.at() = 203;
    const promoonly::Release release = promoonly::releaseOf(run.item());
    // The lines of either written form of the date, in listing order.
    m_rows.clear();
    m_next = 0;
    // For "C-RADIO-2008-02-05" the keys carry the dates 2/5/2008 and 2/5/08. An entry whose date
    // is no date has no keys, so it finds no rows and the result is false.
    for (const QString &key : release.keys())
        m_rows += m_lineOf.value(key);
    // The rows of the two keys were appended one group after the other: 3, 9 from the long form
    // and 5 from the short one become 3, 5, 9.
    std::sort(m_rows.begin(), m_rows.end());
    return !m_rows.isEmpty();
}

bool PromoOnlySource::nextRow(ImportRun &run)
{
    run.at() = 200;
    if (m_next >= m_rows.size()) {
        run.at() = 300;
        return false;
    }
    run.progress().breathe();
    run.stopIfAsked();
    const QString &line = m_lines[m_rows[m_next++]];
    run.at() = 204;
    if (!promoonly::splitColumns(line, m_dvd, m_columns)) {
        run.end({QStringLiteral("error item 1 = ") + line + QStringLiteral(" notify programmer ") +
                 maker::supportPhone() + u' '});
    }
    run.at() = 210;
    return true;
}

// Works on the columns nextRow() has just split and must run before store(), which reads the
// artist and the track prepared here.
void PromoOnlySource::beginRow(ImportRun &run)
{
    run.at() = 400;
    run.window().setHelp(QStringLiteral("IMPORTING ") + run.item() + QStringLiteral(" and naming it ") +
                         run.newId());
    run.at() = 403;
    m_columns[4] = m_columns[4].left(100);
    run.at() = 404;
    m_artist = promoonly::artistOf(m_columns[5], m_choices.firstLast);
    // A short ID replaces the new ID only when the user is not asked for one, so a typed ID is
    // kept. An item without a series code gets the whole item as its ID.
    if (m_choices.shortIds && !run.choices().askNewId) {
        run.at() = 405;
        const QString shortId = promoonly::shortIdOf(run.item());
        run.at() = 406;
        run.setNewId(shortId.isEmpty() ? run.item() : shortId);
    }
    run.at() = 408;
    // No key line covers the ID, so it is stored here for every song, after the short ID is
    // settled; earlier, the row would get the ID from before that choice.
    run.store(run.fieldNamed(QStringLiteral("ID")), run.newId());
    run.at() = 430;
    m_columns[1] = promoonly::trackOf(m_columns[1]);
}

void PromoOnlySource::store(const QString &key, ImportRun &run)
{
    int line = 409;
    for (const KeyLine &k : kKeys)
        if (key == QLatin1String(k.key))
            line = k.line;
    run.at() = line;
    QVariant value;
    switch (line) {
    case 409:
        value = m_columns[4];
        break;
    case 410:
        value = m_artist.left(100);
        break;
    case 411:
        // This is a number, not text, so the test for empty text at the end does not hold it back
        // and an empty BPM column still stores a value.
        value = val(m_columns[6]);
        break;
    case 412:
        value = m_columns[3].left(20);
        break;
    case 413:
        value = m_columns[9].left(10);
        break;
    case 420:
        // The album title is the whole release entry, even when the song's ID is the short one.
        value = run.item();
        break;
    case 425:
        value = m_columns[8];
        break;
    case 430:
        value = trimBlanks(m_columns[1].left(6));
        break;
    case 450:
        // A date field that is no date gives "0000", so the year is stored in that case as well.
        value = promoonly::yearOf(m_columns[2]);
        break;
    default:
        return;
    }
    // An empty column stores no value: the new row's category stays empty
    // rather than a category that takes no empty text ending the run.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return;
    run.store(value);
}

void PromoOnlySource::close()
{
    m_lines.clear();
    m_lineOf.clear();
    m_rows.clear();
    // Makes the next selectRows() read the listing again, since the lines and their groups are
    // gone.
    m_read = false;
}

} // namespace corvane
