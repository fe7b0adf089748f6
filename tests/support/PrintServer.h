// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A print system of the test's own: a CUPS scheduler started on a private
// configuration in a temporary folder, listening on a socket file there,
// never the system's. While it runs, the print code of this process (and the
// lpadmin and cupsreject the helper calls) talk to it; it is stopped, and the
// process pointed back at the usual print system, when the helper ends.
//
//     PrintServer cups;
//     if (!cups.running())
//         GTEST_SKIP() << cups.whyNot();
//     cups.addQueue("office", PrintServer::Queue::Rejecting);
//
// Queues print to /dev/null (or a device given) through a driver that takes
// PDF as it is, and
// keep every job's file in the spool folder, so a test reads what was sent.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace corvane::test {

class PrintServer {
public:
    enum class Queue { Accepting, Rejecting, Stopped };

    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    bool running() const { return m_whyNot.isEmpty(); }
    // Why the scheduler is not running (not installed, would not start).
    const QString &whyNot() const { return m_whyNot; }

    // Adds a queue in that state whose own default paper is paper (a PPD
    // name: "Letter", "A4"); false, with the tool's words in whyNot, when
    // the scheduler refuses.
    bool addQueue(const QString &name, Queue state, const QString &paper = QStringLiteral("Letter"),
                  const QString &device = QStringLiteral("file:///dev/null"));

    // Waits (up to a deadline) until the queue's state reasons hold reason;
    // false when they never did.
    bool waitForReason(const QString &queue, const QString &reason) const;

    // The files of the jobs the scheduler received, oldest first.
    QStringList jobFiles() const;

    // Stops the scheduler now (the print system gone while the test runs).
    void stop();

private:
    bool tool(const QString &program, const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_cupsd;
    QString m_whyNot;
};

} // namespace corvane::test
