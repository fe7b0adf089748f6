// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/BatchCorrections.h"
#include "editing/CaseChange.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "platform/db/PlainSqlite.h"
#include "support/OtherWriter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

// A default QString is null and is stored as Null, while "" is stored as an empty text. The cases
// rely on that difference, so {} and "" are not interchangeable in the song lists.
struct Song {
    QString id, title, artist, track;
    QVariant bpm;
    QString notes;
};

// Passing a null QString on as it is could lose the difference between Null and empty, so Null is
// made explicit with an empty QVariant.
QVariant textOrNull(const QString &s)
{
    return s.isNull() ? QVariant() : QVariant(s);
}

// A small catalogue in the test's program folder, opened by the main
// window's data control and the window's own one as the program does.
class BatchTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("music.mdb"));
        auto db = dao::Database::create(path);
        QList<dao::FieldInfo> fields;
        auto add = [&](const QString &name, int type, int size) {
            dao::FieldInfo f;
            f.name = name;
            f.type = type;
            f.size = size;
            // Lets the text categories hold "" next to Null, which the letter-case and zero-fill
            // cases need.
            f.allowZeroLength = true;
            fields << f;
        };
        add(QStringLiteral("ID"), dao::dbText, 50);
        add(QStringLiteral("Song Title"), dao::dbText, 100);
        add(QStringLiteral("Artist"), dao::dbText, 100);
        add(QStringLiteral("Track"), dao::dbText, 10);
        add(QStringLiteral("BPM"), dao::dbInteger, 2);
        add(QStringLiteral("Notes"), dao::dbMemo, 0);
        add(QStringLiteral("Length"), dao::dbDate, 8);
        // Its size of 5 is small on purpose: it brings out the adjusted maximum of a partial copy
        // and the upper-case texts that outgrow their category.
        add(QStringLiteral("Short"), dao::dbText, 5);
        db->createTable(QStringLiteral("MUSIC"), fields);
        db->close();

        auto &st = state();
        st.ini[99] = env.folder();
        st.dbfile = QStringLiteral("music.mdb");
        st.dbbase = QStringLiteral("music");
        st.fieldcount = int(fields.size());
        // The state's field arrays count from 1 and hold type and size as text, so field i of the
        // list goes to slot i + 1.
        for (int i = 0; i < fields.size(); ++i) {
            st.fieldname[i + 1] = fields[i].name;
            st.fieldtype[i + 1] = QString::number(fields[i].type);
            st.fieldsize[i + 1] = QString::number(fields[i].size);
        }
        env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
    }

    // Adds rows through a connection of its own and closes it again. It does not empty the table,
    // and the order of the list is the order in which column() is expected to give the values
    // back.
    void songs(const QList<Song> &list)
    {
        auto db = dao::Database::open(path);
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (const Song &s : list) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), textOrNull(s.id));
            rs->setValue(QStringLiteral("Song Title"), textOrNull(s.title));
            rs->setValue(QStringLiteral("Artist"), textOrNull(s.artist));
            rs->setValue(QStringLiteral("Track"), textOrNull(s.track));
            rs->setValue(QStringLiteral("BPM"), s.bpm);
            rs->setValue(QStringLiteral("Notes"), textOrNull(s.notes));
            rs->update();
        }
        rs->close();
        db->close();
    }

    // Values of one category in the order the songs were added; Null as "<null>".
    QStringList column(const QString &name)
    {
        // Opens the file anew instead of asking frmData, whose record source and position a
        // correction may have changed, so the values are those of the table itself.
        auto db = dao::Database::open(path);
        auto rs = db->openRecordset(QStringLiteral("SELECT ") + dao::bracket(name) + QStringLiteral(" FROM MUSIC"));
        QStringList out;
        while (!rs->eof()) {
            const QVariant v = rs->value(0);
            // Null gets a visible mark because an empty string would look the same as "" in the
            // expected lists.
            out << (v.isNull() || !v.isValid() ? QStringLiteral("<null>") : valueText(v, ValueFormat::Program));
            rs->moveNext();
        }
        return out;
    }

    // Sets everything up on the first call and returns the same object afterwards. That first call
    // also installs the caption display, so a case that wants its own display has to call this
    // once beforehand.
    BatchCorrections &ops()
    {
        if (!m_ops) {
            frmData.setDatabaseName(path);
            // Corrections put their own queries on this control. Cases compare against this text
            // afterwards to see that it was put back.
            frmData.setRecordSource(QStringLiteral("SELECT [ID],[Song Title] FROM MUSIC"));
            frmData.refresh();
            data1.setDatabaseName(path);
            data1.setRecordSource(QStringLiteral("MUSIC"));
            data1.refresh();
            m_ops = std::make_unique<BatchCorrections>(frmData, data1);
            // The window shows the walk's step in its caption and puts its
            // own caption back after.
            progress.setDisplay([this](const Progress &p) {
                caption = p.step().isEmpty() ? QStringLiteral("Mass Corrections/Edit Form") : p.step();
                captions << p.step();
            });
            m_ops->setProgress(&progress);
        }
        return *m_ops;
    }

    QString path;
    dao::DataControl frmData;
    dao::DataControl data1;
    Progress progress;
    QString caption = QStringLiteral("Mass Corrections/Edit Form");
    QStringList captions;
    // Declared after the controls and the progress it is given, so it is destroyed before them.
    std::unique_ptr<BatchCorrections> m_ops;
};

} // namespace

