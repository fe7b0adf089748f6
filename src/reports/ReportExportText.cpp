// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportExportText.h"

#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"

#include <QDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace corvane::reports {

// Turns typed answers into export settings, keeps the stored column maximum and lays rows out as
// fixed-width text. No line can be finished before the longest value of each column is known, so
// build works in two passes: it walks the rows once, measuring each and putting it in a RowSpool,
// then rewinds the spool and hands finished lines to a callback. file gathers those lines in
// memory and write streams them to disk, so both give the same text. The spool must be filled
// first, rewound once, then read no more often than rows were put in.
QString delimiterPrompt()
{
    return QStringLiteral("Enter the character you wish to use to separate the data from each other.\r\n"
                          "MOST POPULAR delimiters or separators are | , ; _ \r\n"
                          " If you want TAB then TYPE the word TAB\r\n"
                          "(don't press the tab key)\r\n"
                          "Do not use a character that would be easily found in your data normally");
}

std::optional<QString> delimiterFromAnswer(const QString &answer)
{
    const QString typed = trimBlanks(answer);
    if (typed.isEmpty())
        return std::nullopt;
    // The whole answer has to be the word: "tabs" is not it and falls through to give "t".
    if (typed.toUpper() == QLatin1String("TAB"))
        return QStringLiteral("\t");
    return typed.left(1);
}

QString htmlPageName(const QString &answer)
{
    const QString name = trimBlanks(answer);
    // A dot anywhere counts as an extension, so "sales.2" stays as typed while "sales" becomes
    // "sales.html". An empty name goes back empty so that the caller can tell there is no page.
    if (name.isEmpty() || name.contains(u'.'))
        return name;
    return name + QStringLiteral(".html");
}

QString maximumFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("maxc.txt"));
}

int readStoredMaximum(const QString &path)
{
    if (!textfile::exists(path))
        return 0;
    textfile::ItemReader items = textfile::ItemReader::fromFile(path);
    if (items.atEnd())
        return 0;
    const double v = std::floor(val(items.next()));
    // A stored number out of range reads as 0, which width() takes as no limit, where
    // maximumFromAnswer raises an error for the same number. The range is tested on the double
    // because converting one that does not fit an int is undefined.
    return v < -32768 || v > 32767 ? 0 : int(v);
}

void storeMaximum(const QString &path, int maximum)
{
    textfile::writeLines(path, {blankLed(maximum) + u' '});
}

int maximumFromAnswer(const QString &answer)
{
    // floor goes towards minus infinity, so "-2.5" gives -3, and 32767.9 becomes 32767 before the
    // range test and is accepted.
    const double v = std::floor(val(answer));
    if (v < -32768 || v > 32767)
        throw runtimeError(err::Overflow);
    return int(v);
}

// A negative column count becomes 0 here; cast straight to size_t it would ask for an enormous
// vector.
FixedWidthLayout::FixedWidthLayout(int columns, int maximum)
    : m_maximum(maximum), m_widths(size_t(std::max(columns, 0)), 0)
{
}

void FixedWidthLayout::measure(const QStringList &values)
{
    // Written as c + 1 < size because size() - 1 would wrap round to a huge number with no
    // columns. The last column's width stays 0, as appendLine never asks for it. A list shorter
    // than the columns counts as empty values.
    for (size_t c = 0; c + 1 < m_widths.size(); ++c)
        m_widths[c] = std::max(m_widths[c], int(values.value(qsizetype(c)).size()));
}

int FixedWidthLayout::width(int column) const
{
    const int w = m_widths.at(size_t(column));
    // With a maximum of 100 a measured width of 130 gives 100 and one of 40 stays 40; a maximum of
    // 0 or less leaves both as measured.
    return m_maximum > 0 && w > m_maximum ? m_maximum : w;
}

QString FixedWidthLayout::line(const QStringList &values) const
{
    // appendLine reads exactly one value per column through a bare pointer, so a short list is
    // filled up with empty strings first.
    std::vector<QString> all(m_widths.size());
    for (size_t c = 0; c < all.size(); ++c)
        all[c] = values.value(qsizetype(c));
    QString out;
    appendLine(out, all.data());
    return out;
}

