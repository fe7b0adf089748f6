// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/GridLayoutFile.h"

#include "platform/core/Error.h"
#include "platform/core/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace corvane {

namespace {

// Translates between GridLayout values and the text of a layout file, with the file access around
// it. Reading goes from readWhole through parse, whose LineReader converts values and knows the
// line to name in an error. Writing goes through format, whose keys and escapes must stay the
// mirror of setLayoutKey, setColumnKey and unescape. save uses both directions: it parses the
// existing file, changes the list and writes all of it back. Text that parse rejects raises
// InvalidProcedureCall, which save relies on to tell bad content from a file it cannot reach.
const QByteArray Magic = "CORVANE GRID LAYOUTS";
constexpr int FormatVersion = 1;
const QString Source = QStringLiteral("DBGrid");

// Works in one pass over the source, so a backslash it has added is not escaped again. Without the
// CR and LF cases a value with a line break would be split into two lines by parse.
QString escape(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString unescape(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        // The character after a backslash is consumed with it, so an escaped backslash followed by
        // n gives a backslash and an n, not a line feed. An unknown escape yields its second
        // character, and a lone backslash at the end is kept.
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar n = v[++i];
            out += n == u'r' ? QChar(u'\r') : n == u'n' ? QChar(u'\n') : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

// Fifteen significant digits keep short decimals short: 8.25 is written as 8.25 and 225.0 as 225.
QString num(double v) { return QString::number(v, 'g', 15); }
QString flag(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

// Being noreturn lets LineReader::boolean end in this call without a return value. The error
// number matters to save(), which replaces a file only when it sees this one.
[[noreturn]] void badFile(const QString &path, int line, const QString &why)
{
    throw Error(err::InvalidProcedureCall,
                QStringLiteral("The grid layout file %1 cannot be read (line %2: %3)")
                    .arg(path.isEmpty() ? QStringLiteral("text") : path).arg(line).arg(why),
                Source);
}

struct LineReader {
    QString path;
    // Number of the line being read, counted from 1; parse raises it before looking at each line.
    int line = 0;

    double number(const QString &v) const
    {
        bool ok = false;
        const double d = v.trimmed().toDouble(&ok);
        if (!ok)
            badFile(path, line, QStringLiteral("\"%1\" is not a number").arg(v));
        return d;
    }
    int integer(const QString &v) const
    {
        bool ok = false;
        const qlonglong n = v.trimmed().toLongLong(&ok);
        // The range joins signed and unsigned 32-bit numbers, and the cast folds the upper half
        // onto the negatives: 2147483656 becomes -2147483640 and 4294967295 becomes -1.
        if (!ok || n < -2147483648LL || n > 4294967295LL)
            badFile(path, line, QStringLiteral("\"%1\" is not a whole number").arg(v));
        return int(quint32(n)); // colours may be written unsigned by hand
    }
    bool boolean(const QString &v) const
    {
        const QString t = v.trimmed();
        if (t == u"1")
            return true;
        if (t == u"0")
            return false;
        badFile(path, line, QStringLiteral("\"%1\" is not 1 or 0").arg(v));
    }
};

// Applies one key of a column; unknown keys are passed over.
void setColumnKey(GridColumnSettings &c, const QString &key, const QString &v, const LineReader &r)
{
    // Keys are matched with their exact letter case. Text values are taken with their blanks, a
    // repeated key overwrites the earlier value, and a key that is absent leaves the default of
    // GridColumnSettings.
    if (key == u"DataField") c.dataField = v;
    else if (key == u"Caption") c.caption = v;
    else if (key == u"Name") c.name = v;
    else if (key == u"Width") c.width = r.number(v);
    else if (key == u"Visible") c.visible = r.boolean(v);
    else if (key == u"Order") c.order = r.integer(v);
    else if (key == u"Presentation") c.presentation = r.integer(v);
    else if (key == u"WrapText") c.wrapText = r.boolean(v);
    else if (key == u"Alignment") c.alignment = r.integer(v);
    else if (key == u"FontName") c.font.name = v;
    else if (key == u"FontSize") c.font.size = r.number(v);
    else if (key == u"FontBold") c.font.bold = r.boolean(v);
    else if (key == u"ForeColor") c.foreColor = r.integer(v);
    else if (key == u"BackColor") c.backColor = r.integer(v);
    else if (key == u"FetchStyle") c.fetchStyle = r.boolean(v);
}

// Reached only before the first Column of a layout. A RowHeight line after Column=0 goes to
// setColumnKey instead and is passed over there.
void setLayoutKey(GridLayout &l, const QString &key, const QString &v, const LineReader &r)
{
    if (key == u"RowHeight") l.rowHeight = r.number(v);
    else if (key == u"CaptionFontName") l.caption.font.name = v;
    else if (key == u"CaptionFontSize") l.caption.font.size = r.number(v);
    else if (key == u"CaptionFontBold") l.caption.font.bold = r.boolean(v);
    else if (key == u"CaptionAlignment") l.caption.alignment = r.integer(v);
    else if (key == u"CaptionForeColor") l.caption.foreColor = r.integer(v);
    else if (key == u"CaptionBackColor") l.caption.backColor = r.integer(v);
}

QByteArray readWhole(const QString &path)
{
    QFile f(path);
    // Asked before opening, so that a missing file gets its own error number rather than the
    // general access error.
    if (!QFileInfo::exists(path))
        throw Error(err::FileNotFound, QStringLiteral("File not found: %1").arg(path), Source);
    if (!textfile::openForReading(f))
        throw Error(err::PathFileAccessError,
                    QStringLiteral("Path/File access error: %1 (%2)").arg(path, f.errorString()), Source);
    return f.readAll();
}

} // namespace

QList<GridLayout> GridLayoutFile::parse(const QByteArray &text, const QString &path)
{
    QList<GridLayout> layouts;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    LineReader r{path, 0};
    // Both pointers reach into lists that may move their elements when they grow, so each is taken
    // anew right after an append. Null means that no layout or no column is open.
    GridLayout *layout = nullptr;
    GridColumnSettings *column = nullptr;
    bool headerSeen = false;
    for (QString line : lines) {
        ++r.line;
        // The text is split at LF, so the CR of a CR LF end is still there; files with bare LF
        // ends load as well.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!headerSeen) {
            if (r.line == 1 && line.startsWith(u'\xFEFF'))
                line.remove(0, 1);
            // The magic must stand on the very first line: blank lines and comments are skipped
            // only after it.
            if (!line.startsWith(QString::fromLatin1(Magic)))
                badFile(path, r.line, QStringLiteral("not a grid layout file"));
            bool ok = false;
            const int version = line.mid(Magic.size()).trimmed().toInt(&ok);
            // Versions above FormatVersion are let through; zero, a negative number or no number
            // is refused.
            if (!ok || version < 1)
                badFile(path, r.line, QStringLiteral("unknown format version"));
            headerSeen = true;
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(u';'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Refuses a line with no equals sign as well as one that begins with it.
        if (eq <= 0)
            badFile(path, r.line, QStringLiteral("a line without a key"));
        const QString key = line.left(eq).trimmed();
        // Only the first equals sign separates, so DataField=a=b gives the value a=b. The value is
        // not trimmed, which preserves blanks at the ends of names and captions.
        const QString value = unescape(line.mid(eq + 1));
        if (key == u"Layout") {
            if (layout)
                badFile(path, r.line, QStringLiteral("layout %1 has no end").arg(layout->name));
            layouts.append(GridLayout{});
            layout = &layouts.last();
            layout->name = value;
            column = nullptr;
        } else if (!layout) {
            badFile(path, r.line, QStringLiteral("a key outside a layout"));
        } else if (key == u"End") {
            // The name after End is not compared with the open layout.
            layout = nullptr;
            column = nullptr;
        } else if (key == u"Column") {
            // The number must equal the count of columns read so far: 0 first, then 1. A gap or a
            // repeat is an error, so a column's number is also its place in the list.
            if (r.integer(value) != layout->columns.size())
                badFile(path, r.line, QStringLiteral("columns out of order"));
            layout->columns.append(GridColumnSettings{});
            column = &layout->columns.last();
        } else if (column) {
            setColumnKey(*column, key, value, r);
        } else {
            setLayoutKey(*layout, key, value, r);
        }
    }
    if (!headerSeen)
        badFile(path, 1, QStringLiteral("the file is empty"));
    // A file cut off inside a layout is caught here by its missing End.
    if (layout)
        badFile(path, r.line, QStringLiteral("layout %1 has no end").arg(layout->name));
    // Done after all lines are read because keys may come in any order, so DataField can follow an
    // empty Name. A column saved without a name therefore comes back named after its field.
    for (GridLayout &l : layouts)
        for (GridColumnSettings &c : l.columns)
            if (c.name.isEmpty())
                c.name = c.dataField;
    return layouts;
}

QByteArray GridLayoutFile::format(const QList<GridLayout> &layouts)
{
    QString out;
    auto put = [&out](const QString &key, const QString &value) {
        out += key + u'=' + escape(value) + QStringLiteral("\r\n");
    };
    out += QString::fromLatin1(Magic) + u' ' + QString::number(FormatVersion) + QStringLiteral("\r\n");
    for (const GridLayout &l : layouts) {
        put(QStringLiteral("Layout"), l.name);
        put(QStringLiteral("RowHeight"), num(l.rowHeight));
        put(QStringLiteral("CaptionFontName"), l.caption.font.name);
        put(QStringLiteral("CaptionFontSize"), num(l.caption.font.size));
        put(QStringLiteral("CaptionFontBold"), flag(l.caption.font.bold));
        put(QStringLiteral("CaptionAlignment"), QString::number(l.caption.alignment));
        put(QStringLiteral("CaptionForeColor"), QString::number(l.caption.foreColor));
        put(QStringLiteral("CaptionBackColor"), QString::number(l.caption.backColor));
        // Columns have to follow the grid keys, since parse gives whatever comes after a Column
        // line to that column.
        for (qsizetype i = 0; i < l.columns.size(); ++i) {
            const GridColumnSettings &c = l.columns[i];
            put(QStringLiteral("Column"), QString::number(i));
            put(QStringLiteral("DataField"), c.dataField);
            put(QStringLiteral("Caption"), c.caption);
            put(QStringLiteral("Name"), c.name);
            put(QStringLiteral("Width"), num(c.width));
            put(QStringLiteral("Visible"), flag(c.visible));
            put(QStringLiteral("Order"), QString::number(c.order));
            put(QStringLiteral("Presentation"), QString::number(c.presentation));
            put(QStringLiteral("WrapText"), flag(c.wrapText));
            put(QStringLiteral("Alignment"), QString::number(c.alignment));
            put(QStringLiteral("FontName"), c.font.name);
            put(QStringLiteral("FontSize"), num(c.font.size));
            put(QStringLiteral("FontBold"), flag(c.font.bold));
            put(QStringLiteral("ForeColor"), QString::number(c.foreColor));
            put(QStringLiteral("BackColor"), QString::number(c.backColor));
            put(QStringLiteral("FetchStyle"), flag(c.fetchStyle));
        }
        put(QStringLiteral("End"), l.name);
    }
    return out.toUtf8();
}

GridLayout GridLayoutFile::load(const QString &path, const QString &name)
{
    // The whole file is parsed before the search, so an error in one layout keeps the others from
    // loading too.
    const QList<GridLayout> layouts = parse(readWhole(path), path);
    for (const GridLayout &l : layouts)
        if (l.name.compare(name, Qt::CaseInsensitive) == 0)
            return l;
    throw Error(err::InvalidProcedureCall,
                QStringLiteral("The grid layout file %1 holds no layout named %2").arg(path, name), Source);
}

// Names come in file order, and a name that occurs twice is listed twice.
QStringList GridLayoutFile::names(const QString &path)
{
    QStringList out;
    for (const GridLayout &l : parse(readWhole(path), path))
        out << l.name;
    return out;
}

void GridLayoutFile::save(const QString &path, const GridLayout &layout)
{
    QList<GridLayout> layouts;
    if (QFileInfo::exists(path)) {
        try {
            layouts = parse(readWhole(path), path);
        } catch (const Error &e) {
            // Only rejected content is given up. An access error goes on to the caller, so a file
            // that could not be read is not overwritten with a single layout.
            if (e.number() != err::InvalidProcedureCall)
                throw;
            layouts.clear(); // not ours or damaged: this save replaces it
        }
    }
    bool replaced = false;
    // Runs on after a match, so every entry whose name differs only in letter case receives the
    // new settings.
    for (GridLayout &l : layouts) {
        if (l.name.compare(layout.name, Qt::CaseInsensitive) == 0) {
            l = layout;
            replaced = true;
        }
    }
    if (!replaced)
        layouts.append(layout);

    QSaveFile f(path);
    const QByteArray bytes = format(layouts);
    // Cleared so that an error number left by an earlier call is not taken for the cause of this
    // failure.
    errno = 0;
    // The steps stop at the first failure, so commit is reached only after all bytes were written;
    // without it QSaveFile leaves the old file in place. Unbuffered makes a write error show in
    // write itself.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(bytes) != bytes.size() || !f.commit()) {
        // Evaluated first, before building the message can change errno.
        const bool full = textfile::isDiskFull(f, errno);
        throw Error(full ? err::DiskFull : err::PathFileAccessError,
                    QStringLiteral("%1: %2").arg(full ? QStringLiteral("Disk full") : QStringLiteral("Path/File access error"),
                                                 path + QStringLiteral(" (") + f.errorString() + u')'),
                    Source);
    }
}

} // namespace corvane
