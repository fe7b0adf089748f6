// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/TextFile.h"

#include "platform/core/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace corvane::textfile {

namespace {

// The characters 0x80..0x9F of Windows-1252; the five undefined ones map to
// the control character of the same value, as Windows does.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Picks the error for a failed write or commit. savedErrno has to be taken right after the failing
// call, since later calls may overwrite errno.
Error writeError(const QString &path, const QFileDevice &f, int savedErrno)
{
    if (isDiskFull(f, savedErrno))
        return runtimeError(err::DiskFull, path);
    return Error(err::DeviceIOError, runtimeErrorText(err::DeviceIOError), path);
}

// A file that could not be made for writing: no room for it, or the rules
// of openError.
Error createError(const QString &path, int savedErrno)
{
    if (savedErrno == ENOSPC || savedErrno == EDQUOT)
        return runtimeError(err::DiskFull, path);
    return openError(path, true);
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// A name that exists and is no regular file: a folder, a pipe, a device.
// Looked at without opening it: opening a pipe waits for the other end.
bool isNoFile(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A file another program holds a write lock on is in use. Open-file-
// description locks conflict with other programs' record locks and with
// locks held through another descriptor of this process.
bool lockedByAnother(int fd)
{
#ifdef F_OFD_SETLK
    // The braces zero the remaining fields: l_start and l_len of 0 cover the whole file however
    // long it grows, and l_pid must be 0 for this kind of lock.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        lock.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &lock);
        return false;
    }
    // These two codes mean a conflicting lock. Any other failure, such as a file system without
    // locks, counts as not locked.
    return errno == EAGAIN || errno == EACCES;
#else
    (void)fd;
    return false;
#endif
}

} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    // Most texts hold none of 0x80..0x9F: they read as Latin-1 in one go.
    const bool latin1 = std::none_of(bytes.begin(), bytes.end(), [](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return b >= 0x80 && b < 0xA0;
    });
    if (latin1)
        return QString::fromLatin1(bytes);
    QString out;
    // Each byte becomes exactly one QChar, so the size is known beforehand. Byte 0x80 takes entry
    // 0 of the table, U+20AC, while 0xE9 stands for itself.
    out.resize(bytes.size());
    QChar *d = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *d++ = b >= 0x80 && b < 0xA0 ? QChar(kHigh1252[b - 0x80]) : QChar(b);
    }
    return out;
}

namespace {

// Writes text in Windows-1252 at out (room for text.size() bytes); returns
// the end of what it wrote.
char *put1252(const QString &text, char *out)
{
    const qsizetype n = text.size();
    const QChar *in = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *out++ = static_cast<char>(c);
            continue;
        }
        // A character the table lacks stays '?'. U+20AC is found at k = 0 and becomes byte 0x80.
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kHigh1252[k] == c)
                mapped = static_cast<char>(0x80 + k);
        // A surrogate pair is one character in two units, so its second unit is skipped and the
        // pair gives a single '?'. The output is therefore never longer than text.size(), but may
        // be shorter, which is why callers truncate.
        if (QChar::isHighSurrogate(c) && i + 1 < n && in[i + 1].isLowSurrogate())
            ++i;
        *out++ = mapped;
    }
    return out;
}

} // namespace

QByteArray toWindows1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(put1252(text, out.data()) - out.data());
    return out;
}

// Reads the bytes as UTF-8 if they are valid as a whole, else as Windows-1252. One bad sequence
// switches the entire text: the lone byte E9 gives U+00E9.
QString decode(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() does its work only when its result becomes a QString, so hasError() has to be asked
    // after this line.
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Takes bytes, not data, so a leading EF BB BF is read as three ordinary characters here.
    return fromWindows1252(bytes);
}

QByteArray encode(const QString &text, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? text.toUtf8() : toWindows1252(text);
}

// Works out which error fits a failed or refused open by looking at the path again; it returns the
// Error and leaves the throw to the caller. The order matters: a folder or pipe is reported first,
// then a missing parent folder, then a missing file.
Error openError(const QString &path, bool forWriting)
{
    if (path.isEmpty())
        return runtimeError(err::BadFileNameOrNumber);
    const QFileInfo info(path);
    const QFileInfo dir(info.absolutePath());
    if (isNoFile(path))
        return Error(err::PathFileAccessError, runtimeErrorText(err::PathFileAccessError), path);
    if (!dir.isDir())
        return Error(err::PathNotFound, runtimeErrorText(err::PathNotFound), path);
    if (!info.exists())
        return forWriting ? Error(err::PathFileAccessError, runtimeErrorText(err::PathFileAccessError), path)
                          : Error(err::FileNotFound, runtimeErrorText(err::FileNotFound), path);
    if (forWriting)
        return Error(err::PathFileAccessError, runtimeErrorText(err::PathFileAccessError), path);
    return Error(err::PermissionDenied, runtimeErrorText(err::PermissionDenied), path);
}

