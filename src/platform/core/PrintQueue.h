// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the print system (CUPS) says of a print queue and of the job the
// program has just handed to it. Qt's printer hands the finished page to the
// print system and never learns whether the queue took it: a queue that
// rejects jobs, or a stopped one that only holds them, still looks like a
// job printed. The print code asks here instead: before a job, whether the
// queue takes jobs at all; after it, whether a job of ours arrived and was
// not left held. Every "no" is error 482 with the print system's reason, so
// the windows' error path runs and nothing refused passes for printed.
// Talks to the print system the library finds (CUPS_SERVER chooses another).

#include <QString>

namespace corvane {

class PrintQueue {
public:
    // The queue by name; empty names the print system's default queue.
    // Error 482 when the print system cannot be reached, knows no such
    // queue or the queue does not accept jobs.
    explicit PrintQueue(const QString &name);

    const QString &name() const { return m_name; }

    // Call once the job has been handed over: error 482 when no new job of
    // ours reached the queue, or the job was cancelled, aborted or is held
    // (the queue stopped, the printer cannot be reached). Waits at most a
    // short while for the print system to settle the job's fate; a job
    // still being printed then counts as printed.
    void confirmJobTaken() const;

private:
    QString m_name;
    int m_lastJobBefore = 0; // -1: the print system did not list the jobs

};

} // namespace corvane
