// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/AnswerCheck.h"

#include "editing/ChoiceList.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::entry;
using corvane::test::CorvaneTest;

namespace {

// Each row is a name, a size and a type code, held as text. Names differing only in case or a
// closing "#" are separate categories here, because padding and counting depend on the exact name.
// BPM is whole-number with a size of 25, so its length limit never gets in the way of the rounding
// cases. Notes and Mood have size 0.
CategoryList entryCategories()
{
    return CategoryList({
        {"ID", "15", "10"},
        {"ID#", "15", "10"},
        {"id", "15", "10"},
        {"Artist", "10", "10"},
        {"BPM", "25", "3"},
        {"Plays", "4", "4"},
        {"dateadded", "8", "8"},
        {"tophit", "1", "1"},
        {"Notes", "0", "12"},
        {"Track_ID#", "25", "10"},
        {"Track Number", "25", "10"},
        {"Track", "25", "3"},
        {"track", "25", "10"},
        {"Genre", "10", "10"},
        {"Mood", "0", "12"},
    });
}

class AnswerCheckTest : public CorvaneTest {
protected:
    // These members carry state from one answer to the next. Clearing answers leaves last alone,
    // which is how a case starts with an empty list and still has a previous answer to repeat.
    CategoryList categories = entryCategories();
    LastEntries last;
    AnswerList answers;
    // Repeating starts switched on and padding off. The day comes first in dates, so 31/12/24 is
    // accepted and 12/31/24 refused. The folder is where the .rut choice lists are written by the
    // cases below.
    CheckSettings settings{1, 0, QStringLiteral("DD/MM/YYYY"), env.folder()};

    // Builds a new AnswerCheck for each call, so a change a case makes to settings applies from
    // its next answer on.
    CheckOutcome check(const QString &question, const QString &text)
    {
        AnswerCheck c(categories, last, settings);
        return c.checkdata(question, text, answers);
    }
};

} // namespace

TEST_F(AnswerCheckTest, AnswersByKindAndSize)
{
    // Length is judged before kind: "yes" for tophit gets the length message instead of the y or n
    // one, and 31/12/2024 is a real date but has ten characters against a size of 8. Whole numbers
    // round down, so 12.9 gives 12 and -2.5 gives -3. Text after the digits is dropped, and a text
    // without digits counts as 0. Size 0 sets no limit.
    const struct {
        const char *category;
        const char *answer;
        const char *recorded; // nullptr: refused
        const char *message;  // the refusal shown
    } cases[] = {
        {"Artist", "0123456789", "0123456789", nullptr},
        {"Artist", "01234567890", nullptr, "too long of data in field Artist"},
        {"BPM", "12.9", "12", nullptr},
        {"BPM", "12abc", "12", nullptr},
        {"BPM", "abc", "0", nullptr},
        {"BPM", "-2.5", "-3", nullptr},
        {"BPM", "40000", "40000", nullptr},
        {"BPM", "0", "0", nullptr},
        {"Plays", "1234", "1234", nullptr},
        {"Plays", "12345", nullptr, "too long of data in field Plays"},
        {"dateadded", "31/12/24", "31/12/24", nullptr},
        {"dateadded", "3/4/24", "3/4/24", nullptr},
        {"dateadded", "12/31/24", nullptr, "date is invalid.  Please re-enter a new calendar date for this item."},
        {"dateadded", "31/12/2024", nullptr, "too long of data in field dateadded"},
        {"dateadded", "soon", nullptr, "date is invalid.  Please re-enter a new calendar date for this item."},
        {"tophit", "y", "y", nullptr},
        {"tophit", "n", "n", nullptr},
        {"tophit", "Y", nullptr, "y or n is required in this field "},
        {"tophit", "N", nullptr, "y or n is required in this field "},
        {"tophit", "yes", nullptr, "too long of data in field tophit"},
        {"Notes", "", "", nullptr},
    };
    for (const auto &c : cases) {
        // Both are emptied for each case, since the checks below look at the first line, the
        // number of answers and the full list of messages.
        answers.clear();
        env.dialogs.clear();
        const CheckOutcome out = check(QString::fromUtf8(c.category), QString::fromUtf8(c.answer));
        if (c.recorded) {
            EXPECT_EQ(out.kind, CheckOutcome::Recorded) << c.category << " " << c.answer;
            EXPECT_EQ(out.value, QString::fromUtf8(c.recorded)) << c.category << " " << c.answer;
            // value(0) gives an empty string when no line was recorded, so a missing line fails
            // the comparison instead of reading past the end of the list.
            EXPECT_EQ(answers.lines.value(0), QString::fromUtf8(c.category) + " = " + c.recorded);
            EXPECT_TRUE(env.dialogs.messages().isEmpty()) << c.category << " " << c.answer;
        } else {
            EXPECT_EQ(out.kind, CheckOutcome::Refused) << c.category << " " << c.answer;
            // Comparing the full list also proves that a refusal shows one message and no second
            // one.
            EXPECT_EQ(env.dialogs.messages(), QStringList{QString::fromUtf8(c.message)})
                << c.category << " " << c.answer;
            EXPECT_EQ(answers.answercount, 0);
        }
    }
}

