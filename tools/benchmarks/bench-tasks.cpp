// SPDX-License-Identifier: GPL-3.0-or-later
// How fast every kind of task beyond the grids is made:
//   build/tools/bench-tasks [TASKS] [--show N]
// For each kind and difficulty it makes TASKS tasks (default 2000), each
// with its own seed, five times over, and prints the median rate in tasks
// per second; and, over all of them, the 95th percentile and the largest
// time of one task, which is the wait for its hint and explanation (they
// are made with the task). With --show N it prints N tasks of each kind and
// difficulty instead, as a child and a teacher read them.
#include "puzzle/tasks/task.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>

namespace {

QJsonObject readJson(const char *name)
{
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

double at(QList<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[qMin(int(v.size()) - 1, int(q * v.size()))];
}

void show(const puzzle::TaskData &data, int count)
{
    for (const puzzle::TaskKind &k : puzzle::taskKinds())
        for (auto grade : {puzzle::Grade::Easy, puzzle::Grade::Medium, puzzle::Grade::Hard})
            for (int i = 0; i < count; ++i) {
                const puzzle::Task t = k.make(data, grade, quint32(1000 + i));
                std::printf("## %s (%s), %s\n", qPrintable(k.name), qPrintable(k.id), qPrintable(puzzle::gradeName(grade)));
                for (const QString &line : t.story)
                    std::printf("%s\n", qPrintable(line));
                if (t.answer == puzzle::TaskAnswer::Choice)
                    std::printf("Варианты: %s; верный: %s\n", qPrintable(t.variants.join(QStringLiteral(" | "))),
                                qPrintable(t.variants.value(t.right - 1)));
                else
                    std::printf("Ответ: %s\n", qPrintable(t.typed));
                std::printf("Подсказка: %s\nПояснение: %s\n\n", qPrintable(t.hint), qPrintable(t.explanation));
            }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const puzzle::TaskData data{readJson("themes.json"), readJson("words.json")};
    if (args.value(0) == QLatin1String("--show")) {
        show(data, qMax(1, args.value(1).toInt()));
        return 0;
    }
    const int count = args.isEmpty() ? 2000 : qMax(1, args.value(0).toInt());
    std::printf("| kind | difficulty | tasks/s (median of 5 runs) | one task p95 ms | one task max ms |\n|---|---|---|---|---|\n");
    int failed = 0;
    for (const puzzle::TaskKind &k : puzzle::taskKinds())
        for (auto grade : {puzzle::Grade::Easy, puzzle::Grade::Medium, puzzle::Grade::Hard}) {
            QList<double> rates, one;
            try {
                for (int run = 0; run < 5; ++run) {
                    QElapsedTimer all;
                    all.start();
                    for (int i = 0; i < count; ++i) {
                        QElapsedTimer t;
                        t.start();
                        const puzzle::Task task = k.make(data, grade, quint32(run * count + i + 1));
                        one << t.nsecsElapsed() / 1e6;
                        if (task.explanation.isEmpty())
                            ++failed;
                    }
                    rates << count / (all.nsecsElapsed() / 1e9);
                }
            } catch (const toolkit::Error &e) {
                std::printf("| %s | %s | %s | | |\n", qPrintable(k.id), qPrintable(puzzle::gradeName(grade)), qPrintable(e.text()));
                ++failed;
                continue;
            }
            std::printf("| %s | %s | %.0f | %.3f | %.3f |\n", qPrintable(k.id), qPrintable(puzzle::gradeName(grade)), at(rates, 0.5),
                        at(one, 0.95), at(one, 1.0));
        }
    return failed ? 1 : 0;
}
