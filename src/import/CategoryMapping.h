// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The category mapping windows: one family of small windows, one per listing
// source, each a column of drop-down boxes (one per import key, labelled
// with the listing's information) offering "DO NOT IMPORT" and the
// catalogue's categories, a save button writing the source's import
// specification, and an exit button back to the import window. The members
// differ only in data: captions, keys and their order, labels, tooltips and
// hints, which boxes hold the single entry "ID" or may be typed into, whether
// a DISC ID is required, and the texts after saving. That data is here, with
// the filling of the boxes and the save, so the windows only show it.
//
// The boxes never show a saved mapping: every opening starts each box at its
// first entry, and a save writes what the boxes show.

#include "import/ImportSpecification.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

struct MappingBox {
    QString key;      // "ARTIST="
    QString box;      // control name, "Combo1"
    QString label;    // caption of the label left of the box
    QString tooltip;  // of the label; empty for none
    QString hint;     // text right of the box; empty for none
    bool fixedId = false;   // the single entry "ID"
    bool editable = false;  // a name may be typed into the box
    bool locked = false;    // shown but cannot be changed
};

struct MappingMember {
    QString window;        // "frmrpi"
    QString importWindow;  // the listing import window it belongs to
    QString caption;
    QString instruction;   // heading label
    QString notice;        // yellow notice label; empty for none
    QString saveCaption;
    QString exitCaption;
    QString suffix;        // specification file suffix
    QList<MappingBox> boxes; // in the order of the file's lines
    QList<int> screenOrder;  // indexes into boxes, top to bottom
    bool discIdRequired = false;
    QString savedMessage;
    QString errorPrefix;     // first words of the saving error message

    // The box of a key, or nullptr.
    const MappingBox *box(const QString &key) const;
};

// The members: frmrpi, frmpmi, frmtmi (Top Hits, Promo Only, TM Century) and
// frmmmsi, frmergi, frmxmixi (MMS, ERG, X-Mix). Throws for another name.
const MappingMember &mappingMember(const QString &window);
QStringList mappingWindows();

// The entries of a box when the window loads, for the categories in table
// order: "DO NOT IMPORT" and the categories, or the single entry "ID".
QStringList boxEntries(const MappingBox &box, const QStringList &categories);

// The categories of the open catalogue (fieldname 1 to fieldcount).
QStringList catalogueCategories();

// What a save writes for the texts the boxes show (one per box, in the
// order of member.boxes), or why it writes nothing.
struct MappingSave {
    QStringList lines;
    QString refusal; // the message when nothing may be written
};
MappingSave mappingLines(const MappingMember &member, const QStringList &boxTexts);

// cmdSave_Click: checks the boxes, writes the current catalogue's file
// (atomically) and confirms with the member's message; a refusal or a failed
// write shows its message and keeps the old file. True when written.
bool saveMapping(const MappingMember &member, const QStringList &boxTexts);

} // namespace corvane
