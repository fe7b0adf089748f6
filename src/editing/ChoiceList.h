// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The choice list of a category: an optional file in the program folder
// that limits the answers manual entry accepts for that category. One value
// per line, read item by item (a comma also ends an item, quotes are
// dropped, blank items ignored). Values typed during entry are appended as
// new lines; nothing is ever removed or sorted here. Catalogues that have a
// category of the same name share its list.

#include <QString>
#include <QStringList>

namespace corvane::entry {

class ChoiceList {
public:
    ChoiceList(const QString &folder, const QString &category);

    // The file name for a category: its name up to its first "#", then
    // ".rut" ("Track_ID#" gives "Track_ID.rut"). Path separators in a name
    // become "_", so the file always lies in the program folder.
    static QString fileNameFor(const QString &category);

    QString fileName() const { return m_fileName; }
    QString path() const { return m_path; }
    bool exists() const;

    // The non-blank items; throws corvane::Error when the file cannot be read.
    QStringList items() const;
    bool accepts(const QString &value) const;

    // Appends the value as a new line (CR LF). The file keeps its encoding:
    // a Windows-1252 list stays Windows-1252 as long as the value fits, and
    // is rewritten whole in UTF-8 otherwise. A last line without its line end
    // is ended first so the new value never joins it. Throws corvane::Error
    // (61 a full disk); a failed append leaves the list as it was.
    void append(const QString &value) const;

private:
    QString m_fileName;
    QString m_path;
};

} // namespace corvane::entry
