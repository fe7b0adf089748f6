// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The slow salted digest every password the program keeps is stored as
// (the control lock, catalogue passwords): PBKDF2 (RFC 8018) with
// HMAC-SHA-256, one 32-byte block.

#include <QByteArray>

namespace corvane::crypto {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations);

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b);

} // namespace corvane::crypto
