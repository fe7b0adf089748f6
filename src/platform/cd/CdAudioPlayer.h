// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plays one track of a disc on the default sound output: the track's audio
// is read through libcdio, sector by sector as the output asks for it, and
// the peak level of what was handed to the output is reported for the
// window's level meter.

#include "platform/cd/CdDisc.h"

#include <QObject>

#include <memory>

class QAudioSink;

namespace corvane::cd {

class CdSectorSource;

class CdAudioPlayer : public QObject {
    Q_OBJECT
public:
    explicit CdAudioPlayer(QObject *parent = nullptr);
    ~CdAudioPlayer() override;

    // Sound outputs of the system; 0 when there is none.
    static int outputCount();

    // Opens the drive and gets ready to play the track; false when the
    // drive or track cannot be read.
    bool load(const QString &source, const Track &track);
    bool loaded() const;
    void unload();
    // Starts or goes on playing; false when no output could be opened.
    bool play();
    void pause();
    void stop();
    bool playing() const;

signals:
    // Peak levels 0..1 of the two channels just handed to the output.
    void level(double left, double right);
    // The track played to its end.
    void finished();

private:
    void outputStateChanged();
    std::unique_ptr<CdSectorSource> m_source;
    QAudioSink *m_sink = nullptr;
    bool m_playing = false;
};

} // namespace corvane::cd
