// SPDX-License-Identifier: GPL-3.0-or-later
// Database passwords: the file keeps a salted PBKDF2-HMAC-SHA256 digest, never
// the password. This keeps people out through this program; the file itself
// is not encrypted.
#include "platform/db/DatabaseImpl.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace dao::detail {

namespace {

constexpr int kIterations = 60000;

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < out.size(); ++k)
            out[k] = char(out[k] ^ u[k]);
    }
    return out;
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

void ensureMeta(Connection &c)
{
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS corvane_meta (key TEXT PRIMARY KEY, value TEXT)"),
           Context::Schema);
}

} // namespace

QString passwordDigest(const QString &password)
{
    QByteArray salt(16, 0);
    for (auto &b : salt)
        b = char(QRandomGenerator::system()->bounded(256));
    const QByteArray key = pbkdf2(password.toUtf8(), salt, kIterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool passwordMatches(const QString &digest, const QString &password)
{
    const QStringList parts = digest.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    const int iterations = parts[1].toInt();
    if (iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    return constantTimeEqual(pbkdf2(password.toUtf8(), salt, iterations), want);
}

QString storedPasswordDigest(Connection &c)
{
    Statement t = c.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='corvane_meta'"),
                            Context::Schema);
    if (!t.step())
        return {};
    Statement s = c.prepare(QStringLiteral("SELECT value FROM corvane_meta WHERE key='password'"), Context::Schema);
    return s.step() ? s.value(0).toString() : QString();
}

void storePasswordDigest(Connection &c, const QString &digest)
{
    ensureMeta(c);
    if (digest.isEmpty()) {
        c.exec(QStringLiteral("DELETE FROM corvane_meta WHERE key='password'"), Context::Schema);
        return;
    }
    Statement s = c.prepare(QStringLiteral("INSERT OR REPLACE INTO corvane_meta (key, value) VALUES ('password', ?)"),
                            Context::Schema);
    s.bind(1, digest);
    s.run();
}

} // namespace dao::detail
