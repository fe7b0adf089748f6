// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/LongRun.h"

#include "support/TestEnvironment.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

// Checks that while a LongRun object lives, clicks on the window do nothing, except on a button it
// was told to let through. The inner block ends the run by scope alone, so the click after it
// meets the window in its normal state.
TEST(LongRun, BlocksTheWindowsInputButItsStopButton)
{
    QMainWindow window;
    auto *body = new QWidget(&window);
    auto *layout = new QVBoxLayout(body);
    auto *go = new QPushButton("Go", body);
    auto *stop = new QPushButton("STOP", body);
    layout->addWidget(go);
    layout->addWidget(stop);
    window.setCentralWidget(body);
    window.show();
    int goClicks = 0;
    int stopClicks = 0;
    QObject::connect(go, &QPushButton::clicked, [&] { ++goClicks; });
    QObject::connect(stop, &QPushButton::clicked, [&] { ++stopClicks; });

    {
        LongRun run(&window, LongRun::Pointer::AsIs);
        // The exemption is for this one widget: go sits beside it in the same layout and stays
        // blocked.
        run.allowInput(stop);
        QTest::mouseClick(go, Qt::LeftButton);
        QTest::mouseClick(stop, Qt::LeftButton);
        EXPECT_EQ(goClicks, 0);
        EXPECT_EQ(stopClicks, 1);
    }
    // Once the run is over, every control takes input again.
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(goClicks, 1);
}
