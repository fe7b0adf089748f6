// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small catalogue for the report tests, in the test's program folder,
// with a category of every type the designer treats apart, and the
// category list read from it as the main window reads it.

#include "app/getfields.h"
#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDateTime>

namespace corvane::test {

// The songs: ID, Song_Title, Artist, BPM, Plays, Price, Played, dateadded
// (Null for the last), Notes (Null where not given), Type_of_Music.
inline const QList<QVariantList> &reportSongs()
{
    static const QList<QVariantList> songs = {
        {"A01", "Beat It", "Michael Jackson", 138, 10, 0.99, true, QDateTime({2005, 3, 14}, {}), "live", "Pop"},
        {"A01", "Thriller", "Michael Jackson", 118, 5, 1.29, false, QDateTime({2005, 3, 15}, {}), {}, "Pop"},
        {"B01", "Rock 'n' Roll", "Led Zeppelin", 170, 0, 0.99, true, QDateTime({2005, 3, 16}, {}), {}, "Rock"},
        {"B02", "Love Of My Life", "Queen", 72, 20, 1.99, false, QDateTime({2004, 12, 31}, {}), "ballad", "Rock"},
        {"C01", "Dance Floor", "DJ Mix", 128, 3, 0.5, true, {}, {}, "Dance"},
    };
    return songs;
}

// Writes music.mdb with the songs above, makes it the current catalogue and
// reads its categories as the main window does.
inline void makeReportCatalogue(TestEnvironment &env)
{
    useProgramFolderCatalogue(env);
    dao::setUserDateFormat(QStringLiteral("M/d/yyyy"));
    TestCatalogue c(env.path(QStringLiteral("music.mdb")));
    c.fields({fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 50), fld("Artist", dao::dbText, 50),
              fld("BPM", dao::dbInteger), fld("Plays", dao::dbLong), fld("Price", dao::dbCurrency),
              fld("Played", dao::dbBoolean), fld("dateadded", dao::dbDate), fld("Notes", dao::dbMemo),
              fld("Type_of_Music", dao::dbText, 50)});
    for (const QVariantList &song : reportSongs())
        c.row(song);
    c.create()->close();
    env.write(QStringLiteral("music_fieldord.txt"), "ID\r\nSong_Title\r\nArtist\r\n");
    getfields();
}

} // namespace corvane::test