TEST_F(AnswerCheckTest, LongMemoAnswersAreRecordedWhole)
{
    const QString text(300, u'm');
    const CheckOutcome out = check("Notes", text);
    ASSERT_EQ(out.kind, CheckOutcome::Recorded);
    EXPECT_EQ(answers.value(0), text);
    EXPECT_EQ(answers.lines[0], "Notes = " + QString(100, u'm'));
}

TEST_F(AnswerCheckTest, StarRepeatsTheLastAnswerOnlyWhenRepeatingIsOn)
{
    // This answer is what "*" repeats after answers is emptied, as it is kept in last.
    check("Artist", "Bob");
    answers.clear();
    EXPECT_EQ(check("Artist", "*").value, "Bob");

    // With repeating off, "*" stands for an empty answer. A text category records that, while
    // tophit, asked next, refuses it because empty is neither y nor n.
    settings.autoflag = 0;
    answers.clear();
    const CheckOutcome empty = check("Artist", "*");
    EXPECT_EQ(empty.kind, CheckOutcome::Recorded);
    EXPECT_EQ(empty.value, "");

    check("tophit", "*");
    EXPECT_EQ(env.dialogs.lastMessage(), "y or n is required in this field ");
}

TEST_F(AnswerCheckTest, TracksCountOnFromTheLastAnswer)
{
    // A text category keeps the width of the previous number, so "07" leads to "08", and grows
    // when it must, as "99" to "100". With no previous answer or with repeating off, counting
    // starts at one: "01" as text, "1" in a whole-number category.
    const struct {
        const char *category;
        const char *previous;
        int autoflag;
        const char *next;
    } cases[] = {
        {"Track Number", "07", 1, "08"},
        {"Track Number", "9", 1, "10"},
        {"Track Number", "99", 1, "100"},
        {"Track_ID#", "12", 1, "13"},
        {"Track", "07", 1, "8"}, // a whole-number category drops the zero again
        {"Track", "2.5", 1, "3"},
        {"Track", "07", 0, "1"},
        {"Track_ID#", "07", 0, "01"},
        {"Track Number", "", 1, "01"},
        {"track", "07", 1, "07"}, // not a track category: repeated, not counted
    };
    for (const auto &c : cases) {
        last.clear();
        // The previous answer is entered with repeating on, and the case's own flag is set after
        // it, so the flag affects the "*" alone.
        settings.autoflag = 1;
        answers.clear();
        // An empty previous text means no earlier answer at all, not an empty one, so nothing is
        // entered and last stays cleared.
        if (*c.previous)
            check(QString::fromUtf8(c.category), QString::fromUtf8(c.previous));
        settings.autoflag = c.autoflag;
        EXPECT_EQ(check(QString::fromUtf8(c.category), "*").value, QString::fromUtf8(c.next))
            << c.category << " after " << c.previous;
    }
    // A typed number is recorded as typed; only "*" counts on.
    EXPECT_EQ(check("Track_ID#", "5").value, "5");
}

