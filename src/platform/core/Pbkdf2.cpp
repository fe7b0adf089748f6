// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Pbkdf2.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace corvane::crypto {

// Stretches a password and salt into a 32-byte key by chaining HMAC-SHA-256 rounds and XORing
// their results; sameBytes() compares such keys.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The length is given because the bytes begin with zeros, at which a plain C string would end.
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    // Starts at 1 because the first round is done above; reset() keeps the password as the key.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < out.size(); ++k)
            out[k] = char(out[k] ^ u[k]);
    }
    return out;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace corvane::crypto
