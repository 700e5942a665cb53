// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainingsession.h"

#include "names.h"
#include "rules.h"
#include "scoring.h"

#include <QJsonArray>

namespace game {

namespace {

// Takes one puzzle or task at a time from its start to a judged answer. start or startTask opens
// it, hint or taskHint counts the help given, and answer or answerTask either turns back an
// unfinished answer, leaving it open, or passes it to finish. finish closes it, adds to the score,
// writes a summary of one question and moves the staircase. m_isTask tells which set of calls
// applies, and calls of the other set do nothing. The score and the staircases carry over from one
// puzzle to the next.
Grid gridOf(const QJsonObject &g)
{
    Grid out;
    for (const QJsonValue &v : g[QStringLiteral("columns")].toArray())
        out.columns << v.toString();
    for (const QJsonValue &v : g[QStringLiteral("rows")].toArray())
        out.rows << v.toString();
    for (const QJsonValue &v : g[QStringLiteral("solution")].toArray())
        out.solution << v.toInt();
    return out;
}

} // namespace

TrainingSession::TrainingSession(int step) : m_staircase(step) {}

void TrainingSession::start(const puzzle::Generated &g, const QDateTime &now)
{
    m_puzzle = g;
    const QJsonObject &q = g.question;
    QList<QJsonObject> grids;
    // A two-grid question nests its grids under two keys; a one-grid question is itself the grid's
    // object.
    if (q.contains(QStringLiteral("grid1")))
        grids << q[QStringLiteral("grid1")].toObject() << q[QStringLiteral("grid2")].toObject();
    else
        grids << q;
    m_grids.clear();
    m_solution.clear();
    for (const QJsonObject &o : grids) {
        const Grid grid = gridOf(o);
        m_grids << grid;
        // The question counts solution rows from 1, m_solution from 0: 3, 1, 2 becomes 2, 0, 1.
        QList<int> rows;
        for (int s : grid.solution)
            rows << s - 1;
        m_solution << rows;
    }
    m_isTask = false;
    m_open = true;
    m_hints = 0;
    m_hintTally.reset();
    m_started = now;
}

std::optional<puzzle::Hint> TrainingSession::hint(const QList<puzzle::GridMarks> &marks)
{
    if (!m_open || m_isTask)
        return std::nullopt;
    puzzle::Hint h = puzzle::hint(m_puzzle.puzzle, m_solution, marks);
    // A Done hint costs nothing and is not shown to the tally; any other counts only if the tally
    // takes these marks as new.
    if (h.kind != puzzle::Hint::Kind::Done && m_hintTally.isNew(marks))
        ++m_hints;
    return h;
}

TrainingSession::Verdict TrainingSession::answer(const QList<puzzle::GridMarks> &marks, const QDateTime &now)
{
    Verdict v;
    // An answer turned back below reports the same step before and after, so it reads as no move.
    v.stepBefore = v.stepAfter = step();
    if (!m_open || m_isTask)
        return v;
    // The first grid with a problem ends the call before finish: nothing is scored and the child
    // can go on marking.
    for (int g = 0; g < marks.size(); ++g)
        if (const QString problem = marks[g].onePlusProblem(); !problem.isEmpty()) {
            // With two grids the message follows "Таблица 2: " and so on, hence its first letter
            // is made small.
            v.line = marks.size() == 2 ? QStringLiteral("Таблица %1: %2").arg(g + 1).arg(problem.left(1).toLower() + problem.mid(1))
                                       : problem;
            return v;
        }
    // A different number of grids is a wrong answer, and it also keeps the loop from indexing past
    // m_solution.
    bool right = marks.size() == m_solution.size();
    for (int g = 0; right && g < marks.size(); ++g) {
        // Turned back to rows from 1, the form matches is given.
        QList<int> rows;
        for (int r : m_solution[g])
            rows << r + 1;
        right = marks[g].matches(rows);
    }
    QStringList given;
    for (const puzzle::GridMarks &m : marks)
        given << marksText(m);
    // The " | " between two grids is the separator marksInWords expects.
    finish(right, given.join(QStringLiteral(" | ")), v, now);
    return v;
}

Staircase &TrainingSession::staircase(const QString &kind)
{
    if (kind.isEmpty())
        return m_staircase;
    auto it = m_kindStairs.find(kind);
    if (it == m_kindStairs.end()) {
        const TrainingKind *k = trainingKind(kind);
        // A kind without steps of its own gets a staircase of one step, which no answer can move
        // off 0.
        it = m_kindStairs.insert(kind, Staircase(0, k ? int(k->steps.size()) : 1));
    }
    return *it;
}

int TrainingSession::taskStep(const QString &kind) const
{
    // A kind not met yet reads as step 0, and asking does not create a staircase for it.
    return m_kindStairs.value(kind).step();
}

void TrainingSession::moveTaskTo(const QString &kind, int step)
{
    const TrainingKind *k = trainingKind(kind);
    // Replaces the kind's staircase whole, so a streak begun on the old step is lost. Unlike
    // setTaskStep, it also stores one for an unknown kind.
    m_kindStairs.insert(kind, Staircase(step, k ? int(k->steps.size()) : 1));
}

void TrainingSession::setTaskStep(const QString &kind, int step)
{
    if (const TrainingKind *k = trainingKind(kind))
        m_kindStairs.insert(kind, Staircase(step, int(k->steps.size())));
}

void TrainingSession::startTask(const puzzle::Task &t, const QDateTime &now)
{
    m_isTask = true;
    m_task = t;
    staircase(t.kind); // a kind met for the first time starts at its first step
    Question &q = m_taskQuestion;
    // Starts from an empty question so that nothing of the task before remains.
    q = Question();
    q.text = t.story.join(QStringLiteral("\r\n"));
    q.kind = t.answer == puzzle::TaskAnswer::Choice ? AnswerKind::Choice : AnswerKind::Typed;
    q.variants = t.variants;
    q.right = t.right;
    q.answer = t.typed;
    q.hint = t.hint;
    q.explanation = t.explanation;
    // as the bank's generated tasks of Прозорлин are worth: 5, 7 or 9
    q.points = 5 + 2 * int(t.grade);
    // Variants ruled out for the former task must not be refused in this one.
    m_choiceHelp.reset();
    m_open = true;
    m_hints = 0;
    m_started = now;
}

std::optional<ChoiceHint> TrainingSession::taskHint()
{
    if (!m_open || !m_isTask)
        return std::nullopt;
    std::optional<ChoiceHint> h = m_choiceHelp.next(m_taskQuestion);
    // Not every hint costs: only one marked as counted lowers the points.
    if (h && h->counted)
        ++m_hints;
    return h;
}

TrainingSession::Verdict TrainingSession::answerTask(int chosen, const QString &typed, const QDateTime &now)
{
    Verdict v;
    v.stepBefore = v.stepAfter = taskStep(m_task.kind);
    if (!m_open || !m_isTask)
        return v;
    const Question &q = m_taskQuestion;
    bool right = false;
    QString given;
    if (q.kind == AnswerKind::Choice) {
        // No valid choice is not a wrong answer: the task stays open and the staircase does not
        // move.
        if (chosen < 0 || chosen >= q.variants.size()) {
            v.line = QStringLiteral("Выбери один из вариантов ответа.");
            return v;
        }
        if (m_choiceHelp.ruledOut().contains(chosen)) {
            v.line = QStringLiteral("Этот вариант убран подсказкой: выбери другой.");
            return v;
        }
        // The right variant is numbered from 1 and the chosen one from 0: right 3 is met by chosen
        // 2.
        right = chosen == q.right - 1;
        given = q.variants[chosen];
    } else {
        if (typed.trimmed().isEmpty()) {
            v.line = QStringLiteral("Напиши ответ в поле «Ответ».");
            return v;
        }
        // Judged with typedAnswerMatches, so case, «ё» and one final full stop make no difference;
        // the record keeps the text as typed, only trimmed.
        right = typedAnswerMatches(typed, q.answer);
        given = typed.trimmed();
    }
    finish(right, given, v, now);
    return v;
}

void TrainingSession::finish(bool right, const QString &given, Verdict &v, const QDateTime &now)
{
    // The empty kind selects the grids' own staircase.
    const QString kind = m_isTask ? m_task.kind : QString();
    Staircase &stairs = staircase(kind);
    v.stepBefore = stairs.step();
    // Closed from here on, so a second answer to the same puzzle is neither scored nor counted on
    // the staircase.
    m_open = false;
    v.judged = true;
    v.right = right;
    const int points = m_isTask ? m_taskQuestion.points : m_puzzle.question[QStringLiteral("och")].toInt();
    // A right task worth 9 after two hints brings 9 / 2 = 4, then 4 / 2 = 2. A wrong answer adds 0
    // and takes nothing away.
    v.points = right ? trainingPoints(points, m_hints) : 0;
    m_score += v.points;

    // the puzzle or task as a game of one question asked: its step, what it was, the answer given
    GameSummary &s = m_answered;
    s = GameSummary();
    s.level = trainingLevel;
    // The step the puzzle was solved on, counted from 1; the staircase has not moved yet.
    s.difficulty = stairs.step() + 1;
    s.asked = 1;
    s.right = right ? 1 : 0;
    s.wrong = right ? 0 : 1;
    s.hints = m_hints;
    s.score = v.points;
    s.started = m_started;
    s.ended = now;
    s.seconds = m_started.secsTo(now);
    s.end = GameEnd::AllAsked;
    AskedQuestion a;
    if (m_isTask) {
        // Tasks are recorded by kind and step together, grid puzzles by the step alone.
        a.number = taskStepNumber(kind, stairs.step());
        a.fingerprint = taskFingerprint(m_task);
        a.kind = m_taskQuestion.kind;
    } else {
        a.number = s.difficulty;
        a.fingerprint = fingerprint(m_puzzle);
        a.kind = m_solution.size() == 2 ? AnswerKind::TwoGrids : AnswerKind::OneGrid;
    }
    a.outcome = right ? Outcome::Right : Outcome::Wrong;
    // A clock set back during the puzzle would give a negative time; the answer's record then
    // holds 0.
    a.seconds = qMax<qint64>(0, s.seconds);
    a.hints = m_hints;
    a.given = given;
    s.answers << a;

    // Must come after the record above, which reads the step before the move. A second right
    // answer in a row without hints on step 3 gives stepAfter 4.
    v.stepAfter = stairs.answered(right, m_hints);
    v.line = right ? QStringLiteral("Верно! +%1").arg(v.points) : QStringLiteral("Неверно.");
    // On the last step a climb changes nothing, so no harder task is announced; nor is an easier
    // one after a mistake on the first.
    if (v.stepAfter > v.stepBefore)
        v.line += QStringLiteral(" Следующая задача будет труднее.");
    else if (v.stepAfter < v.stepBefore)
        v.line += QStringLiteral(" Следующая задача будет полегче.");
    if (!right)
        v.line += QStringLiteral(" Нажми «Почему?», чтобы увидеть решение.");
}

} // namespace game