TEST(BatchRules, TitleCaseCapitalisesAfterBlanksOnly)
{
    // A value wholly in capitals is lowered first, so THE NIGHT TRAIN loses its capitals, while
    // one with mixed case keeps the capitals it has, as NIGHT in the second pair. A hyphen does
    // not start a new word, and accented letters are capitalised too.
    const QList<std::pair<QString, QString>> cases = {
        {"THE NIGHT TRAIN", "The Night Train"},
        {"the NIGHT train", "The NIGHT Train"},
        {"rock-n-roll", "Rock-n-roll"},
        {"open road", "Open Road"},
        {QString::fromUtf8("élan vital"), QString::fromUtf8("Élan Vital")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(BatchCorrections::titleCase(in), out) << in.toStdString();
}

TEST(BatchRules, LikeLiteralBracketsPatternCharacters)
{
    // Each of * ? # and [ is put in brackets of its own so that Like takes it literally. The
    // apostrophe means nothing in a pattern and stays as it is.
    EXPECT_EQ(BatchCorrections::likeLiteral(QStringLiteral("Why?")), QStringLiteral("Why[?]"));
    EXPECT_EQ(BatchCorrections::likeLiteral(QStringLiteral("a*b#c[d")), QStringLiteral("a[*]b[#]c[[]d"));
    EXPECT_EQ(BatchCorrections::likeLiteral(QStringLiteral("Don't")), QStringLiteral("Don't"));
}

TEST(BatchRules, WholeWordsOnlyAreRemoved)
{
    // Only the word goes, the blanks around it stay: a leading blank is left at the start and two
    // blanks between "of" and "Rest". Therapy is kept because the match ends inside a word, and
    // "the" because letter case counts here.
    EXPECT_EQ(BatchCorrections::removeWholeWords(QStringLiteral("The Best of The Rest"), QStringLiteral("The")),
              QStringLiteral(" Best of  Rest"));
    EXPECT_EQ(BatchCorrections::removeWholeWords(QStringLiteral("Therapy The"), QStringLiteral("The")),
              QStringLiteral("Therapy "));
    EXPECT_EQ(BatchCorrections::removeWholeWords(QStringLiteral("the rest"), QStringLiteral("The")),
              QStringLiteral("the rest"));
}

TEST_F(BatchTest, WholeCopyAddsToFrontWithSeparatorAndSkipsEmptySources)
{
    // Song 1 shows the order: source, separator, old value. Songs 2 and 3 have a Null and a blank
    // source and keep their artist. Song 4 has its source trimmed, and its Null artist counts as
    // empty, which leaves "Padded-" with the separator at the end.
    songs({{"1", "Smith", "Jones", "1", {}, {}},
           {"2", QString(), "Keep", "2", {}, {}},
           {"3", "   ", "Keep2", "3", {}, {}},
           {"4", " Padded ", QString(), "4", {}, {}}});
    // The question counts the rows the walk will visit, so it says 4 although two of them are
    // skipped for their empty source.
    env.dialogs.input(QStringLiteral("-"), QStringLiteral("between the new data"))
        .answer(Answer::Yes, QStringLiteral(" 4 will be changed."));
    const QString before = QStringLiteral("SELECT [ID],[Song Title] FROM MUSIC");
    ops().copyWhole(QStringLiteral("Song Title"), QStringLiteral("add to front of"), QStringLiteral("Artist"));
    EXPECT_EQ(column(QStringLiteral("Artist")),
              (QStringList{"Smith-Jones", "Keep", "Keep2", "Padded-"}));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("DONE! "));
    // The control is back on the query that ops() gave it.
    EXPECT_EQ(frmData.recordSource(), before);
}

TEST_F(BatchTest, WholeCopyRefusalsChangeNothing)
{
    songs({{"1", "A", "B", "1", {}, {}}});
    // Three refusals follow, in turn: typed text of blanks only, the same category as source and
    // target, and No to the question. The artist is read once at the end, so a change by any of
    // them would show.
    env.dialogs.input(QStringLiteral("   "));
    ops().copyWhole(QStringLiteral("USER INPUT"), QStringLiteral("replace"), QStringLiteral("Artist"));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("nothing entered. nothing changed"));
    ops().copyWhole(QStringLiteral("Artist"), QStringLiteral("replace"), QStringLiteral("Artist"));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Can't copy date from the same fields into the same fields"));
    env.dialogs.answer(Answer::No);
    ops().copyWhole(QStringLiteral("Song Title"), QStringLiteral("replace"), QStringLiteral("Artist"));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("cancelled"));
    EXPECT_EQ(column(QStringLiteral("Artist")), QStringList{"B"});
}

TEST_F(BatchTest, WholeCopyStoppedByTheEngineKeepsEarlierRowsAndReports)
{
    // BPM holds whole numbers, so the engine takes "120" and fails on "fast". The walk ends there:
    // the first row keeps its new value, and the third stays Null although "90" would have fitted.
    songs({{"1", "120", "x", "1", {}, {}}, {"2", "fast", "y", "2", {}, {}}, {"3", "90", "z", "3", {}, {}}});
    // Yes starts the copy, and No declines what is asked about the error after it.
    env.dialogs.answer(Answer::Yes).answer(Answer::No, QStringLiteral("error"));
    ops().copyWhole(QStringLiteral("Song Title"), QStringLiteral("replace"), QStringLiteral("BPM"));
    EXPECT_EQ(column(QStringLiteral("BPM")), (QStringList{"120", "<null>", "<null>"}));
    EXPECT_TRUE(env.read(QStringLiteral("error.txt")).contains("frmcorrect.cmdcopy1.click"));
}

TEST_F(BatchTest, PartialCopyPutsTheMaximumRightFirst)
{
    songs({{"1", "Come Together (Remastered)", "x", "1", {}, {}}});
    // Empty, zero, a word, a negative number and one above 255 are all replaced by 255, written
    // back through max.
    for (const QString &typed : {QString(), QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("-5"),
                                 QStringLiteral("300")}) {
        QString max = typed;
        bool focus = false;
        // Source and target are the same on purpose. The copy is refused for that, yet max has
        // been corrected by then, so the order of the two checks is visible without any row
        // changing.
        ops().copyPart(QStringLiteral("Song Title"), QStringLiteral("Song Title"), max, {}, {}, focus);
        EXPECT_EQ(max, QStringLiteral("255")) << typed.toStdString();
    }
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Can't copy data into the same category."));
}

