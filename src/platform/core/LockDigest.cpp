// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/LockDigest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace corvane::lockdigest {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray normalised(const QString &password)
{
    return password.trimmed().toLower().toUtf8();
}

// PBKDF2 (RFC 8018) with HMAC-SHA-256; one block covers the 32-byte key.
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray block = salt;
    block.append(char(0)).append(char(0)).append(char(0)).append(char(1));
    mac.addData(block);
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int b = 0; b < t.size(); ++b)
            t[b] = char(t[b] ^ u[b]);
    }
    return t.left(kKeyBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parse(const QString &stored, Parsed &out)
{
    // "$pbkdf2-sha256$<iterations>$<salt b64>$<key b64>" (no commas, so the
    // line reads back as one item).
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != kScheme)
        return false;
    bool ok = false;
    out.iterations = parts[2].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > 10000000)
        return false;
    out.salt = QByteArray::fromBase64(parts[3].toLatin1());
    out.key = QByteArray::fromBase64(parts[4].toLatin1());
    return !out.salt.isEmpty() && out.key.size() == kKeyBytes;
}

} // namespace

QString protect(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator *rng = QRandomGenerator::system();
    for (int i = 0; i < kSaltBytes; ++i)
        salt[i] = char(rng->bounded(256));
    const QByteArray key = pbkdf2(normalised(password), salt, kIterations);
    return QStringLiteral("$%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool isProtected(const QString &stored)
{
    Parsed p;
    return parse(stored, p);
}

bool matches(const QString &stored, const QString &typed)
{
    Parsed p;
    if (parse(stored, p))
        return sameBytes(pbkdf2(normalised(typed), p.salt, p.iterations), p.key);
    return stored.trimmed().toLower() == typed.trimmed().toLower();
}

} // namespace corvane::lockdigest