TEST_F(AnswerCheckTest, ATrackBeyond16BitsIsReportedAndNotRecorded)
{
    // 32767 is the largest signed 16-bit number. It is accepted when typed, and the "*" after it
    // fails because 32767 + 1 no longer fits. The outcome is Failed, distinct from a Refused
    // answer.
    check("Track_ID#", "32767");
    answers.clear();
    const CheckOutcome out = check("Track_ID#", "*");
    EXPECT_EQ(out.kind, CheckOutcome::Failed);
    EXPECT_EQ(answers.answercount, 0);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
        "program error in frmADD.sub CheckData  error$=Overflow err= 6 erl= 5 z$=   rulesfile= app.path="))
        << env.dialogs.lastMessage().toStdString();
}

TEST_F(AnswerCheckTest, OnlyTheCategoryIDIsPaddedToTheIdWidth)
{
    settings.idpad = 5;
    // Padding adds zeros on the left up to five characters and never cuts, so 123456 stays. The
    // third row has repeating off: its "*" is an empty answer that is padded to 00000, where
    // repeating would have brought back 123456.
    const struct {
        const char *category;
        const char *answer;
        int autoflag;
        const char *recorded;
    } cases[] = {
        {"ID", "42", 1, "00042"},
        {"ID", "123456", 1, "123456"},
        {"ID", "*", 0, "00000"},
        {"ID#", "42", 1, "42"},
        {"id", "42", 1, "42"},
    };
    for (const auto &c : cases) {
        settings.autoflag = c.autoflag;
        EXPECT_EQ(check(QString::fromUtf8(c.category), QString::fromUtf8(c.answer)).value,
                  QString::fromUtf8(c.recorded))
            << c.category << " " << c.answer;
    }
    // A padded identifier longer than the size is refused.
    settings.idpad = 16;
    // Padding comes before the length check: "1" becomes 16 characters against a size of 15.
    EXPECT_EQ(check("ID", "1").kind, CheckOutcome::Refused);
    EXPECT_EQ(env.dialogs.lastMessage(), "too long of data in field ID");
}

