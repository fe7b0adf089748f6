// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading and writing the program's text files.
//
// Reading: a file is decoded as UTF-8 when it is valid UTF-8 (a byte-order
// mark is dropped), otherwise as Windows-1252, so files written by older
// versions and by other programs read correctly. Two readers walk the text:
// ItemReader reads item by item (a comma or a line end ends an item, quotes
// around an item are removed, blanks around an unquoted item dropped, an
// empty line is one empty item) and LineReader reads whole lines ending in
// CR, LF or CR LF. Reading past the end throws error 62.
//
// Writing: the program's own files are UTF-8, files for other programs
// Windows-1252; every line written ends in CR LF. Whole-file writes go
// through QSaveFile, so a failed write leaves the old file in place; an
// append that fails is cut back to where it began, never a half line. Every
// failure is thrown as a corvane::Error with the number the windows test:
// 53 file not found, 76 path not found, 75 path/file access error (a folder,
// pipe or device where a file was expected, looked at without opening it;
// a file or folder that cannot be written), 70
// permission denied (cannot be read), 61 disk full, 57 device I/O error,
// 52 bad file name (empty).

#include "platform/core/Error.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace corvane::textfile {

enum class Encoding { Utf8, Windows1252 };

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text, Encoding encoding);
// Windows-1252; characters it cannot hold become '?'.
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);

// True when path names an existing file (not a folder).
bool exists(const QString &path);

// Throws unless path can be opened for reading (the "open and close it at
// once" test of a file's presence): 53, 76, 75, 70 as above.
void checkReadable(const QString &path);

QByteArray readBytes(const QString &path);
QString readText(const QString &path);
QStringList readItems(const QString &path);
QStringList readLines(const QString &path);

// Replaces the file atomically.
void writeBytes(const QString &path, const QByteArray &bytes);
void writeText(const QString &path, const QString &text, Encoding encoding = Encoding::Utf8);
// Each line followed by CR LF.
void writeLines(const QString &path, const QStringList &lines, Encoding encoding = Encoding::Utf8);
// Appends lines (each followed by CR LF), creating the file when missing.
// A file that another program holds locked gives error 70.
void appendLines(const QString &path, const QStringList &lines, Encoding encoding = Encoding::Utf8);
// Copies a file over any file of the target name (the copy is atomic).
void copyFile(const QString &from, const QString &to);
// Deletes a file when it exists; true when there was one. A file that
// cannot be deleted gives error 75.
bool removeIfExists(const QString &path);

// Opens f (which names its file) for reading. A name that is no regular
// file (a folder, a pipe, a device) is refused without being opened, since
// opening a pipe waits for a writer: every file read from a name goes
// through here or through the readers above. False when it cannot be opened.
bool openForReading(QFile &f);

// The error for a file that could not be opened; forWriting chooses the
// rules for writing. Exposed for code that opens files itself.
Error openError(const QString &path, bool forWriting);

// True when a write, flush or commit on f that just failed failed for want
// of room: a full disk, the user's quota, a file grown past what the file
// system holds. savedErrno is errno taken right after the failing call.
// For code that writes files itself; open such files Unbuffered, so a
// failure shows at the write that meets it.
bool isDiskFull(const QFileDevice &f, int savedErrno);

// A whole-file write that comes line by line (an export of many rows): the
// lines gather in memory a block at a time and go to a temporary file; the
// file takes the place of the old one only at commit(), so a run that fails
// or is abandoned (destroyed without commit) leaves the earlier file as it
// was. Failures are thrown with the numbers above.
class StreamWriter {
public:
    StreamWriter(const QString &path, Encoding encoding);
    ~StreamWriter();
    StreamWriter(const StreamWriter &) = delete;
    StreamWriter &operator=(const StreamWriter &) = delete;

    // Writes line followed by CR LF.
    void writeLine(const QString &line);
    // Writes the text as it stands (no line end added).
    void write(const QString &text);
    // Writes bytes already encoded.
    void writeBytes(const QByteArray &bytes);
    void commit();

private:
    void flush();
    struct File;
    std::unique_ptr<File> m_file;
    QString m_path;
    Encoding m_encoding;
    QByteArray m_block;
};

// Reads a text item by item, as the program's settings files are read.
class ItemReader {
public:
    explicit ItemReader(QString text);
    static ItemReader fromFile(const QString &path);
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The next item; throws error 62 past the end.
    QString next();

private:
    QString m_text;
    qsizetype m_pos = 0;
};

// Reads a text line by line; a line ends at CR, LF or CR LF.
//
// fromFile() reads the file as a stream, a block at a time, so a file of
// any size takes little memory: a first pass over the bytes decides the
// encoding of the whole file (UTF-8 when all of it is valid UTF-8, else
// Windows-1252, as readText() decides), then each line is decoded as it is
// read. A read that fails midway throws error 57.
class LineReader {
public:
    explicit LineReader(QString text);
    static LineReader fromFile(const QString &path);
    LineReader(LineReader &&) noexcept;
    LineReader &operator=(LineReader &&) noexcept;
    ~LineReader();
    bool atEnd() const;
    // The next line without its end; throws error 62 past the end.
    QString next();

private:
    struct Stream;
    QString m_text;
    qsizetype m_pos = 0;
    std::unique_ptr<Stream> m_stream; // reading a file; m_text unused
};

// True when bytes are valid UTF-8 throughout (no sequence cut short).
bool isValidUtf8(const char *bytes, qsizetype size);

// One line in the quoted item form that ItemReader reads back: texts in
// double quotes, numbers in their shortest form, yes/no as #TRUE#/#FALSE#,
// items separated by commas (no line end added).
QString writeRecord(const QVariantList &items);
QString quoted(const QString &text);

} // namespace corvane::textfile
