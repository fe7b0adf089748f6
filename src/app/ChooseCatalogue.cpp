// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChooseCatalogue.h"

#include "app/shared/AppState.h"
#include "platform/core/Services.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace {

// Lets the user pick a catalogue file and makes it the current one, in the application state and
// in the settings store. chooseCatalogueFile loops over the dialog, checks the answer, splits it
// into folder and name, and then calls saveCurrent. The state slots must be filled before that
// call, since saveCurrent copies whatever they hold at that moment.
void saveCurrent()
{
    const AppState &s = state();
    services().settings->set(QStringLiteral("CurrentDatabaseName"), s.ini[31]);
    services().settings->set(QStringLiteral("CurrentDatabasePath"), s.ini[99]);
}

} // namespace

CatalogueChoice chooseCatalogueFile(bool endOnCancel)
{
    AppState &s = state();
    for (;;) {
        FileDialogRequest req;
        req.initialDir = s.ini[99].isEmpty() ? services().programFolder : s.ini[99];
        req.filter = QStringLiteral("CORVANE Database (*.mdb)|*.mdb");
        req.defaultExt = QStringLiteral("mdb");
        const FileDialogResult chosen = services().dialogs->openFile(req);
        if (chosen.cancelled || chosen.fileName.isEmpty()) {
            if (!endOnCancel)
                return CatalogueChoice::Kept;
            // Only the name is emptied; the folder in slot 99 stays and is stored again with it.
            s.ini[31].clear();
            saveCurrent();
            services().programEnd->end();
        }
        // Native separators are needed by the split below, which searches for QDir::separator().
        const QString path = QDir::toNativeSeparators(chosen.fileName);
        if (!path.toLower().contains(QStringLiteral(".mdb"))) {
            services().dialogs->msgBox(QStringLiteral("it needs to be a file that ends in .mdb or is labeled as "
                                                      "Microsoft Access Database. Please select a different file"));
            // Unlike a refused name, this answer ends the loop; state and settings are still
            // unchanged here.
            return CatalogueChoice::Kept;
        }
        // The bare name in lower case is compared, so the refusal holds in whichever folder the
        // file lies.
        const QString name = QFileInfo(path).fileName().toLower();
        const char *refused = name == QStringLiteral("rpmfull.mdb") ? "RPM"
                              : name == QStringLiteral("erg.mdb")   ? "ERG"
                              : name == QStringLiteral("mms.mdb")   ? "MMS"
                                                                    : nullptr;
        if (refused) {
            services().dialogs->msgBox(QStringLiteral("You can't open the ") + QString::fromLatin1(refused)
                                       + QStringLiteral(" file directly. Choose another file"));
            continue;
        }
        // With "C:\Music\party.mdb" the cut is 8: slot 99 becomes "C:\Music", dbfile "party.mdb"
        // and dbbase "party". Without a separator the folder slot keeps its old value.
        const int cut = path.lastIndexOf(QDir::separator());
        if (cut >= 0) {
            s.ini[99] = path.left(cut);
            s.dbfile = path.mid(cut + 1);
        } else {
            s.dbfile = path;
        }
        s.dbbase = s.dbfile.left(s.dbfile.size() - 4);
        s.ini[31] = s.dbfile;
        saveCurrent();
        if (s.ini[31].isEmpty())
            services().programEnd->end();
        return CatalogueChoice::Chosen;
    }
}

} // namespace corvane
