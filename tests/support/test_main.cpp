// SPDX-License-Identifier: GPL-3.0-or-later
// Shared main of every test executable: a headless QApplication, then GoogleTest.
#include "platform/db/sources/AccessReader.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
#ifdef CORVANE_ACCESS_READER_PROGRAM
    // The tests run from their own folder, not beside the reader.
    if (qEnvironmentVariableIsEmpty("CORVANE_ACCESS_READER"))
        dao::sources::setAccessReaderProgram(QStringLiteral(CORVANE_ACCESS_READER_PROGRAM));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
