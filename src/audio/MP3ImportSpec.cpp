// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MP3ImportSpec.h"

#include "app/shared/AppState.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"

namespace corvane::audio {

namespace {

// Turns the categories chosen for the song keys into specification lines, and turns a saved
// specification back into the categories a run needs. specLines() joins each key to its entry,
// saveSpec() writes the result to the file named by specPath(), and readSpec() takes the keys off
// again, so both directions rest on the texts of keyText(). The text of doNotImport() is both a
// list entry and the mark of an unmapped key. This limit is the most non-empty items a
// specification may hold.
constexpr int kMaxItems = 100;

} // namespace

QString keyText(Mp3Key key)
{
    switch (key) {
    case Mp3Key::Artist: return QStringLiteral("ARTIST=");
    case Mp3Key::SongTitle: return QStringLiteral("SONGTITLE=");
    case Mp3Key::Bpm: return QStringLiteral("BPM=");
    case Mp3Key::TypeOfMusic: return QStringLiteral("TYPEOFMUSIC=");
    case Mp3Key::DiscId: return QStringLiteral("DISCID=");
    case Mp3Key::Track: return QStringLiteral("TRACK=");
    case Mp3Key::Time: return QStringLiteral("TIME=");
    case Mp3Key::Year: return QStringLiteral("YEAR=");
    case Mp3Key::AlbumTitle: return QStringLiteral("ALBUMTITLE=");
    case Mp3Key::Location: return QStringLiteral("LOCATION=");
    }
    return {};
}

QString doNotImport()
{
    return QStringLiteral("DO NOT IMPORT");
}

QStringList matchingEntries(Mp3Key key, const QStringList &categories)
{
    QStringList entries{key == Mp3Key::DiscId ? QStringLiteral("ID") : doNotImport()};
    for (const QString &name : categories) {
        if (key == Mp3Key::Bpm && name != QLatin1String("BPM"))
            continue;
        if (key == Mp3Key::Location && name.toLower() != QLatin1String("location"))
            continue;
        entries << name;
    }
    return entries;
}

QStringList specLines(const std::array<QString, 10> &shown)
{
    QStringList lines;
    for (Mp3Key key : kMp3KeyOrder) {
        // The enum value is the index, so the callers' array must follow the order of Mp3Key. An
        // entry "Tempo" for TypeOfMusic gives "TYPEOFMUSIC=Tempo".
        const QString &entry = shown[size_t(key)];
        if (entry != doNotImport())
            lines << keyText(key) + entry;
    }
    return lines;
}

QString specPath()
{
    return state().catalogFile(QStringLiteral("_mp3import.txt"));
}

void saveSpec(const QStringList &lines)
{
    textfile::writeLines(specPath(), lines);
}

QString saveErrorMessage(const QString &errorText, int errorNumber)
{
    return QStringLiteral("MP3 import specification saving error      ") + errorText + QStringLiteral("    err=")
           + blankLed(errorNumber) + QStringLiteral("  line=") + blankLed(5);
}

Mp3ImportSpec readSpec(const QString &path)
{
    Mp3ImportSpec spec;
    textfile::ItemReader items = textfile::ItemReader::fromFile(path);
    while (!items.atEnd()) {
        const QString item = items.next();
        if (item.isEmpty())
            continue;
        // Tested before the item is added: the 100th is kept and the 101st throws. Empty items
        // were passed over above and do not count.
        if (spec.lines.size() == kMaxItems)
            throw runtimeError(err::SubscriptOutOfRange);
        spec.lines << item;
        if (item.contains(QLatin1String("=ID")))
            spec.idMapped = true;
        // The category is what follows the key's length from the start of
        // the item, as the lines are written key first.
        if (item.contains(QLatin1String("ARTIST=")))
            spec.artistCategory = item.mid(7);
        // "SONGTITLE=" has ten characters, so "SONGTITLE=Name" gives "Name". If a key comes twice,
        // the later item wins.
        if (item.contains(QLatin1String("SONGTITLE=")))
            spec.titleCategory = item.mid(10);
        if (item.contains(QLatin1String("LOCATION=")))
            spec.locationCategory = item.mid(9);
        // The column is "ID" whatever text follows the key.
        if (item.contains(QLatin1String("DISCID=")))
            spec.idColumn = QStringLiteral("ID");
    }
    return spec;
}

} // namespace corvane::audio
