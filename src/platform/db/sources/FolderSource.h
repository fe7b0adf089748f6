// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "Text;" and "dBASE III;" sources: a folder as the database, each table a
// file of that folder (a delimited text file, or a dBASE III table). A table
// is read into the folder's in-memory engine database the first time a record
// source or statement names it, and read again when its file has changed
// since; so a data control refreshed over and over reads its file once.
// Opened databases are read-only (writes fail with 3027).

#include "platform/db/Dao.h"

namespace dao::sources {

enum class FolderKind { Text, Dbase };

// The read-only database of a folder (a file given instead stands for its
// folder); 3044 when the folder does not exist. connect may carry Jet's
// options: DATABASE=folder (used when folder is empty) and, for text,
// HDR=NO (the first line is a row, the columns are F1, F2, ...).
std::shared_ptr<Database> openFolderSource(FolderKind kind, const QString &folder, const QString &connect = {});

void clearFolderSources();

} // namespace dao::sources
