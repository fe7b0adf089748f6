// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/DjExportSpec.h"

#include "app/shared/MakerInfo.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/core/ValueText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <iterator>

namespace corvane::reports {

namespace djsites {

// Supplies site names and links, reads and writes the key=category files, and turns a song's value
// into export text. exportValue is the full conversion; ExportValueWriter::append gives the same
// text by shorter routes for a run over many songs and falls back on exportValue for the rest, so
// a change to one must be matched in the other. cleanText decides for both when a text may skip
// the conversion. Apart from the writer's store of dates, a conversion keeps nothing between
// calls.
QString wedjName()
{
    return maker::setting("WedjSiteName", "WeDJ");
}

QString wedjAddress()
{
    return maker::address("WedjSite", "https://www.wedj.com");
}

QString djiAddress()
{
    return maker::setting("DjiSite", "www.djintelligence.com");
}

QString djiName()
{
    return maker::setting("DjiSiteName", "DJ Intelligence");
}

QString djiLink()
{
    return maker::address("DjiSite", "www.djintelligence.com");
}

QString helpPage(const QString &path)
{
    return maker::webSite() + path;
}

} // namespace djsites

const QStringList &columnKeys()
{
    static const QStringList keys = {
        QStringLiteral("ARTIST="), QStringLiteral("SONGTITLE="), QStringLiteral("YEAR="),
        QStringLiteral("TYPEOFMUSIC="), QStringLiteral("DISCID="), QStringLiteral("TRACK="),
        QStringLiteral("BPM="), QStringLiteral("TIME="), QStringLiteral("MEDIA="),
        QStringLiteral("ALBUMTITLE="),
    };
    return keys;
}

QString ExportSpec::value(const QString &key) const
{
    const auto it = values.find(key);
    return it == values.end() ? QString() : it->second;
}

ExportSpec readExportSpec(const QString &path, const QStringList &keys)
{
    ExportSpec spec;
    // A folder of this name does not count as a missing file: it goes on to the reader instead of
    // coming back as found = false.
    if (!textfile::exists(path) && !QFileInfo(path).isDir())
        return spec;
    textfile::LineReader lines = textfile::LineReader::fromFile(path);
    spec.found = true;
    while (!lines.atEnd()) {
        const QString line = lines.next();
        // The split is at the first "=", so a category may hold one itself: "MEDIA=A=B" gives
        // "A=B". The keys from columnKeys all end in "=", so a line that holds one of them has a
        // split point.
        const qsizetype eq = line.indexOf(u'=');
        for (const QString &key : keys)
            if (line.contains(key))
                spec.values[key] = line.mid(eq + 1);
    }
    return spec;
}

void writeExportSpec(const QString &path, const QList<QPair<QString, QString>> &lines)
{
    QStringList text;
    for (const auto &[key, value] : lines)
        text << key + value;
    textfile::writeLines(path, text);
}

namespace {

// A text that goes out as it stands: no blank at either end, no TAB or line end.
bool cleanText(const QString &text)
{
    // Must come first, since front() and back() need at least one character.
    if (text.isEmpty())
        return true;
    if (text.front() == u' ' || text.back() == u' ')
        return false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\t' || c == u'\r' || c == u'\n')
            return false;
    }
    return true;
}

// Whole numbers in plain decimal, as QString::number writes them.
void appendNumber(QString &line, qint64 v)
{
    // Filled from the back, because the digits come out lowest first: -305 places 5, 0, 3 and then
    // the sign. The longest 64-bit number takes 20 characters with its sign.
    char16_t digits[24];
    char16_t *end = digits + std::size(digits);
    char16_t *at = end;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and negating it
    // as signed would overflow.
    quint64 magnitude = v < 0 ? 0 - quint64(v) : quint64(v);
    // Runs at least once, so that zero gives "0" and not an empty text.
    do {
        *--at = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0)
        *--at = u'-';
    line.append(reinterpret_cast<const QChar *>(at), end - at);
}

} // namespace

QString exportValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        // Most values are texts that need nothing done.
        const QString &text = *static_cast<const QString *>(value.constData());
        if (cleanText(text))
            return text;
    }
    const int type = value.typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong)
        return QString::number(value.toLongLong());
    QString text = valueText(value, ValueFormat::Program);
    if (type == QMetaType::Double || type == QMetaType::Float) {
        // Only the two floating types are touched; replacing points in a text value would damage
        // names such as "Mr. X".
        const QString point = QLocale().decimalPoint();
        if (point != QLatin1String("."))
            text.replace(u'.', point);
    }
    // Line ends and tabs turn into blanks before the trim, so "abc" followed by a line end comes
    // out as "abc" with no blank left behind.
    return trimBlanks(controlsToBlanks(text));
}

void ExportValueWriter::append(QString &line, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        if (cleanText(text)) {
            line += text;
            return;
        }
        break;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        appendNumber(line, value.toLongLong());
        return;
    case QMetaType::QDateTime: {
        // The text depends on the day and the time of day alone.
        const QDateTime &at = *static_cast<const QDateTime *>(value.constData());
        const qint64 day = at.date().toJulianDay();
        // An invalid or far-off date goes through exportValue uncached. The upper bound keeps the
        // key below at about 8.6e15, well inside 64 bits.
        if (!at.isValid() || day < 0 || day > 100'000'000)
            break;
        // A time of day stays under 86,400,000 ms, so two different days can't share a key.
        const qint64 key = day * 86'400'000 + at.time().msecsSinceStartOfDay();
        auto it = m_dates.constFind(key);
        if (it == m_dates.constEnd()) {
            // Emptying the store at 100,000 entries bounds its memory; a dropped date is simply
            // converted again.
            if (m_dates.size() >= 100'000)
                m_dates.clear();
            it = m_dates.insert(key, exportValue(value));
        }
        line += *it;
        return;
    }
    default:
        break;
    }
    line += exportValue(value);
}

void offerToOpen(const QString &file)
{
    const QString question = QStringLiteral("The export file created is ") + QChar(13) + file + QChar(13)
        + QStringLiteral("Do you want to open/view the file you just created?");
    if (askYes(question))
        openThroughDesktopOrSay(file);
}

} // namespace corvane::reports
