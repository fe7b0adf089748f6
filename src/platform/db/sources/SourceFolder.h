// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finds the file behind a table name of the "Text;" and "dBASE III;" sources,
// whose database is a folder. A table name is a plain file name: "music#csv"
// and "music.csv" both mean music.csv (Jet writes the dot as '#'); without an
// extension the source's own extensions are tried. Letter case is ignored.
// A name that would leave the folder (a path separator, "..") finds nothing.

#include <QString>
#include <QStringList>

namespace dao::sources {

// The file of table in folder, or an empty text when there is none.
QString findTableFile(const QString &folder, const QString &table, const QStringList &extensions);

// The files of folder with one of the extensions, as table names (the file
// name with '#' for the dot, or without extension when the source's
// first extension is the file's).
QStringList tableFilesIn(const QString &folder, const QStringList &extensions);

// Table names a Jet statement or record source names: a bare table name, or
// the names after FROM and JOIN (bracketed or plain).
QStringList tablesNamedIn(const QString &source);

inline const QStringList &textExtensions()
{
    static const QStringList e{QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("tab"),
                               QStringLiteral("tsv"), QStringLiteral("asc")};
    return e;
}

inline const QStringList &dbaseExtensions()
{
    static const QStringList e{QStringLiteral("dbf")};
    return e;
}

} // namespace dao::sources
