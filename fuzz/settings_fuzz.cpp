// SPDX-License-Identifier: GPL-3.0-or-later
// The program's named settings and list files, each read as the program
// reads it: the CD window's ID counter (computer.txt), delimiters
// (delim.txt), questions (cdask.txt) and import choices (_cdimport.txt);
// the listing imports' mapping files and the audio-file import's; the DJ
// export choice files; the report layout counter and the text export's
// maximum (maxc.txt); the custom search's favourites and query; the entry
// window's question sets; the grid's field order; the main window's size
// (winset.txt); the lines of the audio import queue; the proxy, permission
// and entry font files. The first byte of the input chooses the reader, the
// rest is the file.
#include "FuzzSupport.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/PermissionFlags.h"
#include "audio/CDImportSpec.h"
#include "audio/CDWindowOptions.h"
#include "audio/MP3ImportSpec.h"
#include "audio/MP3SongValues.h"
#include "editing/EntryAids.h"
#include "editing/QuestionSets.h"
#include "editing/grid/FieldOrder.h"
#include "import/ImportSpecification.h"
#include "platform/core/Error.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "reports/DjExportSpec.h"
#include "reports/ReportExportText.h"
#include "reports/ReportSave.h"
#include "search/CustomSearch.h"

#include <QFileInfo>

using namespace corvane;

namespace {

const QStringList kCategories = {QStringLiteral("Artist"), QStringLiteral("Title"), QStringLiteral("BPM"),
                                 QStringLiteral("Year"), QStringLiteral("ID")};

QString file(const char *name, const QByteArray &content)
{
    return fuzzing::scratchFile(QString::fromLatin1(name), content);
}

QStringList linesOf(const QByteArray &content)
{
    QStringList lines;
    textfile::LineReader reader(textfile::decode(content));
    while (!reader.atEnd())
        lines << reader.next();
    return lines;
}

void read(int reader, const QByteArray &content)
{
    switch (reader) {
    case 0: (void)audio::readIdCounter(file("computer.txt", content)); break;
    case 1: {
        // delim.txt: one delimiter a line, blank lines passed over.
        QStringList delims;
        for (const QString &line : linesOf(content))
            if (!trimBlanks(line).isEmpty())
                delims << trimBlanks(line);
        break;
    }
    case 2: {
        // cdask.txt: one category a question, item by item.
        textfile::ItemReader items = textfile::ItemReader::fromFile(file("cdask.txt", content));
        while (!items.atEnd())
            (void)items.next();
        break;
    }
    case 3: (void)audio::readCdImportSpec(file("music_cdimport.txt", content)); break;
    case 4: (void)importspec::read(file("music_rpm.txt", content)); break;
    case 5: (void)audio::readSpec(file("music_mp3import.txt", content)); break;
    case 6:
        (void)reports::readExportSpec(file("dj.txt", content),
                                      {QStringLiteral("ARTIST="), QStringLiteral("TITLE="), QStringLiteral("BPM=")});
        break;
    case 7: (void)reports::readLayoutCounter(file("music_item.cnt", content)); break;
    case 8:
        (void)reports::readStoredMaximum(file("maxc.txt", content));
        (void)reports::maximumFromAnswer(QString::fromUtf8(content));
        break;
    case 9:
        for (const QString &line : linesOf(content)) {
            (void)search::listedFavorite(line);
            (void)search::favoriteQuery(line);
            (void)search::favoriteKey(line);
            (void)search::isSelectOnly(search::favoriteQuery(line));
        }
        break;
    case 10: {
        const QStringList lines = linesOf(content);
        search::CustomSearchInput in;
        in.cboField = lines.value(0);
        in.txt1 = lines.value(1);
        in.Combo2 = lines.value(2);
        in.Combo3 = lines.value(3);
        in.txt3 = lines.value(4);
        in.Text3 = lines.value(5);
        in.Text4 = lines.value(6);
        in.Combo4 = lines.value(7);
        (void)search::buildCustomQuery(in);
        break;
    }
    case 11: (void)entry::chooserQuestions(file("music_ask.txt", content), kCategories); break;
    case 12:
        file("music_fieldord.txt", content);
        (void)gridedit::readChosenCategories(kCategories);
        break;
    case 13:
        (void)mainfiles::applyWinset(textfile::readItems(file("winset.txt", content)), {false, 9000, 7000, 0});
        break;
    case 14: {
        qint32 position = 0;
        for (const QString &line : linesOf(content)) {
            (void)audio::queuedPath(line);
            (void)audio::queuedTrackNumber(line, ++position);
        }
        break;
    }
    case 15: (void)audio::readProxyFile(file("cddbproxy.txt", content)); break;
    case 16: (void)permissions::readPermissionFile(file("perms.txt", content)); break;
    default:
        file("addfsize.txt", content);
        (void)entry::readEntryFont(services().programFolder);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    services().programFolder = QFileInfo(fuzzing::scratchFile(QStringLiteral("start"), {})).absolutePath();
    state().dbbase = QStringLiteral("music");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    try {
        read(data[0] % 18, fuzzing::bytes(data + 1, size - 1));
    } catch (const Error &) {
    }
    return 0;
}
