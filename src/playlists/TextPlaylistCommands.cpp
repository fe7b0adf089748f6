// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/TextPlaylistCommands.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Forms.h"
#include "playlists/PlaylistFiles.h"
#include "playlists/PlaylistKept.h"
#include "playlists/TextPlaylist.h"

#include <QFile>

#include <cmath>
#include <optional>

namespace corvane::playlists {

// Adds the selected song as a line of the text playlist and manages the settings that shape that
// line. The settings travel from the questions to the settings file and from there into the
// run-wide kept() values, which each addition uses. An empty first category marks the kept values
// as not loaded, so the next addition reads the file, or asks the questions when there is none.
// Clearing therefore has to remove the file and empty the kept categories together. Viewing and
// deleting the playlist go through the shared file helpers and leave the settings alone.
void TextPlaylistCommands::mnuplaylisttext_Click()
{
    // The questions below open dialogs, during which the window can go away. The guard is tested
    // after them, before m_main is used again.
    FormGuard alive(qobject_cast<Form *>(m_main.window()));
    PlaylistKept &k = kept();
    Step at;
    try {
        // Once more after the settings questions, with what they saved.
        for (bool asked = false;;) {
            at = 10;
            // Once loaded, the settings are not read from the file again in this run until they
            // are cleared, so a later edit of the file has no effect before that.
            if (k.textplaylistfields[0].isEmpty()) {
                if (!textfile::exists(textPlaylistSettingsPath())) {
                    // The order of the tests matters: asked stops a second round of questions when
                    // the file is still missing after the first, and alive is tested only after
                    // the dialogs have closed.
                    if (asked || !askSettings(at) || !alive)
                        return;
                    asked = true;
                    continue;
                }
                const TextPlaylistSettings settings = readTextPlaylistSettings();
                k.textplaylistwidth = settings.width;
                k.textplaylistfields = settings.fields;
            }
            break;
        }
        at = 20;
        if (m_main.DBGrid1().row() < 0) {
            say(QStringLiteral("NOTHING SELECTED. Please click in a box in the search grid below to select a song to "
                               "copy to the playlist."));
            return;
        }
        at = 105;
        const dao::Recordset *song = m_main.frmData().recordset();
        if (!song)
            throw runtimeError(err::ObjectVariableNotSet);
        const QString line = textPlaylistLine(*song, k.textplaylistfields, state().fieldcount, k.textplaylistwidth);
        at = 120;
        // This happens when the settings name no category, for example when 0 was the first pick
        // and the file holds only the width, or when the chosen fields are all blank for this
        // song.
        if (line.trimmed().isEmpty()) {
            say(QStringLiteral("Nothing to add to text playlist. CLEAR the playlist settings and try again."));
            return;
        }
        // Each column starts with a blank and is padded to the width, so trimming drops the
        // leading blank and the last column's padding. The blanks between columns stay.
        textfile::appendLines(textPlaylistPath(), {line.trimmed()});
        m_main.DBGrid1().setCaption(QStringLiteral("ADDED TO PLAYLIST ") + line.left(50) + QStringLiteral("..."));
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.mnuplaylistTEXT.click"), e, at, QStringLiteral("-"));
    }
}

// Takes the caller's Step by reference, so a failure in here is reported by mnuplaylisttext_Click
// with the step number reached here (900 to 950).
bool TextPlaylistCommands::askSettings(Step &at)
{
    FormGuard alive(qobject_cast<Form *>(m_main.window()));
    const AppState &s = state();
    at = 900;
    std::optional<int> width;
    // Repeats until widthFromAnswer accepts the answer: "12.7" gives 12, an empty answer gives 30,
    // and "-5" or "12345" is asked again.
    while (!width) {
        width = widthFromAnswer(services().dialogs->inputBox(
            QStringLiteral("For each field (like song title or artist) what is the maximum # of characters you want "
                           "to use in your playlist?"),
            {}, QStringLiteral("30")));
    }
    // The width has to be written before any category is appended, because the reader takes the
    // first line as the width. From here on the file exists, so if the picking is broken off, the
    // next addition loads what was saved so far instead of asking again.
    textfile::writeLines(textPlaylistSettingsPath(), {QString::number(*width)});
    say(QStringLiteral("Next, you will be asked what fields/categories you want to use when adding data to your text "
                       "playlist"));
    QString question = QStringLiteral(
        "Select a category by typing the number of the category and press <enter> -  The order you pick will display "
        "left to right in the playlist - enter 0 when done picking categories:\r\n");
    // The numbers shown start at 1 and are the indexes into fieldname, which leaves 0 free to end
    // the picking.
    for (int k = 1; k <= s.fieldcount; ++k)
        question += QString::number(k) + QStringLiteral("\t ") + s.fieldname[k] + QStringLiteral("\r\n");
    for (;;) {
        if (!alive)
            return false;
        at = 930;
        const std::optional<QString> typed = services().dialogs->askText(question);
        // Cancel ends the picking as 0 does, so it never keeps the user here.
        const QString answer = typed ? typed->trimmed() : QStringLiteral("0");
        if (answer.isEmpty()) {
            say(QStringLiteral("press 0 on a blank line to stop adding categories and exit this feature"));
            continue;
        }
        const double n = val(answer);
        // Text without a number also reads as 0, so typing "abc" ends the picking too.
        if (n == 0) {
            say(QStringLiteral("Done adding categories to your playlist format"));
            break;
        }
        // Only a whole number within the list may index fieldname. With 12 fields, 3 is taken,
        // while 2.5, 13 and -1 fall through to the "not found" message.
        if (n == std::floor(n) && n >= 1 && n <= s.fieldcount) {
            const QString name = s.fieldname[int(n)];
            // Each pick is saved at once, so the order of the lines is the order of the columns. A
            // category picked twice gets two columns, and picks after the 50th are not read back.
            textfile::appendLines(textPlaylistSettingsPath(), {name});
            say(QStringLiteral("added ") + name);
            continue;
        }
        at = 949;
        say(QStringLiteral("Category # not found. try again"));
    }
    at = 950;
    say(QStringLiteral("Text playlist is now configured. I will activate it now.  To add songs to the list, click on "
                       "a song and then press the F7 key (located in the top-middle of most keyboards)"));
    return bool(alive);
}

void TextPlaylistCommands::mnuTextPlaylistView_Click()
{
    viewPlaylistFile(textPlaylistPath(), QStringLiteral("no playlist to view"),
                     QStringLiteral("frmmusic.mnutextplaylistview.click"));
}

void TextPlaylistCommands::mnuTextDelete_Click()
{
    deletePlaylistFile(textPlaylistPath(), QStringLiteral("playlist deleted"), QStringLiteral("no playlist found"));
}

// Asks for confirmation only when there is a settings file. Without one it still empties the kept
// categories and says that the settings are reset.
void TextPlaylistCommands::mnuClearPlaylistSettingsTextDb_Click()
{
    try {
        if (textfile::exists(textPlaylistSettingsPath())) {
            if (!askYes(QStringLiteral("Delete current text playlist settings?"))) {
                say(QStringLiteral("NOT DELETED"));
                return;
            }
            QFile file(textPlaylistSettingsPath());
            // Throwing here skips the reset below, so when the file cannot be deleted, the kept
            // settings stay in use along with it.
            if (!file.remove())
                throw Error(err::PermissionDenied, file.errorString());
        }
        // The next addition loads the settings again, or asks for them.
        kept().textplaylistfields = {};
        say(QStringLiteral("Text Playlist settings now reset. Press F7 to re-enter new settings"));
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("clear playlist error ") + e.description() + QStringLiteral(" VERSION # ")
            + m_main.window()->windowTitle() + QStringLiteral("        Please report this error to ")
            + maker::supportEmail());
    }
}

} // namespace corvane::playlists
