// SPDX-License-Identifier: GPL-3.0-or-later
// The shared listing import run over a test source: a "Text;" listing (or a
// "dBASE III;" table) read through the engine, with simple value rules, into
// a small catalogue in the program folder.
#include "import/DataControlSource.h"
#include "import/ImportRun.h"
#include "ImportTestWindow.h"

#include "app/shared/AppState.h"
#include "platform/core/ValueText.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"
#include "platform/db/PlainSqlite.h"

#include <QDir>
#include <QFile>

#include <shapefil.h>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;
using corvane::test::fld;

namespace {

// A1 has two rows, B2 has neither year nor BPM, and the artist of C3 is 38 characters long, too
// many for the catalogue's 20. The tests lean on these three differences.
const QByteArray kListing = "Disc,Track,Artist,Title,Year,BPM\r\n"
                            "A1,1,Artist One,Song One,1998,120\r\n"
                            "A1,2,Artist Two,Song Two,2001,98\r\n"
                            "B2,1,Band Three,Song Three,,\r\n"
                            "C3,1,An artist whose name runs far too long,Song Four,1990,100\r\n";

// Each line pairs a key with a catalogue field, in an order that differs from the table's own, so
// values have to be placed by name.
const QByteArray kSpec = "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nBPM=BPM\r\nDISCID=ID\r\nYEAR=Year\r\n"
                         "ALBUMTITLE=Album Title\r\nTRACK=Track\r\n";

const QString kConfirm =
    QStringLiteral("if you really want to import now type the word    yes    and press OK or <ENTER> key");
const QString kDone = QStringLiteral("done.  Remember to click the button LIST ALL when you close this import window");

using TestWindow = test::RecordingImportWindow;

// A listing of discs: the rows of an entry are those whose Disc equals it;
// each key stores one column as read (nothing for Null); DISCID= and
// ALBUMTITLE= store the new identifier; TIME= reads a column the listing
// lacks; the others store nothing.
class TestSource final : public DataControlSource {
public:
    explicit TestSource(dao::DataControl &data2) : DataControlSource(data2) {}
    QString folder;
    QString connect = QStringLiteral("Text;");
    // The text driver names a file with # in place of the dot, so this is listing.csv.
    QString table = QStringLiteral("listing#csv");
    QString idPrefix;
    int opened = 0;
    int closed = 0;
    std::function<void(const QString &key, ImportRun &run)> onStore; // before each store

