// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MP3SongValues.h"

#include "audio/AudioImportLog.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Trim.h"
#include "platform/media/TagReader.h"

#include <QLocale>

#include <cmath>

namespace corvane::audio {

namespace {

// Where a delimiter first stands in text, from position from; an empty
// delimiter stands nowhere.
qsizetype find(const QString &text, const QString &delimiter, qsizetype from = 0)
{
    return delimiter.isEmpty() ? -1 : text.indexOf(delimiter, from);
}

qsizetype splitPoint(const QString &name, const QString &first, const QString &second)
{
    // The first delimiter wins wherever it stands: with "-" first and "|" second, "A|B-C" splits
    // at position 3, not 1. The second is tried only when the first is absent.
    const qsizetype p = find(name, first);
    return p >= 0 ? p : find(name, second);
}

const char *const kNoDelimiterMessage =
    "If you are going to use the function called remove track # from the front of a filename then you need to go "
    "to the 3rd tab on this screen and select a DELIMITER like - or | or something so the program can work "
    "correctly";

void takeTag(SongValues &v, const media::TagFields &f, const QString &path)
{
    // A blank artist or title is replaced by the full path. Beats per minute and length are left
    // to the caller.
    v.artist = f.artist.trimmed().isEmpty() ? path : f.artist;
    v.title = f.title.trimmed().isEmpty() ? path : f.title;
    v.album = f.album;
    v.year = f.year;
    v.genre = f.genre;
}

} // namespace

bool isNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // The C locale makes the decimal sign a point on every system. The finite test refuses "inf"
    // and "nan", which Qt would otherwise accept as numbers.
    const double v = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(v);
}

QString timeText(qint32 seconds)
{
    // Minutes are not carried into hours: 125 gives "2:05" and 3725 gives "62:05".
    return QString::number(seconds / 60) + QLatin1Char(':')
           + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString queuedPath(const QString &line)
{
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    if (bar < 0)
        throw runtimeError(err::InvalidProcedureCall);
    return line.left(bar);
}

qint32 queuedTrackNumber(const QString &line, qint32 position)
{
    const QString field = line.mid(line.lastIndexOf(QLatin1Char('|')) + 1).trimmed();
    bool digits = !field.isEmpty();
    for (QChar c : field)
        digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits)
        return position;
    bool ok = false;
    const qint64 n = field.toLongLong(&ok);
    // A number too large for 32 bits falls back to the position, like a field that is no number.
    return ok && n <= 0x7FFFFFFF ? qint32(n) : position;
}

QString withoutEnding(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "Song.mp3" becomes "Song", but "Mr. Smith" stays whole, as a blank follows its last dot.
    if (dot < 0 || name.mid(dot).contains(QLatin1Char(' ')))
        return name;
    return name.left(dot);
}

