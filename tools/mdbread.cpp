// SPDX-License-Identifier: GPL-3.0-or-later
// The Access reader: reads one genuine Access file with libmdb and writes
// what it read into a new SQLite file, for the program to check and use. It
// runs as a process of its own, under the limits the program sets, so a
// damaged file that makes libmdb crash or loop costs the program nothing.
//
//   ollinar-mdbread tables|catalogue <access file> <new SQLite file>
//
// The report line goes to standard output: "ok <rows>" or
// "error <number> <text>". Whatever libmdb prints is dropped.
#include "platform/core/Error.h"
#include "platform/db/sources/AccessReader.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace {

void say(int fd, const QByteArray &line)
{
    const QByteArray out = line + '\n';
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(fd, out.constData() + done, size_t(out.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The report keeps the real standard output; libmdb's own messages
    // (some damaged files make it print without end) go nowhere.
    const int report = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (report < 0 || null < 0 || ::dup2(null, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0)
        return 70;
    ::close(null);
    if (argc != 4 || (std::strcmp(argv[1], "tables") != 0 && std::strcmp(argv[1], "catalogue") != 0)) {
        say(report, "error 5 usage: ollinar-mdbread tables|catalogue <access file> <new SQLite file>");
        return 64;
    }
    const auto kind = std::strcmp(argv[1], "catalogue") == 0 ? dao::sources::AccessCopyKind::Catalogue
                                                             : dao::sources::AccessCopyKind::Tables;
    try {
        const qint64 rows =
            dao::sources::writeAccessCopy(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), kind);
        say(report, "ok " + QByteArray::number(rows));
        return 0;
    } catch (const corvane::Error &e) {
        QString text = e.description();
        text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        say(report, "error " + QByteArray::number(e.number()) + ' ' + text.toUtf8());
        return 1;
    } catch (const std::bad_alloc &) {
        say(report, "error 7 out of memory");
        return 1;
    }
}
