// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// New catalogue files next to the current one: the check of the typed name,
// a blank copy (same categories, no songs), a full copy, and a new catalogue
// whose MUSIC table holds only the text category ID. Called by the window
// frmNewDB, which asks the questions and shows the messages.

#include <QString>

namespace corvane {

class NewCatalogue {
public:
    enum class NameCheck {
        Ok,
        Empty,   // nothing but blanks
        TooLong, // more than kMaxNameLength characters as typed
        Unsafe,  // a path separator, "..", or a character no file name may hold
        Exists,  // a file of that name is in the catalogue folder
    };
    static constexpr int kMaxNameLength = 20;

    explicit NewCatalogue(const QString &catalogueFolder);

    // Checks the typed name. The file name is the name as typed (blanks
    // included) followed by ".mdb".
    NameCheck check(const QString &typed) const;
    QString pathFor(const QString &typed) const;

    // Creates the file empty, closes and deletes it, to see that it can be
    // made. Throws Error.
    static void probeCreatable(const QString &path);

    // The current catalogue copied whole.
    static void makeFullCopy(const QString &catalogue, const QString &path);
    // Deletes every song of a fresh copy (a blank copy). password: the
    // catalogue's password (empty: none). When that fails, the copy is
    // deleted before the error is thrown on, so no full copy is left under
    // the name of a blank one.
    static void emptySongs(const QString &path, const QString &password);
    // A new catalogue: table MUSIC with the text field ID of size 15.
    static void createWithId(const QString &path);

private:
    QString m_folder;
};

} // namespace corvane
