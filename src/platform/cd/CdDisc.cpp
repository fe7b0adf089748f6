// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CdDisc.h"

#include "platform/cd/CdioSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/device.h>
#include <cdio/logging.h>

#include <map>
#include <memory>

#include <sys/stat.h>

#ifdef __linux__
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace corvane::cd {

namespace {

// Finds the drives, opens a drive or disc image through libcdio and turns its table of contents
// into tracks, lengths and names. openCdio is the common way in: the file suffix picks the driver,
// and a cue sheet may first be given a folder of links. readDisc works on that handle in order,
// first the track starts, then the lengths, which need the following start, then the CD-TEXT
// names. The door and probe functions talk to the device directly, and the door functions do
// nothing for an image.
struct CdioCloser {
    void operator()(CdIo_t *p) const { cdio_destroy(p); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

// libcdio writes warnings about empty drives to stderr; only errors matter.
void quietLibcdio()
{
    // The initialiser of a local static runs once, even when several threads get here together.
    static const bool once = [] {
        cdio_loglevel_default = CDIO_LOG_ERROR;
        return true;
    }();
    (void)once;
}

// Lead-out and lead-in between the sessions of a multi-session CD, in sectors.
constexpr int kSessionGap = 11400;

// Decided by the suffix alone, in any letter case: Disc.CUE is a cue sheet, while /dev/sr0 has no
// suffix and counts as a device.
driver_id_t driverFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("cue") || suffix == QLatin1String("bin"))
        return DRIVER_BINCUE;
    if (suffix == QLatin1String("nrg"))
        return DRIVER_NRG;
    if (suffix == QLatin1String("toc"))
        return DRIVER_CDRDAO;
    return DRIVER_DEVICE;
}

QString fromCdText(const char *text)
{
    // libcdio gives a null pointer for a field the disc lacks, which becomes an empty string.
    return text ? repairDoubleUtf8(QString::fromUtf8(text).trimmed()) : QString();
}

QString deviceDescription(const QString &device)
{
    quietLibcdio();
    CdioHandle p(cdio_open(QFile::encodeName(device).constData(), DRIVER_DEVICE));
    cdio_hwinfo_t info{};
    if (p && cdio_get_hwinfo(p.get(), &info)) {
        // Each part is trimmed by itself, and the outer trim removes the joining space when one of
        // them is empty.
        const QString text =
            (QString::fromLatin1(info.psz_vendor).trimmed() + u' ' + QString::fromLatin1(info.psz_model).trimmed())
                .trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("CD drive");
}

bool isRegularFile(const QString &path)
{
    // stat follows links, so a link to a plain file passes, while a device or pipe does not.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file a cue sheet's FILE line names, taken relative to the sheet's
// folder (a name written with backslashes too); empty when the sheet names
// none, or more than one (libcdio reads one BIN per sheet).
QString binNamedBy(const QString &cue)
{
    QFile f(cue);
    // Checked before opening, since opening a pipe could wait for ever.
    if (!isRegularFile(cue) || !f.open(QIODevice::ReadOnly))
        return {};
    // A cue sheet is a few lines a track; anything much larger is no sheet.
    const QString text = QString::fromUtf8(f.read(1 << 20));
    static const QRegularExpression fileLine(
        QStringLiteral("^\\s*FILE\\s+(?:\"([^\"]+)\"|(\\S+))"),
        QRegularExpression::MultilineOption); // libcdio takes its keywords in capitals only
    QString named;
    for (auto it = fileLine.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 1 is a quoted name, group 2 a bare one.
        QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        name.replace(u'\\', u'/');
        // The same file named twice is accepted. A second, different one gives up on the sheet.
        if (!named.isEmpty() && named != name)
            return {};
        named = name;
    }
    if (named.isEmpty())
        return {};
    // For /music/a.cue naming sub\disc.bin this gives /music/sub/disc.bin. An absolute name is
    // kept as it is.
    return QDir::cleanPath(QFileInfo(cue).absoluteDir().filePath(named));
}

// libcdio reads the BIN named after the cue sheet (disc1.cue, disc1.bin)
// whatever the sheet's FILE line says. A sheet whose FILE line names
// another file is opened through a folder of our own that holds links
// named as libcdio wants them; the folder stays until the program ends, as
// libcdio opens the BIN only when it first reads it.
QString cueAsLibcdioReadsIt(const QString &cue)
{
    const QString bin = binNamedBy(cue);
    const QFileInfo info(cue);
    // completeBaseName drops only the last suffix, so live.1.cue leads to live.1.bin.
    const QString derived = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".bin"));
    // No links are needed when the names already agree, and none can help when the sheet names no
    // single file or the file is not there.
    if (bin.isEmpty() || QFileInfo(bin).absoluteFilePath() == QFileInfo(derived).absoluteFilePath()
        || !isRegularFile(bin))
        return cue;
    // The lock guards the map, which is shared by all callers. Each folder is removed when the map
    // is destroyed at program end.
    static QMutex lock;
    static std::map<QString, std::unique_ptr<QTemporaryDir>> folders;
    const QMutexLocker locked(&lock);
    // Both paths are in the key, so a sheet edited to name another BIN gets a new folder.
    const QString key = info.absoluteFilePath() + u'\n' + bin;
    auto it = folders.find(key);
    if (it == folders.end()) {
        auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/corvane-cue-XXXXXX"));
        // The links need absolute targets, as a relative one would be looked up from the temporary
        // folder. If any step fails, the folder is dropped and the sheet is opened as it stands.
        if (!folder->isValid()
            || !QFile::link(info.absoluteFilePath(), folder->filePath(QStringLiteral("disc.cue")))
            || !QFile::link(QFileInfo(bin).absoluteFilePath(), folder->filePath(QStringLiteral("disc.bin"))))
            return cue;
        it = folders.emplace(key, std::move(folder)).first;
    }
    return it->second->filePath(QStringLiteral("disc.cue"));
}

} // namespace

// The caller owns the handle and must destroy it; null means the source could not be opened.
CdIo_t *openCdio(const QString &source)
{
    quietLibcdio();
    const driver_id_t driver = driverFor(source);
    // A BIN given directly has no FILE line to follow, so it skips the link folder.
    if (driver == DRIVER_BINCUE && source.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        return cdio_open_bincue(QFile::encodeName(source).constData());
    const QString opened = driver == DRIVER_BINCUE ? cueAsLibcdioReadsIt(source) : source;
    return cdio_open(QFile::encodeName(opened).constData(), driver);
}

bool isImagePath(const QString &path)
{
    return driverFor(path) != DRIVER_DEVICE;
}

QList<Drive> listDrives()
{
    quietLibcdio();
    QList<Drive> drives;
    // The list ends with a null pointer and has to be given back to libcdio.
    if (char **devices = cdio_get_devices(DRIVER_DEVICE)) {
        for (char **d = devices; *d; ++d) {
            const QString device = QFile::decodeName(*d);
            drives.append({device, deviceDescription(device), false});
        }
        cdio_free_device_list(devices);
    }
    // The image comes after the devices, so it does not shift their numbers.
    const QString image = qEnvironmentVariable(kImageVariable);
    if (!image.isEmpty() && QFileInfo(image).isFile())
        drives.append(
            {QFileInfo(image).absoluteFilePath(), QStringLiteral("Disc image ") + QFileInfo(image).fileName(), true});
    return drives;
}

const Track *DiscContents::audioTrack(int t) const
{
    // Counts from 1 and passes over data tracks: on a disc of data, audio, audio, number 1 is the
    // second track. Zero or a number too high gives null. The pointer leads into tracks and holds
    // only while that list is unchanged.
    int seen = 0;
    for (const Track &track : tracks) {
        if (track.audio && ++seen == t)
            return &track;
    }
    return nullptr;
}

DiscContents readDisc(const QString &source)
{
    DiscContents disc;
    CdioHandle p(openCdio(source));
    if (!p)
        return disc;
    const track_t first = cdio_get_first_track_num(p.get());
    const track_t count = cdio_get_num_tracks(p.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK)
        return disc;
    const lsn_t leadOut = cdio_get_track_lsn(p.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LSN)
        return disc;
    disc.leadOutLsn = leadOut;
    // Numbering starts from the disc's first track, which need not be 1.
    for (int i = 0; i < count; ++i) {
        const track_t number = track_t(first + i);
        Track t;
        t.number = number;
        t.startLsn = cdio_get_track_lsn(p.get(), number);
        t.audio = cdio_get_track_format(p.get(), number) == TRACK_FORMAT_AUDIO;
        disc.tracks.append(t);
    }
    for (int i = 0; i < disc.tracks.size(); ++i) {
        Track &t = disc.tracks[i];
        const bool last = i + 1 == disc.tracks.size();
        // A track runs to the start of the next, the last one to the lead-out. Audio at 200000
        // before data at 231400 gives 31400 sectors, and 20000 once the gap is taken off. A start
        // out of order gives 0 and not a negative length.
        t.sectors = qMax(0, (last ? leadOut : disc.tracks[i + 1].startLsn) - t.startLsn);
        // On a CD with a data session after the audio, the gap between the
        // sessions is no part of the last audio track.
        if (!last && t.audio && !disc.tracks[i + 1].audio && t.sectors > kSessionGap)
            t.sectors -= kSessionGap;
    }

    cdtext_t *text = cdio_get_cdtext(p.get());
    if (text) {
        // Entry 0 of CD-TEXT describes the disc as a whole.
        disc.albumTitle = fromCdText(cdtext_get_const(text, CDTEXT_FIELD_TITLE, 0));
        disc.albumPerformer = fromCdText(cdtext_get_const(text, CDTEXT_FIELD_PERFORMER, 0));
    }
    int audioIndex = 0;
    for (const Track &t : disc.tracks) {
        if (!t.audio)
            continue;
        ++audioIndex;
        QString name = text ? fromCdText(cdtext_get_const(text, CDTEXT_FIELD_TITLE, track_t(t.number))) : QString();
        if (name.isEmpty())
            name = QStringLiteral("Track %1").arg(audioIndex, 2, 10, QLatin1Char('0'));
        disc.names.append(name);
    }
    // Set last, so the early returns above leave before the disc is marked as read.
    disc.ready = true;
    return disc;
}

QString durationText(long long milliseconds)
{
    // Part seconds are dropped and negative lengths count as 0. 3725999 ms gives 3725 seconds,
    // shown as 01:02:05.
    const long long seconds = qMax(0LL, milliseconds / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool openDoor(const QString &device)
{
    // An image has no door, so this counts as done.
    if (isImagePath(device))
        return true;
    quietLibcdio();
    return cdio_eject_media_drive(QFile::encodeName(device).constData()) == DRIVER_OP_SUCCESS;
}

bool closeDoor(const QString &device)
{
    if (isImagePath(device))
        return true;
    quietLibcdio();
    driver_id_t driver = DRIVER_DEVICE;
    return cdio_close_tray(QFile::encodeName(device).constData(), &driver) == DRIVER_OP_SUCCESS;
}

int probeDrive(const QString &device)
{
#ifdef __linux__
    // Without O_NONBLOCK, Linux refuses to open a drive that holds no disc, and its state could
    // not be asked.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    // 0, 1 and 2 match DriveEmpty, DriveNotReady and DriveReady; -1 means the state is unknown.
    switch (status) {
    case CDS_NO_DISC:
    case CDS_TRAY_OPEN: return 0;
    case CDS_DRIVE_NOT_READY: return 1;
    case CDS_DISC_OK: return 2;
    default: return -1;
    }
#else
    // Here the disc itself is read to find out, and "not ready yet" is never reported.
    return readDisc(device).ready ? 2 : 0;
#endif
}

QString repairDoubleUtf8(const QString &text)
{
    // Undoes UTF-8 that was taken for Latin-1 and encoded again. A character above 0xFF cannot
    // come from that mistake, and plain ASCII reads the same either way, so both are returned
    // unchanged.
    bool wide = false;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return text;
        wide = wide || c.unicode() > 0x7F;
    }
    if (!wide)
        return text;
    const QByteArray bytes = text.toLatin1();
    const QString again = QString::fromUtf8(bytes);
    // "Ã©" is the bytes C3 A9, which decode to "é". A true "é" is the single byte E9, which is not
    // valid UTF-8, so that text is kept. Encoding the result again must give the same bytes.
    if (again.contains(QChar::ReplacementCharacter) || again.toUtf8() != bytes)
        return text;
    return again;
}

} // namespace corvane::cd
