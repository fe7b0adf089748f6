// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/TextImportRun.h"

#include "app/shared/ErrorReport.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "support/OtherWriter.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::importers;
using namespace corvane::test;

namespace {

// Runs whole imports into a small catalogue file and reads back what was stored, counted and said.
// The fixture creates MUSIC with the one song OLD and opens a data control on a filtered query;
// wizard() writes the input file and builds the state, run() imports with that control and
// collects the progress captions, and stored() looks up one value in the catalogue. An answer to
// the batch ID question must be queued before run(), unless the first line starts with an ID title
// or the import ends before asking.
const char *const kBatchPrompt = "If you want to add and ID to each item in this import";
// The filter and the two columns make this query differ from the whole table, so a control left on
// another source after an import is noticed.
const QString kResults = QStringLiteral("SELECT [ID], [Artist] FROM MUSIC WHERE [Artist] = 'Abba'");

// The catalogue is made anew for each test, but cases looped inside one test share it unless they
// clear it themselves.
class TextImportRunTest : public CorvaneTest {
protected:
    // The columns cover the kinds of category an import can meet. Artist holds five characters so
    // that a cut can be seen, and Comment alone is set to allow zero-length text, so an empty
    // value can be compared between it and Artist or Notes.
    TextImportRunTest()
    {
        dao::FieldInfo comment = fld("Comment", dao::dbText, 20);
        comment.allowZeroLength = true;
        TestCatalogue(catalogue())
            .fields({fld("ID", dao::dbText, 10), fld("Artist", dao::dbText, 5), comment, fld("Notes", dao::dbMemo),
                     fld("BPM", dao::dbInteger), fld("Plays", dao::dbLong), fld("Small", dao::dbByte),
                     fld("Price", dao::dbCurrency), fld("Added", dao::dbDate), fld("Owned", dao::dbBoolean),
                     fld("Rating", dao::dbDouble)})
            .row({"OLD", "Abba"})
            .create();
        // The control is already open on the results query when an import starts, as the tests on
        // putting it back need.
        data.setDatabaseName(catalogue());
        data.setRecordSource(kResults);
        data.refresh();
    }

    QString catalogue() const { return env.path(QStringLiteral("music.mdb")); }

    // A wizard state for `bytes`, fields matched as given ("k=Category").
    TextImportState wizard(const QByteArray &bytes, const QStringList &matches, int fields,
                           const QString &delim = QStringLiteral("|"))
    {
        env.write(QStringLiteral("in.txt"), bytes);
        TextImportState s;
        s.importfile = env.path(QStringLiteral("in.txt"));
        s.txtdelim = delim;
        s.fieldsperline = fields;
        // "2=Comment" puts Comment in entry 2. Entries go by field number from 1, and the text
        // after the first equals sign is kept whole.
        for (const QString &m : matches)
            s.fieldmatch[size_t(m.section(u'=', 0, 0).toInt())] = m.section(u'=', 1);
        return s;
    }

    TextImportOutcome run(const TextImportState &s)
    {
        // The captions pile up over several runs, so a test that looks at the last one clears them
        // first.
        Progress progress([this](const Progress &p) { steps << p.step(); });
        return importTextFile(s, data, progress);
    }

    // A category's value in the song with this ID: "<null>" for Null, else
    // as the grid shows it.
    QString stored(const QString &id, const QString &category)
    {
        // Opens the catalogue separately, so the answer does not depend on where the data control
        // stands or what it has loaded.
        auto db = dao::Database::open(catalogue());
        auto rs = db->openRecordset(QStringLiteral("SELECT ") + dao::bracket(category)
                                    + QStringLiteral(" FROM MUSIC WHERE [ID] = ") + dao::quoteText(id));
        // A song that is not there gets its own text, so a wrong ID cannot pass for a Null value.
        if (rs->eof())
            return QStringLiteral("<no song>");
        const QVariant v = rs->value(0);
        // Grid format settles the expected spellings: 12.50 reads back as 12.5 and 3/1/2003 as
        // 03/01/2003.
        return v.isValid() && !v.isNull() ? valueText(v, ValueFormat::Grid) : QStringLiteral("<null>");
    }

