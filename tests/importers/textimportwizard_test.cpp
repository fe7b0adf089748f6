// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/TextImportWizard.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::importers;
using namespace corvane::test;

namespace {

// Checks the wizard steps that come before an import: choosing a file, reading its first lines
// with a delimiter, and matching fields to categories. One TextImportState runs through them:
// chooseTextFile sets the file, readTextFile counts the fields and returns the list to show, and
// setTextMatch fills the matches that textMatchSummary prints. Reading empties the matches, so
// they have to be set after it. Answers to the delimiter question are queued before the reading
// that asks it.
const char *const kDelimiterPrompt = "Enter the delimiter (either | or , or TAB)";

// The helpers do the earlier steps, so a test can begin at the one it is about.
class TextImportWizardTest : public CorvaneTest {
protected:
    // A wizard that has chosen the file `name` holding `bytes`.
    TextImportState chosen(const QByteArray &bytes, const QString &name = QStringLiteral("songs.txt"))
    {
        // The name needs a text file ending, or the choice below is refused and the state keeps no
        // file.
        env.write(name, bytes);
        TextImportState s;
        EXPECT_EQ(chooseTextFile(s, env.path(name)), FileChoice::Read);
        return s;
    }

    // Reads the file with the delimiter answer given.
    std::optional<QStringList> read(TextImportState &s, const QString &answer)
    {
        env.dialogs.input(answer, kDelimiterPrompt);
        // Gives nothing when the reading ended with a message instead of a list.
        return readTextFile(s);
    }

    // `n` fields per line, "f1|f2|...".
    static QByteArray line(int n)
    {
        // Numbered from 1, so the last field of line(25) is f25 and a wrong place shows in the
        // list.
        QStringList f;
        for (int k = 1; k <= n; ++k)
            f << QStringLiteral("f%1").arg(k);
        return f.join(u'|').toUtf8();
    }
};

} // namespace

