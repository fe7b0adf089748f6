// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NewCatalogue.h"

#include "platform/core/Error.h"
#include "platform/db/Dao.h"
#include "platform/db/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

NewCatalogue::NewCatalogue(const QString &catalogueFolder) : m_folder(catalogueFolder) {}

NewCatalogue::NameCheck NewCatalogue::check(const QString &typed) const
{
    if (typed.trimmed().isEmpty())
        return NameCheck::Empty;
    // Counts the characters as typed, so leading and trailing blanks use up the limit too.
    if (typed.size() > kMaxNameLength)
        return NameCheck::TooLong;
    // Must come before the test for an existing file: pathFor joins the name to the folder
    // unchecked, and "../x" would lead out of it. Two dots are refused anywhere, even in "a..b".
    if (typed.contains(QLatin1Char('/')) || typed.contains(QLatin1Char('\\')) || typed.contains(QStringLiteral("..")))
        return NameCheck::Unsafe;
    for (const QChar c : typed) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return NameCheck::Unsafe;
    }
    if (QFileInfo::exists(pathFor(typed)))
        return NameCheck::Exists;
    return NameCheck::Ok;
}

QString NewCatalogue::pathFor(const QString &typed) const
{
    return QDir(m_folder).filePath(typed + QStringLiteral(".mdb"));
}

void NewCatalogue::probeCreatable(const QString &path)
{
    QFile f(path);
    // NewOnly makes the open fail when the file exists, so the probe can neither empty nor delete
    // a file that was there before.
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
        // The missing folder is tested first, so it gets its own number whatever error the open
        // gave.
        const int number = !QFileInfo(QFileInfo(path).absolutePath()).isDir() ? err::PathNotFound
                           : f.error() == QFileDevice::PermissionsError      ? err::PermissionDenied
                                                                             : err::PathFileAccessError;
        throw Error(number, f.errorString(), QStringLiteral("frmNewDB"));
    }
    f.close();
    f.remove();
}

// The path must be the fresh copy, never the catalogue itself, since any failure, even a refused
// password, deletes the file.
void NewCatalogue::emptySongs(const QString &path, const QString &password)
{
    try {
        const QString connect = password.isEmpty() ? QString() : QStringLiteral(";pwd=") + password;
        // Declared inside the try block, so unwinding releases this handle before the handler
        // deletes the file.
        auto db = dao::Database::open(path, connect);
        db->execute(QStringLiteral("DELETE * FROM MUSIC"));
        db->close();
    } catch (...) {
        // Never leave a full copy under the name of a blank one.
        QFile::remove(path);
        dao::removeJournalFiles(path);
        throw;
    }
}

void NewCatalogue::makeFullCopy(const QString &catalogue, const QString &path)
{
    dao::copyDatabaseFile(catalogue, path);
}

void NewCatalogue::createWithId(const QString &path)
{
    auto db = dao::Database::create(path);
    dao::FieldInfo id;
    id.name = QStringLiteral("ID");
    id.type = dao::dbText;
    id.size = 15;
    db->createTable(QStringLiteral("MUSIC"), {id});
    // Closed here, so the new file is ready to be opened when the call returns.
    db->close();
}

} // namespace corvane
