// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/TagReader.h"

#include <QFile>

#include <aifffile.h>
#include <apefile.h>
#include <apetag.h>
#include <asftag.h>
#include <audioproperties.h>
#include <fileref.h>
#include <flacfile.h>
#include <id3v1tag.h>
#include <id3v2tag.h>
#include <infotag.h>
#include <mp4tag.h>
#include <mpcfile.h>
#include <mpegfile.h>
#include <tag.h>
#include <tpropertymap.h>
#include <trueaudiofile.h>
#include <wavfile.h>
#include <wavpackfile.h>
#include <xiphcomment.h>

#include <cmath>

namespace corvane::media {

namespace {

// The two calls must agree on UTF-8: to8Bit(true) encodes to it and fromStdString decodes from it.
// With to8Bit(false) the bytes would be Latin-1, and a letter such as é would come out garbled.
QString text(const TagLib::String &s)
{
    return QString::fromStdString(s.to8Bit(true));
}

// A key can hold several values, and only the first is used: BPM stored as "120" and "124" gives
// "120". A missing key or an empty list gives an empty string.
QString firstProperty(const TagLib::PropertyMap &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->second.isEmpty())
        return {};
    return text(it->second.front());
}

// The tag's fields by TagLib's common names. Each kind of tag has its own
// table (TBPM, WM/BeatsPerMinute, tmpo... become "BPM").
TagLib::PropertyMap propertiesOf(const TagLib::Tag &tag)
{
    // Each cast reaches the concrete class, so its own properties() runs even where the base
    // class's is not virtual.
    if (const auto *t = dynamic_cast<const TagLib::ID3v2::Tag *>(&tag))
        return t->properties();
    if (const auto *t = dynamic_cast<const TagLib::ID3v1::Tag *>(&tag))
        return t->properties();
    if (const auto *t = dynamic_cast<const TagLib::Ogg::XiphComment *>(&tag))
        return t->properties();
    if (const auto *t = dynamic_cast<const TagLib::MP4::Tag *>(&tag))
        return t->properties();
    if (const auto *t = dynamic_cast<const TagLib::ASF::Tag *>(&tag))
        return t->properties();
    if (const auto *t = dynamic_cast<const TagLib::APE::Tag *>(&tag))
        return t->properties();
    if (const auto *t = dynamic_cast<const TagLib::RIFF::Info::Tag *>(&tag))
        return t->properties();
    return tag.properties();
}

TagFields fieldsOf(const TagLib::Tag &tag)
{
    TagFields f;
    f.artist = text(tag.artist());
    f.title = text(tag.title());
    f.album = text(tag.album());
    f.genre = text(tag.genre());
    // The date as stored, so a year such as "1999-05" is not read as 1999.
    const TagLib::PropertyMap props = propertiesOf(tag);
    f.year = firstProperty(props, "DATE");
    // TagLib gives year 0 for a tag without one, so the year then stays empty instead of becoming
    // "0".
    if (f.year.isEmpty() && tag.year() != 0)
        f.year = QString::number(tag.year());
    f.bpm = firstProperty(props, "BPM");
    return f;
}

void takeId3v2(AudioFileTags &out, const TagLib::Tag *tag)
{
    // fieldsOf takes a reference, so a null tag has to stop here; its flag then stays false.
    if (!tag)
        return;
    out.hasId3v2 = true;
    out.id3v2 = fieldsOf(*tag);
}

void takeId3v1(AudioFileTags &out, const TagLib::Tag *tag)
{
    if (!tag)
        return;
    out.hasId3v1 = true;
    out.id3v1 = fieldsOf(*tag);
    out.id3v1.bpm.clear(); // ID3v1 has no such field
}

void takeOwn(AudioFileTags &out, const TagLib::Tag *tag)
{
    // The null test must come before isEmpty(). Once an own tag is taken, a later one never
    // replaces it.
    if (!tag || tag->isEmpty() || out.hasOwnTag)
        return;
    out.hasOwnTag = true;
    out.ownTag = fieldsOf(*tag);
}

// The tags of the formats that can hold ID3 tags beside their own; other
// formats have one tag of their own, which TagLib gives as the file's tag.
void readTags(TagLib::File *file, AudioFileTags &out)
{
    // Each group is read from its own tag because file->tag() can be a merged view in these
    // formats, mixing, say, an ID3v2 artist with an ID3v1 title. The has... tests are needed as
    // well: TagLib can hand out a tag object for a tag the file does not hold, and a non-null
    // pointer alone would set the flag wrongly.
    if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file)) {
        if (mpeg->hasID3v2Tag())
            takeId3v2(out, mpeg->ID3v2Tag());
        if (mpeg->hasID3v1Tag())
            takeId3v1(out, mpeg->ID3v1Tag());
        if (mpeg->hasAPETag())
            takeOwn(out, mpeg->APETag());
    } else if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file)) {
        if (flac->hasID3v2Tag())
            takeId3v2(out, flac->ID3v2Tag());
        if (flac->hasID3v1Tag())
            takeId3v1(out, flac->ID3v1Tag());
        if (flac->hasXiphComment())
            takeOwn(out, flac->xiphComment());
    } else if (auto *wav = dynamic_cast<TagLib::RIFF::WAV::File *>(file)) {
        if (wav->hasID3v2Tag())
            takeId3v2(out, wav->ID3v2Tag());
        if (wav->hasInfoTag())
            takeOwn(out, wav->InfoTag());
    } else if (auto *aiff = dynamic_cast<TagLib::RIFF::AIFF::File *>(file)) {
        // For AIFF, tag() is the ID3v2 tag itself, so no other group mixes in.
        if (aiff->hasID3v2Tag())
            takeId3v2(out, aiff->tag());
    } else if (auto *tta = dynamic_cast<TagLib::TrueAudio::File *>(file)) {
        if (tta->hasID3v2Tag())
            takeId3v2(out, tta->ID3v2Tag());
        if (tta->hasID3v1Tag())
            takeId3v1(out, tta->ID3v1Tag());
    } else if (auto *wv = dynamic_cast<TagLib::WavPack::File *>(file)) {
        if (wv->hasID3v1Tag())
            takeId3v1(out, wv->ID3v1Tag());
        if (wv->hasAPETag())
            takeOwn(out, wv->APETag());
    } else if (auto *mpc = dynamic_cast<TagLib::MPC::File *>(file)) {
        if (mpc->hasID3v1Tag())
            takeId3v1(out, mpc->ID3v1Tag());
        if (mpc->hasAPETag())
            takeOwn(out, mpc->APETag());
    } else if (auto *ape = dynamic_cast<TagLib::APE::File *>(file)) {
        if (ape->hasID3v1Tag())
            takeId3v1(out, ape->ID3v1Tag());
        if (ape->hasAPETag())
            takeOwn(out, ape->APETag());
    } else {
        // A null or empty file tag is dropped by takeOwn, leaving hasOwnTag false.
        takeOwn(out, file->tag());
    }
}

} // namespace

int AudioFileTags::lengthSeconds() const
{
    // Dividing by 1000.0 keeps the fraction for the rounding. In the default rounding mode 2500 ms
    // gives 2, 2501 ms gives 3 and 3500 ms gives 4.
    return static_cast<int>(std::nearbyint(lengthMs / 1000.0));
}

AudioFileTags TagReader::read(const QString &path) const
{
    AudioFileTags out;
    // Kept in a local so that the pointer passed to ref stays valid.
    const QByteArray name = QFile::encodeName(path);
    // The true asks TagLib to read the audio properties; without it the length would stay 0.
    TagLib::FileRef ref(name.constData(), true, TagLib::AudioProperties::Average);
    // isNull() comes first, since a null ref has no file to ask.
    if (ref.isNull() || !ref.file()->isValid())
        return out;
    // Tags are still read when there are no audio properties, and a negative length becomes 0.
    if (const TagLib::AudioProperties *audio = ref.audioProperties())
        out.lengthMs = qMax(0, audio->lengthInMilliseconds());
    // The tags belong to ref's file, so their text is copied into out before ref goes away.
    readTags(ref.file(), out);
    return out;
}

} // namespace corvane::media