TEST_F(AnswerCheckTest, ChoiceListsLimitAnswersAndGrowOnlyAfterTwoConfirmations)
{
    env.write("Genre.rut", "Rock\r\nPop\r\n");
    EXPECT_EQ(check("Genre", "Rock").kind, CheckOutcome::Recorded);

    // The first text is the reply and the second a part of the prompt it belongs to. An empty
    // reply declines the offer to add, and "rock" needs the offer because the list is matched with
    // its letter case.
    env.dialogs.input("", "does not match the list");
    EXPECT_EQ(check("Genre", "rock").kind, CheckOutcome::Refused);

    env.dialogs.input("add", "does not match the list")
        .input("no", "Do you really want to add rock as a new choice for the field Genre?  if so type yes");
    EXPECT_EQ(check("Genre", "rock").kind, CheckOutcome::Refused);
    EXPECT_EQ(env.read("Genre.rut"), "Rock\r\nPop\r\n");

    // After "add" and "yes" the choice is appended as a last line, leaving the existing lines and
    // their order alone.
    env.dialogs.input("add").input("yes");
    EXPECT_EQ(check("Genre", "rock").kind, CheckOutcome::Recorded);
    EXPECT_EQ(env.read("Genre.rut"), "Rock\r\nPop\r\nrock\r\n");

    EXPECT_EQ(check("Genre", "rock").kind, CheckOutcome::Recorded); // no question now
    // The messages were not cleared in this case, so this also shows that the earlier refusals
    // ended without a message.
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(AnswerCheckTest, ANewChoiceMustFitTheCategory)
{
    env.write("Mood.rut", "calm\r\n");
    // Both confirmations are given, yet the file stays as it was. Size 0 lets a typed Notes answer
    // be any length, but for a new choice it is taken as a real limit, and "angry" has five
    // characters.
    env.dialogs.input("add").input("yes");
    EXPECT_EQ(check("Mood", "angry").kind, CheckOutcome::Refused); // size 0 takes no new choice
    EXPECT_EQ(env.dialogs.lastMessage(), "new data is too long for this field");
    EXPECT_EQ(env.read("Mood.rut"), "calm\r\n");
}

TEST_F(AnswerCheckTest, TheChoiceListOfTrackIdIsNamedWithoutItsHash)
{
    // The refusal of B2 shows that this file was found and used; without a list the category would
    // take B2 as ordinary text.
    env.write("Track_ID.rut", "A1\r\n");
    EXPECT_EQ(check("Track_ID#", "A1").kind, CheckOutcome::Recorded);
    env.dialogs.input("");
    EXPECT_EQ(check("Track_ID#", "B2").kind, CheckOutcome::Refused);
}

TEST_F(AnswerCheckTest, ClosingItemAndUnknownQuestions)
{
    // The closing item is recognised before any category is looked up, and the text given with it
    // plays no part.
    EXPECT_EQ(check("<ENTER> = SAVE", "anything").kind, CheckOutcome::Closing);
    EXPECT_EQ(check("Genres", "x").kind, CheckOutcome::Refused);
    EXPECT_EQ(env.dialogs.lastMessage(),
              "critical error    field/category not found in the database-->Genres CLICK THE EDIT LIST OF "
              "QUESTIONS ABOVE TO FIX THIS");
    EXPECT_EQ(check("artist", "x").kind, CheckOutcome::Refused); // names match exactly
}

TEST_F(AnswerCheckTest, RemembersTheLastAnswerPerCategoryAndCatalogue)
{
    last.useCatalogue("/a/music.mdb");
    check("Artist", "Bob");
    check("Genre", "Soul");
    answers.clear();
    EXPECT_EQ(check("Artist", "*").value, "Bob");
    EXPECT_EQ(check("Genre", "*").value, "Soul");

    // Naming the same catalogue again keeps the remembered answers; naming a different one forgets
    // them, so "*" then gives an empty answer.
    last.useCatalogue("/a/music.mdb");
    EXPECT_EQ(last.get("Artist"), "Bob");
    last.useCatalogue("/a/other.mdb");
    answers.clear();
    EXPECT_EQ(check("Artist", "*").value, "");
}

TEST_F(AnswerCheckTest, GetrulesGivesTheCategorySizeAsTheLimit)
{
    EXPECT_EQ(getrules(categories, "Artist"), std::optional<int>(10));
    EXPECT_EQ(getrules(categories, "BPM"), std::optional<int>(25));
    EXPECT_EQ(getrules(categories, "Notes"), std::nullopt);
    EXPECT_EQ(getrules(categories, "<enter> = save"), std::nullopt);
    // Checked before the unknown name is asked for, to show that a category of size 0 and the
    // closing item give no limit without any message.
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(getrules(categories, "Nothing"), std::nullopt);
    EXPECT_EQ(env.dialogs.lastMessage(), "Did not find the field! Nothing");

    // A size that is not a number is reported as a type mismatch and gives no limit. The list is
    // separate so that the fixture's categories stay valid.
    const CategoryList broken({{"Odd", "abc", "10"}});
    EXPECT_EQ(getrules(broken, "Odd"), std::nullopt);
    EXPECT_EQ(env.dialogs.lastMessage(),
              "program error frmAdd.sub Getrules  error$=Type mismatch err= 13 at section#= 0 filename$=");
}
