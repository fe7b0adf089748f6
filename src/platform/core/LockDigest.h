// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The protected form in which the control-lock file keeps its password: a
// salted, slow one-way digest (PBKDF2 with HMAC-SHA-256) of the password with
// blanks trimmed and in lower case, since unlocking ignores both. The stored
// text carries its own scheme, iteration count and salt, so a later change of
// the cost still reads older files. A stored value that is not in this form
// is the clear-text password an older installation left: it is still
// accepted (compared the same way) until the next lock replaces it.
//
// Used by the main window's load (which only needs to know that a lock is
// on) and by the lock item, which writes and checks the password.

#include <QString>

namespace corvane::lockdigest {

// The line to store for a newly chosen password.
QString protect(const QString &password);

// True when `stored` is a digest written by protect(), false for legacy text.
bool isProtected(const QString &stored);

// Whether the typed password opens the lock held as `stored` (digest or
// legacy clear text); letter case and surrounding blanks do not count.
bool matches(const QString &stored, const QString &typed);

} // namespace corvane::lockdigest