bool isDiskFull(const QFileDevice &f, int savedErrno)
{
    if (savedErrno == ENOSPC || savedErrno == EDQUOT || savedErrno == EFBIG)
        return true;
    // The saved errno may not tell the cause, so the device's own error and its text are asked as
    // well.
    return f.error() == QFileDevice::ResourceError
           || f.errorString() == QString::fromLocal8Bit(std::strerror(ENOSPC));
}

bool openForReading(QFile &f)
{
    return !isNoFile(f.fileName()) && f.open(QIODevice::ReadOnly);
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    // A folder gives false, but a pipe or device gives true, since only folders are ruled out.
    return !path.isEmpty() && info.exists() && !info.isDir();
}

void checkReadable(const QString &path)
{
    QFile f(path);
    if (path.isEmpty() || !openForReading(f))
        throw openError(path, false);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (path.isEmpty() || !openForReading(f))
        throw openError(path, false);
    QByteArray data = f.readAll();
    // readAll() has no failure result of its own: without this test a read error would look like a
    // short or empty file.
    if (f.error() != QFileDevice::NoError)
        throw Error(err::DeviceIOError, runtimeErrorText(err::DeviceIOError), path);
    return data;
}

QString readText(const QString &path)
{
    return decode(readBytes(path));
}

QStringList readItems(const QString &path)
{
    ItemReader r = ItemReader::fromFile(path);
    QStringList items;
    while (!r.atEnd())
        items << r.next();
    return items;
}

QStringList readLines(const QString &path)
{
    LineReader r = LineReader::fromFile(path);
    QStringList lines;
    while (!r.atEnd())
        lines << r.next();
    return lines;
}

// Replaces the file as a whole: QSaveFile writes to a temporary file and renames it over path in
// commit(), so a failure before that leaves the old content in place.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty() || isNoFile(path))
        throw openError(path, true);
    QSaveFile f(path);
    errno = 0;
    // Unbuffered sends each write straight to the system, so a full disk shows at write() with its
    // errno and not at a later flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw createError(path, errno);
    if (f.write(bytes) != bytes.size()) {
        const int why = errno;
        const Error e = writeError(path, f, why);
        f.cancelWriting();
        throw e;
    }
    errno = 0;
    if (!f.commit())
        throw writeError(path, f, errno);
}

struct StreamWriter::File {
    explicit File(const QString &path) : save(path) { }
    QSaveFile save;
};