TEST_F(BatchTest, PartialCopyCutsAtTheMaximumThenAtEitherCutText)
{
    songs({{"1", "Come Together (Remastered)", "a", "1", {}, {}},
           {"2", "Help - Live", "b", "2", {}, {}},
           {"3", "(Intro)", "c", "3", {}, {}}});
    QString max = QStringLiteral("255");
    bool focus = false;
    // 255 is more than the five characters Short can hold. This call therefore only writes " 5"
    // into max, sets focus and says so; no row is copied until the next call.
    ops().copyPart(QStringLiteral("Song Title"), QStringLiteral("Short"), max, QStringLiteral("("), QStringLiteral(" - "),
                   focus);
    EXPECT_TRUE(focus);
    EXPECT_EQ(max, QStringLiteral(" 5"));
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("the maximum this category can have for size is  5   I will adjust the size and you will need to press GO again"));
    EXPECT_EQ(column(QStringLiteral("Short")), (QStringList{"<null>", "<null>", "<null>"}));

    // Pressing GO again copies with the adjusted maximum: the cut comes first.
    ops().copyPart(QStringLiteral("Song Title"), QStringLiteral("Short"), max, QStringLiteral("("),
                   QStringLiteral(" - "), focus);
    // Cut to five characters first, the titles are "Come ", "Help " and "(Intr". The first two no
    // longer hold a complete cut text, so they keep their closing blank. The third is cut at its
    // first character, which leaves nothing to copy, and the row stays Null.
    EXPECT_EQ(column(QStringLiteral("Short")), (QStringList{"Come ", "Help ", "<null>"}));

    max = QStringLiteral("100");
    ops().copyPart(QStringLiteral("Song Title"), QStringLiteral("Artist"), max, QStringLiteral("("),
                   QStringLiteral(" - "), focus);
    // With room for 100 characters the cut texts decide. The first title ends before "(" and keeps
    // the blank in front of it, the second ends before " - ", and the third has nothing left, so
    // that row keeps its old artist "c".
    EXPECT_EQ(column(QStringLiteral("Artist")), (QStringList{"Come Together ", "Help", "c"}));
    EXPECT_EQ(env.dialogs.messages().filter(QStringLiteral("will be Copied.")).value(0),
              QStringLiteral(" 3 will be Copied."));
}

TEST_F(BatchTest, PartialCopyIntoTimesSkipsTextsThatAreNoTime)
{
    // "3:45" is read as hours and minutes and becomes 03:45:00. "15:45:30" has exactly the eight
    // characters max allows, so none of it is cut off before it is read.
    songs({{"1", "3:45", "a", "1", {}, {}}, {"2", "15:45:30", "b", "2", {}, {}}, {"3", "soon", "c", "3", {}, {}}});
    QString max = QStringLiteral("8");
    bool focus = false;
    ops().copyPart(QStringLiteral("Song Title"), QStringLiteral("Length"), max, {}, {}, focus);
    // Reads the values directly, as the check is on the stored time and not on the way it would be
    // written out as text.
    auto db = dao::Database::open(path);
    auto rs = db->openRecordset(QStringLiteral("SELECT [Length] FROM MUSIC"));
    EXPECT_EQ(rs->value(0).toDateTime().time(), QTime(3, 45, 0));
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toDateTime().time(), QTime(15, 45, 30));
    rs->moveNext();
    EXPECT_TRUE(rs->value(0).isNull());
}

TEST_F(BatchTest, PartialCopyRefusesOtherKindsBeforeChangingAnything)
{
    songs({{"1", "Hello", "a", "1", {}, "old"}});
    QString max = QStringLiteral("255");
    bool focus = false;
    // Notes is a Memo category, which the partial copy does not convert to. The type is checked
    // before any row is touched, so "old" survives.
    ops().copyPart(QStringLiteral("Song Title"), QStringLiteral("Notes"), max, {}, {}, focus);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("INVALID FIELD CONVERSION TYPE= 12  Please notify ")));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith(QStringLiteral(" with this message.  COPY FAILED")));
    EXPECT_EQ(column(QStringLiteral("Notes")), QStringList{"old"});
}

TEST_F(BatchTest, SearchAndReplaceChangesTheFirstOccurrenceOnly)
{
    // The search ignores letter case, so "SONG" is found. In "Song of Songs" only the first of the
    // two matches changes. A title without the text and a Null title are left alone.
    songs({{"1", "Love Song", "a", "1", {}, {}},
           {"2", "Love Songs", "b", "2", {}, {}},
           {"3", "Song of Songs", "c", "3", {}, {}},
           {"4", "SONG", "d", "4", {}, {}},
           {"5", "Other", "e", "5", {}, {}},
           {"6", QString(), "f", "6", {}, {}}});
    QString r = QStringLiteral("Tune");
    ops().searchReplace(QStringLiteral("song"), QStringLiteral("Song Title"), r);
    EXPECT_EQ(column(QStringLiteral("Song Title")),
              (QStringList{"Love Tune", "Love Tunes", "Tune of Songs", "Tune", "Other", "<null>"}));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("DONE"));
    // A DAO recordset is sure of its count only once its last row has been visited, so the move
    // comes first. After the replacement the control shows the four songs that were found, with
    // all eight fields.
    frmData.recordset()->moveLast();
    EXPECT_EQ(frmData.recordset()->recordCount(), 4);
    EXPECT_EQ(frmData.recordset()->fieldCount(), 8);
}