void FixedWidthLayout::appendLine(QString &out, const QString *values) const
{
    // Everything before start belongs to the caller, and the trimming below must not reach into
    // it. With widths 5 and 3, the values "ab", "xyz" and "end" give "ab", four blanks (three of
    // padding, one separator), "xyz", one blank and "end".
    const qsizetype start = out.size();
    const int columns = int(m_widths.size());
    for (int c = 0; c + 1 < columns; ++c) {
        const QString &v = values[c];
        const int w = width(c);
        out += u' ';
        // For measured rows a value is longer than w only when the maximum has capped the column;
        // it is then cut to its first w units.
        if (v.size() >= w) {
            out.append(v.constData(), w);
        } else {
            out += v;
            out.resize(out.size() + (w - v.size()), u' ');
        }
    }
    if (columns > 0) {
        out += u' ';
        out += values[columns - 1];
    }
    // The end is trimmed before the front, so a row of nothing but blanks shrinks to start and the
    // second loop has nothing to do. The front trim also takes the padding of an empty first
    // value, so such a row begins with its next text.
    qsizetype end = out.size();
    while (end > start && out[end - 1] == u' ')
        --end;
    out.truncate(end);
    qsizetype first = start;
    while (first < end && out[first] == u' ')
        ++first;
    if (first > start)
        out.remove(start, first - start);
}

QString FixedWidthLayout::header(const QStringList &names)
{
    QString out;
    for (const QString &n : names)
        if (!n.isEmpty())
            out += n + QStringLiteral("   ");
    return trimBlanks(out);
}

QString FixedWidthLayout::note()
{
    return QStringLiteral(
        "The column names above have not been programmed to distribute across the columns below yet)");
}

namespace {

// The rows of a fixed-width file between its two passes, in a temporary
// file written and read back a block at a time: each row as its size in
// bytes, then each value as its length in UTF-16 units and those units.
class RowSpool {
public:
    explicit RowSpool(size_t columns) : m_values(columns)
    {
        m_file.setFileTemplate(QDir(QDir::tempPath()).filePath(QStringLiteral("corvane-rows-XXXXXX")));
        if (!m_file.open())
            throw textfile::openError(m_file.fileTemplate(), true);
        // A block is flushed only after the row that takes it past kBlock, so the extra room lets
        // ordinary rows overshoot without a reallocation.
        m_block.reserve(kBlock + 4096);
    }

    void put(const QString *values)
    {
        // The size leaves out its own four bytes. A row of "ab" and an empty value has 4 + 4 + 4 +
        // 0 = 12, and takes 16 bytes in the file. next() relies on this to fetch the row whole.
        qint32 bytes = 0;
        for (size_t c = 0; c < m_values.size(); ++c)
            bytes += qint32(sizeof(qint32) + values[c].size() * 2);
        m_block.append(reinterpret_cast<const char *>(&bytes), sizeof bytes);
        for (size_t c = 0; c < m_values.size(); ++c) {
            const qint32 units = qint32(values[c].size());
            m_block.append(reinterpret_cast<const char *>(&units), sizeof units);
            m_block.append(reinterpret_cast<const char *>(values[c].constData()), qsizetype(units) * 2);
        }
        if (m_block.size() >= kBlock)
            flush();
    }

    // Back to the first row, for reading.
    void rewind()
    {
        // Rows still waiting in the block have to reach the file before the seek, or the last ones
        // would be missing. From here the same block serves for reading, so put must not be called
        // again.
        flush();
        if (!m_file.seek(0))
            fail();
        m_block.clear();
        m_at = 0;
    }

    // The next row's values; they stay valid until the next call.
    const QString *next()
    {
        qint32 bytes = 0;
        std::memcpy(&bytes, take(sizeof bytes), sizeof bytes);
        const char *row = take(bytes);
        for (size_t c = 0; c < m_values.size(); ++c) {
            qint32 units = 0;
            // Copied out with memcpy because a value of odd length leaves the next length at an
            // offset that is not a multiple of four.
            std::memcpy(&units, row, sizeof units);
            row += sizeof units;
            // The string points into m_block and copies nothing, so a value that must outlive the
            // next call needs a deep copy.
            m_values[c] = QString::fromRawData(reinterpret_cast<const QChar *>(row), units);
            row += qsizetype(units) * 2;
        }
        return m_values.data();
    }

private:
    static constexpr qsizetype kBlock = 1 << 20;

