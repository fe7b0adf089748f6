// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/CatalogueImport.h"

#include "platform/core/DateText.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace corvane::importers {

// Recognises files that must not be opened as catalogues, compares two catalogues and copies songs
// between them, without a window. The functions share no state: they answer by return value or
// throw an Error carrying a database error number. copySongs runs checkSourceSongs itself, but
// checkSourceIsTable and the comparison of categories are left to its caller. compareCategories
// works by position, so both its lists should come from sortedCategories.
ListingDatabase listingDatabaseOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    if (name == QLatin1String("rpmfull.mdb"))
        return ListingDatabase::Rpm;
    if (name == QLatin1String("erg.mdb"))
        return ListingDatabase::Erg;
    if (name == QLatin1String("mms.mdb"))
        return ListingDatabase::Mms;
    return ListingDatabase::None;
}

QString listingRefusal(ListingDatabase which)
{
    // Every value other than Rpm and Erg gives "MMS", None included, so call this only for a
    // recognised listing database.
    const char *service = which == ListingDatabase::Rpm ? "RPM" : which == ListingDatabase::Erg ? "ERG" : "MMS";
    return QStringLiteral("You can't open the %1 file directly. Choose another file or go to add/import menu on the "
                          "main startup page and choose import %1")
        .arg(QLatin1String(service));
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ra = QFileInfo(a).canonicalFilePath();
    const QString rb = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath is empty for a missing file; without this test two missing files would
    // count as the same one.
    if (ra.isEmpty() || rb.isEmpty())
        return false;
    if (ra == rb)
        return true;
    // Hard links keep different canonical paths, so the file itself is compared. The inode number
    // is unique only within one device, hence both fields.
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(ra).constData(), &sa) != 0 || ::stat(QFile::encodeName(rb).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void checkSourceIsTable(const dao::Database &source)
{
    const dao::Database::TableKind kind = source.tableKind(QStringLiteral("MUSIC"));
    if (kind == dao::Database::TableKind::View || kind == dao::Database::TableKind::Virtual)
        throw Error(dao::jeterr::UnrecognizedFormat,
                    QStringLiteral("Unrecognized database format '%1': its MUSIC is a view or a virtual table, "
                                   "not a table of songs.")
                        .arg(source.name()),
                    source.name());
}

QStringList sortedCategories(const dao::TableDefInfo &table)
{
    QStringList names;
    for (const dao::FieldInfo &f : table.fields)
        names.append(f.name);
    // Names that differ only in letter case count as equal here and keep their order in the table.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &x, const QString &y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
    return names;
}

CategoryCheck compareCategories(const QStringList &current, const QStringList &chosen)
{
    // Tested first, which also keeps the index below within both lists.
    if (current.size() != chosen.size())
        return CategoryCheck::CountDiffers;
    // Letter case counts here, unlike in the sorting: "Artist" and "artist" take the same place in
    // their lists but give NamesDiffer.
    for (qsizetype i = 0; i < current.size(); ++i)
        if (current.at(i) != chosen.at(i))
            return CategoryCheck::NamesDiffer;
    return CategoryCheck::Same;
}

QString copyingCaption()
{
    return QStringLiteral("Importing ") + datetext::longTime(services().clock->now().time());
}

void checkSourceSongs(dao::Database &source)
{
    const dao::TableDefInfo music = source.tableDef(QStringLiteral("MUSIC"));
    if (music.indexOf(QStringLiteral("id")) >= 0 || music.indexOf(QStringLiteral("ID#")) >= 0)
        return;
    // Tells whether there is a song without counting them: a range from 1 to 1 holds one, while a
    // last below first means an empty table, which passes even without an ID.
    const dao::Database::RowIdRange rows = source.rowIdRange(QStringLiteral("MUSIC"));
    if (rows.last >= rows.first) // a song, and no ID to read from it
        throw Error(dao::jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."),
                    QStringLiteral("id"));
}

long long copySongs(dao::Database &dest, dao::Database &source, Progress &progress)
{
    // Opened before the check and the copy, so an exception from either leaves without the commit
    // and dest stays as it was.
    dao::Transaction transaction(dest);
    checkSourceSongs(source);
    QElapsedTimer shown;
    const long long copied =
        dest.appendFrom(source, QStringLiteral("MUSIC"), QStringLiteral("MUSIC"), [&](long long appended) {
            // The timer is not valid before its first start, so the first call reports at once.
            // Later calls return until kBreatheMs has passed, which keeps the caption and the
            // events from slowing the copy.
            if (shown.isValid() && shown.elapsed() < Progress::kBreatheMs)
                return;
            progress.setStep(copyingCaption());
            progress.setCount(appended);
            progress.events();
            // Restarted after the events, so the time they took does not count towards the next
            // pause.
            shown.start();
        });
    transaction.commit();
    return copied;
}

} // namespace corvane::importers
