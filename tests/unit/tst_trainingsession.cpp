// SPDX-License-Identifier: GPL-3.0-or-later
// One training puzzle on plain values: judging the marks, the hints counted,
// the points after hints (beside the levels' rule), the staircase's step and
// the game of one question the record keeps.
#include "game/names.h"
#include "game/scoring.h"
#include "game/trainingsession.h"

#include <QJsonArray>
#include <QTest>

using game::TrainingSession;
using puzzle::GridMarks;
using puzzle::Sign;

Q_DECLARE_METATYPE(QList<int>)

namespace {

const QDateTime kShown(QDate(2026, 3, 2), QTime(10, 0));

QJsonObject gridJson(const QStringList &rows, const QList<int> &solution)
{
    QJsonArray s;
    for (int r : solution)
        s << r;
    return {{QStringLiteral("columns"), QJsonArray{QStringLiteral("Аня"), QStringLiteral("Боря"), QStringLiteral("Вера")}},
            {QStringLiteral("rows"), QJsonArray::fromStringList(rows)},
            {QStringLiteral("solution"), s}};
}

// Аня, Боря and Вера; one grid (their pets) or two (and their floors);
// worth `points`
puzzle::Generated made(int grids, int points)
{
    puzzle::Generated g;
    g.puzzle.columns = {QStringLiteral("Аня"), QStringLiteral("Боря"), QStringLiteral("Вера")};
    const QStringList pets{QStringLiteral("кот"), QStringLiteral("пёс"), QStringLiteral("ёж")};
    const QStringList floors{QStringLiteral("первый"), QStringLiteral("второй"), QStringLiteral("третий")};
    g.puzzle.rows << pets;
    g.puzzle.clues << puzzle::Clue{puzzle::ClueKind::Is, QStringLiteral("Аня"), QStringLiteral("пёс")}
                   << puzzle::Clue{puzzle::ClueKind::Is, QStringLiteral("Боря"), QStringLiteral("ёж")};
    if (grids == 1) {
        g.question = gridJson(pets, {2, 3, 1});
    } else {
        g.puzzle.rows << floors;
        g.puzzle.clues << puzzle::Clue{puzzle::ClueKind::Is, QStringLiteral("Аня"), QStringLiteral("первый")}
                       << puzzle::Clue{puzzle::ClueKind::Is, QStringLiteral("Боря"), QStringLiteral("второй")};
        g.question = {{QStringLiteral("grid1"), gridJson(pets, {2, 3, 1})}, {QStringLiteral("grid2"), gridJson(floors, {1, 2, 3})}};
    }
    g.question[QStringLiteral("och")] = points;
    g.story = {QStringLiteral("Аня, Боря и Вера держат кота, пса и ежа.")};
    return g;
}

// a grid with a "+" in each column's row (from 1) and "-" elsewhere
GridMarks marked(const QList<int> &rows)
{
    GridMarks m(int(rows.size()));
    for (int c = 1; c <= m.size(); ++c)
        for (int r = 1; r <= m.size(); ++r)
            m.set(c, r, rows[c - 1] == r ? Sign::Plus : Sign::Minus);
    return m;
}

const QList<int> kPets{2, 3, 1}, kFloors{1, 2, 3};

} // namespace

class TstTrainingSession : public QObject {
    Q_OBJECT
private slots:
    void pointsAfterHints_data();
    void pointsAfterHints();
    void judging_data();
    void judging();
    void stairs();
    void hintsCountedAndScored();
    void closedPuzzle();
    void recordOfThePuzzle();
    void endBeforeStart();
};

void TstTrainingSession::pointsAfterHints_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("hints");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("training");
    QTest::newRow("no hint") << 8 << 0 << 8 << 8;
    QTest::newRow("no hint, no points") << 0 << 0 << 0 << 0;
    QTest::newRow("one hint halves") << 8 << 1 << 4 << 4;
    QTest::newRow("odd points round down") << 7 << 1 << 3 << 3;
    QTest::newRow("three hints") << 8 << 3 << 1 << 1;
    QTest::newRow("more hints than halvings") << 8 << 5 << 1 << 1;
    QTest::newRow("a hint on no points gives 1") << 0 << 1 << 1 << 1;
    QTest::newRow("very many hints") << 1000 << 100 << 1 << 1;
    QTest::newRow("large points, many hints") << 1 << 1000000 << 1 << 1;
}

// the two rules side by side: a change to one shows here against the other
void TstTrainingSession::pointsAfterHints()
{
    QFETCH(int, points);
    QFETCH(int, hints);
    QFETCH(int, level);
    QFETCH(int, training);
    QCOMPARE(game::levelPoints(points, hints), level);
    QCOMPARE(game::trainingPoints(points, hints), training);
}

