// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/GridExport.h"

#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"

namespace corvane::GridExport {

namespace {

// Builds delimited text and HTML tables from grid rows, either as one string or streamed to a
// file. The string builders ask a CellText callback for each cell, while the stream writers
// receive finished text arrays from a RowTexts callback. Both ways meet in appendDelimited and
// appendHtmlRow, so a row gets the same treatment on either. A page needs htmlHead, the rows and
// htmlTail in that order, and a streamed file needs commit() as its last step.
QString blanked(QString v, bool tabs)
{
    return controlsToBlanks(std::move(v), tabs);
}

// Characters Windows-1252 holds at the same code as Latin-1; the few it keeps
// in 0x80..0x9F are written as references too, which every browser reads.
bool plainIn1252(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

// Decides where the bulk copy in appendHtmlEscaped ends. A character with its own case in the
// switch there must be refused here too, or it would be copied raw while it stands in the leading
// run.
bool plainInHtml(char16_t c)
{
    return plainIn1252(c) && c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\r' && c != u'\n';
}

const QString kNl = QStringLiteral("\r\n");

} // namespace

QString oneLine(QString v)
{
    return blanked(std::move(v), false);
}

QString unquoted(QString v)
{
    return blanked(std::move(v), true);
}

// Adds to line without emptying it: delimited() relies on that to gather all rows in one string,
// while writeDelimited() has to truncate first.
void appendDelimited(QString &line, const QString *texts, size_t count, const QString &delimiter,
                     const QString &before, const QString &after)
{
    // One of the two being set is enough to keep tabs: with before as a quote and after empty, a
    // tab inside a value stays a tab.
    const bool bare = before.isEmpty() && after.isEmpty();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            line += delimiter;
        line += before;
        line += blanked(texts[i], bare); // a shared copy, changed only when it must be
        line += after;
    }
}

QString delimited(int rows, const std::vector<int> &columns, const CellText &text, const QString &delimiter,
                  const QString &before, const QString &after)
{
    QString out;
    std::vector<QString> texts(columns.size());
    for (int r = 0; r < rows; ++r) {
        // The order of columns decides the output order; the slots of texts are refilled for every
        // row.
        for (size_t i = 0; i < columns.size(); ++i)
            texts[i] = text(r, columns[i]);
        appendDelimited(out, texts.data(), texts.size(), delimiter, before, after);
        out += kNl;
    }
    return out;
}

void appendHtmlEscaped(QString &out, const QString &text)
{
    const qsizetype n = text.size();
    const QChar *in = text.constData();
    // Length of the leading run that needs no escaping, copied in one piece. For "Tom & Co" it
    // stops at 4, so "Tom " is appended whole and the loop starts at the ampersand.
    qsizetype plain = 0;
    while (plain < n && plainInHtml(in[plain].unicode()))
        ++plain;
    out.append(in, plain);
    for (qsizetype i = plain; i < n; ++i) {
        const QChar c = in[i];
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        // CR LF counts as one break, so its LF is skipped here; a lone CR or a lone LF gives one
        // as well.
        case u'\r':
            if (i + 1 < n && in[i + 1] == u'\n')
                ++i;
            out += QStringLiteral("<br>");
            break;
        case u'\n': out += QStringLiteral("<br>"); break;
        default:
            if (plainIn1252(c.unicode())) {
                out += c;
            } else if (c.isHighSurrogate() && i + 1 < n && in[i + 1].isLowSurrogate()) {
                // A surrogate pair is one character and must give one reference: D83D DE00 becomes
                // &#128512;. The extra step keeps the low half from being written again.
                out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, in[i + 1]));
                ++i;
            } else {
                // Other characters go by their UTF-16 code, so U+20AC becomes &#8364;. An unpaired
                // surrogate also ends up here.
                out += QStringLiteral("&#%1;").arg(c.unicode());
            }
        }
    }
}

QString htmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    appendHtmlEscaped(out, text);
    return out;
}

