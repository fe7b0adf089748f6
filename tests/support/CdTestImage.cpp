// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CdTestImage.h"

#include <QDir>
#include <QFile>

namespace corvane::test {

namespace {

// Turns a disc description into a BIN file of raw frames and a cue sheet pointing into it, and
// derives from the same description the figures a CD database is asked with. Both sides count 75
// frames to the second, but the cue sheet counts from the start of the BIN while the database
// figures begin 150 frames later.
constexpr int kFrameBytes = 2352;

// Every division drops its remainder: 4580 frames are 61 seconds and 5 frames, written "01:01:05".
QString msf(int frames)
{
    return QStringLiteral("%1:%2:%3")
        .arg(frames / 75 / 60, 2, 10, QLatin1Char('0'))
        .arg(frames / 75 % 60, 2, 10, QLatin1Char('0'))
        .arg(frames % 75, 2, 10, QLatin1Char('0'));
}

// A double quote inside the text would end the quoted field early, so it becomes a single one.
QString quotedCue(const QString &text)
{
    return u'"' + QString(text).replace(u'"', u'\'') + u'"';
}

} // namespace

QString writeCueImage(const QString &folder, const QString &name, const ImageDisc &disc)
{
    QFile bin(QDir(folder).filePath(name + QStringLiteral(".bin")));
    bin.open(QIODevice::WriteOnly);
    QStringList cue;
    if (!disc.performer.isEmpty())
        cue << QStringLiteral("PERFORMER ") + quotedCue(disc.performer);
    if (!disc.title.isEmpty())
        cue << QStringLiteral("TITLE ") + quotedCue(disc.title);
    cue << QStringLiteral("FILE \"%1.bin\" BINARY").arg(name);
    int start = 0;
    for (int i = 0; i < disc.tracks.size(); ++i) {
        const ImageTrack &t = disc.tracks[i];
        cue << QStringLiteral("  TRACK %1 %2")
                   .arg(i + 1, 2, 10, QLatin1Char('0'))
                   .arg(t.data ? QStringLiteral("MODE1/2352") : QStringLiteral("AUDIO"));
        if (!t.title.isEmpty())
            cue << QStringLiteral("    TITLE ") + quotedCue(t.title);
        if (!t.performer.isEmpty())
            cue << QStringLiteral("    PERFORMER ") + quotedCue(t.performer);
        cue << QStringLiteral("    INDEX 01 ") + msf(start);
        // A square wave whose level grows with the track number.
        const qint16 level = qint16(qMin(32000, 2000 * (i + 1)));
        QByteArray frame(kFrameBytes, '\0');
        // Four bytes hold one stereo sample, so a frame has 588; the sign flips every 50 samples,
        // a tone of 441 Hz.
        for (int s = 0; s < kFrameBytes / 4; ++s) {
            const qint16 v = (s / 50) % 2 ? level : qint16(-level);
            for (int c = 0; c < 2; ++c) {
                // Samples are stored low byte first, left and right alike.
                frame[s * 4 + c * 2] = char(v & 0xFF);
                frame[s * 4 + c * 2 + 1] = char((v >> 8) & 0xFF);
            }
        }
        for (int f = 0; f < t.frames; ++f)
            bin.write(frame);
        start += t.frames;
    }
    bin.close();
    const QString cuePath = QDir(folder).filePath(name + QStringLiteral(".cue"));
    QFile file(cuePath);
    file.open(QIODevice::WriteOnly);
    file.write((cue.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return cuePath;
}

QList<int> imageOffsets(const ImageDisc &disc)
{
    QList<int> offsets;
    int start = 150;
    for (const ImageTrack &t : disc.tracks) {
        offsets << start;
        start += t.frames;
    }
    return offsets;
}

int imageSeconds(const ImageDisc &disc)
{
    // The pregap counts too, and the remainder is dropped: one track of 100 frames gives 250 / 75
    // = 3 seconds.
    int frames = 150;
    for (const ImageTrack &t : disc.tracks)
        frames += t.frames;
    return frames / 75;
}

} // namespace corvane::test
