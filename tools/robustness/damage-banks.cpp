// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged copies of the bank files, run through the bank tool and the start
// of a game: every input must end in a sound bank or a clear error, never a
// crash or a hang, never "в порядке" for a file SQLite calls corrupt, and a
// failed run never changes the banks that were there.
//   damage-banks COUNT [SEED]
// Inputs, in turn: an Access file (import-mdb --overwrite over good banks),
// an SQLite bank (check, export, start of a game), a JSON source (build over
// good banks). Damage: flipped bits, a cut, a zeroed 4096-byte page, and for
// sources also characters put in or taken out. The same seed gives the same
// inputs.

#include "bank/integrity.h"
#include "bank/schema.h"
#include "bank/source.h"
#include "bank/store.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>

namespace {

QTextStream out(stdout);

const QString tool = QStringLiteral(PROGRAM_DIR "myslebor-bank");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

struct Run {
    bool crashed = false;
    bool hung = false;
    int code = 0;
    QString out, err;
};

Run runTool(const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    Run r;
    if (!p.waitForStarted(30000))
        qFatal("cannot start %s: %s", qPrintable(tool), qPrintable(p.errorString())); // not an input's fault
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.hung = true;
        return r;
    }
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// What SQLite itself says of a file (on a copy: opening may roll a journal back).
bool sqliteCallsCorrupt(const QString &path, const QString &scratch)
{
    QFile::remove(scratch);
    QFile::copy(path, scratch);
    bool corrupt = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("judge"));
        db.setDatabaseName(scratch);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA quick_check")) && q.next())
                corrupt = q.value(0).toString() != QLatin1String("ok");
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("judge"));
    QFile::remove(scratch);
    return corrupt;
}

class Damager {
public:
    explicit Damager(quint32 seed) : m_rng(seed) {}

    int below(int n) { return int(m_rng.bounded(quint32(qMax(1, n)))); }

    QByteArray damage(QByteArray data, bool text, QString *how)
    {
        const int kind = below(text ? 5 : 3);
        if (data.isEmpty())
            return data;
        if (kind == 0) {
            const int flips = 1 + below(8);
            for (int i = 0; i < flips; ++i) {
                const int at = below(int(data.size()));
                data[at] = char(data[at] ^ (1 << below(8)));
            }
            *how = QStringLiteral("%1 bits flipped").arg(flips);
        } else if (kind == 1) {
            const int at = below(int(data.size()));
            data.truncate(at);
            *how = QStringLiteral("cut at %1").arg(at);
        } else if (kind == 2) {
            const int pages = int((data.size() + 4095) / 4096);
            const int page = below(pages);
            const int len = int(qMin<qsizetype>(4096, data.size() - qsizetype(page) * 4096));
            data.replace(page * 4096, len, QByteArray(len, '\0'));
            *how = QStringLiteral("page %1 zeroed").arg(page);
        } else if (kind == 3) {
            static const QByteArray alphabet = "{}[]\",:-.0123456789eE\\u \n\xd0\xff";
            const int at = below(int(data.size()));
            data.insert(at, alphabet[below(int(alphabet.size()))]);
            *how = QStringLiteral("character put in at %1").arg(at);
        } else {
            const int at = below(int(data.size()));
            data.remove(at, 1 + below(3));
            *how = QStringLiteral("characters taken out at %1").arg(at);
        }
        return data;
    }

private:
    QRandomGenerator m_rng;
};

