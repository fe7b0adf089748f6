// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MP3SongStore.h"

#include "audio/AudioImportLog.h"
#include "audio/MP3Window.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"

#include <QLocale>

#include <cmath>

namespace corvane::audio {

namespace {

// Every key a specification line may hold; the last four store nothing
// but still need their category.
const char *const kKeys[] = {"ARTIST=", "SONGTITLE=", "ALBUMTITLE=", "TYPEOFMUSIC=", "YEAR=",  "BPM=",   "LOCATION=",
                             "DISCID=", "TRACK=",     "TIME=",       "ENDING=",      "NOTES=", "INTRO=", "LABEL="};

// Errors by which the engine refuses a value for its column.
bool isRefusal(const Error &e)
{
    // store() turns these errors into a Refused outcome for the one file, so the run can go on. An
    // error not listed here is thrown on to the caller of store().
    switch (e.number()) {
    case dao::jeterr::FieldTooSmall:
    case dao::jeterr::DataTypeConversion:
    case dao::jeterr::ZeroLengthNotAllowed:
    case dao::jeterr::RequiredField:
    case dao::jeterr::NumericOverflow:
    case err::Overflow:
    case err::TypeMismatch: return true;
    default: return false;
    }
}

QString notFoundMessage(const QString &category, const QString &line)
{
    return QStringLiteral("fieldname or category not found in database---->") + category
           + QStringLiteral("<----- It must have been removed or renamed. Click the select categories button on this "
                            "page to re-match up the data to your database  Programmer note = Import(y) = ")
           + line;
}

// An empty text stores no value: the catalogue refuses zero-length texts.
QVariant textValue(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A stored value as the duplicate check compares it: letter case folded,
// no value apart from every text.
QString compared(const QVariant &v)
{
    // Two songs that both lack a value therefore agree in that part, while a song without a value
    // never equals one whose text is empty.
    return !v.isValid() || v.isNull() ? QStringLiteral("\x1E") : v.toString().toCaseFolded();
}

} // namespace

QString idFor(const QString &discId, bool trackNumbering, qint32 trackNumber)
{
    if (!trackNumbering)
        return discId;
    // Three is the least width, not a limit: 7 gives "-007", while 1234 stays "-1234".
    return discId + QLatin1Char('-') + QStringLiteral("%1").arg(trackNumber, 3, 10, QLatin1Char('0'));
}

QString storedText(const QString &text, int size)
{
    QString out = text;
    // One character replaces one, so the length is unchanged and the cut falls at the same place:
    // "a_b_cd" at size 5 becomes "a b c".
    out.replace(QLatin1Char('_'), QLatin1Char(' '));
    return size > 0 ? out.left(size) : out;
}

std::optional<qint64> storedYear(const QString &year)
{
    const QString t = year.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const double v = val(t);
    // Writing the number back must give the same text, which refuses leading zeros and trailing
    // words. The other two tests refuse fractions such as "1999.5" and values too large for the
    // conversion to qint64 to be exact.
    if (numText(v) != t || std::fabs(v) > 1e15 || v != std::floor(v))
        return std::nullopt;
    return qint64(v);
}

bool storesBpm(const QString &bpm)
{
    // isNumber() comes first, so the conversion here works on a text known to parse. "0.5" is not
    // stored; "1" and "128.5" are.
    return isNumber(bpm) && QLocale::c().toDouble(bpm.trimmed()) >= 1;
}

// Apart from the field count, the arguments are kept as references, so they must outlive the
// store.
SongStore::SongStore(dao::DataControl &data3, const Mp3ImportSpec &spec, int fieldcount, MP3Window &window,
                     Progress &progress, dao::BatchedWrites &writes)
    : m_data3(data3), m_spec(spec), m_fieldcount(fieldcount), m_window(window), m_progress(progress), m_writes(writes)
{
}

// Looks a category up once and keeps the answer for the life of the store, so the record set's
// columns must keep their order during a run. Only text columns report a size; the others give 0,
// which storedText() takes as no limit.
SongStore::Column SongStore::column(const dao::Recordset &rs, const QString &category)
{
    const auto known = m_columns.constFind(category);
    if (known != m_columns.constEnd())
        return *known;
    Column found;
    // The smaller count keeps the index inside the record set even when m_fieldcount is larger.
    const int n = qMin(m_fieldcount, rs.fieldCount());
    for (int i = 0; i < n; ++i) {
        const dao::FieldInfo f = rs.field(i);
        if (f.name == category) {
            found = {i, f.type, f.type == dao::dbText ? f.size : 0};
            break;
        }
    }
    // A category that was not found is kept as well, with index -1, so callers must test the index
    // before they use it.
    m_columns.insert(category, found);
    return found;
}

QString SongStore::songKey(const QVariant &artist, const QVariant &title, const QVariant &id)
{
    // The separators keep the parts apart: without them artist "AB" with title "C" would give the
    // same key as "A" with "BC".
    return compared(artist) + QLatin1Char('\x1F') + compared(title) + QLatin1Char('\x1F') + compared(id);
}

void SongStore::readStoredSongs()
{
    m_haveStoredSongs = true;
    const bool withId = !m_spec.idColumn.isEmpty();
    const bool withLocation = !m_spec.locationCategory.isEmpty();
    // The artist and title categories must not be empty here; store() tests that before it asks
    // for a check. The order of this list fixes the column numbers used below.
    QStringList columns{dao::bracket(m_spec.artistCategory), dao::bracket(m_spec.titleCategory)};
    if (withId)
        columns << dao::bracket(m_spec.idColumn);
    if (withLocation)
        columns << dao::bracket(m_spec.locationCategory);
    auto rs = m_data3.database()->openRecordset(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                                                + QStringLiteral(" FROM MUSIC"));
    const int rows = rs->fullCount();
    for (int r = 0; r < rows; ++r) {
        m_songs.insert(songKey(rs->valueAt(r, 0), rs->valueAt(r, 1), withId ? rs->valueAt(r, 2) : QVariant()));
        if (withLocation) {
            // Location is selected last: it is column 3 after artist, title and ID, or column 2
            // when no ID is mapped.
            const QVariant loc = rs->valueAt(r, withId ? 3 : 2);
            if (loc.isValid() && !loc.isNull())
                m_locations.insert(loc.toString());
        }
    }
}

bool SongStore::isStored(const dao::Recordset &rs, const QString &path, const QString &id, const SongValues &v)
{
    if (!m_haveStoredSongs)
        readStoredSongs();
    // A known path is enough by itself, even when artist, title or ID differ.
    if (!m_spec.locationCategory.isEmpty() && m_locations.contains(path))
        return true;
    const Column artist = column(rs, m_spec.artistCategory);
    const Column title = column(rs, m_spec.titleCategory);
    // The texts pass through the same steps as in store(), or a title with underscores, or one cut
    // to its column, would not match its stored form. An unmapped ID is no value here, just as in
    // readStoredSongs().
    return m_songs.contains(songKey(textValue(storedText(v.artist, artist.size)),
                                    textValue(storedText(v.title, title.size)),
                                    m_spec.idColumn.isEmpty() ? QVariant() : QVariant(id)));
}

void SongStore::remember(const dao::Recordset &rs, const QHash<int, QVariant> &written)
{
    // Until a check has asked for the stored songs there are no sets to keep up to date.
    if (!m_haveStoredSongs)
        return;
    const auto valueOf = [&](const QString &category) {
        // An unmapped category, or a column that was not written, gives an invalid QVariant, which
        // compares like a null read from the table.
        return category.isEmpty() ? QVariant() : written.value(column(rs, category).index);
    };
    m_songs.insert(songKey(valueOf(m_spec.artistCategory), valueOf(m_spec.titleCategory), valueOf(m_spec.idColumn)));
    const QVariant location = valueOf(m_spec.locationCategory);
    if (location.isValid() && !location.isNull())
        m_locations.insert(location.toString());
}

StoreOutcome SongStore::store(const QString &path, const QString &discId, const SongValues &v)
{
    m_message.clear();
    const SongOptions options = m_window.songOptions();
    const QString id = idFor(discId, options.trackNumbering, v.trackNumber);
    dao::Recordset *rs = m_data3.recordset();
    bool counted = false;

    // Both ends at once mean an empty record set. The duplicate check and the counter are then
    // passed over, and counted stays false.
    if (!(rs->bof() && rs->eof())) {
        rs->moveFirst();
        if (m_window.noDuplicates() && !m_spec.artistCategory.isEmpty() && !m_spec.titleCategory.isEmpty()) {
            const std::pair<Mp3Key, QString> checked[] = {{Mp3Key::Artist, m_spec.artistCategory},
                                                          {Mp3Key::SongTitle, m_spec.titleCategory},
                                                          {Mp3Key::Location, m_spec.locationCategory}};
            // These categories are tested before isStored(), because its first call names them as
            // columns in a SELECT.
            for (const auto &[key, category] : checked) {
                if (!category.isEmpty() && column(*rs, category).index < 0) {
                    m_message = notFoundMessage(category, keyText(key) + category);
                    return StoreOutcome::Stop;
                }
            }
            if (isStored(*rs, path, id, v)) {
                m_progress.setStep(QStringLiteral("SKIP DUPLICATE ") + discId + QLatin1Char(' ') + path);
                return StoreOutcome::Duplicate;
            }
        }
        // Counted before the row is saved, so the progress text can show this song's number. The
        // flag lets the later exits take the count back if the song is not stored.
        ++m_counter;
        counted = true;
        m_progress.setStep(QStringLiteral("IMPORTING ") + discId + QLatin1Char(' ') + path + QStringLiteral("   total=")
                           + QString::number(m_counter));
    }

    // Ends a song whose value was refused: drops the new row, takes back the count and logs the
    // reason. An error from cancelUpdate() is ignored so that the first error is the one logged.
    const auto refuse = [&](const QString &category, const QString &value, const Error &e) {
        try {
            rs->cancelUpdate();
        } catch (const Error &) {
        }
        if (counted)
            --m_counter;
        logImportError(refusedValueLine(path, category, value, e.description()));
        return StoreOutcome::Refused;
    };

    QHash<int, QVariant> written;
    rs->addNew();
    for (const QString &line : m_spec.lines) {
        for (const char *keyName : kKeys) {
            const QLatin1String key(keyName);
            if (!line.contains(key))
                continue;
            // The split is at the first "=", so a category may itself hold one: "ARTIST=A=B" names
            // the category "A=B".
            const QString category = line.mid(line.indexOf(QLatin1Char('=')) + 1);
            const Column c = column(*rs, category);
            if (c.index < 0) {
                // The row was already begun, so it is dropped before the run is told to stop.
                rs->cancelUpdate();
                if (counted)
                    --m_counter;
                m_message = notFoundMessage(category, line);
                return StoreOutcome::Stop;
            }
            // Two kinds of nothing are kept apart: no value here leaves the column untouched,
            // while a null QVariant inside is written as null. An empty artist is written as null;
            // an empty title is not written.
            std::optional<QVariant> value;
            if (key == QLatin1String("ARTIST=")) {
                value = textValue(storedText(v.artist, c.size));
            } else if (key == QLatin1String("SONGTITLE=")) {
                if (!v.title.isEmpty())
                    value = textValue(storedText(v.title, c.size));
            } else if (key == QLatin1String("ALBUMTITLE=")) {
                // Album and genre are cut to the column but keep their underscores, unlike artist
                // and title.
                if (!v.album.isEmpty())
                    value = v.album.left(c.size > 0 ? c.size : v.album.size());
            } else if (key == QLatin1String("TYPEOFMUSIC=")) {
                if (!v.genre.isEmpty())
                    value = v.genre.left(c.size > 0 ? c.size : v.genre.size());
            } else if (key == QLatin1String("YEAR=")) {
                if (const auto year = storedYear(v.year))
                    value = *year;
            } else if (key == QLatin1String("BPM=")) {
                if (storesBpm(v.bpm))
                    value = v.bpm;
            } else if (key == QLatin1String("LOCATION=")) {
                // The path is bound whole, without a cut, because isStored() compares locations
                // with the full path.
                value = path;
            } else if (key == QLatin1String("DISCID=")) {
                value = id;
            } else if (key == QLatin1String("TRACK=")) {
                value = v.trackText;
            } else if (key == QLatin1String("TIME=")) {
                if (!v.timeText.trimmed().isEmpty())
                    value = v.timeText;
            }
            if (!value)
                continue;
            try {
                rs->setValue(c.index, *value);
                // Noted only once the engine has taken the value, so remember() sees what the row
                // really holds.
                written.insert(c.index, *value);
            } catch (const Error &e) {
                if (!isRefusal(e))
                    throw;
                return refuse(category, value->toString(), e);
            }
        }
    }
    try {
        // A refusal can also come at the save, when no single value is at hand. The error's source
        // then stands in the log where the category would, with an empty value.
        m_writes.store(*rs);
    } catch (const Error &e) {
        if (!isRefusal(e))
            throw;
        return refuse(e.source(), QString(), e);
    }
    // Only after the save, so a refused song is not later taken for a duplicate.
    remember(*rs, written);
    m_progress.events();
    return StoreOutcome::Stored;
}

} // namespace corvane::audio
