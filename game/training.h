// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/generator.h"
#include "puzzle/tasks/task.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// «Тренировка»: puzzles without end that follow the child. No widgets, no
// tables: the steps of difficulty, the staircase that climbs them, and the
// worker that makes the next puzzle while the child solves this one.
namespace game {

// One step of difficulty: grids (1 or 2), their size, the grade.
struct TrainingStep {
    int grids = 1;
    int size = 3;
    puzzle::Grade grade = puzzle::Grade::Easy;
    int effort = 0; // the median effort the solver measures on its puzzles
};

// The steps from a 3 x 3 «лёгкая» grid to two 5 x 5 «сложная» grids, in the
// order of the median effort the solver measures on generated puzzles
// (tst_training checks the order).
const QList<TrainingStep> &trainingSteps();
// "одна таблица 4 x 4, средняя", "две таблицы 5 x 5, сложная": every step
// in the same words, the number of grids always said, so that no step reads
// as smaller than the one before (the step's number tells the climb)
QString stepWords(int step);
// what the generator is asked for a puzzle of the step (one, its seed and themes left to the caller)
puzzle::Request requestOf(int step);

// One step of a kind of task beyond the grids: its grade, and the mean
// effort the kind measures on its tasks of that grade.
struct TaskStep {
    puzzle::Grade grade = puzzle::Grade::Easy;
    int effort = 0;
};

// A kind of task «Тренировка» offers beside the grids: its steps in the
// order of their mean effort (tst_trainingsession checks the order), and
// the number its answers are recorded under (kept when kinds are added).
struct TrainingKind {
    QString id;
    int number = 0;
    QList<TaskStep> steps;
};

// every kind of task, in the order the kinds' list has them
const QList<TrainingKind> &trainingKinds();
// the kind of this id, or nullptr
const TrainingKind *trainingKind(const QString &id);
// «Числовые ряды, средняя»
QString taskStepWords(const QString &kind, int step);
// The number an answer of the record names a kind's step by (the kind's
// number times ten plus the step from 1), and back: false for a number that
// names none.
int taskStepNumber(const QString &kind, int step);
bool taskStepOf(int number, QString *kind, int *step);
// the model's key of a kind's step: a class of tasks, each time a new one
QString taskStepQuestion(const QString &kind, int step);

// What the child trains on, as «Задачи» chooses it: the grids alone (an
// empty text, as always), every kind in turn ("all"), or one kind (its id).
inline const QString kAllKinds = QStringLiteral("all");
// The turns a training of this choice takes, one puzzle or task each: an
// empty text for the grids, else a kind's id. "all": the grids, then every
// kind offered at this age (0: not given, every kind); an unknown kind: the grids.
QStringList trainingTurns(const QString &choice, int age);

// What tells one task from another: its story and its variants.
QByteArray taskFingerprint(const puzzle::Task &t);
// A task of the kind and step, from the seeds, none whose fingerprint is in
// `seen`. Raises a toolkit::Error when the kind cannot make a new one.
puzzle::Task makeTrainingTask(const puzzle::TaskData &data, const QString &kind, int step, const std::function<quint32()> &seeds,
                              const QSet<QByteArray> &seen);

// The staircase: two right answers in a row without hints, a step up; a
// wrong answer, a step down; a right answer with hints, the same step.
// Of the grids' steps, or of `count` steps (a kind's).
class Staircase {
public:
    explicit Staircase(int step = 0, int count = -1);
    int step() const { return m_step; }
    // the answer to a puzzle of the current step; returns the next step
    int answered(bool right, int hints);

private:
    int m_count;
    int m_step;
    int m_streak = 0; // right answers in a row without hints, on this step
};

// What tells one puzzle from another: its story.
QByteArray fingerprint(const puzzle::Generated &g);

// Makes puzzles of the steps asked for on a thread of its own, one at a time,
// never one whose fingerprint is among those seen (by this player, or handed
// out already). Seeds come from `seeds`, called on the worker.
class TrainingSupplier {
public:
    TrainingSupplier(const QJsonObject &themes, std::function<quint32()> seeds, const QSet<QByteArray> &seen = {});
    ~TrainingSupplier();
    TrainingSupplier(const TrainingSupplier &) = delete;
    TrainingSupplier &operator=(const TrainingSupplier &) = delete;

    // the themes puzzles are told in (empty: all)
    void setThemes(const QStringList &themes);
    // Puts these steps first in the worker's queue (a step ready or already
    // queued is left as it is).
    void prepare(const QList<int> &steps);
    bool ready(int step);
    // The puzzle of a step: at once when it is ready, else when the worker has
    // made it. Raises an Error the generator raised.
    puzzle::Generated take(int step);

private:
    void run();
    puzzle::Generated make(int step);

    const QJsonObject m_themes;
    std::function<quint32()> m_seeds;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<int> m_queue;
    QHash<int, puzzle::Generated> m_made;
    QHash<int, QString> m_failed;
    QSet<QByteArray> m_seen;
    QStringList m_allowed;
    QStringList m_lastThemes; // of the puzzle made last: the next is told with others
    bool m_stop = false;
    std::thread m_worker;
};

} // namespace game
