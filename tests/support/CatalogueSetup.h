// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers for tests that work on a catalogue in the test's program
// folder: the run-wide names pointing at "music.mdb" there, and a field
// definition in one line.

#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "support/TestEnvironment.h"

namespace corvane::test {

inline dao::FieldInfo fld(const QString &name, int type, int size = 0)
{
    dao::FieldInfo f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// The current catalogue is "music.mdb" in the program folder.
inline void useProgramFolderCatalogue(TestEnvironment &env)
{
    AppState &s = state();
    s.version = QStringLiteral("2.324");
    s.dbfile = QStringLiteral("music.mdb");
    s.dbbase = QStringLiteral("music");
    s.ini[99] = env.folder();
}

} // namespace corvane::test