NameSplit splitFileName(const QString &path, QString first, const QString &second, const SongOptions &options,
                        QString &foldername)
{
    NameSplit out;
    if (first.isEmpty())
        first = QStringLiteral("-");

    const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
    if (last >= 0) {
        // The folder is the part between the last two slashes: in "/Music/Live/x.mp3" they stand
        // at 6 and 11, so four characters from 7 give "Live". A file directly under the root gets
        // an empty folder name.
        const qsizetype before = last > 0 ? path.lastIndexOf(QLatin1Char('/'), last - 1) : -1;
        foldername = before < 0 ? QString() : trimBlanks(path.mid(before + 1, last - before - 1));
    }
    QString name = path.mid(last + 1);

    if (options.removeFirstPart) {
        if (options.delimiterBox.isEmpty()) {
            say(QString::fromLatin1(kNoDelimiterMessage));
            out.outcome = FileOutcome::Stop;
            return out;
        }
        const qsizetype p = splitPoint(name, first, second);
        if (p >= 0) {
            // The first part goes only if a delimiter is left to split on: "07-Artist-Title.mp3"
            // becomes "Artist-Title.mp3", while "Artist-Title.mp3" stays whole and keeps its
            // artist.
            const bool several = find(name, first, p + 1) >= 0 || find(name, second) >= 0;
            if (several)
                name = trimBlanks(name.mid(p + 1));
        }
    }

    // Searched again, because the name may have lost its first part.
    const qsizetype p = splitPoint(name, first, second);
    if (p < 0) {
        if (name.size() < 4) {
            logImportError(shortNameLine(path));
            out.outcome = FileOutcome::Skip;
            return out;
        }
        out.title = trimBlanks(withoutEnding(name));
        // Without a delimiter the folder serves as artist, and the title stands in when there is
        // no folder name.
        out.artist = foldername.isEmpty() ? out.title : foldername;
        return out;
    }
    // Only the delimiter's first character goes at the split.
    const QString before = trimBlanks(name.left(p));
    const QString after = trimBlanks(withoutEnding(trimBlanks(name.mid(p + 1))));
    switch (options.order) {
    case NameOrder::ArtistFirst:
        out.artist = before;
        out.title = after;
        break;
    case NameOrder::TitleFirst:
        out.title = before;
        out.artist = after;
        break;
    case NameOrder::Neither: break;
    }
    return out;
}

// The tag reader is kept by reference and must outlive this object; the delimiters are its own
// copies.
SongReader::SongReader(const media::TagReader &tags, QString firstDelimiter, QString secondDelimiter)
    : m_tags(tags), m_first(std::move(firstDelimiter)), m_second(std::move(secondDelimiter))
{
}

FileOutcome SongReader::read(const QString &line, qint32 position, const SongOptions &options, SongValues &v)
{
    const qint32 track = options.trackNumbering ? queuedTrackNumber(line, position) : 0;
    const QString path = queuedPath(line);
    // Clears what the last file left in v, since the branches below fill only some of the values.
    v = SongValues{};

    const auto byName = [&]() {
        const NameSplit split = splitFileName(path, m_first, m_second, options, m_foldername);
        v.artist = split.artist;
        v.title = split.title;
        return split.outcome;
    };

    FileOutcome outcome = FileOutcome::Use;
    // The file is not opened here, so the length stays 0 and the time reads "0:00".
    if (options.namesOnly) {
        outcome = byName();
    } else {
        const media::AudioFileTags tags = m_tags.read(path);
        // The first tag present is used alone; gaps in it are not filled from the others.
        if (tags.hasId3v2) {
            takeTag(v, tags.id3v2, path);
            const QString bpm = tags.id3v2.bpm;
            // A text that is no number becomes empty and one below 1 becomes "0"; storesBpm()
            // turns down both.
            v.bpm = !isNumber(bpm) ? QString() : QLocale::c().toDouble(bpm.trimmed()) < 1 ? QStringLiteral("0") : bpm;
            v.seconds = tags.lengthSeconds();
        } else if (tags.hasId3v1) {
            takeTag(v, tags.id3v1, path);
            v.seconds = tags.lengthSeconds();
        } else if (tags.hasOwnTag) {
            takeTag(v, tags.ownTag, path);
            v.bpm = tags.ownTag.bpm;
            v.seconds = tags.lengthSeconds();
        } else if (tags.lengthSeconds() == 0) {
            logImportError(invalidAudioLine(path));
            return FileOutcome::Skip;
        } else {
            outcome = byName();
        }
    }
    if (outcome != FileOutcome::Use)
        return outcome;

    if (options.trackNumbering) {
        v.trackNumber = track;
        v.trackText = QString::number(track);
    }
    // Pads to three digits: "7" becomes "007", and the empty text left without track numbering
    // becomes "000".
    v.trackText = v.trackText.rightJustified(3, QLatin1Char('0'));
    v.timeText = timeText(v.seconds);
    return FileOutcome::Use;
}

} // namespace corvane::audio
