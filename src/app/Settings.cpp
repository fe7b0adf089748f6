// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "platform/core/DateText.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"

#include <QDir>

#include <optional>

namespace corvane {

// Holds the run-wide choice of catalogue and fills the settings array that is reached through
// state(). The load is a retry loop whose normal exit is the pass that finds a stored name, so a
// first start writes its values and then reads them back within the same call. Whichever source
// supplies slot 31, it goes to setDbfile at once, which keeps dbfile and dbbase in step with the
// array.
void setDbfile(const QString &name)
{
    AppState &s = state();
    s.dbfile = name;
    // In "music.mdb" the match is at 5, so dbbase becomes "music"; a name that begins with ".mdb"
    // matches at 0 and gives an empty dbbase.
    const qsizetype at = name.indexOf(QStringLiteral(".mdb"));
    if (at >= 0)
        s.dbbase = name.left(at);
}

QString GetDateFormat()
{
    const QString pattern = services().shortDatePattern;
    return pattern.isEmpty() ? QStringLiteral("DD/MM/YYYY") : pattern;
}

namespace {

// Items of corvane.ini, or nothing when it cannot be opened for any reason.
std::optional<textfile::ItemReader> openIni()
{
    try {
        return textfile::ItemReader::fromFile(programFile(QStringLiteral("corvane.ini")));
    } catch (const Error &) {
        return std::nullopt;
    }
}

} // namespace

void getini()
{
    AppState &s = state();
    SettingsStore &store = *services().settings;
    const QString folder = services().programFolder;
    Step at;
    try {
        for (int passes = 0;;) {
            const QString name = store.get(QStringLiteral("Name"));
            if (!name.isEmpty()) {
                s.ini[31] = store.get(QStringLiteral("CurrentDatabaseName"), name);
                s.ini[32] = store.get(QStringLiteral("FieldUpdateDate"), name);
                s.ini[99] = store.get(QStringLiteral("CurrentDatabasePath"), name);
                setDbfile(s.ini[31]);
                return;
            }

            if (auto ini = openIni()) {
                // Slots count from 1, so the file never fills slot 0. Item 201 raises the
                // subscript error, which leaves the loop for the outer catch before this pass
                // writes anything to the store.
                for (int k = 1; !ini->atEnd(); ++k) {
                    const QString item = ini->next();
                    if (k > 200)
                        throw runtimeError(err::SubscriptOutOfRange);
                    s.ini[k] = item;
                }
                if (s.ini[31].isEmpty())
                    s.ini[31] = QStringLiteral("music.mdb");
                if (s.ini[99].trimmed().isEmpty())
                    s.ini[99] = folder;
                setDbfile(s.ini[31]);
            } else {
                s.ini[31] = QStringLiteral("music.mdb");
                // Also the current catalogue, so a store that keeps nothing
                // still leaves a catalogue name.
                setDbfile(s.ini[31]);
            }

            // A non-empty Name is what sends the next pass, and every later start, into the
            // reading branch above.
            store.set(QStringLiteral("Name"), QStringLiteral("CORVANE"));
            store.set(QStringLiteral("AppPath"), folder);
            store.set(QStringLiteral("CurrentDatabaseName"), s.ini[31]);
            store.set(QStringLiteral("CurrentDatabasePath"), s.ini[99]);

            // A store that keeps its values ends on the next pass.
            if (++passes > 5) {
                services().dialogs->msgBox(QStringLiteral("error accessing registry entries "));
                return;
            }
        }
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("welcome.getini"), e, at, QStringLiteral("-"));
    }
}

} // namespace corvane
