// SPDX-License-Identifier: GPL-3.0-or-later
// The shared bank under a school's load: N players (threads, each its own
// connection, as each computer holds one) and M editors, for some seconds.
// The players open their level all at once, as a room does when the lesson
// starts, read a question every THINK_MS and open the level again every 20
// questions; the editors save a question every 100 ms.
//   bash tools/benchmarks/bench-server.sh [SECONDS] [THINK_MS]   (a throwaway cluster and a PgBouncer before it;
//                                                                  30/100/300 players with 3/5/10 editors, straight and pooled)
//   build/tools/bench-server CONNINFO --players N --editors M [--pooler HOST:PORT] [--seconds S] [--think MS] [--files]
// CONNINFO is an administrator's connection to the cluster (a database
// myslebor_bench is made there); with --pooler the players and editors
// connect through that PgBouncer instead (host a folder for its Unix socket,
// or an address). --files runs the same on bank files of this machine.
// Prints p50 and p99 in milliseconds of connecting (the level opened: the
// connection, its tables and the first question), of reading a question with
// its rows, of saving one, and the number of errors.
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
#include <cstring>

namespace {

struct Options {
    int players = 30, editors = 3, seconds = 10, think = 50;
    QString pooler;
    bool files = false;
};

struct Samples {
    QMutex lock;
    QList<double> connect, fetch, save;
    QStringList errors;
    void add(QList<double> &to, const QList<double> &from)
    {
        QMutexLocker l(&lock);
        to << from;
    }
    void error(const QString &e)
    {
        QMutexLocker l(&lock);
        errors << e;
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

void run(const QString &where, bool server, const Options &o, const char *title)
{
    Samples s;
    std::atomic<bool> stop{false};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    const int everyone = o.players + o.editors;
    auto start = [&] {
        ++ready;
        while (!go)
            QThread::usleep(200);
    };
    QList<QThread *> threads;
    for (int r = 0; r < o.players; ++r)
        threads << QThread::create([&, r] {
            QList<double> connect, fetch;
            start();
            const int level = 1 + r % 4;
            bank::BankTables b(QStringLiteral("player%1").arg(r), level);
            QElapsedTimer t;
            int k = r;
            while (!stop) {
                try {
                    t.start();
                    openBank(b, where, server);
                    const int n = bank::questionCount(b);
                    bank::readQuestion(b, 1 + (k += 7) % n, bank::Reading::AsPlayed);
                    connect << t.nsecsElapsed() / 1e6;
                    for (int i = 0; i < 20 && !stop; ++i) {
                        QThread::msleep(o.think);
                        t.start();
                        bank::readQuestion(b, 1 + (k += 7) % n, bank::Reading::AsPlayed);
                        fetch << t.nsecsElapsed() / 1e6;
                    }
                } catch (const toolkit::Error &e) {
                    s.error(QStringLiteral("player: ") + e.text());
                    QThread::msleep(o.think);
                }
            }
            s.add(s.connect, connect);
            s.add(s.fetch, fetch);
        });
    for (int w = 0; w < o.editors; ++w)
        threads << QThread::create([&, w] {
            QList<double> save;
            start();
            try {
                bank::BankTables b(QStringLiteral("editor%1").arg(w), 1 + w % 4);
                openBank(b, where, server);
                const game::Question q = bank::readQuestion(b, 1);
                QElapsedTimer t;
                while (!stop) {
                    try {
                        t.start();
                        b.connection().begin();
                        bank::appendQuestion(b, q);
                        b.connection().commit();
                        save << t.nsecsElapsed() / 1e6;
                    } catch (const toolkit::Error &e) {
                        b.connection().rollback();
                        s.error(QStringLiteral("editor: ") + e.text());
                    }
                    QThread::msleep(100); // a teacher types between saves
                }
            } catch (const toolkit::Error &e) {
                s.error(QStringLiteral("editor: ") + e.text());
            }
            s.add(s.save, save);
        });
    for (QThread *t : threads)
        t->start();
    while (ready < everyone)
        QThread::msleep(5);
    go = true; // the whole school at once
    QThread::sleep(o.seconds);
    stop = true;
    for (QThread *t : threads)
        t->wait();
    qDeleteAll(threads);
    std::printf("%-34s %8.1f %8.1f %8.2f %8.2f %8.2f %8.2f %7lld %6lld %6lld %5lld\n", title, percentile(s.connect, 0.5),
                percentile(s.connect, 0.99), percentile(s.fetch, 0.5), percentile(s.fetch, 0.99), percentile(s.save, 0.5),
                percentile(s.save, 0.99), qint64(s.fetch.size()), qint64(s.connect.size()), qint64(s.save.size()),
                qint64(s.errors.size()));
    s.errors.removeDuplicates();
    for (const QString &e : s.errors.mid(0, 3))
        std::fprintf(stderr, "  %s\n", qPrintable(e));
    std::fflush(stdout);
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

int usage()
{
    std::fprintf(stderr, "usage: bench-server CONNINFO --players N --editors M [--pooler HOST:PORT] [--seconds S] [--think MS] [--files]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return usage();
    const QString cluster = QString::fromLocal8Bit(argv[1]);
    Options o;
    for (int i = 2; i < argc; ++i) {
        const char *a = argv[i];
        const bool value = i + 1 < argc;
        if (!std::strcmp(a, "--players") && value)
            o.players = atoi(argv[++i]);
        else if (!std::strcmp(a, "--editors") && value)
            o.editors = atoi(argv[++i]);
        else if (!std::strcmp(a, "--seconds") && value)
            o.seconds = atoi(argv[++i]);
        else if (!std::strcmp(a, "--think") && value)
            o.think = atoi(argv[++i]);
        else if (!std::strcmp(a, "--pooler") && value)
            o.pooler = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(a, "--files"))
            o.files = true;
        else
            return usage();
    }
    if (o.players < 1 || o.editors < 0 || o.seconds < 1 || o.think < 0)
        return usage();
    try {
        admin(cluster, QStringLiteral("DROP DATABASE IF EXISTS myslebor_bench WITH (FORCE)"));
        if (!admin(cluster, QStringLiteral("CREATE DATABASE myslebor_bench")))
            throw toolkit::Error(QStringLiteral("cannot create the database myslebor_bench"));
        const QString server = cluster + QStringLiteral(" dbname=myslebor_bench");
        bank::initServer(server);
        bank::pushBanks(QStringLiteral(PROGRAM_DIR "db"), server, false);
        QString players = server, title = QStringLiteral("PostgreSQL");
        if (!o.pooler.isEmpty()) {
            const qsizetype colon = o.pooler.lastIndexOf(QLatin1Char(':'));
            if (colon <= 0)
                return usage();
            players = server + QStringLiteral(" host=%1 port=%2").arg(o.pooler.left(colon), o.pooler.mid(colon + 1));
            title = QStringLiteral("PgBouncer (transaction mode)");
        }
        std::printf("%d players (a question every %d ms, the level opened again every 20) and %d editors "
                    "(a save every 100 ms) for %d s; milliseconds\n",
                    o.players, o.think, o.editors, o.seconds);
        std::printf("%-34s %8s %8s %8s %8s %8s %8s %7s %6s %6s %5s\n", "store", "conn p50", "conn p99", "read p50", "read p99",
                    "save p50", "save p99", "reads", "opens", "saves", "errs");
        run(players, true, o, qPrintable(QStringLiteral("%1, %2 + %3").arg(title).arg(o.players).arg(o.editors)));
        if (o.files) {
            QTemporaryDir files;
            for (int level = 1; level <= 4; ++level)
                QFile::copy(QStringLiteral(PROGRAM_DIR "db/") + bank::bankDef(level).file, files.filePath(bank::bankDef(level).file));
            run(files.path() + QLatin1Char('/'), false, o, qPrintable(QStringLiteral("SQLite files, %1 + %2").arg(o.players).arg(o.editors)));
        }
        admin(cluster, QStringLiteral("DROP DATABASE IF EXISTS myslebor_bench WITH (FORCE)"));
    } catch (const toolkit::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
