// SPDX-License-Identifier: GPL-3.0-or-later
// What a child waits for when a game ends, over a record of many games:
//   build/tools/bench-record [GAMES...] [--runs N] [--server CONNECTION]
// For each size (default 10000 100000) a scratch results file is filled
// with that many sample games (about ten answers each), opened once (the
// read-through every run makes at its first record), then timed RUNS times
// (default 21) each: keeping a «Тренировка» puzzle (the game and its seen
// note), keeping a Level 1 game of ten answers, and reading a player's
// training history (what «Тренировка» reads when it is first shown). With
// --server the banks folder gets a server.conf naming CONNECTION, so every
// game kept is sent there too (CONNECTION an administrator's: the server's
// tables are made first; bash tools/benchmarks/bench-record.sh runs it on a
// throwaway cluster). Prints median / 95th percentile / largest
// in ms.
#include "bank/serverbank.h"
#include "game/names.h"
#include "record/readthrough.h"
#include "record/recorder.h"
#include "record/results.h"
#include "record/sync.h"
#include "sample-results.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[std::min<qsizetype>(v.size() - 1, qsizetype(p * v.size()))];
}

QList<double> timed(int runs, const std::function<void(int)> &step)
{
    QList<double> out;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step(i);
        out << t.nsecsElapsed() / 1e6;
    }
    return out;
}

void print(const char *what, const QList<double> &ms)
{
    std::printf("| %s | %.2f | %.2f | %.2f |\n", what, percentile(ms, 0.5), percentile(ms, 0.95), percentile(ms, 1));
}

game::GameSummary played(int level, int difficulty, int answers, const QDateTime &when, int i)
{
    game::GameSummary s;
    s.level = level;
    s.difficulty = difficulty;
    s.asked = answers;
    s.started = when;
    s.ended = when.addSecs(60);
    s.seconds = 60;
    s.end = game::GameEnd::AllAsked;
    for (int n = 0; n < answers; ++n) {
        const QByteArray fingerprint = QByteArray::number(100000 + i * 16 + n).rightJustified(12, '0');
        s.answers.append({n + 1, fingerprint, game::AnswerKind::OneGrid, n % 3 ? game::Outcome::Right : game::Outcome::Wrong, 5, 0,
                          QStringLiteral("+-/-+")});
        s.right += n % 3 ? 1 : 0;
        s.wrong += n % 3 ? 0 : 1;
    }
    s.score = 10 * s.right;
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    int runs = 21;
    QString server;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--server") && i + 1 < args.size())
            server = args[++i];
        else
            sizes << args[i].toInt();
    }
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    if (!server.isEmpty()) {
        try {
            bank::initServer(server);
        } catch (const toolkit::Error &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
    }
    std::printf("%d runs each; ms: median / 95th percentile / largest%s\n", runs, server.isEmpty() ? "" : "; with a classroom server");
    for (const int games : sizes) {
        QTemporaryDir scratch;
        const QString file = scratch.filePath(QStringLiteral("results.sqlite"));
        if (!server.isEmpty()) {
            QFile conf(scratch.filePath(QStringLiteral("server.conf")));
            if (!conf.open(QIODevice::WriteOnly))
                return 1;
            conf.write("connection = " + server.toUtf8() + "\n");
        }
        QElapsedTimer fill;
        fill.start();
        {
            record::ResultsFile results(file);
            for (int done = 0; done < games; done += 10000) {
                QList<record::GameRecord> batch = sampleGames(std::min(10000, games - done), quint32(7 + done));
                if (!server.isEmpty())
                    for (record::GameRecord &g : batch)
                        g.id += QStringLiteral("-local"); // this computer's, as if sent before
                results.record(batch);
            }
            if (!server.isEmpty()) {
                QStringList ids;
                for (const record::GameRecord &g : results.unsent())
                    ids << g.id;
                results.markSent(ids);
            }
        }
        std::printf("\n%d games written in %lld ms (%.1f MiB)\n\n| what | median | 95th | largest |\n|---|---|---|---|\n", games,
                    fill.elapsed(), QFileInfo(file).size() / 1048576.0);
        const int readBefore = record::ReadThrough::readThroughs();
        record::Recorder recorder(file, scratch.path() + QLatin1Char('/'));
        const QString child = QStringLiteral("Аня Смирнова");
        // within the hours before now: the server takes no game far from its clock
        const QDateTime start = QDateTime::currentDateTime().addSecs(-6 * 3600);
        print("the first opening of the run", timed(1, [&](int) { recorder.training(child); }));
        // with a server, the game goes there off the caller's thread: the
        // time from the keep's return until it is there, apart
        QList<double> sent;
        auto sending = [&] {
            if (server.isEmpty())
                return;
            QElapsedTimer t;
            t.start();
            if (!record::waitForSending())
                std::fprintf(stderr, "a game not sent in 30 s\n");
            sent << t.nsecsElapsed() / 1e6;
        };
        QList<double> kept;
        for (int i = 0; i < runs; ++i) {
            kept << timed(1, [&](int) {
                recorder.keepTraining(played(game::trainingLevel, 1 + i % 18, 1, start.addSecs(i), i), child,
                                      QByteArray::number(900000 + i).rightJustified(12, '0'));
            });
            sending();
        }
        print("«Тренировка»: a puzzle kept", kept);
        if (!server.isEmpty())
            print("«Тренировка»: then on the server (in the background)", sent);
        sent.clear();
        kept.clear();
        for (int i = 0; i < runs; ++i) {
            kept << timed(1, [&](int) { recorder.keep(played(1, 0, 10, start.addSecs(3600 + 60 * i), 1000 + i), child); });
            sending();
        }
        print("Level 1: a game of ten answers kept", kept);
        if (!server.isEmpty())
            print("Level 1: then on the server (in the background)", sent);
        if (!server.isEmpty() && record::ResultsFile(file).pendingCount() != 0)
            std::fprintf(stderr, "games left unsent: %lld\n", record::ResultsFile(file).pendingCount());
        print("«Тренировка»: the child's history read", timed(runs, [&](int) { recorder.training(child); }));
        // this program's own writes (the sender's too) keep the file known: one read-through at the first opening
        std::printf("\nthe file read through %d times this run\n", record::ReadThrough::readThroughs() - readBefore);
    }
    return 0;
}
