// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/AudioMenu.h"

#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/PermissionFlags.h"
#include "audio/FDiscID.h"
#include "audio/frmMP3.h"
#include "platform/core/Services.h"
#include "platform/ui/Forms.h"

namespace corvane::audio {

namespace {

// The note before a lookup; false on Cancel.
bool explained(const QString &note)
{
    // Anything but OK counts as a refusal, so closing the note in another way does not open the CD
    // window.
    return services().dialogs->msgBox(note, Buttons::OKCancel) == Answer::OK;
}

} // namespace

// Ties the four menu names to their handlers. The lambdas capture this, so the AudioMenu object
// has to outlive the wiring.
void AudioMenu::wire(MenuWiring &m)
{
    m.on("mnuImportConnectDB", [this] { mnuImportConnectDB_Click(); });
    m.on("mnuAddManGet", [this] { mnuAddManGet_Click(); });
    m.on("mnuAddManual2", [this] { mnuAddManual2_Click(); });
    m.on("mnuAddMP3", [this] { mnuAddMP3_Click(); });
}

void AudioMenu::mnuAddMP3_Click()
{
    // The main window is hidden only when show reports success; otherwise the user would be left
    // with no window at all.
    if (Forms::show<frmMP3>())
        mainWindow().hideWindow();
}

void AudioMenu::mnuImportConnectDB_Click()
{
    // An Error from opening the CD window is reported here and goes no further than this menu
    // item.
    try {
        openCdWindow();
    } catch (const Error &e) {
        reportError(QStringLiteral("frmmusic.mnuimportconnect.click"), e, 0, QStringLiteral("-"));
    }
}

void AudioMenu::mnuAddManGet_Click()
{
    // The permission is tested before the note, so a user without the import right never reads
    // instructions for a window that will not open.
    if (!permissions::allowed(permissions::Command::Import))
        return;
    if (explained(QStringLiteral(
            "On the next screen after this you can click on the MANUAL LOOKUP button in the top middle of the "
            "screen to lookup albums by putting in an artist and a single song from that album and the program "
            "will then go get the matching albums from the CDDB internet database and allow you to select one to "
            "import track listings into your database.")))
        openCdWindow();
}

void AudioMenu::mnuAddManual2_Click()
{
    if (!permissions::allowed(permissions::Command::Import))
        return;
    // Only the wording differs from mnuAddManGet_Click; after OK both open the same CD window,
    // where the lookup itself is started by its button.
    if (explained(QStringLiteral(
            "On the next screen after this you can get the album data of a CD you do not have at hand: click on "
            "the MANUAL LOOKUP button in the top middle of the screen and put in the artist and a single song "
            "from that album, and the program will get the matching albums from the CDDB internet database.")))
        openCdWindow();
}

} // namespace corvane::audio
