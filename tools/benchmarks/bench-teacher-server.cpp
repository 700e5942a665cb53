// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's «Вопросы» and «Ученики» over a class's record on the server:
//   bash tools/benchmarks/bench-teacher-server.sh [ANSWERS] [RUNS]   (default 2,000,000 answers, 5 runs)
// or, on a cluster of one's own, build/tools/bench-teacher-server CONNINFO [ANSWERS] [RUNS]
// (CONNINFO an administrator's, of a database the benchmark may fill).
// Fills the results with games of Level 2, 50 answers each, of 30 players
// over 20 days, then opens the teacher's figures afresh each run, as the
// results screen does. Prints the medians in ms.
#include "bank/server.h"
#include "bank/serverbank.h"
#include "record/results.h"
#include "record/stats.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Sorts its own copy, so the caller's list keeps its order. With an even count it takes the upper
// of the two middle values: of 4 times, the third smallest. An empty list gives 0, which is what a
// RUNS of 0 prints.
qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Runs one statement on a connection opened just for it, so nothing set for a session carries over
// from one call to the next. A failed open or a failed statement is printed to stderr and gives
// false.
bool sql(const QString &connection, const QString &statement)
{
    // The inner block ends the life of the query and the database handle before removeDatabase();
    // Qt warns that the connection is still in use if either outlives it, and the same name is
    // added again by the next call.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        db.setConnectOptions(connection);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(statement);
            if (!ok)
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        }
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
        std::fprintf(stderr, "usage: bench-teacher-server CONNINFO [ANSWERS] [RUNS]\n");
        return 2;
    }
    const QString admin = QString::fromLocal8Bit(argv[1]);
    const int answers = argc > 2 ? atoi(argv[2]) : 2000000;
    const int runs = argc > 3 ? atoi(argv[3]) : 5;
    // Only whole games are written: 2,000,000 answers make 40,000 games, 120 make 2 games with 100
    // answers, and anything below 50 still makes one full game.
    const int perGame = 50, games = std::max(1, answers / perGame);
    try {
        // This comes before the fill, because the INSERTs below need the results tables to be
        // there.
        bank::initServer(admin);
        bank::pushBanks(QStringLiteral(PROGRAM_DIR "db"), admin, false);
    } catch (const toolkit::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    QElapsedTimer fill;
    fill.start();
    // The chain stops at the first statement that fails. arg() leaves a doubled percent sign as it
    // is, so replace() turns it into SQL's single modulo operator. Game i falls i % 20 days back
    // and belongs to player i % 30, so player 7 has games 7, 37, 67 and so on, on just two of the
    // days (7 and 17 back). The 50 answers of a game run through all 48 question numbers, two of
    // them twice, and the fingerprint follows the number. ANALYZE comes last so that the planner
    // knows the filled tables.
    const bool filled =
        sql(admin, QStringLiteral("INSERT INTO results.games (id, started, ended, player, computer, level, difficulty, asked, right_answers,"
                                  " wrong_answers, skipped, timed_out, score, seconds, ending, hints, login)"
                                  " SELECT 'g' || i, to_char(now() - (i %% 20) * interval '1 day', 'YYYY-MM-DD\"T\"HH24:MI:SS'),"
                                  " to_char(now() - (i %% 20) * interval '1 day' + interval '10 minutes', 'YYYY-MM-DD\"T\"HH24:MI:SS'),"
                                  " 'Игрок ' || (i %% 30), 'к', 2, 0, %2, %2 / 3, %2 / 3, 0, %2 - 2 * (%2 / 3), 100, 600, 'all', 0, 'bench'"
                                  " FROM generate_series(1, %1) i")
                       .arg(games)
                       .arg(perGame)
                       .replace(QStringLiteral("%%"), QStringLiteral("%")))
        // the server's learning from each answer is not what is measured here: off for the fill
        && sql(admin, QStringLiteral("ALTER TABLE results.answers DISABLE TRIGGER USER"))
        && sql(admin, QStringLiteral("INSERT INTO results.answers (game, pos, level, number, fingerprint, kind, outcome, seconds, hints, given)"
                                     " SELECT 'g' || i, p, 2, 1 + (i + p) %% 48, 'fp' || (1 + (i + p) %% 48), 'grid',"
                                     " CASE (i * p) %% 3 WHEN 0 THEN 'right' WHEN 1 THEN 'wrong' ELSE 'time' END, (i * 7 + p) %% 120,"
                                     " (i + p) %% 2, CASE WHEN (i * p) %% 3 = 1 THEN '+-/-+ ' || ((i + p) %% 7) ELSE '' END"
                                     " FROM generate_series(1, %1) i, generate_series(1, %2) p")
                          .arg(games)
                          .arg(perGame)
                          .replace(QStringLiteral("%%"), QStringLiteral("%")))
        && sql(admin, QStringLiteral("ALTER TABLE results.answers ENABLE TRIGGER USER"))
        && sql(admin, QStringLiteral("ANALYZE results.games, results.answers"));
    if (!filled)
        return 1;
    std::printf("%d games with %d answers written in %lld ms\n", games, games * perGame, fill.elapsed());
    // Taken once, so that every run of the players' view reckons from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // open returns the number of rows it got, which is printed beside the time: a view that found
    // nothing would otherwise look merely fast.
    struct View {
        const char *name;
        std::function<qsizetype(const record::ResultsFile &)> open;
    };
    const QList<View> views{
        {"«Вопросы» of Level 2", [](const record::ResultsFile &f) { return record::questionStats(f, {QString(), 2}).size(); }},
        {"«Вопросы» of Level 2, one player", [](const record::ResultsFile &f) { return record::questionStats(f, {QStringLiteral("Игрок 7"), 2}).size(); }},
        {"«Ученики»", [&now](const record::ResultsFile &f) { return record::playerStats(f, {}, now).size(); }},
    };
    for (const View &v : views) {
        QList<qint64> times;
        qsizetype rows = 0;
        // The results are opened anew inside the timed part, so each time includes that opening as
        // well as the figures.
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer clock;
            clock.start();
            const auto file = record::ResultsFile::onServer(admin);
            rows = v.open(*file);
            times << clock.elapsed();
        }
        std::printf("%-36s median %5lld ms (%lld rows, %d runs)\n", v.name, median(times), qint64(rows), runs);
    }
    return 0;
}
