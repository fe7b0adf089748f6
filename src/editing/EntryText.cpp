// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/EntryText.h"

#include "platform/core/DateText.h"
#include "platform/core/TextFile.h"

#include <cmath>

namespace corvane::entry {

// Supplies stateless text and number helpers: rounding, date reading, a UTF-8 check on raw bytes,
// and splitting a list into items. Dates and list items are handed to the shared datetext and
// textfile code, while rounding and the UTF-8 check are worked out here.
double roundHalfEven(double value)
{
    const double f = std::floor(value);
    const double diff = value - f;
    if (diff > 0.5)
        return f + 1.0;
    if (diff < 0.5)
        return f;
    // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. As floor rounds
    // downwards, -2.5 starts from -3, which is odd, and gives -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

std::optional<QDateTime> userDate(const QString &text, const QString &dateformat)
{
    const QString pattern = dateformat.isEmpty() ? datetext::currentShortDatePattern() : dateformat;
    return datetext::parseDateTime(trimBlanks(text), pattern);
}

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int extra = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data is invalid; this also keeps the loop below
        // inside the buffer.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong forms, values beyond Unicode and surrogates. C0 80, for example,
        // decodes to 0, which needs only one byte.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)
            || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QStringList listItems(const QString &text)
{
    QStringList items;
    textfile::ItemReader reader(text);
    while (!reader.atEnd())
        items.append(reader.next());
    return items;
}

} // namespace corvane::entry
