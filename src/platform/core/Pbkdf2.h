// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The slow salted digest every password the program keeps is stored as
// (the control lock, catalogue passwords): PBKDF2 (RFC 8018) with
// HMAC-SHA-256, one 32-byte block.

#include <QByteArray>

namespace corvane::crypto {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations);

// The most iterations a stored digest may ask for (about half a second).
// Stored digests come from files other people hand over: one that asks for
// more is refused rather than let it stall the program. Above the costs the
// program writes (60,000 and 120,000), with room for a later increase.
constexpr int kMaxIterations = 250000;

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b);

} // namespace corvane::crypto
