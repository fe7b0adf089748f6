// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/UserSecret.h"

#include "platform/core/Error.h"
#include "platform/core/Services.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::usersecret {

namespace {

// Turns a text into a marked Base64 string sealed with AES-256-GCM and back, under a random key
// kept in a file in the user's folder. protect() makes that key file when there is none;
// unprotect() only reads an existing one and gives nullopt when a marked value cannot be opened.
// Both rely on the same layout of nonce, ciphertext and tag and on the same context, so changing
// these, or losing the key file, leaves earlier values unreadable.
const QLatin1String kMark("{CORVANE-PROTECTED-1}");
const QByteArray kContext("CORVANE protected value 1");
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

// The key, wiped when it goes.
class Key {
public:
    Key() : m_bytes(kKeySize, '\0') { }
    ~Key() { OPENSSL_cleanse(m_bytes.data(), size_t(m_bytes.size())); }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    unsigned char *data() { return reinterpret_cast<unsigned char *>(m_bytes.data()); }

private:
    QByteArray m_bytes;
};

struct CtxFree {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

Error keyError(int number, const QString &what)
{
    return Error(number, runtimeErrorText(number), what);
}

QString folder()
{
    return services().userFolder;
}

// Closes a descriptor when it goes.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads the key from an open key file: a regular file of this user,
// exactly kKeySize bytes, made private when others may read it.
bool readKey(int fd, Key &key, bool &foreign)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_uid != ::geteuid()) {
        foreign = true;
        return false;
    }
    // The mask picks the group and other bits: 0644 & 077 is 044, so the file is set to 0600,
    // while 0600 itself gives 0 and is left alone.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return false;
    if (st.st_size != kKeySize)
        return false;
    int done = 0;
    while (done < kKeySize) {
        const ssize_t n = ::read(fd, key.data() + done, size_t(kKeySize - done));
        if (n < 0 && errno == EINTR)
            continue;
        // An interrupted read was retried above; 0 here means the file ended before the whole key
        // was read, which counts as failure.
        if (n <= 0)
            return false;
        done += int(n);
    }
    return true;
}

