// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The category order file of a catalogue (dbbase + "_fieldord.txt" in the
// program folder): the categories the result grid shows, one name per line
// ended by CR LF, in display order. The grid category chooser frmFields
// reads and writes it through these functions; the main window's load reads
// it on its own.

#include <QString>
#include <QStringList>

namespace corvane::gridedit {

QString fieldOrderFile();

// Rewrites the run-wide category list from the table definition of the
// current catalogue, with the engine's own sizes (2 for an Integer
// category). Returns the names in table order. More than 100 categories:
// error 9, with the first 100 kept.
QStringList readTableCategories();

// The items of the order file up to the first that names no category
// (exactly, letter case included); empty when the file is missing.
QStringList readChosenCategories(const QStringList &categories);

// Writes the order file; refuses (error 5) an empty list or an empty name,
// which no reader could take for a category.
void writeChosenCategories(const QStringList &chosen);

// Deletes a per-catalogue file (dbbase + suffix) when it is there.
void removeCatalogueFile(const QString &suffix);

} // namespace corvane::gridedit
