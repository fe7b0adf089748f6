// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/CategoryMapping.h"

#include "app/shared/AppState.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"

#include <QHash>

#include <stdexcept>

namespace corvane {

namespace {

// Holds the six category mapping windows as data and turns the texts chosen in their boxes into an
// import specification. Each builder function starts from member or furtherImporter and then
// adjusts flags, hints and captions, and members() keeps the results in one table that
// mappingMember looks up by window name. For a save, saveMapping passes the box texts to
// mappingLines, which either refuses with a message or returns the lines to write. Texts and boxes
// are matched by position only, so both must follow the order of MappingMember::boxes, not the
// order on screen.
const QString kArtistHint = QStringLiteral("Usually you will match Artist = Artist  ");
const QString kHeading =
    QStringLiteral("Match up the categories on the left to your categories on the right for use in importing data");
const QString kSave = QStringLiteral("&Save Import Specifications");
const QString kExit = QStringLiteral("E&xit back to import screen");
const QString kSpecError = QStringLiteral("import specification saving error      ");

// The hint comes before the tooltip in the arguments, so a row with only a tooltip passes {} for
// the hint. The three flags keep their false defaults; the builders set them afterwards.
MappingBox row(const char *key, const char *box, const char *label, const QString &hint = {},
               const QString &tooltip = {})
{
    MappingBox b;
    b.key = QLatin1String(key);
    b.box = QLatin1String(box);
    b.label = QString::fromUtf8(label);
    b.hint = hint;
    b.tooltip = tooltip;
    return b;
}

// A member with the family's buttons and messages, its boxes on screen in
// the order of the file's lines.
MappingMember member(const char *window, const char *importWindow, const char *caption, const QString &instruction,
                     const QString &suffix, QList<MappingBox> boxes)
{
    MappingMember m;
    m.window = QLatin1String(window);
    m.importWindow = QLatin1String(importWindow);
    m.caption = QLatin1String(caption);
    m.instruction = instruction;
    m.saveCaption = kSave;
    m.exitCaption = kExit;
    m.suffix = suffix;
    m.boxes = std::move(boxes);
    // Starts as 0, 1, 2 and so on, so screen and file order agree unless a builder replaces the
    // list. A builder that inserts a box later must also set screenOrder again, or the new box
    // gets no place on screen.
    for (int i = 0; i < m.boxes.size(); ++i)
        m.screenOrder << i;
    m.savedMessage = QStringLiteral("SAVED");
    m.errorPrefix = kSpecError;
    return m;
}

// Marks the DISCID= box so that boxEntries gives it the single entry "ID". The user then cannot
// map the disc ID to another category in that window. It has to run after the boxes are in place,
// and before code that reads fixedId.
void setFixedId(MappingMember &m)
{
    for (MappingBox &b : m.boxes)
        if (b.key == QLatin1String("DISCID="))
            b.fixedId = true;
}

MappingMember topHits()
{
    MappingMember m = member(
        "frmrpi", "frmRPM", "Select your import category names",
        kHeading + QStringLiteral(
                       " - Move your mouse above a white category name for more about what that category is used for"),
        importspec::kTopHits,
        {
            row("ARTIST=", "Combo1", "Artist =", kArtistHint,
                QStringLiteral("Artist is the singer or group on this track")),
            row("SONGTITLE=", "Combo2", "Song Title = ", QStringLiteral("Usually match to song title"),
                QStringLiteral("the song title of this specific track")),
            row("BPM=", "Combo3", "BPM =", QStringLiteral("Usually match to BPM"),
                QStringLiteral("Beats Per Minute (used mostly by DJs)")),
            row("TYPEOFMUSIC=", "Combo4", "Type of Music =", {},
                QStringLiteral("like Rock - Country - Classical - other or GENRE")),
            row("DISCID=", "Combo5", "Item ID or Disc ID# = ", {},
                QStringLiteral("Required to match ID as ID is a master category in this database For Top Hits it "
                               "will usually say RA52 or T689")),
            row("TRACK=", "Combo6", "Track Number =", QStringLiteral("Usually match to track"),
                QStringLiteral("or SONG number on an album  (match to track in our database usually)")),
            row("TIME=", "Combo8", "Time = ", {}, QStringLiteral("how long is the song in minutes seconds")),
            row("YEAR=", "Combo9", "Year = ", {}, QStringLiteral("the year it was released")),
            row("ENDING=", "Combo10", "Ending =", {},
                QStringLiteral("used in radio mostly to indicate COLD=abrupt ending Fade=fades out ")),
            row("NOTES=", "Combo11", "Notes =", QStringLiteral("Usually match to notes"),
                QStringLiteral("The notes about a certain song (if available from top hits)")),
            row("INTRO=", "Combo12", "Intro =", {},
                QStringLiteral("used in radio mostly to indicate the instrumental portion (in seconds) before vocals "
                               "begin")),
            row("ALBUMTITLE=", "Combo13", "Album Title =", {},
                QStringLiteral("Title of an Album for TOP HITS it is usually C100  RA59  T890")),
        });
    // Replaces the caption that member has just set, so it must come after that call.
    m.saveCaption = QStringLiteral("&Save Import Specifications Above");
    setFixedId(m);
    return m;
}

MappingMember promoOnly()
{
    MappingMember m = member(
        "frmpmi", "frmPromo", "Select your import category names for PROMO ONLY",
        kHeading + QStringLiteral(". Sorry at this time it does not read your previous settings into the boxes below."),
        importspec::kPromoOnly,
        {row("ARTIST=", "Combo1", "Artist", kArtistHint), row("SONGTITLE=", "Combo2", "Song Title = "),
         row("BPM=", "Combo3", "BPM ="), row("TYPEOFMUSIC=", "Combo4", "Type of Music ="),
         row("DISCID=", "Combo5", "Item ID or Disc ID# = "), row("TRACK=", "Combo6", "Track Number ="),
         row("TIME=", "Combo8", "Time = "), row("YEAR=", "Combo9", "Year = "), row("ENDING=", "Combo10", "Ending ="),
         row("ALBUMTITLE=", "Combo13", "Album Title =")});
    setFixedId(m);
    return m;
}

MappingMember tmCentury()
{
    MappingMember m = member(
        "frmtmi", "frmTM", "Select your TM CENTURY import category names", kHeading, importspec::kTmCentury,
        {row("ARTIST=", "Combo1", "Artist", kArtistHint), row("SONGTITLE=", "Combo2", "Song Title = "),
         row("BPM=", "Combo3", "BPM =", QStringLiteral("(BPM is beats per minute)")),
         row("TYPEOFMUSIC=", "Combo4", "Type of Music ="),
         row("DISCID=", "Combo5", "Item ID or Disc ID# = ", QStringLiteral("match this to ID")),
         row("TRACK=", "Combo6", "Cut or Track Number ="), row("TIME=", "Combo8", "Time = "),
         row("YEAR=", "Combo9", "Year = "), row("ENDING=", "Combo10", "Ending ="), row("GD3=", "Combo11", "GD3 ="),
         row("INTRO=", "Combo12", "Intro ="), row("ALBUMTITLE=", "Combo13", "Album Title =")});
    m.notice = QStringLiteral(
        "This TM CENTURY import function is STILL UNDER TESTING in this version. Check website for updates");
    // Here the disc ID is not fixed to "ID": every box can be typed into, DISCID= included. That
    // is why discIdRequired is set below, so that mappingLines refuses a save that leaves the disc
    // ID unmatched.
    for (MappingBox &b : m.boxes)
        b.editable = true;
    m.discIdRequired = true;
    return m;
}

// The three mapping windows of the further listing importers share one
// layout: the album title row stands third on screen but its key is written
// last, and the X-Mix window adds a BPM row at the bottom.
MappingMember furtherImporter(const char *window, const char *importWindow, const char *caption,
                              const QString &suffix, const char *errorWords)
{
    MappingMember m = member(
        window, importWindow, caption, kHeading, suffix,
        {row("ARTIST=", "Combo1", "Artist", kArtistHint), row("SONGTITLE=", "Combo2", "Song Title = "),
         row("TYPEOFMUSIC=", "Combo4", "Type of Music ="), row("DISCID=", "Combo5", "Item ID or Disc ID# = "),
         row("TRACK=", "Combo6", "Track Number ="), row("TIME=", "Combo8", "Time = "),
         row("YEAR=", "Combo9", "Year = "),
         row("ALBUMTITLE=", "Combo13", "Album Title =", QStringLiteral("Match Album Title to ID here"))});
    // The numbers are positions in boxes. Index 7 is ALBUMTITLE=, so it appears third, after
    // artist and song title, while the file keeps it as the eighth line.
    m.screenOrder = {0, 1, 7, 2, 3, 4, 5, 6};
    // Puts the importer's words before the common text, so the message for MMS starts "MMS import
    // specification saving error".
    m.errorPrefix = QLatin1String(errorWords) + QStringLiteral(" ") + kSpecError;
    return m;
}

MappingMember mms()
{
    MappingMember m = furtherImporter("frmmmsi", "frmMMS", "Select your import category names", importspec::kMms,
                                      "MMS");
    // Makes every box open to typing. DISCID= offers the full category list in this window, so a
    // hint tells the user what to match it to.
    for (MappingBox &b : m.boxes) {
        b.editable = true;
        if (b.key == QLatin1String("DISCID="))
            b.hint = QStringLiteral("Match to ID here");
    }
    return m;
}

MappingMember erg()
{
    MappingMember m = furtherImporter("frmergi", "frmERG", "Select your ERG import category names",
                                      importspec::kErg, "ERG");
    // Position 0 is the ARTIST= row in the list built by furtherImporter; reordering that list
    // would relabel another box.
    m.boxes[0].label = QStringLiteral("Artist=");
    setFixedId(m);
    return m;
}

MappingMember xmix()
{
    MappingMember m = furtherImporter("frmxmixi", "frmxmix", "Select your import category names",
                                      importspec::kXmix, "XMiX");
    // BPM= becomes the third line of the file and moves every later box up by one: TYPEOFMUSIC=
    // goes from 2 to 3 and ALBUMTITLE= from 7 to 8. The screen order set by furtherImporter no
    // longer fits after this and is replaced below.
    m.boxes.insert(2, row("BPM=", "Combo3", "BPM ="));
    setFixedId(m);
    // Relies on setFixedId having run. The disc ID box is locked on "ID", the BPM box takes only
    // listed entries, and the other boxes also accept typed names.
    for (MappingBox &b : m.boxes) {
        b.editable = !b.fixedId && b.key != QLatin1String("BPM=");
        b.locked = b.fixedId;
        if (b.key == QLatin1String("ALBUMTITLE="))
            b.hint = QStringLiteral("Match Album Title to ID here for short album titles and match to Album Title "
                                    "for long album titles");
    }
    // Uses the positions after the insertion: 8 is the album title, shown third, and 2 is BPM,
    // shown last.
    m.screenOrder = {0, 1, 8, 3, 4, 5, 6, 7, 2};
    m.savedMessage = QStringLiteral("SAVED.");
    return m;
}

// Built on the first call and constant afterwards, so references into the table stay valid for the
// rest of the run. The key is the window name, which must be unique, since a second insert under
// the same name would replace the first.
const QHash<QString, MappingMember> &members()
{
    static const QHash<QString, MappingMember> all = [] {
        QHash<QString, MappingMember> h;
        for (const MappingMember &m : {topHits(), promoOnly(), tmCentury(), mms(), erg(), xmix()})
            h.insert(m.window, m);
        return h;
    }();
    return all;
}

} // namespace

// Compares the whole key including its equals sign, so "ARTIST=" is found and "ARTIST" is not.
const MappingBox *MappingMember::box(const QString &key) const
{
    for (const MappingBox &b : boxes)
        if (b.key == key)
            return &b;
    return nullptr;
}

const MappingMember &mappingMember(const QString &window)
{
    const auto it = members().constFind(window);
    // An unknown name throws instead of returning an empty member, so a caller never works with a
    // window that has no boxes.
    if (it == members().cend())
        throw std::invalid_argument("no such category mapping window");
    return *it;
}

QStringList mappingWindows()
{
    // Listed by hand because the hash table has no fixed order. A new member needs its name here
    // as well as its builder in members().
    return {QStringLiteral("frmrpi"), QStringLiteral("frmpmi"),  QStringLiteral("frmtmi"),
            QStringLiteral("frmmmsi"), QStringLiteral("frmergi"), QStringLiteral("frmxmixi")};
}

// The first entry is the one a freshly loaded box shows. Outside the fixed boxes that is
// kDoNotImport, so a box the user leaves alone brings in nothing.
QStringList boxEntries(const MappingBox &box, const QStringList &categories)
{
    if (box.fixedId)
        return {QStringLiteral("ID")};
    return QStringList{importspec::kDoNotImport} + categories;
}

QStringList catalogueCategories()
{
    const AppState &s = state();
    QStringList names;
    // Names are stored from index 1, so a fieldcount of 3 reads entries 1 to 3. The second test
    // keeps the loop inside the array should the count exceed its size.
    for (int i = 1; i <= s.fieldcount && i < int(s.fieldname.size()); ++i)
        names << s.fieldname[size_t(i)];
    return names;
}

// Pairs each key with the text at the same position and writes nothing itself. The checks run in
// order, disc ID first and commas second, and the first refusal is returned with lines left empty.
MappingSave mappingLines(const MappingMember &member, const QStringList &boxTexts)
{
    MappingSave out;
    QList<importspec::KeyChoice> choices;
    // value(i) yields an empty text when fewer texts than boxes are passed, so a short list does
    // not read past its end.
    for (int i = 0; i < member.boxes.size(); ++i)
        choices.append({member.boxes[i].key, boxTexts.value(i)});

    if (member.discIdRequired) {
        QString id;
        for (const importspec::KeyChoice &c : std::as_const(choices))
            if (c.key == QLatin1String("DISCID="))
                id = c.text;
        // An empty text counts as unmatched too, since an editable box can be cleared by typing.
        if (id.isEmpty() || id == importspec::kDoNotImport) {
            out.refusal = QStringLiteral("You need to match DISC ID before you save format");
            return out;
        }
    }
    // A name holding a comma would be read back as two items, the second
    // naming no key: the mapping would silently lose that category.
    QStringList texts;
    for (const importspec::KeyChoice &c : std::as_const(choices))
        texts << c.text;
    // An empty refusal means that no text was objected to and the lines may be built.
    out.refusal = importspec::commaRefusal(texts);
    if (!out.refusal.isEmpty())
        return out;
    out.lines = importspec::lines(choices);
    return out;
}

// Shows exactly one message on each path: the refusal, the write error or the confirmation. Errors
// from building the path or writing the file are caught here, so the caller only sees false.
bool saveMapping(const MappingMember &member, const QStringList &boxTexts)
{
    const MappingSave save = mappingLines(member, boxTexts);
    if (!save.refusal.isEmpty()) {
        say(save.refusal);
        return false;
    }
    try {
        importspec::write(importspec::path(member.suffix), save.lines);
    } catch (...) {
        const Error e = currentError();
        // The line number in this message is always given as 0.
        say(member.errorPrefix + e.description() + QStringLiteral("    err=") + blankLed(e.number()) +
            QStringLiteral("  line=") + blankLed(0));
        return false;
    }
    say(member.savedMessage);
    return true;
}

} // namespace corvane
