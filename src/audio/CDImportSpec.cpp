// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CDImportSpec.h"

#include "import/ImportSpecification.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"

namespace corvane::audio {

// Turns a catalogue's stored CD category matching into the starting choices of the window's lists,
// and the final choices back into stored lines. Reading keeps each item beside an upper-case copy;
// the preselection searches those copies for a row's search text and compares what follows the
// first "=" with the entry names. Saving joins each row's key to the text shown, so the row order
// of this table is also the line order of the file.
const std::array<CDImportRow, 8> kCdImportRows = {{
    {"ARTIST=", "Artist =", "usually match to ARTIST", "ARTIST=", true},
    {"SONGTITLE=", "Song Title = ", "usually match to Song Title", "TITLE=", true},
    {"DISCID=", "ID# =", "Usually match to ID", "DISCID=", true},
    {"TRACK=", "Track# =", "usually match to TRACK", "TRACK=", true},
    {"ALBUM=", "Album Title =", "usually match to ALBUM TITLE", "ALBUM=", true},
    {"TIME=", "Track Time = ", "", "TIME=", false},
    {"TYPE=", "Genre / Type of music = ", "", "TYPE=", false},
    {"YEAR=", "Year =", "", "YEAR=", false},
}};

namespace {

constexpr int kListedItems = 25;
constexpr int kSearchedItems = 20;

} // namespace

CDStoredSpec readCdImportSpec(const QString &path)
{
    CDStoredSpec spec;
    if (!textfile::exists(path))
        return spec;
    spec.exists = true;
    try {
        const QByteArray bytes = textfile::readBytes(path);
        spec.empty = bytes.isEmpty();
        textfile::ItemReader reader(textfile::decode(bytes));
        // Blank items are skipped before they are counted, so the limit applies to items kept, not
        // to items read.
        while (!reader.atEnd() && spec.items.size() < kListedItems) {
            const QString item = reader.next();
            if (item.trimmed().isEmpty())
                continue;
            spec.items << item;
            spec.upper << item.toUpper();
        }
    } catch (const Error &) {
        // An unreadable file lists what was read, without a message.
    }
    return spec;
}

QStringList cdCategoryChoices(const QStringList &fieldnames)
{
    QStringList choices{kDoNotImport};
    for (const QString &name : fieldnames) {
        if (name != QLatin1String("ID"))
            choices << name;
    }
    return choices;
}

std::array<int, 8> preselectCdImport(const QStringList &choices, const QStringList &upper)
{
    std::array<int, 8> selected{};
    if (upper.isEmpty() || upper.first().isEmpty())
        return selected;
    const QStringList searched = upper.mid(0, kSearchedItems);
    for (int row = 0; row < int(kCdImportRows.size()); ++row) {
        if (row == kCdIdRow)
            continue;
        // The search text is looked for anywhere in the line, so "TITLE=" also finds the stored
        // key "SONGTITLE=".
        const QString search = QString::fromLatin1(kCdImportRows[row].search);
        for (const QString &copy : searched) {
            if (!copy.contains(search))
                continue;
            // "SONGTITLE=NAME" gives "NAME"; a further "=" inside the category name is kept.
            const QString category = copy.section(u'=', 1);
            // Starts at 1 because entry 0 is "DO NOT IMPORT" and 0 also stands for "no match yet".
            for (int i = 1; i < choices.size(); ++i) {
                if (choices[i].toUpper() == category) {
                    selected[row] = i;
                    break;
                }
            }
            // A line with the right key but a category missing from the entries does not end the
            // search; the next stored line is tried.
            if (selected[row] != 0)
                break;
        }
    }
    return selected;
}

QStringList cdImportSpecLines(const std::array<QString, 8> &shown)
{
    QStringList lines;
    for (int row = 0; row < int(kCdImportRows.size()); ++row) {
        if (shown[row] != kDoNotImport)
            lines << QString::fromLatin1(kCdImportRows[row].key) + shown[row];
    }
    return lines;
}

QString saveCdImportSpec(const QString &path, const std::array<QString, 8> &shown)
{
    const QString refused = importspec::commaRefusal(QStringList(shown.begin(), shown.end()));
    if (!refused.isEmpty())
        return refused;
    textfile::writeLines(path, cdImportSpecLines(shown));
    return {};
}

QString cdImportSaveError(const Error &e)
{
    return QStringLiteral("import specification saving error      ") + e.description() + QStringLiteral("    err=")
           + blankLed(e.number()) + QStringLiteral("  line=") + blankLed(0);
}

} // namespace corvane::audio