TEST_F(BatchTest, AStoppedWalkKeepsAndCommitsTheRowsBeforeTheStopOnly)
{
    songs({{"1", "Song A", "a", "1", {}, {}},
           {"2", "Song B", "b", "2", {}, {}},
           {"3", "Song C", "c", "3", {}, {}},
           {"4", "Song D", "d", "4", {}, {}}});
    // Called for its setup alone. If the first call came later, its caption display would replace
    // the one that presses Stop.
    ops();
    // The user presses Stop while the walk is on its third row: it stops
    // before the row after it.
    progress.setDisplay([this](const Progress &p) {
        if (p.done() == 3)
            progress.cancel();
    });
    QString r = QStringLiteral("Tune");
    ops().searchReplace(QStringLiteral("song"), QStringLiteral("Song Title"), r);
    // The row being worked on when Stop is pressed is still finished, so the count is 3 and not 2.
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Stopped. 3 changes were made before the stop and are kept."));
    EXPECT_EQ(column(QStringLiteral("Song Title")), (QStringList{"Tune A", "Tune B", "Tune C", "Song D"}));
    // The stop must leave neither an open transaction, which would hold the kept rows back, nor a
    // row still in edit.
    EXPECT_FALSE(frmData.database()->inTransaction());
    EXPECT_EQ(frmData.recordset()->editMode(), dao::Recordset::dbEditNone);
}

TEST_F(BatchTest, SearchTextsAreMatchedAsTyped)
{
    songs({{"1", "Why Not", "a", "1", {}, {}}, {"2", "Why? Because", "b", "2", {}, {}},
           {"3", "Don't Stop", "c", "3", {}, {}}});
    QString r = QStringLiteral("How");
    // Here "?" is a plain character: taken as a pattern it would also find "Why Not". The second
    // search holds an apostrophe, which must not end the quoted text of the query early.
    ops().searchReplace(QStringLiteral("Why?"), QStringLiteral("Song Title"), r);
    r = QStringLiteral("Do");
    ops().searchReplace(QStringLiteral("Don't"), QStringLiteral("Song Title"), r);
    EXPECT_EQ(column(QStringLiteral("Song Title")), (QStringList{"Why Not", "How Because", "Do Stop"}));
}

TEST_F(BatchTest, SearchAndReplaceAllDataAsksAndEmptyBoxRemoves)
{
    songs({{"1", "Love Song 2", "a", "1", {}, {}}, {"2", QString(), "b", "2", {}, {}}});
    QString r;
    ops().searchReplace(QStringLiteral("Song"), QStringLiteral("Song Title"), r);
    // An empty box is turned into one blank, which is written back to r. Together with the blanks
    // on both sides of the removed word that makes three between "Love" and "2".
    EXPECT_EQ(r, QStringLiteral(" "));
    EXPECT_EQ(column(QStringLiteral("Song Title")), (QStringList{"Love   2", "<null>"}));

    // "alldata", in any letter case, stands for every row instead of being a search text. It asks
    // first, and No leaves the titles as they are.
    env.dialogs.answer(Answer::No, QStringLiteral("Do you really want to REPLACE all the data within Song Title"));
    r = QStringLiteral("X");
    ops().searchReplace(QStringLiteral("alldata"), QStringLiteral("Song Title"), r);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Nothing replaced. User stopped the action"));
    env.dialogs.answer(Answer::Yes);
    // The new text is trimmed before it is stored, and the song with a Null title receives it as
    // well.
    r = QStringLiteral(" X ");
    ops().searchReplace(QStringLiteral("ALLDATA"), QStringLiteral("Song Title"), r);
    EXPECT_EQ(column(QStringLiteral("Song Title")), (QStringList{"X", "X"}));
}

TEST_F(BatchTest, ConditionalChangeSetsTheOtherCategoryWhereTheTextIs)
{
    songs({{"1", "Don't Go", "a", "1", {}, {}}, {"2", "Stay", "b", "2", {}, {}}, {"3", QString(), "c", "3", {}, {}}});
    bool focus = false;
    // The text is looked for in the first category and the new value, trimmed, goes to the second.
    // Letter case does not matter, and a Null title does not match.
    ops().conditionalChange(QStringLiteral("don't"), QStringLiteral("Song Title"), QStringLiteral("Artist"),
                            QStringLiteral("  New  "), focus);
    EXPECT_EQ(column(QStringLiteral("Artist")), (QStringList{"New", "b", "c"}));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("DONE!"));

    // A blank search text is turned away with focus set, and the calls after it are turned away
    // for a blank new value and for a No to changing all the data. The last check shows that none
    // of the three touched an artist.
    ops().conditionalChange(QStringLiteral(" "), QStringLiteral("Song Title"), QStringLiteral("Artist"),
                            QStringLiteral("x"), focus);
    EXPECT_TRUE(focus);
    ops().conditionalChange(QStringLiteral("Stay"), QStringLiteral("Song Title"), QStringLiteral("Artist"),
                            QStringLiteral("  "), focus);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Sorry you can't replace it with BLANK information at this time."));
    env.dialogs.answer(Answer::No, QStringLiteral("WARNING: THIS will change all of the data in Artist to Z DO YOU WANT TO DO THIS?"));
    ops().conditionalChange(QStringLiteral("alldata"), QStringLiteral("Song Title"), QStringLiteral("Artist"),
                            QStringLiteral("Z"), focus);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("ABORTED"));
    EXPECT_EQ(column(QStringLiteral("Artist")), (QStringList{"New", "b", "c"}));
}