    dao::DataControl data;
    QStringList steps;
};

} // namespace

TEST_F(TextImportRunTest, EveryKindOfCategoryReceivesItsValue)
{
    struct Case {
        const char *category;
        QString value;
        QString stored;
        // Tells two kinds of Null apart: a value the category refused is counted, while an empty
        // Price, Added or Owned is Null without being counted.
        bool leftEmpty;
    } cases[] = {
        {"Artist", "Abba", "Abba", false},
        {"Artist", "Beatles", "Beatl", false}, // cut to the category's size
        {"Artist", "", " ", false},            // zero-length text refused: one blank
        {"Artist", "\"Queen\"", "Queen", false},
        {"Artist", "\"Cher", "Cher", false},
        {"Comment", "", "", false},
        {"Comment", "  two  ", "two", false},
        {"Notes", QString(300, u'n'), QString(300, u'n'), false},
        {"Notes", "", " ", false},
        {"BPM", "120", "120", false},
        {"BPM", "128 bpm", "128", false},
        {"BPM", "12.7", "13", false},
        {"BPM", "", "0", false},
        {"BPM", "fast", "<null>", true},
        {"BPM", "40000", "<null>", true}, // past the Integer range
        {"BPM", "&H78", "120", false},
        // Numbers past any range are values the category cannot take.
        {"BPM", "&H10000000000000000", "<null>", true},
        {"Plays", "&O7777777777777777777777", "<null>", true},
        {"Plays", "1E400", "<null>", true},
        {"Plays", QString(400, u'9'), "<null>", true},
        {"Plays", "70000", "70000", false},
        {"Plays", "-5", "-5", false},
        {"Small", "300", "<null>", true},
        {"Price", "12.50", "12.5", false},
        {"Price", "$3", "<null>", true},
        {"Price", "", "<null>", false},
        {"Added", "3/1/2003", "03/01/2003", false},
        {"Added", "someday", "<null>", true},
        {"Added", "", "<null>", false},
        {"Owned", "yes", "True", false},
        {"Owned", "N", "False", false},
        {"Owned", "-1", "True", false},
        {"Owned", "0", "False", false},
        {"Owned", "TRUE", "True", false},
        {"Owned", "maybe", "<null>", true},
        {"Owned", "", "<null>", false},
        {"Rating", "4.5", "4.5", false},
    };
    // No case clears the table, so each song gets a fresh ID, K1, K2 and so on, and stored() finds
    // the right one.
    int n = 0;
    for (const Case &c : cases) {
        const QString id = QStringLiteral("K%1").arg(++n);
        SCOPED_TRACE(QStringLiteral("%1 <- '%2'").arg(QString::fromLatin1(c.category), c.value).toStdString());
        // Messages of the case before are dropped, so lastMessage() belongs to this run.
        env.dialogs.clear();
        // The empty answer means no batch ID, so the K number in the file stays the song's ID.
        env.dialogs.input("", kBatchPrompt);
        // The file is one line, such as K9|120. A BPM of 128 bpm keeps its leading number, 12.7 is
        // rounded to 13, and &H78 is 7 * 16 + 8 = 120.
        const TextImportOutcome o =
            run(wizard((id + u'|' + c.value + "\r\n").toUtf8(), {"1=ID", "2=" + QString::fromLatin1(c.category)}, 2));
        EXPECT_EQ(o.end, TextImportOutcome::End::Done);
        EXPECT_EQ(stored(id, QString::fromLatin1(c.category)), c.stored);
        // One value is imported besides the ID, so the count is 0 or 1.
        EXPECT_EQ(o.leftEmpty, c.leftEmpty ? 1 : 0);
        EXPECT_EQ(env.dialogs.lastMessage(),
                  c.leftEmpty ? "DONE.  Some values could not be stored in their category and were left empty: 1. "
                                "The first one is on line 1, category "
                                    + QString::fromLatin1(c.category) + "."
                              : QStringLiteral("DONE"));
    }
}

