// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/AudioFileSearch.h"

#include "app/shared/ErrorReport.h"
#include "audio/AudioImportLog.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace corvane::audio {

namespace {

// Walks a folder, and its subfolders on request, and appends a line for each file that fits a
// wildcard pattern to a queue file in the program folder. FolderSearch::run() asks for consent,
// empties the queue and calls scan(), which splits the patterns and starts the recursive
// scanFolder(); that hands each match to queueFile(). A cancel travels back up as false through
// the same calls. Names and folders that cannot be read or queued are logged and passed over.
// scan() sets m_progress, which scanFolder() and queueFile() use without a test.
struct Entry {
    QString name;
    bool folder = false;
    bool readable = true; // the name is valid text and names a reachable entry
};

// The folder's visible entries (files and folders; hidden ones and other
// kinds of entry left out) in name order. False when it cannot be read.
bool listFolder(const QString &folder, QList<Entry> &entries)
{
    const QByteArray dirName = QFile::encodeName(folder);
    DIR *dir = ::opendir(dirName.constData());
    if (!dir)
        return false;
    while (const dirent *d = ::readdir(dir)) {
        const QByteArray raw(d->d_name);
        // This also drops "." and "..", which would lead the walk back into the same folder or up
        // to its parent.
        if (raw.startsWith('.'))
            continue;
        Entry e;
        e.name = QFile::decodeName(raw);
        const QByteArray full = dirName + (dirName.endsWith('/') ? "" : "/") + raw;
        // stat() follows links, so a link to a folder counts as a folder and a link to a file as a
        // file.
        struct stat st { };
        if (::stat(full.constData(), &st) != 0)
            continue; // a link to nothing, or gone meanwhile
        if (S_ISDIR(st.st_mode))
            e.folder = true;
        else if (!S_ISREG(st.st_mode))
            continue;
        // Bytes that are no valid text do not survive decoding and encoding again, so such a name
        // could not lead back to its file.
        e.readable = QFile::encodeName(e.name) == raw;
        entries << e;
    }
    ::closedir(dir);
    // readdir() promises no order. Names are compared without letter case first and exactly on a
    // tie, so "A.mp3" and "a.mp3" also have a settled order.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return true;
}

// A bar separates the fields of a queue line and a line end separates the entries, so a name
// holding either would break the line apart.
bool queueable(const QString &name)
{
    return !name.contains(QLatin1Char('|')) && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'));
}

// Logs a line; a log that cannot be written does not stop the search.
void logQuietly(const QString &line)
{
    try {
        logImportError(line);
    } catch (const Error &) {
    }
}

// Compares the name from n with the pattern from p; both must be used up together. For "song.mp3"
// and "*.mp3" the star tries each start in turn until, at 4, the rest ".mp3" fits.
bool matchFrom(const QString &name, qsizetype n, const QString &pattern, qsizetype p)
{
    while (p < pattern.size()) {
        const QChar c = pattern.at(p);
        if (c == u'*') {
            // A run of stars acts as one. run() puts a star before the type text, so a custom
            // "*.kar" arrives as "**.kar".
            while (p < pattern.size() && pattern.at(p) == u'*')
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype k = n; k <= name.size(); ++k)
                if (matchFrom(name, k, pattern, p))
                    return true;
            return false;
        }
        if (n >= name.size())
            return false;
        if (c != u'?' && c.toCaseFolded() != name.at(n).toCaseFolded())
            return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

} // namespace

QString queuePath()
{
    return QDir(services().programFolder).filePath(QStringLiteral("cvxtemp.txt"));
}

namespace {

QString importFolderFile()
{
    return QDir(services().programFolder).filePath(QStringLiteral("mp3.imp"));
}

} // namespace

void saveImportFolder(const QString &folder)
{
    textfile::writeLines(importFolderFile(), {folder});
}

QString startFolder()
{
    try {
        // The whole first line: a folder's name may hold a comma.
        const QString saved = textfile::readLines(importFolderFile()).value(0);
        // A saved folder that has since been removed or is not reachable is passed over for the
        // program folder.
        if (!saved.isEmpty() && QFileInfo(saved).isDir())
            return saved;
    } catch (const Error &) {
        // No saved folder, or an empty file: the program folder.
    }
    return services().programFolder;
}

// With disc ID "CD7" and running number 12 the path is followed by "|CD7-0012|0012"; without track
// numbering by "|CD7|none". Four digits are a minimum, so 12345 is written in full.
QString queueLine(const QString &path, const QString &discIdText, bool trackNumbering, qint32 runningNumber)
{
    if (discIdText.isEmpty())
        return path + QStringLiteral("|none|none");
    if (!trackNumbering)
        return path + QLatin1Char('|') + discIdText + QStringLiteral("|none");
    const QString number = QStringLiteral("%1").arg(runningNumber, 4, 10, QLatin1Char('0'));
    return path + QLatin1Char('|') + discIdText + QLatin1Char('-') + number + QLatin1Char('|') + number;
}

bool isCustomType(const QString &typeEntry)
{
    return typeEntry.contains(QLatin1String("CUSTOM"));
}

// The words are tested in this order and in exact letter case. An entry with none of them gives an
// empty text, which run() turns into the pattern "*", so every file fits.
QString typeTextOf(const QString &typeEntry)
{
    if (typeEntry.contains(QLatin1String("MP3")))
        return QStringLiteral(".mp3");
    if (typeEntry.contains(QLatin1String("ANY")))
        return QStringLiteral(".*");
    if (typeEntry.contains(QLatin1String("WAV")))
        return QStringLiteral(".wav");
    return {};
}

// For "README" and "*.*" the first try fails for want of a dot; the second drops the ".*" and the
// remaining "*" fits.
bool matchesPattern(const QString &name, const QString &pattern)
{
    if (matchFrom(name, 0, pattern, 0))
        return true;
    // "*.*" finds every file, names without an ending included.
    return pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.'))
           && matchFrom(name, 0, pattern.chopped(2), 0);
}

QString stopNote(const QTime &now)
{
    return QStringLiteral("STOPPED BY USER ") + now.toString(QStringLiteral("HH:mm:ss"));
}

FolderSearch::FolderSearch(MP3Window &window) : m_window(window) { }

// Asks again until the answer begins with "*.", so "kar" or an empty text is turned down; only
// cancelling the dialog ends it with nothing.
std::optional<QString> FolderSearch::askCustomType() const
{
    for (;;) {
        const std::optional<QString> answer = services().dialogs->askText(
            QStringLiteral("Enter the filetype you are seeking such as *.kar or *.cdg or *.mpg"));
        if (!answer)
            return std::nullopt;
        if (answer->left(2) == QLatin1String("*."))
            return *answer;
        say(QStringLiteral("filetype needs to have *. at the front of it"));
    }
}

// Each way out after the search has started switches the window's searching state off again, on
// success and on error alike.
void FolderSearch::run(const QString &folder, const QString &typeEntry, bool withSubfolders, Progress &progress)
{
    m_found = 0;
    m_window.showSteps(false);
    const QString question = withSubfolders ? QStringLiteral("Read files and sub-directories within this folder: ")
                                            : QStringLiteral("Read files ONLY within this folder: ");
    if (services().dialogs->msgBox(question + folder, Buttons::YesNo) != Answer::Yes) {
        say(QStringLiteral("You selected NO do not import. Import not started."));
        return;
    }
    try {
        QString typeText = typeTextOf(typeEntry);
        if (isCustomType(typeEntry)) {
            const std::optional<QString> custom = askCustomType();
            // Leaving here keeps the queue file and the list of the previous search, since neither
            // has been emptied yet.
            if (!custom)
                return;
            typeText = *custom;
        }
        // scanFolder() only appends, so the queue must be emptied first or the lines of an earlier
        // search would stay in it.
        textfile::writeText(queuePath(), QString());
        m_window.clearList();
        m_found = 0;
        m_typeText = typeText;
        m_active = true;
        m_window.setSearching(true);
        m_runningNumber = 0;
        scan(folder, QLatin1Char('*') + m_typeText, withSubfolders, progress);
        m_active = false;
        m_window.setSearching(false);
    } catch (...) {
        m_active = false;
        const Error e = currentError();
        m_window.setSearching(false);
        reportError(QStringLiteral("frmMP3.cmdADDimportALL.click"), e, 0, QStringLiteral("_"));
        return;
    }
    // A cancelled search comes here too: files queued before the stop are counted and bring up the
    // steps.
    if (m_found > 0) {
        m_window.showSteps(true);
        say(QStringLiteral("found ") + numText(m_found) + QLatin1Char(' ') + m_typeText + QStringLiteral(" files."));
    } else {
        say(QStringLiteral("found ZERO ") + m_typeText
            + QStringLiteral(" files in this folder and/or subfolders (if checked)"));
    }
}

// Splits the patterns at semicolons and drops blank ones: "*.kar; *.cdg" gives two.
void FolderSearch::scan(const QString &folder, const QString &patterns, bool withSubfolders, Progress &progress)
{
    m_progress = &progress;
    QStringList list;
    for (const QString &p : patterns.split(QLatin1Char(';')))
        if (!p.trimmed().isEmpty())
            list << p.trimmed();
    // The set of visited folders belongs to one search; left filled, it would make the next search
    // skip those folders.
    m_scanned.clear();
    QString start = folder;
    // "/music//" becomes "/music", while the size test keeps the root "/" from becoming empty.
    while (start.size() > 1 && start.endsWith(QLatin1Char('/')))
        start.chop(1);
    scanFolder(start, list, withSubfolders, false);
    m_progress = nullptr;
}

// False means the user cancelled, not that this file failed: by then its line has been written and
// it has been counted.
bool FolderSearch::queueFile(const QString &path, bool reportFile)
{
    // Counted before the write, so a line that is lost leaves a gap in the track numbers.
    ++m_runningNumber;
    m_progress->events();
    try {
        textfile::appendLines(queuePath(),
                              {queueLine(path, m_window.discIdText(), m_window.trackNumbering(), m_runningNumber)});
    } catch (const Error &) {
        // The line is lost; the file still counts, as a search always did.
    }
    // The limit applies to the window's list only; the queue and the count go on beyond it.
    if (m_found < kListedFiles)
        m_window.listFile(path);
    ++m_found;
    if (reportFile)
        m_window.showStatus(path);
    m_progress->setCount(m_found);
    return !m_progress->isCancelled();
}

// False means cancelled and ends the whole walk. A folder that is skipped returns true, so its
// neighbours are still searched.
bool FolderSearch::scanFolder(const QString &folder, const QStringList &patterns, bool withSubfolders, bool reportFiles)
{
    // The canonical path has its links resolved, so a link back to a parent folder is recognised
    // and cannot make the recursion endless. It is empty when the path cannot be resolved; the
    // listing then decides.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty()) {
        if (m_scanned.contains(canonical))
            return true;
        m_scanned.insert(canonical);
    }
    QList<Entry> entries;
    if (!queueable(folder) || !listFolder(folder, entries)) {
        logQuietly(unreadableFolderLine(folder));
        return true;
    }
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');

