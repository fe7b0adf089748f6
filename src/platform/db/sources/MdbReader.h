// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a genuine Access database (Jet 3 or Jet 4/ACE .mdb) through libmdb:
// its user tables, their fields with DAO type codes and sizes, and their rows.
// Deleted rows are skipped, Memo values are read whole, Jet 3 text is decoded
// by the code page the file records (Windows-1252 when it records none).
// Read only: nothing here writes to the file. One MdbReader serves one thread;
// a table is read by one RowSource at a time. libmdb is not safe on damaged
// files (it crashes, loops, overruns buffers): the program uses this class
// only inside the Access reader program (AccessReader.h), never in itself.

#include "platform/db/sources/RowSource.h"

#include <QStringList>

#include <memory>

namespace dao::sources {

class MdbReader {
public:
    // Opens the file; 3024 when it does not exist, 3343 when it is not a Jet
    // or ACE database, 3051 when it cannot be read.
    explicit MdbReader(const QString &path);
    ~MdbReader();
    MdbReader(const MdbReader &) = delete;
    MdbReader &operator=(const MdbReader &) = delete;

    // True when the file's header names the Jet or ACE engine.
    static bool isJetFile(const QString &path);

    QString path() const { return m_path; }
    bool isJet3() const;
    int codePage() const;

    QStringList tableNames() const; // user tables, in catalogue order
    // Fields (with their Jet default texts) and indexes of a table (3265 when
    // it has none of that name, any letter case).
    TableDefInfo tableDef(const QString &table) const;
    // Rows of a table, front to back. The reader must outlive the source.
    std::unique_ptr<RowSource> openTable(const QString &table);

private:
    struct Handle;
    QString m_path;
    std::unique_ptr<Handle> m_handle;
};

} // namespace dao::sources