    // The call is counted before the listing is opened, so a failed attempt counts as well. Zero
    // therefore proves that the run did not get this far.
    void open(ImportRun &run) override
    {
        (void)run;
        ++opened;
        // The brackets are needed because the table name contains #.
        openListing(folder, connect, QStringLiteral("SELECT * FROM ") + dao::bracket(table));
    }
    // The prefix turns B2 into TMB2. The duplicate search has to use this form, since it is what
    // the catalogue stores.
    QString finalId(const QString &newId) const override { return idPrefix + newId; }
    // Sets the step number in run.at() before touching the value, so that a failure is reported
    // with the number of the rule that caused it.
    void store(const QString &key, ImportRun &run) override
    {
        // The hook runs before the step number changes. An error thrown from it is therefore
        // reported under the run's own step, 300, and not under one of the numbers below.
        if (onStore)
            onStore(key, run);
        struct Rule {
            const char *key;
            int line;
            const char *column;
        };
        // TIME= names a column that kListing lacks. Reading it gives the tests a missing field at
        // step 360.
        static const Rule rules[] = {{"ARTIST=", 301, "Artist"}, {"YEAR=", 305, "Year"},   {"BPM=", 310, "BPM"},
                                     {"SONGTITLE=", 330, "Title"}, {"TRACK=", 352, "Track"}, {"TIME=", 360, "Time"}};
        if (key == QLatin1String("DISCID=") || key == QLatin1String("ALBUMTITLE=")) {
            run.at() = key == QLatin1String("DISCID=") ? 340 : 315;
            // Stores the identifier the run has settled on, which can differ from the entry's text
            // through a typed answer or the prefix.
            run.store(run.newId());
            return;
        }
        for (const Rule &r : rules) {
            if (key == QLatin1String(r.key)) {
                run.at() = r.line;
                const QVariant v = value(QLatin1String(r.column));
                // A Null is not stored, so the new row's field stays as it was. The year and BPM
                // of B2 end up empty this way.
                if (!isNullValue(v))
                    run.store(v);
                return;
            }
        }
        // A key without a rule stores nothing and leaves only its step number behind.
        run.at() = 390;
    }
    // The run may close the source more than once, which is why the tests ask for at least one
    // call and not exactly one.
    void close() override
    {
        ++closed;
        DataControlSource::close();
    }

protected:
    // Looks for the entry's own text, not the new identifier: the listing knows only the former.
    // quoteText makes the entry a text literal for the query.
    QString rowsQuery(const ImportRun &run) const override
    {
        return QStringLiteral("SELECT * FROM ") + dao::bracket(table) + QStringLiteral(" WHERE [Disc] = ") +
               dao::quoteText(run.item());
    }
};

// Gives each test a small catalogue, a listing of four rows and a window that records what the run
// shows. A test adds the specification and the answers, then calls run() and compares rows().
class ImportRunTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        test::useProgramFolderCatalogue(env);
        // The sizes matter to the tests: ID holds the 25 characters a new identifier may have, and
        // Artist at 20 refuses the long name of C3.
        makeCatalogue({fld("ID", dao::dbText, 25), fld("Artist", dao::dbText, 20), fld("Song_Title", dao::dbText, 50),
                       fld("BPM", dao::dbInteger), fld("Year", dao::dbText, 4), fld("Track", dao::dbInteger),
                       fld("Album Title", dao::dbText, 30)});
        QDir(env.folder()).mkdir(QStringLiteral("listing"));
        env.write("listing/listing.csv", kListing);
        source.folder = env.path("listing");
        window.data1.setRecordSource(QStringLiteral("music"));
    }
    void TearDown() override
    {
        // Both controls are closed before the fixture's members are destroyed, so the catalogue
        // and the listing are no longer held open.
        window.data1.close();
        data2.close();
    }

    // Tests call this again for each case to start from a fresh table. Each of the ids becomes a
    // row that has only its identifier filled.
    void makeCatalogue(const QList<dao::FieldInfo> &fields, const QStringList &ids = {})
    {
        test::makeImportCatalogue(env, window, fields, ids);
    }

    // Writes the specification that the default configuration reads. Other configurations look for
    // a different suffix, so this file does not serve them.
    void spec(const QByteArray &text) { env.write("music_rpimport.txt", text); }

    // The first choice turns on the duplicate check and the second the question for a new
    // identifier; {} leaves both off. Answers to dialogs must be queued before the call, which
    // returns when the run is over.
    ImportRun::Outcome run(const QStringList &entries, ImportChoices choices = {}, ImportRunConfig config = {})
    {
        window.entries = entries;
        // A new Progress for each run, so that a cancel does not carry over. It is a member so
        // that the display callback can reach it while the run goes on.
        progress = std::make_unique<Progress>(display);
        ImportRun importRun(std::move(config), window, source, choices, *progress);
        return importRun.run();
    }

    // Every catalogue row, its values joined by "|", in the order added.
    QStringList rows()
    {
        // Reads through a database opened here, not through the window's control. Null and empty
        // text both come out as nothing between two bars.
        auto db = dao::Database::open(env.path("music.mdb"));
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int i = 0; i < rs->fieldCount(); ++i)
                values << rs->value(i).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    TestWindow window;
    dao::DataControl data2;
    // Declared after data2, which it is bound to, so that it is also destroyed first.
    TestSource source{data2};
    Progress::Display display; // how the test watches (and stops) the run
    std::unique_ptr<Progress> progress;
};

} // namespace

