// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers shared by the tests of the outside-source readers.

#include "platform/db/sources/RowSource.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QString>

#include <functional>

namespace sourcestest {

// The repository's test fixtures (tests/fixtures); CORVANE_FIXTURES_DIR in
// the environment overrides the build's path.
inline QString jetFixture(const char *name)
{
    return qEnvironmentVariable("CORVANE_FIXTURES_DIR", QStringLiteral(CORVANE_FIXTURES_DIR))
           + QStringLiteral("/jet/") + QLatin1String(name);
}

inline QList<QVariantList> readAll(dao::sources::RowSource &source)
{
    QList<QVariantList> rows;
    QVariantList row;
    while (source.nextRow(row))
        rows << row;
    return rows;
}

using corvane::test::errorNumberOf;

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

} // namespace sourcestest
