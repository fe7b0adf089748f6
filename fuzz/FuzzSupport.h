// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets share: a Qt core application (some readers need
// one), and a scratch file that holds the input for readers that take a
// path. Each target is a libFuzzer entry point over one reader of files
// that come from outside.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzzing {

inline void startQt()
{
    static int argc = 1;
    static char name[] = "corvane-fuzz";
    static char *argv[] = {name, nullptr};
    static auto *app = new QCoreApplication(argc, argv);
    (void)app;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// A file of the given name in a folder of the run's own, holding the input.
inline QString scratchFile(const QString &name, const QByteArray &content)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return path;
}

} // namespace fuzzing