TEST_F(ImportRunTest, EachSourceRowOfEachEntryBecomesOneSong)
{
    spec(kSpec);
    env.dialogs.input("yes", "type the word    yes");
    EXPECT_EQ(run({"A1", "B2"}), ImportRun::Outcome::Done);
    // The order is ID, Artist, Song_Title, BPM, Year, Track, Album Title. The three bars after
    // Song Three enclose the missing BPM and year of B2.
    EXPECT_EQ(rows(), (QStringList{"A1|Artist One|Song One|120|1998|1|A1", "A1|Artist Two|Song Two|98|2001|2|A1",
                                   "B2|Band Three|Song Three|||1|B2"}));
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kConfirm, kDone}));
    // The importing text comes twice for an entry, however many rows it has: A1 has two rows and
    // B2 one.
    EXPECT_EQ(window.helps, (QStringList{"searching for A1", "IMPORTING A1 and naming it A1",
                                         "IMPORTING A1 and naming it A1", "searching for B2",
                                         "IMPORTING B2 and naming it B2", "IMPORTING B2 and naming it B2"}));
    // Counted from zero, so the second and last entry is the one left selected.
    EXPECT_EQ(window.selected, 1);
    EXPECT_EQ(source.opened, 1);
    EXPECT_GE(source.closed, 1);
    EXPECT_FALSE(window.data1.database()->inTransaction());
}

TEST_F(ImportRunTest, OnlyTheTypedWordYesStartsTheRun)
{
    spec(kSpec);
    struct Case {
        std::optional<QString> answer; // nullopt: Cancel
        bool imports;
    };
    // Letter case is ignored but spaces are not trimmed: "YES" starts the run, " yes" does not. An
    // empty answer counts as a refusal, like Cancel.
    const QList<Case> cases = {{"yes", true},  {"YES", true}, {"Yes", true},          {" yes", false},
                               {"yes ", false}, {"", false},   {std::nullopt, false}, {"no", false}};
    for (const Case &c : cases) {
        // A fresh table for each case, so the row count shows what this answer alone did. The
        // specification is cut down to match, as the table has only two fields.
        makeCatalogue({fld("ID", dao::dbText, 25), fld("Artist", dao::dbText, 20)});
        spec("ARTIST=Artist\r\n");
        // Must still be -1 after a refusal, which shows that no entry was reached.
        window.selected = -1;
        env.dialogs.clear();
        if (c.answer)
            env.dialogs.input(*c.answer);
        else
            env.dialogs.cancelInput();
        const ImportRun::Outcome outcome = run({"B2"});
        const QString shown = c.answer.value_or(QStringLiteral("<Cancel>"));
        EXPECT_EQ(outcome, c.imports ? ImportRun::Outcome::Done : ImportRun::Outcome::Cancelled) << shown.toStdString();
        EXPECT_EQ(rows().size(), c.imports ? 1 : 0) << shown.toStdString();
        EXPECT_EQ(env.dialogs.lastMessage(), c.imports ? kDone : QStringLiteral("import cancelled")) << shown.toStdString();
        EXPECT_EQ(window.selected, c.imports ? 0 : -1) << shown.toStdString();
    }
}

TEST_F(ImportRunTest, WithoutASpecificationTheMappingWindowOpensSilently)
{
    // With the folder missing, opening the source would fail. The silent result shows that the
    // specification is looked for first.
    source.folder = env.path("no such folder");
    EXPECT_EQ(run({"A1"}), ImportRun::Outcome::MappingShown);
    EXPECT_EQ(window.mappingShown, 1);
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
    EXPECT_EQ(source.opened, 0);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ImportRunTest, AnEmptySelectionListCompletesAtOnce)
{
    spec(kSpec);
    // The confirmation is asked even with nothing to import, and the closing message follows it.
    env.dialogs.input("yes");
    EXPECT_EQ(run({}), ImportRun::Outcome::Done);
    EXPECT_EQ(env.dialogs.lastMessage(), kDone);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(window.helps.isEmpty());
}

TEST_F(ImportRunTest, ASourceThatCannotBeOpenedFailsBeforeTheConfirmation)
{
    spec(kSpec);
    // No answer is queued, since the confirmation must not be reached. The only text shown is the
    // error from step 60, with TT$ empty because no specification line has been taken up yet.
    source.table = QStringLiteral("absent#csv");
    EXPECT_EQ(run({"A1"}), ImportRun::Outcome::Ended);
    ASSERT_EQ(env.dialogs.texts().size(), 1);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("program error   rpm IMPORT .cmd.import.click  error$="));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith(" line= 60 TT$ = ")) << env.dialogs.lastMessage().toStdString();
}