void TstTrainingSession::judging_data()
{
    QTest::addColumn<int>("grids");
    QTest::addColumn<QList<int>>("first"); // per column the "+" row; 0: the column left empty
    QTest::addColumn<QList<int>>("second");
    QTest::addColumn<bool>("judged");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("line"); // unjudged: what comes before the grid's own problem
    const QString wrong = QStringLiteral("Неверно. Нажми «Почему?», чтобы увидеть решение.");
    QTest::newRow("one grid right") << 1 << kPets << QList<int>() << true << true << QStringLiteral("Верно! +8");
    QTest::newRow("one grid wrong") << 1 << QList<int>{3, 2, 1} << QList<int>() << true << false << wrong;
    QTest::newRow("one grid unfinished") << 1 << QList<int>{2, 3, 0} << QList<int>() << false << false << QString();
    QTest::newRow("two grids right") << 2 << kPets << kFloors << true << true << QStringLiteral("Верно! +8");
    QTest::newRow("two grids, the second wrong") << 2 << kPets << QList<int>{2, 1, 3} << true << false << wrong;
    QTest::newRow("two grids, the second unfinished") << 2 << kPets << QList<int>{0, 0, 0} << false << false
                                                      << QStringLiteral("Таблица 2: ");
}

void TstTrainingSession::judging()
{
    QFETCH(int, grids);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(bool, judged);
    QFETCH(bool, right);
    QFETCH(QString, line);
    QList<GridMarks> marks;
    for (const QList<int> &rows : {first, second}) {
        if (rows.isEmpty())
            continue;
        GridMarks m(3);
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3 && rows[c - 1]; ++r)
                m.set(c, r, rows[c - 1] == r ? Sign::Plus : Sign::Minus);
        marks << m;
    }
    TrainingSession s;
    s.start(made(grids, 8), kShown);
    QCOMPARE(s.grids().size(), grids);
    QCOMPARE(s.solution().size(), grids);
    const TrainingSession::Verdict v = s.answer(marks, kShown.addSecs(30));
    QCOMPARE(v.judged, judged);
    QCOMPARE(v.right, right);
    QCOMPARE(v.points, right ? 8 : 0);
    QCOMPARE(s.score(), v.points);
    QCOMPARE(s.open(), !judged);
    if (judged) {
        QCOMPARE(v.line, line);
        return;
    }
    // the grid's own reason, after the table's number when there are two
    const QString problem = marks.last().onePlusProblem();
    QVERIFY(!problem.isEmpty());
    QCOMPARE(v.line, line.isEmpty() ? problem : line + problem.left(1).toLower() + problem.mid(1));
    // still open: the finished answer is judged next
    QVERIFY(s.answer(grids == 1 ? QList<GridMarks>{marked(kPets)} : QList<GridMarks>{marked(kPets), marked(kFloors)}, kShown).right);
}

// two right answers without hints a step up, a wrong one a step down, a
// right one after hints the same step; the line says which way
void TstTrainingSession::stairs()
{
    struct Case {
        bool right;
        bool hinted;
        int after;
        const char *tail;
    };
    const Case cases[] = {
        {true, false, 3, ""},
        {true, false, 4, " Следующая задача будет труднее."},
        {true, true, 4, ""},
        {true, false, 4, ""},
        {false, false, 3, " Следующая задача будет полегче. Нажми «Почему?», чтобы увидеть решение."},
        {true, false, 3, ""},
        {true, false, 4, " Следующая задача будет труднее."},
    };
    TrainingSession s(3);
    QCOMPARE(s.step(), 3);
    int score = 0;
    for (const Case &c : cases) {
        s.start(made(1, 8), kShown);
        if (c.hinted)
            QVERIFY(s.hint({GridMarks(3)}));
        const int before = s.step();
        const TrainingSession::Verdict v = s.answer({marked(c.right ? kPets : QList<int>{1, 2, 3})}, kShown);
        QCOMPARE(v.stepBefore, before);
        QCOMPARE(v.stepAfter, c.after);
        QCOMPARE(s.step(), c.after);
        QVERIFY2(v.line.endsWith(QString::fromUtf8(c.tail)), qPrintable(v.line));
        score += v.points;
        QCOMPARE(s.score(), score);
    }
    QCOMPARE(score, 8 * 5 + 4);
}

