// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/CaseChange.h"

#include "editing/BatchCorrections.h"
#include "platform/core/ValueText.h"
#include "platform/db/BatchedWrites.h"

#include <optional>

namespace corvane {

namespace {

// The names the rule goes by on the connection.
const QString kChanges = QStringLiteral("CorvaneCaseChanges");
const QString kCased = QStringLiteral("CorvaneCased");

// Errors of one row's write, after which SQLite has undone only the failed
// statement: worth narrowing down to the row.
bool isRowRefusal(const Error &e)
{
    return e.number() == 3022 || e.number() == 3317 || e.number() == dao::jeterr::RequiredField;
}

} // namespace

// The rule and what one run knows, shared with the two functions on the
// connection. The functions outlive the run (a connection keeps them until
// it closes, and a typed query could name them): without a run they still
// case values and never change a row.
struct CaseChange::Rule {
    dao::FieldInfo field;
    QString mode;
    bool running = false;
    const Progress *progress = nullptr;
    std::optional<Error> failure; // the value the category could not hold
    long long visited = 0;        // rows looked at, for the progress
    // The last value cased for the condition, taken again by the SET of the same row.
    QString lastIn;
    QVariant lastOut;

    // The changed value as stored, or an invalid QVariant when the row keeps
    // its value; throws when the category cannot hold it. As the walk: the
    // value as the recordset reports it, trimmed and cased, compared with
    // the value untrimmed.
    QVariant cased(const QVariant &raw) const
    {
        const QVariant value = dao::fieldValue(field.type, raw);
        if (!value.isValid() || value.isNull())
            return {};
        const QString text = valueText(value, ValueFormat::Program);
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return {};
        const QString changed = BatchCorrections::applyCase(trimmed, mode);
        if (changed == text)
            return {};
        return dao::storedValue(field, changed);
    }

    // The statement's condition: whether this row is written. Rows after a
    // failure or a Stop are passed over, so the statement ends at once and
    // changes nothing past that row.
    QVariant changes(const QVariantList &args)
    {
        ++visited;
        if (failure || (progress && progress->isCancelled()))
            return false;
        const QVariant &raw = args.value(0);
        QVariant out;
        try {
            out = cased(raw);
        } catch (const Error &e) {
            if (!running)
                throw;
            failure = e;
            return false;
        }
        if (!out.isValid())
            return false;
        lastIn = raw.toString();
        lastOut = out;
        return true;
    }

    // The value the statement writes.
    QVariant value(const QVariantList &args) const
    {
        const QVariant &raw = args.value(0);
        if (raw.typeId() == QMetaType::QString && lastOut.isValid() && raw.toString() == lastIn)
            return lastOut;
        const QVariant out = cased(raw);
        return out.isValid() ? out : raw;
    }
};

CaseChange::CaseChange(std::shared_ptr<dao::Database> db, const dao::FieldInfo &field, const QString &mode)
    : m_db(std::move(db)), m_rule(std::make_shared<Rule>())
{
    m_rule->field = field;
    m_rule->mode = mode;
    std::shared_ptr<Rule> rule = m_rule;
    m_db->registerFunction(kChanges, 1, [rule](const QVariantList &args) { return rule->changes(args); });
    m_db->registerFunction(kCased, 1, [rule](const QVariantList &args) { return rule->value(args); });
}

CaseChange::~CaseChange()
{
    m_rule->running = false;
    m_rule->progress = nullptr;
}

bool CaseChange::handles(const dao::FieldInfo &field)
{
    return field.type == dao::dbText || field.type == dao::dbMemo;
}

bool CaseChange::ended(const Progress &progress) const
{
    return m_rule->failure.has_value() || progress.isCancelled();
}

void CaseChange::run(const QString &table, dao::BatchedWrites &writes, Progress &progress)
{
    struct Running {
        Rule &rule;
        ~Running()
        {
            rule.running = false;
            rule.progress = nullptr;
        }
    } running{*m_rule};
    m_rule->running = true;
    m_rule->progress = &progress;
    m_rule->failure.reset();
    m_rule->visited = 0;
    const QString column = dao::bracket(m_rule->field.name);
    const QString update = QStringLiteral("UPDATE %1 SET %2 = %3(%2) WHERE %4(%2)")
                               .arg(dao::bracket(table), column, kCased, kChanges);
    const dao::Database::RowIdRange all = m_db->rowIdRange(table);
    for (qint64 first = all.first; first <= all.last && !ended(progress); first += kRangeRows)
        runRange(update, first, std::min(all.last, first + kRangeRows - 1), writes, progress);
    if (m_rule->failure)
        throw *m_rule->failure;
}

void CaseChange::runRange(const QString &update, qint64 first, qint64 last, dao::BatchedWrites &writes,
                          Progress &progress)
{
    const long long visited = m_rule->visited;
    progress.setCount(visited, progress.total());
    if (progress.isCancelled())
        return;
    dao::Database::RangeRun done;
    try {
        done = m_db->executeOnRows(update, first, last, [&] {
            progress.setCount(m_rule->visited, progress.total());
            progress.events();
            return !progress.isCancelled();
        }, Progress::kBreatheMs);
    } catch (const Error &e) {
        // The engine refused one of the range's rows and undid the range:
        // the rows before that one are done again in smaller ranges, and the
        // range of that one row alone fails as the walk failed on it.
        if (!isRowRefusal(e) || first == last)
            throw;
        m_rule->visited = visited;
        const qint64 middle = first + (last - first) / 2;
        runRange(update, first, middle, writes, progress);
        if (!ended(progress))
            runRange(update, middle + 1, last, writes, progress);
        return;
    }
    writes.stored(done.changed);
}

} // namespace corvane