TEST_F(ImportRunTest, DuplicatesAreSkippedByTheIdentifierTheRowsWouldGet)
{
    const QString prompt = QStringLiteral("item is in the database already = ");
    const QString tail = QStringLiteral(
        "   press ENTER to continue or type D and press ENTER if you don't want to be asked again during this import");
    // Puts the identifier field first, which lets the check below take it from the start of each
    // row.
    const auto songs = [](const QList<dao::FieldInfo> &head) {
        return head + QList<dao::FieldInfo>{fld("Artist", dao::dbText, 20)};
    };
    struct Case {
        const char *name;
        QString idField;
        QStringList catalogue;
        QString prefix;
        QStringList entries;
        QList<std::optional<QString>> answers; // the prompts, in order
        QStringList added;                     // the IDs of the rows added
        int type = dao::dbText;
    };
    // Skipping follows an empty answer as well as Cancel; only d stops the questions. In the
    // second case d is given at A1, so B2 and the repeated A1 are passed over quietly, and C3x has
    // no rows. In the fifth, B2 is imported once and then found by its own second entry.
    const QList<Case> cases = {
        {"trimmed and letter case ignored", "ID", {"a1"}, {}, {"A1 ", "B2"}, {QString()}, {"B2"}},
        {"d silences the rest of the run", "ID", {"A1", "B2"}, {}, {"A1", "B2", "A1", "C3x"}, {"d"}, {}},
        {"an empty answer asks again", "ID", {"A1", "B2"}, {}, {"A1", "B2"}, {QString(), std::nullopt}, {}},
        {"empty catalogue: everything imported", "ID", {}, {}, {"A1", "B2"}, {}, {"A1", "A1", "B2"}},
        {"an entry twice: the first pass's rows count", "ID", {}, {}, {"B2", "B2"}, {QString()}, {"B2"}},
        {"a catalogue naming it ID#", "ID#", {"A1"}, {}, {"A1", "B2"}, {QString()}, {"B2"}},
        {"the final identifier is searched", "ID", {"TMB2"}, "TM", {"A1", "B2"}, {QString()}, {"TMA1", "TMA1"}},
        {"an ID kept as a Memo", "ID", {"b2"}, {}, {"A1", "B2"}, {QString()}, {"A1", "A1"}, dao::dbMemo},
    };
    for (const Case &c : cases) {
        // Only a text field gets a length; the Memo is made with 0.
        makeCatalogue(songs({fld(c.idField, c.type, c.type == dao::dbText ? 25 : 0)}), c.catalogue);
        spec("DISCID=" + c.idField.toUtf8() + "\r\nARTIST=Artist\r\n");
        source.idPrefix = c.prefix;
        env.dialogs.clear();
        env.dialogs.input("yes");
        for (const auto &a : c.answers) {
            if (a)
                env.dialogs.input(*a, "item is in the database already");
            else
                env.dialogs.cancelInput("item is in the database already");
        }
        EXPECT_EQ(run(c.entries, {true, false}), ImportRun::Outcome::Done) << c.name;
        QStringList added;
        // New rows follow the ones made with the catalogue, so those are skipped by count. Only
        // the identifier is kept, since that is what the cases list.
        for (const QString &r : rows().mid(c.catalogue.size()))
            added << r.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(added, c.added) << c.name;
        // An answer left over would mean that a question was asked less often than the case
        // expects.
        EXPECT_EQ(env.dialogs.pending(), 0) << c.name;
    }
    // The full prompt names the identifier searched; the next run asks again.
    makeCatalogue(songs({fld("ID", dao::dbText, 25)}), {"A1"});
    spec("DISCID=ID\r\n");
    source.idPrefix.clear();
    // The catalogue is not rebuilt between the two runs. A single D covers both A1 entries of one
    // run, and the next run needs a D of its own.
    for (int again = 0; again < 2; ++again) {
        env.dialogs.clear();
        env.dialogs.input("yes").input("D");
        run({"A1", "A1"}, {true, false});
        EXPECT_TRUE(env.dialogs.texts().contains(prompt + "A1" + tail));
        EXPECT_EQ(env.dialogs.pending(), 0);
    }
}

