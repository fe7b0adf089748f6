// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Values the program must be able to read back but keeps protected for the
// current user (the CD database proxy password): encrypted with AES-256-GCM
// under a key of this user's own, kept in the key file "protect.key" of
// the per-user folder (services().userFolder, outside the program folder).
// The key file is made on first use, readable and writable by its owner
// only, in a folder only the owner may enter; a key file that other users
// may read is made private again before it is used.
//
// A protected value is one line of text: a fixed mark followed by the
// base64 of a fresh nonce, the cipher text and its tag, so a settings file
// that holds it stays a plain text file. A line without the mark is a value
// an older version kept in clear; it is read as it stands.

#include <QString>

#include <optional>

namespace corvane::usersecret {

// The key file in the per-user folder.
QString keyPath();

// The protected form of text (the empty text stays empty). Throws
// corvane::Error when the key cannot be read or made (no per-user folder,
// a folder or file that cannot be written: 75, 70, 76; a key file of
// another user or of the wrong size: 70).
QString protect(const QString &text);

// True when stored is in the protected form (carries the mark).
bool isProtected(const QString &stored);

// The value a stored line holds: a clear-text line as it stands, a
// protected one turned back. Nothing when a protected line cannot be turned
// back (no key, another user's key, a damaged or altered line).
std::optional<QString> unprotect(const QString &stored);

} // namespace corvane::usersecret
