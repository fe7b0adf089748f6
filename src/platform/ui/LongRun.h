// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One long command at a time. A command that walks the catalogue, imports,
// or builds a preview holds a LongRun for its whole run:
//   - the window it runs in takes no mouse, key or drop input (the run's
//     own questions are boxes of their own and still take answers; the
//     window is not disabled for that reason);
//   - the hourglass shows (unless the run shows it itself only while it
//     walks, between questions: Pointer::AsIs);
//   - every other command refuses to start: it asks LongRun::refuse() (or
//     running()) first;
//   - its Progress (see platform/core/Progress.h) is what the loop reports
//     to; the window shows it through showInCaption(), showInLabel() or a
//     display of its own.
// The run ends when the LongRun is destroyed, also when an error leaves the
// command, or earlier with end() (before the final message, so the message
// box shows the normal pointer). Only one run exists at a time; a second
// one inside the first (a command that calls another) shares the block.
//
//     void frmX::cmdGo_Click()
//     {
//         if (LongRun::refuse())
//             return;
//         LongRun run(this);
//         run.showInCaption();
//         walker.walk(run.progress());     // checks isCancelled(), breathes
//         run.end();
//         say(QStringLiteral("DONE"));
//     }

#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QObject;
class QWidget;

namespace corvane {

class LongRun {
public:
    enum class Pointer { Hourglass, AsIs };

    explicit LongRun(QWidget *window, Pointer pointer = Pointer::Hourglass);
    ~LongRun();
    LongRun(const LongRun &) = delete;
    LongRun &operator=(const LongRun &) = delete;

    Progress &progress() { return m_progress; }
    // The progress's step text stands in the window's caption while the run
    // lasts (an empty step puts the caption back); the caption comes back
    // when it ends. The text changes where events run, once a time slice,
    // however often the run changes its step.
    void showInCaption();
    // The same in a label of the window.
    void showInLabel(QLabel *label);
    // A control of the blocked window that still takes input while the run
    // lasts: the run's own Stop button.
    void allowInput(QWidget *control);
    // Ends the run now: input and the pointer come back, so do the caption
    // or label the progress was shown in.
    void end();
    // Ends the run as a walk does when its loop is done: when the user
    // stopped it, says how many rows were changed and kept (the message
    // box then shows the normal pointer) and returns true.
    bool finish(long long rowsChanged);

    // True while a run is going on.
    static bool running();
    // The run going on, if any (its progress is where a Stop goes).
    static LongRun *current();
    // When a run is going on: says message and returns true (the caller
    // must not start). The default message is the grid commands' own.
    static bool refuse(const QString &message = defaultRefusal());
    static QString defaultRefusal(); // "Please wait: a change of the search results is still running."
    // True when a user input event for obj is dropped now.
    static bool blocks(QObject *obj, QEvent::Type type);

private:
    void restoreDisplay();
    // The progress's step stands in the caption or label, saved its text before.
    void showIn(const QString &saved);
    void putText(const QString &text);
    Progress m_progress;
    std::unique_ptr<Hourglass> m_hourglass;
    QPointer<QWidget> m_window;
    std::unique_ptr<QObject> m_filter;
    QPointer<QWidget> m_captionOf;
    QPointer<QLabel> m_label;
    QString m_savedText;
    QList<QPointer<QWidget>> m_allowed;
    bool m_ended = false;
    LongRun *m_outer = nullptr;
};

} // namespace corvane