TEST_F(ImportRunTest, NewIdentifiersUpTo25CharactersAreAccepted)
{
    spec(kSpec);
    const QString id25 = QString(25, QLatin1Char('x'));
    const QString id26 = QString(26, QLatin1Char('y'));
    const QString ask = QStringLiteral(
        "Enter the new ID# for A1 (maximum 6 characters) OR press <ENTER> to keep this same ID#");
    // A1 takes the 25 characters, Cancel keeps B2 as it is, and the 26 characters typed for C3 end
    // the run. The three rows of A1 and B2 stay.
    env.dialogs.input("yes").input(id25, ask).cancelInput("Enter the new ID# for B2").input(id26);
    EXPECT_EQ(run({"A1", "B2", "C3"}, {false, true}), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.lastMessage(), "new ID# too long (max 25 for now) " + id26);
    const QStringList r = rows();
    ASSERT_EQ(r.size(), 3);
    EXPECT_TRUE(r[0].startsWith(id25 + "|Artist One"));
    EXPECT_TRUE(r[1].startsWith(id25 + "|Artist Two"));
    EXPECT_TRUE(r[2].startsWith("B2|Band Three"));
    EXPECT_TRUE(window.helps.contains("IMPORTING A1 and naming it " + id25));

    // The limit holds for an entry imported under its own text as well.
    env.dialogs.clear();
    env.dialogs.input("yes");
    // No row of the listing has this identifier, yet the run ends on its length and does not
    // bypass it: the length is checked before the rows are looked for.
    EXPECT_EQ(run({id26}), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.lastMessage(), "new ID# too long (max 25 for now) " + id26);
}