TEST_F(BatchTest, ConditionalChangeLetsPatternCharactersOfTheSearchTextMatchAsPatterns)
{
    // "Why?" is a pattern: "Why" and one more character, anywhere.
    songs({{"1", "Why? Because", "a", "1", {}, {}},
           {"2", "Why Not", "b", "2", {}, {}},
           {"3", "Tell Me Why", "c", "3", {}, {}},
           {"4", "Who", "d", "4", {}, {}},
           {"5", "Love 4 Sale", "e", "5", {}, {}}});
    bool focus = false;
    // The text goes into the pattern unbracketed, unlike in searchReplace. The blank in "Why Not"
    // serves as the one character "?" asks for. "Tell Me Why" has nothing after "Why" and so does
    // not match.
    ops().conditionalChange(QStringLiteral("Why?"), QStringLiteral("Song Title"), QStringLiteral("Artist"),
                            QStringLiteral("Asked"), focus);
    EXPECT_EQ(column(QStringLiteral("Artist")), (QStringList{"Asked", "Asked", "c", "d", "e"}));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("DONE!"));
    // "#" stands for a digit, "*" for any text.
    ops().conditionalChange(QStringLiteral("Love # S*e"), QStringLiteral("Song Title"), QStringLiteral("Artist"),
                            QStringLiteral("Digit"), focus);
    EXPECT_EQ(column(QStringLiteral("Artist")), (QStringList{"Asked", "Asked", "c", "d", "Digit"}));
}

TEST_F(BatchTest, DeletingOneCategoryOutOfAnother)
{
    // The artist's text is removed from the title in any letter case, together with a " - " next
    // to it; between two separators one stays, giving "A - B". It is also taken out of the middle
    // of a word, as in LoveSongX. A title that is nothing but that text is kept, blanks included.
    // An empty artist removes nothing, but the title is still trimmed.
    songs({{"1", "Night Train - Live", "Live", "1", {}, {}},
           {"2", "Live - Night Train", "live", "2", {}, {}},
           {"3", "A - Live - B", "LIVE", "3", {}, {}},
           {"4", "LoveSongX", "Song", "4", {}, {}},
           {"5", " live ", "Live", "5", {}, {}},
           {"6", "  Spaced  ", "", "6", {}, {}},
           {"7", "Kept", QString(), "7", {}, {}}});
    ops().deleteCategoryText(QStringLiteral("Artist"), QStringLiteral("Song Title"));
    EXPECT_EQ(column(QStringLiteral("Song Title")),
              (QStringList{"Night Train", "Night Train", "A - B", "LoveX", " live ", "Spaced", "Kept"}));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("DONE"));
}

TEST_F(BatchTest, DeletingAWordFromTheStartTheEndOrEverywhere)
{
    songs({{"1", "The Strangers", "", "1", {}, {}},
           {"2", "Therapy", "", "2", {}, {}},
           {"3", "Strangers, The", "", "3", {}, {}},
           {"4", "Meet The Band, The", "", "4", {}, {}},
           {"5", "The Best of The Rest", "", "5", {}, {}},
           {"6", "the rest", "", "6", {}, {}}});
    QString word = QStringLiteral(" The ");
    bool focus = false;
    // "x" is not an option, so a message follows and the question is asked again. " S " is
    // accepted because blanks and letter case are ignored.
    env.dialogs.input(QStringLiteral("x")).input(QStringLiteral(" S ")).answer(Answer::Yes,
                                                                            QStringLiteral("Do you want to remove The only from the START of Song Title"));
    ops().deleteWord(word, QStringLiteral("Song Title"), focus);
    // The trimmed word is handed back to the caller, and the later calls go on with it.
    EXPECT_EQ(word, QStringLiteral("The"));
    EXPECT_TRUE(env.dialogs.messages().contains(
        QStringLiteral("You can only enter e or s for options. OK to try again or type the word EXIT on the next screen to exit")));
    // Only a whole word at the very start is removed, in any letter case: "the rest" becomes
    // "rest", Therapy stays, and the second "The" of the fifth title stays too. The blank after
    // the removed word goes with it.
    EXPECT_EQ(column(QStringLiteral("Song Title")),
              (QStringList{"Strangers", "Therapy", "Strangers, The", "Meet The Band, The", "Best of The Rest", "rest"}));

    env.dialogs.input(QStringLiteral("e")).answer(Answer::Yes);
    ops().deleteWord(word, QStringLiteral("Song Title"), focus);
    // "Strangers, The" loses its last word. The fourth title ends in the word as well but also
    // holds it earlier, and it is left unchanged.
    EXPECT_EQ(column(QStringLiteral("Song Title")),
              (QStringList{"Strangers", "Therapy", "Strangers,", "Meet The Band, The", "Best of The Rest", "rest"}));

    env.dialogs.input(QStringLiteral("ALL")).answer(Answer::Yes);
    ops().deleteWord(word, QStringLiteral("Song Title"), focus);
    // Every whole "The" goes and the ends are trimmed, but the two blanks left inside a title are
    // not joined into one.
    EXPECT_EQ(column(QStringLiteral("Song Title")),
              (QStringList{"Strangers", "Therapy", "Strangers,", "Meet  Band,", "Best of  Rest", "rest"}));

    env.dialogs.input(QStringLiteral("Exit"));
    ops().deleteWord(word, QStringLiteral("Song Title"), focus);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("NO CHANGES MADE"));
    // This word and the next are refused before the start-or-end question, so no reply is prepared
    // for them. "Delete" is refused in any letter case and with more text after it.
    QString star = QStringLiteral("a*");
    ops().deleteWord(star, QStringLiteral("Song Title"), focus);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("* not allowed"));
    QString del = QStringLiteral("Delete me");
    ops().deleteWord(del, QStringLiteral("Song Title"), focus);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("DELETE not allowed"));
}

