// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/TextPlaylist.h"

#include "app/shared/MainWindowFiles.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "playlists/PlaylistFiles.h"

#include <algorithm>
#include <cmath>

namespace corvane::playlists {

QString textPlaylistPath()
{
    return programFile(QStringLiteral("playlist.txt"));
}

QString textPlaylistSettingsPath()
{
    return programFile(QStringLiteral("playlistsettings.txt"));
}

TextPlaylistSettings readTextPlaylistSettings()
{
    textfile::LineReader lines = textfile::LineReader::fromFile(textPlaylistSettingsPath());
    TextPlaylistSettings settings;
    if (!lines.atEnd())
        settings.width = lines.next();
    for (int i = 0; i < kTextPlaylistColumns && !lines.atEnd(); ++i)
        settings.fields[size_t(i)] = lines.next();
    return settings;
}

std::optional<int> widthFromAnswer(const QString &answer)
{
    if (answer.size() > 4)
        return std::nullopt;
    const double n = std::floor(val(answer));
    // Four characters can still hold an exponent ("7D33", "1E9"): what no
    // four digits give is asked again, like a negative width.
    if (n < 0 || n > kMaxTextPlaylistWidth)
        return std::nullopt;
    return n == 0 ? 30 : int(n);
}

QString textPlaylistLine(const dao::Recordset &song, const TextPlaylistFields &fields, int fieldcount,
                         const QString &width)
{
    // A width no answer gives (a settings file edited by hand) is held to
    // the largest one, so a line never grows without end.
    const double w = std::min(val(width), double(kMaxTextPlaylistWidth));
    QString line;
    for (const QString &wanted : fields) {
        if (wanted.isEmpty())
            continue;
        for (int k = 0; k < fieldcount && k < song.fieldCount(); ++k) {
            if (song.field(k).name.compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            QString column = valueText(song.value(k), ValueFormat::Program);
            // A tab, a line break or any other control character inside a
            // value would break the line and its columns for some reader.
            for (QChar &c : column)
                if (breaksPlaylistLine(c))
                    c = u' ';
            column = column.trimmed();
            if (w < 0)
                throw runtimeError(err::InvalidProcedureCall);
            while (w > column.size())
                column += QLatin1Char(' ');
            if (w < column.size())
                column = column.left(qRound(w));
            line += QLatin1Char(' ') + column;
        }
    }
    return line;
}

} // namespace corvane::playlists
