// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportSave.h"

#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "reports/ReportList.h"

#include <QFileInfo>

#include <cmath>

namespace corvane::reports {

namespace {

const QString kNoNumber = QStringLiteral("#");
const QString kDeclined = QStringLiteral("none");
// Layout numbers are 16-bit, as they always were.
constexpr double kHighestNumber = 32767;

// Ties the busy state to a scope: true on entry, false on each return or exception. It keeps a
// reference, so the function must outlive it, and an empty function is simply not called. A copy
// would send a second false, hence no copying.
class Busy {
public:
    explicit Busy(const std::function<void(bool)> &f) : m_f(f)
    {
        if (m_f)
            m_f(true);
    }
    ~Busy()
    {
        if (m_f)
            m_f(false);
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    const std::function<void(bool)> &m_f;
};

// A layout's file with this extension as the layout list finds it: a layout
// listed from music_5.LAY is saved and looked for there, never beside it.
QString layoutPath(const QString &folder, const QString &dbbase, const QString &name, const QString &extension)
{
    return layoutFile(folder, QFileInfo(layoutBase(folder, dbbase, name)).fileName(), extension);
}

} // namespace

// Reads the number to use next without moving the counter on; saveAsNewLayout writes the increased
// value back.
int readLayoutCounter(const QString &path)
{
    // A catalogue without a counter file starts at 0, so its first new layout tries number 0.
    if (!textfile::exists(path))
        textfile::writeLines(path, {QStringLiteral("0")});
    const double n = std::nearbyint(val(textfile::ItemReader::fromFile(path).next()));
    // The next number must fit as well.
    if (n + 1 > kHighestNumber || n < -kHighestNumber - 1)
        throw runtimeError(err::Overflow);
    // A counter below zero would name files the layout list never shows.
    return n < 0 ? 0 : int(n);
}

QString designerCaption(const QString &description)
{
    return QStringLiteral("Create/Edit/Print Reports    ") + description;
}

// The state is held by reference and must outlive the saver; the folder and both functions are the
// saver's own.
ReportSaver::ReportSaver(QString folder, const AppState &st, std::function<LayoutSnapshot()> snapshot,
                         std::function<void(bool)> busy)
    : m_folder(std::move(folder)), m_st(st), m_snapshot(std::move(snapshot)), m_busy(std::move(busy))
{
}

bool ReportSaver::saveLayoutChanges(LayoutNames &names)
{
    // The shared name wins and the label is only the fallback. This test stands before Busy, so a
    // refusal never switches the designer to busy.
    const QString name = names.reportname.isEmpty() ? names.lblItem : names.reportname;
    if (name.isEmpty() || name == kNoNumber) {
        say(QStringLiteral("Click SAVE as new layout button first"));
        return false;
    }
    Busy busy(m_busy);
    // An empty answer asks again; only a description or the word none leaves the loop.
    for (;;) {
        names.reportdesc = services().dialogs->inputBox(
            QStringLiteral("Enter a new description or press <ENTER> to keep the same description below"),
            QStringLiteral("Description"), names.reportdesc);
        if (names.reportdesc == kDeclined) {
            say(QStringLiteral("NOT SAVED"));
            return false;
        }
        if (!names.reportdesc.isEmpty())
            break;
        say(QStringLiteral("NO DESCRIPTION ENTERED     IF YOU DONT WANT TO SAVE THIS TYPE none AT THE NEXT BOX"));
    }
    names.caption = designerCaption(names.reportdesc);
    if (names.show)
        names.show(names);

    // Read after the prompt, so the files get the designer's state at the time of writing. It
    // stands outside the try: an error here goes to the caller, which saveAsNewLayout reports with
    // its own message.
    const LayoutSnapshot snap = m_snapshot();
    try {
        textfile::writeLines(layoutPath(m_folder, m_st.dbbase, name, QStringLiteral(".grd")),
                             columnFileLines(snap.rowHeight, snap.columns, m_st));
        // Written last. saveAsNewLayout takes a number as used when its .lay exists, so a save
        // that fails on the .grd does not mark the number as used.
        textfile::writeLines(layoutPath(m_folder, m_st.dbbase, name, QStringLiteral(".lay")),
                             layoutFileLines(names.reportdesc, snap.design, snap.query));
    } catch (...) {
        const Error e = currentError();
        // The column files are built whole before writing: a failure always
        // comes after the last column.
        say(QStringLiteral("program error FRMCREP.CMDSAVETHIS.click ") + e.description() + QStringLiteral(" y=")
            + blankLed(int(snap.columns.size())));
        return false;
    }
    return true;
}

// Finds a free number by moving the counter on until no .lay carries it, then hands over to
// saveLayoutChanges for the description and the files.
void ReportSaver::saveAsNewLayout(LayoutNames &names)
{
    const QString counter = counterPath(m_folder, m_st.dbbase);
    // Holds the step reached, which the error message shows after "line=".
    Step at;
    try {
        for (;;) {
            at = 10;
            const int n = readLayoutCounter(counter);
            // Moved on before the number is tried, so that the continue below reads a new one.
            // With the counter at 7 and 7.lay present, 8 is written, 7 is rejected, then 9 is
            // written and 8 is used. A declined or failed save still uses up its number.
            textfile::writeLines(counter, {blankLed(n + 1)});
            // Cleared so that the prompt does not offer the previous layout's description. The new
            // name must be set before saveLayoutChanges, which writes under it.
            names.reportdesc.clear();
            names.reportname = QString::number(n);
            names.lblItem = names.reportname;
            if (names.show)
                names.show(names);
            at = 15;
            // The loop ends at a free number, or with the overflow error once the counter reaches
            // its limit.
            if (textfile::exists(layoutPath(m_folder, m_st.dbbase, names.reportname, QStringLiteral(".lay"))))
                continue;
            at = 20;
            // When it returns false, saveLayoutChanges has already told the user why, so nothing
            // is added here.
            if (saveLayoutChanges(names))
                say(QStringLiteral("saved new report"));
            return;
        }
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("PROGRAM error    in FRMCREP.CMDSAVE.CLICK  ") + e.description() + QStringLiteral("  err=")
            + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl()));
    }
}

} // namespace corvane::reports