// Leaves the table, body and html elements open; htmlTail() closes them.
QString htmlHead(const QString &caption, const QStringList &headers, const QString &tableWidth)
{
    QString out;
    out += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">") + kNl;
    out += QStringLiteral("<html>") + kNl + QStringLiteral("<head>") + kNl;
    // The charset named here has to match the encoding that writeHtml() and writeFile() use.
    out += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">") + kNl;
    out += QStringLiteral("<title>") + htmlEscape(caption) + QStringLiteral("</title>") + kNl;
    out += QStringLiteral("</head>") + kNl + QStringLiteral("<body>") + kNl;
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"");
    if (!tableWidth.trimmed().isEmpty())
        out += QStringLiteral(" width=\"") + htmlEscape(tableWidth.trimmed()) + u'"';
    out += u'>' + kNl;
    if (!caption.isEmpty())
        out += QStringLiteral("<caption>") + htmlEscape(caption) + QStringLiteral("</caption>") + kNl;
    out += QStringLiteral("<tr>");
    for (const QString &h : headers)
        out += QStringLiteral("<th>") + (h.isEmpty() ? QStringLiteral("&nbsp;") : htmlEscape(h)) + QStringLiteral("</th>");
    out += QStringLiteral("</tr>") + kNl;
    return out;
}

void appendHtmlRow(QString &out, const QString *texts, size_t count)
{
    static const QString tr = QStringLiteral("<tr>"), td = QStringLiteral("<td>"), tdEnd = QStringLiteral("</td>"),
                         blank = QStringLiteral("&nbsp;"), trEnd = QStringLiteral("</tr>\r\n");
    out += tr;
    for (size_t i = 0; i < count; ++i) {
        out += td;
        // Only a text of length zero gets the filler; one made of blanks is written as it is.
        if (texts[i].isEmpty())
            out += blank;
        else
            appendHtmlEscaped(out, texts[i]);
        out += tdEnd;
    }
    out += trEnd;
}

QString htmlTail()
{
    return QStringLiteral("</table>") + kNl + QStringLiteral("</body>") + kNl + QStringLiteral("</html>") + kNl;
}

QString html(const QString &caption, const QStringList &headers, int rows, const std::vector<int> &columns,
             const CellText &text, const QString &tableWidth)
{
    QString out = htmlHead(caption, headers, tableWidth);
    std::vector<QString> texts(columns.size());
    for (int r = 0; r < rows; ++r) {
        for (size_t i = 0; i < columns.size(); ++i)
            texts[i] = text(r, columns[i]);
        appendHtmlRow(out, texts.data(), texts.size());
    }
    out += htmlTail();
    return out;
}

void writeDelimited(const QString &path, size_t count, const RowTexts &rows, const QString &delimiter,
                    const QString &before, const QString &after)
{
    textfile::StreamWriter out(path, textfile::Encoding::Windows1252);
    QString line;
    line.reserve(512);
    // The callback holds references to locals of this function, so rows must call it before
    // returning and not keep it.
    rows([&](const QString *texts) {
        // truncate(0) keeps the reserved buffer, where clear() would give it up on each row.
        line.truncate(0);
        appendDelimited(line, texts, count, delimiter, before, after);
        out.writeLine(line);
        return true;
    });
    out.commit();
}

void writeHtml(const QString &path, bool append, const QString &caption, const QStringList &headers,
               const RowTexts &rows, const QString &tableWidth)
{
    // Read before a writer is opened on the same path. The bytes are already encoded, so they go
    // back unconverted, and the new page follows them with a head and tail of its own.
    const QByteArray earlier = append && textfile::exists(path) ? textfile::readBytes(path) : QByteArray();
    textfile::StreamWriter out(path, textfile::Encoding::Windows1252);
    out.writeBytes(earlier);
    out.write(htmlHead(caption, headers, tableWidth));
    // The headers set the row width: each texts array must hold at least this many entries.
    const size_t count = size_t(headers.size());
    QString row;
    row.reserve(1024);
    rows([&](const QString *texts) {
        row.truncate(0);
        appendHtmlRow(row, texts, count);
        out.write(row);
        return true;
    });
    out.write(htmlTail());
    out.commit();
}

void writeFile(const QString &path, const QString &text, bool append)
{
    // Only the new text is converted; the old bytes are put in front afterwards, so they are not
    // encoded twice. Appending to a missing file is a plain write.
    QByteArray bytes = textfile::toWindows1252(text);
    if (append && textfile::exists(path))
        bytes.prepend(textfile::readBytes(path));
    textfile::writeBytes(path, bytes);
}

} // namespace corvane::GridExport
