// SPDX-License-Identifier: GPL-3.0-or-later
// build and export: the banks from their JSON sources and back.
#include "commands.h"

#include "bank/explanations.h"
#include "bank/files.h"
#include "bank/source.h"
#include "bank/upgrade.h"
#include "toolkit/error.h"
#include "toolkit/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace banktool {

namespace {

// Builds every level into temporary files first; only when all succeed are
// they moved into place, so a bad source writes nothing. Every target is
// checked before any is replaced.
int buildBanks(const QString &src, const QString &dbDir, bool keepExisting, bool shipped)
{
    QDir().mkpath(dbDir);
    QList<int> levels;
    for (int level = 1; level <= 4; ++level) {
        if (keepExisting && QFile::exists(dbFile(dbDir, level)))
            continue; // a teacher's questions are never overwritten
        levels << level;
    }
    QStringList temps;
    try {
        for (int level : levels)
            bank::checkTarget(dbFile(dbDir, level), true);
        for (int level : levels) {
            const QString path = QDir(src).filePath(bank::sourceName(level));
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw toolkit::Error(QStringLiteral("%1: не удаётся открыть").arg(path));
            const QString temp = dbFile(dbDir, level) + QStringLiteral(".new");
            temps << temp;
            bank::removeBankFile(temp);
            // the structured clues of the level's grid puzzles, when the sources have them
            const QString cluePath = QDir(src).filePath(bank::clueSourceName(level));
            QByteArray clues;
            if (QFile::exists(cluePath)) {
                QFile c(cluePath);
                if (!c.open(QIODevice::ReadOnly))
                    throw toolkit::Error(QStringLiteral("%1: не удаётся открыть").arg(cluePath));
                clues = c.readAll();
            }
            // the hints and explanations of Level 1's and Прозорлин's questions, when the sources have them
            const QString explanationPath = QDir(src).filePath(bank::explanationSourceName());
            QByteArray explanations;
            if (bank::keepsExplanations(level) && QFile::exists(explanationPath)) {
                QFile e(explanationPath);
                if (!e.open(QIODevice::ReadOnly))
                    throw toolkit::Error(QStringLiteral("%1: не удаётся открыть").arg(explanationPath));
                explanations = e.readAll();
            }
            bank::buildFromSource(f.readAll(), path, level, temp, clues, cluePath, explanations, explanationPath);
            if (shipped)
                bank::recordAsShipped(temp, level, QStringLiteral(MYSLEBOR_VERSION));
        }
        for (int i = 0; i < levels.size(); ++i) {
            const QString target = dbFile(dbDir, levels[i]);
            bank::replaceBankFile(temps[i], target);
            out() << target << "\n";
        }
    } catch (const toolkit::Error &) {
        for (const QString &t : temps)
            bank::removeBankFile(t);
        throw;
    }
    return 0;
}

} // namespace

// build SRC_DIR [--db DB_DIR] [--keep-existing] [--shipped]; older: build SRC_DIR [DB_DIR]
int build(Arguments &a)
{
    const bool keep = a.flag("--keep-existing");
    const bool shipped = a.flag("--shipped");
    const std::optional<QString> dbDir = a.banks(1, 1);
    if (!dbDir)
        return mistyped();
    return buildBanks(a[0], *dbDir, keep, shipped);
}

// export OUT_DIR [--db DB_DIR]; older: export [DB_DIR] OUT_DIR
int exportBanks(Arguments &a)
{
    const std::optional<QString> dbDir = a.banks(1, 0);
    if (!dbDir)
        return mistyped();
    const QString outDir = a[0];
    QDir().mkpath(outDir);
    for (int level = 1; level <= 4; ++level) {
        const QString db = dbFile(*dbDir, level);
        if (!QFile::exists(db))
            continue;
        const QByteArray json = bank::exportToSource(db, level);
        toolkit::saveFile(QDir(outDir).filePath(bank::sourceName(level)), json);
        const QByteArray clues = bank::exportClues(db, level);
        const QString cluePath = QDir(outDir).filePath(bank::clueSourceName(level));
        if (!clues.isEmpty()) {
            QDir().mkpath(QFileInfo(cluePath).path());
            toolkit::saveFile(cluePath, clues);
        } else if (QFile::exists(cluePath) && !QFile::remove(cluePath)) {
            throw toolkit::Error(QStringLiteral("%1: старый файл условий не удаляется").arg(cluePath));
        }
    }
    // the hints and explanations of Level 1 and Прозорлин in one file
    QMap<int, QList<bank::ExplanationEntry>> explanations;
    bool any = false;
    for (int level : {1, 4}) {
        const QString db = dbFile(*dbDir, level);
        if (QFile::exists(db))
            explanations[level] = bank::explanationEntries(db, level);
        any = any || !explanations[level].isEmpty();
    }
    const QString explanationPath = QDir(outDir).filePath(bank::explanationSourceName());
    if (any)
        toolkit::saveFile(explanationPath, bank::explanationFileText(explanations));
    else if (QFile::exists(explanationPath) && !QFile::remove(explanationPath))
        throw toolkit::Error(QStringLiteral("%1: старый файл пояснений не удаляется").arg(explanationPath));
    return 0;
}

} // namespace banktool
