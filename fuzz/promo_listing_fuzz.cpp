// SPDX-License-Identifier: GPL-3.0-or-later
// Promo Only listings: the release entries read from a listing, in both
// layouts, and for each line the tests and the columns the import run makes
// of it and the song values taken from them.
#include "FuzzSupport.h"

#include "import/PromoOnlyListing.h"
#include "platform/core/Error.h"
#include "platform/core/TextFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace corvane;
    const QString text = textfile::decode(fuzzing::bytes(data, size));
    for (const bool dvd : {false, true}) {
        QStringList entries;
        try {
            promoonly::ListingReader reader(dvd);
            Step at;
            promoonly::readListing(text, reader, at, [&](const QString &e) { entries << e; });
        } catch (const Error &) {
        }
        entries << QStringLiteral("C-RADIO-2008-02-05") << QStringLiteral("short");
        textfile::LineReader lines(text);
        QStringList columns;
        for (int n = 0; !lines.atEnd() && n < 200; ++n) {
            const QString line = lines.next();
            for (const QString &entry : std::as_const(entries)) {
                try {
                    const promoonly::Release release = promoonly::releaseOf(entry);
                    (void)promoonly::belongsTo(line, dvd, release);
                    (void)promoonly::shortIdOf(entry);
                } catch (const Error &) {
                }
            }
            try {
                if (promoonly::splitColumns(line, dvd, columns)) {
                    (void)promoonly::trackOf(columns[1]);
                    (void)promoonly::yearOf(columns[2]);
                    (void)promoonly::artistOf(columns[5], true);
                }
            } catch (const Error &) {
            }
        }
    }
    return 0;
}
