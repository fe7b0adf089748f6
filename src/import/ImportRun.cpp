// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportRun.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/OpenCatalog.h"
#include "platform/core/ValueText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/Trim.h"
#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

namespace corvane {

namespace {

Error unknownName(const QString &name)
{
    return Error(dao::jeterr::UnknownNameInCriteria,
                 QStringLiteral("The Microsoft Jet database engine does not recognize '%1' as a valid field name or "
                                "expression.")
                     .arg(name));
}

} // namespace

ImportRunConfig::ImportRunConfig()
{
    notFound = [](const QString &target, int aa, int fieldcount) {
        return QStringLiteral("fieldname not found in database ") + target + QStringLiteral(" aa=") + blankLed(aa) +
               QStringLiteral(" Numberfields=") + blankLed(fieldcount);
    };
    newIdPrompt = [](const QString &item) {
        return QStringLiteral("Enter the new ID# for ") + item +
               QStringLiteral(" (maximum 6 characters) OR press <ENTER> to keep this same ID#");
    };
    newIdTooLong = [](const QString &id) { return QStringLiteral("new ID# too long (max 25 for now) ") + id; };
    importingText = [](const QString &item, const QString &id) {
        return QStringLiteral("IMPORTING ") + item + QStringLiteral(" and naming it ") + id;
    };
    rowsText = importingText;
    itemNotFound = [](const QString &item) {
        return QStringLiteral("ITEM NOT FOUND ") + item + QStringLiteral("  BYPASSING IT.");
    };
    failures = {{dao::jeterr::ItemNotFound, -1, [](const ImportFailure &f) {
                     return QStringList{
                         QStringLiteral("FIELD not found at line = ") + blankLed(f.line),
                         QStringLiteral("CLICK a BUTTON CALLED   Setup categories to import   AND TRY THE IMPORT "
                                        "AGAIN. THIS IMPORT SESSION IS STOPPED")};
                 }}};
    programError = [](const ImportFailure &f) {
        return QStringLiteral("program error   rpm IMPORT .cmd.import.click  error$=") + f.error.description() +
               QStringLiteral(" code=") + blankLed(f.error.number()) + QStringLiteral(" line=") + blankLed(f.line) +
               QStringLiteral(" TT$ = ") + f.key;
    };
}

ImportRun::ImportRun(ImportRunConfig config, ImportWindow &window, ImportSource &source, ImportChoices choices,
                     Progress &progress)
    : m_config(std::move(config)), m_window(window), m_source(source), m_choices(choices), m_progress(progress)
{
}

ImportRun::~ImportRun() = default;

ImportRun::Outcome ImportRun::run()
{
    Outcome outcome = Outcome::Done;
    try {
        try {
            body();
        } catch (const EndWith &end) {
            dropOpenRow();
            dropEntry();
            commitWrites();
            m_source.close();
            for (const QString &m : end.messages)
                say(m);
            outcome = end.outcome;
        } catch (const Stop &) {
            dropOpenRow();
            dropEntry();
            commitWrites();
            m_source.close();
            for (const QString &m : m_config.stoppedMessages)
                say(m);
            outcome = Outcome::Stopped;
        }
    } catch (...) {
        // The saved entries are committed (the open row and the entry it
        // belongs to dropped) before the failure is reported; a failed
        // commit is the failure then.
        m_rowsAdded -= m_writes.groupRows();
        const Error e = m_writing ? m_writes.commitAfterError(m_rows) : currentError();
        m_writing = false;
        dropOpenRow();
        outcome = fail(e);
    }
    m_busy.reset();
    return outcome;
}

void ImportRun::body()
{
    const ImportRunConfig::Lines &L = m_config.lines;
    if (m_config.confirm == ImportRunConfig::Confirm::YesNo && !confirmed())
        throw EndWith{{m_config.cancelledMessage}, Outcome::Cancelled};

    m_at = L.spec;
    m_items = importspec::read(importspec::path(m_config.specSuffix));
    planKeys();

    m_at = L.bind;
    dao::DataControl &data1 = m_window.catalogue();
    if (m_config.bindCatalogue) {
        bindToCatalog(data1);
        data1.setRecordSource(QStringLiteral("music"));
    }
    // Without a rebinding the run adds through the rows the window's load
    // opened; a control that holds none yet opens them now.
    if (m_config.bindCatalogue || !data1.recordset())
        data1.refresh();
    m_rows = data1.recordset();
    m_db = data1.database();
    m_source.open(*this);

    if (m_config.confirm == ImportRunConfig::Confirm::TypedYes) {
        m_at = L.confirm;
        if (!confirmed())
            throw EndWith{{m_config.cancelledMessage}, Outcome::Cancelled};
    }

    nextEntryLoop();

    m_at = L.done;
    commitWrites();
    m_source.close();
    say(m_config.doneMessage);
}

bool ImportRun::confirmed()
{
    switch (m_config.confirm) {
    case ImportRunConfig::Confirm::YesNo:
        return askYes(m_config.confirmPrompt);
    case ImportRunConfig::Confirm::TypedYes:
        return ask(m_config.confirmPrompt).toLower() == QLatin1String("yes");
    case ImportRunConfig::Confirm::None:
        break;
    }
    return true;
}

void ImportRun::nextEntryLoop()
{
    const ImportRunConfig::Lines &L = m_config.lines;
    m_at = L.clear;
    m_window.selectEntry(-1);
    for (;;) {
        breathe();
        stopIfAsked();
        m_at = L.next;
        const int selected = m_window.selectedEntry();
        if (selected >= m_window.entryCount() - 1)
            break;
        m_window.selectEntry(selected + 1);
        m_entryText = m_window.entry(selected + 1);
        m_item = m_source.itemOf(m_entryText);
        m_window.setHelp(m_config.searchingText + m_item);

        const bool checkDuplicates = m_config.duplicateCheck && m_choices.skipDuplicates;
        if (m_config.duplicateOfItem) {
            if (checkDuplicates && isDuplicate(m_item))
                continue;
            newIdentifier();
        } else {
            newIdentifier();
            if (checkDuplicates && isDuplicate(m_newId))
                continue;
        }
        importRows();
    }
}

void ImportRun::newIdentifier()
{
    m_at = m_config.lines.newId;
    QString id;
    if (m_choices.askNewId) {
        commitWrites();
        id = ask(m_config.newIdPrompt(m_item), m_config.newIdPresetIsItem ? m_item : QString());
    }
    if (id.isEmpty())
        id = m_item;
    if (id.size() > m_config.newIdMaxLength)
        end({m_config.newIdTooLong(id)});
    m_newId = m_source.finalId(id);
}

// The check looks for the identifier the rows will get, the way the engine's
// "=" compares texts (letter case ignored). The catalogue's IDs are read once
// per run into a folded set (no index is ever written into the catalogue),
// and the rows this run saves join it, as they would join the run's dynaset.
bool ImportRun::isDuplicate(const QString &id)
{
    const ImportRunConfig::Lines &L = m_config.lines;
    m_at = L.dupPrepare;
    if (!m_idsRead) {
        m_at = L.dupId;
        const dao::TableDefInfo def = m_db->tableDef(QStringLiteral("MUSIC"));
        m_idField = QStringLiteral("ID");
        if (def.indexOf(m_idField) < 0) {
            if (!m_config.duplicateOnIdHash)
                throw unknownName(m_idField);
            m_at = L.dupIdHash;
            m_idField = QStringLiteral("ID#");
            if (def.indexOf(m_idField) < 0)
                throw unknownName(m_idField);
        }
        // Many songs share an ID: the distinct values are far fewer to read
        // (a Memo category cannot be made distinct, and is read whole).
        const bool memo = def.field(m_idField).type == dao::dbMemo;
        auto ids = m_db->openRecordset((memo ? QStringLiteral("SELECT ") : QStringLiteral("SELECT DISTINCT ")) +
                                       dao::bracket(m_idField) + QStringLiteral(" FROM [MUSIC]"));
        for (; !ids->eof(); ids->moveNext()) {
            const QVariant v = ids->value(0);
            if (!isNullValue(v))
                m_ids.insert(dao::jettext::foldedText(v.toString()));
        }
        m_idsRead = true;
    }
    m_at = L.dupTest;
    if (!m_ids.contains(dao::jettext::foldedText(trimBlanks(id))))
        return false;
    m_at = L.dupPrompt;
    if (m_duplicateAnswer.toUpper() != QLatin1String("D")) {
        commitWrites();
        m_duplicateAnswer = ask(m_config.duplicatePrompt + id + m_config.duplicatePromptTail);
    }
    return true;
}

void ImportRun::importRows()
{
    const ImportRunConfig::Lines &L = m_config.lines;
    m_at = L.rows;
    if (m_config.busyPointer && !m_busy)
        m_busy.emplace();
    m_window.setHelp(m_config.importingText(m_item, m_newId));
    const bool any = m_source.selectRows(*this);
    m_at = L.noRows;
    if (!any) {
        if (m_config.itemNotFound) {
            commitWrites();
            say(m_config.itemNotFound(m_item));
        }
        return;
    }
    m_at = L.copy;
    m_window.setHelp(m_config.rowsText(m_item, m_newId));
    beginWrites();
    m_writes.beginGroup();
    for (;;) {
        m_at = L.copy;
        if (!m_source.nextRow(*this))
            break;
        // A stop between two rows of an entry takes the entry back; one
        // after its last row keeps it.
        stopIfAsked();
        m_at = L.newRow;
        m_rows->addNew();
        m_source.beginRow(*this);
        m_at = L.keys;
        applyKeys();
        m_at = L.save;
        saveRow();
        breathe();
    }
    m_writes.endGroup();
}

// The order of the stores is fixed by the items and the keys, so it is
// worked out once per run rather than tested again for every row.
void ImportRun::planKeys()
{
    m_plan.clear();
    if (m_config.apply == ImportRunConfig::Apply::EverySlot) {
        for (const QString &slot : std::as_const(m_items))
            for (const QString &key : std::as_const(m_config.keys))
                if (slot.contains(key))
                    m_plan.append({key, importspec::categoryOf(slot)});
        return;
    }
    for (const QString &key : std::as_const(m_config.keys)) {
        const QString *last = nullptr;
        for (const QString &slot : std::as_const(m_items))
            if (slot.contains(key))
                last = &slot;
        if (last)
            m_plan.append({key, last->mid(key.size())});
    }
}

// storefield for every store of the row: the target category's field (line
// 300), then the key's value rule.
void ImportRun::applyKeys()
{
    for (KeyStore &s : m_plan) {
        m_key = s.key;
        m_category = s.category;
        m_at = m_config.lines.lookup;
        if (s.field < 0)
            s.field = fieldNamed(s.category);
        m_field = s.field;
        m_source.store(s.key, *this);
    }
}

int ImportRun::fieldNamed(const QString &category)
{
    const auto known = m_fieldOf.constFind(category);
    if (known != m_fieldOf.cend())
        return *known;
    const Qt::CaseSensitivity cs = m_config.lookupExactCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int fieldcount = state().fieldcount;
    // The probe at position fieldcount lies past the last field when the
    // category list is current: field() then fails with 3265, as the
    // program has always reported a category the catalogue lacks.
    const int last = m_config.lookupPastEnd ? fieldcount : fieldcount - 1;
    for (int aa = 0; aa <= last; ++aa) {
        if (m_rows->field(aa).name.compare(category, cs) == 0) {
            m_fieldOf.insert(category, aa);
            return aa;
        }
    }
    end({m_config.notFound(category, last + 1, fieldcount)});
}

dao::Recordset &ImportRun::catalogueRow()
{
    return *m_rows;
}

dao::FieldInfo ImportRun::targetInfo() const
{
    return m_rows->field(m_field);
}

void ImportRun::store(const QVariant &value)
{
    m_rows->setValue(m_field, value);
}

void ImportRun::store(int field, const QVariant &value)
{
    m_rows->setValue(field, value);
}

void ImportRun::saveRow()
{
    QVariant id;
    if (m_idsRead) {
        const int i = m_rows->fieldIndex(m_idField);
        if (i >= 0)
            id = m_rows->value(i);
    }
    m_writes.store(*m_rows);
    ++m_rowsAdded;
    m_progress.setCount(m_rowsAdded);
    if (!isNullValue(id))
        m_ids.insert(dao::jettext::foldedText(id.toString()));
}

void ImportRun::dropOpenRow()
{
    if (m_rows)
        dao::BatchedWrites::dropOpenRow(*m_rows);
}

// The rows of the entry being imported are taken back (the run ends inside
// it): no entry is ever kept in part.
void ImportRun::dropEntry()
{
    if (!m_writes.inGroup())
        return;
    m_rowsAdded -= m_writes.groupRows();
    m_progress.setCount(m_rowsAdded);
    m_writes.dropGroup();
}

void ImportRun::beginWrites()
{
    if (m_writing)
        return;
    m_writes.setPolicy(m_config.writePolicy);
    m_writes.begin(m_db);
    m_writing = true;
}

void ImportRun::commitWrites()
{
    if (!m_writing)
        return;
    m_writing = false;
    m_writes.commit();
}

void ImportRun::breathe()
{
    m_progress.breathe();
}

void ImportRun::stopIfAsked()
{
    if (m_progress.isCancelled())
        throw Stop{};
}

void ImportRun::end(const QStringList &messages)
{
    throw EndWith{messages};
}

ImportRun::Outcome ImportRun::fail(const Error &e)
{
    m_source.close();
    if (e.number() == err::FileNotFound && m_at == m_config.lines.spec) {
        m_window.showMappingWindow();
        return Outcome::MappingShown;
    }
    // The entries saved before another program's write stopped the run
    // stay; the run is told as every write to the catalogue tells it.
    m_busy.reset();
    if (toldCatalogueBusy(e))
        return Outcome::Ended;
    const ImportFailure failure{e, m_at.erl(), m_key, m_category, m_item, m_newId};
    for (const ImportFailureRule &rule : std::as_const(m_config.failures)) {
        if (rule.code == e.number() && (rule.line < 0 || rule.line == m_at.erl())) {
            for (const QString &m : rule.messages(failure))
                say(m);
            return Outcome::Ended;
        }
    }
    say(m_config.programError(failure));
    return Outcome::Ended;
}

void ImportRun::say(const QString &text)
{
    m_busy.reset();
    corvane::say(text);
}

QString ImportRun::ask(const QString &prompt, const QString &preset)
{
    m_busy.reset();
    return services().dialogs->inputBox(prompt, {}, preset);
}

} // namespace corvane
