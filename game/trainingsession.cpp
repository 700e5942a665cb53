// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainingsession.h"

#include "names.h"
#include "scoring.h"

#include <QJsonArray>

namespace game {

namespace {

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
    if (q.contains(QStringLiteral("grid1")))
        grids << q[QStringLiteral("grid1")].toObject() << q[QStringLiteral("grid2")].toObject();
    else
        grids << q;
    m_grids.clear();
    m_solution.clear();
    for (const QJsonObject &o : grids) {
        const Grid grid = gridOf(o);
        m_grids << grid;
        QList<int> rows;
        for (int s : grid.solution)
            rows << s - 1;
        m_solution << rows;
    }
    m_open = true;
    m_hints = 0;
    m_hintTally.reset();
    m_started = now;
}

std::optional<puzzle::Hint> TrainingSession::hint(const QList<puzzle::GridMarks> &marks)
{
    if (!m_open)
        return std::nullopt;
    puzzle::Hint h = puzzle::hint(m_puzzle.puzzle, m_solution, marks);
    if (h.kind != puzzle::Hint::Kind::Done && m_hintTally.isNew(marks))
        ++m_hints;
    return h;
}

TrainingSession::Verdict TrainingSession::answer(const QList<puzzle::GridMarks> &marks, const QDateTime &now)
{
    Verdict v;
    v.stepBefore = v.stepAfter = step();
    if (!m_open)
        return v;
    for (int g = 0; g < marks.size(); ++g)
        if (const QString problem = marks[g].onePlusProblem(); !problem.isEmpty()) {
            v.line = marks.size() == 2 ? QStringLiteral("Таблица %1: %2").arg(g + 1).arg(problem.left(1).toLower() + problem.mid(1))
                                       : problem;
            return v;
        }
    bool right = marks.size() == m_solution.size();
    for (int g = 0; right && g < marks.size(); ++g) {
        QList<int> rows;
        for (int r : m_solution[g])
            rows << r + 1;
        right = marks[g].matches(rows);
    }
    m_open = false;
    v.judged = true;
    v.right = right;
    v.points = right ? trainingPoints(m_puzzle.question[QStringLiteral("och")].toInt(), m_hints) : 0;
    m_score += v.points;

    // the puzzle as a game of one question asked: its step, what it was, the marks given
    GameSummary &s = m_answered;
    s = GameSummary();
    s.level = trainingLevel;
    s.difficulty = step() + 1;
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
    a.number = s.difficulty;
    a.fingerprint = fingerprint(m_puzzle);
    a.kind = m_solution.size() == 2 ? AnswerKind::TwoGrids : AnswerKind::OneGrid;
    a.outcome = right ? Outcome::Right : Outcome::Wrong;
    a.seconds = qMax<qint64>(0, s.seconds);
    a.hints = m_hints;
    QStringList given;
    for (const puzzle::GridMarks &m : marks)
        given << marksText(m);
    a.given = given.join(QStringLiteral(" | "));
    s.answers << a;

    v.stepAfter = m_staircase.answered(right, m_hints);
    v.line = right ? QStringLiteral("Верно! +%1").arg(v.points) : QStringLiteral("Неверно.");
    if (v.stepAfter > v.stepBefore)
        v.line += QStringLiteral(" Следующая задача будет труднее.");
    else if (v.stepAfter < v.stepBefore)
        v.line += QStringLiteral(" Следующая задача будет полегче.");
    if (!right)
        v.line += QStringLiteral(" Нажми «Почему?», чтобы увидеть решение.");
    return v;
}

} // namespace game
