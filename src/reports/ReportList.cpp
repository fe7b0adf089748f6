// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportList.h"

#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace corvane::reports {

namespace {

// Layout numbers compared as numbers of any length ("10" after "9").
bool numberBefore(const QString &a, const QString &b)
{
    auto significant = [](const QString &digits) {
        qsizetype i = 0;
        // The loop stops one digit short of the end, so "000" becomes "0" and not an empty string.
        while (i + 1 < digits.size() && digits.at(i) == u'0')
            ++i;
        return digits.mid(i);
    };
    const QString sa = significant(a);
    const QString sb = significant(b);
    // With the leading zeros gone, the longer digit string is the larger number: "10" has two
    // digits against one in "9", so it sorts after it. No conversion to an integer takes place, so
    // a long number cannot overflow.
    if (sa.size() != sb.size())
        return sa.size() < sb.size();
    if (sa != sb)
        return sa < sb;
    // Equal numbers written differently, such as "03" and "3", fall back to the raw text, which
    // puts "03" first. Without this they would compare as equal, and std::sort promises no order
    // for equal items.
    return a < b;
}

// The base name is escaped, so a full stop or bracket in it matches only itself. The anchors make
// the whole name count: with base "music", "music_3" matches with "3" captured, while
// "music_old_3" does not.
QString layoutNumberPattern(const QString &dbbase)
{
    return QLatin1Char('^') + QRegularExpression::escape(dbbase) + QStringLiteral("_(\\d+)$");
}

} // namespace

QString descriptionOf(const QString &firstItem)
{
    const qsizetype eq = firstItem.indexOf(QLatin1Char('='));
    // Only the first "=" separates, so "a=b=c" gives "b=c".
    return eq < 0 ? firstItem : firstItem.mid(eq + 1);
}

ReportListing listReports(const QString &folder, const QString &dbbase)
{
    ReportListing out;
    // Declared outside the try block, so the handler can still read the last step reached.
    Step at;
    try {
        at = 100;
        const QRegularExpression pattern(layoutNumberPattern(dbbase));
        struct Found {
            QString name;
            QString number;
            QString file;
        };
        QList<Found> found;
        // QDir matches name filters without regard to letter case unless told otherwise, so
        // "music_5.LAY" is found too.
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.lay")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            // The filter guarantees the four characters of the extension, in whatever case they
            // are written.
            const QString name = file.chopped(4);
            const QRegularExpressionMatch m = pattern.match(name);
            if (m.hasMatch())
                found.push_back({name, m.captured(1), file});
        }
        // The directory order is by name, which would put "music_10" before "music_9"; the
        // captured number decides instead.
        std::sort(found.begin(), found.end(),
                  [](const Found &a, const Found &b) { return numberBefore(a.number, b.number); });

        for (const Found &f : found) {
            at = 215;
            const QString path = QDir(folder).filePath(f.file); // as found, in its own letter case
            const QString text = textfile::readText(path);
            // An empty file keeps this notice as its first item. The notice holds no "=", so
            // descriptionOf passes it through whole and the layout stays in the list, where it can
            // be deleted.
            QString first = kDamagedLayout;
            if (!text.isEmpty())
                first = textfile::ItemReader(text).next();
            at = 220;
            ReportListEntry entry{f.name, descriptionOf(first)};
            at = 230;
            // An entry is added only after its file was read, so a failure leaves the complete
            // entries before it in place.
            out.entries << entry;
        }
    } catch (...) {
        const Error e = currentError();
        out.failure = e.description() + QStringLiteral(" err") + blankLed(e.number()) + QStringLiteral(" line=")
            + blankLed(at.erl());
    }
    return out;
}

QString layoutFile(const QString &folder, const QString &layoutName, const QString &extension)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(layoutName + extension);
    if (QFileInfo::exists(exact))
        return exact;
    const QString wanted = layoutName + extension;
    // The scan runs only when the exact name is missing, which matters on file systems that tell
    // letter cases apart.
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden))
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    // The result may name a file that does not exist; deleteReport tests for that before removing
    // it.
    return exact;
}

void deleteReport(const QString &folder, const QString &layoutName)
{
    // The key file goes first: when it cannot be removed, the throw leaves the column file
    // untouched.
    for (const char *ext : {".lay", ".grd"}) {
        const QString path = layoutFile(folder, layoutName, QLatin1String(ext));
        if (textfile::exists(path) && !QFile::remove(path))
            throw runtimeError(err::PathFileAccessError, path);
    }
}

std::optional<ReportNameParts> splitReportName(const QString &reportname, const QString &dbbase)
{
    qsizetype dot = -1;
    // A base name may hold a full stop itself. With base "a.b", "a.b_3. Top" matches up to
    // "a.b_3.", so the split falls at index 5 and gives "a.b_3" and " Top"; the first full stop
    // would have cut the name to "a".
    const QRegularExpression numbered(QLatin1Char('^') + QRegularExpression::escape(dbbase)
                                      + QStringLiteral("_\\d+\\."));
    const QRegularExpressionMatch m = numbered.match(reportname);
    if (m.hasMatch())
        dot = m.capturedEnd() - 1;
    else
        dot = reportname.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    return ReportNameParts{reportname.left(dot), reportname.mid(dot + 1)};
}

} // namespace corvane::reports
