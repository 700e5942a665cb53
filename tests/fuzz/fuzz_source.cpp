// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the JSON source reader: bash tools/robustness/fuzz-bank.sh source [SECONDS]
// The first byte picks the level; the rest is the source. Any input must end
// in a bank or in an error, and an error leaves no file behind.
#include "bank/source.h"
#include "toolkit/error.h"

#include "fuzz_support.h"

#include <QFile>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = fuzzScratch("fuzz_source");
    if (size < 1)
        return 0;
    const int level = 1 + data[0] % 4;
    const QByteArray json(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    const QString db = dir + QStringLiteral("fuzz.sqlite");
    try {
        bank::buildFromSource(json, QStringLiteral("fuzz.json"), level, db);
        QFile::remove(db);
    } catch (const toolkit::Error &) {
        if (QFile::exists(db))
            abort(); // a refused source must leave nothing behind
    }
    return 0;
}
