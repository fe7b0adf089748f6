// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/QuestionList.h"

#include "platform/core/Error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane::entry;

namespace {

// Checks how the list of questions for a new song is loaded and how the file of frequently used
// items is set up, using real files in a temporary folder. The tests write raw bytes, call
// loadQuestions or ensureFrequentFile, and compare the result or the bytes on disk, so line ends
// count as well.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

CategoryList demoCategories()
{
    return CategoryList({{"ID", "15", "10"},
                         {"Song_Title", "100", "10"},
                         {"Artist", "100", "10"},
                         {"Track Number", "25", "3"}});
}

} // namespace

TEST(QuestionListTest, TheTemplateIsCopiedOnceUnderTheCataloguesName)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("music_addnew.txt");
    const QString templ = dir.filePath("addnew.txt");
    writeBytes(templ, "Artist\r\nSong_Title\r\n");

    // The list does not exist yet, so it is first made from the template and then read.
    QuestionLoad q = loadQuestions(list, templ, demoCategories());
    EXPECT_EQ(q.kind, QuestionLoad::Ready);
    EXPECT_EQ(q.questions, QStringList({"Artist", "Song_Title"}));
    EXPECT_EQ(readBytes(list), readBytes(templ));

    // Once the list exists it wins: a later change of the template must not overwrite the user's
    // questions.
    writeBytes(templ, "ID\r\n");
    q = loadQuestions(list, templ, demoCategories());
    EXPECT_EQ(q.questions, QStringList({"Artist", "Song_Title"}));
}

TEST(QuestionListTest, OutcomesByContent)
{
    const struct {
        const char *content; // nullptr: no list and no template
        QuestionLoad::Kind kind;
        // One unknown line empties the whole list, even when valid names come before it. Names are
        // matched by case, so artist is unknown beside Artist, while empty lines are skipped.
        QStringList questions;
        const char *unknown;
    } cases[] = {
        {"Artist\r\nTrack Number\r\nID", QuestionLoad::Ready, {"Artist", "Track Number", "ID"}, ""},
        {"", QuestionLoad::Ready, {}, ""},
        {"Artist\r\n\r\nID\r\n", QuestionLoad::Ready, {"Artist", "ID"}, ""},
        {"Artist\r\nartist\r\n", QuestionLoad::UnknownCategory, {}, "artist"},
        {"Artist\r\nGenre\r\nID", QuestionLoad::UnknownCategory, {}, "Genre"},
        {nullptr, QuestionLoad::NoQuestionFiles, {}, ""},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString list = dir.filePath("music_addnew.txt");
        if (c.content)
            writeBytes(list, c.content);
        const QuestionLoad q = loadQuestions(list, dir.filePath("addnew.txt"), demoCategories());
        EXPECT_EQ(q.kind, c.kind) << (c.content ? c.content : "none");
        EXPECT_EQ(q.questions, c.questions);
        EXPECT_EQ(q.unknownItem, QString::fromUtf8(c.unknown));
    }
}

TEST(QuestionListTest, FrequentFileIsCreatedOnceWithItsFirstLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("music_frequent.txt");
    int step = 0;
    ensureFrequentFile(path, step);
    EXPECT_EQ(readBytes(path), QByteArray("Click for frequently used items\r\n"));
    writeBytes(path, "mine\r\n");
    ensureFrequentFile(path, step);
    EXPECT_EQ(readBytes(path), QByteArray("mine\r\n"));

    EXPECT_THROW(ensureFrequentFile(dir.filePath("missing/x_frequent.txt"), step), corvane::Error);
    // step is passed by reference and tells the caller where the failure happened.
    EXPECT_EQ(step, 1);
}
