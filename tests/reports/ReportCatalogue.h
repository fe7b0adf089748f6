// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small catalogue for the report tests, in the test's program folder,
// with a category of every type the designer treats apart, and the
// category list read from it as the main window reads it.

#include "app/AppState.h"
#include "app/getfields.h"
#include "platform/db/Dao.h"
#include "support/CatalogueSetup.h"
#include "support/TestEnvironment.h"

#include <QDateTime>

namespace corvane::test {

// A category list without a catalogue: names and type codes in table order.
inline AppState categoryList(std::initializer_list<std::pair<const char *, const char *>> list)
{
    AppState st;
    int i = 0;
    for (const auto &[name, type] : list) {
        ++i;
        st.fieldname[i] = QString::fromUtf8(name);
        st.fieldtype[i] = QString::fromUtf8(type);
    }
    st.fieldcount = i;
    return st;
}

struct ReportSong {
    const char *id;
    const char *title;
    const char *artist;
    int bpm;
    int plays;
    double price;
    bool played;
    QDate added;      // null: no value
    const char *notes; // nullptr: no value
    const char *type;
};

inline const QList<ReportSong> &reportSongs()
{
    static const QList<ReportSong> songs = {
        {"A01", "Beat It", "Michael Jackson", 138, 10, 0.99, true, {2005, 3, 14}, "live", "Pop"},
        {"A01", "Thriller", "Michael Jackson", 118, 5, 1.29, false, {2005, 3, 15}, nullptr, "Pop"},
        {"B01", "Rock 'n' Roll", "Led Zeppelin", 170, 0, 0.99, true, {2005, 3, 16}, nullptr, "Rock"},
        {"B02", "Love Of My Life", "Queen", 72, 20, 1.99, false, {2004, 12, 31}, "ballad", "Rock"},
        {"C01", "Dance Floor", "DJ Mix", 128, 3, 0.5, true, {}, nullptr, "Dance"},
    };
    return songs;
}

// Writes music.mdb with the songs above, makes it the current catalogue and
// reads its categories (ID, Song_Title, Artist, BPM, Plays, Price, Played,
// dateadded, Notes, Type_of_Music).
inline void makeReportCatalogue(TestEnvironment &env)
{
    useProgramFolderCatalogue(env);
    dao::setUserDateFormat(QStringLiteral("M/d/yyyy"));
    {
        auto db = dao::Database::create(env.path(QStringLiteral("music.mdb")));
        db->createTable(QStringLiteral("MUSIC"),
                        {fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 50), fld("Artist", dao::dbText, 50),
                         fld("BPM", dao::dbInteger), fld("Plays", dao::dbLong), fld("Price", dao::dbCurrency),
                         fld("Played", dao::dbBoolean), fld("dateadded", dao::dbDate), fld("Notes", dao::dbMemo),
                         fld("Type_of_Music", dao::dbText, 50)});
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (const ReportSong &s : reportSongs()) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), QString::fromUtf8(s.id));
            rs->setValue(QStringLiteral("Song_Title"), QString::fromUtf8(s.title));
            rs->setValue(QStringLiteral("Artist"), QString::fromUtf8(s.artist));
            rs->setValue(QStringLiteral("BPM"), s.bpm);
            rs->setValue(QStringLiteral("Plays"), s.plays);
            rs->setValue(QStringLiteral("Price"), s.price);
            rs->setValue(QStringLiteral("Played"), s.played);
            if (s.added.isValid())
                rs->setValue(QStringLiteral("dateadded"), QDateTime(s.added, QTime(0, 0)));
            if (s.notes)
                rs->setValue(QStringLiteral("Notes"), QString::fromUtf8(s.notes));
            rs->setValue(QStringLiteral("Type_of_Music"), QString::fromUtf8(s.type));
            rs->update();
        }
        rs->close();
        db->close();
    }
    env.write(QStringLiteral("music_fieldord.txt"), "ID\r\nSong_Title\r\nArtist\r\n");
    getfields();
}

} // namespace corvane::test
