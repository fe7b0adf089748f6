// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/AnswerList.h"

#include "platform/core/Error.h"

#include <gtest/gtest.h>

using namespace corvane::entry;

TEST(AnswerListTest, AnsweringAgainReplacesTheLineInPlace)
{
    AnswerList a;
    EXPECT_EQ(a.record("Artist", "Bob"), 0);
    EXPECT_EQ(a.record("Song_Title", "Hey"), 1);
    EXPECT_EQ(a.record("Artist", "Ann"), 0);
    EXPECT_EQ(a.answercount, 2);
    EXPECT_EQ(a.lines, QStringList({"Artist = Ann", "Song_Title = Hey"}));
    EXPECT_EQ(a.value(0), "Ann");
    EXPECT_EQ(a.answerdata[2], "Hey");
}

TEST(AnswerListTest, LongAnswersShowTheirFirst100CharactersButKeepTheWhole)
{
    AnswerList a;
    const QString longValue(150, u'x');
    a.record("Notes", longValue);
    EXPECT_EQ(a.lines[0], "Notes = " + QString(100, u'x'));
    EXPECT_EQ(a.value(0), longValue);
}

// "A =B = 1" begins with "A =", so finding the line for "A" by that much alone would overwrite the
// wrong answer. "Track" and "Track Number" check the same for a shared first word.
TEST(AnswerListTest, ACategoryThatBeginsLikeAnotherKeepsItsOwnLine)
{
    AnswerList a;
    a.record("A =B", "1");
    a.record("A", "2");
    EXPECT_EQ(a.lines, QStringList({"A =B = 1", "A = 2"}));
    a.record("Track", "3");
    a.record("Track Number", "4");
    a.record("Track", "5");
    EXPECT_EQ(a.lines[2], "Track = 5");
    EXPECT_EQ(a.lines[3], "Track Number = 4");
}

TEST(AnswerListTest, MoreThan100AnswersIsError9)
{
    AnswerList a;
    // The names "0" to "99" all differ, so each takes a new line and none replaces another.
    for (int i = 0; i < AnswerList::kMaxAnswers; ++i)
        a.record(QString::number(i), "v");
    try {
        a.record("one more", "v");
        // Reached only when the extra answer was accepted without an error.
        FAIL();
    } catch (const corvane::Error &e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_EQ(a.answercount, 100);
}
