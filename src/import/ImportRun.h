// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The listing import run: the one engine behind the Start Importing button of
// every listing import window (Top Hits, Promo Only, TM Century, MMS, ERG,
// X-Mix). It reads the catalogue's import specification for the source, asks
// for the confirmation, walks the window's selection list entry by entry
// (duplicate check on the catalogue's ID, optional new identifier), and adds
// one catalogue row per source row of each entry, storing into each row the
// values the specification maps, one key at a time. What differs between the
// importers is given, not coded here:
//
//   ImportRunConfig   the specification suffix, the keys and their order,
//                     how keys are applied, the confirmation, the duplicate
//                     check, the field lookup, every text and step number,
//                     and the table of (error code, line) reactions;
//   ImportSource      the source hooks: opening the listing, the current item
//                     made of an entry, the final identifier, choosing an
//                     entry's rows and walking them, the value rule of each key;
//   ImportWindow      what the run uses of its window: the selection list,
//                     the help label, the catalogue's data control and the
//                     mapping window.
//
// A run in short (the default texts and lines are those of the Top Hits run):
//
//    50  read the specification (missing: the mapping window opens, silently)
//    60  point the catalogue's data control at the catalogue; open the source
//    90  typed "yes" (or, configured, a Yes/No question before line 50)
//   100  clear the selection; 120 select the next entry, "searching for " item
//   200  new identifier: asked when chkAsk is ticked, else the item; more
//        than 25 characters ends the run; "IMPORTING " item " and naming it " id
//   150-160  duplicate check when chkDup is ticked: the identifier the rows
//        will get, trimmed, looked up on ID (or ID# when the catalogue has no
//        ID) with the engine's letter-case-free "="; a match skips the entry
//        with the prompt, unless "D" was answered earlier in the run
//   200-210  the source chooses the entry's rows; none: "ITEM NOT FOUND "
//   215  per source row: a new catalogue row, the keys applied (storefield at
//        300: the category's field found, then the key's value rule), saved
//   900  the completion message
//
// The run keeps the long-run contract (platform/core/Progress.h,
// platform/db/BatchedWrites.h): its writes are batched in transactions of the
// engine, and the rows of one entry form one group of the batch: a batch is
// committed only between entries (by time, at the end, and before any
// message or prompt outside an entry), so after a kill, an error or a stop
// every entry is in the catalogue whole or not at all. An error or a stop
// inside an entry takes back that entry's rows and keeps every entry saved
// before it; a retry then neither doubles an entry nor skips one half
// imported. Events run at its event points (after a saved row, between
// entries, wherever the source yields); once the window cancels the Progress
// (Exit, close box, STOP) the run ends before its next row. The window holds
// the run's LongRun, which keeps every other command out meanwhile.
//
// Owned by the import window for the length of one click; not reentrant.
//
// An importer gives its differences and its source, and the window runs it:
//
//     ImportRunConfig mms;                    // the Top Hits run's, changed
//     mms.specSuffix = importspec::kMms;      // where MMS differs
//     mms.lookupExactCase = true;
//     mms.itemNotFound = [](const QString &id) {
//         return "ITEM NOT FOUND " + id + "  in database   -  BYPASSING IT.";
//     };
//     mms.failures = {{dao::jeterr::ItemNotFound, -1, [](const ImportFailure &f) {
//         return QStringList{"field not found at line = " + blankLed(f.line), "IMPORT TERMINATED"};
//     }}};
//     mms.lines.newRow = 216; mms.lines.keys = 217; mms.lines.save = 218;
//     runImport(mms, source);                 // frmMMS::cmdImport_Click
//
// A store step of another import (an audio file's or a CD's songs into the
// categories of its specification) is a run of one entry without
// confirmation or duplicate check, its source giving the songs as rows.

#include "import/ImportSpecification.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Step.h"
#include "platform/db/BatchedWrites.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace dao {
class Database;
class DataControl;
class Recordset;
struct FieldInfo;
} // namespace dao

