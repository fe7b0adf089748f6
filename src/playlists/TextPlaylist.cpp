// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/TextPlaylist.h"

#include "app/shared/MainWindowFiles.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"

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
    if (n < 0)
        return std::nullopt;
    return n == 0 ? 30 : int(n);
}

QString textPlaylistLine(const dao::Recordset &song, const TextPlaylistFields &fields, int fieldcount,
                         const QString &width)
{
    const double w = val(width);
    QString line;
    for (const QString &wanted : fields) {
        if (wanted.isEmpty())
            continue;
        for (int k = 0; k < fieldcount && k < song.fieldCount(); ++k) {
            if (song.field(k).name.compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            QString column = valueText(song.value(k), ValueFormat::Program).trimmed();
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
