// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CDImportRun.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "audio/CDImportSpec.h"
#include "audio/CDQuestions.h"
#include "audio/CDTrackList.h"
#include "audio/CDWindowController.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"

#include <QHash>

#include <limits>
#include <utility>

namespace corvane::audio {

namespace {

// Turns the CD window's track list into database rows, one for each line. The run first settles
// everything that can stop it (specification, question list, ID, duplicate check) and only then
// opens the batched writes, so an early end has no rows to undo. For each line splitCdTrack gives
// the song, and the specification's items say which category takes which value. The listWritten
// flag, shared with the window, is set by the first stored row and blocks a second Add. Failures
// meet in one handler at the end of run, which commits the stored rows before it reports.
constexpr int kMaxSpecItems = 100;

const char *const kIdPrompt = "Enter the ID number for this item (ID is used to find the CD in your collection) See "
                              "help for more information";
// Shown when the specification has no DISCID= item: without an ID category the run can neither
// check the ID nor store it.
const char *const kNoIdCategory =
    "NOTE: this ID was NOT ADDED to the database as the MATCH MY CATEGORIES IS SET TO DO NOT IMPORT AT THIS TIME.  "
    "Please click the MATCH MY CATEGORIES and match up ID# to ID to be able to make this work.";

// The keys a specification item may hold, in the order a row tests them.
enum class Key { Artist, SongTitle, DiscId, Track, Time, Album, Type, Year };
// Each specification item is tested against this whole table, and the text after its "=" names the
// category to fill. No key text occurs inside another, so "SONGTITLE=Title" matches one entry
// only.
const std::pair<Key, const char *> kKeys[] = {{Key::Artist, "ARTIST="}, {Key::SongTitle, "SONGTITLE="},
                                              {Key::DiscId, "DISCID="}, {Key::Track, "TRACK="},
                                              {Key::Time, "TIME="},     {Key::Album, "ALBUM="},
                                              {Key::Type, "TYPE="},     {Key::Year, "YEAR="}};

// The CD import specification as the run reads it.
struct RunSpec {
    // All items as read; both the question list and the row loop go through them.
    QStringList items;
    QString idCategory;
    // This and titleCategory are not used for the rows, which work from items; they are handed to
    // the per-CD questions at the end.
    QString artistCategory;
    QString titleCategory;
};

RunSpec readRunSpec(const QString &path)
{
    RunSpec spec;
    textfile::ItemReader reader = textfile::ItemReader::fromFile(path);
    while (!reader.atEnd()) {
        const QString item = reader.next();
        // The hundredth item is still taken; one more raises the error with the specification's
        // path as its text.
        if (spec.items.size() >= kMaxSpecItems)
            throw runtimeError(err::SubscriptOutOfRange, path);
        spec.items << item;
        // The item is taken to begin with its key: mid(7) drops the seven characters of "DISCID=",
        // so "DISCID=ID#" gives "ID#". When a key occurs twice the later item wins, and a key that
        // does not occur leaves its category empty.
        if (item.contains(QLatin1String("DISCID=")))
            spec.idCategory = item.mid(7);
        if (item.contains(QLatin1String("ARTIST=")))
            spec.artistCategory = item.mid(7);
        if (item.contains(QLatin1String("SONGTITLE=")))
            spec.titleCategory = item.mid(10);
    }
    return spec;
}

QString supportContact()
{
    return QStringLiteral("  For help call ") + maker::supportPhone() + QStringLiteral(" or e-mail ")
           + maker::supportEmail();
}

Error invalidCall()
{
    return runtimeError(err::InvalidProcedureCall);
}

} // namespace

CDTrackSong splitCdTrack(const QString &line, const CDSplitOptions &o)
{
    if (!line.contains(u' '))
        throw invalidCall();
    const CDTrackLineParts parts = splitCdTrackLine(line);
    CDTrackSong song;
    // A single digit gets a leading zero, "7" becoming "07", while "12" stays as it is.
    song.track = parts.track.size() == 1 ? QLatin1Char('0') + parts.track : parts.track;
    song.time = parts.time;
    const QString &text = parts.title;

    // These defaults stand when the CD is not a various-artists one, and also when it is but none
    // of the delimiters occurs in the title.
    song.artist = o.defaultArtist;
    song.title = text;
    if (o.various) {
        for (const QString &delimiter : o.delims) {
            // An empty delimiter would be found at position 0 and split off an empty artist, so it
            // counts as not found.
            const qsizetype p = delimiter.isEmpty() ? -1 : text.indexOf(delimiter);
            if (p < 0)
                continue;
            const qsizetype after = p + delimiter.size();
            if (o.artistAfterEquals) {
                // For "1=Singer A / Song B" with delimiter "/", e is 1 and p is 11, so mid(2, 9)
                // gives "Singer A " and trimming removes the blank. Without an "=", e is -1 and
                // the formula takes everything before the delimiter, the same as the other branch.
                const qsizetype e = text.indexOf(u'=');
                if (e >= p)
                    throw invalidCall();
                song.artist = trimBlanks(text.mid(e + 1, p - e - 1));
            } else {
                song.artist = trimBlanks(text.left(p));
            }
            song.title = trimBlanks(text.mid(after));
            // The order of the list decides, not the position in the text: with "/" before "-",
            // the title "A-B / C" gives artist "A-B" and title "C".
            break;
        }
    }
    // Applied after the split, so the title still loses the singer's name in front of it even
    // though that name is not used.
    if (o.sameArtistForAll)
        song.artist = o.defaultArtist;
    return song;
}

std::optional<qint32> idNumber(const QString &id)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < id.size() && (id[i] == u'-' || id[i] == u'+')) {
        negative = id[i] == u'-';
        ++i;
    }
    qint64 n = 0;
    for (; i < id.size() && id[i] >= u'0' && id[i] <= u'9'; ++i) {
        n = n * 10 + (id[i].unicode() - u'0');
        // One more than the largest 32-bit value is let through, because "-2147483648" needs it;
        // the range test after the sign is applied refuses it for a positive number. Stopping here
        // also keeps a very long row of digits from overflowing n.
        if (n > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    n = negative ? -n : n;
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

CDImportRun::CDImportRun(CDWindowController &window, CDWindowSettings &settings, dao::DataControl &data1)
    : m_window(window), m_settings(settings), m_data1(data1)
{
}

CDImportRun::End CDImportRun::run(Progress &progress)
{
    CDWindowControls &ui = m_window.ui;
    // The step number, the specification, the ID and the current song are declared outside the try
    // block so that the handler at the end can quote them in its messages.
    Step at;
    dao::BatchedWrites writes;
    RunSpec spec;
    QString idText;
    CDTrackSong song;
    bool written = false;
    m_active = true;
    // Every return goes through this, directly or by way of missingCategory, so that active()
    // turns false again when the run ends.
    const auto leave = [this](End end) {
        m_active = false;
        return end;
    };
    // The Add button comes back after a failure only while nothing of the
    // list was written.
    const auto showAdd = [&] {
        if (!written && !m_window.listWritten) {
            ui.addVisible = true;
            emit m_window.changed();
        }
    };

    try {
        // The empty test alone would not do: after a finished run the list holds its closing
        // notice, and listWritten is what keeps that line from being added as a track.
        if (m_window.listWritten || ui.tracks.isEmpty()) {
            say(kNoTracksToAdd);
            return leave(End::NotAdded);
        }
        // The lines as they stand now: events that list the tracks again
        // while the run goes on do not change what it writes.
        const QStringList lines = ui.tracks;

        at = 10;
        const QString specPath = state().catalogFile(kCdImportSuffix);
        if (!textfile::exists(specPath)) {
            say(QStringLiteral("missing import specification file. Click the button labeled Match my Categories to "
                               "set this up"));
            showAdd();
            return leave(End::NotAdded);
        }
        spec = readRunSpec(specPath);

        at = 20;
        CDQuestions questions;
        if (!questions.load(spec.items))
            return leave(End::NotAdded);

        at = 30;
        for (;;) {
            // With the counter at 41 and no ID used yet in this window, lastid starts at 41 and
            // the proposal below is 42.
            if (m_settings.autoid > 0 && m_settings.lastid == 0)
                m_settings.lastid = m_settings.autoid;
            QString proposal;
            // At the largest 32-bit value nothing is proposed, as the increment would overflow.
            if (m_settings.lastid > 0 && m_settings.lastid < std::numeric_limits<qint32>::max())
                proposal = QString::number(++m_settings.lastid);
            // Cancel gives no value and is turned into an empty text, so it ends the run just as a
            // blank answer does.
            const QString answer =
                services().dialogs->askText(QString::fromLatin1(kIdPrompt), QString(), proposal).value_or(QString());
            idText = trimBlanks(answer);
            if (idText.isEmpty()) {
                say(QStringLiteral("NOT added to database. no ID entered"));
                return leave(End::NotAdded);
            }
            if (spec.idCategory.isEmpty()) {
                say(QString::fromLatin1(kNoIdCategory));
                return leave(End::NotAdded);
            }
            // Only an ID whose leading number is past 32 bits is refused, and then the question is
            // asked again. An ID such as "A-17" passes with 0; lastid is then 0, and the next
            // proposal starts from the automatic counter if that is on.
            const std::optional<qint32> number = idNumber(idText);
            if (!number) {
                say(QStringLiteral("ID that you put in is not going to work"));
                showAdd();
                continue;
            }
            m_settings.lastid = *number;
            break;
        }

        at = 40;
        // The field test below needs an open recordset, so Data1 is refreshed here if it has none
        // yet.
        if (!m_data1.recordset())
            m_data1.refresh();
        const auto missingCategory = [&](const QString &category) {
            say(QStringLiteral("field name not found ") + category + QStringLiteral(" Try MATCH CATEGORIES AGAIN ABOVE")
                + supportContact());
            // The window asks for a new matching when it next opens.
            try {
                // A failed removal is passed over: the user has already been told about the
                // category, and the run ends as NotAdded either way.
                removeProgramFile(specPath);
            } catch (const Error &) {
            }
            showAdd();
            return leave(End::NotAdded);
        };
        // Tested before the duplicate check, whose query names this category.
        if (m_data1.recordset()->fieldIndex(spec.idCategory) < 0)
            return missingCategory(spec.idCategory);
        if (ui.dupChecked) {
            m_data1.setRecordSource(cdSongsQuery(spec.idCategory, idText));
            m_data1.refresh();
            const dao::Recordset *found = m_data1.recordset();
            // A recordset that stands at both its beginning and its end is empty, so anything else
            // means that songs with this ID exist.
            if (!(found->bof() && found->eof())) {
                const QString prompt = QStringLiteral("The ID [") + idText
                                       + QStringLiteral("] ALREADY EXISTS in this database.\r\nIF you want to enter "
                                                        "it again type the word yes and press <ENTER> otherwise press "
                                                        "<ENTER> on a blank line and it will NOT be duplicated in the "
                                                        "database");
                // Only "yes", in any letter case and with blanks around it, goes on, and only a
                // blank answer declines. Other text brings the question back, so a typing slip
                // decides nothing.
                for (;;) {
                    const QString again = trimBlanks(services().dialogs->inputBox(prompt)).toLower();
                    if (again == QLatin1String("yes"))
                        break;
                    if (again.isEmpty())
                        return leave(End::NotAdded);
                }
            }
        }

        at = 50;
        // The counter keeps the last number used, for this window and the
        // next session.
        if (m_settings.autoid > 0) {
            // Reached only after the duplicate question, so a declined ID does not move the
            // counter. The file is written before autoid is changed; if writing throws, the value
            // in memory stays at the old number.
            const std::optional<qint32> n = wholeNumber32(idText);
            if (n && *n > 0) {
                writeIdCounter(programFile(kIdCounterFile), *n);
                m_settings.autoid = *n;
            }
        }

        at = 60;
        try {
            m_window.openDoor();
        } catch (const std::exception &) {
            // A drive that cannot open its door leaves it as it is.
        }

        at = 70;
        // Trimmed before the comparison below, so "Various " is recognised as a various-artists
        // CD, and the rows get the trimmed album texts.
        ui.artist = trimBlanks(ui.artist);
        ui.album = trimBlanks(ui.album);
        ui.genre = trimBlanks(ui.genre);
        ui.year = trimBlanks(ui.year);
        emit m_window.changed();
        CDSplitOptions split;
        split.various = ui.artist.toLower() == QLatin1String("various");
        split.artistAfterEquals = ui.orderChecked;
        split.sameArtistForAll = ui.artistChecked;
        split.defaultArtist = ui.artist;
        split.delims = m_settings.delims;

        writes.begin(m_data1.database());
        // Fetched only now, because the duplicate check may have given Data1 a new record source
        // and refreshed it.
        dao::Recordset *rs = m_data1.recordset();
        // Remembers each category's field position, so the fields are searched by name during the
        // first row only. Every row uses the same items, so a missing category shows up in that
        // row, before any song is stored.
        QHash<QString, int> positions;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            at = 80;
            ui.track = int(i);
            emit m_window.changed();
            // Split before addNew, so a line that cannot be taken apart raises its error while no
            // new row is open.
            song = splitCdTrack(lines[i], split);

            at = 90;
            rs->addNew();
            for (const QString &item : std::as_const(spec.items)) {
                for (const auto &[key, name] : kKeys) {
                    if (!item.contains(QLatin1String(name)))
                        continue;
                    const QString category = item.mid(item.indexOf(u'=') + 1);
                    // Here -2 means not looked up yet and -1 means looked up and not there.
                    int position = positions.value(category, -2);
                    if (position == -2) {
                        try {
                            position = -1;
                            for (int f = 0; f < rs->fieldCount(); ++f) {
                                // The name has to match exactly, letter case included.
                                if (rs->field(f).name == category) {
                                    position = f;
                                    break;
                                }
                            }
                        } catch (const Error &) {
                            dao::BatchedWrites::dropOpenRow(*rs);
                            writes.commit();
                            say(QStringLiteral("category [") + category
                                + QStringLiteral("] is not found in your database.  Please click the button called "
                                                 "match my categories again to match up your data categories to "
                                                 "cddb"));
                            showAdd();
                            return leave(End::NotAdded);
                        }
                        positions.insert(category, position);
                    }
                    if (position < 0) {
                        // The row opened by addNew is only partly filled, so it is dropped before
                        // the commit and cannot be stored as a song with gaps.
                        dao::BatchedWrites::dropOpenRow(*rs);
                        writes.commit();
                        return missingCategory(category);
                    }
                    QString value;
                    switch (key) {
                    case Key::Artist: value = song.artist; break;
                    case Key::SongTitle: value = song.title; break;
                    case Key::DiscId: value = idText; break;
                    case Key::Track: value = song.track; break;
                    case Key::Time: value = song.time; break;
                    case Key::Album: value = ui.album; break;
                    case Key::Type: value = ui.genre; break;
                    case Key::Year: value = ui.year; break;
                    }
                    // An empty text is not written, so the field keeps what addNew gave it.
                    if (!value.isEmpty())
                        rs->setValue(position, value);
                }
            }
            writes.store(*rs);
            written = true;
            // Set with each stored row and not after the loop. If the third of five tracks fails,
            // two songs are already in the database, and showAdd then leaves the Add button
            // hidden.
            m_window.listWritten = true;
            ui.addVisible = false;
            ui.deleteVisible = false;
            emit m_window.changed();
            progress.setCount(i + 1, lines.size());
            // Window events run here, between two rows, when the current song is stored and the
            // next row has not been opened.
            progress.events();
        }

        at = 100;
        // The songs are committed before the questions begin, so trouble while asking cannot cost
        // any of them.
        writes.commit();
        ui.tracks = {QStringLiteral("ADDED TO DATABASE")};
        ui.track = -1;
        ui.artistChecked = false;
        ui.addVisible = false;
        ui.deleteVisible = false;
        m_window.listWritten = true;
        emit m_window.changed();

        at = 110;
        // The same batch object is passed on, so the handler below also commits what the questions
        // had written if they fail.
        questions.ask(m_data1, writes, progress, spec.idCategory, idText, spec.titleCategory, spec.artistCategory);
        return leave(End::Added);
    } catch (...) {
        // The songs written so far stay: committed before anything is shown.
        const Error e = writes.commitAfterError(m_data1.recordset());
        // When this returns true the run ends as Failed without the two technical messages below.
        if (toldCatalogueBusy(e)) {
            showAdd();
            return leave(End::Failed);
        }
        // The number after "line=" is the step last set in at: 80 points to splitting a track
        // line, 90 to filling or storing its row.
        say(QStringLiteral("program error fdiscID.cmdadd.click    ") + e.description() + QStringLiteral(" line=")
            + blankLed(int(at)) + QStringLiteral(" error number=") + blankLed(e.number())
            + QStringLiteral("   note: did$=") + spec.idCategory + QStringLiteral("  idnumber=") + idText
            + QStringLiteral(" Please relay this to the programmer at ") + maker::supportEmail() + QStringLiteral("  "));
        // Shows the title and artist of the last line that was split; both are empty when the
        // failure came before the first track.
        say(QStringLiteral("additional information to relay to tech support    SB=") + song.title
            + QStringLiteral(" AB=") + song.artist);
        showAdd();
        return leave(End::Failed);
    }
}

} // namespace corvane::audio
