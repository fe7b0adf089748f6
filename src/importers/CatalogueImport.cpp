// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/CatalogueImport.h"

#include "platform/core/DateText.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace corvane::importers {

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
    const char *service = which == ListingDatabase::Rpm ? "RPM" : which == ListingDatabase::Erg ? "ERG" : "MMS";
    return QStringLiteral("You can't open the %1 file directly. Choose another file or go to add/import menu on the "
                          "main startup page and choose import %1")
        .arg(QLatin1String(service));
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ra = QFileInfo(a).canonicalFilePath();
    const QString rb = QFileInfo(b).canonicalFilePath();
    if (ra.isEmpty() || rb.isEmpty())
        return false;
    if (ra == rb)
        return true;
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(ra).constData(), &sa) != 0 || ::stat(QFile::encodeName(rb).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void checkSourceSongs(const dao::Database &source)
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
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &x, const QString &y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
    return names;
}

CategoryCheck compareCategories(const QStringList &current, const QStringList &chosen)
{
    if (current.size() != chosen.size())
        return CategoryCheck::CountDiffers;
    for (qsizetype i = 0; i < current.size(); ++i)
        if (current.at(i) != chosen.at(i))
            return CategoryCheck::NamesDiffer;
    return CategoryCheck::Same;
}

QString copyingCaption()
{
    return QStringLiteral("Importing ") + datetext::longTime(services().clock->now().time());
}

long long copySongs(dao::Database &dest, dao::Recordset &to, dao::Recordset &from, Progress &progress)
{
    // Each category of the destination and where its value comes from.
    QList<std::pair<int, int>> pairs;
    for (int i = 0; i < to.fieldCount(); ++i) {
        const int j = from.fieldIndex(to.field(i).name);
        if (j < 0)
            throw Error(dao::jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."),
                        to.field(i).name);
        pairs.append({i, j});
    }

    dao::Transaction transaction(dest);
    long long copied = 0;
    QElapsedTimer shown;
    shown.start();
    try {
        for (; !from.eof(); from.moveNext()) {
            if (copied == 0 && from.fieldIndex(QStringLiteral("id")) < 0 && from.fieldIndex(QStringLiteral("ID#")) < 0)
                from.value(QStringLiteral("id")); // no ID category: the engine's 3265
            to.addNew();
            for (const auto &[i, j] : pairs)
                to.setValue(i, from.value(j));
            to.update();
            ++copied;
            if (copied == 1 || shown.elapsed() >= Progress::kBreatheMs) {
                progress.setStep(copyingCaption());
                progress.setCount(copied);
                progress.events();
                shown.restart();
            }
        }
        transaction.commit();
    } catch (...) {
        dao::BatchedWrites::dropOpenRow(to);
        throw; // the transaction rolls back as it goes
    }
    return copied;
}

} // namespace corvane::importers
