// myslebor-bank: builds, exports and checks the question bank.
//   myslebor-bank build SRC_DIR DB_DIR [--keep-existing]
//   myslebor-bank export DB_DIR OUT_DIR
//   myslebor-bank check DB_DIR

#include "bank/integrity.h"
#include "bank/schema.h"
#include "bank/source.h"

#include "toolkit/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

int usage()
{
    err() << "usage:\n"
             "  myslebor-bank build SRC_DIR DB_DIR [--keep-existing]\n"
             "  myslebor-bank export DB_DIR OUT_DIR\n"
             "  myslebor-bank check DB_DIR\n";
    return 2;
}

QString dbFile(const QString &dir, int level)
{
    return QDir(dir).filePath(bank::bankDef(level).file);
}

// Builds every level into temporary files first; only when all succeed are
// they moved into place, so a bad source writes nothing.
int build(const QString &src, const QString &dbDir, bool keepExisting)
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
        for (int level : levels) {
            const QString path = QDir(src).filePath(bank::sourceName(level));
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw toolkit::Error(QStringLiteral("%1: не удаётся открыть").arg(path));
            const QString temp = dbFile(dbDir, level) + QStringLiteral(".new");
            temps << temp;
            bank::buildFromSource(f.readAll(), path, level, temp);
        }
    } catch (const toolkit::Error &e) {
        for (const QString &t : temps)
            QFile::remove(t);
        err() << e.text() << "\n";
        return 1;
    }
    for (int i = 0; i < levels.size(); ++i) {
        const QString target = dbFile(dbDir, levels[i]);
        QFile::remove(target);
        if (!QFile::rename(temps[i], target)) {
            err() << "cannot write " << target << "\n";
            return 1;
        }
        out() << target << "\n";
    }
    return 0;
}

int exportBanks(const QString &dbDir, const QString &outDir)
{
    QDir().mkpath(outDir);
    for (int level = 1; level <= 4; ++level) {
        const QString db = dbFile(dbDir, level);
        if (!QFile::exists(db))
            continue;
        try {
            const QByteArray json = bank::exportToSource(db, level);
            QSaveFile f(QDir(outDir).filePath(bank::sourceName(level)));
            if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit())
                throw toolkit::Error(QStringLiteral("%1: не удаётся записать").arg(f.fileName()));
        } catch (const toolkit::Error &e) {
            err() << e.text() << "\n";
            return 1;
        }
    }
    return 0;
}

int check(const QString &dbDir)
{
    int bad = 0;
    for (int level = 1; level <= 4; ++level) {
        const QString db = dbFile(dbDir, level);
        const QStringList defects = bank::checkBankFile(db, level);
        if (defects.isEmpty()) {
            out() << bank::bankDef(level).file << ": в порядке\n";
            continue;
        }
        ++bad;
        out() << bank::bankDef(level).file << ": найдены ошибки:\n";
        for (const QString &d : defects)
            out() << "  " << d << "\n";
    }
    return bad ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 3 && args[0] == QLatin1String("build") && args.size() <= 4) {
        const bool keep = args.size() == 4 && args[3] == QLatin1String("--keep-existing");
        if (args.size() == 4 && !keep)
            return usage();
        return build(args[1], args[2], keep);
    }
    if (args.size() == 3 && args[0] == QLatin1String("export"))
        return exportBanks(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("check"))
        return check(args[1]);
    return usage();
}
