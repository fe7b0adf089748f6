// SPDX-License-Identifier: GPL-3.0-or-later
// Shared main of the test executables without windows: a QCoreApplication,
// then GoogleTest. What these tests reach builds without Qt Widgets.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
