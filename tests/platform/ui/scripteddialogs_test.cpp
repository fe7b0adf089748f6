// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted dialogs are what every window test stands on: check that
// they answer in order, record everything, and fail loudly when a question
// comes that nobody scripted.
#include "support/TestEnvironment.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

TEST_F(CorvaneTest, ScriptedDialogsAnswerInOrderAndRecordEveryText)
{
    env.dialogs.answer(Answer::Yes, "Sure").input("me@example.org").cancelInput().cancelFile();
    auto &d = *services().dialogs;
    EXPECT_EQ(d.msgBox("Note", Buttons::OK), Answer::OK); // takes no entry
    EXPECT_EQ(d.msgBox("Sure?", Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(d.inputBox("Mail?", "T", "preset"), "me@example.org");
    EXPECT_EQ(d.inputBox("Again?"), "");
    FileDialogRequest r;
    r.title = "Open";
    EXPECT_TRUE(d.openFile(r).cancelled);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{"Note", "Sure?", "Mail?", "Again?", "Open"}));
    EXPECT_EQ(env.dialogs.messages(), (QStringList{"Note", "Sure?"}));
    // Index 2 is the "Mail?" prompt, as message boxes, inputs and file dialogs share one record in
    // the order shown.
    EXPECT_EQ(env.dialogs.shown()[2].preset, "preset");
    EXPECT_EQ(env.dialogs.pending(), 0);
}

TEST_F(CorvaneTest, UnscriptedQuestionFailsAndGetsTheSafeAnswer)
{
    Answer a = Answer::OK;
    // The macro expects the failure that the dialog itself raises and looks for this word in its
    // text.
    EXPECT_NONFATAL_FAILURE(a = services().dialogs->msgBox("Delete?", Buttons::YesNo), "unscripted");
    EXPECT_EQ(a, Answer::No);
    EXPECT_NONFATAL_FAILURE(a = services().dialogs->msgBox("Retry?", Buttons::RetryCancel), "unscripted");
    EXPECT_EQ(a, Answer::Cancel);
    // An input is queued but a message box comes: the kinds do not match, so the entry is not used
    // as its answer.
    env.dialogs.input("x");
    EXPECT_NONFATAL_FAILURE(a = services().dialogs->msgBox("Save?", Buttons::YesNoCancel), "expected a scripted");
    EXPECT_EQ(a, Answer::Cancel);
    env.dialogs.clear();
}

TEST_F(CorvaneTest, ProgramEndIsRecordedAndRunsTheHooks)
{
    int closed = 0;
    const int id = addProgramEndHook([&] { ++closed; });
    EXPECT_TRUE(env.endsProgram([] { services().programEnd->end(); }));
    EXPECT_FALSE(env.endsProgram([] {}));
    removeProgramEndHook(id);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(env.programEnd.ends, 1);
}

#include "platform/ui/RealServices.h"

TEST(FileFilter, PipeFormBecomesQtForm)
{
    EXPECT_EQ(qtFileFilter("Catalogues (*.mdb)|*.mdb|All files (*.*)|*.*"), "Catalogues (*.mdb);;All files (*.*)");
    // A label without a pattern in brackets gets one, with the semicolons turned into blanks; a
    // label that has its pattern is kept as it is.
    EXPECT_EQ(qtFileFilter("Text|*.txt;*.csv"), "Text (*.txt *.csv)");
    EXPECT_EQ(qtFileFilter(""), "");
}
