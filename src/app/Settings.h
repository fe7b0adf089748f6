// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings load and the small routines of the run-wide state module.
//
// getini runs once, from the start-up window's load. At a user's first start
// (the settings store value "Name" is empty) it takes the whole settings
// array from corvane.ini in the program folder (read item by item: a comma
// also ends an item, so a value holding a comma fills two slots) and
// writes the current catalogue's name and folder to the settings store; at
// every later start only slots 31, 32 and 99 come from the store, each read
// with the "Name" text as its default. A store that keeps nothing is
// noticed after six passes ("error accessing registry entries ").

#include <QString>

namespace corvane {

void getini();

// The user's short date pattern ("DD/MM/YYYY" when the system gives none).
QString GetDateFormat();

// Makes name the current catalogue file: dbfile = name, and dbbase = the
// text before the first ".mdb" (letter case counts); dbbase keeps its value
// when the name holds no ".mdb".
void setDbfile(const QString &name);

} // namespace corvane
