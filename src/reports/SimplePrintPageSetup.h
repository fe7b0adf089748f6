// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The quick print's page setup file "pagesetupss.dat", one for every
// catalogue: fixed records of 4096 bytes, of which record 1 holds the grid's
// page-setup bytes in the stored form of a byte array (a 16-bit count of
// dimensions, 1; the element count and the lower bound as 32-bit numbers,
// little-endian; then the bytes) and filler up to the record's end. What the
// bytes mean is the grid's business; the quick print only passes them on.

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::reports {

constexpr int PageSetupRecordLength = 4096;

// Record 1's bytes; nothing when the file does not exist. A record that
// holds no byte array the grid could have written is refused with the
// grid's own page-setup error (200), as unusable bytes are.
std::optional<QByteArray> readPageSetup(const QString &path);

// Writes the bytes as record 1, keeping any later records; the file is
// replaced in one step. Bytes that do not fit a record give error 59.
void writePageSetup(const QString &path, const QByteArray &bytes);

} // namespace corvane::reports
