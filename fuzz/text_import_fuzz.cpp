// SPDX-License-Identifier: GPL-3.0-or-later
// Delimited text as the text import wizard reads it: the first lines of
// the file, the fields of its sample line (quoted fields among them), the
// field list and sample values, and the values of every line as the final
// import takes them. The first byte of an input chooses the delimiter.
#include "FuzzSupport.h"

#include "importers/TextImportFile.h"
#include "platform/core/Error.h"
#include "platform/core/TextFile.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace corvane::importers;
    if (size == 0)
        return 0;
    static const char delimiters[] = {'|', ',', '\t', ';', '"', ' '};
    const QChar delim = QLatin1Char(delimiters[data[0] % sizeof(delimiters)]);
    const QString path = fuzzing::scratchFile(QStringLiteral("in.txt"), fuzzing::bytes(data + 1, size - 1));
    try {
        const QStringList first = readFirstLines(path, 10);
        const QString sample = first.isEmpty() ? QString() : first.last();
        (void)delimiterOf(sample);
        const int count = int(std::min<qsizetype>(fieldCount(sample, delim), kMaxTextImportFields));
        if (fieldList(sample, delim, count).size() != count + 1)
            std::abort();
        for (int s = 0; s <= count; ++s)
            (void)sampleValues(first, delim, count, s);
        corvane::textfile::LineReader lines = corvane::textfile::LineReader::fromFile(path);
        while (!lines.atEnd()) {
            const QString line = lines.next();
            const QList<TextField> fields = lineFields(line, delim, count);
            if (fields.size() != count)
                std::abort();
            for (const TextField &f : fields) {
                if (f.start < 0 || f.start > line.size() || f.text.size() > line.size())
                    std::abort();
                (void)storedText(f);
            }
        }
    } catch (const corvane::Error &) {
    }
    return 0;
}
