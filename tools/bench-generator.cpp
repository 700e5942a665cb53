// How fast the generator makes puzzles:
//   build/tools/bench-generator [SECONDS_PER_CASE]
// For each level (2, 3, Прозорлин's "#table" as 4), size and difficulty it
// makes puzzles for about the given time (default 1 s) and prints puzzles
// per second.
#include "puzzle/generator.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? atof(argv[1]) : 1.0;
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject themes = QJsonDocument::fromJson(f.readAll()).object();
    std::printf("| level | size | лёгкая | средняя | сложная |\n|---|---|---|---|---|\n");
    for (int level : {2, 3, 4})
        for (int size : {3, 4, 5}) {
            std::printf("| %d | %dx%d |", level, size, size);
            for (auto g : {puzzle::Grade::Easy, puzzle::Grade::Medium, puzzle::Grade::Hard}) {
                puzzle::Request r;
                r.level = level;
                r.size = size;
                r.difficulty = g;
                r.count = 1;
                QElapsedTimer t;
                t.start();
                int made = 0;
                try {
                    while (t.elapsed() < seconds * 1000) {
                        r.seed = quint32(made + 1);
                        made += int(puzzle::generate(themes, r).size());
                    }
                    std::printf(" %.0f /s |", made * 1000.0 / t.elapsed());
                } catch (const toolkit::Error &) {
                    std::printf(" — |");
                }
            }
            std::printf("\n");
        }
    return 0;
}
