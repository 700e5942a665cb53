// SPDX-License-Identifier: GPL-3.0-or-later
// The measure of each child and question against today's staircase, on a
// simulated class and on a real record of games:
//   build/tools/bench-learner [CHILDREN] [ANSWERS] [--results FILE] [--set NAME=VALUE ...]
//   build/tools/bench-learner --sample FILE   (writes a results file of sample games to replay)
// CHILDREN (default 1000) simulated children of 7 to 13 with a known ability
// per kind of task that grows as they practise, answering ANSWERS (default
// 60, at least 50) questions each by the logistic law with noise. The
// questions are classes: the training's steps, and each generated kind's
// parameters and grade; each class's real difficulty strays from where the
// solver's median effort (measured on generated puzzles and tasks) puts it.
// On the grids the same children play three times: with the chooser (target
// 0.75, one table and two in turn), with today's staircase, and on steps
// drawn at random (where prediction is not helped by the choice); then with
// every kind in turn, by the chooser and at random.
// Printed: the share of right answers over a session, the RMSE of the
// estimated ability after 20 and 50 answers, the ROC AUC of predicting the
// next answer, and the cost of one update and one choice (medians).
// With --results, the games of that results.sqlite are replayed in the order
// played, each answer predicted before it is learned from, and the same
// prediction figures printed. --set changes a setting of the model
// (playerA, playerB, playerFloor, questionA, questionB, questionFloor,
// overallShare, kindShare) to compare.
#include "game/learner.h"
#include "game/names.h"
#include "game/training.h"
#include "puzzle/tasks/task.h"
#include "record/abilities.h"
#include "record/results.h"
#include "sample-results.h"

#include "toolkit/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

using game::Candidate;
using game::Chooser;
using game::Learner;

