// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/UserSecret.h"

#include "platform/core/Services.h"
#include "support/Deadline.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using namespace corvane::test;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST_F(CorvaneTest, ProtectedValuesComeBackAndNeverHoldTheText)
{
    const QString texts[] = {QStringLiteral("s3cret"), QStringLiteral("pässwörd, with \"quotes\" and ; ="),
                             QString(4000, u'x')};
    for (const QString &text : texts) {
        const QString stored = usersecret::protect(text);
        EXPECT_TRUE(usersecret::isProtected(stored));
        EXPECT_FALSE(stored.contains(text.left(6)));
        EXPECT_FALSE(stored.contains(u'\n') || stored.contains(u'\r') || stored.contains(u','));
        EXPECT_EQ(usersecret::unprotect(stored), text);
        // A fresh nonce every time.
        EXPECT_NE(usersecret::protect(text), stored);
    }
    EXPECT_EQ(usersecret::protect(QString()), QString());
}

TEST_F(CorvaneTest, TheKeyIsThisUsersOwnOutsideTheProgramFolder)
{
    usersecret::protect(QStringLiteral("x"));
    const QString key = usersecret::keyPath();
    EXPECT_TRUE(key.startsWith(env.userFolder()));
    EXPECT_FALSE(key.startsWith(env.folder()));
    EXPECT_EQ(QFileInfo(key).size(), 32);
    EXPECT_EQ(modeOf(key), mode_t(0600));
    EXPECT_EQ(modeOf(env.userFolder()), mode_t(0700));
    // Nothing else is left in the folder (no half-made key).
    EXPECT_EQ(QDir(env.userFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"protect.key"});

    // A key file others may read is made private before it is used again.
    ::chmod(QFile::encodeName(key).constData(), 0644);
    const QString stored = usersecret::protect(QStringLiteral("y"));
    EXPECT_EQ(modeOf(key), mode_t(0600));
    EXPECT_EQ(usersecret::unprotect(stored), QStringLiteral("y"));
}

TEST_F(CorvaneTest, LinesThatCannotBeTurnedBack)
{
    // A clear-text line of an older file reads as it stands.
    EXPECT_FALSE(usersecret::isProtected(QStringLiteral("plainword")));
    EXPECT_EQ(usersecret::unprotect(QStringLiteral("plainword")), QStringLiteral("plainword"));
    EXPECT_EQ(usersecret::unprotect(QString()), QString());

    const QString stored = usersecret::protect(QStringLiteral("s3cret"));
    QString altered = stored;
    altered[altered.size() - 5] = altered[altered.size() - 5] == u'A' ? u'B' : u'A';
    const QString cases[] = {altered, stored.left(stored.size() - 8), stored.left(25), stored + QStringLiteral("!!")};
    for (const QString &c : cases)
        EXPECT_EQ(usersecret::unprotect(c), std::nullopt) << c.toStdString();

    // Another key (the key file made anew): the old line is lost, not misread.
    QFile::remove(usersecret::keyPath());
    usersecret::protect(QStringLiteral("other"));
    EXPECT_EQ(usersecret::unprotect(stored), std::nullopt);
    QFile::remove(usersecret::keyPath());
    EXPECT_EQ(usersecret::unprotect(stored), std::nullopt);
}

TEST_F(CorvaneTest, AKeyThatCannotBeUsedIsAnError)
{
    // A key file of the wrong size is never replaced behind the user's back.
    QDir().mkpath(env.userFolder());
    QFile f(usersecret::keyPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short");
    f.close();
    EXPECT_EQ(errorNumberOf([] { usersecret::protect(QStringLiteral("x")); }), 70);
    EXPECT_EQ(QFileInfo(usersecret::keyPath()).size(), 5);

    // A key file that is a link is never followed, even to a file that
    // holds the very key: a link planted in the user's folder cannot make
    // the program use (or make private) a file of someone else's choosing.
    QFile::remove(usersecret::keyPath());
    const QString stored = usersecret::protect(QStringLiteral("mine"));
    QTemporaryDir elsewhere;
    const QString planted = QDir(elsewhere.path()).filePath(QStringLiteral("planted.key"));
    ASSERT_TRUE(QFile::rename(usersecret::keyPath(), planted));
    ::chmod(QFile::encodeName(planted).constData(), 0644);
    ASSERT_TRUE(QFile::link(planted, usersecret::keyPath()));
    EXPECT_EQ(errorNumberOf([] { usersecret::protect(QStringLiteral("x")); }), 70);
    EXPECT_EQ(usersecret::unprotect(stored), std::nullopt);
    EXPECT_TRUE(QFileInfo(usersecret::keyPath()).isSymLink());
    EXPECT_EQ(modeOf(planted), mode_t(0644));

    // A key file of another user is not used (only root can make one).
    if (::geteuid() == 0) {
        QFile::remove(usersecret::keyPath());
        const QString own = usersecret::protect(QStringLiteral("mine"));
        ASSERT_EQ(::chown(QFile::encodeName(usersecret::keyPath()).constData(), 65534, 65534), 0);
        EXPECT_EQ(errorNumberOf([] { usersecret::protect(QStringLiteral("x")); }), 70);
        EXPECT_EQ(usersecret::unprotect(own), std::nullopt);
        EXPECT_EQ(QFileInfo(usersecret::keyPath()).size(), 32);
    }

    // No per-user folder at all.
    Services s = services();
    s.userFolder.clear();
    installServices(s);
    EXPECT_EQ(usersecret::keyPath(), QString());
    EXPECT_EQ(errorNumberOf([] { usersecret::protect(QStringLiteral("x")); }), 75);
}

// A pipe under the key's name would make the program wait for a writer
// forever; it is a key that cannot be used.
TEST_F(CorvaneTest, AKeyFileThatIsAPipeIsRefusedWithoutWaiting)
{
    QDir().mkpath(env.userFolder());
    ASSERT_EQ(::mkfifo(QFile::encodeName(usersecret::keyPath()).constData(), 0600), 0);
    ASSERT_TRUE(returnsWithin(3000, [] { usersecret::protect(QStringLiteral("x")); }));
    EXPECT_EQ(errorNumberOf([] { usersecret::protect(QStringLiteral("x")); }), 70);
    EXPECT_EQ(usersecret::unprotect(QStringLiteral("{CORVANE-PROTECTED-1}AAAA")), std::nullopt);
}
