// SPDX-License-Identifier: GPL-3.0-or-later
// import-mdb: the Access banks of the old Windows program moved into banks.
#include "commands.h"

#include "bank/files.h"
#include "bank/mdbimport.h"
#include "toolkit/error.h"

#include <QDir>

namespace banktool {

// import-mdb OLD_DIR [--db DB_DIR] [--overwrite]; older: import-mdb OLD_DIR [DB_DIR]
// Each of db1.mdb .. db4.mdb is imported whole or not at all; the integrity
// check then reports what a teacher should mend. Exit status: 0 all
// imported and sound, 3 imported with defects, 1 a file could not be
// imported (or none was found).
int importMdb(Arguments &a)
{
    const bool overwrite = a.flag("--overwrite");
    const std::optional<QString> banks = a.banks(1, 1);
    if (!banks)
        return mistyped();
    const QString oldDir = a[0], dbDir = *banks;
    QDir().mkpath(dbDir);
    const QStringList files = QDir(oldDir).entryList(QDir::Files);
    QString found[5];
    for (int level = 1; level <= 4; ++level) {
        const QString wanted = QStringLiteral("db%1.mdb").arg(level);
        for (const QString &f : files)
            if (f.compare(wanted, Qt::CaseInsensitive) == 0)
                found[level] = QDir(oldDir).filePath(f);
    }
    // every target is checked before any file is imported
    for (int level = 1; level <= 4; ++level)
        if (!found[level].isEmpty())
            bank::checkTarget(dbFile(dbDir, level), overwrite);
    int imported = 0, failed = 0, damaged = 0;
    for (int level = 1; level <= 4; ++level) {
        if (found[level].isEmpty())
            continue;
        const QString target = dbFile(dbDir, level);
        try {
            const bank::ImportResult r = bank::importMdb(found[level], level, target, overwrite);
            ++imported;
            out() << QDir::toNativeSeparators(found[level]) << " -> " << QDir::toNativeSeparators(target) << ": " << r.rows
                  << " строк\n";
            if (!r.defects.isEmpty()) {
                ++damaged;
                out() << "  база перенесена, но в ней есть ошибки; исправьте их, иначе уровень не начнёт игру:\n";
                for (const QString &d : r.defects)
                    out() << "    " << d << "\n";
            }
        } catch (const toolkit::Error &e) {
            ++failed;
            err() << e.text() << "\n";
        }
    }
    if (imported + failed == 0) {
        err() << "В папке " << QDir::toNativeSeparators(oldDir) << " нет файлов db1.mdb .. db4.mdb\n";
        return 1;
    }
    return failed ? 1 : damaged ? 3 : 0;
}

} // namespace banktool