namespace corvane {

class ImportRun;
class Progress;

// The window a run works in.
class ImportWindow {
public:
    virtual ~ImportWindow() = default;
    // The selection list List2: its entries, and its selected entry (-1 none).
    virtual int entryCount() const = 0;
    virtual QString entry(int index) const = 0;
    virtual int selectedEntry() const = 0;
    virtual void selectEntry(int index) = 0;
    // The help label lblHelp.
    virtual void setHelp(const QString &text) = 0;
    // The data control Data1 on the catalogue's song table.
    virtual dao::DataControl &catalogue() = 0;
    // No specification yet: shows the source's mapping window and hides the
    // import window.
    virtual void showMappingWindow() = 0;
};

// The check boxes the run reads.
struct ImportChoices {
    bool skipDuplicates = false; // chkDup
    bool askNewId = false;       // chkAsk
};

// The source hooks of one importer. A hook fails by throwing a
// corvane::Error (the run's failure table decides by its number and the
// current line) or ends the run with a message through ImportRun::end().
class ImportSource {
public:
    virtual ~ImportSource() = default;
    // Line 60 (after the catalogue is bound): opens the listing. Runs before
    // the typed confirmation, so a source that cannot be opened fails first.
    virtual void open(ImportRun &run) { (void)run; }
    // The current item made of a selection-list entry (default: as listed).
    virtual QString itemOf(const QString &entry) const { return entry; }
    // The identifier the entry's rows get, from the new identifier (typed,
    // or the item): default unchanged. The duplicate check searches it.
    virtual QString finalId(const QString &newId) const { return newId; }
    // Lines 200 to 210: chooses the rows of run.item(); false when it has none.
    virtual bool selectRows(ImportRun &run) = 0;
    // Moves to the first chosen row on the first call after selectRows, to
    // the next one after; false past the last.
    virtual bool nextRow(ImportRun &run) = 0;
    // A new catalogue row is open: work done once per source row before the
    // keys (default nothing).
    virtual void beginRow(ImportRun &run) { (void)run; }
    // The value rule of one key for the current source row: stores into the
    // target field (run.store), stores nothing, or throws.
    virtual void store(const QString &key, ImportRun &run) = 0;
    // Closes what open() and selectRows() opened; runs at every end.
    virtual void close() {}
};

// What the failure handler knows when it reacts.
struct ImportFailure {
    Error error;
    int line = 0;
    QString key;      // the last key applied, empty before the first
    QString category; // its target category
    QString item;
    QString newId;
};

// One row of the failure table: an error code at a line (or at any line,
// line -1) ends the run with these messages, shown in order.
struct ImportFailureRule {
    int code = 0;
    int line = -1;
    std::function<QStringList(const ImportFailure &)> messages;
};

// Every text, step and rule of one importer's run. A default-made config is
// the Top Hits run's (its texts and failure table); the other importers
// change what differs.
struct ImportRunConfig {
    ImportRunConfig();

    // The specification of the current catalogue for this source.
    QString specSuffix = importspec::kTopHits;
    // The keys, in the order they are tested.
    QStringList keys = {QStringLiteral("ARTIST="), QStringLiteral("SONGTITLE="),   QStringLiteral("BPM="),
                        QStringLiteral("TYPEOFMUSIC="), QStringLiteral("DISCID="), QStringLiteral("TRACK="),
                        QStringLiteral("TIME="),   QStringLiteral("YEAR="),        QStringLiteral("ENDING="),
                        QStringLiteral("NOTES="),  QStringLiteral("INTRO="),       QStringLiteral("ALBUMTITLE=")};
    // EverySlot: for every specification item and within it every key it
    // contains (exact letters, anywhere), storefield with the category after
    // the item's first "=". LastItemPerKey: for every key, the last item that
    // contains it names the category (the item without the key's length of
    // leading characters); a key no item holds is passed over.
    enum class Apply { EverySlot, LastItemPerKey } apply = Apply::EverySlot;

    // Confirmation: the typed word (lower-cased answer must be exactly
    // "yes"), asked after line 60; a Yes/No question asked first of all; or
    // none (a store step whose window asked already, as the CD import's).
    enum class Confirm { TypedYes, YesNo, None } confirm = Confirm::TypedYes;
    QString confirmPrompt = QStringLiteral(
        "if you really want to import now type the word    yes    and press OK or <ENTER> key");
    QString cancelledMessage = QStringLiteral("import cancelled");

    // Line 60 points the catalogue's data control at the catalogue again.
    bool bindCatalogue = true;
    // The importer offers the duplicate check; and repeats the search on
    // ID# when the catalogue has no ID.
    bool duplicateCheck = true;
    bool duplicateOnIdHash = true;
    // The check looks for the item as listed, before the new identifier is
    // asked (a skipped item asks none), instead of for the identifier the
    // rows will get.
    bool duplicateOfItem = false;
    QString duplicatePrompt = QStringLiteral("item is in the database already = ");
    QString duplicatePromptTail = QStringLiteral(
        "   press ENTER to continue or type D and press ENTER if you don't want to be asked again during this import");

    // Field lookup of storefield: the catalogue's fields from position 0 up
    // to fieldcount inclusive (a probe past the last field fails with 3265,
    // as a missing category does), or only the fieldcount fields; names
    // compared without or with letter case. A scan that ends without the
    // name ends the run with notFound(target, first position not scanned,
    // fieldcount).
    bool lookupExactCase = false;
    bool lookupPastEnd = true;
    std::function<QString(const QString &target, int aa, int fieldcount)> notFound;

    // The new identifier.
    std::function<QString(const QString &item)> newIdPrompt;
    bool newIdPresetIsItem = false;
    int newIdMaxLength = 25;
    std::function<QString(const QString &newId)> newIdTooLong;

    // Help texts: at line 200 and again before the rows (line 215).
    std::function<QString(const QString &item, const QString &newId)> importingText;
    std::function<QString(const QString &item, const QString &newId)> rowsText;
    QString searchingText = QStringLiteral("searching for ");
    // An entry without rows: the message, or nothing when not set.
    std::function<QString(const QString &item)> itemNotFound;