TEST_F(ImportRunTest, EntriesWithoutRowsAreBypassed)
{
    spec(kSpec);
    env.dialogs.input("yes");
    EXPECT_EQ(run({"Z9", "B2"}), ImportRun::Outcome::Done);
    // An entry without rows costs a message but does not end the run, so B2 is still imported.
    EXPECT_EQ(env.dialogs.messages(), (QStringList{"ITEM NOT FOUND Z9  BYPASSING IT.", kDone}));
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(ImportRunTest, FailuresReportTheirLineAndKeepTheRowsSavedBefore)
{
    const QString second = QStringLiteral(
        "CLICK a BUTTON CALLED   Setup categories to import   AND TRY THE IMPORT AGAIN. THIS IMPORT SESSION IS "
        "STOPPED");
    struct Case {
        const char *name;
        QByteArray spec;
        QStringList entries;
        QStringList messages; // after the confirmation
        int rowsKept;
    };
    // In the first case DISCID= has been stored before ARTIST= fails, and still no row may remain.
    // In the last, both rows of A1 are complete before C3 brings an artist longer than 20
    // characters, so two rows are kept.
    const QList<Case> cases = {
        {"a category the catalogue lacks",
         "DISCID=ID\r\nARTIST=Nope\r\n",
         {"A1"},
         {"FIELD not found at line =  300", second},
         0},
        {"a column the listing lacks", "DISCID=ID\r\nTIME=Song_Title\r\n", {"B2"}, {"FIELD not found at line =  360", second}, 0},
        {"a value the category refuses, after a saved entry",
         "DISCID=ID\r\nARTIST=Artist\r\n",
         {"A1", "C3"},
         {"program error   rpm IMPORT .cmd.import.click  error$=", " line= 301 TT$ = ARTIST="},
         2},
    };
    for (const Case &c : cases) {
        // OLD shows that undoing a failed entry leaves alone what the catalogue held before.
        makeCatalogue({fld("ID", dao::dbText, 25), fld("Artist", dao::dbText, 20), fld("Song_Title", dao::dbText, 50)},
                      {"OLD"});
        spec(c.spec);
        env.dialogs.clear();
        env.dialogs.input("yes");
        EXPECT_EQ(run(c.entries), ImportRun::Outcome::Ended) << c.name;
        const QStringList shown = env.dialogs.messages();
        // For a program error the two texts are the start and end of one message, because the
        // wording between them comes from the error itself. Otherwise they are whole messages.
        if (c.messages.size() == 2 && c.messages[0].startsWith("program error")) {
            ASSERT_EQ(shown.size(), 1) << c.name;
            EXPECT_TRUE(shown[0].startsWith(c.messages[0])) << c.name;
            EXPECT_TRUE(shown[0].endsWith(c.messages[1])) << shown[0].toStdString();
        } else {
            EXPECT_EQ(shown, c.messages) << c.name;
        }
        EXPECT_EQ(rows().size(), 1 + c.rowsKept) << c.name;
        EXPECT_EQ(rows().first(), "OLD||") << c.name;
        EXPECT_FALSE(window.data1.database()->inTransaction()) << c.name;
    }
}

TEST_F(ImportRunTest, SpecificationLinesApplyAsTheyStand)
{
    struct Case {
        const char *name;
        QByteArray spec;
        QString row; // ID|Artist|Song_Title of the first row of B2
    };
    // Lines are applied from top to bottom. With ARTIST= and SONGTITLE= both on Artist, Band Three
    // is stored first and Song Three replaces it. A key given twice fills both fields with Band
    // Three.
    const QList<Case> cases = {
        {"keys in small letters hold no key", "artist=Artist\r\nDISCID=ID\r\n", "B2||"},
        {"a key twice stores twice", "ARTIST=Artist\r\nARTIST=Song_Title\r\n", "|Band Three|Band Three"},
        {"two keys on one category: the later last", "ARTIST=Artist\r\nSONGTITLE=Artist\r\n", "|Song Three|"},
        {"the category in any letter case", "ARTIST=aRTIST\r\n", "|Band Three|"},
        {"no key lines still add the row", "hello\r\n", "||"},
    };
    for (const Case &c : cases) {
        makeCatalogue({fld("ID", dao::dbText, 25), fld("Artist", dao::dbText, 20), fld("Song_Title", dao::dbText, 50)});
        spec(c.spec);
        env.dialogs.clear();
        env.dialogs.input("yes");
        EXPECT_EQ(run({"B2"}), ImportRun::Outcome::Done) << c.name;
        EXPECT_EQ(rows(), QStringList{c.row}) << c.name;
    }
}

TEST_F(ImportRunTest, AShortCategoryListEndsTheScanWithItsOwnMessage)
{
    spec("DISCID=ID\r\nYEAR=Year\r\n");
    state().fieldcount = 2; // the table has more fields than the list knows
    env.dialogs.input("yes");
    EXPECT_EQ(run({"B2"}), ImportRun::Outcome::Ended);
    // The scan stops at 3, one past the two names the list knows, although Year is the table's
    // fifth field. The row already begun must not be kept.
    EXPECT_EQ(env.dialogs.lastMessage(), "fieldname not found in database Year aa= 3 Numberfields= 2");
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ImportRunTest, ClosingTheWindowEndsTheRunAtTheNextRowKeepingWhatWasSaved)
{
    spec(kSpec);
    // Has to be set before run(), which builds the Progress from it. By the time it is called, the
    // member points to the Progress of the current run.
    display = [this](const Progress &p) {
        if (p.done() >= 2)
            progress->cancel(); // as the close box does meanwhile
    };
    env.dialogs.input("yes");
    EXPECT_EQ(run({"A1", "B2"}), ImportRun::Outcome::Stopped);
    // The two rows of A1 form a whole entry and are kept; B2 adds nothing. A stopped run shows no
    // closing message.
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(env.dialogs.texts(), QStringList{kConfirm});
    EXPECT_FALSE(window.data1.database()->inTransaction());
    EXPECT_GE(source.closed, 1);
}

// What the other importers configure: a Yes/No question asked before the
// specification is read, exact-case lookup within the category list, the
// last item of a key winning, their own texts and failure rows.
TEST_F(ImportRunTest, ConfiguredRunsKeepTheirOwnRules)
{
    ImportRunConfig promo;
    promo.specSuffix = importspec::kPromoOnly;
    promo.confirm = ImportRunConfig::Confirm::YesNo;
    promo.confirmPrompt = QStringLiteral("are you sure you want to IMPORT the above selected data?");
    promo.cancelledMessage = QStringLiteral("stopped import.");
    promo.duplicateCheck = false;
    // Of two ARTIST= lines only the second is applied, so Band Three goes to Song_Title and Artist
    // stays empty. The default rule would have filled both.
    promo.apply = ImportRunConfig::Apply::LastItemPerKey;
    promo.lookupExactCase = true;
    // The scan ends with the list and reports through notFound, where the next configuration goes
    // on to probe the table itself.
    promo.lookupPastEnd = false;
    promo.notFound = [](const QString &target, int, int) {
        return QStringLiteral("fieldname or category not found in this database ") + target +
               QStringLiteral(" IMPORT STOPPED");
    };
    promo.doneMessage = QStringLiteral("DONE!");

    // No: nothing is read, not even a missing specification.
    env.dialogs.answer(Answer::No, "are you sure");
    // The specification for this suffix has not been written yet. That the mapping window stays
    // shut shows that the question comes before the file is looked for.
    EXPECT_EQ(run({"B2"}, {true, false}, promo), ImportRun::Outcome::Cancelled);
    EXPECT_EQ(env.dialogs.lastMessage(), "stopped import.");
    EXPECT_EQ(window.mappingShown, 0);

    env.write("music_pmimport.txt", "ARTIST=Artist\r\nARTIST=Song_Title\r\nDISCID=ID\r\n");
    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes);
    EXPECT_EQ(run({"B2"}, {true, false}, promo), ImportRun::Outcome::Done);
    EXPECT_EQ(rows(), QStringList{"B2||Band Three||||"});

    env.write("music_pmimport.txt", "ARTIST=artist\r\n");
    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes);
    // The list holds Artist, so artist in small letters does not match when the lookup is exact.
    EXPECT_EQ(run({"B2"}, {}, promo), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.lastMessage(), "fieldname or category not found in this database artist IMPORT STOPPED");

    // Exact letters past the end of the list: the probe fails as a missing field.
    ImportRunConfig tm;
    tm.specSuffix = importspec::kTmCentury;
    tm.lookupExactCase = true;
    // Replaces the usual messages for a missing field by the texts built here. The row holds -1
    // for its line and still answers the failure at step 300.
    tm.failures = {{dao::jeterr::ItemNotFound, -1, [](const ImportFailure &f) {
                        return QStringList{QStringLiteral("field not found at line = ") + QString::number(f.line),
                                           QStringLiteral("IMPORT TERMINATED")};
                    }}};
    tm.stoppedMessages = {QStringLiteral("stopped")};
    tm.busyPointer = true;
    env.write("music_tmimport.txt", "ARTIST=artist\r\n");
    env.dialogs.clear();
    env.dialogs.input("yes");
    EXPECT_EQ(run({"B2"}, {}, tm), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.messages(), (QStringList{"field not found at line = 300", "IMPORT TERMINATED"}));
    // The run ended in a failure, and the busy pointer must be put back on that path too.
    EXPECT_FALSE(hourglassShown());
    // A store step asks nothing of its own.
    ImportRunConfig step;
    step.confirm = ImportRunConfig::Confirm::None;
    step.duplicateCheck = false;
    step.doneMessage = QStringLiteral("added");
    spec("DISCID=ID\r\n");
    env.dialogs.clear();
    // The catalogue still holds the row from the earlier run in this test, so only the difference
    // is checked: two rows for A1.
    const int before = int(rows().size());
    EXPECT_EQ(run({"A1"}, {true, false}, step), ImportRun::Outcome::Done);
    EXPECT_EQ(env.dialogs.texts(), QStringList{"added"});
    EXPECT_EQ(rows().size(), before + 2);
}

