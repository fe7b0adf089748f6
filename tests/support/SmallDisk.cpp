// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SmallDisk.h"

#include "platform/core/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {

namespace {

// The test process forks; the child mounts a tmpfs over a temporary folder, runs the body there
// and sends its lines back through a pipe, which the parent reads to the end before it collects
// the child. A leading "!" in that stream marks a refused mount and becomes the reason for
// skipping. This helper loops because write() may take fewer bytes than asked.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, text);
    ::close(fd);
    return ok;
}

// In the child: a mount namespace of its own (as root, or as the mapped root
// of a new user namespace), then the small file system over the folder.
QByteArray mountSmallDisk(const QByteArray &folder, qint64 bytes)
{
    // Read before unshare: inside a new user namespace without a mapping, these calls no longer
    // give the outer ids.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return "no mount namespace for a test process: " + QByteArray(std::strerror(errno));
        // The kernel refuses an unprivileged process's gid_map until setgroups is denied, so this
        // comes first.
        writeProcFile("/proc/self/setgroups", "deny");
        // For user 1000 the line is "0 1000 1": root inside stands for user 1000 outside, for a
        // range of one id.
        if (!writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return "no user mapping: " + QByteArray(std::strerror(errno));
    }
    // The mount stays inside this namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "mounts cannot be made private: " + QByteArray(std::strerror(errno));
    // 64 * 1024 bytes gives "size=65536,mode=0700". tmpfs rounds the size up to whole pages.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, options.constData()) != 0)
        return "no tmpfs: " + QByteArray(std::strerror(errno));
    return {};
}

} // namespace

SmallDiskRun onSmallDisk(qint64 bytes, const std::function<QStringList(const QString &disk)> &body)
{
    SmallDiskRun run;
    // Made before the fork, so both processes know the path. The child leaves by _exit, which runs
    // no destructors, so the parent alone removes the folder.
    QTemporaryDir folder;
    int fds[2];
    if (!folder.isValid() || ::pipe(fds) != 0) {
        run.why = QStringLiteral("no folder or pipe");
        return run;
    }
    const QByteArray native = QFile::encodeName(folder.path());
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const QByteArray refused = mountSmallDisk(native, bytes);
        if (!refused.isEmpty()) {
            writeAll(fds[1], "!" + refused);
            ::_exit(3);
        }
        QStringList lines;
        try {
            lines = body(folder.path());
        } catch (const Error &e) {
            lines << QStringLiteral("uncaught error %1 %2").arg(e.number()).arg(e.description());
        } catch (const std::exception &e) {
            lines << QStringLiteral("uncaught exception %1").arg(QString::fromUtf8(e.what()));
        }
        writeAll(fds[1], lines.join(QLatin1Char('\n')).toUtf8());
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buffer[4096];
    ssize_t n;
    // Reading ends when the child's write end closes. Waiting for the child first could hang both,
    // as a child with much output blocks on a full pipe.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The body's first line must therefore not begin with "!".
    if (out.startsWith('!')) {
        run.why = QString::fromUtf8(out.mid(1));
        return run;
    }
    run.available = true;
    // The number shown is the raw wait status: exit code 1 reads as 256, a kill by signal 9 as 9.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.lines << QStringLiteral("the disk's process ended with status %1").arg(status);
        return run;
    }
    // Empty lines are lost on the way: {"a", "", "b"} arrives as {"a", "b"}.
    run.lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

void fillUp(const QString &disk, const QString &name)
{
    QFile f(QDir(disk).filePath(name));
    // Unbuffered, so that a full disk shows in the result of the write itself and not at a later
    // flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size()) {
    }
    // The last bytes of the last page.
    while (f.write("f", 1) == 1) {
    }
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace corvane::test