TEST_F(BatchTest, DuplicatesAreThreeEqualValuesInTitleOrder)
{
    // Songs 1 to 3 match in ID, title and artist with letter case ignored, and the first is kept.
    // Song 4 has a blank after its title and counts as different. Songs 5 and 6 are alike but have
    // a Null artist, which equals nothing. Songs 7 and 8 would both read x-c-a-b if title, artist
    // and ID were joined with hyphens, so the three values have to be compared one by one.
    songs({{"CD1", "Song", "Band", "1", {}, {}},
           {"cd1", "SONG", "band", "2", {}, {}},
           {"CD1", "Song", "Band", "3", {}, {}},
           {"CD1", "Song ", "Band", "4", {}, {}},
           {"CD2", "Twin", QString(), "5", {}, {}},
           {"CD2", "Twin", QString(), "6", {}, {}},
           {"a-b", "x", "c", "7", {}, {}},
           {"b", "x", "c-a", "8", {}, {}}});
    // The report's file name and each of its lines carry the date or time, so the clock is fixed
    // before the run.
    env.clock.at = QDateTime(QDate(2026, 12, 16), QTime(22, 5, 9));
    env.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to remove all duplicate entries"));
    ops().removeDuplicates();
    EXPECT_EQ(column(QStringLiteral("Track")), (QStringList{"1", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(env.read(QStringLiteral("deleted duplicates report for 12_16_2026.txt")),
              QByteArray("song-band-cd1 DELETED ON 12-16-2026 22:05:09\r\n"
                         "song-band-cd1 DELETED ON 12-16-2026 22:05:09\r\n"));
    EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("I deleted 2 duplicate entries from this database")));
    EXPECT_EQ(caption, QStringLiteral("Mass Corrections/Edit Form"));
    // The step text is gone from the caption by the end, so it is looked for among the captions
    // collected on the way.
    EXPECT_TRUE(captions.contains(QStringLiteral("00002 duplicates removed: Checking 000008 of 000008 items")));
}

TEST_F(BatchTest, LetterCaseLeavesEmptyValuesAlone)
{
    // Covers a title in capitals, one with blanks at both ends, a Null and an empty one. The
    // blanks are trimmed along with the change of case, and Null and "" must stay apart
    // afterwards.
    songs({{"1", "THE NIGHT TRAIN", "", "1", {}, {}},
           {"2", "  open road ", "", "2", {}, {}},
           {"3", QString(), "", "3", {}, {}},
           {"4", "", "", "4", {}, {}}});
    env.dialogs.answer(Answer::Yes);
    ops().changeCase(QStringLiteral("Song Title"), QStringLiteral("Upper Lower Case"));
    EXPECT_EQ(column(QStringLiteral("Song Title")), (QStringList{"The Night Train", "Open Road", "<null>", ""}));
    env.dialogs.answer(Answer::Yes);
    // Runs on what the first change left, and asks its question again, so it needs an answer of
    // its own.
    ops().changeCase(QStringLiteral("Song Title"), QStringLiteral("ALL UPPER CASE"));
    EXPECT_EQ(column(QStringLiteral("Song Title")), (QStringList{"THE NIGHT TRAIN", "OPEN ROAD", "<null>", ""}));
    EXPECT_EQ(frmData.recordSource(), QStringLiteral("SELECT [ID],[Song Title] FROM MUSIC"));
}

namespace {

// What a letter-case change left behind: the category's values in table
// order, what it said, and its error report.
struct CaseOutcome {
    QStringList values;
    QStringList messages;
    QByteArray errors;
    // Two runs count as equal only if values, messages and error report all agree.
    bool operator==(const CaseOutcome &) const = default;
};

// GoogleTest finds this function through the type's namespace and uses it when a comparison fails.
// Only the first 40 values are printed, because some runs have 40000.
void PrintTo(const CaseOutcome &o, std::ostream *os)
{
    *os << o.values.mid(0, 40).join(QLatin1Char('|')).toStdString() << " / "
        << o.messages.join(QLatin1Char('|')).toStdString() << " / " << o.errors.toStdString();
}

class CaseTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        env.dialogs.answerTheRestSafely(); // the question, and No to sending an error report
    }

    // Songs whose category holds values (in this order, nothing else set).
    void fill(const QString &category, const QVariantList &values)
    {
        auto db = dao::Database::open(path);
        // Emptied first, so that both runs of a comparison start from the same rows and not from
        // the result of the run before.
        db->execute(QStringLiteral("DELETE * FROM MUSIC"));
        // One transaction for all the rows; committing each of up to 40000 rows separately would
        // be very slow.
        dao::Transaction t(*db);
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (int i = 0; i < values.size(); ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), QString::number(i + 1));
            rs->setValue(category, values[i]);
            rs->update();
        }
        t.commit();
    }

    CaseOutcome change(const QString &category, const QString &mode, const QVariantList &values,
                       BatchCorrections::CaseRun how)
    {
        fill(category, values);
        // Messages pile up over a case, so the count before the run marks where this run's own
        // begin.
        const qsizetype said = env.dialogs.messages().size();
        // This has to come before progress is replaced below: the first call of ops() installs the
        // caption display, which would otherwise overwrite the one that presses Stop.
        ops().setCaseRun(how);
        // Each run is a command of its own, with a progress of its own.
        progress = Progress([this](const Progress &p) {
            // Uses >= because a run that finishes many rows at a time need not report the exact
            // number.
            if (stopAt > 0 && p.done() >= stopAt)
                progress.cancel();
        });
        env.dialogs.answer(Answer::Yes, QStringLiteral("Do you really want to change all in this category"));
        ops().changeCase(category, mode);
        // The report is read into the outcome before the file is removed. Without the removal the
        // next run would return this run's errors too and the two would differ.
        CaseOutcome out{column(category), env.dialogs.messages().mid(said), env.read(QStringLiteral("error.txt"))};
        QFile::remove(env.path(QStringLiteral("error.txt")));
        // Holds for each way a run can end: completed, stopped, or broken off by an error.
        EXPECT_FALSE(frmData.database()->inTransaction());
        return out;
    }

    // The change inside the engine, checked against the walk over the rows.
    CaseOutcome sameBothWays(const QString &category, const QString &mode, const QVariantList &values)
    {
        // The walk over the rows is the reference, and both runs refill the table themselves. A
        // difference is reported without ending the case, and the engine's outcome is returned for
        // further checks.
        const CaseOutcome walked = change(category, mode, values, BatchCorrections::CaseRun::ByRows);
        const CaseOutcome inEngine = change(category, mode, values, BatchCorrections::CaseRun::InEngine);
        EXPECT_EQ(inEngine, walked) << category.toStdString() << " / " << mode.toStdString();
        return inEngine;
    }

    static QVariantList repeated(const QString &value, int n)
    {
        return QVariantList(n, value);
    }

    long long stopAt = 0; // the user presses Stop once this many rows are done
};

