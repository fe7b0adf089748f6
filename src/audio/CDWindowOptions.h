// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The CD window's settings files and the commands of its menus, without
// the window:
//
//   computer.txt   the automatic CD ID counter: the last ID used, one whole
//                  number (written with a leading blank); no file means the
//                  user types every CD's ID;
//   cddbproxy.txt  the CD database proxy: host, port, user name and
//                  password, four whole lines, the password kept protected
//                  for the current user (UserSecret.h); a clear-text
//                  password an older file holds is still read;
//   delim.txt      the texts between artist and title in the titles of a
//                  various-artists CD, one per line;
//   cddb.txt       the support dump, with the CD database's last reply;
//   cdask.txt      the categories asked for on every CD (only cleared here).
//
// The window's load reads the proxy (and hands it to the CD control), the
// delimiters and the counter through this class; its menus run the
// commands. Messages and prompts go through the dialog service.

#include "platform/cd/CdControl.h"
#include "platform/core/Error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::audio {

inline const QString kIdCounterFile = QStringLiteral("computer.txt");
inline const QString kProxyFile = QStringLiteral("cddbproxy.txt");
inline const QString kDelimiterFile = QStringLiteral("delim.txt");
inline const QString kSupportDumpFile = QStringLiteral("cddb.txt");
inline const QString kQuestionFile = QStringLiteral("cdask.txt");

// The CD database proxy as the user typed it (the port as text). One for
// the whole run of the program.
struct CDProxyValues {
    QString host;
    QString port;
    QString user;
    QString password;
};

// The CD window's own settings, from its load to its unload.
struct CDWindowSettings {
    qint32 autoid = 0;      // automatic ID counter; 0: the user types each ID
    QString autoopen;       // "yes" or empty
    QStringList delims;     // the delimiters in the order they are tried
    qint32 lastid = 0;      // the number of the ID entered last in this window
    int delimcount() const { return int(delims.size()); }
};

// The most delimiters the list holds.
inline constexpr int kMaxDelimiters = 100;

// A whole number of 32 bits written as digits with an optional sign and
// nothing else ("501", "-3"); nothing for any other text.
std::optional<qint32> wholeNumber32(const QString &text);

// computer.txt's counter: its first item as a whole number. Throws 53 when
// the file is missing, 13 when the item is no whole number of 32 bits.
qint32 readIdCounter(const QString &path);
// Replaces computer.txt by the counter, written with a leading blank.
void writeIdCounter(const QString &path, qint32 counter);

// The four lines of cddbproxy.txt, the password turned back (a password
// that cannot be turned back reads empty). Throws 53 when the file is
// missing, 62 when it holds fewer than four lines.
CDProxyValues readProxyFile(const QString &path);
// Replaces cddbproxy.txt, the password protected.
void writeProxyFile(const QString &path, const CDProxyValues &values);

// The six lines delim.txt is written with when it is missing.
QStringList defaultDelimiterLines();

class CDWindowOptions {
public:
    CDWindowOptions(cd::CdControl &control, CDWindowSettings &settings, CDProxyValues &proxy);

    // The window's load, label 1: the proxy values from cddbproxy.txt, a
    // saved proxy handed to the CD control. Throws (53 for no file, which
    // the load passes over).
    void readProxySettings();
    // The window's load, label 30: autoid from computer.txt. Throws.
    void readCounter();
    // The message of the load's counter step failing for another reason
    // than a missing file.
    static QString counterErrorMessage();

    // delimiter: builds the delimiter list, "/" first, then every line of
    // delim.txt that is not blank, trimmed, at most 100 in all; writes the
    // file with its default lines first when it is missing. Failures are
    // shown; the list keeps what was read.
    void delimiter();

    void automaticIds();    // mnuOtherID_Click
    void autoOpenDoor();    // mnuOtherOpencd_Click
    void proxySettings();   // mnuOtherProxy_Click
    void autoPlayAdvice();  // mnuHelpCDPLAY_Click
    void viewImportSpec();  // mnuViewImport_Click
    void supportDump();     // mnuhelpstring_Click
    void clearQuestions();  // mnuHelpClear_Click
    void manualLookup();    // CmdManualLookupCDDB_Click

    // The artist and title "Manual Lookup" searches for.
    static const QString kLookupArtist;
    static const QString kLookupTitle;

private:
    // Hands the proxy values to the CD control when they name a host and
    // a whole port; false when the port is none.
    bool handProxy();
    cd::CdControl &m_control;
    CDWindowSettings &m_settings;
    CDProxyValues &m_proxy;
};

// Deletes a file of the program folder: false when there was none; throws
// 75 when it cannot be deleted.
bool removeProgramFile(const QString &path);

} // namespace corvane::audio
