// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/JetSql.h"

#include "platform/db/JetDate.h"
#include "platform/db/Schema.h"
#include "platform/db/SqlFunctions.h"

#include <QHash>
#include <QSet>

namespace dao::detail {

namespace {

// Turns Jet SQL text into the SQL that SQLite runs. The text is scanned into tokens, chains of '&'
// are rewritten as jet_concat calls, and the translator walks the result and prints it with names
// quoted, functions and operators swapped, and a collation added to text columns that are
// compared. A SELECT is cut into clauses that are printed one by one, while facts about the result
// are noted on the way. UPDATE, INSERT and DELETE have their tokens edited before printing.
// Parameter values met during printing collect in the translator, so its parameters have to be set
// before it translates.
[[noreturn]] void syntax(const QString &jet, const QString &what)
{
    throw corvane::Error(jeterr::SyntaxError, QStringLiteral("Syntax error %1 in query expression '%2'.").arg(what, jet),
                         jet);
}

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// The '$' belongs to a word so that Left$ scans as one token; expression() drops the sign before
// it looks the function up.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Lower-case words that cannot stand as a bare identifier. A column called Order has to be written
// [Order], which scans as a Name token and so is not tested against this set.
const QSet<QString> &keywords()
{
    static const QSet<QString> k = {
        QStringLiteral("select"), QStringLiteral("distinct"), QStringLiteral("distinctrow"), QStringLiteral("top"),
        QStringLiteral("percent"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("and"),
        QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("like"), QStringLiteral("between"),
        QStringLiteral("in"), QStringLiteral("is"), QStringLiteral("null"), QStringLiteral("order"),
        QStringLiteral("by"), QStringLiteral("asc"), QStringLiteral("desc"), QStringLiteral("group"),
        QStringLiteral("having"), QStringLiteral("as"), QStringLiteral("on"), QStringLiteral("inner"),
        QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("outer"), QStringLiteral("join"),
        QStringLiteral("union"), QStringLiteral("all"), QStringLiteral("insert"), QStringLiteral("into"),
        QStringLiteral("values"), QStringLiteral("update"), QStringLiteral("set"), QStringLiteral("delete"),
        QStringLiteral("exists"), QStringLiteral("mod"), QStringLiteral("true"), QStringLiteral("false"),
        QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("xor"), QStringLiteral("create"),
        QStringLiteral("table"), QStringLiteral("alter"), QStringLiteral("drop"), QStringLiteral("index"),
    };
    return k;
}

// Only Word tokens can be keywords. The set holds lower-case text, so the token is folded before
// the test.
bool isKeyword(const Token &t) { return t.kind == Token::Word && keywords().contains(t.text.toLower()); }

// Expects a lower-case name. A match inside a select item makes select() mark the whole result as
// an aggregate.
bool isAggregateName(const QString &lower)
{
    return lower == QLatin1String("count") || lower == QLatin1String("sum") || lower == QLatin1String("avg")
        || lower == QLatin1String("min") || lower == QLatin1String("max") || lower == QLatin1String("first")
        || lower == QLatin1String("last") || lower == QLatin1String("stdev") || lower == QLatin1String("var");
}

// Gives a SQL text literal: O'Brien becomes 'O''Brien'. The replacement is made on a copy, because
// QString::replace changes the string it is called on.
QString quoteText(const QString &v)
{
    return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// An index past the end gives false, so callers may probe beyond the last token. A bracketed name
// counts whatever follows it; a bare word must not be a keyword.
bool isIdentifier(const std::vector<Token> &t, size_t i)
{
    if (i >= t.size())
        return false;
    if (t[i].kind == Token::Name)
        return true;
    if (t[i].kind != Token::Word || isKeyword(t[i]))
        return false;
    return !(i + 1 < t.size() && t[i + 1].kind == Token::Open); // a function call
}

// Reads name(.name)* starting at i; returns the end index, or i when none.
size_t readQualified(const std::vector<Token> &t, size_t i, size_t e, QStringList &parts)
{
    if (i >= e || !isIdentifier(t, i))
        return i;
    parts << t[i].text;
    size_t j = i + 1;
    // After a dot a keyword is accepted as well, so Orders.Order reads as two parts. For T.* the
    // loop stops in front of the dot, because a star is no name; expression() deals with that form
    // itself.
    while (j + 1 < e && t[j].kind == Token::Dot && (t[j + 1].kind == Token::Name || t[j + 1].kind == Token::Word)) {
        parts << t[j + 1].text;
        j += 2;
    }
    return j;
}

// Splits [b,e) at commas of depth 0.
std::vector<std::pair<size_t, size_t>> splitCommas(const std::vector<Token> &t, size_t b, size_t e)
{
    // For "f(a, b), c" the result is two ranges, since the comma inside the call sits at depth 1.
    // An empty input still gives one empty range, which callers recognise by begin == end.
    std::vector<std::pair<size_t, size_t>> out;
    int depth = 0;
    size_t start = b;
    for (size_t i = b; i < e; ++i) {
        if (t[i].kind == Token::Open)
            ++depth;
        else if (t[i].kind == Token::Close)
            --depth;
        else if (t[i].kind == Token::Comma && depth == 0) {
            out.push_back({start, i});
            start = i + 1;
        }
    }
    // The last item has no comma after it and is added here. A trailing comma therefore leaves an
    // empty last range, which select() reports as an error.
    out.push_back({start, e});
    return out;
}

// The index must point at an Open token; at any other kind of token but Close the depth is 0 at
// once and the same index comes back. Without a matching Close the result is t.size(), which is
// one past the last valid index.
size_t matchingClose(const std::vector<Token> &t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        depth += t[i].kind == Token::Open ? 1 : t[i].kind == Token::Close ? -1 : 0;
        if (depth == 0)
            return i;
    }
    return t.size();
}

// Where one operand of '&' ends: comparisons, logic, clause words, commas.
bool endsOperand(const std::vector<Token> &t, size_t i)
{
    const Token &tk = t[i];
    if (tk.kind == Token::Comma || tk.kind == Token::Semicolon)
        return true;
    // Arithmetic operators are not in this list, so they bind tighter than '&': a + b & c becomes
    // jet_concat(a + b, c).
    if (tk.kind == Token::Op)
        return tk.text == QLatin1String("=") || tk.text == QLatin1String("<") || tk.text == QLatin1String(">")
            || tk.text == QLatin1String("<=") || tk.text == QLatin1String(">=") || tk.text == QLatin1String("<>")
            || tk.text == QLatin1String("!=");
    // A word in front of '(' is taken as a function call and stays inside the operand. Left needs
    // this: it is in the list below for LEFT JOIN, yet Left(Name, 3) & 'x' has to be one chain.
    if (tk.kind != Token::Word || (i + 1 < t.size() && t[i + 1].kind == Token::Open))
        return false;
    static const QSet<QString> words = {
        QStringLiteral("and"),    QStringLiteral("or"),    QStringLiteral("not"),   QStringLiteral("like"),
        QStringLiteral("between"), QStringLiteral("is"),   QStringLiteral("in"),    QStringLiteral("where"),
        QStringLiteral("set"),    QStringLiteral("from"),  QStringLiteral("select"), QStringLiteral("order"),
        QStringLiteral("group"),  QStringLiteral("by"),    QStringLiteral("having"), QStringLiteral("on"),
        QStringLiteral("as"),     QStringLiteral("values"), QStringLiteral("asc"),  QStringLiteral("desc"),
        QStringLiteral("into"),   QStringLiteral("update"), QStringLiteral("delete"), QStringLiteral("insert"),
        QStringLiteral("top"),    QStringLiteral("distinct"), QStringLiteral("distinctrow"), QStringLiteral("union"),
        QStringLiteral("join"),   QStringLiteral("inner"), QStringLiteral("left"),  QStringLiteral("right"),
        QStringLiteral("outer"),  QStringLiteral("xor"),
    };
    return words.contains(tk.text.toLower());
}

// Declared ahead because joinTexts() and copyRange() call each other, one level of parentheses at
// a time.
void copyRange(const std::vector<Token> &t, size_t b, size_t e, std::vector<Token> &out);

// Jet's '&' treats Null as empty text, where SQLite's || gives Null: each
// chain a & b & c becomes jet_concat(a, b, c).
void joinTexts(const std::vector<Token> &t, size_t b, size_t e, std::vector<Token> &out)
{
    size_t i = b;
    while (i < e) {
        // Commas, comparisons and clause words separate operands and are copied unchanged. The
        // token after this test belongs to an operand, so the scan below takes in at least one
        // token and the outer loop moves on.
        if (endsOperand(t, i)) {
            out.push_back(t[i++]);
            continue;
        }
        size_t end = i;
        std::vector<size_t> amps;
        while (end < e && !endsOperand(t, end)) {
            if (t[end].kind == Token::Open) {
                // Jumps over the whole parenthesis, so that a comma or comparison inside it does
                // not end this operand. Its contents are handled later, when copyRange() reaches
                // the parenthesis.
                end = matchingClose(t, end) + 1;
                continue;
            }
            if (t[end].kind == Token::Op && t[end].text == QLatin1String("&"))
                amps.push_back(end);
            ++end;
        }
        // The jump over a parenthesis can land beyond e when its Close lies outside the range, so
        // the end is brought back.
        end = qMin(end, e);
        if (amps.empty()) {
            copyRange(t, i, end, out);
        } else {
            out.push_back({Token::Word, QStringLiteral("jet_concat")});
            out.push_back({Token::Open, QStringLiteral("(")});
            size_t from = i;
            // Each '&' gives way to a comma, and the piece before it is copied as one argument.
            // For a & b & c the two signs yield a and b here, and c is added after the loop.
            for (size_t a : amps) {
                copyRange(t, from, a, out);
                out.push_back({Token::Comma, QStringLiteral(",")});
                from = a + 1;
            }
            copyRange(t, from, end, out);
            out.push_back({Token::Close, QStringLiteral(")")});
        }
        i = end;
    }
}

// Copies tokens as they stand, but sends the contents of a parenthesis through joinTexts(). Nested
// chains are rewritten this way: (a & b) & c becomes jet_concat((jet_concat(a, b)), c).
void copyRange(const std::vector<Token> &t, size_t b, size_t e, std::vector<Token> &out)
{
    for (size_t i = b; i < e; ++i) {
        if (t[i].kind == Token::Open) {
            const size_t close = qMin(matchingClose(t, i), e);
            out.push_back(t[i]);
            joinTexts(t, i + 1, close, out);
            if (close < e)
                out.push_back(t[close]);
            // The loop's own increment then steps past the closing parenthesis, which has already
            // been copied.
            i = close;
            continue;
        }
        out.push_back(t[i]);
    }
}

// Wraps the tokens [b,e) in fn( ... ).
void wrapRange(std::vector<Token> &t, size_t b, size_t e, const char *fn)
{
    // The closing token goes in first, because inserting at e leaves b where it is. The next two
    // both go in at b, so the function name, inserted last, ends up in front. The list grows by
    // three tokens: indexes below b stay valid, while those from e on move by three.
    t.insert(t.begin() + long(e), {Token::Close, QStringLiteral(")")});
    t.insert(t.begin() + long(b), {Token::Open, QStringLiteral("(")});
    t.insert(t.begin() + long(b), {Token::Word, QString::fromLatin1(fn)});
}

} // namespace

bool isStatementKeyword(const Token &t) { return isKeyword(t); }

// Splits the text into tokens and leaves '&' alone. When spans is given, it receives one start and
// end position in the source text for each token, at the same index as the token. Unclosed
// brackets, quotes, dates and parentheses are thrown as syntax errors.
std::vector<Token> scan(const QString &jet, std::vector<TokenSpan> *spans)
{
    std::vector<Token> out;
    const int n = int(jet.size());
    int i = 0;
    int start = 0;
    // Each token pushed in the previous round ends where this round begins.
    auto mark = [&] {
        if (spans)
            while (spans->size() < out.size())
                spans->push_back({start, i});
    };
    while (i < n) {
        // This must run before start is moved: at this point start still holds the beginning of
        // the last token, and i is the position just after it. In rounds that only skip spaces
        // nothing was added, so nothing is recorded.
        mark();
        const QChar c = jet.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        start = i;
        if (c == QLatin1Char('[')) {
            // The text up to the next ']' is the name as it stands, spaces included, so [Order
            // Details] is one token. There is no escape for a ']' within a name.
            const int close = int(jet.indexOf(QLatin1Char(']'), i + 1));
            if (close < 0)
                syntax(jet, QStringLiteral("(missing closing bracket)"));
            out.push_back({Token::Name, jet.mid(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        // Jet accepts both quote signs. The sign that opened the text also closes it, and doubled
        // it stands for itself: 'it''s' yields it's. The other sign is an ordinary character
        // inside.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString v;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (jet.at(j) == c) {
                    if (j + 1 < n && jet.at(j + 1) == c) {
                        v += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                v += jet.at(j++);
            }
            if (!closed)
                syntax(jet, QStringLiteral("(missing operator or unterminated text)"));
            out.push_back({Token::Text, v});
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('#')) {
            const int close = int(jet.indexOf(QLatin1Char('#'), i + 1));
            if (close < 0)
                syntax(jet, QStringLiteral("in date"));
            // The literal is turned into storage text at once, so the printed SQL can compare it
            // with stored dates as plain text. By the literal's rules #3/4/2020# is read month
            // first, as 4 March 2020.
            auto d = jetdate::parseLiteral(jet.mid(i + 1, close - i - 1));
            if (!d)
                syntax(jet, QStringLiteral("in date"));
            out.push_back({Token::Date, jetdate::toStorage(*d)});
            i = close + 1;
            continue;
        }
        // A leading dot starts a number, as in .5, only when the token before it is not a name or
        // word. After a name the dot is the separator between table and column.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && jet.at(i + 1).isDigit()
                            && (out.empty() || (out.back().kind != Token::Name && out.back().kind != Token::Word)))) {
            int j = i;
            while (j < n && jet.at(j).isDigit())
                ++j;
            if (j < n && jet.at(j) == QLatin1Char('.')) {
                ++j;
                while (j < n && jet.at(j).isDigit())
                    ++j;
            }
            if (j < n && (jet.at(j) == QLatin1Char('e') || jet.at(j) == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (jet.at(k) == QLatin1Char('+') || jet.at(k) == QLatin1Char('-')))
                    ++k;
                // The exponent is taken only when a digit follows: 1e5 and 1e-5 are single
                // numbers, while 2e is scanned as the number 2 and then the word e.
                if (k < n && jet.at(k).isDigit()) {
                    while (k < n && jet.at(k).isDigit())
                        ++k;
                    j = k;
                }
            }
            out.push_back({Token::Number, jet.mid(i, j - i)});
            i = j;
            continue;
        }
        if (isWordStart(c)) {
            int j = i + 1;
            while (j < n && isWordChar(jet.at(j)))
                ++j;
            out.push_back({Token::Word, jet.mid(i, j - i)});
            i = j;
            continue;
        }
        switch (c.unicode()) {
        case ',': out.push_back({Token::Comma, QStringLiteral(",")}); ++i; continue;
        case '(': out.push_back({Token::Open, QStringLiteral("(")}); ++i; continue;
        case ')': out.push_back({Token::Close, QStringLiteral(")")}); ++i; continue;
        case '.':
        // Jet's Orders!Id means the same as Orders.Id here, so both signs give the same token and
        // later steps know only the dot.
        case '!': out.push_back({Token::Dot, QStringLiteral(".")}); ++i; continue;
        case '*': out.push_back({Token::Star, QStringLiteral("*")}); ++i; continue;
        case ';': {
            // A semicolon ends the statement and produces no token. Only spaces and further
            // semicolons may follow it; a second statement in the same text is refused.
            for (int j = i + 1; j < n; ++j)
                if (!jet.at(j).isSpace() && jet.at(j) != QLatin1Char(';'))
                    throw corvane::Error(3142, QStringLiteral("Characters found after end of SQL statement."), jet);
            i = n;
            continue;
        }
        default:
            break;
        }
        // The two-character operators have to come first, because the first match wins. With "<"
        // ahead of "<=", the text a <= b would scan as two operators.
        static const QStringList ops = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                        QStringLiteral("!="), QStringLiteral("="),  QStringLiteral("<"),
                                        QStringLiteral(">"),  QStringLiteral("+"),  QStringLiteral("-"),
                                        QStringLiteral("/"),  QStringLiteral("\\"), QStringLiteral("&"),
                                        QStringLiteral("^")};
        bool matched = false;
        for (const QString &op : ops) {
            if (jet.mid(i, op.size()) == op) {
                out.push_back({Token::Op, op});
                i += int(op.size());
                matched = true;
                break;
            }
        }
        if (!matched)
            syntax(jet, QStringLiteral("(unexpected character '%1')").arg(c));
    }
    // The last token has no further round that could record its end, so it is recorded here.
    mark();
    // Checking the running depth as well as the total catches ")(", whose counts are equal. The
    // functions that look for a matching parenthesis rely on this balance.
    int depth = 0;
    for (const Token &tk : out) {
        depth += tk.kind == Token::Open ? 1 : tk.kind == Token::Close ? -1 : 0;
        if (depth < 0)
            syntax(jet, QStringLiteral("(extra closing parenthesis)"));
    }
    if (depth != 0)
        syntax(jet, QStringLiteral("(missing closing parenthesis)"));
    return out;
}

// The token list the translator works on: the scanned tokens with '&' chains already turned into
// jet_concat calls. Positions no longer match the spans scan() can report, because tokens were
// added.
std::vector<Token> tokenize(const QString &jet)
{
    const std::vector<Token> raw = scan(jet, nullptr);
    std::vector<Token> joined;
    joinTexts(raw, 0, raw.size(), joined);
    return joined;
}

// Prints the tokens [b, e) in one pass, keeping their order. compareContext says whether text
// columns get a collation from the start; clause words met on the way switch it on or off. An
// empty lookup is allowed: no column type is then known, so no collation is added and a parameter
// is not checked against the columns.
QString Translator::expression(const std::vector<Token> &t, size_t b, size_t e, bool compareContext,
                               const ColumnTypeLookup &lookup)
{
    QString out;
    // Puts a space before a piece except at the start, after '(' or after a dot; glue leaves the
    // space out in other places too.
    auto put = [&out](const QString &s, bool glue = false) {
        if (!glue && !out.isEmpty() && !out.endsWith(QLatin1Char('(')) && !out.endsWith(QLatin1Char('.')))
            out += QLatin1Char(' ');
        out += s;
    };
    bool compare = compareContext;
    bool setTarget = false; // the next name is the column an UPDATE assigns
    // Stays true over the whole SET list, while setTarget is true only until the assigned column
    // has been printed.
    bool inSet = false;
    int depth = 0;
    for (size_t i = b; i < e; ++i) {
        const Token &tk = t[i];
        switch (tk.kind) {
        case Token::Text:
            put(quoteText(tk.text));
            setTarget = false;
            continue;
        case Token::Date:
            put(quoteText(tk.text));
            continue;
        case Token::Number:
            put(tk.text);
            continue;
        case Token::Comma:
            out += QLatin1Char(',');
            // Only a comma outside parentheses starts the next assignment. In SET a = f(1, 2), b =
            // 3 the comma within the call leaves setTarget alone, and the second one sets it for
            // b.
            if (depth == 0 && inSet)
                setTarget = true;
            continue;
        case Token::Open:
            ++depth;
            put(QStringLiteral("("), out.endsWith(QLatin1Char('(')) ? true : false);
            continue;
        case Token::Close:
            --depth;
            out += QLatin1Char(')');
            continue;
        case Token::Dot:
            out += QLatin1Char('.');
            continue;
        case Token::Star:
            put(QStringLiteral("*"), out.endsWith(QLatin1Char('.')));
            continue;
        case Token::Semicolon:
            continue;
        case Token::Op:
            if (tk.text == QLatin1String("&"))
                put(QStringLiteral("||"));
            else if (tk.text == QLatin1String("\\"))
                put(QStringLiteral("/"));
            else if (tk.text == QLatin1String("!="))
                put(QStringLiteral("<>"));
            else
                put(tk.text);
            if (tk.text == QLatin1String("="))
                setTarget = false;
            continue;
        case Token::Word:
        case Token::Name:
            break;
        }
        // Words and names.
        if (tk.kind == Token::Word) {
            const QString lower = tk.text.toLower();
            if (i + 1 < e && t[i + 1].kind == Token::Open) {
                QString fn = lower;
                // Left$ and Left are the same function to the lookup. An empty result means there
                // is no SQLite name to put in place, and the word is printed as written.
                if (fn.endsWith(QLatin1Char('$')))
                    fn.chop(1);
                const char *mapped = sqliteFunctionFor(fn.toLatin1().constData());
                put(*mapped ? QString::fromLatin1(mapped) : tk.text);
                // The opening parenthesis is consumed together with the name, so the depth has to
                // be raised here; otherwise its Close would bring the depth below the true level.
                ++i;
                ++depth;
                out += QLatin1Char('(');
                continue;
            }
            // Jet's True is -1, where SQLite's TRUE is 1, so the number is written out. This
            // applies to the bare word only: [Yes] is a Name token and stays a column.
            if (lower == QLatin1String("true") || lower == QLatin1String("yes")) {
                put(QStringLiteral("-1"));
                continue;
            }
            if (lower == QLatin1String("false") || lower == QLatin1String("no")) {
                put(QStringLiteral("0"));
                continue;
            }
            if (lower == QLatin1String("mod")) {
                put(QStringLiteral("%"));
                continue;
            }
            if (isKeyword(tk)) {
                // After these words columns are compared, grouped or sorted, and text needs the
                // collation. In a select list, a FROM list or VALUES it is not wanted, so those
                // words switch it off again, for instance in a subquery or after UNION.
                if (lower == QLatin1String("where") || lower == QLatin1String("having") || lower == QLatin1String("on")
                    || lower == QLatin1String("by"))
                    compare = true;
                else if (lower == QLatin1String("select") || lower == QLatin1String("from")
                         || lower == QLatin1String("values"))
                    compare = false;
                // The name after SET is an assignment target, which takes no collation and no
                // parameter. WHERE ends the list, so that commas after it no longer announce a
                // target.
                if (lower == QLatin1String("set")) {
                    compare = false;
                    setTarget = inSet = true;
                } else if (lower == QLatin1String("where")) {
                    inSet = false;
                }
                put(tk.text.toUpper());
                continue;
            }
        }
        QStringList parts;
        const size_t end = readQualified(t, i, e, parts);
        if (end == i) { // a keyword used where a name stands; keep it as a name
            parts << tk.text;
        }
        // The first token after the name. When nothing could be read as a name, the single token
        // kept above is stepped over, so the loop still moves on.
        const size_t next = end == i ? i + 1 : end;
        // T.* is printed in one go, because the star must not be quoted as part of the name.
        if (next < e && t[next].kind == Token::Dot && next + 1 < e && t[next + 1].kind == Token::Star) {
            QStringList q;
            for (const QString &p : parts)
                q << quoteId(p);
            put(q.join(QLatin1Char('.')) + QStringLiteral(".*"));
            i = next + 1;
            continue;
        }
        // SQLite does not take a table name in front of an assigned column, so SET T.A = 1 keeps
        // only A. This test comes before the parameter test, so a parameter of the same name
        // cannot replace the target.
        if (setTarget && depth == 0) {
            put(quoteId(parts.last()));
            setTarget = false;
        } else if (const QString p = parts.size() == 1 ? parameter(parts.first(), lookup) : QString(); !p.isEmpty()) {
            put(p);
        } else {
            QStringList q;
            for (const QString &p : parts)
                q << quoteId(p);
            QString ref = q.join(QLatin1Char('.'));
            // Without an explicit collation SQLite would use the one declared for the column, or
            // else compare bytes. The part before the last is the qualifier, so for T.Name the
            // column is looked up in T.
            if (compare && lookup) {
                const int type = lookup(parts.size() > 1 ? parts[parts.size() - 2] : QString(), parts.last());
                if (type == dbText || type == dbMemo)
                    ref += QStringLiteral(" COLLATE ") + QLatin1String(kCollation);
            }
            put(ref);
        }
        i = next - 1;
    }
    return out;
}

// Collects the tables named in the given token range and returns a function that gives a column's
// type, or -1 when it is unknown. A name the catalogue has is a table; any other name after a
// table is entered as an alias of it, so in FROM Orders AS o the o stands for Orders. The returned
// function shares ownership of the collected definitions and outlives this call.
ColumnTypeLookup Translator::lookupFor(const std::vector<Token> &t, size_t fromBegin, size_t fromEnd,
                                       QStringList *tables)
{
    auto defs = std::make_shared<QHash<QString, TableDefInfo>>(); // by lower table name or alias
    auto order = std::make_shared<QList<TableDefInfo>>();
    QString lastTable;
    for (size_t i = fromBegin; i < fromEnd; ++i) {
        const Token &tk = t[i];
        if (tk.kind != Token::Name && (tk.kind != Token::Word || isKeyword(tk)))
            continue;
        const QString real = findTable(m_conn, tk.text);
        if (!real.isEmpty()) {
            const TableDefInfo def = tableDef(m_conn, real);
            defs->insert(real.toLower(), def);
            order->append(def);
            lastTable = real;
            // A table mentioned twice is listed twice, so a self join does not look like a single
            // table to select().
            if (tables)
                *tables << real;
        } else if (!lastTable.isEmpty()) {
            defs->insert(tk.text.toLower(), defs->value(lastTable.toLower())); // an alias
        }
    }
    return [defs, order](const QString &qualifier, const QString &name) -> int {
        // A qualified name is searched only in the table or alias it names. An unqualified one
        // takes the first table, in the order of the text, that has such a column.
        if (!qualifier.isEmpty()) {
            auto it = defs->find(qualifier.toLower());
            if (it == defs->end())
                return -1;
            const int i = it->indexOf(name);
            return i < 0 ? -1 : it->fields[i].type;
        }
        for (const TableDefInfo &d : *order) {
            const int i = d.indexOf(name);
            if (i >= 0)
                return d.fields[i].type;
        }
        return -1;
    };
}

// The end of the clause at start is the nearest clause word after it, or the end of the statement.
// With FROM at 3, WHERE at 5, ORDER at 9 and 12 tokens, end(3) is 5, end(5) is 9 and end(9) is 12.
// A missing clause holds the token count and so cannot be picked.
size_t SelectClauses::end(size_t start) const
{
    size_t e = count;
    for (size_t c : {from, where, group, having, order, unionAt})
        if (c > start && c < e)
            e = c;
    return e;
}

// Finds the clause words outside parentheses, so those of a subquery are passed over. A clause
// that does not occur keeps the value n, the token count, and callers test for it by comparing
// with t.size().
SelectClauses findClauses(const std::vector<Token> &t, size_t begin)
{
    const size_t n = t.size();
    // Six clause positions and the count, all starting at n.
    SelectClauses c{n, n, n, n, n, n, n};
    int depth = 0;
    for (size_t k = begin; k < n; ++k) {
        if (t[k].kind == Token::Open)
            ++depth;
        else if (t[k].kind == Token::Close)
            --depth;
        if (depth != 0 || t[k].kind != Token::Word)
            continue;
        // GROUP and ORDER open a clause only when BY follows.
        const bool by = k + 1 < n && t[k + 1].isWord("by");
        // The first occurrence is kept for these words, but ORDER BY takes the last one, because
        // after a UNION it stands at the very end and sorts the combined result.
        if (t[k].isWord("from") && c.from == n)
            c.from = k;
        else if (t[k].isWord("where") && c.where == n)
            c.where = k;
        else if (t[k].isWord("group") && by && c.group == n)
            c.group = k;
        else if (t[k].isWord("having") && c.having == n)
            c.having = k;
        else if (t[k].isWord("order") && by)
            c.order = k;
        else if (t[k].isWord("union") && c.unionAt == n)
            c.unionAt = k;
    }
    return c;
}

// Replaces the whole set of parameters. Keys are folded to lower case because parameter() looks
// names up that way. The names and values already used are left as they are, so numbering carries
// on from them.
void Translator::setParameters(const QVariantMap &parameters)
{
    m_parameters.clear();
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        m_parameters.insert(it.key().toLower(), it.value());
}

// Gives the numbered placeholder for a parameter, or an empty string when the name has no value or
// is a column; the caller then prints it as a column reference.
QString Translator::parameter(const QString &name, const ColumnTypeLookup &lookup)
{
    if (m_parameters.isEmpty())
        return {};
    const QString key = name.toLower();
    const auto it = m_parameters.constFind(key);
    if (it == m_parameters.constEnd() || (lookup && lookup(QString(), name) >= 0))
        return {}; // a column of that name wins, as in Jet
    // The name's position in m_usedNames decides its number, so a repeated name shares one
    // placeholder: Low, High, Low use positions 0, 1 and 0. Names and values must grow together,
    // because the value is found by the same position.
    qsizetype at = m_usedNames.indexOf(key);
    if (at < 0) {
        at = m_usedNames.size();
        m_usedNames << key;
        m_usedValues << *it;
    }
    return QStringLiteral("?%1").arg(kFirstParameter + at);
}

// Translates a SELECT and describes its result. info.aggregate is set when the rows cannot be
// traced to one table: grouping, UNION, aggregate functions, joins or an unknown table. The
// clauses are translated in a different order from the one they are printed in, which works
// because the placeholders carry numbers.
SelectInfo Translator::select(const QString &jet)
{
    const std::vector<Token> t = tokenize(jet);
    SelectInfo info;
    if (t.empty() || !t[0].isWord("select"))
        throw corvane::Error(jeterr::NotValidSelect, QStringLiteral("Not a valid SELECT statement."), jet);
    size_t i = 1;
    if (i < t.size() && (t[i].isWord("distinct"))) {
        info.distinct = true;
        // DISTINCTROW and ALL are read and dropped; only DISTINCT reaches the SQL.
        ++i;
    } else if (i < t.size() && (t[i].isWord("distinctrow") || t[i].isWord("all"))) {
        ++i;
    }
    if (i + 1 < t.size() && t[i].isWord("top") && t[i + 1].kind == Token::Number) {
        // TOP 5 is kept as a number here and printed as LIMIT 5 at the end. PERCENT is refused,
        // because LIMIT takes a number of rows and not a share of them.
        info.limit = t[i + 1].text.toLongLong();
        i += 2;
        if (i < t.size() && t[i].isWord("percent"))
            syntax(jet, QStringLiteral("(TOP ... PERCENT)"));
    }
    const SelectClauses clauses = findClauses(t, i);
    const size_t fromAt = clauses.from, whereAt = clauses.where, groupAt = clauses.group, havingAt = clauses.having,
                 orderAt = clauses.order, unionAt = clauses.unionAt;
    if (fromAt == t.size())
        throw corvane::Error(jeterr::NotValidSelect, QStringLiteral("Not a valid SELECT statement (no FROM)."), jet);
    auto clauseEnd = [&clauses](size_t start) { return clauses.end(start); };
    const size_t fromEnd = clauseEnd(fromAt);
    QStringList tables;
    // With a UNION the search for tables runs to the end of the statement, so that columns of the
    // later SELECTs are known as well.
    const ColumnTypeLookup lookup = lookupFor(t, fromAt + 1, unionAt < t.size() ? t.size() : fromEnd, &tables);
    info.aggregate = groupAt != t.size() || havingAt != t.size() || unionAt != t.size();

    // FROM: one table, optionally with an alias, is the case a keyset can serve.
    {
        const size_t n = fromEnd - (fromAt + 1);
        const Token *first = fromAt + 1 < t.size() ? &t[fromAt + 1] : nullptr;
        // The three lengths are FROM T, FROM T x and FROM T AS x. A join or a list of tables does
        // not fit any of them, and the table must also have been found in the catalogue.
        const bool single = first && (first->kind == Token::Name || (first->kind == Token::Word && !isKeyword(*first)))
            && (n == 1 || (n == 2 && (t[fromAt + 2].kind == Token::Word || t[fromAt + 2].kind == Token::Name))
                || (n == 3 && t[fromAt + 2].isWord("as")));
        if (single && tables.size() == 1)
            info.table = tables.first();
        else
            info.aggregate = true;
    }
    // Stays empty unless there is exactly one known table. The select list tests def.name to tell
    // the two cases apart.
    TableDefInfo def;
    if (!info.table.isEmpty())
        def = tableDef(m_conn, info.table);

    // The select list.
    int exprNo = 1000;
    for (auto [b, e] : splitCommas(t, i, fromAt)) {
        if (b == e)
            syntax(jet, QStringLiteral("(empty item in the select list)"));
        if (e - b == 1 && t[b].kind == Token::Star) {
            info.star = true;
            // Without a single table the star is passed on and only info.items grows; itemNames
            // and itemColumns then have no entry for it.
            if (def.name.isEmpty()) {
                info.items << QStringLiteral("*");
                continue;
            }
            // The star is written out as the table's fields, so that each has its name and column
            // recorded. Under DISTINCT a text field carries a collation, which makes it an
            // expression, and the AS keeps its plain name in the result.
            for (const FieldInfo &f : def.fields) {
                info.items << quoteId(f.name)
                        + (info.distinct && (f.type == dbText || f.type == dbMemo)
                               ? QStringLiteral(" COLLATE ") + QLatin1String(kCollation) + QStringLiteral(" AS ")
                                     + quoteId(f.name)
                               : QString());
                info.itemNames << f.name;
                info.itemColumns << f.name;
            }
            continue;
        }
        QString alias;
        size_t exprEnd = e;
        // At least three tokens are needed: an expression, AS and the alias. A keyword is accepted
        // as the alias, since its position after AS leaves no doubt.
        if (e - b >= 3 && t[e - 2].isWord("as") && (t[e - 1].kind == Token::Name || t[e - 1].kind == Token::Word)) {
            alias = t[e - 1].text;
            exprEnd = e - 2;
        }
        QStringList parts;
        const size_t end = readQualified(t, b, exprEnd, parts);
        QString column;
        // Applies when the whole item is one name and the table is known. A name the table lacks
        // gives the error Jet raises for a name it cannot resolve. The field's own spelling
        // replaces the one in the query.
        if (end == exprEnd && !parts.isEmpty() && !def.name.isEmpty()) {
            const int fi = def.indexOf(parts.last());
            if (fi < 0)
                throw corvane::Error(jeterr::TooFewParameters, QStringLiteral("Too few parameters. Expected 1."), jet);
            column = def.fields[fi].name;
        }
        // Looks at nested calls too, so Nz(Sum(x)) also makes the result an aggregate.
        for (size_t k = b; k < exprEnd; ++k)
            if (t[k].kind == Token::Word && k + 1 < exprEnd && t[k + 1].kind == Token::Open
                && isAggregateName(t[k].text.toLower()))
                info.aggregate = true;
        // The name comes from the alias, then the field, then the last part of a qualified name,
        // and last from the counter. In a join, T.Id is therefore called Id.
        const QString name = !alias.isEmpty() ? alias : !column.isEmpty() ? column
            : (!parts.isEmpty() && end == exprEnd) ? parts.last() : QStringLiteral("Expr%1").arg(exprNo++);
        const int type = column.isEmpty() ? -1 : def.fields[def.indexOf(column)].type;
        // Only a plain Memo column is caught; an expression built from one has type -1 here and
        // passes.
        if (m_memoLimits && info.distinct && type == dbMemo)
            throw corvane::Error(jeterr::MemoInDistinct,
                                 QStringLiteral("Cannot include Memo or OLE object when you select unique values (%1).")
                                     .arg(column),
                                 jet);
        // The expression is printed without collations. For DISTINCT one is added to the item as a
        // whole, so that duplicates are judged by the same rule as comparisons.
        QString sql = expression(t, b, exprEnd, false, lookup);
        if (info.distinct && (type == dbText || type == dbMemo))
            sql += QStringLiteral(" COLLATE ") + QLatin1String(kCollation);
        info.items << sql + QStringLiteral(" AS ") + quoteId(name);
        info.itemNames << name;
        info.itemColumns << column;
    }

    if (whereAt != t.size())
        info.where = expression(t, whereAt + 1, clauseEnd(whereAt), true, lookup);
    if (orderAt != t.size()) {
        QStringList keys;
        // The two skipped tokens are ORDER and BY. The list runs to the end of the statement, as
        // no later clause is split off from it.
        for (auto [b, e] : splitCommas(t, orderAt + 2, t.size())) {
            if (b == e)
                syntax(jet, QStringLiteral("(empty ORDER BY item)"));
            QStringList parts;
            size_t exprEnd = e;
            // ASC or DESC is set aside only to see whether the key is a plain column. The
            // translation below takes the full range, so the direction is printed.
            if (t[e - 1].isWord("asc") || t[e - 1].isWord("desc"))
                --exprEnd;
            const size_t end = readQualified(t, b, exprEnd, parts);
            if (end == exprEnd && !parts.isEmpty()) {
                const int type = lookup(parts.size() > 1 ? parts[parts.size() - 2] : QString(), parts.last());
                if (m_memoLimits && type == dbMemo)
                    throw corvane::Error(jeterr::MemoCannotBeSorted,
                                         QStringLiteral("Can't sort on Memo or OLE Object '%1'.").arg(parts.last()), jet);
                // With DISTINCT a plain sort column has to be in the select list, under its shown
                // name or its field name and regardless of case. A star lets any column through.
                // The loop reads itemNames and itemColumns by one index, so the two must stay in
                // step.
                if (info.distinct) {
                    bool found = false;
                    for (int k = 0; k < info.itemNames.size(); ++k)
                        if (info.itemNames[k].compare(parts.last(), Qt::CaseInsensitive) == 0
                            || info.itemColumns[k].compare(parts.last(), Qt::CaseInsensitive) == 0)
                            found = true;
                    if (!found && !info.star)
                        throw corvane::Error(jeterr::OrderByConflictsDistinct,
                                             QStringLiteral("ORDER BY clause (%1) conflicts with DISTINCT.")
                                                 .arg(parts.last()),
                                             jet);
                }
            }
            keys << expression(t, b, e, true, lookup);
        }
        info.orderBy = keys.join(QStringLiteral(", "));
    }

    // FROM is printed with collations off; the ON of a join switches them on for its condition.
    QString sql = QStringLiteral("SELECT ") + (info.distinct ? QStringLiteral("DISTINCT ") : QString())
        + info.items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + expression(t, fromAt + 1, fromEnd, false, lookup);
    if (!info.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + info.where;
    // The GROUP, HAVING and UNION ranges start at their own keyword, which expression() prints,
    // whereas WHERE and ORDER BY were translated without theirs and have it added here.
    if (groupAt != t.size())
        sql += QLatin1Char(' ') + expression(t, groupAt, clauseEnd(groupAt), true, lookup);
    if (havingAt != t.size())
        sql += QLatin1Char(' ') + expression(t, havingAt, clauseEnd(havingAt), true, lookup);
    // The rest of a UNION is printed as one piece, and its own clause words set the collation
    // context. A closing ORDER BY is cut off, because it was translated above and is appended
    // below.
    if (unionAt != t.size())
        sql += QLatin1Char(' ') + expression(t, unionAt, orderAt < t.size() && orderAt > unionAt ? orderAt : t.size(),
                                             false, lookup);
    if (!info.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + info.orderBy;
    if (info.limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(info.limit);
    info.sql = sql;
    // The values stand in the order of their placeholders: the first belongs to kFirstParameter,
    // the next to the number after it.
    info.parameters = m_usedValues;
    return info;
}

// The source text goes along with the tokens, because errors quote it and a SELECT is translated
// from it afresh.
QString Translator::action(const QString &jet) { return action(tokenize(jet), jet); }

// Limits an UPDATE to a range of row ids, so that it can be run in portions. UPDATE T SET A = 1
// WHERE B = 2 OR C = 3 gets the condition (B = 2 OR C = 3) AND rowid BETWEEN ?1 AND ?2. The caller
// supplies the two bounds.
QString Translator::actionOnRows(const QString &jet)
{
    std::vector<Token> t = tokenize(jet);
    if (t.size() < 2 || !t[0].isWord("update"))
        throw corvane::Error(3129, QStringLiteral("Invalid SQL statement; expected 'UPDATE'."), jet);
    // The row id by a name no column of the table has.
    const QString table = findTable(m_conn, t[1].text);
    if (table.isEmpty())
        throw corvane::Error(jeterr::InputTableNotFound,
                             QStringLiteral("The database engine cannot find the input table or query '%1'.")
                                 .arg(t[1].text),
                             jet);
    const TableDefInfo &def = tableDef(m_conn, table);
    // SQLite knows the row id by any of these three names, but a real column of the same name
    // hides it. A table that has columns with all three names is refused.
    QString rowid;
    for (const char *alias : {"rowid", "_rowid_", "oid"})
        if (def.indexOf(QString::fromLatin1(alias)) < 0) {
            rowid = QString::fromLatin1(alias);
            break;
        }
    if (rowid.isEmpty())
        throw corvane::Error(jeterr::NotValidSelect, QStringLiteral("The table has no row id to run in ranges."), jet);
    // Only a WHERE outside parentheses belongs to the UPDATE itself; one inside a subquery lies
    // deeper.
    size_t where = t.size();
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::Open)
            ++depth;
        else if (t[i].kind == Token::Close)
            --depth;
        else if (depth == 0 && t[i].isWord("where"))
            where = i;
    }
    while (!t.empty() && t.back().kind == Token::Semicolon)
        t.pop_back();
    // The two bounds are the statement's parameters ?1 and ?2, kept as written.
    const std::vector<Token> range = {{Token::Name, rowid}, {Token::Word, QStringLiteral("BETWEEN")},
                                      {Token::Number, QStringLiteral("?1")}, {Token::Word, QStringLiteral("AND")},
                                      {Token::Number, QStringLiteral("?2")}};
    if (where == t.size()) {
        t.push_back({Token::Word, QStringLiteral("WHERE")});
    } else {
        // AND binds tighter than OR. Without the parentheses B = 2 OR C = 3 AND rowid BETWEEN ...
        // would apply the range to C = 3 only, and rows with B = 2 would be updated in every
        // portion.
        t.insert(t.begin() + long(where) + 1, {Token::Open, QStringLiteral("(")});
        t.push_back({Token::Close, QStringLiteral(")")});
        t.push_back({Token::Word, QStringLiteral("AND")});
    }
    t.insert(t.end(), range.begin(), range.end());
    return action(std::move(t), jet);
}

// Takes the tokens by value, because it removes and inserts some before they are printed. DELETE
// loses what stands before FROM; in UPDATE and INSERT, values meant for date columns are wrapped
// in jet_todate.
QString Translator::action(std::vector<Token> t, const QString &jet)
{
    if (t.empty())
        syntax(jet, QStringLiteral("(empty statement)"));
    if (t[0].isWord("select"))
        return select(jet).sql;
    if (t[0].isWord("delete")) {
        // DELETE * FROM t, DELETE t.* FROM t: SQLite knows only DELETE FROM t.
        size_t k = 1;
        while (k < t.size() && !t[k].isWord("from"))
            ++k;
        if (k == t.size())
            syntax(jet, QStringLiteral("(DELETE without FROM)"));
        // Removes the tokens between DELETE and FROM. When FROM follows directly, k is 1 and the
        // erased range is empty.
        t.erase(t.begin() + 1, t.begin() + long(k));
    } else if (!t[0].isWord("insert") && !t[0].isWord("update")) {
        throw corvane::Error(3129, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', "
                                                  "'SELECT', or 'UPDATE'."),
                             jet);
    }
    // The whole statement is searched for tables, since the target stands in a different place in
    // each kind of statement and subqueries may name others.
    const ColumnTypeLookup lookup = lookupFor(t, 0, t.size(), nullptr);
    // A value stored into a Date/Time column is read as a date, as Jet does
    // (a text in the user's short date format, a day number, a #literal#).
    auto isDate = [&](const QStringList &parts) {
        return !parts.isEmpty() && lookup(parts.size() > 1 ? parts[parts.size() - 2] : QString(), parts.last()) == dbDate;
    };
    if (t[0].isWord("update")) {
        size_t set = 0;
        while (set < t.size() && !t[set].isWord("set"))
            ++set;
        size_t i = set + 1;
        // Walks the assignments one at a time. SET D = '1/2/2020', N = 3 with a date column D
        // becomes SET D = jet_todate('1/2/2020'), N = 3. The walk stops at the first item that is
        // not a name followed by '='.
        while (i < t.size() && !t[i].isWord("where")) {
            QStringList parts;
            const size_t eq = readQualified(t, i, t.size(), parts);
            if (eq == i || eq >= t.size() || t[eq].text != QLatin1String("="))
                break;
            size_t end = eq + 1;
            // The value ends at a comma or WHERE outside parentheses. A parenthesis is jumped over
            // whole, so the commas of a function call and the WHERE of a subquery do not cut it
            // short.
            while (end < t.size() && t[end].kind != Token::Comma && !t[end].isWord("where"))
                end = t[end].kind == Token::Open ? matchingClose(t, end) + 1 : end + 1;
            end = qMin(end, t.size());
            if (isDate(parts)) {
                wrapRange(t, eq + 1, end, "jet_todate");
                // Wrapping inserted three tokens, so the comma or WHERE that followed the value
                // has moved by three.
                end += 3;
            }
            i = end < t.size() && t[end].kind == Token::Comma ? end + 1 : end;
        }
    } else if (t[0].isWord("insert") && t.size() > 3 && t[3].kind == Token::Open) {
        // Token 3 is the parenthesis in INSERT INTO T (...). An INSERT without a column list is
        // printed without date conversion, because its values cannot be matched to columns here.
        const size_t colsEnd = matchingClose(t, 3);
        QList<QStringList> cols;
        // An entry is added even when no name could be read, so that column k and value k stay
        // paired; isDate() is false for an empty one.
        for (auto [b, e] : splitCommas(t, 4, colsEnd)) {
            QStringList parts;
            readQualified(t, b, e, parts);
            cols << parts;
        }
        size_t v = colsEnd + 1;
        // Only a VALUES list is wrapped; the values of an INSERT that ends in a SELECT are left as
        // they are.
        if (v + 1 < t.size() && t[v].isWord("values") && t[v + 1].kind == Token::Open) {
            const size_t valsEnd = matchingClose(t, v + 1);
            auto items = splitCommas(t, v + 2, valsEnd);
            // Goes from the last value to the first, because wrapping shifts the tokens behind it.
            // The ranges still to be visited lie in front and stay valid. Values beyond the column
            // list are skipped.
            for (int k = int(items.size()) - 1; k >= 0; --k)
                if (k < cols.size() && isDate(cols[k]))
                    wrapRange(t, items[size_t(k)].first, items[size_t(k)].second, "jet_todate");
        }
    }
    // Starts with collations off, since the first names are targets and tables; WHERE turns them
    // on.
    return expression(t, 0, t.size(), false, lookup);
}

// Translates a bare condition, such as a filter without the word WHERE. Text columns get their
// collation from the first token, provided the caller's lookup knows their types. Text without any
// token is an error.
QString Translator::criteria(const QString &jet, const ColumnTypeLookup &lookup)
{
    const std::vector<Token> t = tokenize(jet);
    if (t.empty())
        syntax(jet, QStringLiteral("(empty criteria)"));
    return expression(t, 0, t.size(), true, lookup);
}

} // namespace dao::detail