// Used by index below: 0 is title case, 1 upper case, 2 lower case.
const QStringList kModes = {QStringLiteral("Upper Lower Case"), QStringLiteral("ALL UPPER CASE"),
                            QStringLiteral("all lower case")};

} // namespace

TEST_F(CaseTest, TheChangeInsideTheEngineLeavesWhatTheWalkLeftValueForValue)
{
    // Besides Null, empty and blank-only values, the list has letters that are hard to case: some
    // grow when cased, such as the sharp s and the joined fi, one pair has a title-case form of
    // its own, the Greek sigma has a separate form at the end of a word, and the emoji takes two
    // UTF-16 units. Values already in the wanted case are included too.
    const QVariantList values = {
        QVariant(), "", "   ", "\t", "THE NIGHT TRAIN", "it's a MAN'S world", "o'brien", "  open road ",
        QString::fromUtf8("Élan VITAL"), QString::fromUtf8("ÄRZTE"), QString::fromUtf8("straße"),
        QString::fromUtf8("İSTANBUL"), QString::fromUtf8("ǆungla ǅ"), QString::fromUtf8("ﬁne ﬂow"),
        QString::fromUtf8("😀 smile"), QString::fromUtf8("ΣΊΣΥΦΟΣ"), "rock-n-roll", "Already Fine", "AB c",
        "a b", "x\ny", "123", "A", "Beat It", "beat it",
    };
    // Runs over a sized text category and a Memo one, in all three modes.
    for (const QString &category : {QStringLiteral("Song Title"), QStringLiteral("Notes")})
        for (const QString &mode : kModes)
            sameBothWays(category, mode, values);

    // And what both do, for a few of them.
    const QStringList upper = sameBothWays(QStringLiteral("Song Title"), kModes[1], values).values;
    // Values of only blanks or a tab come back as they were, whereas "  open road " loses its
    // outer blanks.
    EXPECT_EQ(upper.mid(0, 8), (QStringList{"<null>", "", "   ", "\t", "THE NIGHT TRAIN", "IT'S A MAN'S WORLD",
                                            "O'BRIEN", "OPEN ROAD"}));
    EXPECT_EQ(upper[10], QStringLiteral("STRASSE")); // grows by one
    const QStringList title = sameBothWays(QStringLiteral("Song Title"), kModes[0], values).values;
    EXPECT_EQ(title.mid(4, 4), (QStringList{"The Night Train", "It's A MAN'S World", "O'brien", "Open Road"}));

    // A long Memo value, cased whole.
    const QString memo = QStringLiteral("a long note ").repeated(100);
    // The text is 1200 characters long and ends in a blank, so 1199 are expected after trimming.
    EXPECT_EQ(sameBothWays(QStringLiteral("Notes"), kModes[1], {memo}).values, QStringList{memo.trimmed().toUpper()});

    // The rule was the connection's only: the file holds nothing of it.
    EXPECT_EQ(plain::rows(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%CorvaneCase%'")),
              QStringList{"0"});
    EXPECT_EQ(plain::rows(path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
}

TEST_F(CaseTest, AValueTheCategoryCannotHoldOnceCasedEndsTheRunAtItsRowWithTheWalksError)
{
    // "Short" holds five letters: three sharp s grow to six in upper case.
    const QVariantList few = {"abc", QString::fromUtf8("ßß"), QVariant(), QString::fromUtf8("ßßß"), "xyz"};
    const CaseOutcome small = sameBothWays(QStringLiteral("Short"), kModes[1], few);
    EXPECT_EQ(small.values, (QStringList{"ABC", "SSSS", "<null>", QString::fromUtf8("ßßß"), "xyz"}));
    EXPECT_TRUE(small.errors.contains("frmcorrect.cmdUpperLower.click"));
    EXPECT_TRUE(small.errors.contains("3163"));
    // A run that ended early must not also claim to be finished.
    EXPECT_FALSE(small.messages.contains(QStringLiteral("DONE")));

    // Far into a large table, past the first statements and their commits.
    QVariantList many = repeated(QStringLiteral("ab"), 40000);
    // Index 30000 is the 30001st row, so exactly 30000 values in front of it are changed. The
    // three values read around it show that the border lies at that row and not at the edge of a
    // group of rows.
    many[30000] = QString::fromUtf8("ßßß");
    const CaseOutcome large = sameBothWays(QStringLiteral("Short"), kModes[1], many);
    EXPECT_EQ(large.values.count(QStringLiteral("AB")), 30000);
    EXPECT_EQ(large.values.mid(29999, 3), (QStringList{"AB", QString::fromUtf8("ßßß"), "ab"}));
    EXPECT_TRUE(large.errors.contains("3163"));
}

TEST_F(CaseTest, ARowTheEngineRefusesEndsTheRunAtThatRow)
{
    {
        // The block closes this connection before the runs begin. The index makes the engine
        // itself refuse a repeated value in Short.
        auto db = dao::Database::open(path);
        dao::IndexInfo unique;
        unique.name = QStringLiteral("ShortOnce");
        unique.fields = {QStringLiteral("Short")};
        unique.unique = true;
        db->createIndex(QStringLiteral("MUSIC"), unique);
    }
    // " abc" trimmed and cased is "Abc", which another song has already.
    const CaseOutcome o = sameBothWays(QStringLiteral("Short"), kModes[0], {"zed", "qq", " abc", "Abc", "yy"});
    EXPECT_EQ(o.values, (QStringList{"Zed", "Qq", " abc", "Abc", "yy"}));
    EXPECT_TRUE(o.errors.contains("3022"));
}

TEST_F(CaseTest, AStopKeepsTheRowsChangedBeforeItAndSaysHowMany)
{
    // The user presses Stop as the run reaches the row after the first
    // statement's rows (where both ways look at the Stop alike).
    const long long at = CaseChange::kRangeRows;
    stopAt = at;
    // 40000 rows are more than one range, so there are rows left over for the Stop to spare.
    const CaseOutcome o = sameBothWays(QStringLiteral("Short"), kModes[1], repeated(QStringLiteral("ab"), 40000));
    EXPECT_EQ(o.values.count(QStringLiteral("AB")), at);
    // Reads the last changed row and the one after it, which shows that the changed rows are the
    // first ones and not just the right number.
    EXPECT_EQ(o.values.mid(int(at) - 1, 2), (QStringList{"AB", "ab"}));
    EXPECT_EQ(o.messages.last(), stoppedMessage(at));
}

TEST_F(BatchTest, IdZeroFillPadsToTheWidthAsked)
{
    // The IDs cover a plain digit, one with blanks around it, a letter and digit, an empty text, a
    // Null and one longer than the width.
    songs({{"7", "", "", "", {}, {}}, {" 7 ", "", "", "", {}, {}}, {"A1", "", "", "", {}, {}},
           {"", "", "", "", {}, {}}, {QString(), "", "", "", {}, {}}, {"1234", "", "", "", {}, {}}});
    env.dialogs.input(QStringLiteral("9"));
    ops().zeroFillIds();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("5 is maximum for now "));
    env.dialogs.input(QStringLiteral("abc"));
    ops().zeroFillIds();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("number required  2 3 or 4.  no changes made"));
    env.dialogs.input(QStringLiteral("3"));
    ops().zeroFillIds();
    // Blanks are trimmed before padding, Null and empty both become 000, and 1234 is not cut. The
    // two refused widths before this left no trace, as padding to any greater width would show
    // here.
    EXPECT_EQ(column(QStringLiteral("ID")), (QStringList{"007", "007", "0A1", "000", "000", "1234"}));
}

TEST_F(BatchTest, TrackZeroFillFindsTheCategoryInAnyCase)
{
    songs({{"1", "", "", "3", {}, {}}, {"2", "", "", "12", {}, {}}, {"3", "", "", "A", {}, {}},
           {"4", "", "", QString(), {}, {}}, {"5", "", "", "3A", {}, {}}});
    env.dialogs.input(QStringLiteral("nothing"));
    ops().zeroFillTracks();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("SORRY nothing was not a valid category name.")));
    // The typed name is trimmed and matched without regard to letter case, and the width is asked
    // for only once a category was found.
    env.dialogs.input(QStringLiteral(" track ")).input(QStringLiteral("3"));
    ops().zeroFillTracks();
    // A value that starts with a number is padded as text, so "3A" becomes "03A". One that does
    // not, like "A" or Null, becomes a single "0" without padding.
    EXPECT_EQ(column(QStringLiteral("Track")), (QStringList{"003", "012", "0", "0", "03A"}));
}

