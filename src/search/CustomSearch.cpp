// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/CustomSearch.h"

#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/db/Dao.h"

#include <QRegularExpression>

namespace corvane::search {

namespace {

// Builds the SQL of a custom search from the window's boxes, and converts favourite searches
// between file line, listed entry and runnable query. The conditions go through one Conditions
// object, which remembers whether a WHERE has been written, and the sort keys follow. The
// favourite functions share "|" as their divider: one side is the description used for deleting,
// the other the query. All of it works on texts passed in and returned, without touching the
// window or a file.
class Conditions {
public:
    explicit Conditions(QString &query) : q(query) {}
    // " AND " once a WHERE is there, else " WHERE " (the first text filter
    // writes its own "WHERE " without a blank before it).
    void add(const QString &condition)
    {
        q += (m_where ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condition;
        m_where = true;
    }
    void first(const QString &condition)
    {
        q += QStringLiteral("WHERE ") + condition;
        m_where = true;
    }

private:
    // The caller's own string, edited in place, so it must outlive this object.
    QString &q;
    bool m_where = false;
};

QString contains(const QString &category, const QString &value)
{
    // The value goes in untrimmed: blanks typed around a word are part of what must match.
    return dao::bracket(category) + QStringLiteral(" LIKE ") + dao::quoteText(QLatin1Char('*') + value + QLatin1Char('*'));
}

} // namespace

CustomQuery buildCustomQuery(const CustomSearchInput &in)
{
    CustomQuery out;
    QString q = QStringLiteral("select * from music ");
    Conditions where(q);
    // A text filter needs both its category and its value; one that is half filled in is skipped
    // without a message.
    if (!in.cboField.isEmpty() && !in.txt1.trimmed().isEmpty())
        where.first(contains(in.cboField, in.txt1));
    if (!in.txt2.trimmed().isEmpty() && !in.Combo1.isEmpty())
        where.add(contains(in.Combo1, in.txt2));
    if (!in.txt3.trimmed().isEmpty() && !in.Combo2.isEmpty()) {
        static const QStringList operators{QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")};
        // The operator goes into the SQL as it stands, so anything but these three is stopped
        // here, though only when a category and a number are given.
        if (!operators.contains(in.Combo3))
            throw runtimeError(err::InvalidProcedureCall);
        where.add(dao::bracket(in.Combo2) + QLatin1Char(' ') + in.Combo3 + QLatin1Char(' ') + numText(val(in.txt3)));
    }
    if (val(in.Text3) > 0)
        where.add(QStringLiteral("[BPM] between ") + numText(val(in.Text3)) + QStringLiteral(" and ")
                  + numText(val(in.Text4)));
    if (in.Check1)
        where.add(dao::bracket(in.Combo9) + QStringLiteral(" = True"));
    out.unsorted = q;
    // Sort keys count only when filled from the first without a gap. Combo4 and Combo6 with Combo5
    // empty match none of the three cases, which leaves the sorting to the fallback below.
    if (!in.Combo4.isEmpty() && in.Combo5.isEmpty() && in.Combo6.isEmpty())
        q += QStringLiteral(" ORDER BY ") + dao::bracket(in.Combo4);
    else if (!in.Combo4.isEmpty() && !in.Combo5.isEmpty() && in.Combo6.isEmpty())
        q += QStringLiteral(" ORDER BY ") + dao::bracket(in.Combo4) + QLatin1Char(',') + dao::bracket(in.Combo5);
    else if (!in.Combo4.isEmpty() && !in.Combo5.isEmpty() && !in.Combo6.isEmpty())
        q += QStringLiteral(" ORDER BY ") + dao::bracket(in.Combo4) + QLatin1Char(',') + dao::bracket(in.Combo5)
             + QLatin1Char(',') + dao::bracket(in.Combo6);
    // Without usable sort keys the first filter's category sorts the result, even when txt1 is
    // blank and added no condition.
    if (!in.cboField.trimmed().isEmpty() && !q.contains(QLatin1String("ORDER BY")))
        q += QStringLiteral(" ORDER BY ") + dao::bracket(in.cboField);
    out.full = q;
    return out;
}

QString favoriteLine(const QString &description, const QString &query)
{
    return QString(description).replace(QLatin1Char('|'), QLatin1Char('/')) + QString(99, QLatin1Char(' '))
           + QLatin1Char('|') + query;
}

QString listedFavorite(const QString &line)
{
    if (line.isEmpty())
        return {};
    // In "Slow songs,select * from music" the comma is at index 10, so the ten characters before
    // it become the description.
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (!line.contains(QLatin1Char('|')) && comma >= 0 && comma < 99)
        return line.left(comma) + QString(80, QLatin1Char(' ')) + QLatin1Char('|') + line.mid(comma + 1);
    return line;
}

QString favoriteQuery(const QString &entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    // Splitting at the first bar leaves later bars in the query intact.
    return bar < 0 ? QString() : entry.mid(bar + 1).trimmed();
}

bool isSelectOnly(const QString &query)
{
    static const QRegularExpression select(QStringLiteral("^select\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString q = query.trimmed();
    // One closing semicolon is allowed: "select * from music;" passes, while with two the
    // remaining one is refused below.
    if (q.endsWith(QLatin1Char(';')))
        q.chop(1);
    // A second statement after a semicolon outside quotes is not a search.
    bool quoted = false;
    for (const QChar ch : q) {
        // A doubled quote inside a text, as in 'O''Brien', flips the flag twice and so leaves it
        // unchanged.
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        else if (ch == QLatin1Char(';') && !quoted)
            return false;
    }
    return select.match(q).hasMatch();
}

QString favoriteKey(const QString &entryOrLine)
{
    // The bar is tried first because a description before it may contain commas.
    qsizetype cut = entryOrLine.indexOf(QLatin1Char('|'));
    if (cut < 0)
        cut = entryOrLine.indexOf(QLatin1Char(','));
    return cut < 0 ? QString() : entryOrLine.left(cut).trimmed();
}

QStringList withoutFavorite(const QStringList &lines, const QString &key)
{
    if (key.isEmpty())
        return lines;
    QStringList kept;
    // A line with neither divider has an empty key and is kept; several lines sharing the
    // description all go.
    for (const QString &line : lines)
        if (line.isEmpty() || favoriteKey(line) != key)
            kept << line;
    return kept;
}

} // namespace corvane::search
