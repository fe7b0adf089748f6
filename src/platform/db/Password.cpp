// SPDX-License-Identifier: GPL-3.0-or-later
// Database passwords: the file keeps a salted PBKDF2-HMAC-SHA256 digest, never
// the password. This keeps people out through this program; the file itself
// is not encrypted.
#include "platform/db/DatabaseImpl.h"

#include "platform/core/Pbkdf2.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace dao::detail {

namespace {

// Makes a salted digest of a database password, checks a password against one and keeps it as a
// row in corvane_meta. The digest text carries its own salt and iteration count, so
// passwordMatches needs nothing but that text and the password. This count therefore applies to
// new digests only, and changing it leaves stored ones valid. An empty digest means that none is
// stored.
constexpr int kIterations = 60000;

using corvane::crypto::pbkdf2Sha256;

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    return corvane::crypto::sameBytes(a, b);
}

void ensureMeta(Connection &c)
{
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS corvane_meta (key TEXT PRIMARY KEY, value TEXT)"),
           Context::Schema);
}

} // namespace

QString passwordDigest(const QString &password)
{
    // A fresh salt makes two digests of the same password differ, so they can't be compared as
    // text.
    QByteArray salt(16, 0);
    for (auto &b : salt)
        b = char(QRandomGenerator::system()->bounded(256));
    const QByteArray key = pbkdf2Sha256(password.toUtf8(), salt, kIterations);
    // Base64 has no dollar sign, so the text splits back into exactly four parts; the 16 bytes of
    // salt take 24 characters.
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
    // toInt gives 0 for text that is no number, which is refused here; the upper limit bounds the
    // work a stored digest can ask for.
    if (iterations < 1 || iterations > corvane::crypto::kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    return constantTimeEqual(pbkdf2Sha256(password.toUtf8(), salt, iterations), want);
}

QString storedPasswordDigest(Connection &c)
{
    // Preparing a SELECT on a missing table fails, so the catalogue is asked first, and reading
    // does not create corvane_meta.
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
