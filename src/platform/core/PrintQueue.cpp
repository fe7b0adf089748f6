// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/PrintQueue.h"

#include "platform/core/Error.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <cups/cups.h>

#include <memory>
#include <optional>

namespace corvane {

namespace {

const QString Source = QStringLiteral("Printer");

// How long a job just handed over may take to be printed, held or refused
// before it counts as on its way: a stopped queue or a printer that cannot
// be reached shows within this time, a slow printer is not waited for.
constexpr int SettleMs = 2000;
constexpr int PollMs = 50;

[[noreturn]] void refused(const QString &why)
{
    throw Error(482, QStringLiteral("Printer error: ") + why, Source);
}

struct DestFree {
    void operator()(cups_dest_t *d) const { cupsFreeDests(1, d); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// The queue as the print system sees it now; every call asks it afresh.
DestPtr destination(const QString &name)
{
    const QByteArray full = name.toUtf8();
    const qsizetype slash = full.indexOf('/');
    const QByteArray queue = slash < 0 ? full : full.left(slash);
    const QByteArray instance = slash < 0 ? QByteArray() : full.mid(slash + 1);
    DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.isEmpty() ? nullptr : queue.constData(),
                                  instance.isEmpty() ? nullptr : instance.constData()));
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
            refused(QStringLiteral("the print system cannot be reached (%1)").arg(lastCupsError()));
        if (name.isEmpty())
            refused(QStringLiteral("no printer is available"));
        refused(QStringLiteral("there is no printer named %1").arg(name));
    }
    return dest;
}

QString option(const cups_dest_t &dest, const char *key)
{
    return QString::fromUtf8(cupsGetOption(key, dest.num_options, dest.options));
}

bool stopped(const cups_dest_t &dest)
{
    return option(dest, "printer-state").toInt() == IPP_PSTATE_STOPPED;
}

// Reasons the printer gives for not printing now: the device cannot be
// reached or reports an error of its own.
bool deviceTrouble(const cups_dest_t &dest)
{
    const QStringList reasons = option(dest, "printer-state-reasons").split(u',', Qt::SkipEmptyParts);
    for (const QString &r : reasons) {
        const QString reason = r.trimmed();
        if (reason == QLatin1String("connecting-to-device") || reason.startsWith(QLatin1String("offline"))
            || reason.endsWith(QLatin1String("-error")))
            return true;
    }
    return false;
}

// The printer's own words on its state, for the messages.
QString stateNote(const cups_dest_t &dest)
{
    QString note = option(dest, "printer-state-message");
    if (note.isEmpty())
        note = option(dest, "printer-state-reasons");
    if (note.isEmpty() || note == QLatin1String("none"))
        return {};
    return QStringLiteral(" (%1)").arg(note);
}

struct JobSeen {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// This user's newest job on the queue, whatever its state (id 0: none);
// nothing when the print system does not list them.
std::optional<JobSeen> newestJob(const cups_dest_t &dest)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, dest.name, 1, CUPS_WHICHJOBS_ALL);
    if (count < 0)
        return std::nullopt;
    JobSeen newest;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id > newest.id)
            newest = JobSeen{jobs[i].id, jobs[i].state};
    cupsFreeJobs(count, jobs);
    return newest;
}

} // namespace

PrintQueue::PrintQueue(const QString &name)
{
    const DestPtr dest = destination(name);
    m_name = QString::fromUtf8(dest->name);
    if (dest->instance)
        m_name += u'/' + QString::fromUtf8(dest->instance);
    if (option(*dest, "printer-is-accepting-jobs") == QLatin1String("false"))
        refused(QStringLiteral("the printer %1 does not accept jobs%2").arg(m_name, stateNote(*dest)));
    // A print system that keeps its job list to itself still prints; only
    // the queue's state is watched then.
    if (const std::optional<JobSeen> last = newestJob(*dest))
        m_lastJobBefore = last->id;
    else
        m_lastJobBefore = -1;
}

void PrintQueue::confirmJobTaken() const
{
    // The hand-over's own refusal, before the questions below replace it.
    const QString handOver = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? lastCupsError() : QString();
    const QDeadlineTimer settle(SettleMs);
    for (;;) {
        const DestPtr dest = destination(m_name);
        const JobSeen job = m_lastJobBefore < 0 ? JobSeen{0, IPP_JSTATE_PROCESSING}
                                                : newestJob(*dest).value_or(JobSeen{});
        if (m_lastJobBefore >= 0 && job.id <= m_lastJobBefore)
            refused(QStringLiteral("the printer %1 did not take the job%2")
                        .arg(m_name, handOver.isEmpty() ? stateNote(*dest) : QStringLiteral(" (%1)").arg(handOver)));
        switch (job.state) {
        case IPP_JSTATE_COMPLETED:
            return;
        case IPP_JSTATE_CANCELED:
            refused(QStringLiteral("the job was cancelled on the printer %1%2").arg(m_name, stateNote(*dest)));
        case IPP_JSTATE_ABORTED:
            refused(QStringLiteral("the printer %1 could not print the job%2").arg(m_name, stateNote(*dest)));
        case IPP_JSTATE_HELD:
        case IPP_JSTATE_STOPPED:
            refused(QStringLiteral("the job is held in the queue of %1 and not printed%2").arg(m_name, stateNote(*dest)));
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_PROCESSING:
            break;
        }
        if (stopped(*dest))
            refused(QStringLiteral("the printer %1 is stopped: the job is held in its queue and not printed%2")
                        .arg(m_name, stateNote(*dest)));
        if (settle.hasExpired()) {
            if (deviceTrouble(*dest))
                refused(QStringLiteral("the printer %1 cannot print now: the job waits in its queue%2")
                            .arg(m_name, stateNote(*dest)));
            return;
        }
        QThread::msleep(PollMs);
    }
}

} // namespace corvane
