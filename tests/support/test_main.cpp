// SPDX-License-Identifier: GPL-3.0-or-later
// Shared main of the test executables without windows: a QCoreApplication,
// then GoogleTest. What these tests reach builds without Qt Widgets.
#include "platform/db/sources/AccessReader.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
#ifdef CORVANE_ACCESS_READER_PROGRAM
    // The tests run from their own folder, not beside the reader.
    if (qEnvironmentVariableIsEmpty("CORVANE_ACCESS_READER"))
        dao::sources::setAccessReaderProgram(QStringLiteral(CORVANE_ACCESS_READER_PROGRAM));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