TEST_F(BatchTest, TrimmingTitlesAndArtistsKeepsNulls)
{
    songs({{"1", " Song ", QString(), "1", {}, {}}, {"2", "Fine", " Band", "2", {}, {}}});
    env.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to remove all SPACES"));
    ops().trimTitlesAndArtists();
    EXPECT_EQ(column(QStringLiteral("Song Title")), (QStringList{"Song", "Fine"}));
    // The Null artist must not turn into an empty text by being trimmed. One answer covers both
    // categories.
    EXPECT_EQ(column(QStringLiteral("Artist")), (QStringList{"<null>", "Band"}));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("completed"));
    EXPECT_EQ(caption, QStringLiteral("Mass Corrections/Edit Form"));
}

// Another program in the middle of a write on the catalogue: a batch
// correction says so in the words every writer uses, once, with no error
// report, and changes nothing; the same correction runs once that write is
// over.
TEST_F(BatchTest, AnotherProgramsWriteIsToldPlainlyAndNothingChanges)
{
    songs({{"1", "Smith", "Jones", "1", {}, {}}, {"2", "Brown", "Keep", "2", {}, {}}});
    // Opens the controls while the file is still free, so that it is the correction which meets
    // the other write and not the opening.
    ops();
    {
        // The other program's write lasts until the end of this block.
        test::OtherWriter other(path);
        // Reading still works during that write, so the rows are counted and the question is
        // asked; the refusal comes with the first change.
        env.dialogs.answer(Answer::Yes, QStringLiteral(" 2 will be"));
        ops().copyWhole(QStringLiteral("Song Title"), QStringLiteral("replace"), QStringLiteral("Artist"));
    }
    // Asked once, so the correction did not start over by itself when the catalogue was busy.
    EXPECT_EQ(env.dialogs.messages().filter(QStringLiteral("will be")).size(), 1);
    EXPECT_EQ(env.dialogs.lastMessage(), kCatalogueBusyMessage);
    EXPECT_EQ(env.dialogs.messages().count(kCatalogueBusyMessage), 1);
    EXPECT_FALSE(env.exists(QStringLiteral("error.txt")));
    EXPECT_EQ(column(QStringLiteral("Artist")), (QStringList{"Jones", "Keep"}));

    // The same object is used again with a new answer, so the failed attempt must not have left
    // its controls in a state that blocks this one.
    env.dialogs.answer(Answer::Yes, QStringLiteral(" 2 will be"));
    ops().copyWhole(QStringLiteral("Song Title"), QStringLiteral("replace"), QStringLiteral("Artist"));
    EXPECT_EQ(column(QStringLiteral("Artist")), (QStringList{"Smith", "Brown"}));
}
