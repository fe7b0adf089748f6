// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShippedFiles.h"
#include "app/Welcome.h"
#include "app/frmMusic.h"
#include "platform/core/Services.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RealServices.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ollinar"));
    // The program ends through its own menus or when its last window is
    // unloaded, never because Qt saw the last visible window close while
    // another is hidden or about to be shown.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString settingsProblem = corvane::installRealServices(QCoreApplication::applicationDirPath());
    if (!settingsProblem.isEmpty()) {
        corvane::services().dialogs->msgBox(settingsProblem);
        if (!corvane::services().settings)
            return 1;
    }
    corvane::frmMusic::registerAsMainWindow();
    corvane::Forms::setLastUnloadedHandler([] {
        // Ends once the running handler is done, unless a window was loaded
        // meanwhile.
        QTimer::singleShot(0, [] {
            if (corvane::Forms::loaded().isEmpty())
                corvane::services().programEnd->end();
        });
    });
    corvane::ensureShippedFiles();
    corvane::Forms::show<corvane::Welcome>();
    if (corvane::Forms::loaded().isEmpty())
        return 0;
    return app.exec();
}
