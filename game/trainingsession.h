// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "choicehelp.h"
#include "summary.h"
#include "question.h"
#include "training.h"

#include "puzzle/generator.h"
#include "puzzle/gridmarks.h"
#include "puzzle/hint.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace game {

// A visit to «Тренировка», one puzzle at a time: the puzzle open, its hints,
// how the child's marks are judged, the points it brings and the step the
// staircase moves to. The screen shows it and passes the marks; tests drive
// it with plain values. Beside the grids it plays the other kinds of task
// (choose-one and typed), each kind on a staircase of its own steps.
class TrainingSession {
public:
    // the staircase starts at this step (from 0)
    explicit TrainingSession(int step = 0);

    int step() const { return m_staircase.step(); }
    // The staircase goes on from this step (from 0): the next puzzle's step
    // chosen otherwise (by the measure of the child).
    void moveTo(int step) { m_staircase = Staircase(step); }
    // the points of this visit
    int score() const { return m_score; }
    // a puzzle waits for its answer
    bool open() const { return m_open; }
    int hints() const { return m_hints; }
    const puzzle::Generated &puzzle() const { return m_puzzle; }
    // per grid, per column, the row from 0 of its "+"
    const puzzle::Assignment &solution() const { return m_solution; }
    // the grids to mark, headings and solution (one or two)
    const QList<Grid> &grids() const { return m_grids; }

    // A new puzzle of the current step, shown at `now`.
    void start(const puzzle::Generated &g, const QDateTime &now);

    // ---- the other kinds of task
    // the step (from 0) a kind's staircase stands on
    int taskStep(const QString &kind) const;
    // a kind's staircase goes on from this step (from 0)
    void setTaskStep(const QString &kind, int step);
    // a kind's staircase put on this step (as moveTo for the grids)
    void moveTaskTo(const QString &kind, int step);
    // A new task of its kind's current step, shown at `now`.
    void startTask(const puzzle::Task &t, const QDateTime &now);
    // the puzzle or task last started is a task
    bool isTask() const { return m_isTask; }
    const puzzle::Task &task() const { return m_task; }
    // the task as a question value: its variants or typed answer, hint and explanation
    const Question &taskQuestion() const { return m_taskQuestion; }
    // «Подсказка» on the open task: its hint, then a wrong variant ruled
    // out per press (never the last); none when it offers nothing more
    std::optional<ChoiceHint> taskHint();
    // whether a press of «Подсказка» would tell something new about the open task
    bool offersTaskHint() const { return m_open && m_isTask && m_choiceHelp.offers(m_taskQuestion); }
    // the variants ruled out so far (from 0)
    const QList<int> &ruledOut() const { return m_choiceHelp.ruledOut(); }

    // The puzzle left unanswered: nothing to record.
    void leave() { m_open = false; }

    // What to do next with these marks; a hint is counted unless the
    // puzzle is already solved. None when no puzzle is open.
    std::optional<puzzle::Hint> hint(const QList<puzzle::GridMarks> &marks);

    struct Verdict {
        bool judged = false; // false: not answerable yet (see line), or no puzzle open
        bool right = false;
        int points = 0;      // what the answer brought
        int stepBefore = 0, stepAfter = 0;
        QString line;        // what the child reads
    };
    // Judges the marks given at `now`: a grid without one "+" in every row
    // and column is refused with the reason and the puzzle stays open.
    Verdict answer(const QList<puzzle::GridMarks> &marks, const QDateTime &now);
    // Judges the variant chosen (from 0, -1 none) or the text typed for the
    // open task: none chosen, a ruled-out one or an empty text is refused
    // with the reason and the task stays open.
    Verdict answerTask(int chosen, const QString &typed, const QDateTime &now);

    // The puzzle last answered as a game of one question, for the record
    // of games: «Тренировка»'s level, its step (from 1) as the difficulty; a
    // task's answer numbered by its kind and step (game::taskStepNumber).
    const GameSummary &answered() const { return m_answered; }

private:
    Staircase &staircase(const QString &kind);
    void finish(bool right, const QString &given, Verdict &v, const QDateTime &now);

    Staircase m_staircase;
    QHash<QString, Staircase> m_kindStairs;
    bool m_isTask = false;
    puzzle::Task m_task;
    Question m_taskQuestion;
    ChoiceHelp m_choiceHelp;
    puzzle::Generated m_puzzle;
    QList<Grid> m_grids;
    puzzle::Assignment m_solution;
    bool m_open = false;
    int m_hints = 0;
    puzzle::HintTally m_hintTally;
    int m_score = 0;
    QDateTime m_started;
    GameSummary m_answered;
};

} // namespace game