QStringList leftovers(const QString &folder)
{
    QStringList found;
    for (const QString &f : QDir(folder).entryList(QDir::Files))
        if (f.endsWith(QLatin1String(".import")) || f.endsWith(QLatin1String(".new")) || f.contains(QLatin1String("-journal"))
            || f.contains(QLatin1String("-wal")))
            found << f;
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        QTextStream(stderr) << "usage: damage-banks COUNT [SEED]\n";
        return 2;
    }
    const int count = args[1].toInt();
    const quint32 seed = args.size() == 3 ? args[2].toUInt() : 20261216u;
    QTemporaryDir tmp;
    const QString good = tmp.filePath(QStringLiteral("good"));
    if (runTool({QStringLiteral("build"), QStringLiteral(SOURCE_DIR "assets/bank"), good}).code != 0)
        qFatal("cannot build the shipped banks");
    QByteArray goodBank[5], mdb[5], source[5];
    for (int level = 1; level <= 4; ++level) {
        goodBank[level] = readAll(QDir(good).filePath(bank::bankDef(level).file));
        mdb[level] = readAll(QStringLiteral(SOURCE_DIR "tests/fixtures/mdb/db%1.mdb").arg(level));
        source[level] = readAll(QStringLiteral(SOURCE_DIR "assets/bank/") + bank::sourceName(level));
    }
    auto freshBanks = [&](const QString &folder) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (int level = 1; level <= 4; ++level)
            writeAll(QDir(folder).filePath(bank::bankDef(level).file), goodBank[level]);
    };
    auto banksUnchanged = [&](const QString &folder) {
        for (int level = 1; level <= 4; ++level)
            if (readAll(QDir(folder).filePath(bank::bankDef(level).file)) != goodBank[level])
                return false;
        return true;
    };

    Damager damager(seed);
    std::map<QString, int> outcomes;
    QStringList failures;
    QElapsedTimer clock;
    clock.start();
    const QString banks = tmp.filePath(QStringLiteral("banks"));
    const QString scratch = tmp.filePath(QStringLiteral("scratch.sqlite"));
    for (int i = 0; i < count; ++i) {
        const int what = i % 3;
        const int level = 1 + damager.below(4);
        QString how;
        auto fail = [&](const QString &why) {
            failures << QStringLiteral("input %1 (%2, level %3, %4): %5")
                            .arg(i).arg(QStringList{"mdb", "sqlite", "json"}[what]).arg(level).arg(how, why);
        };
        auto crashedOrHung = [&](const Run &r, const char *step) {
            if (r.crashed || r.hung)
                fail(QStringLiteral("%1 %2").arg(QLatin1String(step), r.hung ? QStringLiteral("hung") : QStringLiteral("crashed")));
            return r.crashed || r.hung;
        };
        freshBanks(banks);
        if (what == 0) {
            const QString old = tmp.filePath(QStringLiteral("old"));
            QDir(old).removeRecursively();
            QDir().mkpath(old);
            writeAll(QDir(old).filePath(QStringLiteral("db%1.mdb").arg(level)), damager.damage(mdb[level], false, &how));
            const Run r = runTool({QStringLiteral("import-mdb"), old, banks, QStringLiteral("--overwrite")});
            if (crashedOrHung(r, "import-mdb"))
                continue;
            if (r.code == 1) {
                ++outcomes[QStringLiteral("import-mdb refused")];
                if (r.err.trimmed().isEmpty())
                    fail(QStringLiteral("import-mdb failed without a word"));
                if (!banksUnchanged(banks))
                    fail(QStringLiteral("a failed import changed the banks"));
            } else if (r.code == 0 || r.code == 3) {
                ++outcomes[r.code == 0 ? QStringLiteral("import-mdb sound") : QStringLiteral("import-mdb with defects listed")];
                const QStringList defects = bank::checkBankFile(QDir(banks).filePath(bank::bankDef(level).file), level);
                if (r.code == 0 && !defects.isEmpty())
                    fail(QStringLiteral("imported as sound, but: %1").arg(defects.first()));
            } else {
                fail(QStringLiteral("import-mdb exit %1").arg(r.code));
            }
            if (!leftovers(banks).isEmpty())
                fail(QStringLiteral("left behind: %1").arg(leftovers(banks).join(QLatin1Char(' '))));
        } else if (what == 1) {
            const QString file = QDir(banks).filePath(bank::bankDef(level).file);
            writeAll(file, damager.damage(goodBank[level], false, &how));
            const bool corrupt = sqliteCallsCorrupt(file, scratch);
            const Run check = runTool({QStringLiteral("check"), banks});
            if (crashedOrHung(check, "check"))
                continue;
            const bool saidSound = check.out.contains(bank::bankDef(level).file + QStringLiteral(": в порядке"));
            ++outcomes[corrupt ? QStringLiteral("sqlite corrupt") : saidSound ? QStringLiteral("sqlite sound") : QStringLiteral("sqlite defects")];
            if (corrupt && saidSound)
                fail(QStringLiteral("check says \"в порядке\" for a file SQLite calls corrupt"));
            if (saidSound != (check.code == 0))
                fail(QStringLiteral("check exit %1 beside its words").arg(check.code));
            const Run exported = runTool({QStringLiteral("export"), banks, tmp.filePath(QStringLiteral("exported"))});
            if (crashedOrHung(exported, "export"))
                continue;
            if (exported.code == 0 && !saidSound)
                fail(QStringLiteral("export wrote a bank that check refused"));
            if (exported.code != 0 && exported.err.trimmed().isEmpty())
                fail(QStringLiteral("export failed without a word"));
            // the start of a game: the screen's check before the first question
            try {
                bank::BankTables t(QStringLiteral("ADOConnection1"), level);
                t.open(file);
                const QStringList defects = bank::checkBank(t.connection().database(), level, bank::Purpose::Play);
                if (corrupt && defects.isEmpty())
                    fail(QStringLiteral("a game would start on a file SQLite calls corrupt"));
                if (defects.isEmpty())
                    t("table1").recordCount();
                t.close();
            } catch (const toolkit::Error &e) {
                if (e.text().trimmed().isEmpty())
                    fail(QStringLiteral("the game start failed without a word"));
            }
        } else {
            const QString src = tmp.filePath(QStringLiteral("src"));
            QDir(src).removeRecursively();
            QDir().mkpath(src);
            for (int l = 1; l <= 4; ++l)
                writeAll(QDir(src).filePath(bank::sourceName(l)), l == level ? damager.damage(source[l], true, &how) : source[l]);
            const Run r = runTool({QStringLiteral("build"), src, banks});
            if (crashedOrHung(r, "build"))
                continue;
            if (r.code == 0) {
                ++outcomes[QStringLiteral("json built")];
                for (int l = 1; l <= 4; ++l) {
                    const QStringList defects = bank::checkBankFile(QDir(banks).filePath(bank::bankDef(l).file), l);
                    if (!defects.isEmpty())
                        fail(QStringLiteral("built, but: %1").arg(defects.first()));
                }
            } else {
                ++outcomes[QStringLiteral("json refused")];
                if (r.err.trimmed().isEmpty())
                    fail(QStringLiteral("build failed without a word"));
                if (!banksUnchanged(banks))
                    fail(QStringLiteral("a failed build changed the banks"));
            }
            if (!leftovers(banks).isEmpty())
                fail(QStringLiteral("left behind: %1").arg(leftovers(banks).join(QLatin1Char(' '))));
        }
    }
    for (const auto &[name, n] : outcomes)
        out << name << ": " << n << "\n";
    for (const QString &f : failures)
        out << "FAIL " << f << "\n";
    out << "inputs: " << count << ", seed " << seed << ", " << clock.elapsed() / 1000.0 << " s\n";
    out << (count - failures.size()) << " passed, " << failures.size() << " failed\n";
    return failures.isEmpty() ? 0 : 1;
}
