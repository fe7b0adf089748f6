// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CdWorker.h"

#include <QMetaObject>

#include <thread>

namespace corvane::cd {

// The state is shared with the detached thread and with every deliverer, so it outlives this
// object for as long as one of them holds it.
CdWorker::CdWorker(QObject *receiver) : m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = receiver;
}

// Doesn't wait for a running job. Taking the mutex means any delivery in progress is finished
// before the receiver is cleared, so the receiver must outlive this destructor.
CdWorker::~CdWorker()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->receiver = nullptr;
    m_shared->stopping = true;
    m_shared->jobs.clear();
    m_shared->wake.notify_all();
}

void CdWorker::post(Job job)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->jobs.push_back(std::move(job));
    ++m_shared->busy;
    // The thread starts with the first job and then stays, waiting for more, until the worker
    // stops; later posts only wake it.
    if (!m_shared->running) {
        m_shared->running = true;
        std::thread(&CdWorker::run, m_shared).detach();
    }
    m_shared->wake.notify_one();
}

CdWorker::Deliver CdWorker::deliverer() const
{
    // Checks and posts under one lock, so the receiver can't be cleared in between.
    return [shared = m_shared](std::function<void()> answer) {
        std::lock_guard lock(shared->mutex);
        if (shared->stopping || !shared->receiver)
            return false;
        QMetaObject::invokeMethod(shared->receiver, std::move(answer), Qt::QueuedConnection);
        return true;
    };
}

int CdWorker::busy() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->busy;
}

void CdWorker::run(std::shared_ptr<Shared> shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
        if (shared->stopping)
            break;
        Job job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        // Unlocked while the job runs, or post() and busy() would block the window for a whole
        // request.
        lock.unlock();
        std::function<void()> answer = job();
        lock.lock();
        // Lowered under the same lock that posts the answer: whoever sees busy() at 0 knows that
        // the answer is already queued, though perhaps not yet run.
        --shared->busy;
        // Posted under the lock: the receiver cannot be destroyed meanwhile,
        // and Qt drops the posted call if it is destroyed before it runs.
        if (shared->receiver && answer)
            QMetaObject::invokeMethod(shared->receiver, std::move(answer), Qt::QueuedConnection);
    }
    shared->running = false;
}

} // namespace corvane::cd
