// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text of a record's value: the one conversion every part of the
// program uses, in the form each reader of the text needs. Null (an invalid
// or null value) is always the empty text; texts stay as they are.

#include <QString>
#include <QVariant>

namespace corvane {

enum class ValueFormat {
    // As the program's procedures read a value (the mass corrections and
    // the value changes): yes/no as "True"/"False", dates in the user's
    // short date pattern with the long time when not midnight, numbers in
    // their shortest form.
    Program,
    // As the result grid shows a cell: yes/no as "True"/"False", dates as
    // MM/dd/yyyy with hh:mm:ss when not midnight, whole numbers without
    // decimals, other numbers with up to 15 digits, binary data in hex.
    Grid,
    // As the engine turns a value into the text a Text field stores:
    // yes/no as "True"/"False", dates as M/d/yyyy with h:mm:ss AM/PM when
    // not midnight, numbers with up to 15 digits.
    Stored,
};

QString valueText(const QVariant &value, ValueFormat format);

// Null as a record's value: a value that is not there or is null.
inline bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// A value of one of the number types (yes/no among them), not a text.
bool isNumberValue(const QVariant &value);

} // namespace corvane
