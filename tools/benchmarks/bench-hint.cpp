// SPDX-License-Identifier: GPL-3.0-or-later
// How long «Подсказка» takes on the largest puzzles:
//   build/tools/bench-hint [PUZZLES]
// Makes PUZZLES (default 20) two-grid 5 x 5 puzzles of each difficulty and,
// for each, asks for a hint at every point of its solution (from the empty
// grids, marking each hint's cells, to the last), and on a grid with one
// wrong mark. Prints the median, the 95th percentile and the largest time
// of one hint, in milliseconds, as the game asks for it: the clues'
// sentences found in the story first (the clues' own sentences taken away,
// as a hand-written clue file has none), then the hint.
#include "puzzle/generator.h"
#include "puzzle/hint.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>

namespace {

puzzle::Puzzle puzzleOf(const puzzle::Generated &g)
{
    puzzle::Puzzle p;
    const QJsonObject grid1 = g.question[QStringLiteral("grid1")].toObject(), grid2 = g.question[QStringLiteral("grid2")].toObject();
    for (const QJsonValue &v : grid1[QStringLiteral("columns")].toArray())
        p.columns << v.toString();
    for (const QJsonObject &grid : {grid1, grid2}) {
        QStringList rows;
        for (const QJsonValue &v : grid[QStringLiteral("rows")].toArray())
            rows << v.toString();
        p.rows << rows;
    }
    for (const QJsonValue &v : g.clues) {
        puzzle::Clue c;
        if (puzzle::clueFromJson(v.toObject(), &c))
            p.clues << c;
    }
    return p;
}

double percentile(QList<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[qMin(int(v.size()) - 1, int(q * v.size()))];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 20;
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject themes = QJsonDocument::fromJson(f.readAll()).object();
    std::printf("| difficulty | puzzles | hints | median ms | p95 ms | max ms |\n|---|---|---|---|---|---|\n");
    for (auto grade : {puzzle::Grade::Easy, puzzle::Grade::Medium, puzzle::Grade::Hard}) {
        puzzle::Request r;
        r.level = 3;
        r.size = 5;
        r.difficulty = grade;
        r.count = count;
        QList<puzzle::Generated> made;
        try {
            made = puzzle::generate(themes, r);
        } catch (const toolkit::Error &e) {
            std::printf("| %s | — | %s |\n", qPrintable(puzzle::gradeName(grade)), qPrintable(e.text()));
            continue;
        }
        QList<double> times;
        for (const puzzle::Generated &g : made) {
            puzzle::Puzzle bare = puzzleOf(g);
            for (puzzle::Clue &c : bare.clues)
                c.says.clear();
            const QString story = g.story.join(QStringLiteral("\r\n"));
            const puzzle::Assignment answer = puzzle::solutions(bare, 1).value(0);
            QList<puzzle::GridMarks> marks(2, puzzle::GridMarks(5));
            auto timed = [&](const QList<puzzle::GridMarks> &m) {
                QElapsedTimer t;
                t.start();
                puzzle::Puzzle p = bare;
                puzzle::findSentences(p, story);
                const puzzle::Hint h = puzzle::hint(p, answer, m);
                times << t.nsecsElapsed() / 1e6;
                return h;
            };
            // a wrong mark in the first cell that is not the answer's
            QList<puzzle::GridMarks> wrong = marks;
            wrong[1].set(1, answer[1][0] == 0 ? 2 : 1, puzzle::Sign::Plus);
            timed(wrong);
            for (int i = 0; i < 200; ++i) {
                const puzzle::Hint h = timed(marks);
                if (h.kind == puzzle::Hint::Kind::Done)
                    break;
                for (const puzzle::Cell &c : h.cells)
                    marks[c.grid].set(c.column, c.row, c.sign);
            }
        }
        std::printf("| %s | %d | %d | %.2f | %.2f | %.2f |\n", qPrintable(puzzle::gradeName(grade)), int(made.size()), int(times.size()),
                    percentile(times, 0.5), percentile(times, 0.95), percentile(times, 1.0));
    }
    return 0;
}
