// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the category editor window does to the song table MUSIC of the
// current catalogue: list its categories (adding a missing ID), add one
// category after a safety copy of the catalogue, delete one. Every operation
// opens the catalogue afresh, with the password typed for it, and releases it
// at its end, so nothing holds the file between button presses.
//
// The window frmAddField owns one of these and routes its buttons here;
// questions and messages go through the dialog service. When an operation
// meets the engine failure that ends the program, it returns EndProgram and
// the window unloads itself and ends the program.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace corvane {

class CategoryEditor {
public:
    enum class Result { Done, Added, EndProgram };

    // Fills the category list (table order) and adds a Text 255 ID when no
    // category is named ID or ID# in any letter case. On a failure the names
    // read so far stay in names().
    Result loadFieldBox();
    const QStringList &names() const { return m_names; }

    // The safety copy in the backup folder. False when it failed and the
    // user chose not to go on.
    bool tempBackup();

    // The whole add dialogue; Added when a category was appended.
    Result addCategory();

    // Deletes the named category after the typed confirmation.
    Result deleteCategory(const QString &category);

    // Name of the safety copy for the current catalogue at that moment.
    static QString safetyCopyName(const QString &dbbase, const QDateTime &when);

private:
    QStringList m_names;
};

} // namespace corvane
