// SPDX-License-Identifier: GPL-3.0-or-later
// How long a child waits for the next puzzle of «Тренировка»:
//   build/tools/bench-training [PUZZLES] [THINK_MS]
// For each step it plays PUZZLES puzzles (default 10) as the screen does:
// the puzzles of the step and of its two neighbours asked for ahead, THINK_MS
// (default 200 ms, far quicker than any child) of "solving", then the next
// one taken. Prints the median, 95th percentile and largest wait per step,
// and the same with no time to think at all (the worker's cost laid bare).
#include "game/training.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[std::min<qsizetype>(v.size() - 1, qsizetype(p * v.size()))];
}

QList<double> play(const QJsonObject &themes, int step, int puzzles, int thinkMs)
{
    std::atomic<quint32> seed{quint32(1000 * step + thinkMs)};
    game::TrainingSupplier supplier(themes, [&seed] { return seed++; });
    QList<double> waits;
    supplier.prepare({step, step + 1, step - 1});
    for (int i = 0; i < puzzles; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(thinkMs));
        QElapsedTimer t;
        t.start();
        supplier.take(step);
        waits << t.nsecsElapsed() / 1e6;
        supplier.prepare({step, step + 1, step - 1});
    }
    return waits;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int puzzles = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int think = argc > 2 ? std::max(0, atoi(argv[2])) : 200;
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject themes = QJsonDocument::fromJson(f.readAll()).object();
    std::printf("%d puzzles a step; wait in ms: median / 95th percentile / largest\n\n", puzzles);
    std::printf("| step | puzzles | after %d ms of thinking | with no time to think |\n|---|---|---|---|\n", think);
    double worst = 0;
    for (int step = 0; step < game::trainingSteps().size(); ++step) {
        const QList<double> solved = play(themes, step, puzzles, think), rushed = play(themes, step, puzzles, 0);
        worst = std::max(worst, percentile(solved, 0.95));
        std::printf("| %d | %s | %.2f / %.2f / %.2f | %.2f / %.2f / %.2f |\n", step + 1, qPrintable(game::stepWords(step)),
                    percentile(solved, 0.5), percentile(solved, 0.95), percentile(solved, 1), percentile(rushed, 0.5),
                    percentile(rushed, 0.95), percentile(rushed, 1));
    }
    std::printf("\nworst 95th percentile after thinking: %.2f ms\n", worst);
    return 0;
}
