// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestEnvironment.h"

#include "app/shared/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane::test {

namespace {

// Surrounds one test with fresh run-wide state and scripted services, and takes both away
// afterwards. The constructor installs the services before the window hook's start runs; the
// destructor runs finish while they are still in place. The hooks sit in one static for the whole
// process, so setWindowWorld() must come before the first environment that needs them. State and
// services are shared, so two environments must not overlap.
WindowWorld &windowWorld()
{
    static WindowWorld world;
    return world;
}

} // namespace

void setWindowWorld(WindowWorld world)
{
    windowWorld() = std::move(world);
}

TestEnvironment::TestEnvironment()
    : m_dialogs(std::make_shared<ScriptedDialogs>()), m_shell(std::make_shared<RecordingShell>()),
      m_clock(std::make_shared<FixedClock>()), m_end(std::make_shared<RecordingProgramEnd>()),
      m_settings(std::make_shared<MemorySettings>()), dialogs(*m_dialogs), shell(*m_shell), clock(*m_clock),
      programEnd(*m_end), settings(*m_settings)
{
    resetState();
    clock.at = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9));
    Services s;
    s.dialogs = m_dialogs;
    s.shell = m_shell;
    s.clock = m_clock;
    s.programEnd = m_end;
    s.settings = m_settings;
    s.programFolder = QDir::cleanPath(m_programDir.path());
    s.installFolder = QDir::cleanPath(m_installDir.path());
    // Only the path is composed; the subfolder itself is not created here.
    s.userFolder = QDir(m_userDir.path()).filePath(QStringLiteral("CORVANE"));
    s.shortDatePattern = QStringLiteral("M/D/YYYY");
    s.longTimePattern = QStringLiteral("h:mm:ss AP");
    installServices(s);
    if (windowWorld().start)
        windowWorld().start(*this);
}

TestEnvironment::~TestEnvironment()
{
    if (windowWorld().finish)
        windowWorld().finish(*this);
    // Comes after finish, so answers used up while windows close still count.
    dialogs.expectAllUsed();
    resetState();
    installServices(Services{});
}

QString TestEnvironment::folder() const
{
    return services().programFolder;
}

QString TestEnvironment::installFolder() const
{
    return services().installFolder;
}

QString TestEnvironment::userFolder() const
{
    return services().userFolder;
}

QString TestEnvironment::path(const QString &name) const
{
    return QDir(folder()).filePath(name);
}

void TestEnvironment::write(const QString &name, const QByteArray &bytes) const
{
    const QString p = QDir(folder()).filePath(name);
    // Lets a name such as "sub/a.txt" work without its folder being there.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write test file " << p.toStdString();
}

QByteArray TestEnvironment::read(const QString &name) const
{
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TestEnvironment::exists(const QString &name) const
{
    return QFileInfo::exists(path(name));
}

void TestEnvironment::setDatePatterns(const QString &shortDate, const QString &longTime)
{
    services().shortDatePattern = shortDate;
    services().longTimePattern = longTime;
}

bool TestEnvironment::endsProgram(const std::function<void()> &f)
{
    // The end may arrive as ProgramEnded, or f may catch that on the way; then the changed count
    // still shows it, as when ends goes from 0 to 1.
    const int before = programEnd.ends;
    try {
        f();
    } catch (const ProgramEnded &) {
        return true;
    }
    return programEnd.ends != before;
}

// Only Error is caught; other exceptions pass through to the caller.
int errorNumberOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

void TestEnvironment::processEvents()
{
    QCoreApplication::processEvents();
    // Deferred deletes are sent explicitly because processEvents() alone may leave them queued,
    // and last because the handlers just run may have asked for more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace corvane::test
