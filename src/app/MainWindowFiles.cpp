// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindowFiles.h"

#include "app/AppState.h"
#include "platform/core/Error.h"
#include "platform/core/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace corvane::mainfiles {

namespace {

// Returns the whole file as text, guessing the encoding from the bytes. A file that cannot be
// opened for whatever reason is reported as not found.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::FileNotFound, QStringLiteral("File not found"), path);
    QByteArray bytes = f.readAll();
    // The byte order mark is dropped before decoding; otherwise the Windows-1252 fallback would
    // turn it into three visible characters at the front of the first item.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid sequence is enough to decode the whole file again as Windows-1252. A lone byte
    // E9 before a comma is not valid UTF-8, for example, and becomes é. Where Qt has no such
    // codec, Latin-1 is used, which differs only for bytes 80 to 9F.
    if (utf8.hasError()) {
        QStringDecoder cp1252("Windows-1252");
        text = cp1252.isValid() ? QString(cp1252.decode(bytes)) : QString::fromLatin1(bytes);
    }
    return text;
}

// Splits text into items: an item ends at a comma or a line end; an item in
// double quotes keeps its commas; blanks around an unquoted item are dropped.
QStringList splitItems(const QString &text)
{
    QStringList out;
    // The pair must stand first in the pattern. Otherwise each CR LF would count as two line ends
    // and add an empty item.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int li = 0; li < lines.size(); ++li) {
        const QString &line = lines[li];
        // "a" with a line end splits into "a" and an empty piece, and only that last piece is
        // skipped. A blank line further up still gives one empty item, while an empty file gives
        // none.
        if (li == lines.size() - 1 && line.isEmpty())
            break; // the line end of the last line
        int i = 0;
        const int n = line.size();
        for (;;) {
            while (i < n && line[i] == QLatin1Char(' '))
                ++i;
            QString item;
            if (i < n && line[i] == QLatin1Char('"')) {
                // There is no escape for a quote inside quotes. Without a closing quote the item
                // runs to the end of the line, and text between the closing quote and the next
                // comma is dropped: "a,b"x, c gives a,b and then c.
                const int close = line.indexOf(QLatin1Char('"'), i + 1);
                item = close < 0 ? line.mid(i + 1) : line.mid(i + 1, close - i - 1);
                i = close < 0 ? n : close + 1;
                const int comma = line.indexOf(QLatin1Char(','), i);
                i = comma < 0 ? n : comma;
            } else {
                const int comma = line.indexOf(QLatin1Char(','), i);
                item = (comma < 0 ? line.mid(i) : line.mid(i, comma - i)).trimmed();
                i = comma < 0 ? n : comma;
            }
            out << item;
            // The end is tested before stepping over the comma, so a comma at the end of a line
            // yields one more, empty item: "a," gives "a" and "".
            if (i >= n)
                break;
            ++i; // past the comma
        }
    }
    return out;
}

} // namespace

QString programFile(const QString &name)
{
    return QDir(services().programFolder).filePath(name);
}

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
    // A missing file counts as an empty list, not an error; a file that exists but cannot be
    // opened still throws from readText.
    if (!QFileInfo(path).isFile())
        return {};
    return splitItems(readText(path));
}

std::optional<QString> firstItem(const QString &path)
{
    const QStringList all = items(path);
    // An empty first item is treated like a missing file, even when further items follow it.
    if (all.isEmpty() || all.first().isEmpty())
        return std::nullopt;
    return all.first();
}

// Reads width, height and top in groups of three, later groups overriding earlier ones. A missing
// or non-numeric value stops the reading but keeps what was already taken: 800, 600, abc changes
// width and height and leaves top alone. Zero and negative values are skipped.
WindowSize applyWinset(const QStringList &numbers, WindowSize size)
{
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
        // A width of exactly 9 marks a maximized window, as winsetLines writes it; the sizes held
        // so far are kept.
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
        // Applied only after a full group of three: 50, 600, 40 ends as 1500, 1500 and 500.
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
    // Widths under 10 are replaced before writing, so a normal window can never store a width of 9
    // and come back maximized.
    if (s.width < 10) {
        s.width = 1500;
        s.height = 1500;
        s.top = 551;
    }
    return {QString::number(s.width), QString::number(s.height), QString::number(s.top)};
}

QDate readShortDate(const QString &text, const QString &shortDatePattern)
{
    // Keeps only what precedes the first blank, which cuts off a time of day.
    const QString datePart = text.trimmed().section(QLatin1Char(' '), 0, 0);
    QString pattern = shortDatePattern;
    // Qt wants small d and y but capital M, since small m means minutes; M is therefore left
    // alone.
    pattern.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"))
        .replace(QStringLiteral("DD"), QStringLiteral("dd"))
        .replace(QLatin1Char('D'), QLatin1Char('d'))
        .replace(QLatin1Char('Y'), QLatin1Char('y'));
    QDate d = QDate::fromString(datePart, pattern);
    // Second try without leading zeros: 3/5/2024 under MM/DD/YYYY is read with M/d/yyyy as 5 March
    // 2024. The ISO form comes last, and an invalid date is returned if that fails too.
    if (!d.isValid() && pattern.contains(QStringLiteral("dd")))
        d = QDate::fromString(datePart, QString(pattern).replace(QStringLiteral("dd"), QStringLiteral("d"))
                                             .replace(QStringLiteral("MM"), QStringLiteral("M")));
    if (!d.isValid())
        d = QDate::fromString(datePart, Qt::ISODate);
    return d;
}

BackupReminder backupReminder(const std::optional<QString> &lastBackup, const QDate &today,
                              const QString &shortDatePattern)
{
    if (!lastBackup)
        return BackupReminder::Suggest;
    const QDate when = readShortDate(*lastBackup, shortDatePattern);
    if (!when.isValid())
        throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
    // Exactly 30 days is still in time and 31 is overdue. A backup date in the future gives a
    // negative count and so no reminder.
    return when.daysTo(today) > 30 ? BackupReminder::Overdue : BackupReminder::Nothing;
}

void writeLines(const QString &path, const QStringList &lines)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the old file whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), path);
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += l.toUtf8() + "\r\n";
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw Error(err::DiskFull, QStringLiteral("Disk full"), path);
}

void appendLine(const QString &path, const QString &line)
{
    QFile f(path);
    if (!f.open(QIODevice::Append))
        throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), path);
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // flush() brings a write error out here, while it can still be thrown. Unlike writeLines, this
    // works on the file itself, so a failure may leave part of the line behind.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw Error(err::DiskFull, QStringLiteral("Disk full"), path);
}

void writeIniFile()
{
    QStringList lines;
    // Line n of the file holds entry n; entry 0 is not written.
    for (int i = 1; i <= 100; ++i)
        lines << state().ini[i];
    writeLines(programFile(QStringLiteral("corvane.ini")), lines);
}

QString blankLed(long long n)
{
    // The blank takes the place of the sign: 5 becomes " 5", 0 becomes " 0" and -5 stays "-5".
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

} // namespace corvane::mainfiles
