// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/TopHitsImport.h"

#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Trim.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace corvane {

namespace {

// Turns the rows of a listing database's music table into the values an import run stores. open()
// finds the database, or asks for it, and runs the query. For each entry selectRows() fixes how
// rows are matched and stops on the first match, which nextRow() hands out once before it looks
// further. beginRow() must come before a row's keys, because store() makes the artist text at the
// first key and reuses it for the rest. The tophits functions hold the matching and value rules
// and keep no state.
const QString kDatabaseEnding = QStringLiteral(".mdb");
// Preset as the dialog's file name and compared with its answer, so an untouched pattern counts as
// no choice.
const QString kDatabasePattern = QStringLiteral("*.mdb");

QString textOf(const QVariant &v)
{
    return valueText(v, ValueFormat::Program);
}

// An empty text stores no value: the catalogue refuses zero-length texts.
QVariant textValue(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant asRead(const QVariant &v)
{
    // Only an empty string loses its value here; a string of blanks, a number or a date keeps its
    // content and type.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return {};
    return v;
}

QVariant numberValue(double n)
{
    // Below 9.0e15 a double still holds every whole number exactly, so 120.0 goes out as the
    // integer 120. A fraction such as 120.5, or a larger number, stays a double.
    if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9.0e15)
        return QVariant(static_cast<qint64>(n));
    return QVariant(n);
}

// A text that is a number as a whole (blanks around it aside).
bool isNumberText(const QString &text, double *number)
{
    const QString t = trimBlanks(text);
    bool digit = false;
    for (const QChar c : t)
        digit = digit || c.isDigit();
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok || !digit || !std::isfinite(n))
        return false;
    *number = n;
    return true;
}

bool isSeriesTC(const QString &series)
{
    // The comparison is case-exact and relies on seriesOf() having upper-cased the text.
    return series == QLatin1String("T") || series == QLatin1String("C");
}

} // namespace