    // All matches of the first pattern are queued before those of the second, each group in name
    // order.
    for (const QString &pattern : patterns) {
        for (const Entry &e : entries) {
            if (e.folder || !matchesPattern(e.name, pattern))
                continue;
            const QString path = prefix + e.name;
            if (!e.readable || !queueable(e.name)) {
                logQuietly(unqueuedNameLine(path));
                continue;
            }
            if (!queueFile(path, reportFiles))
                return false;
        }
    }
    if (!withSubfolders)
        return true;

    m_progress->events();
    // Subfolders are gathered first and entered afterwards, so the files of a folder always come
    // before those below it.
    QStringList subfolders;
    for (const Entry &e : entries) {
        if (!e.folder)
            continue;
        const QString path = prefix + e.name;
        if (!e.readable || !queueable(e.name)) {
            logQuietly(unreadableFolderLine(path));
            continue;
        }
        subfolders << path;
        m_progress->events();
        m_window.showStatus(path);
        if (m_progress->isCancelled())
            return false;
    }
    for (const QString &sub : subfolders) {
        // The last argument turns on the status line for each file, which the start folder's own
        // files do not get.
        if (!scanFolder(sub, patterns, true, true))
            return false;
        m_progress->events();
    }
    return true;
}

} // namespace corvane::audio
