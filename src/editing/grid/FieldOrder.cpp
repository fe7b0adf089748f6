// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/grid/FieldOrder.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/OpenCatalog.h"
#include "platform/core/Error.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"

#include <QFile>

namespace corvane::gridedit {

// Derives a catalogue's own file names through AppState, keeps the chosen categories in one of
// those files and puts the table's full category list into run-wide arrays. The names
// readTableCategories returns are the kind of list readChosenCategories checks the file against. A
// refused write or a failed removal leaves as a thrown Error for the caller.
QString fieldOrderFile()
{
    return state().catalogFile(QStringLiteral("_fieldord.txt"));
}

QStringList readTableCategories()
{
    AppState &s = state();
    s.fieldcount = 0;
    auto db = openCatalog(/*readOnly=*/true);
    const dao::TableDefInfo def = db->tableDef(QStringLiteral("MUSIC"));
    db->close();
    QStringList names;
    for (const dao::FieldInfo &f : def.fields) {
        if (s.fieldcount >= AppState::kMaxCategories)
            break; // as the catalogue reader lists them
        // Slots count from 1: the first category goes into fieldname[1], and slot 0 is left alone.
        const int i = ++s.fieldcount;
        s.fieldname[i] = f.name;
        s.fieldsize[i] = QString::number(f.size);
        s.fieldtype[i] = QString::number(f.type);
        names << f.name;
    }
    return names;
}

QStringList readChosenCategories(const QStringList &categories)
{
    const QString path = fieldOrderFile();
    QStringList chosen;
    if (!textfile::exists(path))
        return chosen;
    for (const QString &item : mainfiles::categoryOrder(path)) {
        // With ARTIST, TITLE and ID in the table, a file holding ARTIST, title, ID gives ARTIST
        // alone, because the different case ends the list.
        if (!categories.contains(item))
            break;
        chosen << item;
    }
    return chosen;
}

void writeChosenCategories(const QStringList &chosen)
{
    if (chosen.isEmpty() || chosen.contains(QString()))
        throw Error(5, QStringLiteral("Invalid procedure call or argument"));
    textfile::writeLines(fieldOrderFile(), chosen);
}

void removeCatalogueFile(const QString &suffix)
{
    const QString path = state().catalogFile(suffix);
    if (QFile::exists(path) && !QFile::remove(path))
        throw Error(75, QStringLiteral("Path/File access error"));
}

} // namespace corvane::gridedit
