// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/EntryAids.h"

#include "editing/EntryText.h"
#include "platform/core/DateText.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QFile>

namespace corvane::entry {

namespace {

// Keeps the manual entry window's settings and lists in small text files, one group of functions
// per file, plus a few pure helpers for colours, list order and answer text. No state is held in
// memory between calls: each reader goes back to its file, so what a store or switch function
// wrote is seen by the next read. A missing file is an ordinary case with its own meaning, such as
// built-in lines, no font, switched off or an empty list. Failures to delete and malformed values
// are thrown as Error with the path.
QString inFolder(const QString &folder, const char *name)
{
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// Only the blank test uses a trimmed copy; lines that are kept retain their leading and trailing
// spaces.
QStringList nonBlankLines(const QString &path)
{
    QStringList out;
    if (!textfile::exists(path))
        return out;
    for (const QString &line : textfile::readLines(path))
        if (!line.trimmed().isEmpty())
            out.append(line);
    return out;
}

// QFile::remove reports failure by returning false, also for a file that is not there, so callers
// test for existence first and only real failures become exceptions.
void removeFile(const QString &path)
{
    QFile f(path);
    if (!f.remove())
        throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), path);
}

Error typeMismatch(const QString &path)
{
    return Error(13, QStringLiteral("Type mismatch"), path);
}

double number(const QString &text, const QString &path)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw typeMismatch(path);
    return v;
}

} // namespace

QStringList builtInInstructions()
{
    return {QStringLiteral("Instructions for adding new songs"),
            QStringLiteral("To start adding songs select"),
            QStringLiteral("Add New Songs from the menu"),
            QStringLiteral("and it will ask you questions"),
            QStringLiteral("from there."),
            QString(),
            QStringLiteral("To edit the order & the questions"),
            QStringLiteral("to ask when entering songs click"),
            QStringLiteral("the button marked Edit Questions"),
            QStringLiteral("Asked above in this screen"),
            QString(),
            QStringLiteral("To exit this screen select on the"),
            QStringLiteral("menu File and Exit or press the"),
            QStringLiteral("EXIT button"),
            QString(),
            QStringLiteral("TIME SAVER-> Pressing enter"),
            QStringLiteral("without entering new data takes"),
            QStringLiteral("the data from the prior entry")};
}

QStringList instructionLines(const QString &programFolder)
{
    const QString path = inFolder(programFolder, "addinstr.txt");
    // The fallback depends on the file's presence alone; an existing file replaces the built-in
    // lines whatever it holds.
    if (!textfile::exists(path))
        return builtInInstructions();
    return textfile::readItems(path);
}

int colorValue(const QColor &color)
{
    // Red takes the lowest byte: red 255, green 128, blue 0 gives 255 + 256 * 128 = 33023. Alpha
    // is not stored.
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

QColor colorFromValue(long long value)
{
    // Undoes colorValue by masking one byte at a time: 33023 gives 255, then 128, then 0. Bits
    // above the lowest 24 are ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::optional<EntryFont> readEntryFont(const QString &programFolder)
{
    const QString path = inFolder(programFolder, "addfsize.txt");
    if (!textfile::exists(path))
        return std::nullopt;
    // The lines are taken strictly in the order writeEntryFont puts them: size, bold, face,
    // colour. Changing one function means changing the other.
    textfile::LineReader lines = textfile::LineReader::fromFile(path);
    EntryFont font;
    font.size = number(lines.next(), path);
    // A size that is a number but not above 0 is error 380, distinct from the 13 for text that is
    // no number.
    if (font.size <= 0)
        throw Error(380, QStringLiteral("Invalid property value"), path);
    // Any text but "True", in whatever letter case, means not bold; it is no error.
    font.bold = lines.next().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    font.face = lines.next().trimmed();
    const double color = number(lines.next(), path);
    // Checked while still a double, so the cast below only sees values from 0 to 16777215, the
    // largest that three bytes hold.
    if (color < 0 || color > 0xFFFFFF)
        throw Error(380, QStringLiteral("Invalid property value"), path);
    font.color = colorFromValue(static_cast<long long>(color));
    return font;
}

void writeEntryFont(const QString &programFolder, const EntryFont &font)
{
    textfile::writeLines(inFolder(programFolder, "addfsize.txt"),
                         {numText(font.size), font.bold ? QStringLiteral("True") : QStringLiteral("False"), font.face,
                          QString::number(colorValue(font.color))});
}

bool clipboardOn(const QString &programFolder)
{
    // Only the file's presence counts; the date inside is not read here.
    return textfile::exists(inFolder(programFolder, "clip.on"));
}

void turnClipboardOn(const QString &programFolder, const QDate &today)
{
    textfile::writeLines(inFolder(programFolder, "clip.on"), {datetext::mmddyyyy(today)});
}

void turnClipboardOff(const QString &programFolder)
{
    const QString path = inFolder(programFolder, "clip.on");
    if (QFile::exists(path))
        removeFile(path);
}

QStringList clipboardItems(const QString &programFolder)
{
    return nonBlankLines(inFolder(programFolder, "clip.txt"));
}

void storeClipboardItem(const QString &programFolder, const QString &item)
{
    textfile::appendLines(inFolder(programFolder, "clip.txt"), {item});
}

bool deleteClipboardItems(const QString &programFolder)
{
    const QString path = inFolder(programFolder, "clip.txt");
    if (!QFile::exists(path))
        return false;
    removeFile(path);
    return true;
}

int sortedPosition(const QStringList &items, const QString &item)
{
    int i = 0;
    // Stops at the first greater item, so the list must already be sorted by this same comparison.
    // With "Alto", "Bass", "Cello", the item "bass" passes two entries and gets position 2; an
    // empty list gives 0.
    while (i < items.size() && QString::compare(items[i], item, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

std::optional<QString> withItemAdded(const QString &answer, const QString &item)
{
    // A plain substring test: "Live" counts as present in "Alive".
    if (answer.contains(item, Qt::CaseInsensitive))
        return std::nullopt;
    // With an empty answer the joining blank would come first; the trim removes it.
    return trimBlanks(answer + QLatin1Char(' ') + item);
}

QStringList frequentItems(const QString &programFolder)
{
    return nonBlankLines(inFolder(programFolder, "frequent.txt"));
}

void storeFrequentItem(const QString &programFolder, const QString &item)
{
    textfile::appendLines(inFolder(programFolder, "frequent.txt"), {item});
}

bool frequentBoxEnabled(const QString &switchPath)
{
    if (!textfile::exists(switchPath))
        return false;
    const QStringList lines = textfile::readLines(switchPath);
    // Only the first line decides. The empty test must come before first(), which requires a
    // non-empty list.
    return !lines.isEmpty() && lines.first().trimmed().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

void enableFrequentBox(const QString &switchPath)
{
    textfile::writeLines(switchPath, {QStringLiteral("YES")});
}

} // namespace corvane::entry