// Opens the temporary file at once, so a path that cannot be written fails here and not after the
// lines are prepared. Text gathers in m_block, and nothing appears under path until commit().
StreamWriter::StreamWriter(const QString &path, Encoding encoding) : m_path(path), m_encoding(encoding)
{
    if (path.isEmpty() || isNoFile(path))
        throw openError(path, true);
    m_file = std::make_unique<File>(path);
    errno = 0;
    if (!m_file->save.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw createError(path, errno);
}

// A file never committed is thrown away with its QSaveFile.
StreamWriter::~StreamWriter() = default;

void StreamWriter::writeLine(const QString &line)
{
    if (m_encoding == Encoding::Windows1252) {
        const qsizetype start = m_block.size();
        m_block.resize(start + line.size() + 2);
        char *end = put1252(line, m_block.data() + start);
        *end++ = '\r';
        *end++ = '\n';
        m_block.truncate(end - m_block.data());
    } else {
        m_block += encode(line, m_encoding);
        m_block += "\r\n";
    }
    // Blocks of 256 KiB (262144 bytes) spare the unbuffered file a system call for each line. The
    // line is added whole first, so a block may be larger.
    if (m_block.size() >= 256 * 1024)
        flush();
}

void StreamWriter::write(const QString &text)
{
    if (m_encoding == Encoding::Windows1252) {
        const qsizetype start = m_block.size();
        m_block.resize(start + text.size());
        m_block.truncate(put1252(text, m_block.data() + start) - m_block.data());
    } else {
        m_block += encode(text, m_encoding);
    }
    if (m_block.size() >= 256 * 1024)
        flush();
}

void StreamWriter::writeBytes(const QByteArray &bytes)
{
    m_block += bytes;
    if (m_block.size() >= 256 * 1024)
        flush();
}

void StreamWriter::flush()
{
    if (m_block.isEmpty())
        return;
    errno = 0;
    if (m_file->save.write(m_block) != m_block.size()) {
        const int why = errno;
        const Error e = writeError(m_path, m_file->save, why);
        // After cancelWriting() a later commit() fails, so a file with a missing block does not
        // replace the old one.
        m_file->save.cancelWriting();
        throw e;
    }
    m_block.truncate(0); // keeps its room for the next block
}

void StreamWriter::commit()
{
    // The last block is usually below the limit and still in memory; without this it would be
    // missing from the file.
    flush();
    errno = 0;
    if (!m_file->save.commit())
        throw writeError(m_path, m_file->save, errno);
}

void writeText(const QString &path, const QString &text, Encoding encoding)
{
    writeBytes(path, encode(text, encoding));
}

void writeLines(const QString &path, const QStringList &lines, Encoding encoding)
{
    QString text;
    // Each line, the last included, ends in CR LF: "a" and "b" give six bytes, and an empty list
    // writes an empty file.
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    writeText(path, text, encoding);
}

// Writes at the end of the file itself, creating it when missing, and not through a QSaveFile; so
// it checks for a lock first and has to undo a partial write by hand.
void appendLines(const QString &path, const QStringList &lines, Encoding encoding)
{
    if (path.isEmpty() || isNoFile(path))
        throw openError(path, true);
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw createError(path, errno);
    if (lockedByAnother(f.handle()))
        throw Error(err::PermissionDenied, runtimeErrorText(err::PermissionDenied), path);
    const qint64 before = f.size();
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    const QByteArray bytes = encode(text, encoding);
    errno = 0;
    if (f.write(bytes) != bytes.size()) {
        const int why = errno;
        // Built before resize(), which could change the error f reports.
        const Error e = writeError(path, f, why);
        // What did fit is taken back: the file ends where it ended.
        f.resize(before);
        throw e;
    }
    errno = 0;
    f.close();
    if (f.error() != QFileDevice::NoError)
        throw writeError(path, f, errno);
}

void copyFile(const QString &from, const QString &to)
{
    // The source is opened first, so when it cannot be read the target is not touched.
    QFile in(from);
    if (from.isEmpty() || !openForReading(in))
        throw openError(from, false);
    if (to.isEmpty() || isNoFile(to))
        throw openError(to, true);
    QSaveFile out(to);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw createError(to, errno);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            throw Error(err::DeviceIOError, runtimeErrorText(err::DeviceIOError), from);
        }
        errno = 0;
        if (out.write(chunk) != chunk.size()) {
            const int why = errno;
            const Error e = writeError(to, out, why);
            out.cancelWriting();
            throw e;
        }
    }
    errno = 0;
    if (!out.commit())
        throw writeError(to, out, errno);
    // Owner write is added so that a copy of a read-only file can still be changed.
    QFile::setPermissions(to, in.permissions() | QFileDevice::WriteOwner);
}

bool removeIfExists(const QString &path)
{
    // exists() is false for a folder too, so a folder is left alone and gives false.
    if (!exists(path))
        return false;
    if (!QFile::remove(path))
        throw Error(err::PathFileAccessError, runtimeErrorText(err::PathFileAccessError), path);
    return true;
}

ItemReader::ItemReader(QString text) : m_text(std::move(text)) {}

ItemReader ItemReader::fromFile(const QString &path)
{
    return ItemReader(readText(path));
}

