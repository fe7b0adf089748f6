// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CatalogueList.h"

#include "app/shared/MainWindowFiles.h"
#include "platform/core/TextFile.h"

#include <QDir>

#include <algorithm>

namespace corvane::cataloguelist {

namespace {

// Builds the text lines of the catalogue list and turns a chosen line back into a file name.
// listLines gathers the folder's names through catalogueFiles, joins each with its comment, adds
// the hint line and sorts the result. catalogueOfLine goes the other way and reads the folder
// again, so its answer follows the files present at that moment. Nothing is kept between calls;
// the folder and the .des files hold the whole state.
constexpr int kNameWidth = 25;

bool isListingServiceDatabase(const QString &name)
{
    const QString lower = name.toLower();
    return lower == QStringLiteral("erg.mdb") || lower == QStringLiteral("rpmfull.mdb")
           || lower == QStringLiteral("mms.mdb");
}

// Orders the character classes: punctuation and blanks 0, digits 1, letters 2.
int rank(QChar c)
{
    if (c.isLetter())
        return 2;
    if (c.isDigit())
        return 1;
    return 0;
}

bool lessCaseless(const QString &a, const QString &b)
{
    const QString fa = a.toCaseFolded(), fb = b.toCaseFolded();
    const qsizetype n = std::min(fa.size(), fb.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (fa[i] == fb[i])
            continue;
        // Class goes before character code: '_' has a higher code than '1', yet "a_b" sorts before
        // "a1b" because rank gives 0 against 1.
        const int ra = rank(fa[i]), rb = rank(fb[i]);
        if (ra != rb)
            return ra < rb;
        return fa[i] < fb[i];
    }
    if (fa.size() != fb.size())
        return fa.size() < fb.size();
    // Names that differ in letter case alone still need a definite order, so the unfolded text
    // decides: "Music.mdb" before "music.mdb".
    return a < b;
}

} // namespace

QString hintLine()
{
    return QStringLiteral("__Double-Click to OPEN any database below");
}

QString noneFoundLine()
{
    return QStringLiteral("No MDB database files found in ");
}

QStringList catalogueFiles(const QString &folder)
{
    QStringList names;
    const QStringList found = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    for (const QString &name : found)
        if (!isListingServiceDatabase(name))
            names << name;
    return names;
}

QString commentFile(const QString &folder, const QString &catalogueName)
{
    // Relies on a four-character extension, which the *.mdb filter ensures for listed names:
    // "music.mdb" gives "music.des".
    return QDir(folder).filePath(catalogueName.left(catalogueName.size() - 4) + QStringLiteral(".des"));
}

QString readComment(const QString &folder, const QString &catalogueName)
{
    try {
        return mainfiles::firstItem(commentFile(folder, catalogueName)).value_or(QString());
    } catch (const Error &) {
        // A comment file that cannot be read costs only its comment.
        return {};
    }
}

void writeComment(const QString &folder, const QString &catalogueName, const QString &comment)
{
    textfile::writeLines(commentFile(folder, catalogueName), {comment});
}

QString catalogueLine(const QString &catalogueName, const QString &comment)
{
    return catalogueName.leftJustified(kNameWidth, QLatin1Char(' ')) + QLatin1Char(' ') + comment;
}

void sortLines(QStringList &lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        const bool ha = a == hintLine(), hb = b == hintLine();
        // When exactly one line is the hint it wins; otherwise both fall through to the text
        // comparison, which keeps the ordering strict.
        if (ha != hb)
            return ha;
        return lessCaseless(a, b);
    });
}

QStringList listLines(const QString &folder)
{
    QStringList lines;
    for (const QString &name : catalogueFiles(folder))
        lines << catalogueLine(name, readComment(folder, name));
    if (lines.isEmpty())
        lines << noneFoundLine() << QDir::toNativeSeparators(folder);
    lines << hintLine();
    sortLines(lines);
    return lines;
}

std::optional<QString> catalogueOfLine(const QString &folder, const QString &line)
{
    if (line.contains(QStringLiteral("__Double-Click")))
        return std::nullopt;
    const qsizetype at = line.toLower().indexOf(QStringLiteral(".mdb"));
    if (at < 0)
        return std::nullopt;
    // The list pads each name and adds its comment, so the real file is the
    // longest catalogue name the line starts with, followed by a blank or the
    // end of the line.
    QString best;
    // Names may contain blanks, so "a.mdb" and "a.mdb b.mdb" can both fit one line; the longer one
    // is kept.
    for (const QString &name : catalogueFiles(folder)) {
        if (name.size() > best.size() && line.startsWith(name)
            && (line.size() == name.size() || line.at(name.size()) == QLatin1Char(' ')))
            best = name;
    }
    if (!best.isEmpty())
        return best;
    // No file of the folder fits, so the text itself decides: "x.mdb  note" has at = 1 and yields
    // its first 5 characters, "x.mdb".
    return line.left(at + 4);
}

} // namespace corvane::cataloguelist