// Writes a real table with shapelib and runs the same source over it, changing only the connect
// string and the table name.
TEST_F(ImportRunTest, ADbaseTableServesAsTheSourceToo)
{
    const QString table = env.path("listing/DISCDATA.dbf");
    DBFHandle h = DBFCreate(QFile::encodeName(table).constData());
    ASSERT_NE(h, nullptr);
    // The names are in capitals while the source asks for Disc, Artist and Title, so columns have
    // to be found whatever their letter case.
    DBFAddField(h, "DISC", FTString, 8, 0);
    DBFAddField(h, "ARTIST", FTString, 30, 0);
    DBFAddField(h, "TITLE", FTString, 30, 0);
    // The two rows of A1 are separated by B2, so the selection has to pick them out and keep their
    // order.
    const char *data[][3] = {{"A1", "Artist One", "Song One"}, {"B2", "Band Three", "Song Three"},
                             {"A1", "Artist Two", "Song Two"}};
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 3; ++f)
            DBFWriteStringAttribute(h, r, f, data[r][f]);
    // Closing completes the file on disk, which has to happen before the engine opens it.
    DBFClose(h);
    source.connect = QStringLiteral("dBASE III;");
    // The table is named without its extension, unlike the text listing.
    source.table = QStringLiteral("DISCDATA");
    spec("DISCID=ID\r\nARTIST=Artist\r\nSONGTITLE=Song_Title\r\n");
    env.dialogs.input("yes");
    EXPECT_EQ(run({"A1"}), ImportRun::Outcome::Done);
    EXPECT_EQ(rows(), (QStringList{"A1|Artist One|Song One||||", "A1|Artist Two|Song Two||||"}));
}

