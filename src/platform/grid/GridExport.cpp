// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/GridExport.h"

#include "platform/core/TextFile.h"

namespace corvane::GridExport {

QString oneLine(QString v)
{
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    return v;
}

namespace {

// Characters Windows-1252 holds at the same code as Latin-1; the few it keeps
// in 0x80..0x9F are written as references too, which every browser reads.
bool plainIn1252(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

} // namespace

QString delimited(int rows, const std::vector<int> &columns, const CellText &text, const QString &delimiter,
                  const QString &before, const QString &after)
{
    QString out;
    for (int r = 0; r < rows; ++r) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out += delimiter;
            out += before + oneLine(text(r, columns[i])) + after;
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString htmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QStringLiteral("<br>");
            break;
        case u'\n': out += QStringLiteral("<br>"); break;
        default:
            if (plainIn1252(c.unicode())) {
                out += c;
            } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text[i + 1]));
                ++i;
            } else {
                out += QStringLiteral("&#%1;").arg(c.unicode());
            }
        }
    }
    return out;
}

QString html(const QString &caption, const QStringList &headers, int rows, const std::vector<int> &columns,
             const CellText &text, const QString &tableWidth)
{
    const QString nl = QStringLiteral("\r\n");
    QString out;
    out += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">") + nl;
    out += QStringLiteral("<html>") + nl + QStringLiteral("<head>") + nl;
    out += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">") + nl;
    out += QStringLiteral("<title>") + htmlEscape(caption) + QStringLiteral("</title>") + nl;
    out += QStringLiteral("</head>") + nl + QStringLiteral("<body>") + nl;
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"");
    if (!tableWidth.trimmed().isEmpty())
        out += QStringLiteral(" width=\"") + htmlEscape(tableWidth.trimmed()) + u'"';
    out += u'>' + nl;
    if (!caption.isEmpty())
        out += QStringLiteral("<caption>") + htmlEscape(caption) + QStringLiteral("</caption>") + nl;
    out += QStringLiteral("<tr>");
    for (const QString &h : headers)
        out += QStringLiteral("<th>") + (h.isEmpty() ? QStringLiteral("&nbsp;") : htmlEscape(h)) + QStringLiteral("</th>");
    out += QStringLiteral("</tr>") + nl;
    for (int r = 0; r < rows; ++r) {
        out += QStringLiteral("<tr>");
        for (int c : columns) {
            const QString v = text(r, c);
            out += QStringLiteral("<td>") + (v.isEmpty() ? QStringLiteral("&nbsp;") : htmlEscape(v))
                + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>") + nl;
    }
    out += QStringLiteral("</table>") + nl + QStringLiteral("</body>") + nl + QStringLiteral("</html>") + nl;
    return out;
}

void writeFile(const QString &path, const QString &text, bool append)
{
    QByteArray bytes = textfile::toWindows1252(text);
    if (append && textfile::exists(path))
        bytes.prepend(textfile::readBytes(path));
    textfile::writeBytes(path, bytes);
}

} // namespace corvane::GridExport
