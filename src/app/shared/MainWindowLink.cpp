// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/MainWindowLink.h"

#include "platform/core/Error.h"

namespace corvane {

namespace {

// Keeps the registered pair of functions in one function-local static, empty until
// setMainWindowProvider fills it. mainWindow() throws when load is unset or gives null, while
// loadedMainWindow() then returns nullptr and showMainWindow() does nothing.
MainWindowProvider &provider()
{
    static MainWindowProvider p;
    return p;
}

} // namespace

void setMainWindowProvider(MainWindowProvider p)
{
    provider() = std::move(p);
}

MainWindowLink &mainWindow()
{
    MainWindowLink *main = provider().load ? provider().load() : nullptr;
    if (!main)
        throw runtimeError(err::ObjectVariableNotSet);
    return *main;
}

MainWindowLink *loadedMainWindow()
{
    return provider().find ? provider().find() : nullptr;
}

void showMainWindow()
{
    if (MainWindowLink *main = provider().load ? provider().load() : nullptr)
        main->showWindow();
}

} // namespace corvane