namespace tophits {

QString databaseBeside(const QString &listing)
{
    // The open dialog's pattern after a Cancel names no listing.
    if (!QFileInfo(listing).isAbsolute())
        return {};
    const QFileInfo info(listing);
    // Only the last extension is cut: Hits.2.csv looks for Hits.2.mdb.
    const QString base = info.completeBaseName();
    const QString wanted = base + kDatabaseEnding;
    const QDir folder = info.absoluteDir();
    if (QFileInfo(folder.filePath(wanted)).isFile())
        return folder.filePath(wanted);
    // Sorted by name, so that the choice between several spellings does not depend on the order
    // the folder returns them in.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The listing's own base name with the ending in other letters first,
    // then the name in other letters altogether.
    for (const bool exactBase : {true, false}) {
        // For Hits.csv the first pass takes Hits.MDB even when HITS.mdb sorts before it; the
        // second pass then accepts HITS.mdb.
        for (const QString &name : names) {
            if (name.compare(wanted, Qt::CaseInsensitive) == 0 && (!exactBase || name.startsWith(base)))
                return folder.filePath(name);
        }
    }
    return {};
}

RowChoice rowChoice(const QString &entry)
{
    const QString upper = entry.toUpper();
    if (!upper.isEmpty() && QStringLiteral("TCMVX").contains(upper.front()) && val(entry.mid(1)) > 0)
        return RowChoice::WholeDisc;
    // VH12 and MP12 get past the test above although V and M are series letters, because the text
    // after the first letter, H12 or P12, does not start with a number.
    if ((upper.startsWith(QLatin1String("VH")) || upper.startsWith(QLatin1String("MP"))) && val(entry.mid(2)) > 0)
        return RowChoice::WholeDisc;
    return RowChoice::DiscAndTrack;
}

QString seriesOf(const QString &entry)
{
    const QString two = entry.left(2).toUpper();
    // T12 gives T, while T05 and TA give T0 and TA, which isSeriesTC() does not count as a series.
    if (two.size() == 2 && (two[0] == u'T' || two[0] == u'C') && two[1] >= u'1' && two[1] <= u'9')
        return two.left(1);
    return two;
}

QString artistText(const QVariant &first, const QVariant &artist, bool firstNameFirst)
{
    const QString f = textOf(first);
    const QString a = textOf(artist);
    // When both parts are blank this branch returns the trimmed artist, which is empty, so no lone
    // separator comes out.
    if (trimBlanks(f).isEmpty())
        return trimBlanks(a);
    if (trimBlanks(a).isEmpty())
        return trimBlanks(f);
    return trimBlanks(firstNameFirst ? f + QLatin1Char(' ') + a : a + QLatin1Char('-') + f);
}

std::optional<QVariant> bpmValue(const QVariant &bpm)
{
    if (isNullValue(bpm))
        return std::nullopt;
    // A number past the 64-bit whole numbers (a long &H number, twenty
    // digits or more) is no BPM.
    const double n = val(textOf(bpm));
    // The bound is 2 to the power 63. The test is a negated "less than" so that a NaN, which fails
    // every comparison, is turned away too.
    if (!(std::fabs(n) < 9223372036854775808.0))
        return std::nullopt;
    return numberValue(n);
}

bool sameTrack(const QVariant &track, const QString &entryTrack)
{
    const QString a = trimBlanks(textOf(track));
    const QString b = trimBlanks(entryTrack);
    double x = 0;
    double y = 0;
    // Both sides must be numbers for the numeric test: 5 equals 05, but 5A and 05A are compared as
    // texts and differ.
    if (isNumberText(a, &x) && isNumberText(b, &y))
        return x == y;
    // As the engine compares texts: letter case aside.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace tophits

TopHitsSource::TopHitsSource(dao::DataControl &data2, TopHitsListingFiles &files, bool firstNameFirst)
    : DataControlSource(data2), m_files(files), m_firstNameFirst(firstNameFirst)
{
}

// Line 60. A database the user chose is kept for the listing only once it
// has opened, so a wrong choice is asked for again at the next run.
void TopHitsSource::open(ImportRun &run)
{
    QString database = tophits::databaseBeside(m_files.listing);
    bool asked = false;
    if (database.isEmpty()) {
        // An earlier choice counts only for the listing it was made for; once another listing has
        // been read, the user is asked again.
        if (m_files.chosenFor == m_files.listing && !m_files.chosenDatabase.isEmpty()) {
            database = m_files.chosenDatabase;
        } else {
            database = listingDatabase(run);
            asked = true;
        }
    }
    // Set before openListing(), so that the listing is opened with it.
    data2().setReadOnly(true);
    openListing(database, QStringLiteral("Access"), QStringLiteral("Select * from music"));
    refuseListingWithoutOwnRows(run, data2(), QStringLiteral("music"));
    if (asked) {
        // m_files is a reference to the caller's files, so the choice remains there for a later
        // run.
        m_files.chosenDatabase = database;
        m_files.chosenFor = m_files.listing;
    }
}

QString TopHitsSource::listingDatabase(ImportRun &run)
{
    const QFileInfo listing(m_files.listing);
    FileDialogRequest request;
    if (listing.isAbsolute()) {
        request.title = QStringLiteral("Choose the Top Hits listing database for ") + listing.fileName();
        request.initialDir = listing.absolutePath();
    } else {
        // No listing read (the reading was cancelled): the program folder.
        request.title = QStringLiteral("Choose the Top Hits listing database");
        request.initialDir = services().programFolder;
    }
    request.filter = QStringLiteral("Top Hits listing databases (*.mdb)|*.mdb|All files (*.*)|*.*");
    request.fileName = kDatabasePattern;
    const FileDialogResult chosen = services().dialogs->openFile(request);
    // A cancel, an empty name and the preset pattern sent back unchanged are all treated as no
    // choice.
    if (chosen.cancelled || chosen.fileName.isEmpty() || chosen.fileName == kDatabasePattern)
        run.end({QStringLiteral("import cancelled")});
    return chosen.fileName;
}

QStringList TopHitsSource::groupColumns() const
{
    return {QStringLiteral("DISC")};
}

QVariantList TopHitsSource::groupValues(const ImportRun &run) const
{
    const QString entry = run.item();
    // T100 asks for the rows whose DISC is T100. RA5 asks for those of RA and leaves the 5 to
    // rowMatches().
    if (tophits::rowChoice(entry) == tophits::RowChoice::WholeDisc)
        return {entry};
    return {entry.left(2)};
}

bool TopHitsSource::rowMatches(const ImportRun &run) const
{
    if (m_wholeDisc)
        return true;
    // The track starts where the left(2) of groupValues() ends; the two must keep splitting the
    // entry at the same place.
    return tophits::sameTrack(value(QStringLiteral("TRACK")), run.item().mid(2));
}

bool TopHitsSource::selectRows(ImportRun &run)
{
    // Cleared before anything can return, so a flag left over from the previous entry cannot make
    // nextRow() hand out a row without matching it.
    m_onFirstRow = false;
    // What the entry decides for each of its rows, decided once.
    m_wholeDisc = tophits::rowChoice(run.item()) == tophits::RowChoice::WholeDisc;
    m_seriesTC = isSeriesTC(tophits::seriesOf(run.item()));
    if (!DataControlSource::selectRows(run))
        return false;
    // Reading ahead to the first match lets an entry whose disc exists but whose track does not
    // answer false, just as one without rows does.
    while (DataControlSource::nextRow(run)) {
        if (rowMatches(run)) {
            m_onFirstRow = true;
            return true;
        }
    }
    return false;
}

bool TopHitsSource::nextRow(ImportRun &run)
{
    // The recordset already stands on the first match, so moving on here would skip it.
    if (m_onFirstRow) {
        m_onFirstRow = false;
        return true;
    }
    while (DataControlSource::nextRow(run))
        if (rowMatches(run))
            return true;
    return false;
}

void TopHitsSource::beginRow(ImportRun &run)
{
    DataControlSource::beginRow(run);
    // Clearing the flag is enough, as store() overwrites m_artist before using it. Without this,
    // later rows would get the first row's artist.
    m_artistMade = false;
}

void TopHitsSource::storeAsRead(ImportRun &run, int line, const char *field)
{
    // Set before the field is read, so a failure in reading or in storing carries the key's own
    // step; the ENDING= branch depends on it.
    run.at() = line;
    const QVariant v = value(QLatin1String(field));
    if (!isNullValue(v))
        run.store(asRead(v));
}

void TopHitsSource::store(const QString &key, ImportRun &run)
{
    // A reference, so each assignment below moves the run's own step.
    Step &at = run.at();
    // The artist text, whatever the key: a listing without First or Artist
    // stops every run here. Made at the row's first key; the row's other
    // keys read the same values.
    if (!m_artistMade) {
        at = 301;
        const QVariant first = value(QStringLiteral("First"));
        const bool noFirst = isNullValue(first);
        // First name first gives 301 with a First and 302 without; the other order gives 303 and
        // 304. It is set before Artist is read, so a failure there carries that step.
        at = m_firstNameFirst ? (noFirst ? 302 : 301) : (noFirst ? 304 : 303);
        m_artist = tophits::artistText(first, value(QStringLiteral("Artist")), m_firstNameFirst);
        // Set last, so a read that throws does not leave an old text marked as made.
        m_artistMade = true;
    }
    const QString &artist = m_artist;

    if (key == QLatin1String("ARTIST=")) {
        at = 304;
        run.store(textValue(artist));
    } else if (key == QLatin1String("YEAR=")) {
        at = 305;
        const QVariant yr = value(QStringLiteral("yr"));
        if (isNullValue(yr))
            return;
        const QString year = tophits::widenedYear(textOf(yr));
        at = 306;
        try {
            run.store(textValue(year));
        } catch (const Error &e) {
            // A number category that cannot take the text takes its number.
            if (e.number() != dao::jeterr::DataTypeConversion)
                throw;
            at = 307;
            // The text 1987 is tried again as the whole number 1987. An error from this second
            // attempt is not caught.
            run.store(numberValue(val(year)));
        }
    } else if (key == QLatin1String("BPM=")) {
        at = 310;
        if (const std::optional<QVariant> bpm = tophits::bpmValue(value(QStringLiteral("bpm"))))
            run.store(*bpm);
    } else if (key == QLatin1String("ALBUMTITLE=")) {
        at = 315;
        run.store(textValue(run.newId()));
    } else if (key == QLatin1String("TYPEOFMUSIC=")) {
        storeAsRead(run, 320, "Format");
    } else if (key == QLatin1String("INTRO=")) {
        storeAsRead(run, 325, "intro");
    } else if (key == QLatin1String("SONGTITLE=")) {
        storeAsRead(run, 330, "title");
    } else if (key == QLatin1String("DISCID=")) {
        at = 340;
        // The field tested depends on the series, DISC for T and C and TRACK otherwise, but it
        // only decides whether to store; the value is the new identifier either way.
        if (isNullValue(value(m_seriesTC ? QStringLiteral("DISC") : QStringLiteral("TRACK"))))
            return;
        run.store(textValue(run.newId()));
    } else if (key == QLatin1String("TRACK=")) {
        at = 350;
        const QVariant track = value(QStringLiteral("TRACK"));
        if (isNullValue(track))
            return;
        if (m_seriesTC) {
            run.store(asRead(track));
        } else {
            at = 352;
            // A TRACK of 105 is stored as the text 05; one of two characters or fewer is stored
            // whole.
            run.store(textValue(textOf(track).right(2)));
        }
    } else if (key == QLatin1String("TIME=")) {
        storeAsRead(run, 360, "EOM");
    } else if (key == QLatin1String("ENDING=")) {
        // Only a conversion error raised while the step still reads 370 is swallowed; any other
        // goes on to the caller.
        try {
            storeAsRead(run, 370, "end_cf");
        } catch (const Error &e) {
            // An ending the category cannot take is left out.
            if (e.number() != dao::jeterr::DataTypeConversion || at != 370)
                throw;
        }
    } else if (key == QLatin1String("NOTES=")) {
        at = 380;
        const QVariant edit = value(QStringLiteral("Edit"));
        if (isNullValue(edit))
            return;
        const QString warning = textOf(value(QStringLiteral("Warning")));
        // Edit "Fade" with Warning "Loud" gives "Fade WARNING:Loud". A Warning beside a Null Edit
        // is not stored, because the branch has already returned.
        const QString notes = trimBlanks(
            warning.trimmed().isEmpty() ? textOf(edit) : textOf(edit) + QStringLiteral(" WARNING:") + warning);
        run.store(textValue(notes));
    }
    // Keys that returned early keep their own step; a key that matches no branch stores nothing
    // and ends here.
    at = 390;
}

} // namespace corvane
