// SPDX-License-Identifier: GPL-3.0-or-later
// The shared bank under a computer room's load: 30 players (threads, each its
// own connection) opening a level's tables and reading questions with their
// rows in a loop, and 3 editors saving questions, for some seconds; then the
// same on bank files on this machine.
//   bash tools/benchmarks/bench-server.sh [SECONDS]    (a throwaway cluster is started)
//   build/tools/bench-server CONNINFO [SECONDS] [THINK_MS]
// Prints p50 and p99 of the first opening (on the server: connecting), of
// opening again, of reading a question with its rows and of saving one, in
// milliseconds.
#include "bank/files.h"
#include "bank/questions.h"
#include "bank/schema.h"
#include "bank/serverbank.h"
#include "bank/store.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

// between two questions a player waits this long (ms); a child takes seconds
int kThink = 50;

struct Samples {
    QMutex lock;
    QList<double> connect, open, fetch, save;
    void add(QList<double> &to, const QList<double> &from)
    {
        QMutexLocker l(&lock);
        to << from;
    }
};

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[qMin(int(v.size()) - 1, int(p * v.size()))];
}

// a level's bank on the server (connection) or in a folder of files
void openBank(bank::BankTables &b, const QString &where, bool server)
{
    if (server)
        b.openServer(where);
    else
        b.open(where + bank::bankDef(b.level()).file);
}

void run(const QString &where, bool server, int seconds, const char *title)
{
    Samples s;
    std::atomic<bool> stop{false};
    std::atomic<int> errors{0};
    QList<QThread *> threads;
    for (int r = 0; r < 30; ++r)
        threads << QThread::create([&, r] {
            QList<double> connect, open, fetch;
            try {
                const int level = 1 + r % 4;
                bank::BankTables b(QStringLiteral("player%1").arg(r), level);
                QElapsedTimer t;
                int k = r;
                while (!stop) {
                    t.start();
                    openBank(b, where, server);
                    const int n = bank::questionCount(b);
                    (connect.isEmpty() ? connect : open) << t.nsecsElapsed() / 1e6;
                    for (int i = 0; i < 20 && !stop; ++i) {
                        t.start();
                        bank::readQuestion(b, 1 + (k += 7) % n, bank::Reading::AsPlayed);
                        fetch << t.nsecsElapsed() / 1e6;
                        QThread::msleep(kThink); // far quicker than any child, still not a busy loop
                    }
                }
            } catch (const toolkit::Error &e) {
                ++errors;
                std::fprintf(stderr, "player: %s\n", qPrintable(e.text()));
            }
            s.add(s.connect, connect);
            s.add(s.open, open);
            s.add(s.fetch, fetch);
        });
    for (int w = 0; w < 3; ++w)
        threads << QThread::create([&, w] {
            QList<double> save;
            try {
                bank::BankTables b(QStringLiteral("editor%1").arg(w), 1);
                openBank(b, where, server);
                const game::Question q = bank::readQuestion(b, 1);
                QElapsedTimer t;
                while (!stop) {
                    t.start();
                    b.connection().begin();
                    bank::appendQuestion(b, q);
                    b.connection().commit();
                    save << t.nsecsElapsed() / 1e6;
                    QThread::msleep(100); // a teacher types between saves
                }
            } catch (const toolkit::Error &e) {
                ++errors;
                std::fprintf(stderr, "editor: %s\n", qPrintable(e.text()));
            }
            s.add(s.save, save);
        });
    for (QThread *t : threads)
        t->start();
    QThread::sleep(seconds);
    stop = true;
    for (QThread *t : threads)
        t->wait();
    qDeleteAll(threads);
    std::printf("%-26s %8.1f %8.1f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %6lld %5lld %5lld %4d\n", title, percentile(s.connect, 0.5),
                percentile(s.connect, 0.99), percentile(s.open, 0.5), percentile(s.open, 0.99),
                percentile(s.fetch, 0.5), percentile(s.fetch, 0.99), percentile(s.save, 0.5), percentile(s.save, 0.99),
                qint64(s.fetch.size()), qint64(s.open.size()), qint64(s.save.size()), errors.load());
}

bool admin(const QString &connection, const QString &sql)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        db.setConnectOptions(connection);
        ok = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-server CONNINFO [SECONDS]\n");
        return 2;
    }
    const QString cluster = QString::fromLocal8Bit(argv[1]);
    const int seconds = argc > 2 ? atoi(argv[2]) : 10;
    if (argc > 3)
        kThink = atoi(argv[3]);
    try {
        admin(cluster, QStringLiteral("DROP DATABASE IF EXISTS myslebor_bench WITH (FORCE)"));
        if (!admin(cluster, QStringLiteral("CREATE DATABASE myslebor_bench")))
            throw toolkit::Error(QStringLiteral("cannot create the database myslebor_bench"));
        const QString server = cluster + QStringLiteral(" dbname=myslebor_bench");
        bank::initServer(server);
        bank::pushBanks(QStringLiteral(PROGRAM_DIR "db"), server, false);
        QTemporaryDir files;
        for (int level = 1; level <= 4; ++level)
            QFile::copy(QStringLiteral(PROGRAM_DIR "db/") + bank::bankDef(level).file, files.filePath(bank::bankDef(level).file));
        std::printf("30 players (a question every %d ms, the tables opened again every 20) and 3 editors "
                    "(a save every 100 ms) for %d s; milliseconds\n", kThink, seconds);
        std::printf("%-26s %8s %8s %8s %8s %8s %8s %8s %8s %6s %5s %5s %4s\n", "store", "1st p50", "1st p99", "open p50", "open p99",
                    "read p50", "read p99", "save p50", "save p99", "reads", "opens", "saves", "errs");
        run(server, true, seconds, "PostgreSQL (Unix socket)");
        run(files.path() + QLatin1Char('/'), false, seconds, "SQLite files");
        admin(cluster, QStringLiteral("DROP DATABASE IF EXISTS myslebor_bench WITH (FORCE)"));
    } catch (const toolkit::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