TEST_F(TextImportWizardTest, ReadingCountsTheFieldsOfTheTenthOrLastLine)
{
    // The tenth line decides, or the last when there are fewer: after nine lines of a|b the tenth,
    // a|b|c|d, gives 4, and lines eleven and twelve are not read. One field means that the
    // delimiter was not found; an empty file also counts one field, from 0 lines. With a blank
    // answer nothing is read, and both numbers stay 0.
    struct Case {
        const char *what;
        QByteArray bytes;
        QString answer;
        int fields;          // fieldsperline after the reading
        int lines;           // lines read
        QString message;     // the last message
        QStringList list;    // the field list; empty: the reading ended
    } cases[] = {
        {"fewer than ten lines", "ID|Artist\r\nA01|Abba|SOS\r\n", "|", 3, 2, "There are  3 Fields per line",
         {"DATA TO IMPORT", " 1-A01", " 2-Abba", " 3-SOS"}},
        {"tenth line of twelve", QByteArray("a|b\n").repeated(9) + "a|b|c|d\n" + "x\ny\n", " | ", 4, 10,
         "There are  4 Fields per line", {"DATA TO IMPORT", " 1-a", " 2-b", " 3-c", " 4-d"}},
        {"TAB", "A01\tAbba\r\n", "TAB", 2, 1, "There are  2 Fields per line", {"DATA TO IMPORT", " 1-A01", " 2-Abba"}},
        {"tab in small letters is the letter t", "A01\tAbba\r\n", "tab", 1, 1,
         "Error. This import file is not delimited by the t character.  Try again", {}},
        {"no tab found", "A01,Abba\r\n", "TAB", 1, 1,
         "Error. This import file is not delimited by the TAB character.  Try again", {}},
        {"blanks around a comma", "A01,Abba,,SOS\r\n", " , ", 4, 1, "There are  4 Fields per line",
         {"DATA TO IMPORT", " 1-A01", " 2-Abba", " 3-no data", " 4-SOS"}},
        {"blanks only", "A01|Abba\r\n", "   ", 0, 0, "nothing entered", {}},
        {"Cancel", "A01|Abba\r\n", "", 0, 0, "nothing entered", {}},
        {"LF alone ends a line", "a|b\nc|d|e\n", "|", 3, 2, "There are  3 Fields per line",
         {"DATA TO IMPORT", " 1-c", " 2-d", " 3-e"}},
        {"CR alone ends a line", "a|b\rc|d|e", "|", 3, 2, "There are  3 Fields per line",
         {"DATA TO IMPORT", " 1-c", " 2-d", " 3-e"}},
        {"quoted delimiters", "\"Smith, J\",\"Hey, you\"\r\n", ",", 2, 1, "There are  2 Fields per line",
         {"DATA TO IMPORT", " 1-Smith, J", " 2-Hey, you"}},
        {"an empty file", "", "|", 1, 0, "Error. This import file is not delimited by the | character.  Try again",
         {}},
        {"26 fields are refused at once", line(26) + "\r\n", "|", 26, 1,
         "This file has more than 25 fields in a line; only files of up to 25 fields can be imported.", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        env.dialogs.clear();
        TextImportState s = chosen(c.bytes);
        // Set before the reading so that the checks below can tell whether it was emptied.
        s.fieldmatch[3] = QStringLiteral("Artist");
        s.fieldmatch[0] = QStringLiteral("kept");
        const std::optional<QStringList> list = read(s, c.answer);
        // No list and an empty list compare equal here; the message checked below tells how the
        // reading ended.
        EXPECT_EQ(list.value_or(QStringList()), c.list);
        // The count is kept even when the reading is refused, as with 26 fields.
        EXPECT_EQ(s.fieldsperline, c.fields);
        EXPECT_EQ(s.linesread(), c.lines);
        EXPECT_EQ(env.dialogs.lastMessage(), c.message);
        // Every reading empties the matches 1 to 25, never entry 0.
        EXPECT_FALSE(s.anyMatch());
        // The check above passes with this entry filled, so anyMatch() does not look at entry 0.
        EXPECT_EQ(s.fieldmatch[0], "kept");
    }
}

TEST_F(TextImportWizardTest, TwentyFiveFieldsAreRead)
{
    TextImportState s = chosen(line(25) + "\r\n");
    const std::optional<QStringList> list = read(s, "|");
    ASSERT_TRUE(list);
    // The 25 fields and the heading, DATA TO IMPORT. 25 is the largest number accepted, as 26 is
    // refused above.
    EXPECT_EQ(list->size(), 26);
    EXPECT_EQ(list->last(), " 25-f25");
    EXPECT_EQ(env.dialogs.lastMessage(), "There are  25 Fields per line");
}

TEST_F(TextImportWizardTest, AFileThatCannotBeReadSaysWhereAndWhy)
{
    TextImportState s = chosen("a|b\r\n");
    // The file goes after it was chosen, so the error comes from the reading and not from the
    // choice.
    QFile::remove(env.path("songs.txt"));
    EXPECT_FALSE(read(s, "|"));
    EXPECT_EQ(env.dialogs.lastMessage(), "error importing cmdREAD.CLICK File not found line= 110 err= 53");
}

TEST_F(TextImportWizardTest, ChoosingAFileByItsName)
{
    struct Case {
        const char *name;
        FileChoice choice;
        const char *message;
    } cases[] = {
        {"list.csv", FileChoice::Read, nullptr},
        {"list.xls", FileChoice::Refused,
         "Take your excel file and export it to tab delimited text format and then import it here"},
        {"music.mdb", FileChoice::Refused,
         "MDB files are databases (not text files). Exit this screen and then on the main search screen use file "
         "open corvane database and then import this file"},
        {"list.doc", FileChoice::Refused,
         "The filename must be a text file to work properly.  Please select a file that is either .txt .tsv .csv or "
         "similar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        TextImportState s;
        // A path from an earlier choice, to show whether a refusal leaves it alone.
        s.importfile = QStringLiteral("/earlier/read.txt");
        // None of these files is written, so the choice goes by the name alone; a missing file is
        // noticed at the reading.
        EXPECT_EQ(chooseTextFile(s, env.path(c.name)), c.choice);
        EXPECT_EQ(env.dialogs.messages(), c.message ? QStringList{c.message} : QStringList());
        // A refused name never becomes the file to import.
        EXPECT_EQ(s.importfile, c.message ? "/earlier/read.txt" : env.path(c.name));
    }
    TextImportState s;
    s.importfile = QStringLiteral("/earlier/read.txt");
    // An empty name is no refusal: it gives no message text to check here, and unlike a refused
    // name it clears the file chosen before.
    EXPECT_EQ(chooseTextFile(s, QString()), FileChoice::Nothing);
    EXPECT_EQ(s.importfile, "");
}

TEST_F(TextImportWizardTest, SetRecordsMatchesAndTheSummaryShowsThoseInForce)
{
    // The cases share this state and run in order, so a later one can replace or empty the match
    // of an earlier one.
    TextImportState s;
    struct Case {
        int entry;
        const char *entryText;
        const char *category;
        const char *line; // nullptr: refused
    } cases[] = {
        {2, " 2-Abba", "Artist", " 2-Abba >>>>>> Artist"},
        {3, " 3-SOS", "Song_Title", " 3-SOS >>>>>> Song_Title"},
        {2, " 2-Abba", "Song_Title", " 2-Abba >>>>>> Song_Title"}, // set twice: the later choice holds
        {1, " 1-A01", "DO NOT IMPORT", " 1-A01 >>>>>> DO NOT IMPORT"},
        {3, " 3-SOS", "", " 3-SOS >>>>>> "},                             // nothing chosen: the match goes
        {0, "DATA TO IMPORT", "ID", "DATA TO IMPORT >>>>>> ID"},          // recorded, never used
        {-1, "", "Artist", nullptr},                                       // no entry selected
        {26, " 26-x", "Artist", nullptr},                                  // past the 25th field
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        env.dialogs.clear();
        // The line returned is the entry's text, the arrow and the category, even when the
        // category is empty and the match is taken away.
        const std::optional<QString> line = setTextMatch(s, c.entry, c.entryText, c.category);
        if (c.line) {
            EXPECT_EQ(line.value_or("<none>"), c.line);
            EXPECT_TRUE(env.dialogs.messages().isEmpty());
        } else {
            EXPECT_FALSE(line);
            // Entries -1 and 26 are refused with a message before they can be used as a place in
            // the matches.
            EXPECT_EQ(env.dialogs.messages(), QStringList{"Select one of the first 25 fields in the list first."});
        }
    }
    // Entry 2 shows its second choice, entry 3 was emptied and is left out, and entry 0 is not
    // listed although it was set to ID. DO NOT IMPORT is listed like a category.
    EXPECT_EQ(textMatchSummary(s), " 1=DO NOT IMPORT\r\n 2=Song_Title\r\n");
    EXPECT_TRUE(s.anyMatch());
}