// The rows of an entry are committed together: whatever the batches' timing,
// another program (or a run killed now) sees every entry whole or not at all.
TEST_F(ImportRunTest, BatchesCommitOnlyBetweenEntries)
{
    // DISCID= comes first so that the hook below fires once a row, before anything of that row is
    // stored.
    spec("DISCID=ID\r\nARTIST=Artist\r\n");
    ImportRunConfig config;
    config.writePolicy.rows = 1; // a batch is due after every row
    const QString file = env.path("music.mdb");
    QStringList seen; // what another connection sees before each row's first store
    // The count is taken through a separate connection, which sees only what has been committed.
    source.onStore = [&](const QString &key, ImportRun &run) {
        if (key == QLatin1String("DISCID="))
            seen << run.item() + QLatin1Char(':') +
                        plain::rows(file, QStringLiteral("SELECT count(*) FROM MUSIC")).value(0);
    };
    env.dialogs.input("yes");
    EXPECT_EQ(run({"A1", "B2", "A1"}, {}, config), ImportRun::Outcome::Done);
    // Both rows of the first A1 see 0, although a batch is due after the first of them. B2 sees
    // the two rows of A1, and the second A1 sees 3 for both of its rows.
    EXPECT_EQ(seen, (QStringList{"A1:0", "A1:0", "B2:2", "A1:3", "A1:3"}));
    EXPECT_EQ(rows().size(), 5);
}

// An error inside an entry takes that entry back whole and keeps the
// entries before it.
TEST_F(ImportRunTest, AnErrorInsideAnEntryTakesTheWholeEntryBack)
{
    spec(kSpec);
    // Throws inside A1, once B2 has been completed, so the run has one entry to keep and one to
    // take back.
    source.onStore = [](const QString &key, ImportRun &run) {
        if (key == QLatin1String("ARTIST=") && run.item() == QLatin1String("A1") && run.rowsAdded() == 2)
            throw runtimeError(err::DeviceIOError);
    };
    env.dialogs.input("yes");
    EXPECT_EQ(run({"B2", "A1"}), ImportRun::Outcome::Ended);
    EXPECT_EQ(rows(), QStringList{"B2|Band Three|Song Three|||1|B2"});
    // Code 57 is the device error thrown above. The line is 300 and not the 301 of the ARTIST=
    // rule, because the hook runs before store() sets its own step.
    EXPECT_TRUE(env.dialogs.lastMessage().contains(QLatin1String(" code= 57 line= 300")))
        << env.dialogs.lastMessage().toStdString();
    EXPECT_FALSE(window.data1.database()->inTransaction());
}