    void flush()
    {
        if (!m_block.isEmpty() && m_file.write(m_block) != m_block.size())
            fail();
        m_block.truncate(0);
    }
    [[noreturn]] void fail()
    {
        // errno is taken first, before another call can change it.
        const int why = errno;
        if (textfile::isDiskFull(m_file, why))
            throw runtimeError(err::DiskFull, m_file.fileName());
        throw Error(err::DeviceIOError, runtimeErrorText(err::DeviceIOError), m_file.fileName());
    }
    // The next bytes of the file, whole in the block (a row at a time, so
    // the values of the row read before are no longer used when it moves).
    const char *take(qsizetype bytes)
    {
        if (m_at + bytes > m_block.size()) {
            m_block.remove(0, m_at);
            m_at = 0;
            // The unread tail has moved to the front and the new bytes follow it. Asking for at
            // least bytes lets a row larger than kBlock arrive in one piece.
            const QByteArray more = m_file.read(std::max(kBlock, bytes));
            // read gives an empty array both on an error and at the end of the file, so the error
            // state is asked separately; a block still too short after that is a failure as well.
            if (m_file.error() != QFileDevice::NoError)
                fail();
            m_block += more;
            if (bytes > m_block.size())
                fail();
        }
        const char *out = m_block.constData() + m_at;
        m_at += bytes;
        return out;
    }

    QTemporaryFile m_file;
    QByteArray m_block;
    qsizetype m_at = 0;
    std::vector<QString> m_values;
};

} // namespace

bool FixedWidthLayout::build(const QStringList &names, const RowWalk &rows, int maximum,
                             const std::function<bool(int, int)> &progress,
                             const std::function<void(const QString &)> &put)
{
    FixedWidthLayout layout(int(names.size()), maximum);
    const size_t measured = layout.m_widths.size() > 0 ? layout.m_widths.size() - 1 : 0;
    RowSpool spool(layout.m_widths.size());
    bool stopped = false;
    int count = 0;
    rows([&](const QString *values) {
        for (size_t c = 0; c < measured; ++c)
            layout.m_widths[c] = std::max(layout.m_widths[c], int(values[c].size()));
        spool.put(values);
        // The row is already measured and spooled when progress is asked, and row numbers start at
        // 0. Without a progress function the walk never stops early.
        stopped = progress && !progress(1, count);
        ++count;
        return !stopped;
    });
    // No line has been handed to put yet, so giving up in the first pass produces no output at
    // all.
    if (stopped)
        return false;
    spool.rewind();
    put(header(names));
    put(note());
    put(QString());
    QString line;
    line.reserve(512);
    for (int r = 0; r < count; ++r) {
        // appendLine adds to what is there, so the line is emptied for each row; put must use or
        // copy it before returning.
        line.truncate(0);
        layout.appendLine(line, spool.next());
        put(line);
        if (progress && !progress(2, r))
            return false;
    }
    return true;
}

std::optional<QByteArray> FixedWidthLayout::file(const QStringList &names, int rows,
                                                 const std::function<QStringList(int)> &rowValues, int maximum,
                                                 const std::function<bool(int, int)> &progress)
{
    const size_t columns = size_t(names.size());
    std::vector<QString> values(columns);
    // Adapts numbered rows to the walk build expects. One values array is reused for every row,
    // which works because build copies each row into the spool before asking for the next.
    const RowWalk walk = [&](const std::function<bool(const QString *)> &row) {
        for (int r = 0; r < rows; ++r) {
            const QStringList v = rowValues(r);
            for (size_t c = 0; c < columns; ++c)
                values[c] = v.value(qsizetype(c));
            if (!row(values.data()))
                return;
        }
    };
    QByteArray out;
    if (!build(names, walk, maximum, progress, [&out](const QString &line) {
            out += textfile::toWindows1252(line);
            out += "\r\n";
        }))
        return std::nullopt;
    return out;
}

bool FixedWidthLayout::write(const QString &path, const QStringList &names, const RowWalk &rows, int maximum,
                             const std::function<bool(int, int)> &progress)
{
    textfile::StreamWriter out(path, textfile::Encoding::Windows1252);
    if (!build(names, rows, maximum, progress, [&out](const QString &line) { out.writeLine(line); }))
        return false;
    // Reached only after both passes have finished; giving up or an exception leaves the function
    // before the commit.
    out.commit();
    return true;
}

} // namespace corvane::reports
