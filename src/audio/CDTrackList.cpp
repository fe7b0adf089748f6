// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CDTrackList.h"

#include "platform/core/Error.h"

#include <exception>

namespace corvane::audio {

namespace {

// Makes the text lines of a CD's tracks and takes such lines apart again. Both listing functions
// share one loop, which gets the count and lengths from the selected drive, and differ only in
// where a title comes from. A failure does not leave the loop as an exception but is noted in the
// listing, beside the lines already made.
template <class TitleOf> CDTrackListing listTracks(cd::CdControl &control, int drive, TitleOf titleOf)
{
    CDTrackListing listing;
    try {
        const int count = control.trackCount(drive);
        // Returns with ready and failed both false, so a caller can tell an absent disc from a
        // failing control.
        if (count == cd::kDriveNotReady)
            return listing;
        listing.ready = true;
        for (int t = 1; t <= count; ++t) {
            // The LL factor makes the product 64 bits wide: 3000000 times 1000 would not fit in 32
            // bits.
            const QString time = control.durationText(control.trackLength(drive, t) * 1000LL);
            listing.lines << cdTrackLine(t, time, titleOf(t));
        }
    } catch (const Error &e) {
        listing.failed = true;
        listing.failure = e.description();
    } catch (const std::exception &e) {
        listing.failed = true;
        listing.failure = QString::fromLocal8Bit(e.what());
    }
    return listing;
}

} // namespace

QString cdTrackLine(int track, const QString &time, const QString &title)
{
    return QString::number(track) + QStringLiteral("  ") + time + QStringLiteral("    ") + title;
}

CDTrackLineParts splitCdTrackLine(const QString &line)
{
    CDTrackLineParts parts;
    const qsizetype firstBlank = line.indexOf(u' ');
    if (firstBlank < 0) {
        parts.track = line;
        return parts;
    }
    parts.track = line.left(firstBlank);
    qsizetype timeStart = firstBlank;
    while (timeStart < line.size() && line[timeStart] == u' ')
        ++timeStart;
    qsizetype timeEnd = line.indexOf(u' ', timeStart);
    if (timeEnd < 0)
        timeEnd = line.size();
    parts.time = line.mid(timeStart, timeEnd - timeStart);
    // "00:04:05" becomes "04:05", while "01:02:03" keeps its hour.
    if (parts.time.size() == 8 && parts.time.startsWith(QLatin1String("00:")))
        parts.time = parts.time.right(5);
    // Only the ends are trimmed; blanks inside the title stay.
    parts.title = line.mid(timeEnd).trimmed();
    return parts;
}

CDTrackListing listDiscTracks(cd::CdControl &control, int drive)
{
    return listTracks(control, drive, [&](int t) { return control.trackName(drive, t); });
}

CDTrackListing listDatabaseTracks(cd::CdControl &control, int drive, int answerDrive)
{
    return listTracks(control, drive, [&](int t) { return control.databaseTrackTitle(answerDrive, t); });
}

} // namespace corvane::audio
