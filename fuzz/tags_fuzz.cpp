// SPDX-License-Identifier: GPL-3.0-or-later
// Audio files, read as the audio-file import reads their tags and length.
// The first byte chooses the file name ending (TagLib picks its reader by
// it), the rest is the file. With FUZZ_TAGS_SEEDS set, the target first
// writes a tagged file of each kind the tests make into that folder, as
// seeds.
#include "FuzzSupport.h"

#include "platform/media/TagReader.h"
#include "support/AudioFiles.h"

#include <QDir>

#include <iterator>

namespace {

const char *const endings[] = {"mp3", "flac", "ogg", "oga", "opus", "spx", "m4a", "wma",
                               "asf", "wav",  "aif", "ape", "mpc",  "wv",  "tta", "kar"};

void writeSeeds(const QString &folder)
{
    namespace af = corvane::test::audiofiles;
    QDir().mkpath(folder);
    const af::Tags tags{"Band", "Song", "Album", "1999", "Rock", "124"};
    const struct {
        af::Kind kind;
        int ending;
        void (*tag)(const QString &, const af::Tags &);
    } kinds[] = {{af::Kind::Mp3, 0, af::tagId3v2}, {af::Kind::Flac, 1, af::tagOwn}, {af::Kind::Ogg, 2, af::tagOwn},
                 {af::Kind::M4a, 6, af::tagOwn},   {af::Kind::Wma, 7, af::tagOwn},  {af::Kind::Wav, 9, af::tagId3v2}};
    for (const auto &k : kinds) {
        const QString work = QDir(folder).filePath(QStringLiteral("work") + af::extension(k.kind));
        af::writeSilent(work, k.kind, 2000);
        k.tag(work, tags);
        QFile in(work);
        QFile out(QDir(folder).filePath(QStringLiteral("seed-") + QString::fromLatin1(endings[k.ending])));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
            out.write(QByteArray(1, char(k.ending)));
            out.write(in.readAll());
        }
        in.close();
        QFile::remove(work);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    if (qEnvironmentVariableIsSet("FUZZ_TAGS_SEEDS"))
        writeSeeds(qEnvironmentVariable("FUZZ_TAGS_SEEDS"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString name = QStringLiteral("song.") + QString::fromLatin1(endings[data[0] % std::size(endings)]);
    const QString path = fuzzing::scratchFile(name, fuzzing::bytes(data + 1, size - 1));
    const corvane::media::AudioFileTags tags = corvane::media::TagReader().read(path);
    (void)tags.lengthSeconds();
    return 0;
}
