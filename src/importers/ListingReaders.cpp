// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/ListingReaders.h"

#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"

#include <QLabel>

namespace corvane::importers {

// Gives the listing readers their common steps: asking for a file, ending a failed read and
// offering a web page at window load. Errors end here as messages: readerFailed closes the window
// for a missing file and leaves it open otherwise, and offerWebPage turns whatever is thrown into
// a message and false.
QString chooseListing(const QString &pattern, const QString &filter)
{
    FileDialogRequest request;
    request.initialDir = services().programFolder;
    request.fileName = pattern;
    request.filter = filter;
    const FileDialogResult chosen = services().dialogs->openFile(request);
    return chosen.cancelled ? QString() : chosen.fileName;
}

void readerFailed(ListingImportForm &window, const QString &name, const Error &e, int line)
{
    window.lblHelp->clear();
    // A listing database that is not there is the engine's "could not find
    // file"; the user is told the same as for a listing text that is not.
    if (e.number() == err::FileNotFound || e.number() == dao::jeterr::FileNotFound) {
        say(QStringLiteral("FILE NOT FOUND or NO FILE SELECTED"));
        // Returns after this, so a missing file does not bring up the program error text as well.
        Forms::unload(&window);
        return;
    }
    say(QStringLiteral("PROGRAM ERROR   ") + name + QStringLiteral(" IMPORT FORM   command2.click  error$=") +
        e.description() + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(line));
}

bool offerWebPage(ListingImportForm &window, const QString &question, const QString &path)
{
    // Declared outside the try so that the handler can still read it: 10 means the question
    // failed, 15 the opening of the page.
    Step at;
    try {
        at = 10;
        if (askYes(question)) {
            at = 15;
            openThroughDesktop(maker::webSite() + path);
        }
        // Answering No counts as success too.
        return true;
    } catch (...) {
        const Error e = currentError();
        say(window.kind().loadError + e.description() + QStringLiteral(" line#=") + blankLed(at.erl()));
        return false;
    }
}

} // namespace corvane::importers