TEST_F(TextImportRunTest, LinesQuotesAndTheirPlaces)
{
    env.dialogs.input("", kBatchPrompt);
    // The CR after L3 ends that line, and the CR LF after it is then an empty line of its own. L5
    // has no line end and is still imported, which makes five lines.
    const QByteArray file = "L1|\"Smith, J|r\"|\"Say \"\"hi\"\"\"|x\r\n" // quoted delimiter and doubled quotes
                            "L2|Cher\n"                                   // short: the rest stays empty
                            "L3|Abba|SOS|a|b|c\r"                         // long: the rest into the last field
                            "\r\n"                                        // an empty line is a song too
                            "L5|  \"Blur\"  |  Song 2  |y";
    const TextImportOutcome o = run(wizard(file, {"1=ID", "2=Comment", "3=Notes", "4=Owned"}, 4));
    EXPECT_EQ(o.end, TextImportOutcome::End::Done);
    EXPECT_EQ(o.lines, 5);
    // Five imported songs and OLD.
    EXPECT_EQ(rowCount(catalogue()), 6);
    struct Row {
        const char *id;
        const char *comment, *notes, *owned;
    } rows[] = {
        {"L1", "Smith, J|r", "Say \"hi\"", "<null>"},
        {"L2", "Cher", " ", "<null>"},
        {"L3", "Abba", "SOS", "<null>"},
        {"L5", "Blur", "Song 2", "True"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(stored(r.id, "Comment"), r.comment);
        EXPECT_EQ(stored(r.id, "Notes"), r.notes);
        EXPECT_EQ(stored(r.id, "Owned"), r.owned);
    }
    // The empty line becomes a song whose ID is one blank, because the ID category refuses
    // zero-length text. It is found as the song that is neither L-something nor OLD.
    EXPECT_EQ(values(catalogue(), "ID", "[ID] NOT LIKE 'L*' AND [ID] <> 'OLD'"), QStringList{" "});
    // "x" and "a|b|c" are no yes or no: two values left empty, the first on line 1.
    EXPECT_EQ(o.leftEmpty, 2);
    // The first value left empty is named by its line in the file and its category; the fourth
    // field of L1 holds x, which is no yes or no.
    EXPECT_EQ(o.firstEmptyLine, 1);
    EXPECT_EQ(o.firstEmptyCategory, "Owned");
}

TEST_F(TextImportRunTest, TheBatchIdIsAskedOnceOrNever)
{
    // The question depends on the first line alone: when its first field is ID, quoted or not, the
    // file carries its own IDs. That title line is still imported, so ID is among the expected
    // songs.
    struct Case {
        const char *what;
        QByteArray file;
        std::optional<QString> answer; // nothing: never asked
        QStringList ids;               // of the new songs, in file order
    } cases[] = {
        {"a title line with ID", "ID|Artist\r\nA1|Abba\r\nA2|Queen\r\n", std::nullopt, {"ID", "A1", "A2"}},
        {"asked at the first line; ID later does not matter", "A1|Abba\r\nID|Artist\r\nA2|Cher\r\n",
         QStringLiteral("  HD1 "), {"HD1", "HD1", "HD1"}},
        {"a blank answer keeps the matched IDs", "A1|Abba\r\nA2|Cher\r\n", QString(), {"A1", "A2"}},
        {"a quoted title counts as one", "\"ID\",\"Artist\"\r\nA1,Abba\r\n", std::nullopt, {"ID", "A1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        env.dialogs.clear();
        auto db = dao::Database::open(catalogue());
        // Removes the songs of the case before, since the check below lists whatever is not OLD.
        db->execute("DELETE FROM MUSIC WHERE [ID] <> 'OLD'");
        // Lets this connection go before the import starts.
        db.reset();
        // An empty QString is still an answer and is queued; only nullopt means that no question
        // is expected.
        if (c.answer)
            env.dialogs.input(*c.answer, kBatchPrompt);
        // The files with a comma are the comma-delimited ones, so the delimiter can be read off
        // the bytes.
        const QString delim = c.file.contains(',') ? QStringLiteral(",") : QStringLiteral("|");
        const TextImportOutcome o = run(wizard(c.file, {"1=ID", "2=Comment"}, 2, delim));
        EXPECT_EQ(o.end, TextImportOutcome::End::Done);
        // Shows that the question did come up when an answer was queued.
        env.dialogs.expectAllUsed();
        // The answer "  HD1 " loses its blanks and replaces the ID of all three lines, including
        // the later line that says ID.
        EXPECT_EQ(values(catalogue(), "ID", "[ID] <> 'OLD'"), c.ids);
    }
}

TEST_F(TextImportRunTest, LeftEmptyValuesAreCountedAndTheFirstIsNamed)
{
    env.dialogs.input("", kBatchPrompt);
    const TextImportOutcome o =
        run(wizard("B1|120|3/1/2003\r\nB2|fast|3/2/2003\r\nB3|99|never\r\nB4|slow|\r\n", {"1=ID", "2=BPM", "3=Added"},
                   3));
    EXPECT_EQ(o.lines, 4);
    EXPECT_EQ(o.leftEmpty, 3);
    EXPECT_EQ(env.dialogs.lastMessage(), "DONE.  Some values could not be stored in their category and were left "
                                         "empty: 3. The first one is on line 2, category BPM.");
    EXPECT_EQ(values(catalogue(), "BPM", "[ID] LIKE 'B*' ORDER BY [ID]"), (QStringList{"120", "<null>", "99", "<null>"}));
}

TEST_F(TextImportRunTest, TheResultsQueryIsPutBackHoweverTheImportEnds)
{
    struct Case {
        const char *what;
        QByteArray file;
        QStringList matches;
        bool unique; // a unique index on ID makes the third line fail
        TextImportOutcome::End end;
        QString message;
        int songs;
    } cases[] = {
        {"done", "C1|Abba\r\nC2|Abba\r\n", {"1=ID", "2=Artist"}, false, TextImportOutcome::End::Done, "DONE", 3},
        {"no match", "C1|Abba\r\n", {}, false, TextImportOutcome::End::Refused,
         "No fields matched up to your import data. see tab #2 and match what you want to import into CORVANE "
         "databases",
         1},
        {"an error on the third line keeps the two before",
         "C1|Abba\r\nC2|Abba\r\nC1|Abba\r\nC4|Abba\r\n",
         {"1=ID", "2=Artist"},
         true,
         TextImportOutcome::End::Failed,
         "import error The changes were not successful because they would create duplicate values in the index.",
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The control is closed before its file is deleted and made again, and is then opened on
        // the new one below.
        data.close();
        QFile::remove(catalogue());
        TestCatalogue(catalogue())
            .fields({fld("ID", dao::dbText, 10), fld("Artist", dao::dbText, 5)})
            .row({"OLD", "Abba"})
            .create();
        // With unique IDs the third line, C1 again, is refused. OLD, C1 and C2 remain, which makes
        // three songs, and C4 is never reached.
        if (c.unique) {
            auto db = dao::Database::open(catalogue());
            db->createIndex("MUSIC", {"ByID", {"ID"}, true, false});
        }
        data.setRecordSource(kResults);
        data.refresh();
        env.dialogs.clear();
        // Without a match the import is refused before the batch question, so no answer is queued.
        if (!c.matches.isEmpty())
            env.dialogs.input("", kBatchPrompt);
        // Drops the captions of the case before, so that steps.last() comes from this run.
        steps.clear();
        const TextImportOutcome o = run(wizard(c.file, c.matches, 2));
        EXPECT_EQ(o.end, c.end);
        if (c.end == TextImportOutcome::End::Failed) {
            // The start and the end of the message are checked separately; the text between them
            // is left open.
            EXPECT_TRUE(env.dialogs.lastMessage().startsWith(c.message)) << env.dialogs.lastMessage().toStdString();
            EXPECT_TRUE(env.dialogs.lastMessage().endsWith(" err= 3022 line= 270"));
            EXPECT_EQ(steps.last(), "Importing #  3"); // the caption keeps the last count
        } else {
            EXPECT_EQ(env.dialogs.lastMessage(), c.message);
        }
        if (c.end == TextImportOutcome::End::Done) {
            EXPECT_EQ(steps.last(), "DONE IMPORTING");
        }
        EXPECT_EQ(rowCount(catalogue()), c.songs);
        // Whether the run was done, refused or failed, the control must have its own query again,
        // or the results list would show something else.
        EXPECT_EQ(data.recordSource(), kResults);
        EXPECT_EQ(data.recordset()->fieldCount(), 2);
        // The control must also have been read again: the songs are all by Abba, so the query
        // counts as many as the table holds.
        EXPECT_EQ(data.recordset()->fullCount(), c.songs);
    }
}

TEST_F(TextImportRunTest, RefusalsBeforeAnythingIsWritten)
{
    struct Case {
        const char *what;
        QString file;
        int fields;
        const char *message;
    } cases[] = {
        {"no file", "", 2, "No file to import from. Menu item to select a file to import from"},
        {"more than 25 fields", "in.txt", 26,
         "This file has more than 25 fields in a line; only files of up to 25 fields can be imported."},
        {"a file that is gone", "gone.txt", 2, "import error File not found err= 53 line= 150"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        env.dialogs.clear();
        TextImportState s = wizard("Z1|Abba\r\n", {"1=ID"}, c.fields);
        // wizard() has written in.txt and chosen it; this puts the case's file in its place. An
        // empty name stays empty, since env.path() would make a path of it.
        s.importfile = c.file.isEmpty() ? QString() : env.path(c.file);
        const TextImportOutcome o = run(s);
        // The ends are not told apart here, because a refusal and a failure both count; the
        // message says which one it was.
        EXPECT_NE(o.end, TextImportOutcome::End::Done);
        EXPECT_EQ(env.dialogs.lastMessage(), c.message);
        // OLD is still the only song, so nothing was written before the import stopped.
        EXPECT_EQ(rowCount(catalogue()), 1);
        EXPECT_EQ(data.recordSource(), kResults);
    }
}

// Another program in the middle of a write on the catalogue: said in the
// words every writer uses, once, and no song of the file is half stored.
TEST_F(TextImportRunTest, AnotherProgramsWriteIsToldPlainlyAndNothingIsStored)
{
    // The first line begins with ID, so no batch question is asked and the busy message is the one
    // dialog expected.
    const TextImportState s = wizard("ID|Artist\r\nD1|Abba\r\nD2|Cher\r\n", {"1=ID", "2=Artist"}, 2);
    // Keeps the catalogue busy until release(), which spans the whole first run.
    OtherWriter other(catalogue());
    const TextImportOutcome o = run(s);
    // The other write ends before the catalogue is read back and before the second run, which must
    // succeed.
    other.release();
    EXPECT_EQ(o.end, TextImportOutcome::End::Failed);
    EXPECT_EQ(env.dialogs.texts(), QStringList{kCatalogueBusyMessage});
    EXPECT_FALSE(env.exists("error.txt"));
    EXPECT_EQ(values(catalogue(), "ID"), QStringList{"OLD"});

    env.dialogs.clear();
    // The same state can be run again after the failure, with no need to choose or read the file
    // anew.
    EXPECT_EQ(run(s).end, TextImportOutcome::End::Done);
    // The title line is imported as a song too, and its ID sorts after D1 and D2.
    EXPECT_EQ(values(catalogue(), "ID", "[ID] <> 'OLD' ORDER BY [ID]"), (QStringList{"D1", "D2", "ID"}));
}
