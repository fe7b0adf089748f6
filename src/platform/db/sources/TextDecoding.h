// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decoding of the byte texts outside sources hold: Windows code pages (the
// text of Jet 3 databases and dBASE tables) and text files that are UTF-8
// when valid, Windows-1252 otherwise. No dependency on the machine's locale.

#include "platform/core/TextFile.h"

#include <QByteArray>
#include <QString>

namespace dao::sources {

// Windows-1252 bytes to text (0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code
// page leaves unassigned, map to the control characters of the same number):
// the program's one decoder of text files.
using corvane::textfile::fromWindows1252;

// iconv name of a Windows code page as a Jet 3 header records it; an unknown
// or absent code page (0) gives Windows-1252.
const char *charsetForCodePage(int codePage);

// Text of a code page; falls back to Windows-1252 when the system cannot
// convert that code page.
QString decodeCodePage(const QByteArray &bytes, int codePage);

// A text file's bytes: UTF-8 (a leading byte-order mark dropped) when they
// are valid UTF-8, else Windows-1252, as every text file of the program.
inline QString decodeTextFile(const QByteArray &bytes)
{
    return corvane::textfile::decode(bytes);
}

} // namespace dao::sources

namespace dao::sources {

// Text as an Access database stores it: Jet 3 bytes in the file's code page;
// Jet 4 UCS-2 little-endian, or its compressed form (a 0xFF 0xFE mark, then
// runs of one-byte Latin-1 characters and two-byte characters, each zero
// byte switching between the two).
QString decodeJetText(const QByteArray &bytes, bool jet3, int codePage);

} // namespace dao::sources