// The key of an existing key file; false when there is none or it cannot
// be used.
bool existingKey(Key &key, bool &foreign)
{
    if (folder().isEmpty())
        return false;
    // Without blocking: a pipe under the key's name would wait for a writer
    // (readKey refuses anything but a regular file).
    Fd f{::open(QFile::encodeName(keyPath()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
    return f.fd >= 0 && readKey(f.fd, key, foreign);
}

// Makes the key file: a new random key written into a private file beside
// it, then linked under its name, so a key file never exists half written
// and a key another process made at the same moment wins.
void makeKey()
{
    const QString dir = folder();
    if (dir.isEmpty())
        throw keyError(err::PathFileAccessError, QStringLiteral("no per-user folder"));
    if (!QDir().mkpath(dir))
        throw keyError(err::PathNotFound, dir);
    ::chmod(QFile::encodeName(dir).constData(), S_IRWXU);
    Key fresh;
    if (RAND_bytes(fresh.data(), kKeySize) != 1)
        throw keyError(err::InternalError, QStringLiteral("no random numbers"));
    // The temporary file sits in the key's own folder because link() cannot cross file systems.
    const QByteArray temp = QFile::encodeName(QDir(dir).filePath(QStringLiteral(".protect.key.XXXXXX")));
    QByteArray name = temp;
    Fd f{::mkostemp(name.data(), O_CLOEXEC)};
    if (f.fd < 0)
        throw keyError(err::PathFileAccessError, dir);
    const auto drop = [&name] { ::unlink(name.constData()); };
    // A short write counts as failure, and fsync comes before the link so that the final name is
    // given only to contents already flushed.
    if (::fchmod(f.fd, S_IRUSR | S_IWUSR) != 0 || ::write(f.fd, fresh.data(), kKeySize) != kKeySize
        || ::fsync(f.fd) != 0) {
        drop();
        throw keyError(err::PathFileAccessError, dir);
    }
    // Unlike rename(), link() refuses to replace an existing name, so EEXIST means another
    // process's key is in place, and keyForWriting() reads that one.
    const int linked = ::link(name.constData(), QFile::encodeName(keyPath()).constData());
    // Saved before drop(), whose unlink() may change errno.
    const int linkErrno = errno;
    drop();
    if (linked != 0 && linkErrno != EEXIST)
        throw keyError(err::PathFileAccessError, keyPath());
}

// The key, made first when there is none.
void keyForWriting(Key &key)
{
    bool foreign = false;
    if (existingKey(key, foreign))
        return;
    // A key file that exists but cannot be used ends in an error, since a different key could not
    // open values sealed earlier.
    if (foreign || QFile::exists(keyPath()))
        throw keyError(err::PermissionDenied, keyPath());
    makeKey();
    // The key is taken from the file, not from makeKey(), because another process's key may have
    // won.
    if (!existingKey(key, foreign))
        throw keyError(err::PermissionDenied, keyPath());
}

const unsigned char *bytes(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

unsigned char *bytes(QByteArray &b)
{
    return reinterpret_cast<unsigned char *>(b.data());
}

} // namespace

QString keyPath()
{
    return folder().isEmpty() ? QString() : QDir(folder()).filePath(QStringLiteral("protect.key"));
}

bool isProtected(const QString &stored)
{
    return stored.startsWith(kMark);
}

QString protect(const QString &text)
{
    // Empty text stays empty and needs no key file.
    if (text.isEmpty())
        return {};
    Key key;
    keyForWriting(key);
    const QByteArray plain = text.toUtf8();
    QByteArray nonce(kNonceSize, '\0');
    QByteArray sealed(plain.size(), '\0');
    QByteArray tag(kTagSize, '\0');
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    // The && chain keeps the order OpenSSL needs: cipher, nonce length, key and nonce, context (a
    // null output marks it as authenticated only), text, final step, tag. The nonce is new on each
    // call, because GCM must not use one twice under the same key.
    const bool ok = ctx && RAND_bytes(bytes(nonce), kNonceSize) == 1
                    && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
                    && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), bytes(nonce)) == 1
                    && EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(kContext), int(kContext.size())) == 1
                    && EVP_EncryptUpdate(ctx.get(), bytes(sealed), &len, bytes(plain), int(plain.size())) == 1
                    && (total = len, EVP_EncryptFinal_ex(ctx.get(), bytes(sealed) + total, &len) == 1)
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    if (!ok)
        throw keyError(err::InternalError, QStringLiteral("protecting a value"));
    // A text of 5 UTF-8 bytes gives 12 + 5 + 16 = 33 bytes, hence 44 Base64 characters after the
    // mark.
    return kMark + QString::fromLatin1((nonce + sealed + tag).toBase64());
}

std::optional<QString> unprotect(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kMark.size()).trimmed().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // Malformed Base64 decodes to an empty array and is caught here too; from 28 bytes up, the
    // ciphertext length below cannot go negative.
    if (raw.size() < kNonceSize + kTagSize)
        return std::nullopt;
    Key key;
    bool foreign = false;
    if (!existingKey(key, foreign))
        return std::nullopt;
    const QByteArray nonce = raw.left(kNonceSize);
    const QByteArray sealed = raw.mid(kNonceSize, raw.size() - kNonceSize - kTagSize);
    QByteArray tag = raw.right(kTagSize);
    QByteArray plain(sealed.size(), '\0');
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // plain is filled before the tag is checked; only EVP_DecryptFinal_ex compares it, so nothing
    // from plain may be used until ok is true.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
                    && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), bytes(nonce)) == 1
                    && EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(kContext), int(kContext.size())) == 1
                    && EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(sealed), int(sealed.size())) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
                    && EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + len, &len) == 1;
    if (!ok)
        return std::nullopt;
    const QString text = QString::fromUtf8(plain);
    // text is a separate UTF-16 copy, so wiping plain leaves the result intact.
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return text;
}

} // namespace corvane::usersecret
