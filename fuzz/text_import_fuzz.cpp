// SPDX-License-Identifier: GPL-3.0-or-later
// Delimited text as the text import wizard reads it: the first lines of
// the file, the fields of its sample line (quoted fields among them), the
// field list and sample values, and the values of every line as the final
// import takes them and converts them for each kind of category. The first
// byte of an input chooses the delimiter.
#include "FuzzSupport.h"

#include "importers/TextImportFile.h"
#include "importers/TextImportRun.h"
#include "platform/core/Error.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/db/FieldValues.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A value as each kind of category takes it, as the run stores it.
void importValue(const QString &text)
{
    static const int kinds[] = {dao::dbText, dao::dbMemo,     dao::dbBoolean, dao::dbByte,   dao::dbInteger,
                                dao::dbLong, dao::dbCurrency, dao::dbSingle,  dao::dbDouble, dao::dbDate};
    for (int kind : kinds) {
        for (bool zeroLength : {false, true}) {
            dao::FieldInfo f;
            f.type = kind;
            f.size = kind == dao::dbText ? 5 : 0;
            f.allowZeroLength = zeroLength;
            try {
                const std::optional<QVariant> v = corvane::importers::importedValue(f, text);
                if (v)
                    (void)dao::detail::toStorage(f, *v);
            } catch (const corvane::Error &) {
            }
        }
    }
}

} // namespace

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
                importValue(storedText(f));
            }
        }
    } catch (const corvane::Error &) {
    }
    return 0;
}
