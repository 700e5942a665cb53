// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the generator makes puzzles, and how hard they are:
//   build/tools/bench-generator [PUZZLES]
// For each level (2, 3, Прозорлин's "#table" as 4), size and difficulty it
// makes PUZZLES puzzles (default 50), each with its own seed, and prints the
// median time of one puzzle as puzzles per second, and the median steps (a
// trial's chain counted) and nodes of a plain depth-first search, so that
// the grades can be seen to order both at every size.
#include "puzzle/generator.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>

namespace {

template<typename T>
T median(QList<T> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? T() : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int puzzles = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject themes = QJsonDocument::fromJson(f.readAll()).object();
    std::printf("%d puzzles per cell; each cell: puzzles per second (from the median time) · median steps · median search nodes\n\n", puzzles);
    std::printf("| level | size | лёгкая | средняя | сложная |\n|---|---|---|---|---|\n");
    double slowest = 1e9;
    for (int level : {2, 3, 4})
        for (int size : {3, 4, 5}) {
            std::printf("| %d | %dx%d |", level, size, size);
            for (auto g : {puzzle::Grade::Easy, puzzle::Grade::Medium, puzzle::Grade::Hard}) {
                puzzle::Request r;
                r.level = level;
                r.size = size;
                r.difficulty = g;
                r.count = 1;
                QList<qint64> nanos;
                QList<int> steps;
                QList<long> nodes;
                try {
                    for (int i = 0; i < puzzles; ++i) {
                        r.seed = quint32(1000 * level + 100 * size + 10 * int(g) + i * 7919);
                        QElapsedTimer t;
                        t.start();
                        const puzzle::Generated made = puzzle::generate(themes, r).first();
                        nanos << t.nsecsElapsed();
                        steps << puzzle::stepsOf(made.reasoning);
                        nodes << made.reasoning.nodes;
                    }
                    const double perSecond = 1e9 / double(std::max<qint64>(1, median(nanos)));
                    slowest = std::min(slowest, perSecond);
                    std::printf(" %.0f /s · %d · %ld |", perSecond, median(steps), median(nodes));
                } catch (const toolkit::Error &) {
                    std::printf(" — |");
                }
            }
            std::printf("\n");
        }
    std::printf("\nslowest cell: %.0f puzzles per second\n", slowest);
    return 0;
}
