// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/LockDigest.h"

#include "platform/core/Pbkdf2.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace corvane::lockdigest {

namespace {

// Turns a lock password into one line of text and later checks typed passwords against it.
// protect() derives a key from the password and a fresh random salt, then writes scheme, count,
// salt and key; parse() splits such a line again for isProtected() and matches(). Writing and
// checking both go through normalised(), so changing it could make existing digests stop matching.
const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Applies to new digests only, as matches() uses the count stored in the line. It must not exceed
// crypto::kMaxIterations, or parse() would reject what protect() writes.
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray normalised(const QString &password)
{
    return password.trimmed().toLower().toUtf8();
}

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    return crypto::pbkdf2Sha256(password, salt, iterations).left(kKeyBytes);
}

using crypto::sameBytes;

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// out may be partly filled when this returns false, so use it only after true.
bool parse(const QString &stored, Parsed &out)
{
    // "$pbkdf2-sha256$<iterations>$<salt b64>$<key b64>" (no commas, so the
    // line reads back as one item).
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    // The leading '$' yields an empty first part, so a valid line splits into five, not four.
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != kScheme)
        return false;
    bool ok = false;
    out.iterations = parts[2].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > crypto::kMaxIterations)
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
