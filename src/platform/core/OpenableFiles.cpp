// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/OpenableFiles.h"

#include <QFileInfo>

namespace corvane::openable {

// Decides by suffix and file state whether a path may be handed to the system for opening, and
// words the message for a path that may not. mayOpen() looks the suffix up in the one list that
// fileTypes() holds. refusal() only builds text and checks nothing, so it belongs after a false
// from mayOpen().
const QStringList &fileTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entries must be lower case, since mayOpen() lowers the suffix before an exact
    // comparison.
    static const QStringList types{
        // audio
        QStringLiteral("mp3"), QStringLiteral("mp2"), QStringLiteral("wav"), QStringLiteral("wma"),
        QStringLiteral("ogg"), QStringLiteral("oga"), QStringLiteral("opus"), QStringLiteral("flac"),
        QStringLiteral("m4a"), QStringLiteral("aac"), QStringLiteral("aif"), QStringLiteral("aiff"),
        QStringLiteral("ape"), QStringLiteral("mpc"), QStringLiteral("wv"), QStringLiteral("au"),
        QStringLiteral("mid"), QStringLiteral("midi"), QStringLiteral("kar"), QStringLiteral("ac3"),
        QStringLiteral("mka"), QStringLiteral("ra"),
        // video
        QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("avi"), QStringLiteral("mkv"),
        QStringLiteral("mov"), QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("wmv"),
        QStringLiteral("webm"), QStringLiteral("flv"), QStringLiteral("vob"), QStringLiteral("ogv"),
        QStringLiteral("3gp"), QStringLiteral("mts"), QStringLiteral("m2ts"),
        // pictures (sleeves, labels)
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"),
        QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp"),
        // playlists
        QStringLiteral("m3u"), QStringLiteral("m3u8"), QStringLiteral("pls"), QStringLiteral("xspf"),
        QStringLiteral("wpl"), QStringLiteral("cue"),
        // documents (lyrics, cue sheets, notes)
        QStringLiteral("txt"), QStringLiteral("pdf"), QStringLiteral("rtf"), QStringLiteral("doc"),
        QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("xls"), QStringLiteral("xlsx"),
        QStringLiteral("ods"), QStringLiteral("csv")};
    return types;
}

bool mayOpen(const QString &path)
{
    const QFileInfo info(path);
    // isFile() turns away folders, even one named like a song.
    if (!info.exists() || !info.isFile() || info.isExecutable())
        return false;
    // suffix() is the part after the last dot: "song.MP3" gives "mp3" and passes, "song.mp3.exe"
    // gives "exe" and does not.
    return fileTypes().contains(info.suffix().toLower());
}

QString refusal(const QString &path, const QString &keyName)
{
    // Joined with + rather than arg(), so a path containing "%1" appears as it is.
    return QStringLiteral("Sorry, ") + path
           + QStringLiteral(" is not a song or document file, so it will not be opened. Only audio, video, "
                            "picture, playlist and document files can be opened or played with the ")
           + keyName + QStringLiteral(" key.");
}

} // namespace corvane::openable