// a new hint on an unsolved grid counts and halves the points, the same one
// asked again does not; once the grid is marked rightly the hint says so and
// counts no more
void TstTrainingSession::hintsCountedAndScored()
{
    TrainingSession s;
    s.start(made(1, 12), kShown);
    const std::optional<puzzle::Hint> first = s.hint({GridMarks(3)});
    QVERIFY(first);
    QVERIFY(first->kind != puzzle::Hint::Kind::Done);
    QVERIFY(!first->text.isEmpty());
    QCOMPARE(s.hints(), 1);
    // the same hint asked again without a new mark is paid for once
    QCOMPARE(s.hint({GridMarks(3)})->text, first->text);
    QCOMPARE(s.hints(), 1);
    GridMarks followed(3);
    for (const puzzle::Cell &c : first->cells)
        followed.set(c.column, c.row, c.sign);
    const std::optional<puzzle::Hint> second = s.hint({followed});
    QVERIFY(second && second->kind != puzzle::Hint::Kind::Done);
    QVERIFY(second->text != first->text);
    QCOMPARE(s.hints(), 2);
    const std::optional<puzzle::Hint> done = s.hint({marked(kPets)});
    QVERIFY(done);
    QCOMPARE(done->kind, puzzle::Hint::Kind::Done);
    QCOMPARE(s.hints(), 2);
    const TrainingSession::Verdict v = s.answer({marked(kPets)}, kShown);
    QCOMPARE(v.points, game::trainingPoints(12, 2));
    QCOMPARE(v.points, 3);
    QCOMPARE(v.line, QStringLiteral("Верно! +3"));
    // a new puzzle starts without hints
    s.start(made(1, 12), kShown);
    QCOMPARE(s.hints(), 0);
}

// no puzzle open (none yet, answered, or left): no hint, nothing judged
void TstTrainingSession::closedPuzzle()
{
    TrainingSession s;
    QVERIFY(!s.open());
    QVERIFY(!s.hint({GridMarks(3)}));
    QVERIFY(!s.answer({marked(kPets)}, kShown).judged);
    s.start(made(1, 8), kShown);
    QVERIFY(s.open());
    s.leave();
    QVERIFY(!s.open());
    QVERIFY(!s.hint({GridMarks(3)}));
    const TrainingSession::Verdict v = s.answer({marked(kPets)}, kShown);
    QVERIFY(!v.judged);
    QCOMPARE(s.score(), 0);
    QCOMPARE(s.hints(), 0);
}

// the puzzle answered as a game of one question: «Тренировка»'s level, the
// puzzle's step from 1, the marks given and the time it took
void TstTrainingSession::recordOfThePuzzle()
{
    TrainingSession s(5);
    s.start(made(2, 10), kShown);
    QVERIFY(s.hint({GridMarks(3), GridMarks(3)}));
    s.answer({marked(kPets), marked({2, 1, 3})}, kShown.addSecs(75));
    const game::GameSummary &g = s.answered();
    QCOMPARE(g.level, game::trainingLevel);
    QCOMPARE(g.difficulty, 6); // the step it was asked on, not the one it led to
    QCOMPARE(s.step(), 4);
    QCOMPARE(g.asked, 1);
    QCOMPARE(g.right, 0);
    QCOMPARE(g.wrong, 1);
    QCOMPARE(g.hints, 1);
    QCOMPARE(g.score, 0);
    QCOMPARE(g.started, kShown);
    QCOMPARE(g.ended, kShown.addSecs(75));
    QCOMPARE(g.seconds, 75);
    QCOMPARE(g.end, game::GameEnd::AllAsked);
    QCOMPARE(g.answers.size(), 1);
    const game::AskedQuestion &a = g.answers.first();
    QCOMPARE(a.number, 6);
    QCOMPARE(a.kind, game::AnswerKind::TwoGrids);
    QCOMPARE(a.outcome, game::Outcome::Wrong);
    QCOMPARE(a.fingerprint, game::fingerprint(made(2, 10)));
    QCOMPARE(a.seconds, 75);
    QCOMPARE(a.hints, 1);
    QCOMPARE(a.given, game::marksText(marked(kPets)) + QStringLiteral(" | ") + game::marksText(marked({2, 1, 3})));

    s.start(made(1, 10), kShown);
    s.answer({marked(kPets)}, kShown.addSecs(5));
    QCOMPARE(s.answered().right, 1);
    QCOMPARE(s.answered().score, 10);
    QCOMPARE(s.answered().hints, 0);
    QCOMPARE(s.answered().difficulty, 5);
    QCOMPARE(s.answered().answers.first().kind, game::AnswerKind::OneGrid);
    QCOMPARE(s.answered().answers.first().outcome, game::Outcome::Right);
}

// the clock put back while the child thought: the question took no time
void TstTrainingSession::endBeforeStart()
{
    TrainingSession s;
    s.start(made(1, 8), kShown);
    s.answer({marked(kPets)}, kShown.addSecs(-40));
    QCOMPARE(s.answered().answers.first().seconds, 0);
}

QTEST_GUILESS_MAIN(TstTrainingSession)
#include "tst_trainingsession.moc"
