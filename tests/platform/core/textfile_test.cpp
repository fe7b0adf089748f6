// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/TextFile.h"

#include "support/Deadline.h"
#include "support/SmallDisk.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvane;
using namespace corvane::textfile;

namespace {

// Checks reading and writing of text files, from splitting a text into items or lines, through
// decoding, to failures of the disk. Reading goes from bytes to decoded text to ItemReader or
// LineReader, and the helpers here drain a reader into a list so that a whole result can be
// compared at once. Writing goes the other way, with CR LF line ends and a chosen encoding.
// Failures arrive as an Error with a fixed number, and the later tests also check that a failed
// write leaves the old content in place.
QStringList allItems(const QString &text)
{
    ItemReader r(text);
    QStringList out;
    while (!r.atEnd())
        out << r.next();
    return out;
}

QStringList allLines(const QString &text)
{
    LineReader r(text);
    QStringList out;
    while (!r.atEnd())
        out << r.next();
    return out;
}

// The name is printed when a case fails, as the texts themselves hold control characters.
struct ItemCase {
    const char *name;
    QString text;
    QStringList items;
};

} // namespace

TEST(ItemReader, ReadsItemsAsTheSettingsFilesAreRead)
{
    // A comma or a line end closes an item, and quotes protect commas and outer blanks. A comma
    // right before a line end still opens a new item, so "a,\r\nb\r\n" gives "a", "" and "b". A
    // line end at the very end of the text opens none.
    const ItemCase cases[] = {
        {"one per line", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"comma ends an item", "a,b\r\nc", {"a", "b", "c"}},
        {"blanks around unquoted item dropped", "  a b  ,\t c \r\n", {"a b", "c"}},
        {"quotes removed and may hold commas", "\"x, y\",z\r\n", {"x, y", "z"}},
        {"quoted blanks kept", "\"  padded  \"\r\n", {"  padded  "}},
        {"empty line is an empty item", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"only an empty line", "\r\n", {""}},
        {"empty file has no items", "", {}},
        {"LF and CR line ends", "a\nb\rc", {"a", "b", "c"}},
        {"text after closing quote dropped", "\"a\"junk,b\r\n", {"a", "b"}},
        {"folder with comma splits", "C:\\My Music, Old\r\n", {"C:\\My Music", "Old"}},
        {"comma before line end gives empty item", "a,\r\nb\r\n", {"a", "", "b"}},
        {"unterminated quote runs to the end", "\"abc", {"abc"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(allItems(c.text), c.items) << c.name;
}

TEST(ItemReader, ReadingPastTheEndIsError62)
{
    ItemReader r(QStringLiteral("a\r\n"));
    EXPECT_EQ(r.next(), QStringLiteral("a"));
    // The final line end belongs to the item before it, so the reader is at its end and not before
    // an empty item.
    EXPECT_TRUE(r.atEnd());
    try {
        r.next();
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 62);
        EXPECT_EQ(e.description(), QStringLiteral("Input past end of file"));
    }
}

TEST(LineReader, SplitsOnCrLfCrAndLf)
{
    EXPECT_EQ(allLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    // The second CR LF ends an empty line, but nothing follows it, so there are two lines and not
    // three.
    EXPECT_EQ(allLines("a\r\n\r\n"), (QStringList{"a", ""}));
    // Commas and quotes mean nothing to LineReader; the line comes back as it stands.
    EXPECT_EQ(allLines("x, \"y\"\r\n"), (QStringList{"x, \"y\""}));
    EXPECT_EQ(allLines(""), QStringList{});
    EXPECT_EQ(allLines("\n\n"), (QStringList{"", ""}));
}

// A file read as a stream gives the lines of the whole file decoded at once,
// whatever falls on the edge of a block: a line end, a CR LF cut in two, a
// character of several bytes, a byte that is no UTF-8 far into the file.
TEST(LineReader, AFileReadAsAStreamGivesTheLinesOfTheWholeText)
{
    test::TestEnvironment env;
    const qsizetype block = 1 << 20;
    // One byte short of a block, so the next byte added is the last one of the block. With "\r\n"
    // after it, CR ends the first block and LF starts the second. The cuts are tested only while
    // LineReader's blocks end at this size, so the two must change together.
    const QByteArray pad(block - 1, 'x');
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"every kind of line end", "a\r\nb\nc\rd\r\n\r\n\n"},
        {"no line end at the end", "one\ntwo"},
        {"empty", ""},
        {"a byte-order mark", "\xEF\xBB\xBF" "caf\xC3\xA9\r\nna\xC3\xAFve"},
        {"Windows-1252", "\x93quoted\x94\r\ncaf\xE9"},
        {"a byte-order mark before Windows-1252", "\xEF\xBB\xBF" "caf\xE9"},
        {"CR LF cut by the block's end", pad + "\r\nnext\r\n"},
        {"CR alone at the block's end", pad + "\rnext"},
        {"CR at the very end", pad + "\r"},
        {"a character cut by the block's end", pad.left(block - 2) + "\n\xE2\x82\xAC\r\n" + pad + "\xF0\x9F\x98\x80"},
        {"no UTF-8 only in the third block", "caf\xC3\xA9\n" + pad + "\n" + pad + "\n" + pad + "\nend \xE9"},
        {"a sequence cut at the end of the file", "ok\n\xE2\x82"},
        {"a line longer than a block", pad + pad + "\nshort"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        env.write("in.txt", c.bytes);
        QStringList streamed;
        LineReader r = LineReader::fromFile(env.path("in.txt"));
        while (!r.atEnd())
            streamed << r.next();
        // The whole text decoded at once is the yardstick. One byte that is no UTF-8 near the end
        // turns the whole file into Windows-1252, the first line included, so the stream has to
        // settle the encoding before it hands out any line.
        EXPECT_EQ(streamed, allLines(decode(c.bytes)));
        // Reading past the end fails for a stream just as it does for a text in memory.
        EXPECT_EQ(test::errorNumberOf([&] { r.next(); }), err::InputPastEndOfFile);
    }
    EXPECT_EQ(test::errorNumberOf([&] { LineReader::fromFile(env.path("missing.txt")); }), err::FileNotFound);
}

TEST(TextDecoding, Utf8IsValidExactlyWhenQtReadsItWithoutError)
{
    const char *cases[] = {
        "", "plain ascii text", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF",
        "\xEF\xBF\xBF",           // a noncharacter is still UTF-8
        "\xC3",                   // cut short
        "\xE2\x82",               // cut short
        "\xC0\xAF",               // overlong
        "\xE0\x80\xAF",           // overlong
        "\xF0\x80\x80\xAF",       // overlong
        "\xED\xA0\x80",           // a surrogate
        "\xF4\x90\x80\x80",       // past U+10FFFF
        "\xF5\x80\x80\x80", "\xFF", "\x80", "abc\xBF", "12345678\xE9" "abcdefgh", "\xC3\xA9\xC3",
    };
    for (const char *c : cases) {
        const QByteArray bytes(c);
        // Stateless makes Qt report a sequence cut short as an error; otherwise the decoder would
        // keep the bytes and wait for more.
        QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() works lazily: the bytes are converted only when the result becomes a QString.
        // Without this variable hasError() would be asked too early.
        const QString decoded = qt.decode(bytes);
        (void)decoded;
        EXPECT_EQ(isValidUtf8(bytes.constData(), bytes.size()), !qt.hasError()) << bytes.toHex().constData();
    }
}

// A file read line by line takes memory for a block and a line, not the file.
TEST(LineReader, AFileOfAnySizeIsReadInLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer holds freed memory back";
#endif
#endif
    test::TestEnvironment env;
    const QString path = env.path("big.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 87 bytes on disk, 84 characters once decoded: the é takes two bytes, and the line end is
        // not part of the line.
        const QByteArray line = QByteArray(80, 'x') + "caf\xC3\xA9\r\n";
        QByteArray block;
        for (int i = 0; i < 10000; ++i)
            block += line;
        for (int i = 0; i < 60; ++i) // about 50 MB
            ASSERT_EQ(f.write(block), block.size());
    }
    // Gives the highest memory use of this process so far in kB, as Linux reports it, or -1 where
    // that cannot be read.
    const auto peakKb = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1LL;
        for (const QByteArray &l : status.readAll().split('\n'))
            if (l.startsWith("VmHWM:"))
                return l.mid(6).trimmed().split(' ').first().toLongLong();
        return -1LL;
    };
    // Writing 5 to this file sets the peak back to the present use. Without that, an earlier peak
    // in the same process could hide what the reader takes.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1 || peakKb() < 0)
        GTEST_SKIP() << "no peak memory to read here";
    // QFile buffers the byte, so closing sends it to the kernel. It has to happen before the first
    // measurement.
    reset.close();
    const long long before = peakKb();
    LineReader r = LineReader::fromFile(path);
    long long lines = 0;
    while (!r.atEnd()) {
        // A wrong length stops the loop, and the count below then falls short of 600000.
        if (r.next().size() != 84)
            break;
        ++lines;
    }
    EXPECT_EQ(lines, 600000);
    // The limit of 16 MB is far below the size of the file, so a reader that loads it whole cannot
    // pass.
    EXPECT_LT(peakKb() - before, 16 * 1024);
}

TEST(TextDecoding, Utf8WhenValidElseWindows1252)
{
    // The byte-order mark is dropped from the text.
    EXPECT_EQ(decode(QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9")), QStringLiteral(u"café"));
    // A lone E9 is not valid UTF-8, so the bytes are read as Windows-1252.
    EXPECT_EQ(decode(QByteArray("caf\xE9")), QStringLiteral(u"café"));
    EXPECT_EQ(decode(QByteArray("\x93quoted\x94 \x80")), QStringLiteral(u"\u201Cquoted\u201D \u20AC"));
    // A character that Windows-1252 lacks becomes a question mark, so this direction can lose
    // text.
    EXPECT_EQ(toWindows1252(QStringLiteral(u"\u201Cx\u201D \u20AC é \u4E2D")), QByteArray("\x93x\x94 \x80 \xE9 ?"));
    EXPECT_EQ(fromWindows1252(toWindows1252(QStringLiteral(u"Ž œ ™"))), QStringLiteral(u"Ž œ ™"));
}

TEST(TextFiles, WriteLinesEndsEveryLineWithCrLfInChosenEncoding)
{
    test::TestEnvironment env;
    writeLines(env.path("a.txt"), {"one", "", QStringLiteral(u"é")});
    // Without a chosen encoding the file is UTF-8, written without a byte-order mark; the empty
    // text still gets its own line end.
    EXPECT_EQ(env.read("a.txt"), QByteArray("one\r\n\r\n\xC3\xA9\r\n"));
    writeLines(env.path("b.txt"), {QStringLiteral(u"é")}, Encoding::Windows1252);
    EXPECT_EQ(env.read("b.txt"), QByteArray("\xE9\r\n"));
    // Reading takes no encoding: it is found from the bytes, whichever one the file was written
    // in.
    EXPECT_EQ(readLines(env.path("b.txt")), QStringList{QStringLiteral(u"é")});
    appendLines(env.path("b.txt"), {"x"}, Encoding::Windows1252);
    // Appending to a file that does not exist creates it.
    appendLines(env.path("new.txt"), {"first"});
    EXPECT_EQ(env.read("b.txt"), QByteArray("\xE9\r\nx\r\n"));
    EXPECT_EQ(env.read("new.txt"), QByteArray("first\r\n"));
}

TEST(TextFiles, WriteRecordIsReadBackItemByItem)
{
    // Texts are quoted, numbers stand bare, a truth value is written as #TRUE#, and a null text
    // becomes a pair of quotes. The quotes keep "a, b" one item when it is read back.
    const QString line = writeRecord({QStringLiteral("a, b"), 12, 2.5, true, QString()});
    EXPECT_EQ(line, QStringLiteral("\"a, b\",12,2.5,#TRUE#,\"\""));
    EXPECT_EQ(allItems(line + "\r\n"), (QStringList{"a, b", "12", "2.5", "#TRUE#", ""}));
}

TEST(TextFiles, FailuresCarryTheRunTimeNumbers)
{
    test::TestEnvironment env;
    QDir(env.folder()).mkdir("sub");
    struct Case {
        const char *name;
        std::function<void()> op;
        int number;
    };
    // 53 stands for a missing file, 76 for a missing folder on the way to it, 75 for a folder
    // where a file is expected and 52 for an empty name. Callers can tell the cases apart only if
    // these numbers hold for reading, writing and copying alike.
    const Case cases[] = {
        {"missing file read", [&] { readText(env.path("none.txt")); }, 53},
        {"missing folder read", [&] { readText(env.path("nodir/none.txt")); }, 76},
        {"folder read as a file", [&] { readText(env.path("sub")); }, 75},
        {"folder written as a file", [&] { writeLines(env.path("sub"), {"x"}); }, 75},
        {"write into missing folder", [&] { writeLines(env.path("nodir/x.txt"), {"x"}); }, 76},
        {"append into missing folder", [&] { appendLines(env.path("nodir/x.txt"), {"x"}); }, 76},
        {"copy of a missing file", [&] { copyFile(env.path("none"), env.path("x")); }, 53},
        {"open check of a missing file", [&] { checkReadable(env.path("none")); }, 53},
        {"empty name", [&] { readText(QString()); }, 52},
    };
    for (const auto &c : cases) {
        try {
            c.op();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), c.number) << c.name;
        }
    }
}

// A pipe (or any name that is no regular file) where a file is read or
// written is refused at once, as a folder is: opening it would wait for
// the other end.
TEST(TextFiles, APipeWhereAFileWasExpectedIsRefusedWithoutWaiting)
{
    test::TestEnvironment env;
    const QString pipe = env.path("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char *name;
        std::function<void()> op;
    };
    // The operations run twice below, so they must be repeatable; the copy over the pipe therefore
    // writes its own source first.
    const Case cases[] = {
        {"read", [&] { readText(pipe); }},
        {"open check", [&] { checkReadable(pipe); }},
        {"items", [&] { readItems(pipe); }},
        {"write", [&] { writeLines(pipe, {"x"}); }},
        {"append", [&] { appendLines(pipe, {"x"}); }},
        {"copy from", [&] { copyFile(pipe, env.path("x.txt")); }},
        {"copy over", [&] { writeLines(env.path("y.txt"), {"y"}); copyFile(env.path("y.txt"), pipe); }},
        {"stream", [&] { StreamWriter w(pipe, Encoding::Utf8); }},
        {"a reader's own open", [&] {
             QFile f(pipe);
             if (!openForReading(f))
                 throw openError(pipe, false);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT and not EXPECT: the next line runs the operation again without a time limit and
        // would hang if this one had not returned.
        ASSERT_TRUE(test::returnsWithin(3000, c.op));
        EXPECT_EQ(test::errorNumberOf(c.op), 75);
    }
}

TEST(TextFiles, FailedWriteKeepsTheOldFile)
{
    test::TestEnvironment env;
    env.write("keep.txt", "old\r\n");
    // A full device: /dev/full accepts the open and fails every write.
    if (QFile::exists("/dev/full")) {
        EXPECT_THROW(appendLines("/dev/full", {"x"}), Error);
    }
    try {
        // The source is missing, so the copy must fail before it touches the target. The error
        // itself is not checked here, only the file that stays.
        copyFile(env.path("missing"), env.path("keep.txt"));
    } catch (const Error &) {
    }
    EXPECT_EQ(env.read("keep.txt"), QByteArray("old\r\n"));
}

TEST(TextFiles, CopyReplacesTheTarget)
{
    test::TestEnvironment env;
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    env.write("a.bin", QByteArray("\x00\x01\x02", 3));
    // Longer than the new content, so bytes left over from the old file would show up.
    env.write("b.bin", "older and longer");
    copyFile(env.path("a.bin"), env.path("b.bin"));
    EXPECT_EQ(env.read("b.bin"), QByteArray("\x00\x01\x02", 3));
}

// Every kind of write on a disk with no room left: 61 (never 57 or 75), the
// old file as it was, no half line appended, nothing left beside them.
TEST(TextFiles, AFullDiskGives61AndKeepsWhatWasThere)
{
    // The work on the small disk returns its findings as lines of text, and the test compares them
    // afterwards in one go.
    const test::SmallDiskRun run = test::onSmallDisk(64 * 1024, [](const QString &disk) {
        const auto path = [&](const char *name) { return QDir(disk).filePath(QLatin1String(name)); };
        // Both files must exist before the disk is filled, as there is no room for them later.
        writeBytes(path("keep.txt"), "old\r\n");
        writeBytes(path("log.txt"), "first\r\n");
        test::fillUp(disk);
        // Larger than the whole disk of 65536 bytes, so it cannot fit whatever is freed.
        const QByteArray big(100000, 'n');
        struct Case {
            const char *what;
            std::function<void()> op;
        };
        // The short and the long file both go over keep.txt, as does the copy, so its content is
        // checked only after all three have failed. The append comes to 300 lines of 42 bytes,
        // 12600 in all.
        const Case cases[] = {
            {"a short file", [&] { writeLines(path("keep.txt"), {QStringLiteral("new")}); }},
            {"a long file", [&] { writeBytes(path("keep.txt"), big); }},
            {"a new file", [&] { writeLines(path("new.txt"), {QStringLiteral("x")}); }},
            // More than the last page of the file still holds.
            {"an append", [&] { appendLines(path("log.txt"), QStringList(300, QString(40, QLatin1Char('a')))); }},
            {"a copy", [&] { copyFile(QStringLiteral(CORVANE_SOURCE_DIR "/LICENSE"), path("keep.txt")); }},
        };
        QStringList seen;
        for (const Case &c : cases)
            seen << QStringLiteral("%1: %2").arg(QLatin1String(c.what)).arg(test::errorNumberOf(c.op));
        seen << QStringLiteral("keep.txt %1").arg(readBytes(path("keep.txt")) == "old\r\n" ? "kept" : "changed");
        seen << QStringLiteral("log.txt %1").arg(readBytes(path("log.txt")) == "first\r\n" ? "kept" : "changed");
        // The listing shows that no new.txt and no temporary file stayed behind; filler is what
        // used up the space.
        seen << test::entriesOf(disk).join(QLatin1Char(' '));
        return seen;
    });
    // Where no small disk can be set up, the test is skipped with the reason and does not count as
    // failed.
    if (!run.available)
        GTEST_SKIP() << run.why.toStdString();
    EXPECT_EQ(run.lines, (QStringList{"a short file: 61", "a long file: 61", "a new file: 61", "an append: 61",
                                      "a copy: 61", "keep.txt kept", "log.txt kept", "filler keep.txt log.txt"}));
}
