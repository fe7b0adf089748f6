// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The progress of a long run (a walk over the catalogue, an import, a
// preview) and its Stop, as the run's loop sees it. The window that starts
// the run owns the Progress (through LongRun in platform/ui, which also keeps
// every other command out meanwhile) and shows it in its caption, a label or
// a progress bar; the loop, which needs no window, reports to it and asks it
// whether to go on.
//
// The contract of a run that takes a Progress:
//   - it names what it does with setStep() and how far it is with
//     setCount(); the window's display is called on every change, or, for
//     a display that writes a window caption or a label (Shown::AtEvents),
//     at the event points of its time slice and once at the end;
//   - it asks isCancelled() at each row boundary; once true it stops there:
//     the rows stored before are kept and committed, the row it was on is
//     dropped (see dao::BatchedWrites), and it tells the user it stopped;
//   - it lets window events run only at its event points: breathe() between
//     rows (at most every 40 ms, so a long loop is not slowed down) or
//     events() where the program always let them run after each record.
//     A Stop button pressed meanwhile cancels the Progress.

#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace corvane {

class Progress {
public:
    using Display = std::function<void(const Progress &)>;
    // When the display runs: on every change, or only where window events
    // run (at most once a time slice) with the change last made. A caption
    // changed for every row floods the window manager, which then takes
    // minutes to catch up while the window ignores the mouse.
    enum class Shown { OnChange, AtEvents };

    Progress();
    explicit Progress(Display display);

    // How the window shows the progress.
    void setDisplay(Display display, Shown when = Shown::OnChange);
    // Shows now a change the display has not shown yet: the end of a run
    // writes its last count once. An empty step (the window's own text
    // back) does that by itself before it is shown.
    void showNow();

    void setStep(const QString &text);
    // done of total items (total 0: not known).
    void setCount(long long done, long long total = 0);
    QString step() const { return m_step; }
    long long done() const { return m_done; }
    long long total() const { return m_total; }

    // The user asked the run to stop (a Stop button, the window closing).
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    // Event point between two rows: pending window events run when 40 ms
    // passed since the last time they did.
    void breathe();
    // Event point after a record: pending window events run now.
    void events();

    // How often breathe() lets events run.
    static constexpr int kBreatheMs = 40;

private:
    void show();
    Display m_display;
    Shown m_when = Shown::OnChange;
    bool m_unshown = false;
    QElapsedTimer m_sinceShown;
    QString m_step;
    long long m_done = 0;
    long long m_total = 0;
    bool m_cancelled = false;
    QElapsedTimer m_sinceEvents;
};

// The message a run that stopped on the user's request ends with.
QString stoppedMessage(long long rowsChanged);

} // namespace corvane
