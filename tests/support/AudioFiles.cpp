// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AudioFiles.h"

#include <QByteArray>
#include <QFile>

#include <apetag.h>
#include <asffile.h>
#include <asftag.h>
#include <fileref.h>
#include <flacfile.h>
#include <id3v1tag.h>
#include <id3v2tag.h>
#include <infotag.h>
#include <mp4file.h>
#include <mp4tag.h>
#include <mpegfile.h>
#include <tpropertymap.h>
#include <wavfile.h>

#include <random>
#include <stdexcept>

namespace corvane::test::audiofiles {

namespace {

// Byte i of v (0 the lowest); bytes past the eighth are zero.
char byteOf(quint64 v, int i)
{
    // Shifting a 64-bit value by 64 or more is undefined, so the guard is what lets a caller fill
    // wide zero fields: putBE(b, 0, 12) appends twelve zero bytes.
    return i < 8 ? char((v >> (8 * i)) & 0xFF) : '\0';
}

// Lowest byte first, as Ogg, ASF and RIFF store numbers: 0x0161 in 2 bytes becomes 61 01. Bits
// that do not fit the given width are dropped silently.
void putLE(QByteArray &b, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(byteOf(v, i));
}

// Highest byte first, as FLAC and MP4 store numbers: 34 in 3 bytes becomes 00 00 22.
void putBE(QByteArray &b, quint64 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b.append(byteOf(v, i));
}

void save(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncating keeps the tail of a longer earlier file from surviving, and a short write counts
    // as a failure just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// MPEG-1 layer III, 32 kbit/s at 32 kHz, mono: 144-byte frames (145 with
// the padding bit) of 36 ms, all silence. TagLib takes the length of a
// constant-rate stream from its size, 4 bytes a millisecond, counting the
// frames up to the last one followed by another frame header; one more
// frame than the length needs closes the stream.
QByteArray mp3(int lengthMs)
{
    const qint64 bytes = qint64(lengthMs) * 4;
    const qint64 frames = qMax<qint64>(1, bytes / 144);
    // The bytes left over by whole 144-byte frames are spread as one padding byte each over the
    // first frames. For 60000 ms that is 240000 bytes, 1666 frames and 96 left over, so 96 frames
    // are padded and the sum is exact. For 1000 ms 112 are left but there are only 27 frames, so
    // the stream stays a little short. The closing frame is never padded.
    const qint64 padded = qMin(frames, bytes - frames * 144);
    QByteArray out;
    for (qint64 i = 0; i <= frames; ++i) {
        const bool pad = i < padded;
        QByteArray frame(pad ? 145 : 144, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        // 0x1A is 0x18 with the padding bit set. It must agree with the frame size chosen above,
        // or a reader would look for the next header one byte off.
        frame[2] = char(pad ? 0x1A : 0x18);
        frame[3] = char(0xC4);
        out += frame;
    }
    return out;
}

// The length comes only from the sample count in STREAMINFO, not from the amount of audio: 1000 ms
// gives 44100 samples, while the file always carries the same small stub frame.
QByteArray flac(int lengthMs)
{
    const quint64 rate = 44100;
    const quint64 samples = quint64(lengthMs) * rate / 1000;
    QByteArray out("fLaC");
    out.append(char(0x80)); // last block, STREAMINFO
    // The block length covers what follows up to the stub frame: 2 + 2 + 3 + 3 + 8 + 16 = 34
    // bytes. A field added or resized here must change it.
    putBE(out, 34, 3);
    putBE(out, 4096, 2);
    putBE(out, 4096, 2);
    putBE(out, 0, 3);
    putBE(out, 0, 3);
    // 20 bits rate, 3 bits channels-1 (1), 5 bits bits-1 (15), 36 bits samples
    const quint64 packed = (rate << 44) | (quint64(1) << 41) | (quint64(15) << 36) | (samples & 0xFFFFFFFFFULL);
    putBE(out, packed, 8);
    out.append(QByteArray(16, '\0')); // MD5 of nothing in particular
    // The frame has only the opening sync bytes of a FLAC frame; the rest is zero and would not
    // decode.
    QByteArray frame(64, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xF8);
    out += frame;
    return out;
}

// Ogg's checksum takes the highest bit first, starts at zero and is not inverted at the end, so
// the common zlib CRC-32 gives other values. The table is built on the first call and kept.
quint32 oggCrc(const QByteArray &data)
{
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000U) ? (r << 1) ^ 0x04C11DB7U : (r << 1);
            table[i] = r;
        }
        ready = true;
    }
    quint32 crc = 0;
    for (char c : data)
        crc = (crc << 8) ^ table[((crc >> 24) ^ quint8(c)) & 0xFF];
    return crc;
}

// Builds one page from whole packets; a packet cannot run on into another page. The number of
// lacing values is written as one byte, so the packets of a page may need at most 255 of them.
QByteArray oggPage(int type, quint64 granule, quint32 sequence, const QList<QByteArray> &packets)
{
    QByteArray lacing;
    QByteArray body;
    for (const QByteArray &p : packets) {
        qsizetype left = p.size();
        // A lacing value below 255 ends a packet, so a 300-byte packet gives 255, 45 and a
        // 255-byte packet gives 255, 0. Without that closing zero the next packet would be read as
        // part of this one.
        while (left >= 255) {
            lacing.append(char(255));
            left -= 255;
        }
        lacing.append(char(left));
        body += p;
    }
    QByteArray page("OggS");
    page.append('\0');
    page.append(char(type));
    putLE(page, granule, 8);
    putLE(page, 0x5EED, 4);
    putLE(page, sequence, 4);
    // The checksum is computed with its own field zero and patched in afterwards. The field lies
    // at offset 22, after 4 + 1 + 1 + 8 + 4 + 4 bytes.
    putLE(page, 0, 4);
    page.append(char(lacing.size()));
    page += lacing;
    page += body;
    const quint32 crc = oggCrc(page);
    for (int i = 0; i < 4; ++i)
        page[22 + i] = char((crc >> (8 * i)) & 0xFF);
    return page;
}

// Writes three pages: identification, comment with setup, and one stub of audio. The length
// follows from the last page's granule position, which counts samples: 1000 ms gives 44100,
// measured from zero on the first page.
QByteArray ogg(int lengthMs)
{
    const quint64 rate = 44100;
    QByteArray ident("\x01vorbis", 7);
    putLE(ident, 0, 4);
    ident.append(char(1));
    putLE(ident, rate, 4);
    putLE(ident, 0, 4);
    putLE(ident, 64000, 4);
    putLE(ident, 0, 4);
    ident.append(char(0xB8));
    ident.append(char(1));
    QByteArray comment("\x03vorbis", 7);
    const QByteArray vendor("corvane tests");
    putLE(comment, quint64(vendor.size()), 4);
    comment += vendor;
    // The comment list starts empty, since tags are added later through TagLib; the set bit after
    // it closes the packet as Vorbis requires.
    putLE(comment, 0, 4);
    comment.append(char(1));
    QByteArray setup("\x05vorbis", 7);
    setup.append(QByteArray(40, '\0'));
    QByteArray out = oggPage(0x02, 0, 0, {ident});
    out += oggPage(0x00, 0, 1, {comment, setup});
    out += oggPage(0x04, quint64(lengthMs) * rate / 1000, 2, {QByteArray(32, '\0')});
    return out;
}

// The size field counts its own 8-byte header, so a 64-byte payload is stored as 72. The type must
// have at least four characters, because four are always copied.
QByteArray atom(const char *type, const QByteArray &payload)
{
    QByteArray out;
    putBE(out, quint64(payload.size() + 8), 4);
    out.append(type, 4);
    out += payload;
    return out;
}

QByteArray m4a(int lengthMs)
{
    QByteArray ftyp("M4A ");
    putBE(ftyp, 0, 4);
    ftyp += QByteArray("M4A mp42isom");

    QByteArray mvhd;
    // Version, flags and both time stamps are zero, written as one 12-byte run. Version 0 also
    // fixes the 4-byte width of the duration below.
    putBE(mvhd, 0, 4 + 4 + 4);
    putBE(mvhd, 1000, 4);
    putBE(mvhd, quint64(lengthMs), 4);
    putBE(mvhd, 0x00010000, 4);
    putBE(mvhd, 0x0100, 2);
    mvhd.append(QByteArray(10, '\0'));
    // This is the identity matrix: 0x00010000 is 1.0 in 16.16 fixed point, and the last element is
    // 1.0 in 2.30.
    for (quint32 m : {0x00010000U, 0U, 0U, 0U, 0x00010000U, 0U, 0U, 0U, 0x40000000U})
        putBE(mvhd, m, 4);
    mvhd.append(QByteArray(24, '\0'));
    putBE(mvhd, 2, 4);

    QByteArray mdhd;
    putBE(mdhd, 0, 4 + 4 + 4);
    putBE(mdhd, 44100, 4);
    // The same duration as in mvhd, but in units of the 44100 time scale: 1000 ms gives 44100.
    // Multiplying before dividing keeps the fraction from being lost early.
    putBE(mdhd, quint64(lengthMs) * 441 / 10, 4);
    putBE(mdhd, 0x55C4, 2);
    putBE(mdhd, 0, 2);

    QByteArray hdlr;
    putBE(hdlr, 0, 4 + 4);
    hdlr += QByteArray("soun");
    hdlr.append(QByteArray(12, '\0'));
    hdlr.append('\0');

    QByteArray mp4a;
    mp4a.append(QByteArray(6, '\0'));
    putBE(mp4a, 1, 2);
    mp4a.append(QByteArray(8, '\0'));
    putBE(mp4a, 2, 2);
    putBE(mp4a, 16, 2);
    putBE(mp4a, 0, 2);
    putBE(mp4a, 0, 2);
    // The rate is 16.16 fixed point, so it sits in the upper half. The shifted value is above
    // 2147483647 and would overflow a 32-bit int, hence the wider type.
    putBE(mp4a, quint64(44100) << 16, 4);
    QByteArray stsd;
    putBE(stsd, 0, 4);
    putBE(stsd, 1, 4);
    stsd += atom("mp4a", mp4a);
    // Version, flags and an entry count of zero: the tables describe no samples, and nothing
    // points into the filler in mdat. stsz has one more 4-byte field, so it needs 12 bytes.
    QByteArray emptyTable;
    putBE(emptyTable, 0, 8);
    QByteArray stsz;
    putBE(stsz, 0, 12);
    const QByteArray stbl = atom("stsd", stsd) + atom("stts", emptyTable) + atom("stsc", emptyTable)
                            + atom("stsz", stsz) + atom("stco", emptyTable);
    const QByteArray minf = atom("stbl", stbl);
    const QByteArray mdia = atom("mdhd", mdhd) + atom("hdlr", hdlr) + atom("minf", minf);
    const QByteArray moov = atom("mvhd", mvhd) + atom("trak", atom("mdia", mdia));
    return atom("ftyp", ftyp) + atom("moov", moov) + atom("mdat", QByteArray(64, '\0'));
}

// The bytes are given in file order and appended unchanged. Taking them as int allows values above
// 0x7F in the braces, which a list of signed char would reject as narrowing.
QByteArray guid(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// Writes a header object holding file and stream properties, then a data object with no packets.
// The inner objects are built first because each size field stands before the content it measures.
QByteArray wma(int lengthMs)
{
    const QByteArray header =
        guid({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
    const QByteArray fileProps =
        guid({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
    const QByteArray streamProps =
        guid({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
    const QByteArray audioStream =
        guid({0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B});
    const QByteArray dataObject =
        guid({0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
    const quint64 prerollMs = 3000;

    QByteArray fp = QByteArray(16, '\x11');                // file id
    putLE(fp, 0, 8);                                       // file size
    putLE(fp, 0, 8);                                       // creation date
    putLE(fp, 0, 8);                                       // data packets
    // TagLib subtracts the preroll from the play duration, so it is added here: 60000 ms is stored
    // as 63000 ms, or 630000000 units, and reads back as 60000.
    putLE(fp, (quint64(lengthMs) + prerollMs) * 10000, 8); // play duration, 100 ns
    putLE(fp, quint64(lengthMs) * 10000, 8);               // send duration
    putLE(fp, prerollMs, 8);
    putLE(fp, 2, 4);
    putLE(fp, 3200, 4);
    putLE(fp, 3200, 4);
    putLE(fp, 128000, 4);
    QByteArray fpObj = fileProps;
    // An object's size includes its 16-byte GUID and the 8-byte size itself, so the 80 bytes of
    // properties are stored as 104.
    putLE(fpObj, quint64(fp.size() + 24), 8);
    fpObj += fp;

    QByteArray wave;
    putLE(wave, 0x0161, 2);
    putLE(wave, 2, 2);
    putLE(wave, 44100, 4);
    putLE(wave, 16000, 4);
    putLE(wave, 2973, 2);
    putLE(wave, 16, 2);
    putLE(wave, 0, 2);
    QByteArray sp = audioStream;
    sp.append(QByteArray(16, '\0')); // no error correction
    putLE(sp, 0, 8);
    putLE(sp, quint64(wave.size()), 4);
    putLE(sp, 0, 4);
    putLE(sp, 1, 2);
    putLE(sp, 0, 4);
    sp += wave;
    QByteArray spObj = streamProps;
    putLE(spObj, quint64(sp.size() + 24), 8);
    spObj += sp;

    QByteArray out = header;
    // The 30 bytes are the header's own part: GUID 16, size 8, object count 4 and two single
    // bytes. The count must match the number of objects appended below.
    putLE(out, quint64(30 + fpObj.size() + spObj.size()), 8);
    putLE(out, 2, 4);
    out.append(char(1));
    out.append(char(2));
    out += fpObj;
    out += spObj;
    out += dataObject;
    // The data object is only its fixed part: 16 + 8 + 16 + 8 + 2 = 50 bytes, with a packet count
    // of zero.
    putLE(out, 50, 8);
    out.append(QByteArray(16, '\x11'));
    putLE(out, 0, 8);
    out.append(char(1));
    out.append(char(1));
    return out;
}

QByteArray wav(int lengthMs)
{
    const quint64 rate = 8000; // mono, 8 bits: one byte a sample
    const quint64 dataBytes = quint64(lengthMs) * rate / 1000;
    QByteArray fmt;
    putLE(fmt, 1, 2);
    putLE(fmt, 1, 2);
    putLE(fmt, rate, 4);
    putLE(fmt, rate, 4);
    putLE(fmt, 1, 2);
    putLE(fmt, 8, 2);
    QByteArray body("WAVE");
    body += "fmt ";
    putLE(body, quint64(fmt.size()), 4);
    body += fmt;
    body += "data";
    putLE(body, dataBytes, 4);
    // Samples of 8 bits are unsigned in a wave file, so silence is the midpoint 0x80 and not zero.
    body += QByteArray(qsizetype(dataBytes), char(0x80));
    if (dataBytes % 2)
        body.append('\0');
    QByteArray out("RIFF");
    // The RIFF size leaves out its own 8-byte header but counts "WAVE": for 1000 ms it is 4 + 24 +
    // 8 + 8000 = 8036.
    putLE(out, quint64(body.size()), 4);
    return out + body;
}

TagLib::String tl(const QString &s)
{
    // The encoding has to be named, because TagLib takes a std::string as Latin-1 by default and
    // would garble anything beyond ASCII.
    return TagLib::String(s.toStdString(), TagLib::String::UTF8);
}

// The fields as TagLib's common names; empty ones left out.
TagLib::PropertyMap properties(const Tags &t)
{
    TagLib::PropertyMap map;
    const std::pair<const char *, const QString *> fields[] = {{"ARTIST", &t.artist}, {"TITLE", &t.title},
                                                               {"ALBUM", &t.album},   {"DATE", &t.year},
                                                               {"GENRE", &t.genre},   {"BPM", &t.bpm}};
    for (const auto &[key, value] : fields)
        if (!value->isEmpty())
            map.insert(key, TagLib::StringList(tl(*value)));
    return map;
}

void check(bool ok, const QString &what, const QString &path)
{
    if (!ok)
        throw std::runtime_error(what.toStdString() + ": " + path.toStdString());
}

// An empty field leaves the tag's earlier value alone, whereas setProperties drops values missing
// from its map. Year and tempo are left to the callers, since each format stores them differently.
void setCommon(TagLib::Tag &tag, const Tags &t)
{
    if (!t.artist.isEmpty())
        tag.setArtist(tl(t.artist));
    if (!t.title.isEmpty())
        tag.setTitle(tl(t.title));
    if (!t.album.isEmpty())
        tag.setAlbum(tl(t.album));
    if (!t.genre.isEmpty())
        tag.setGenre(tl(t.genre));
}

} // namespace

QString extension(Kind kind)
{
    switch (kind) {
    case Kind::Mp3: return QStringLiteral(".mp3");
    case Kind::Flac: return QStringLiteral(".flac");
    case Kind::Ogg: return QStringLiteral(".ogg");
    case Kind::M4a: return QStringLiteral(".m4a");
    case Kind::Wma: return QStringLiteral(".wma");
    case Kind::Wav: return QStringLiteral(".wav");
    }
    return {};
}

// The kind alone decides the contents and the path is not checked against it. The tagging
// functions go by the file name instead, so the path should end in extension(kind).
void writeSilent(const QString &path, Kind kind, int lengthMs)
{
    switch (kind) {
    case Kind::Mp3: save(path, mp3(lengthMs)); break;
    case Kind::Flac: save(path, flac(lengthMs)); break;
    case Kind::Ogg: save(path, ogg(lengthMs)); break;
    case Kind::M4a: save(path, m4a(lengthMs)); break;
    case Kind::Wma: save(path, wma(lengthMs)); break;
    case Kind::Wav: save(path, wav(lengthMs)); break;
    }
}

// The branch is chosen by the file name's ending, case-sensitively, and an ending it does not know
// is opened as MPEG.
void tagId3v2(const QString &path, const Tags &tags)
{
    const QByteArray name = QFile::encodeName(path);
    if (path.endsWith(QLatin1String(".flac"))) {
        // The false argument skips reading the audio properties, which tagging does not need. The
        // true in ID3v2Tag creates the tag if the file has none.
        TagLib::FLAC::File f(name.constData(), false);
        f.ID3v2Tag(true)->setProperties(properties(tags));
        check(f.save(), QStringLiteral("cannot tag"), path);
    } else if (path.endsWith(QLatin1String(".wav"))) {
        TagLib::RIFF::WAV::File f(name.constData(), false);
        f.ID3v2Tag()->setProperties(properties(tags));
        check(f.save(TagLib::RIFF::WAV::File::ID3v2, TagLib::File::StripNone), QStringLiteral("cannot tag"), path);
    } else {
        TagLib::MPEG::File f(name.constData(), false);
        TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
        tag->setProperties(properties(tags));
        // An empty tag is still a tag: TagLib leaves one out, so give it a
        // field that holds no text of the program's interest.
        if (tag->isEmpty())
            tag->setComment("made by the tests");
        // StripNone keeps the file's other tags and DoNotDuplicate stops TagLib from copying
        // fields between ID3v1 and ID3v2, so one file can carry different values in each.
        check(
            f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate),
            QStringLiteral("cannot tag"), path);
    }
}

void tagId3v1(const QString &path, const Tags &tags)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File f(name.constData(), false);
    TagLib::ID3v1::Tag *tag = f.ID3v1Tag(true);
    setCommon(*tag, tags);
    // ID3v1 has room for four year digits: "2001-05-03" is stored as 2001, and text that is no
    // number becomes 0, meaning no year.
    tag->setYear(tags.year.left(4).toUInt());
    if (tag->isEmpty())
        tag->setComment("made by the tests");
    check(f.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate),
          QStringLiteral("cannot tag"), path);
}

void tagOwn(const QString &path, const Tags &tags)
{
    const QByteArray name = QFile::encodeName(path);
    if (path.endsWith(QLatin1String(".m4a"))) {
        TagLib::MP4::File f(name.constData(), false);
        TagLib::MP4::Tag *tag = f.tag();
        setCommon(*tag, tags);
        if (!tags.year.isEmpty())
            tag->setItem("\251day", TagLib::StringList(tl(tags.year)));
        // tmpo holds an integer: "128" is stored as 128, while text such as "127.5" does not
        // convert and gives 0.
        if (!tags.bpm.isEmpty())
            tag->setItem("tmpo", TagLib::MP4::Item(tags.bpm.toInt()));
        check(f.save(), QStringLiteral("cannot tag"), path);
    } else if (path.endsWith(QLatin1String(".wma"))) {
        TagLib::ASF::File f(name.constData(), false);
        TagLib::ASF::Tag *tag = f.tag();
        setCommon(*tag, tags);
        if (!tags.year.isEmpty())
            tag->setAttribute("WM/Year", tl(tags.year));
        if (!tags.bpm.isEmpty())
            tag->setAttribute("WM/BeatsPerMinute", tl(tags.bpm));
        check(f.save(), QStringLiteral("cannot tag"), path);
    } else if (path.endsWith(QLatin1String(".mp3"))) {
        TagLib::MPEG::File f(name.constData(), false);
        f.APETag(true)->setProperties(properties(tags));
        check(f.save(TagLib::MPEG::File::APE, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate),
              QStringLiteral("cannot tag"), path);
    } else if (path.endsWith(QLatin1String(".wav"))) {
        TagLib::RIFF::WAV::File f(name.constData(), false);
        setCommon(*f.InfoTag(), tags);
        f.InfoTag()->setYear(tags.year.left(4).toUInt());
        check(f.save(TagLib::RIFF::WAV::File::Info, TagLib::File::StripNone), QStringLiteral("cannot tag"), path);
    } else {
        TagLib::FileRef f(name.constData(), false);
        // FLAC and Ogg files come here, with FileRef picking the file class. The check has to
        // precede f.file(), which has no usable file when opening failed.
        check(!f.isNull(), QStringLiteral("cannot open"), path);
        f.file()->setProperties(properties(tags));
        check(f.save(), QStringLiteral("cannot tag"), path);
    }
}

void writeNoise(const QString &path, int bytes, unsigned seed)
{
    // The standard fixes the output of mt19937 for a given seed, so the same seed and size give
    // the same bytes on every platform.
    std::mt19937 gen(seed);
    QByteArray out(bytes, '\0');
    for (char &c : out)
        c = char(gen() & 0xFF);
    save(path, out);
}

} // namespace corvane::test::audiofiles
