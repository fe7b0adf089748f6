// SPDX-License-Identifier: GPL-3.0-or-later
// The exports' typed delimiter, page names, stored maximum and the
// fixed-width layout.

#include "platform/core/Error.h"
#include "platform/core/TextFile.h"
#include "reports/ReportExportText.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::reports;
using namespace corvane::test;

TEST(ReportExportText, DelimiterAnswers)
{
    const struct {
        const char *answer;
        std::optional<QString> delimiter;
    } cases[] = {
        {"tab", QStringLiteral("\t")}, {"Tab", QStringLiteral("\t")},  {" TAB ", QStringLiteral("\t")},
        {";;", QStringLiteral(";")},   {"Table", QStringLiteral("T")}, {" | ", QStringLiteral("|")},
        {"", std::nullopt},            {"    ", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(delimiterFromAnswer(QString::fromUtf8(c.answer)), c.delimiter) << c.answer;
    EXPECT_EQ(delimiterPrompt().split(QStringLiteral("\r\n")).size(), 5);
}

TEST(ReportExportText, HtmlPageNames)
{
    const struct {
        const char *answer;
        const char *name;
    } cases[] = {
        {"report", "report.html"}, {"data.htm", "data.htm"}, {"list.txt", "list.txt"},
        {"  my page  ", "my page.html"}, {"", ""}, {"   ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(htmlPageName(QString::fromUtf8(c.answer)), QString::fromUtf8(c.name)) << c.answer;
}

TEST(ReportExportText, StoredMaximum)
{
    TestEnvironment env;
    const QString file = maximumFile(env.folder());
    EXPECT_EQ(readStoredMaximum(file), 0); // missing
    storeMaximum(file, 40);
    EXPECT_EQ(env.read("maxc.txt"), QByteArray(" 40 \r\n"));
    EXPECT_EQ(readStoredMaximum(file), 40);
    env.write("maxc.txt", " 12.7 ,\xe9\r\n"); // the first item counts; not UTF-8
    EXPECT_EQ(readStoredMaximum(file), 12);

    const struct {
        const char *answer;
        int maximum;
    } cases[] = {{"", 0}, {"0", 0}, {"25", 25}, {"7.9", 7}, {"150", 150}, {"-3", -3}, {"abc", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(maximumFromAnswer(QString::fromUtf8(c.answer)), c.maximum) << c.answer;
    try {
        maximumFromAnswer(QStringLiteral("40000"));
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
}

TEST(ReportExportText, FixedWidthLayout)
{
    const QList<QStringList> rows{{"Abba", "Waterloo"}, {"Beatles", "Help"}};
    FixedWidthLayout wide(2, 0);
    for (const QStringList &r : rows)
        wide.measure(r);
    EXPECT_EQ(wide.width(0), 7);
    EXPECT_EQ(wide.line(rows[0]), QStringLiteral("Abba    Waterloo"));
    EXPECT_EQ(wide.line(rows[1]), QStringLiteral("Beatles Help"));

    FixedWidthLayout capped(2, 3);
    for (const QStringList &r : rows)
        capped.measure(r);
    EXPECT_EQ(capped.line(rows[0]), QStringLiteral("Abb Waterloo"));
    EXPECT_EQ(capped.line(rows[1]), QStringLiteral("Bea Help"));

    // One column: the value as it stands, trimmed.
    FixedWidthLayout one(1, 0);
    one.measure({"  Thriller  "});
    EXPECT_EQ(one.line({"  Thriller  "}), QStringLiteral("Thriller"));

    // A "|" inside a value stays in its column.
    FixedWidthLayout pipes(3, 0);
    const QList<QStringList> piped{{"AC|DC", "Rock", "x"}, {"Queen", "Pop", "y"}};
    for (const QStringList &r : piped)
        pipes.measure(r);
    EXPECT_EQ(pipes.line(piped[0]), QStringLiteral("AC|DC Rock x"));
    EXPECT_EQ(pipes.line(piped[1]), QStringLiteral("Queen Pop  y"));

    // An empty first value loses its padding to the trimming.
    EXPECT_EQ(pipes.line({"", "Pop", "z"}), QStringLiteral("Pop  z"));

    // Sixty columns, every one measured; the widest value of the last row counts.
    FixedWidthLayout sixty(60, 0);
    QStringList first, second;
    for (int c = 0; c < 60; ++c) {
        first << QStringLiteral("v%1").arg(c);
        second << QStringLiteral("w");
    }
    second[58] = QStringLiteral("a much longer value");
    sixty.measure(first);
    sixty.measure(second);
    EXPECT_EQ(sixty.width(58), 19);
    EXPECT_EQ(sixty.width(57), 3);
    const QString line = sixty.line(second);
    EXPECT_TRUE(line.endsWith(QStringLiteral(" a much longer value w"))) << line.toStdString();
    EXPECT_EQ(sixty.line(first).size(), sixty.line(second).size() + 2); // only the last values differ

    EXPECT_EQ(FixedWidthLayout::header({"ID", "", "Artist"}), QStringLiteral("ID   Artist"));
}

TEST(ReportExportText, FixedWidthFile)
{
    const QList<QStringList> rows{{"Abba", "Caf\u00e9"}, {"Beatles", "Help"}};
    QList<std::pair<int, int>> calls;
    const std::optional<QByteArray> file = FixedWidthLayout::file(
        {"Artist", "Title"}, 2, [&](int r) { return rows[r]; }, 0, [&](int pass, int row) {
            calls << std::pair{pass, row};
            return true;
        });
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, QByteArray("Artist   Title\r\n" + FixedWidthLayout::note().toLatin1()
                                + "\r\n\r\nAbba    Caf\xe9\r\nBeatles Help\r\n"));
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 0}, {2, 1}}));

    // Given up when the progress says so.
    EXPECT_FALSE(FixedWidthLayout::file({"A"}, 2, [&](int r) { return rows[r]; }, 0, [](int, int) { return false; }));
}

// The written file reads its rows once and holds none of them in memory:
// the rows go aside between the measuring and the writing, and come back
// as they were, whatever their size (a value of more than a block, values
// beyond Windows-1252, empty ones) and however many.
TEST(ReportExportText, FixedWidthFileWrittenFromOneReadingOfTheRows)
{
    const QStringList names{"ID", "Title", "Artist"};
    QList<QStringList> rows;
    for (int r = 0; r < 40000; ++r)
        rows << QStringList{QStringLiteral("A%1").arg(r), QString(r % 37, u'x') + QStringLiteral(" t%1").arg(r),
                            r % 5 == 0 ? QString() : QStringLiteral("Bj\u00f6rk \U0001F600 %1").arg(r % 11)};
    rows[20000][2] = QString(700000, u'y') + u'z'; // the last column, larger than a block on its own
    rows[30000][0] = QStringLiteral("caf\u00e9 \u4e2d");
    const QTemporaryDir dir;
    for (const int maximum : {0, 5}) {
        SCOPED_TRACE(maximum);
        FixedWidthLayout expected(int(names.size()), maximum);
        for (const QStringList &r : rows)
            expected.measure(r);
        QByteArray want = textfile::toWindows1252(FixedWidthLayout::header(names)) + "\r\n"
                          + textfile::toWindows1252(FixedWidthLayout::note()) + "\r\n\r\n";
        for (const QStringList &r : rows)
            want += textfile::toWindows1252(expected.line(r)) + "\r\n";

        const QString path = dir.filePath(QStringLiteral("out%1.txt").arg(maximum));
        int walks = 0;
        QList<int> passes; // the pass of each progress call, first and last row of each
        int lastPass = 0;
        const bool written = FixedWidthLayout::write(
            path, names,
            [&](const std::function<bool(const QString *)> &row) {
                ++walks;
                std::vector<QString> values(3);
                for (const QStringList &r : rows) {
                    for (int c = 0; c < 3; ++c)
                        values[size_t(c)] = r[c];
                    if (!row(values.data()))
                        return;
                }
            },
            maximum,
            [&](int pass, int row) {
                if (pass != lastPass)
                    passes << pass << row;
                lastPass = pass;
                return true;
            });
        EXPECT_TRUE(written);
        EXPECT_EQ(walks, 1);
        EXPECT_EQ(passes, (QList<int>{1, 0, 2, 0}));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray got = f.readAll();
        EXPECT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want);
    }

    // Given up in the writing pass: the file stays as it was.
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    textfile::writeLines(kept, {QStringLiteral("before")});
    EXPECT_FALSE(FixedWidthLayout::write(
        kept, names,
        [&](const std::function<bool(const QString *)> &row) {
            const QString values[3] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
            for (int r = 0; r < 10 && row(values); ++r) {
            }
        },
        0, [](int pass, int row) { return pass == 1 || row < 5; }));
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("before\r\n"));
}
