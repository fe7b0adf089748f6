// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Services.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RealServices.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program ends through its own menus or when its last window is
    // unloaded, never because Qt saw the last visible window close while
    // another is hidden or about to be shown.
    QApplication::setQuitOnLastWindowClosed(false);
    corvane::installRealServices(QCoreApplication::applicationDirPath());
    corvane::Forms::setLastUnloadedHandler([] {
        // Ends once the running handler is done, as long as no window was
        // loaded meanwhile.
        QTimer::singleShot(0, [] {
            if (corvane::Forms::loaded().isEmpty())
                corvane::services().programEnd->end();
        });
    });
    return 0;
}
