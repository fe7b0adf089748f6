// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/AudioMenu.h"

#include "app/shared/NotAvailable.h"
#include "app/shared/PermissionFlags.h"
#include "platform/core/Services.h"

#include <QAction>

namespace corvane::audio {

void AudioMenu::wire(MenuWiring &m)
{
    m_lookupByArtist = m.item(QStringLiteral("mnuAddManGet"));
    m.on("mnuAddManGet", [this] { mnuAddManGet_Click(); });
}

void AudioMenu::mnuAddManGet_Click()
{
    if (!permissions::allowed(permissions::Command::Import))
        return;
    const bool ok =
        services().dialogs->msgBox(
            QStringLiteral("On the next screen after this you can click on the MANUAL LOOKUP button in the top "
                           "middle of the screen to lookup albums by putting in an artist and a single song from "
                           "that album and the program will then go get the matching albums from the CDDB internet "
                           "database and allow you to select one to import track listings into your database."),
            Buttons::OKCancel)
        == Answer::OK;
    if (ok)
        notAvailable(m_lookupByArtist->text());
}

} // namespace corvane::audio
