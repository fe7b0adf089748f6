// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small disk that fills up, for the tests of what a full disk does to the
// program's writes. The body runs in a process of its own that has a fresh
// file system of the given size (tmpfs) mounted over an empty folder, in a
// mount namespace of its own, so nothing outside the test sees it. The body
// hands back lines telling what it saw (error numbers, what a file holds,
// what the folder holds); the test compares them:
//
//     const SmallDiskRun run = onSmallDisk(64 * 1024, [](const QString &disk) {
//         fillUp(disk);
//         ...
//         return QStringList{...};
//     });
//     if (!run.available)
//         GTEST_SKIP() << run.why;
//     EXPECT_EQ(run.lines, (QStringList{...}));
//
// Where the system lets no test process mount a file system (no user
// namespaces), available is false.

#include "support/ErrorNumber.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace corvane::test {

struct SmallDiskRun {
    bool available = false;
    QString why;       // when not available
    QStringList lines; // what the body returned
};

SmallDiskRun onSmallDisk(qint64 bytes, const std::function<QStringList(const QString &disk)> &body);

// Fills the disk with a file of its own until no byte more fits.
void fillUp(const QString &disk, const QString &name = QStringLiteral("filler"));

// The names in a folder, hidden ones too, sorted.
QStringList entriesOf(const QString &folder);

} // namespace corvane::test