// Cuts one item at m_pos and steps over the separator after it; a line end separates just as a
// comma does. The input "a,b" , 12 yields a,b and then 12, and 1,,2 yields an empty item in the
// middle.
QString ItemReader::next()
{
    if (atEnd())
        throw runtimeError(err::InputPastEndOfFile);
    const qsizetype n = m_text.size();
    while (m_pos < n && isBlank(m_text.at(m_pos)))
        ++m_pos;
    QString item;
    if (m_pos < n && m_text.at(m_pos) == u'"') {
        const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
        // Without a closing quote the item takes the rest of the text, line ends included.
        const qsizetype end = close < 0 ? n : close;
        item = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? n : close + 1;
        // Anything between the closing quote and the item's end is dropped.
        while (m_pos < n && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < n && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
        item = m_text.mid(start, m_pos - start);
        while (!item.isEmpty() && isBlank(item.back()))
            item.chop(1);
    }
    // Steps over one separator, CR LF counting as one; stepping over more would swallow empty
    // items.
    if (m_pos < n) {
        if (m_text.at(m_pos) == u',') {
            ++m_pos;
        } else if (m_text.at(m_pos) == u'\r') {
            ++m_pos;
            if (m_pos < n && m_text.at(m_pos) == u'\n')
                ++m_pos;
        } else {
            ++m_pos; // LF
        }
    }
    return item;
}

// Checks without decoding, so LineReader::fromFile() can judge a file chunk by chunk. A sequence
// cut off by size counts as invalid; zero bytes are valid.
bool isValidUtf8(const char *bytes, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const unsigned char *end = p + size;
    while (p < end) {
        // Plain ASCII eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // A byte of 0x80 or more has its top bit set, so one test covers all eight; the code
            // below then goes on byte by byte.
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        // The well-formed sequences of the Unicode standard: no overlong
        // form, no surrogate, nothing past U+10FFFF.
        int more = 0;
        // lo and hi bound the second byte, the only one whose range depends on the first. After E0
        // it starts at A0, as lower values would be overlong forms of U+0000 to U+07FF; after ED
        // it stops at 9F, before the surrogates; after F4 at 8F, the end at U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            // Continuation bytes without a lead end up here, as do C0 and C1, which could only
            // start overlong forms, and F5 to FF.
            return false;
        }
        // The sequence needs more + 1 bytes: for E2 82 AC, more is 2 and at least three bytes must
        // be left.
        if (end - p <= more)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += more + 1;
    }
    return true;
}

// A file read a block at a time; lines are cut at their CR and LF bytes,
// which are the same in both encodings and never part of a UTF-8 sequence.
struct LineReader::Stream {
    static constexpr qsizetype kBlock = 1 << 20;

    QFile file;
    bool utf8 = true;
    QByteArray block;
    qsizetype pos = 0;
    bool eof = false;

    // Reads on until the block holds a line end after pos, or the file ends;
    // false when nothing is left.
    bool more()
    {
        if (eof)
            return false;
        // Drops the bytes already handed out, so the block does not grow with the file. Indexes
        // and pointers into the block no longer hold after this.
        if (pos > 0) {
            block.remove(0, pos);
            pos = 0;
        }
        const qsizetype had = block.size();
        block.resize(had + kBlock);
        const qint64 got = file.read(block.data() + had, kBlock);
        if (got < 0)
            throw Error(err::DeviceIOError, runtimeErrorText(err::DeviceIOError), file.fileName());
        block.resize(had + got);
        if (got == 0)
            eof = true;
        return got > 0;
    }
    bool atEnd()
    {
        while (pos >= block.size())
            if (!more())
                return true;
        return false;
    }
    QString decode(const char *bytes, qsizetype size) const
    {
        return utf8 ? QString::fromUtf8(bytes, size) : fromWindows1252(QByteArray::fromRawData(bytes, size));
    }
    QString next()
    {
        qsizetype scanned = pos;
        for (;;) {
            // Taken anew in each round, since more() may move or enlarge the block.
            const char *data = block.constData();
            const qsizetype n = block.size();
            qsizetype i = scanned;
            while (i < n && data[i] != '\r' && data[i] != '\n')
                ++i;
            // A CR last in the block may have its LF in the next one.
            if (i < n && (data[i] == '\n' || i + 1 < n || eof)) {
                const QString line = decode(data + pos, i - pos);
                pos = i + 1;
                if (data[i] == '\r' && pos < n && data[pos] == '\n')
                    ++pos;
                return line;
            }
            if (i >= n && eof) {
                const QString line = decode(data + pos, n - pos);
                pos = n;
                return line;
            }
            scanned = i - pos; // where to go on scanning once the block moved
            more();
            // more() has put the start of the line at 0. With pos 100 and i 150 before, scanned
            // was 50 and stays 50, so the bytes already looked at are not scanned again.
            scanned += pos;
        }
    }
};

