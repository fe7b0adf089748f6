// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CdAudioPlayer.h"

#include "platform/cd/CdioSource.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <cdio/cdio.h>
#include <cdio/read.h>

#include <cstring>

namespace corvane::cd {

// The track's audio as a stream of 16-bit little-endian stereo samples at
// 44.1 kHz, exactly as the disc holds it.
class CdSectorSource final : public QIODevice {
public:
    // Takes over the libcdio handle, which the destructor closes. m_end is the first sector after
    // the track, so a track at 1000 with 500 sectors is read from 1000 to 1499.
    CdSectorSource(CdIo_t *cdio, const Track &track, std::function<void(double, double)> level)
        : m_cdio(cdio), m_next(track.startLsn), m_end(track.startLsn + track.sectors), m_level(std::move(level))
    {
    }
    ~CdSectorSource() override
    {
        if (m_cdio)
            cdio_destroy(m_cdio);
    }
    bool isSequential() const override { return true; }
    // The last sector may have been read while part of it still waits in the buffer, so both must
    // be used up.
    bool atEnd() const override { return m_next >= m_end && m_buffer.isEmpty(); }
    qint64 bytesAvailable() const override
    {
        // A raw audio sector is 2352 bytes: 10 sectors to go and 100 bytes buffered make 23620.
        return m_buffer.size() + qint64(m_end - m_next) * CDIO_CD_FRAMESIZE_RAW + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        constexpr int chunk = 8; // sectors per read, about a tenth of a second
        // Sectors are read whole, so the buffer can end up holding more than was asked for. The
        // rest is kept for the next call.
        while (m_buffer.size() < maxSize && m_next < m_end) {
            const int n = int(qMin<qint64>(chunk, m_end - m_next));
            QByteArray block(n * CDIO_CD_FRAMESIZE_RAW, '\0');
            if (cdio_read_audio_sectors(m_cdio, block.data(), m_next, n) != DRIVER_OP_SUCCESS)
                block.fill('\0'); // an unreadable stretch plays as silence
            m_buffer.append(block);
            m_next += n;
        }
        // Rounds down to whole frames of 4 bytes, two per channel, so 10 becomes 8. A split frame
        // would shift the channels for what follows.
        const qint64 n = qMin<qint64>(maxSize, m_buffer.size()) & ~qint64(3);
        std::memcpy(data, m_buffer.constData(), size_t(n));
        reportLevel(data, n);
        m_buffer.remove(0, n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void reportLevel(const char *data, qint64 size) const
    {
        if (!m_level || size <= 0)
            return;
        int left = 0;
        int right = 0;
        for (qint64 i = 0; i + 3 < size; i += 4) {
            // The bytes go through quint8 first, as a signed char would spread its sign bit over
            // the other half of the sample.
            const auto l = qint16(quint8(data[i]) | quint8(data[i + 1]) << 8);
            const auto r = qint16(quint8(data[i + 2]) | quint8(data[i + 3]) << 8);
            // Widened to int before the absolute value, since 32768 does not fit 16 bits. The
            // bytes 00 80 give -32768 and so a level of 1.0.
            left = qMax(left, qAbs(int(l)));
            right = qMax(right, qAbs(int(r)));
        }
        m_level(left / 32768.0, right / 32768.0);
    }

    CdIo_t *m_cdio;
    lsn_t m_next;
    lsn_t m_end;
    QByteArray m_buffer;
    std::function<void(double, double)> m_level;
};

CdAudioPlayer::CdAudioPlayer(QObject *parent) : QObject(parent) { }

CdAudioPlayer::~CdAudioPlayer()
{
    unload();
}

int CdAudioPlayer::outputCount()
{
    return int(QMediaDevices::audioOutputs().size());
}

bool CdAudioPlayer::load(const QString &source, const Track &track)
{
    // Whatever was loaded goes first, so a failed load leaves the player empty.
    unload();
    if (!track.audio || track.sectors <= 0)
        return false;
    CdIo_t *cdio = openCdio(source);
    if (!cdio)
        return false;
    // The callback may hold this because the player owns the source.
    m_source = std::make_unique<CdSectorSource>(cdio, track, [this](double l, double r) { emit level(l, r); });
    m_source->open(QIODevice::ReadOnly);
    return true;
}

bool CdAudioPlayer::loaded() const
{
    return m_source != nullptr;
}

void CdAudioPlayer::unload()
{
    // The sink reads from the source, so it has to go first. It is disconnected before it is
    // stopped, or the stop would call outputStateChanged.
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    m_source.reset();
    m_playing = false;
}

bool CdAudioPlayer::play()
{
    if (!m_source)
        return false;
    // A sink that still exists was paused or is running, so it goes on from where it was.
    if (m_sink) {
        m_sink->resume();
        m_playing = true;
        return true;
    }
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    // The samples are passed on unconverted, so the output must take the disc's own format.
    if (!output.isFormatSupported(format))
        return false;
    m_sink = new QAudioSink(output, format, this);
    connect(m_sink, &QAudioSink::stateChanged, this, &CdAudioPlayer::outputStateChanged);
    // The sink now pulls data from the source at its own pace.
    m_sink->start(m_source.get());
    m_playing = m_sink->error() == QAudio::NoError;
    return m_playing;
}

void CdAudioPlayer::pause()
{
    if (m_sink)
        m_sink->suspend();
    m_playing = false;
}

void CdAudioPlayer::stop()
{
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        // Deleted later, because outputStateChanged calls this while the sink is still sending its
        // signal. The source stays loaded.
        m_sink->deleteLater();
        m_sink = nullptr;
    }
    m_playing = false;
}

bool CdAudioPlayer::playing() const
{
    return m_playing;
}

void CdAudioPlayer::outputStateChanged()
{
    if (!m_sink || !m_source)
        return;
    // An output also goes idle when data merely comes late, so the track counts as finished only
    // when the source is used up too.
    if (m_sink->state() == QAudio::IdleState && m_source->atEnd()) {
        // Stopped before the signal goes out, so a receiver can load the next track straight away.
        stop();
        emit finished();
    } else if (m_sink->state() == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
        // An output error ends the track with the same signal.
        stop();
        emit finished();
    }
}

} // namespace corvane::cd
