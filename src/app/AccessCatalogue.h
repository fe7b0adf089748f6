// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A genuine Access database made the current catalogue (users upgrading bring
// theirs). Before its categories are read the user is asked whether to
// convert it into a catalogue of ours: Yes keeps the original as a dated copy
// in the backup folder of the program folder and converts the file under the
// same name; No leaves it as it is, opened read-only for searching and
// printing, and the question is not asked again for that file in this run.
// An Access file that cannot be read (damaged) is not asked about: opening
// it then gives its message.

namespace corvane {

enum class AccessCatalogue { NotAccess, Converted, ReadOnly, Unreadable };

// Asks about the current catalogue file when it is an Access database.
AccessCatalogue offerAccessConversion();

} // namespace corvane
