// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: writes the demo catalogue and its category order file into the
// folder given (the executable's folder), leaving existing files alone.
#include "app/DemoCatalogue.h"
#include "platform/core/Error.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedemo <folder>\n");
        return 2;
    }
    try {
        corvane::demo::writeDemoCatalogue(QString::fromLocal8Bit(argv[1]));
    } catch (const corvane::Error &e) {
        std::fprintf(stderr, "makedemo: %s (%d)\n", qPrintable(e.description()), e.number());
        return 1;
    }
    return 0;
}
