// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MP3SongStore.h"

#include "audio/AudioImportLog.h"
#include "audio/MP3Window.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/db/Dao.h"

#include <QLocale>

#include <cmath>

namespace corvane::audio {

namespace {

// Every key a specification line may hold; the last four store nothing
// but still need their category.
const char *const kKeys[] = {"ARTIST=", "SONGTITLE=", "ALBUMTITLE=", "TYPEOFMUSIC=", "YEAR=",
                             "BPM=",    "LOCATION=",  "DISCID=",     "TRACK=",       "TIME=",
                             "ENDING=", "NOTES=",     "INTRO=",      "LABEL="};

// Errors by which the engine refuses a value for its column.
bool isRefusal(const Error &e)
{
    switch (e.number()) {
    case dao::jeterr::FieldTooSmall:
    case dao::jeterr::DataTypeConversion:
    case dao::jeterr::ZeroLengthNotAllowed:
    case dao::jeterr::RequiredField:
    case dao::jeterr::NumericOverflow:
    case err::Overflow:
    case err::TypeMismatch:
        return true;
    default:
        return false;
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

QString equalsOrNull(const QString &column, const QString &text)
{
    return text.isEmpty() ? dao::bracket(column) + QStringLiteral(" IS NULL")
                          : dao::bracket(column) + QStringLiteral(" = ") + dao::quoteText(text);
}

} // namespace

QString idFor(const QString &discId, bool trackNumbering, qint32 trackNumber)
{
    if (!trackNumbering)
        return discId;
    return discId + QLatin1Char('-') + QStringLiteral("%1").arg(trackNumber, 3, 10, QLatin1Char('0'));
}

QString storedText(const QString &text, int size)
{
    QString out = text;
    out.replace(QLatin1Char('_'), QLatin1Char(' '));
    return size > 0 ? out.left(size) : out;
}

std::optional<qint64> storedYear(const QString &year)
{
    const QString t = year.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const double v = val(t);
    if (numText(v) != t || std::fabs(v) > 1e15 || v != std::floor(v))
        return std::nullopt;
    return qint64(v);
}

bool storesBpm(const QString &bpm)
{
    return isNumber(bpm) && QLocale::c().toDouble(bpm.trimmed()) >= 1;
}

SongStore::SongStore(dao::DataControl &data3, const Mp3ImportSpec &spec, int fieldcount, MP3Window &window)
    : m_data3(data3), m_spec(spec), m_fieldcount(fieldcount), m_window(window)
{
}

SongStore::Column SongStore::column(const dao::Recordset &rs, const QString &category) const
{
    const int n = qMin(m_fieldcount, rs.fieldCount());
    for (int i = 0; i < n; ++i) {
        const dao::FieldInfo f = rs.field(i);
        if (f.name == category)
            return {i, f.type, f.type == dao::dbText ? f.size : 0};
    }
    return {};
}

QString SongStore::duplicateQuery(const dao::Recordset &rs, const QString &path, const QString &id,
                                  const SongValues &v) const
{
    const Column artist = column(rs, m_spec.artistCategory);
    const Column title = column(rs, m_spec.titleCategory);
    QString same = equalsOrNull(m_spec.artistCategory, storedText(v.artist, artist.size)) + QStringLiteral(" AND ")
        + equalsOrNull(m_spec.titleCategory, storedText(v.title, title.size));
    if (!m_spec.idColumn.isEmpty())
        same += QStringLiteral(" AND ") + equalsOrNull(m_spec.idColumn, id);
    QString where = QLatin1Char('(') + same + QLatin1Char(')');
    if (!m_spec.locationCategory.isEmpty())
        where += QStringLiteral(" OR ") + equalsOrNull(m_spec.locationCategory, path);
    return QStringLiteral("SELECT * FROM MUSIC WHERE ") + where;
}

StoreOutcome SongStore::store(const QString &path, const QString &discId, const SongValues &v)
{
    m_message.clear();
    const SongOptions options = m_window.songOptions();
    const QString id = idFor(discId, options.trackNumbering, v.trackNumber);
    dao::Recordset *rs = m_data3.recordset();
    bool counted = false;

    if (!(rs->bof() && rs->eof())) {
        rs->moveFirst();
        if (m_window.noDuplicates() && !m_spec.artistCategory.isEmpty() && !m_spec.titleCategory.isEmpty()) {
            const std::pair<Mp3Key, QString> compared[] = {{Mp3Key::Artist, m_spec.artistCategory},
                                                           {Mp3Key::SongTitle, m_spec.titleCategory},
                                                           {Mp3Key::Location, m_spec.locationCategory}};
            for (const auto &[key, category] : compared) {
                if (!category.isEmpty() && column(*rs, category).index < 0) {
                    m_message = notFoundMessage(category, keyText(key) + category);
                    return StoreOutcome::Stop;
                }
            }
            m_data3.setRecordSource(duplicateQuery(*rs, path, id, v));
            m_data3.refresh();
            rs = m_data3.recordset();
            if (!(rs->bof() && rs->eof())) {
                m_window.showProgress(QStringLiteral("SKIP DUPLICATE ") + discId + QLatin1Char(' ') + path);
                return StoreOutcome::Duplicate;
            }
        }
        ++m_counter;
        counted = true;
        m_window.showProgress(QStringLiteral("IMPORTING ") + discId + QLatin1Char(' ') + path
                              + QStringLiteral("   total=") + QString::number(m_counter));
    }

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

    rs->addNew();
    for (const QString &line : m_spec.lines) {
        for (const char *keyName : kKeys) {
            const QLatin1String key(keyName);
            if (!line.contains(key))
                continue;
            const QString category = line.mid(line.indexOf(QLatin1Char('=')) + 1);
            const Column c = column(*rs, category);
            if (c.index < 0) {
                rs->cancelUpdate();
                if (counted)
                    --m_counter;
                m_message = notFoundMessage(category, line);
                return StoreOutcome::Stop;
            }
            std::optional<QVariant> value;
            if (key == QLatin1String("ARTIST=")) {
                value = textValue(storedText(v.artist, c.size));
            } else if (key == QLatin1String("SONGTITLE=")) {
                if (!v.title.isEmpty())
                    value = textValue(storedText(v.title, c.size));
            } else if (key == QLatin1String("ALBUMTITLE=")) {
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
            } catch (const Error &e) {
                if (!isRefusal(e))
                    throw;
                return refuse(category, value->toString(), e);
            }
        }
    }
    try {
        rs->update();
    } catch (const Error &e) {
        if (!isRefusal(e))
            throw;
        return refuse(e.source(), QString(), e);
    }
    m_window.letEventsRun();
    return StoreOutcome::Stored;
}

} // namespace corvane::audio
