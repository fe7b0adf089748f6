// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One background thread that runs blocking jobs (CD database requests, the
// drive watch) in the order given, and hands each job's answer back to a
// receiver object on the receiver's own thread. When the receiver goes away
// first, answers still to come are dropped; a job already running finishes
// on its own (the thread does not keep the program from ending).

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace corvane::cd {

class CdWorker {
public:
    // A job runs on the worker thread and returns what to run on the
    // receiver's thread (may be empty).
    using Job = std::function<std::function<void()>()>;

    explicit CdWorker(QObject *receiver);
    ~CdWorker();
    CdWorker(const CdWorker &) = delete;
    CdWorker &operator=(const CdWorker &) = delete;

    void post(Job job);
    // A way for a long job (the drive watch) to hand answers back while it
    // runs: the call returns false once the worker is going away, and the
    // job should then end.
    using Deliver = std::function<bool(std::function<void()>)>;
    Deliver deliverer() const;
    // Jobs waiting or running.
    int busy() const;

private:
    struct Shared {
        mutable std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> jobs;
        QObject *receiver = nullptr;
        bool stopping = false;
        bool running = false;
        int busy = 0;
    };
    static void run(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> m_shared;
};

} // namespace corvane::cd
