// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/TopHitsListing.h"

#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/db/JetText.h"

namespace corvane::tophits {

// Walks the text of a listing and reports each new identifier through the listed callback. For
// each line readLine() chains preparedLine(), splitFields() and identifier(), then
// ListedIdentifiers decides whether the result is new. Its memory is emptied when a reading
// starts, so duplicates are judged within one reading. The step passed by reference moves ahead of
// each stage, so after a thrown error it shows where the work stood.
QString preparedLine(const QString &line, const std::function<void()> &eachPass)
{
    QString s = line;
    // Matches do not overlap, so one pass may leave a pair: a,,,b becomes a," ",,b and needs a
    // second pass.
    while (s.contains(QLatin1String(",,"))) {
        s.replace(QLatin1String(",,"), QLatin1String(",\" \","));
        if (eachPass)
            eachPass();
    }
    return QLatin1Char(',') + s;
}

QStringList splitFields(const QString &prepared, Step &at)
{
    const QString &line = prepared;
    QStringList fields;
    qsizetype from = 0;
    for (;;) {
        at = steps::read;
        const qsizetype comma = line.indexOf(QLatin1String(",\""), from);
        if (comma < 0)
            break;
        const qsizetype start = comma + 2; // after the opening quote
        const qsizetype closing = line.indexOf(QLatin1String("\",\""), comma + 1);
        if (closing < 0) {
            // The last field runs to the character before the line's last.
            if (fields.size() == kMaxFields)
                throw runtimeError(err::SubscriptOutOfRange);
            const qsizetype end = line.size() - 1;
            fields << (end > start ? line.mid(start, end - start) : QString());
            break;
        }
        at = steps::storeField;
        if (fields.size() == kMaxFields)
            throw runtimeError(err::SubscriptOutOfRange);
        // closing lies one before start when the opening quote is itself followed by a comma and a
        // quote; the field is then empty.
        fields << (closing > start ? line.mid(start, closing - start) : QString());
        // Staying on the closing quote lets the next search find the comma after it. In ,"a","b"
        // field a closes at index 3 and the next field opens with the comma at 4.
        from = closing;
    }
    return fields;
}

QString identifier(const QString &disc, const QString &track, Step &at)
{
    at = steps::series;
    const QChar first = disc.isEmpty() ? QChar() : disc.front().toUpper();
    if (!first.isNull() && QStringLiteral("TCMVX").contains(first)) {
        at = steps::seriesId;
        return trimBlanks(disc);
    }
    at = steps::discTest;
    // The length is tested before trimming, so blanks count. RA with track 5 gives RA5; track 0
    // gives nothing.
    if (disc.size() == 2 && val(track) >= 1) {
        at = steps::discTrackId;
        return trimBlanks(disc) + trimBlanks(track);
    }
    return {};
}

bool ListedIdentifiers::add(const QString &id)
{
    // Compared as the run's "=" compares them: letter case ignored.
    const QString folded = dao::jettext::foldedText(id);
    const QString marked = QLatin1Char('-') + folded + QLatin1Char('-');
    // Once A-B is listed, A and B alone count as listed too. Listed separately they are joined as
    // -A--B-, so A-B is still new.
    const bool listed = folded.contains(QLatin1Char('-')) ? m_joined.contains(marked) : m_pieces.contains(folded);
    if (listed)
        return false;
    m_joined += marked;
    for (const QString &piece : folded.split(QLatin1Char('-'), Qt::SkipEmptyParts))
        m_pieces.insert(piece);
    return true;
}

void ListedIdentifiers::clear()
{
    m_pieces.clear();
    m_joined.clear();
}

bool TopHitsListingReader::readFile(const QString &path, Step &at, Progress &progress)
{
    at = steps::read;
    return readText(textfile::readText(path), at, progress);
}

bool TopHitsListingReader::readText(const QString &text, Step &at, Progress &progress)
{
    m_listed.clear();
    textfile::LineReader lines(text);
    long long number = 0;
    while (!lines.atEnd()) {
        at = steps::read;
        readLine(lines.next(), ++number, at, progress);
        progress.breathe();
        // A cancel during the last line also returns false, though every line was read.
        if (progress.isCancelled())
            return false;
    }
    at = steps::close;
    m_listed.clear();
    return true;
}

void TopHitsListingReader::readLine(const QString &line, long long number, Step &at, Progress &progress)
{
    if (line.size() > kMaxLineLength)
        throw runtimeError(err::Overflow);
    const QString prepared = preparedLine(line, [&progress] { progress.breathe(); });
    progress.setCount(number);
    if (number < 2)
        return; // the header
    const QStringList fields = splitFields(prepared, at);
    // value() gives an empty text for a field the line does not have, so a short line yields no
    // identifier.
    const QString id = identifier(fields.value(kDiscField - 1), fields.value(kTrackField - 1), at);
    if (id.size() < 3)
        return;
    at = steps::list;
    // add() runs first, so the identifier is remembered even when no callback is set.
    if (m_listed.add(id) && listed)
        listed(id);
}

} // namespace corvane::tophits