// the area under the ROC curve of these predictions of these outcomes (ties: half)
double auc(const QList<std::pair<double, bool>> &predictions)
{
    QList<std::pair<double, bool>> p = predictions;
    std::sort(p.begin(), p.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    double rankSum = 0;
    qint64 positives = 0;
    for (qsizetype i = 0; i < p.size();) {
        qsizetype j = i;
        while (j < p.size() && p[j].first == p[i].first)
            ++j;
        const double rank = (i + 1 + j) / 2.0; // the mean rank of the tied, from 1
        for (qsizetype k = i; k < j; ++k)
            if (p[k].second) {
                rankSum += rank;
                ++positives;
            }
        i = j;
    }
    const qint64 negatives = p.size() - positives;
    if (!positives || !negatives)
        return 0.5;
    return (rankSum - positives * (positives + 1) / 2.0) / (double(positives) * negatives);
}

// the root of the mean square error of the predictions (the Brier score's root)
double predictionRmse(const QList<std::pair<double, bool>> &predictions)
{
    double sum = 0;
    for (const auto &[p, right] : predictions)
        sum += (p - right) * (p - right);
    return predictions.isEmpty() ? 0 : std::sqrt(sum / predictions.size());
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

double logit(double p)
{
    return std::log(p / (1 - p));
}

// The median effort the solver measures on puzzles of each training step.
QList<int> stepEfforts(int puzzles)
{
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"));
    if (!f.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("no themes file at %1").arg(f.fileName()));
    const QJsonObject themes = QJsonDocument::fromJson(f.readAll()).object();
    std::atomic<quint32> seed{4700};
    game::TrainingSupplier supplier(themes, [&seed] { return seed++; });
    QList<int> efforts;
    for (int step = 0; step < game::trainingSteps().size(); ++step) {
        QList<double> e;
        for (int i = 0; i < puzzles; ++i) {
            supplier.prepare({step});
            e << supplier.take(step).reasoning.effort;
        }
        efforts << int(median(e));
    }
    return efforts;
}

// Each generated kind's classes of questions (by the model's key: kind,
// parameters, grade) with the median effort of `tasks` tasks of each grade.
QMap<QString, QMap<QString, int>> generatedClasses(int tasks)
{
    puzzle::TaskData data;
    for (auto [name, object] : {std::pair(QStringLiteral("themes.json"), &data.themes), std::pair(QStringLiteral("words.json"), &data.words)}) {
        QFile f(QStringLiteral(SOURCE_DIR "assets/bank/") + name);
        if (!f.open(QIODevice::ReadOnly))
            throw toolkit::Error(QStringLiteral("no %1 at %2").arg(name, f.fileName()));
        *object = QJsonDocument::fromJson(f.readAll()).object();
    }
    const QList<puzzle::TaskKind> &kinds = puzzle::taskKinds();
    QMap<QString, QMap<QString, int>> out;
    for (const puzzle::TaskKind &kind : kinds) {
        QHash<QString, QList<double>> efforts;
        for (puzzle::Grade grade : {puzzle::Grade::Easy, puzzle::Grade::Medium, puzzle::Grade::Hard})
            for (int i = 0; i < tasks; ++i) {
                try {
                    const puzzle::Task t = kind.make(data, grade, quint32(4700 + 31 * i));
                    efforts[game::generatedQuestion(kind.id, t.params, t.grade)] << t.effort;
                } catch (const toolkit::Error &) {
                    // a grade the kind cannot make from this seed: the others stand
                }
            }
        for (auto it = efforts.cbegin(); it != efforts.cend(); ++it)
            out[kind.id].insert(it.key(), int(median(it.value())));
    }
    return out;
}

// what a session of each arm is measured by
struct Figures {
    qint64 rightEarly = 0, askedEarly = 0; // the first ten answers
    qint64 rightLater = 0, askedLater = 0; // after them
    double squares20 = 0, squares50 = 0;
    int counted20 = 0, counted50 = 0;
    QList<std::pair<double, bool>> predictions;
    QList<double> shareByTen; // the share of right answers in each ten answers
    QList<qint64> rightByTen, askedByTen;
    qint64 beyond = 0; // answers after ten on the hardest step, expected right more than 0.8 of the time
    double expectedLater = 0; // the chances expected of the answers after ten, summed

    void answer(int n, double predicted, bool right)
    {
        (n < 10 ? rightEarly : rightLater) += right;
        if (n >= 10)
            expectedLater += predicted;
        ++(n < 10 ? askedEarly : askedLater);
        predictions << std::pair(predicted, right);
        const int ten = n / 10;
        while (rightByTen.size() <= ten) {
            rightByTen << 0;
            askedByTen << 0;
        }
        rightByTen[ten] += right;
        ++askedByTen[ten];
    }
    void estimate(int n, double error)
    {
        if (n == 20) {
            squares20 += error * error;
            ++counted20;
        } else if (n == 50) {
            squares50 += error * error;
            ++counted50;
        }
    }
};

struct Child {
    int age = 10;
    QList<double> ability; // per kind (of Simulation::kinds), at the start
    double growth = 0;     // per answer
    std::mt19937 random;   // the child's own chance: the same in every arm
};

// one class of questions: a training step, or a generated kind's parameters and grade
struct Item {
    Candidate candidate;
    int kind = 0;     // in Simulation::kinds
    int step = -1;    // the training step, for a grid
    double real = 0;  // its real difficulty
};

enum class Arm { Model, Staircase, AtRandom };

struct Simulation {
    QStringList kinds; // "grid", "grids", then the generated kinds
    QList<Item> items;
    QList<int> stepItems; // the item of each training step
    QList<int> stepEfforts;
    QList<Child> children;
    int answers = 60;
    game::LearnerSettings settings;

    // The class answers `answers` questions each, of these kinds (by index).
    Figures run(Arm arm, const QList<int> &kindsAsked) const
    {
        Figures f;
        Learner learner(settings);
        QList<Chooser> choosers;
        QList<game::Staircase> stairs;
        QList<QList<bool>> recent; // the staircase's own: each child's last answers
        QList<std::mt19937> random;
        QList<int> offered; // the items of the kinds asked
        QList<Candidate> candidates;
        for (int i = 0; i < items.size(); ++i)
            if (kindsAsked.contains(items[i].kind)) {
                offered << i;
                candidates << items[i].candidate;
            }
        QHash<int, int> hardest; // the hardest item of each kind, by the solver's effort
        for (int i : offered)
            if (!hardest.contains(items[i].kind) || items[i].candidate.effort >= items[hardest[items[i].kind]].candidate.effort)
                hardest.insert(items[i].kind, i);
        const Learner priors(settings); // the scale the solver's effort puts the steps on
        for (int c = 0; c < children.size(); ++c) {
            learner.startPlayer(QString::number(c), children[c].age);
            choosers << Chooser(0.75);
            stairs << game::Staircase(0);
            recent << QList<bool>();
            random << children[c].random;
        }
        std::uniform_real_distribution<double> uniform(0, 1);
        std::normal_distribution<double> noise(0, 0.5);
        // a class: every child answers once a round
        for (int n = 0; n < answers; ++n)
            for (int c = 0; c < children.size(); ++c) {
                const Child &child = children[c];
                std::mt19937 &r = random[c];
                const QString name = QString::number(c);
                int i = 0;
                double predicted = 0.5;
                if (arm == Arm::Staircase) {
                    i = stepItems[stairs[c].step()];
                    // the staircase predicts by the child's share of right answers lately
                    const QList<bool> &last = recent[c];
                    predicted = (std::count(last.cbegin(), last.cend(), true) + 0.707 * 2) / (last.size() + 2);
                } else if (arm == Arm::Model) {
                    const int k = choosers[c].choose(learner, name, candidates);
                    choosers[c].asked(candidates[k]);
                    i = offered[k];
                } else {
                    i = offered[int(uniform(r) * offered.size()) % offered.size()];
                }
                const Item &item = items[i];
                const double now = child.ability[item.kind] + child.growth * n;
                const bool right = uniform(r) < game::logistic(now - item.real + noise(r));
                if (arm == Arm::Staircase) {
                    stairs[c].answered(right, 0);
                    recent[c] << right;
                    if (recent[c].size() > 10)
                        recent[c].removeFirst();
                } else {
                    predicted = learner.answered(name, item.candidate.kind, item.candidate.question, right ? 1 : 0, item.candidate.effort);
                }
                f.answer(n, predicted, right);
                if (arm == Arm::Model && n >= 10 && i == hardest.value(item.kind) && predicted > 0.8)
                    ++f.beyond;
                // the estimates after this many answers, against the real abilities then
                for (int k : kindsAsked) {
                    const double truth = child.ability[k] + child.growth * (n + 1);
                    double estimate;
                    if (arm == Arm::Staircase) {
                        // where two up, one down settles: a right answer 0.707 of the time
                        estimate = priors.startingDifficulty(stepEfforts[stairs[c].step()]) + logit(0.707);
                    } else {
                        estimate = learner.ability(name, kinds[k]);
                    }
                    f.estimate(n + 1, estimate - truth);
                }
            }
        return f;
    }
};

struct Row {
    const char *name;
    Figures f;
};

void printRows(const QList<Row> &rows)
{
    std::printf("| | right, answers 1-10 | right, after 10 | ability RMSE at 20 | at 50 | next answer AUC | prediction RMSE |\n"
                "|---|---|---|---|---|---|---|\n");
    for (const Row &r : rows)
        std::printf("| %s | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f |\n", r.name, double(r.f.rightEarly) / std::max<qint64>(1, r.f.askedEarly),
                    double(r.f.rightLater) / std::max<qint64>(1, r.f.askedLater), std::sqrt(r.f.squares20 / std::max(1, r.f.counted20)),
                    std::sqrt(r.f.squares50 / std::max(1, r.f.counted50)), auc(r.f.predictions), predictionRmse(r.f.predictions));
    std::printf("\nwith the chooser, the mean chance it expected of the answers after ten: %.3f\n",
                rows[0].f.expectedLater / std::max<qint64>(1, rows[0].f.askedLater));
    std::printf("with the chooser, answers after ten on the hardest question of their kind with an expected chance above 0.8\n"
                "(nothing harder to give): %.3f\n", double(rows[0].f.beyond) / std::max<qint64>(1, rows[0].f.askedLater));
    std::printf("\nshare of right answers by tens of answers:\n| | ");
    for (int t = 0; t < rows[0].f.askedByTen.size(); ++t)
        std::printf("%d-%d | ", 10 * t + 1, 10 * t + 10);
    std::printf("\n|---|");
    for (int t = 0; t < rows[0].f.askedByTen.size(); ++t)
        std::printf("---|");
    std::printf("\n");
    for (const Row &r : rows) {
        std::printf("| %s | ", r.name);
        for (int t = 0; t < r.f.askedByTen.size(); ++t)
            std::printf("%.3f | ", double(r.f.rightByTen[t]) / std::max<qint64>(1, r.f.askedByTen[t]));
        std::printf("\n");
    }
}

void printSimulation(const Simulation &sim)
{
    std::printf("%lld children, %d answers each\n\n", qlonglong(sim.children.size()), sim.answers);
    std::printf("The training's grids (one table and two, in turn), against today's staircase:\n\n");
    printRows({{"model, chooser at 0.75", sim.run(Arm::Model, {0, 1})},
               {"today's staircase", sim.run(Arm::Staircase, {0, 1})},
               {"model, steps at random", sim.run(Arm::AtRandom, {0, 1})}});
    if (sim.kinds.size() > 2) {
        QList<int> all;
        for (int k = 0; k < sim.kinds.size(); ++k)
            all << k;
        std::printf("\nEvery kind in turn (%s; %lld classes of questions):\n\n", qPrintable(sim.kinds.join(QStringLiteral(", "))),
                    qlonglong(sim.items.size()));
        printRows({{"model, chooser at 0.75", sim.run(Arm::Model, all)}, {"model, questions at random", sim.run(Arm::AtRandom, all)}});
    }
}

// the cost of one update and of one choice, in a class of this many children
void printCosts(const Simulation &sim)
{
    Learner learner(sim.settings);
    QList<Candidate> steps, bank;
    for (int i : sim.stepItems)
        steps << sim.items[i].candidate;
    // a bank of 2,000 stored questions of four kinds
    const QStringList kinds{QStringLiteral("choice"), game::kOneGrid, game::kTwoGrids, QStringLiteral("typed")};
    for (int i = 0; i < 2000; ++i)
        bank << Candidate{game::storedQuestion(1 + i % 4, i + 1, QStringLiteral("%1").arg(i * 7919, 12, 16, QLatin1Char('0'))), kinds[i % 4],
                          1 + i % 90, false};
    for (int c = 0; c < sim.children.size(); ++c)
        learner.startPlayer(QString::number(c), 7 + c % 7);
    for (const Candidate &c : bank)
        learner.startQuestion(c.question, c.effort);
    QList<double> update, chooseStep, chooseBank;
    std::mt19937 r(47);
    volatile int sink = 0;
    for (int batch = 0; batch < 51; ++batch) {
        QList<QString> players;
        for (int i = 0; i < 1000; ++i)
            players << QString::number(r() % sim.children.size());
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 1000; ++i) {
            const Candidate &c = bank[(batch * 1000 + i) % bank.size()];
            learner.answered(players[i], c.kind, c.question, i % 4 ? 1 : 0, c.effort);
        }
        update << t.nsecsElapsed() / 1000.0 / 1000;
        Chooser chooser;
        t.restart();
        for (int i = 0; i < 1000; ++i)
            sink = sink + chooser.choose(learner, players[i], steps);
        chooseStep << t.nsecsElapsed() / 1000.0 / 1000;
        t.restart();
        for (int i = 0; i < 50; ++i)
            sink = sink + chooser.choose(learner, players[i], bank);
        chooseBank << t.nsecsElapsed() / 1000.0 / 50;
    }
    std::printf("\ncost, median of 51 runs: one update %.2f µs; one choice among the %lld steps %.2f µs, among 2,000 stored questions %.1f µs\n",
                median(update), qlonglong(steps.size()), median(chooseStep), median(chooseBank));
}

// The games of a results file replayed in the order played: each answer
// predicted, then learned from.
void replay(const QString &path, const game::LearnerSettings &settings)
{
    record::ResultsFile file(path);
    QList<record::GameRecord> games = file.games({}, true);
    std::sort(games.begin(), games.end(), [](const auto &a, const auto &b) { return a.started < b.started; });
    Learner learner(settings);
    QList<std::pair<double, bool>> model, running;
    QHash<QString, QList<bool>> recent;
    qint64 right = 0;
    for (const record::GameRecord &g : games) {
        // the baseline: the player's share of right answers lately, before each answer
        for (const record::AnswerRecord &a : g.answers) {
            if (record::modelQuestion(g, a).question.isEmpty() || std::isnan(record::modelScore(a)))
                continue;
            const bool ok = a.outcome == game::Outcome::Right;
            QList<bool> &last = recent[g.player];
            running << std::pair((std::count(last.cbegin(), last.cend(), true) + 0.707 * 2) / (last.size() + 2), ok);
            last << ok;
            if (last.size() > 10)
                last.removeFirst();
            right += ok;
        }
        model << record::learnFrom(learner, g);
    }
    std::printf("\n%s: %lld games, %lld answers of %lld players on %lld questions, %.3f of them right\n", qPrintable(path),
                qlonglong(games.size()), qlonglong(model.size()), qlonglong(learner.players().size()), qlonglong(learner.questions().size()),
                double(right) / std::max<qsizetype>(1, model.size()));
    std::printf("| | next answer AUC | prediction RMSE |\n|---|---|---|\n");
    std::printf("| model | %.3f | %.3f |\n", auc(model), predictionRmse(model));
    std::printf("| the player's share of right answers lately | %.3f | %.3f |\n", auc(running), predictionRmse(running));
    if (games.isEmpty())
        return;
    // what the recorder adds to a game kept: the model read, taught by the game and kept, on a copy of the file
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("results.sqlite"));
    if (!QFile::copy(path, copy))
        throw toolkit::Error(QStringLiteral("cannot copy %1 to %2").arg(path, copy));
    record::ResultsFile other(copy);
    record::Abilities abilities(other);
    abilities.saveAll(learner);
    QList<double> costs;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        abilities.learn(games[games.size() - 1 - i % games.size()]);
        costs << t.nsecsElapsed() / 1e6;
    }
    std::printf("\nthe model taught by one game as the recorder does it (read, learn, keep), median of 21: %.2f ms\n", median(costs));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Simulation sim;
    int children = 1000;
    QString results;
    QList<int> numbers;
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--sample")) {
        try {
            if (QFile::exists(args[1]))
                throw toolkit::Error(QStringLiteral("%1 is there already").arg(args[1]));
            record::ResultsFile(args[1]).record(sampleGames(3000, 7, 30));
        } catch (const toolkit::Error &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
        return 0;
    }
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--results") && i + 1 < args.size()) {
            results = args[++i];
        } else if (args[i] == QLatin1String("--set") && i + 1 < args.size()) {
            const QStringList nv = args[++i].split(QLatin1Char('='));
            const QHash<QString, double *> names{
                {QStringLiteral("playerA"), &sim.settings.playerA},         {QStringLiteral("playerB"), &sim.settings.playerB},
                {QStringLiteral("playerFloor"), &sim.settings.playerFloor}, {QStringLiteral("questionA"), &sim.settings.questionA},
                {QStringLiteral("questionB"), &sim.settings.questionB},     {QStringLiteral("questionFloor"), &sim.settings.questionFloor},
                {QStringLiteral("overallShare"), &sim.settings.overallShare}, {QStringLiteral("kindShare"), &sim.settings.kindShare}};
            bool ok = false;
            if (nv.size() != 2 || !names.contains(nv[0]) || (*names[nv[0]] = nv[1].toDouble(&ok), !ok)) {
                std::fprintf(stderr, "unknown setting %s\n", qPrintable(args[i]));
                return 2;
            }
        } else {
            bool ok = false;
            numbers << args[i].toInt(&ok);
            if (!ok || numbers.last() < 1) {
                std::fprintf(stderr, "usage: bench-learner [CHILDREN] [ANSWERS] [--results FILE] [--set NAME=VALUE ...]\n");
                return 2;
            }
        }
    }
    children = numbers.value(0, 1000);
    sim.answers = std::max(numbers.value(1, 60), 50);
    try {
        const QList<game::TrainingStep> &steps = game::trainingSteps();
        sim.stepEfforts = stepEfforts(9);
        std::printf("median effort of each step (9 puzzles):");
        for (int e : sim.stepEfforts)
            std::printf(" %d", e);
        std::printf("\n");
        sim.kinds << game::kOneGrid << game::kTwoGrids;
        for (int s = 0; s < steps.size(); ++s) {
            sim.stepItems << int(sim.items.size());
            sim.items << Item{{game::gridQuestion(steps[s].grids, steps[s].size, steps[s].grade), game::gridKind(steps[s].grids), sim.stepEfforts[s], true},
                              steps[s].grids - 1, s, 0};
        }
        // the generated kinds: each class of their questions (parameters and grade) with its median effort
        const QMap<QString, QMap<QString, int>> generated = generatedClasses(9);
        for (auto kind = generated.cbegin(); kind != generated.cend(); ++kind) {
            sim.kinds << kind.key();
            for (auto c = kind->cbegin(); c != kind->cend(); ++c)
                sim.items << Item{{c.key(), kind.key(), c.value(), true}, int(sim.kinds.size()) - 1, -1, 0};
        }
        // the grids' figures do not move when kinds are added: the steps and
        // the children's grid abilities come first, each from draws of their own
        std::mt19937 itemsRandom(2027), childrenRandom(4747), kindsRandom(47);
        std::normal_distribution<double> normal(0, 1);
        std::uniform_real_distribution<double> uniform(0, 1);
        const Learner scale(sim.settings);
        // A kind's effort is its own measure, not the grids': each generated
        // kind is as hard for children as the grids in the middle (its
        // middle class as the grids' middle step), give or take a shift of
        // its own; the solver's mapping does not know that shift, the model
        // learns it from the class. Each class strays further on its own.
        auto middle = [&](int kind) {
            QList<double> d;
            for (const Item &item : sim.items)
                if (item.kind == kind || (kind < 2 && item.kind < 2))
                    d << scale.startingDifficulty(item.candidate.effort);
            return median(d);
        };
        QList<double> kindShift;
        for (int k = 0; k < sim.kinds.size(); ++k)
            kindShift << (k < 2 ? 0 : middle(0) - middle(k) + 0.7 * normal(kindsRandom));
        for (Item &item : sim.items)
            item.real = scale.startingDifficulty(item.candidate.effort) + kindShift[item.kind]
                      + 0.5 * normal(item.kind < 2 ? itemsRandom : kindsRandom);
        for (int c = 0; c < children; ++c) {
            Child child;
            child.age = 7 + int(uniform(childrenRandom) * 7);
            const double general = scale.startingAbility(child.age) + 0.8 * normal(childrenRandom);
            for (int k = 0; k < sim.kinds.size(); ++k)
                child.ability << general + 0.3 * normal(k < 2 ? childrenRandom : kindsRandom);
            child.growth = 0.02 * uniform(childrenRandom); // up to 1.2 on the scale in 60 answers
            child.random.seed(childrenRandom());
            sim.children << child;
        }
        printSimulation(sim);
        printCosts(sim);
        if (!results.isEmpty())
            replay(results, sim.settings);
    } catch (const toolkit::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
