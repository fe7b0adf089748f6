// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue the report benchmarks preview: 100,000 songs unless a count
// or --smoke is given, made once in the folder given (else in tmp), its
// categories listed in the run-wide state as the main window's load lists them.

#include "BenchSupport.h"

#include "app/shared/AppState.h"
#include "platform/db/Dao.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

namespace bench {

inline QString reportCatalogue(QStringList args, const QTemporaryDir &tmp, Args &a)
{
    a = parseArgs(args);
    if (!args.contains(QStringLiteral("--smoke"))
        && !std::any_of(args.begin(), args.end(), [](const QString &s) { return s.toInt() > 0; }))
        a.songs = 100000;
    const QString folder = a.folder.isEmpty() ? tmp.path() : a.folder;
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("report%1.mdb").arg(a.songs));
    if (!QFile::exists(file))
        buildSongCatalogue(file, a.songs);

    corvane::AppState &st = corvane::state();
    auto db = dao::Database::open(file);
    for (const dao::FieldInfo &f : db->tableDef(QStringLiteral("MUSIC")).fields) {
        ++st.fieldcount;
        st.fieldname[st.fieldcount] = f.name;
        st.fieldtype[st.fieldcount] = QString::number(f.type);
    }
    db->close();
    return file;
}

} // namespace bench