LineReader::LineReader(QString text) : m_text(std::move(text)) {}
// Defaulted here, after Stream is defined, because destroying a Stream needs its full definition.
LineReader::LineReader(LineReader &&) noexcept = default;
LineReader &LineReader::operator=(LineReader &&) noexcept = default;
LineReader::~LineReader() = default;

// Reads the file twice: once to settle one encoding for all of it, then from the start for the
// lines. Deciding line by line could read some lines as UTF-8 and others as Windows-1252.
LineReader LineReader::fromFile(const QString &path)
{
    auto stream = std::make_unique<Stream>();
    stream->file.setFileName(path);
    if (path.isEmpty() || QFileInfo(path).isDir() || !stream->file.open(QIODevice::ReadOnly))
        throw openError(path, false);
    // First pass: the encoding of the whole file.
    QByteArray chunk(Stream::kBlock, Qt::Uninitialized);
    qsizetype carried = 0; // the start of a sequence cut at the end of the last chunk
    bool valid = true;
    for (;;) {
        const qint64 got = stream->file.read(chunk.data() + carried, Stream::kBlock - carried);
        if (got < 0)
            throw Error(err::DeviceIOError, runtimeErrorText(err::DeviceIOError), path);
        qsizetype size = carried + got;
        if (got == 0) {
            // At the end of the file the carried bytes are checked as they are: a sequence still
            // cut is invalid, and an empty file is valid.
            valid = isValidUtf8(chunk.constData(), size);
            break;
        }
        // Keep back a sequence the chunk's end may have cut.
        qsizetype whole = size;
        // Looks for a lead byte among the last three bytes and carries from there, even if the
        // sequence is complete. A chunk ending in E2 82 carries both bytes, and the AC at the
        // start of the next read completes them.
        for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
            const auto b = static_cast<unsigned char>(chunk.at(size - back));
            if ((b & 0xC0) != 0x80) {
                if (b >= 0xC0)
                    whole = size - back;
                break;
            }
        }
        if (!isValidUtf8(chunk.constData(), whole)) {
            valid = false;
            break;
        }
        carried = size - whole;
        std::memmove(chunk.data(), chunk.constData() + whole, size_t(carried));
    }
    if (!stream->file.seek(0))
        throw Error(err::DeviceIOError, runtimeErrorText(err::DeviceIOError), path);
    stream->utf8 = valid;
    if (valid) {
        // Fills the first block so that a byte order mark can be seen and skipped. In a file read
        // as Windows-1252 those bytes stay part of the text.
        stream->more();
        if (stream->block.startsWith("\xEF\xBB\xBF"))
            stream->pos = 3;
    }
    LineReader reader{QString()};
    reader.m_stream = std::move(stream);
    return reader;
}

bool LineReader::atEnd() const
{
    if (m_stream)
        return m_stream->atEnd();
    return m_pos >= m_text.size();
}

QString LineReader::next()
{
    // For a stream this also reads on when the block is used up, so its next() starts with at
    // least one byte.
    if (atEnd())
        throw runtimeError(err::InputPastEndOfFile);
    if (m_stream)
        return m_stream->next();
    const qsizetype n = m_text.size();
    const qsizetype start = m_pos;
    // A final line end adds no empty line: a, CR LF, b gives two lines with or without another CR
    // LF after it.
    while (m_pos < n && !isLineEnd(m_text.at(m_pos)))
        ++m_pos;
    const QString line = m_text.mid(start, m_pos - start);
    if (m_pos < n && m_text.at(m_pos) == u'\r') {
        ++m_pos;
        if (m_pos < n && m_text.at(m_pos) == u'\n')
            ++m_pos;
    } else if (m_pos < n) {
        ++m_pos; // LF
    }
    return line;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Joins the items with commas, each written by its type: true, an invalid QVariant and the text a
// b give #TRUE#,,"a b". Types not listed, dates among them, are written as quoted text. No line
// end is added.
QString writeRecord(const QVariantList &items)
{
    QStringList parts;
    for (const QVariant &v : items) {
        switch (v.typeId()) {
        case QMetaType::Bool:
            parts << (v.toBool() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#"));
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Double:
        case QMetaType::Float:
            parts << numText(v.toDouble());
            break;
        case QMetaType::UnknownType:
            parts << QString();
            break;
        default:
            parts << quoted(v.toString());
        }
    }
    return parts.join(QLatin1Char(','));
}

} // namespace corvane::textfile
