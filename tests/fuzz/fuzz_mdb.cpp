// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the Access import: bash tools/robustness/fuzz-bank.sh mdb [SECONDS]
// The first byte picks the level; the rest is the Access file. Any input
// must end in a bank or in an error naming the file, never in a crash.
#include "bank/mdbimport.h"
#include "toolkit/error.h"

#include "fuzz_support.h"

#include <QFile>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = fuzzScratch("fuzz_mdb");
    if (size < 1)
        return 0;
    const int level = 1 + data[0] % 4;
    const QString mdb = dir + QStringLiteral("fuzz.mdb");
    const QString db = dir + QStringLiteral("fuzz.sqlite");
    {
        QFile f(mdb);
        if (!f.open(QIODevice::WriteOnly))
            abort();
        f.write(reinterpret_cast<const char *>(data + 1), static_cast<qint64>(size - 1));
    }
    try {
        bank::importMdb(mdb, level, db, true);
    } catch (const toolkit::Error &e) {
        if (e.text().isEmpty())
            abort();
    }
    QFile::remove(db);
    return 0;
}