    // The busy pointer while an entry's rows are imported (it gives way to
    // every message and prompt).
    bool busyPointer = false;

    QString doneMessage =
        QStringLiteral("done.  Remember to click the button LIST ALL when you close this import window");
    // Shown when the window stopped the run (after the saved rows are committed).
    QStringList stoppedMessages;

    // How often the run's batches commit; they commit only between entries
    // whatever this says.
    dao::BatchedWrites::Policy writePolicy;

    // Failure table, tried in order after the built-in row (53 at line 50:
    // the mapping window, no message); then programError for any other.
    QList<ImportFailureRule> failures;
    std::function<QString(const ImportFailure &)> programError;

    // Step numbers (as the Top Hits run numbers them).
    struct Lines {
        int spec = 50, bind = 60, confirm = 90, clear = 100, next = 120;
        int dupPrepare = 150, dupId = 151, dupIdHash = 152, dupTest = 155, dupPrompt = 160;
        int newId = 200, rows = 200, noRows = 210, copy = 215;
        int newRow = 215, keys = 215, save = 215, lookup = 300, done = 900;
    } lines;
};

class ImportRun {
public:
    enum class Outcome {
        Done,         // the completion message was shown
        Cancelled,    // the confirmation was not given
        MappingShown, // no specification: the mapping window opened
        Stopped,      // the window cancelled the progress
        Ended,        // ended with a message (too long an ID, failure table)
    };

    // progress: the run's progress, from the LongRun the window holds; its
    // count is the rows added.
    ImportRun(ImportRunConfig config, ImportWindow &window, ImportSource &source, ImportChoices choices,
              Progress &progress);
    ~ImportRun();
    ImportRun(const ImportRun &) = delete;
    ImportRun &operator=(const ImportRun &) = delete;

    // The whole run (cmdImport_Click). Never throws a corvane::Error: every
    // failure is reported as the failure table says.
    Outcome run();

    // --- for the source hooks ---
    Step &at() { return m_at; }
    const ImportChoices &choices() const { return m_choices; }
    ImportWindow &window() { return m_window; }
    const QString &item() const { return m_item; }
    const QString &newId() const { return m_newId; }
    void setNewId(const QString &id) { m_newId = id; }
    // The new catalogue row being filled (Data1's recordset).
    dao::Recordset &catalogueRow();
    // The key being applied and its target category and field.
    const QString &currentKey() const { return m_key; }
    const QString &currentCategory() const { return m_category; }
    int targetField() const { return m_field; }
    dao::FieldInfo targetInfo() const;
    // Stores a value into the target field (or a field found by fieldNamed).
    void store(const QVariant &value);
    void store(int field, const QVariant &value);
    // The position of the catalogue field holding a category, by the
    // configured lookup; ends the run when it has none.
    int fieldNamed(const QString &category);
    // The run's progress: an event point (breathe()) and the Stop.
    Progress &progress() { return m_progress; }
    // Ends the run here when the progress was cancelled, as it ends at a row
    // boundary (for sources that walk many rows between two stores).
    void stopIfAsked();
    // Ends the run now with these messages (after committing the saved rows).
    [[noreturn]] void end(const QStringList &messages);

    // Rows saved so far in this run.
    long long rowsAdded() const { return m_rowsAdded; }

private:
    struct Stop {};
    struct EndWith {
        QStringList messages;
        Outcome outcome = Outcome::Ended;
    };

    void body();
    bool confirmed();
    void nextEntryLoop();
    void newIdentifier();
    bool isDuplicate(const QString &id);
    void importRows();
    void planKeys();
    void applyKeys();
    void saveRow();
    void dropOpenRow();
    void dropEntry();
    void commitWrites();
    void beginWrites();
    void breathe();
    Outcome fail(const Error &e);
    void say(const QString &text);
    QString ask(const QString &prompt, const QString &preset = {});

    ImportRunConfig m_config;
    ImportWindow &m_window;
    ImportSource &m_source;
    ImportChoices m_choices;
    Progress &m_progress;
    Step m_at;

    QStringList m_items;
    // The stores of every row, in order: worked out once from the items, the
    // field of each found on its first use.
    struct KeyStore {
        QString key;
        QString category;
        int field = -1;
    };
    QList<KeyStore> m_plan;
    QString m_entryText;
    QString m_item;
    QString m_newId;
    QString m_duplicateAnswer;
    QString m_key;
    QString m_category;
    int m_field = -1;
    QHash<QString, int> m_fieldOf; // category -> field position, found this run

    dao::Recordset *m_rows = nullptr;
    std::shared_ptr<dao::Database> m_db;
    dao::BatchedWrites m_writes;
    bool m_writing = false; // m_writes holds an open batch
    long long m_rowsAdded = 0;

    // Folded IDs of the catalogue, read at the first duplicate check; the
    // run's own rows join it as they are saved.
    bool m_idsRead = false;
    QString m_idField;
    QSet<QString> m_ids;

    std::optional<Hourglass> m_busy;
};

} // namespace corvane
