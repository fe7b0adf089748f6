// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The playlist database and what the log-in and the copy keep beside it,
// without a window: the file playlist.mdb in the catalogue's folder (settings
// slot 99), a catalogue of ours made from the current catalogue, whose table
// MUSIC holds that catalogue's categories followed by the five show fields;
// the per-user limit files in the same folder; the answers of the log-in
// read into what the log-in keeps; and the copy of one song's values into a
// new row of the playlist table.
//
// The windows' commands (PlaylistDatabaseCommands) ask the questions, show
// the messages and run these in the order the log-in and the copy take.

#include "platform/db/Dao.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::playlists {

// The show fields, in the order the log-in appends them.
inline constexpr const char *kShowFields[] = {"showdj", "showdate", "shownote", "showname", "showcount"};

// playlist.mdb in the catalogue's folder.
QString playlistDatabasePath();
// The user's limit file: "limit_" + user + ".txt" in the catalogue's folder.
QString limitFilePath(const QString &user);

// True when a user name can be part of a file name: no path separator, no
// "..", no control character and none of \ / : * ? " < > |.
bool isUsableUserName(const QString &user);

// The limit answer as the log-in keeps it: the number the answer begins with
// (none gives 0) above 255 is "255", below 1 is "0", else its whole part.
QString limitFromAnswer(const QString &answer);

// A show date typed in the short date pattern, as "YYYYMMDD"; nothing when
// the answer is no date (a time alone is none either).
std::optional<QString> showDateFromAnswer(const QString &answer, const QString &shortDatePattern);

// The running number of a song in its show: at least four digits ("0007").
QString showCountText(qint32 count);

// Makes a new playlist database at target from the open catalogue: the
// engine's copy of the whole file (the catalogue stays open and in use),
// then in one transaction every song removed and one blank row added. The
// file is made beside target and takes its name only when it is whole.
// connect: the catalogue's password as the copy keeps it ("" or ";pwd=...").
void createPlaylistDatabase(const dao::Database &catalogue, const QString &target, const QString &connect = {});

// The show fields that the table MUSIC lacks, in their order.
QStringList missingShowFields(const dao::TableDefInfo &music);
// Appends the show fields the table lacks (Text 100, 25, 100, 100, 10); a
// field already there stays as it is.
void appendShowFields(dao::Database &playlist);

// The songs already stored for one show (user, date and show name compared
// as texts, letter case ignored), the values bound to the query.
int showSongCount(dao::Database &playlist, const QString &user, const QString &date, const QString &show);

// The song at the current row of song (the result set) into the new row of
// into (in AddNew): each category of the catalogue (table order) that the
// result set holds goes into the playlist field of the same name (letter
// case ignored), "-" for an empty text the field refuses; with a limit above
// 0 Text and Memo values are cut to that many characters, other values are
// copied whole. Returns the copy summary: " " and each value copied, added
// while the summary is shorter than 50 characters. Reading a value with no
// current row throws 3021.
QString copySongValues(const dao::Recordset &song, dao::Recordset &into, const QStringList &categories, int limit);

} // namespace corvane::playlists
