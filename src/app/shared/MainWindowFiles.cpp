// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/MainWindowFiles.h"

#include "app/shared/AppState.h"
#include "platform/core/DateText.h"
#include "platform/core/Error.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"

#include <QDir>

namespace corvane {

// Builds paths in the program folder and reads or writes the small text files kept for the main
// window: lists of items, the category order, the window size and the settings. Reading and
// interpreting are kept apart, so applyWinset and backupReminder work on values already read and
// touch no file.
QString programFile(const QString &name)
{
    return QDir(services().programFolder).filePath(name);
}

} // namespace corvane

namespace corvane::mainfiles {

QString gridLockFile()
{
    return programFile(QStringLiteral("grid.txt"));
}

QString controlLockFile()
{
    return programFile(QStringLiteral("lk.exe"));
}

QStringList items(const QString &path)
{
    if (!textfile::exists(path))
        return {};
    return textfile::readItems(path);
}

QStringList categoryOrder(const QString &path)
{
    // Unlike items, this does not test whether the file exists; getfields does so before calling.
    QStringList names;
    for (QString line : textfile::readLines(path)) {
        line = line.trimmed();
        // Blanks are trimmed outside the quotes only. A lone quote mark both starts and ends its
        // line, so the size test keeps it as it is.
        if (line.size() >= 2 && line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"')))
            line = line.mid(1, line.size() - 2);
        names << line;
    }
    return names;
}

std::optional<QString> firstItem(const QString &path)
{
    const QStringList all = items(path);
    if (all.isEmpty() || all.first().isEmpty())
        return std::nullopt;
    return all.first();
}

WindowSize applyWinset(const QStringList &numbers, WindowSize size)
{
    // Reads width, height and top in threes, later threes overriding earlier ones. The first entry
    // that is missing or no number ends the reading with the values set so far. Zero and negative
    // numbers leave a value unchanged. 9 means maximized only in the width place.
    int i = 0;
    auto next = [&](int &value) {
        if (i >= numbers.size())
            return false;
        bool ok = false;
        value = numbers[i++].trimmed().toInt(&ok);
        return ok;
    };
    while (i < numbers.size()) {
        int w = 0, h = 0, t = 0;
        if (!next(w))
            return size;
        if (w == 9) {
            size.maximized = true;
            return size;
        }
        if (w > 0)
            size.width = w;
        if (!next(h))
            return size;
        if (h > 0)
            size.height = h;
        if (!next(t))
            return size;
        if (t > 0)
            size.top = t;
        // Checked after each full set of three: 50, 600, 20 becomes 1500, 1500, 500.
        if (size.width < 100) {
            size.width = 1500;
            size.height = 1500;
            size.top = 500;
        }
    }
    return size;
}

QStringList winsetLines(const WindowSize &size)
{
    if (size.maximized)
        return {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9")};
    WindowSize s = size;
    // A width of 9 would be read back as maximized, so widths below 10 are replaced before saving.
    if (s.width < 10) {
        s.width = 1500;
        s.height = 1500;
        s.top = 551;
    }
    return {QString::number(s.width), QString::number(s.height), QString::number(s.top)};
}

BackupReminder backupReminder(const std::optional<QString> &lastBackup, const QDate &today,
                              const QString &shortDatePattern)
{
    if (!lastBackup)
        return BackupReminder::Suggest;
    const auto when = datetext::parseDateTime(*lastBackup, shortDatePattern);
    if (!when || !when->date().isValid() || when->date() == datetext::zeroDate())
        return BackupReminder::Suggest;
    // A backup 30 days old brings no reminder, one of 31 days does. A date in the future gives a
    // negative count and no reminder.
    return when->date().daysTo(today) > 30 ? BackupReminder::Overdue : BackupReminder::Nothing;
}

void writeIniFile()
{
    QStringList lines;
    // Line n of the file holds slot n; slot 0 and the slots above 100 are not written.
    for (int i = 1; i <= 100; ++i)
        lines << state().ini[i];
    textfile::writeLines(programFile(QStringLiteral("corvane.ini")), lines);
}

} // namespace corvane::mainfiles
