// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DemoCatalogue.h"

#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/db/DatabaseFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane::demo {

namespace {

// Creates a small ready-made catalogue and its category order file from tables compiled into the
// program. writeDemoCatalogue decides for each of the two files whether it is missing;
// writeCatalogue builds the database under a working name, fills it from the song rows in one
// transaction and renames it into place. The column names are spelled out in the order list, in
// the table definition and in the row loop, and the three must agree.
struct Song {
    // Shared by the songs of one album, as "DJ001" is by three rows, so it does not identify a
    // single song.
    const char *id;
    const char *title;
    const char *artist;
    const char *album;
    // Kept as text because the TrackNumber column is a text column.
    const char *track;
    // Goes into a dbInteger column of 2 bytes, so values have to stay within 16 bits.
    int bpm;
    const char *type;
    const char *decade;
    const char *added;    // yyyy-MM-dd
    const char *colorbox; // "", "green" or "red"
};

// Every artist, title and album here is made up for the demo.
const Song kSongs[] = {
    {"DJ001", "Neon Harbour", "The Velvet Static", "Harbour Lights", "1", 124, "House", "2010s", "2026-01-05", "green"},
    {"DJ001", "Paper Satellites", "The Velvet Static", "Harbour Lights", "2", 122, "House", "2010s", "2026-01-05", ""},
    {"DJ001", "Midnight Ferry", "The Velvet Static", "Harbour Lights", "3", 118, "Deep House", "2010s", "2026-01-05", ""},
    {"DJ002", "Copper Skyline", "Marisol Vance", "Copper Skyline", "1", 128, "Dance", "2020s", "2026-02-11", "red"},
    {"DJ002", "Glass Avenue", "Marisol Vance", "Copper Skyline", "2", 126, "Dance", "2020s", "2026-02-11", ""},
    {"DJ002", "Seven Summers", "Marisol Vance", "Copper Skyline", "3", 100, "Pop", "2020s", "2026-02-11", ""},
    {"DJ003", "Boogie on Birch Street", "Lenny Quartz & the Jukes", "Birch Street Party", "1", 112, "Funk", "1970s", "2025-11-20", ""},
    {"DJ003", "Roller Rink Romance", "Lenny Quartz & the Jukes", "Birch Street Party", "2", 116, "Disco", "1970s", "2025-11-20", "green"},
    {"DJ003", "Mirrorball Heart", "Lenny Quartz & the Jukes", "Birch Street Party", "3", 120, "Disco", "1970s", "2025-11-20", ""},
    {"DJ004", "Tin Roof Rain", "Hollis Creek", "Back Porch Radio", "1", 84, "Country", "1990s", "2025-12-01", ""},
    {"DJ004", "Gravel Road Goodbye", "Hollis Creek", "Back Porch Radio", "2", 92, "Country", "1990s", "2025-12-01", ""},
    {"DJ004", "Two Step Tuesday", "Hollis Creek", "Back Porch Radio", "3", 104, "Country", "1990s", "2025-12-01", ""},
    {"DJ005", "Static in the Stereo", "Parallel Kites", "Wires and Wonder", "1", 132, "Rock", "1980s", "2026-03-14", ""},
    {"DJ005", "Don't Call It Love", "Parallel Kites", "Wires and Wonder", "2", 140, "Rock", "1980s", "2026-03-14", "red"},
    {"DJ005", "Cassette Summer", "Parallel Kites", "Wires and Wonder", "3", 126, "New Wave", "1980s", "2026-03-14", ""},
    {"DJ006", "Slow Dance at the Armory", "Ruby Okafor", "Evening Standards", "1", 72, "Ballad", "1960s", "2025-10-02", ""},
    {"DJ006", "Lantern Street", "Ruby Okafor", "Evening Standards", "2", 88, "Soul", "1960s", "2025-10-02", "green"},
    {"DJ006", "Velvet Telephone", "Ruby Okafor", "Evening Standards", "3", 96, "Soul", "1960s", "2025-10-02", ""},
    {"DJ007", "Bassline Cartography", "Kilo Meridian", "Grid References", "1", 174, "Drum and Bass", "2000s", "2026-04-22", ""},
    {"DJ007", "Sub Zero Postcard", "Kilo Meridian", "Grid References", "2", 172, "Drum and Bass", "2000s", "2026-04-22", ""},
    {"DJ007", "Night Bus Theory", "Kilo Meridian", "Grid References", "3", 140, "Dubstep", "2000s", "2026-04-22", ""},
    {"DJ008", "Salsa de Medianoche", "Orquesta Brisa Azul", "Brisa", "1", 180, "Latin", "2000s", "2026-05-09", ""},
    {"DJ008", "Cumbia del Puerto", "Orquesta Brisa Azul", "Brisa", "2", 96, "Latin", "2000s", "2026-05-09", "green"},
    {"DJ008", "Bolero for Ines", "Orquesta Brisa Azul", "Brisa", "3", 80, "Latin", "2000s", "2026-05-09", ""},
    {"DJ009", "Fountain Pen Blues", "Augustine Marsh", "Low Light", "1", 68, "Blues", "1950s", "2025-09-15", ""},
    {"DJ009", "Swing Shift Sweetheart", "Augustine Marsh", "Low Light", "2", 150, "Swing", "1950s", "2025-09-15", ""},
    {"DJ010", "Chorus of Bicycles", "Little Comet", "Daydream Atlas", "1", 110, "Indie", "2010s", "2026-06-30", ""},
    {"DJ010", "Pocketful of Thunder", "Little Comet", "Daydream Atlas", "2", 134, "Indie", "2010s", "2026-06-30", ""},
    {"DJ010", "Weather for Two", "Little Comet", "Daydream Atlas", "3", 98, "Indie", "2010s", "2026-06-30", ""},
    {"DJ011", "Wedding March Remix", "The Confetti Brigade", "First Dance Favourites", "1", 128, "Wedding", "2020s", "2026-07-18", "green"},
    {"DJ011", "Cake Cutting Shuffle", "The Confetti Brigade", "First Dance Favourites", "2", 118, "Wedding", "2020s", "2026-07-18", ""},
    {"DJ011", "Last Song of the Night", "The Confetti Brigade", "First Dance Favourites", "3", 76, "Ballad", "2020s", "2026-07-18", ""},
    {"DJ012", "Reggae on the Rooftop", "Island Circuit", "Rooftop Sessions", "1", 90, "Reggae", "1990s", "2026-08-03", ""},
    {"DJ012", "Dub Lighthouse", "Island Circuit", "Rooftop Sessions", "2", 86, "Reggae", "1990s", "2026-08-03", ""},
    {"DJ013", "Hip Hop Almanac", "MC Ledger", "Footnotes", "1", 94, "Hip Hop", "1990s", "2026-09-12", "red"},
    {"DJ013", "Margin Notes", "MC Ledger", "Footnotes", "2", 88, "Hip Hop", "1990s", "2026-09-12", ""},
};

// The order written to music_fieldord.txt, one name per line. It differs from the order in which
// the table is created: "location" is the ninth column there but stands last here. A column added
// to the table needs its name here too, in the same spelling, including the blank in "Album
// Title".
const char *const kOrder[] = {"ID", "Song_Title", "Artist", "Album Title", "TrackNumber", "BPM",
                              "Type_of_Music", "Decade", "dateadded", "colorbox", "location"};

// Fills name, type and size; other members keep their defaults, which is why the caller sets the
// default value of dateadded separately.
dao::FieldInfo field(const char *name, int type, int size)
{
    dao::FieldInfo f;
    f.name = QString::fromUtf8(name);
    f.type = type;
    f.size = size;
    return f;
}

void writeCatalogue(const QString &path)
{
    // Built under a temporary name and renamed, so a failed build never
    // leaves a half-filled catalogue behind.
    const QString work = path + QStringLiteral(".part");
    // A build that broke off earlier may have left its working file, and the new database has to
    // start from nothing.
    QFile::remove(work);
    dao::removeJournalFiles(work); // never rolled into the new file
    {
        // The block ends the life of the recordset, the transaction and the database before the
        // rename, because Windows does not rename a file that is still held open in the usual way.
        std::shared_ptr<dao::Database> db = dao::Database::create(work);
        dao::FieldInfo added = field("dateadded", dao::dbDate, 8);
        // Applies to rows added later without a date; the demo rows bring their own.
        added.defaultValue = QStringLiteral("=Date()");
        db->createTable(QStringLiteral("MUSIC"),
                        {field("ID", dao::dbText, 15), field("Song_Title", dao::dbText, 100),
                         field("Artist", dao::dbText, 100), field("Album Title", dao::dbText, 100),
                         field("TrackNumber", dao::dbText, 10), field("BPM", dao::dbInteger, 2),
                         field("Type_of_Music", dao::dbText, 50), field("Decade", dao::dbText, 10),
                         field("location", dao::dbText, 255), added, field("colorbox", dao::dbText, 10)});
        // Groups all the inserts, so the rows become permanent together at the commit and not one
        // by one.
        dao::Transaction tx(*db);
        std::unique_ptr<dao::Recordset> rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (const Song &s : kSongs) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), QString::fromUtf8(s.id));
            rs->setValue(QStringLiteral("Song_Title"), QString::fromUtf8(s.title));
            rs->setValue(QStringLiteral("Artist"), QString::fromUtf8(s.artist));
            rs->setValue(QStringLiteral("Album Title"), QString::fromUtf8(s.album));
            rs->setValue(QStringLiteral("TrackNumber"), QString::fromUtf8(s.track));
            rs->setValue(QStringLiteral("BPM"), s.bpm);
            rs->setValue(QStringLiteral("Type_of_Music"), QString::fromUtf8(s.type));
            rs->setValue(QStringLiteral("Decade"), QString::fromUtf8(s.decade));
            // The ISO text becomes a date at midnight: "2026-01-05" is stored as 5 January 2026,
            // 00:00.
            rs->setValue(QStringLiteral("dateadded"),
                         QDateTime(QDate::fromString(QString::fromUtf8(s.added), Qt::ISODate), QTime(0, 0)));
            // An empty string means no colour, and the column is then left unset instead of
            // receiving empty text. The location column is not set for any demo row.
            if (*s.colorbox)
                rs->setValue(QStringLiteral("colorbox"), QString::fromUtf8(s.colorbox));
            // Stores the row begun by addNew; without it the values set above would not reach the
            // table.
            rs->update();
        }
        // The recordset is closed first, then the work is committed, and the database is closed
        // last, since the commit needs it open.
        rs->close();
        tx.commit();
        db->close();
    }
    // Journal files beside the final name can only belong to an earlier file of that name. They
    // are cleared before the new catalogue takes the name, so they cannot be applied to it.
    dao::removeJournalFiles(path);
    // QFile::rename does not overwrite, so a catalogue that appeared under this name during the
    // build stays as it is and the call fails.
    if (!QFile::rename(work, path)) {
        // The working file is removed before the throw, so a failed rename leaves no ".part" file
        // from this build.
        QFile::remove(work);
        throw corvane::Error(corvane::err::PathFileAccessError, QStringLiteral("Path/File access error"), path);
    }
}

} // namespace

int demoSongCount()
{
    // Taken from the table itself, so adding or removing a row needs no second change.
    return int(std::size(kSongs));
}

// The result is 0, 1 or 2. The files are checked separately: a folder that has music.mdb but lacks
// the order file gets just the order file, and the result is 1.
int writeDemoCatalogue(const QString &folder)
{
    QDir().mkpath(folder);
    int written = 0;
    const QString mdb = QDir(folder).filePath(QStringLiteral("music.mdb"));
    if (!QFileInfo::exists(mdb)) {
        // An exception from here leaves the function at once, so the order file is not written
        // when the database could not be built.
        writeCatalogue(mdb);
        ++written;
    }
    const QString order = QDir(folder).filePath(QStringLiteral("music_fieldord.txt"));
    if (!QFileInfo::exists(order)) {
        QStringList names;
        for (const char *n : kOrder)
            names << QString::fromUtf8(n);
        corvane::textfile::writeLines(order, names);
        ++written;
    }
    return written;
}

} // namespace corvane::demo
