// SPDX-License-Identifier: GPL-3.0-or-later
// The measure of each child and question: how answers move abilities and
// difficulties, where new players and questions start, that nothing leaves
// the scale, and that the chooser keeps a simulated class near its target.
#include "game/learner.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

using game::Candidate;
using game::Chooser;
using game::Learner;
using game::Rating;
using game::Result;

class TstLearner : public QObject {
    Q_OBJECT
private slots:
    void updatesMoveTheRightWayAndLessWhenKnown_data();
    void updatesMoveTheRightWayAndLessWhenKnown();
    void allRightClimbsAllWrongFalls_data();
    void allRightClimbsAllWrongFalls();
    void kindsAreMeasuredApart();
    void scoresOfAnswers_data();
    void scoresOfAnswers();
    void newPlayersAndQuestionsStart();
    void nothingLeavesTheScale_data();
    void nothingLeavesTheScale();
    void choiceKeepsAClassNearTheTarget_data();
    void choiceKeepsAClassNearTheTarget();
    void choiceNeverAsksTwiceAndTakesKindsInTurn();
    void questionKeys();
    void orderByChance_data();
    void orderByChance();
};

// A player and a question with these values and counts, one answer of this
// score: the player's ability in the kind moves toward what happened, the
// question's difficulty the other way, and by less when more answers of
// either are known.
void TstLearner::updatesMoveTheRightWayAndLessWhenKnown_data()
{
    QTest::addColumn<double>("ability");
    QTest::addColumn<double>("difficulty");
    QTest::addColumn<int>("known"); // answers of the player and of the question before
    QTest::addColumn<double>("score");
    QTest::addColumn<int>("direction"); // of the ability: +1 up, -1 down

    QTest::newRow("right, even chance, new") << 0.0 << 0.0 << 0 << 1.0 << 1;
    QTest::newRow("wrong, even chance, new") << 0.0 << 0.0 << 0 << 0.0 << -1;
    QTest::newRow("right on a hard question") << -1.0 << 2.0 << 5 << 1.0 << 1;
    QTest::newRow("right on an easy question") << 2.0 << -2.0 << 5 << 1.0 << 1;
    QTest::newRow("wrong on an easy question") << 2.0 << -2.0 << 30 << 0.0 << -1;
    QTest::newRow("timed out, likely right") << 1.0 << 0.0 << 10 << game::answerScore(Result::TimedOut) << -1;
    QTest::newRow("two hints, likely right") << 3.0 << 0.0 << 10 << game::answerScore(Result::Right, 2) << -1;
    QTest::newRow("one hint, likely wrong") << -3.0 << 0.0 << 10 << game::answerScore(Result::Right, 1) << 1;
    QTest::newRow("right late, likely wrong") << -1.0 << 1.0 << 3 << game::answerScore(Result::Right, 0, 58, 60) << 1;
    QTest::newRow("well known both") << 0.5 << -0.5 << 100 << 0.0 << -1;
}

void TstLearner::updatesMoveTheRightWayAndLessWhenKnown()
{
    QFETCH(double, ability);
    QFETCH(double, difficulty);
    QFETCH(int, known);
    QFETCH(double, score);
    QFETCH(int, direction);
    // the move after `known` answers, and after 20 more
    auto moves = [&](int answers) {
        Learner l;
        l.setPlayerRatings(QStringLiteral("Оля"), {{QString(), {ability, answers}}, {game::kOneGrid, {0, answers}}});
        l.setQuestion(QStringLiteral("q"), {difficulty, answers});
        const double before = l.ability(QStringLiteral("Оля"), game::kOneGrid);
        const double expected = l.answered(QStringLiteral("Оля"), game::kOneGrid, QStringLiteral("q"), score);
        [&] { QCOMPARE(expected, game::logistic(ability - difficulty)); }();
        [&] { QCOMPARE(l.questionAnswers(QStringLiteral("q")), answers + 1); }();
        return std::pair(l.ability(QStringLiteral("Оля"), game::kOneGrid) - before, l.difficulty(QStringLiteral("q")) - difficulty);
    };
    const auto [abilityMove, difficultyMove] = moves(known);
    QCOMPARE(abilityMove > 0 ? 1 : -1, direction);
    QCOMPARE(difficultyMove > 0 ? 1 : -1, -direction);
    QVERIFY(abilityMove != 0 && difficultyMove != 0);
    const auto [laterAbility, laterDifficulty] = moves(known + 20);
    QCOMPARE(laterAbility > 0 ? 1 : -1, direction);
    QVERIFY2(std::abs(laterAbility) < std::abs(abilityMove), qPrintable(QStringLiteral("%1 then %2").arg(abilityMove).arg(laterAbility)));
    QVERIFY(std::abs(laterDifficulty) < std::abs(difficultyMove));
}

// Every answer right: the ability climbs at every answer and the chance of
// the next right answer with it; every answer wrong: it falls.
void TstLearner::allRightClimbsAllWrongFalls_data()
{
    QTest::addColumn<double>("score");
    QTest::newRow("all right") << 1.0;
    QTest::newRow("all wrong") << 0.0;
    QTest::newRow("all timed out") << game::answerScore(Result::TimedOut);
}

void TstLearner::allRightClimbsAllWrongFalls()
{
    QFETCH(double, score);
    const int sign = score > 0.5 ? 1 : -1;
    Learner l;
    l.startPlayer(QStringLiteral("Петя"), 9);
    double last = l.ability(QStringLiteral("Петя"), game::kTwoGrids);
    const double first = last;
    for (int i = 0; i < 300; ++i) {
        // a new stored question each time, harder and harder
        l.answered(QStringLiteral("Петя"), game::kTwoGrids, game::storedQuestion(3, i + 1, QStringLiteral("f")), score, 10 + i);
        const double now = l.ability(QStringLiteral("Петя"), game::kTwoGrids);
        QVERIFY2(sign * (now - last) > 0, qPrintable(QStringLiteral("answer %1: %2 to %3").arg(i).arg(last).arg(now)));
        last = now;
    }
    QVERIFY2(sign * (last - first) > 3, qPrintable(QStringLiteral("%1 to %2").arg(first).arg(last)));
    QCOMPARE(l.answers(QStringLiteral("Петя")), 300);
    QCOMPARE(l.answers(QStringLiteral("Петя"), game::kTwoGrids), 300);
}

// Right on one kind, wrong on another: the kinds part, the overall ability
// lies between them.
void TstLearner::kindsAreMeasuredApart()
{
    Learner l;
    l.startPlayer(QStringLiteral("Аня"));
    for (int i = 0; i < 20; ++i) {
        l.answered(QStringLiteral("Аня"), game::kOneGrid, QStringLiteral("g%1").arg(i), 1);
        l.answered(QStringLiteral("Аня"), QStringLiteral("sequence"), QStringLiteral("s%1").arg(i), 0);
    }
    const double grids = l.ability(QStringLiteral("Аня"), game::kOneGrid);
    const double sequences = l.ability(QStringLiteral("Аня"), QStringLiteral("sequence"));
    const double overall = l.ability(QStringLiteral("Аня"));
    QVERIFY(grids > overall + 1);
    QVERIFY(sequences < overall - 1);
    QCOMPARE(l.kinds(QStringLiteral("Аня")), (QStringList{game::kOneGrid, QStringLiteral("sequence")}));
    // a kind never answered: the overall ability
    QCOMPARE(l.ability(QStringLiteral("Аня"), QStringLiteral("oddword")), overall);
}

void TstLearner::scoresOfAnswers_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("hints");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("score");
    QTest::newRow("right") << int(Result::Right) << 0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("right, one hint") << int(Result::Right) << 1 << 0.0 << 0.0 << 0.75;
    QTest::newRow("right, three hints") << int(Result::Right) << 3 << 0.0 << 0.0 << 0.25;
    QTest::newRow("right, a hundred hints") << int(Result::Right) << 100 << 0.0 << 0.0 << 0.25;
    QTest::newRow("right, negative hints") << int(Result::Right) << -4 << 0.0 << 0.0 << 1.0;
    QTest::newRow("right, early") << int(Result::Right) << 0 << 20.0 << 60.0 << 1.0;
    QTest::newRow("right, three quarters of the time") << int(Result::Right) << 0 << 45.0 << 60.0 << 0.9;
    QTest::newRow("right, at the limit") << int(Result::Right) << 0 << 60.0 << 60.0 << 0.8;
    QTest::newRow("right, long after the limit") << int(Result::Right) << 0 << 1e9 << 60.0 << 0.8;
    QTest::newRow("right, a hint and late") << int(Result::Right) << 1 << 60.0 << 60.0 << 0.55;
    QTest::newRow("right, infinite time") << int(Result::Right) << 0 << qInf() << 60.0 << 0.8;
    QTest::newRow("right, time not a number") << int(Result::Right) << 0 << qQNaN() << 60.0 << 1.0;
    QTest::newRow("wrong") << int(Result::Wrong) << 0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("timed out") << int(Result::TimedOut) << 0 << 60.0 << 60.0 << 0.0;
    QTest::newRow("skipped") << int(Result::Skipped) << 0 << 5.0 << 60.0 << 0.0;
}

void TstLearner::scoresOfAnswers()
{
    QFETCH(int, result);
    QFETCH(int, hints);
    QFETCH(double, seconds);
    QFETCH(double, limit);
    QFETCH(double, score);
    QCOMPARE(game::answerScore(Result(result), hints, seconds, limit), score);
}

// A new player from their age, or the class's mean; a new question from the
// solver's effort, the harder the more effort.
void TstLearner::newPlayersAndQuestionsStart()
{
    Learner l;
    QCOMPARE(l.startingAbility(0), 0.0); // nobody known yet: the middle
    QVERIFY(l.startingAbility(7) < l.startingAbility(10));
    QVERIFY(l.startingAbility(10) < l.startingAbility(14));
    QCOMPARE(l.startingAbility(3), l.startingAbility(4));
    QCOMPARE(l.startingAbility(99), l.startingAbility(18));
    l.startPlayer(QStringLiteral("младший"), 7);
    l.startPlayer(QStringLiteral("старший"), 13);
    QCOMPARE(l.ability(QStringLiteral("младший")), l.startingAbility(7));
    l.startPlayer(QStringLiteral("без возраста"));
    const double mean = (l.startingAbility(7) + l.startingAbility(13)) / 2;
    QVERIFY(std::abs(l.ability(QStringLiteral("без возраста")) - mean) < 1e-12);
    // a known player stays as they are
    l.answered(QStringLiteral("старший"), game::kOneGrid, QStringLiteral("q"), 1);
    const double after = l.ability(QStringLiteral("старший"));
    l.startPlayer(QStringLiteral("старший"), 5);
    QCOMPARE(l.ability(QStringLiteral("старший")), after);

    double last = -Learner::limit;
    for (int effort : {1, 4, 8, 12, 20, 47, 82, 1220}) {
        const double d = l.startingDifficulty(effort);
        QVERIFY2(d > last, qPrintable(QString::number(effort)));
        last = d;
    }
    QCOMPARE(l.startingDifficulty(0), 0.0);
    QCOMPARE(l.startingDifficulty(-5), 0.0);
    l.startQuestion(QStringLiteral("new"), 82);
    QCOMPARE(l.difficulty(QStringLiteral("new")), l.startingDifficulty(82));
    l.startQuestion(QStringLiteral("new"), 4); // mapped once: known now
    QCOMPARE(l.difficulty(QStringLiteral("new")), l.startingDifficulty(82));
    // a ten-year-old on the training's first grid: more likely right than wrong
    QVERIFY(game::logistic(l.startingAbility(10) - l.startingDifficulty(4)) > 0.75);
}

// Absurd values, stored or given: every value stays finite and on the
// scale, every chance strictly between 0 and 1.
void TstLearner::nothingLeavesTheScale_data()
{
    QTest::addColumn<double>("ability");
    QTest::addColumn<int>("answers");
    QTest::addColumn<double>("score");
    QTest::addColumn<int>("effort");
    QTest::addColumn<int>("age");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("plain") << 0.0 << 0 << 1.0 << 10 << 10;
    QTest::newRow("stored infinity") << inf << 5 << 1.0 << 10 << 0;
    QTest::newRow("stored minus infinity") << -inf << 5 << 0.0 << 10 << 0;
    QTest::newRow("stored not a number") << qQNaN() << 5 << 1.0 << 10 << 0;
    QTest::newRow("stored huge") << 1e308 << INT_MAX << 0.0 << INT_MAX << 200;
    QTest::newRow("negative answers") << -1e308 << INT_MIN << 1.0 << INT_MIN << -200;
    QTest::newRow("score infinite") << 0.0 << 0 << inf << 0 << 0;
    QTest::newRow("score minus infinite") << 0.0 << 0 << -inf << 1 << 0;
    QTest::newRow("score not a number") << 3.0 << 1 << qQNaN() << 1 << 0;
    QTest::newRow("score far out") << 0.0 << 0 << 1e300 << 5 << 8;
}

void TstLearner::nothingLeavesTheScale()
{
    QFETCH(double, ability);
    QFETCH(int, answers);
    QFETCH(double, score);
    QFETCH(int, effort);
    QFETCH(int, age);
    auto onScale = [](double v) { return std::isfinite(v) && std::abs(v) <= Learner::limit; };
    Learner l;
    l.startPlayer(QStringLiteral("a"), age);
    QVERIFY(onScale(l.ability(QStringLiteral("a"))));
    l.setPlayerRatings(QStringLiteral("b"), {{QString(), {ability, answers}}, {QStringLiteral("k"), {ability, answers}}});
    l.setQuestion(QStringLiteral("stored"), {-ability, answers});
    QVERIFY(onScale(l.ability(QStringLiteral("b"), QStringLiteral("k"))));
    QVERIFY(l.answers(QStringLiteral("b")) >= 0 && l.questionAnswers(QStringLiteral("stored")) >= 0);
    // many answers each way, on a stored question and a new one
    for (int i = 0; i < 2000; ++i)
        for (const QString &p : {QStringLiteral("a"), QStringLiteral("b")})
            for (const QString &q : {QStringLiteral("stored"), QStringLiteral("new")}) {
                const double c = l.answered(p, QStringLiteral("k"), q, i < 1000 ? score : -score, effort);
                QVERIFY(c > 0 && c < 1);
            }
    for (const QString &p : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("nobody")}) {
        QVERIFY(onScale(l.ability(p)));
        QVERIFY(onScale(l.ability(p, QStringLiteral("k"))));
        const double c = l.chance(p, QStringLiteral("k"), QStringLiteral("new"));
        QVERIFY(c > 0 && c < 1);
    }
    for (const Rating &r : l.questions())
        QVERIFY(onScale(r.value) && r.answers >= 0 && r.answers <= Learner::maxAnswers);
    QVERIFY(onScale(l.startingAbility(0)));
    QVERIFY(onScale(l.startingDifficulty(effort)));
    // settings out of reason give steps on the scale too
    game::LearnerSettings odd;
    odd.playerA = 1e308;
    odd.playerB = -1;
    odd.questionA = qQNaN();
    odd.effortMiddle = 0;
    Learner strange(odd);
    strange.answered(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("q"), score, effort);
    QVERIFY(onScale(strange.ability(QStringLiteral("a"), QStringLiteral("k"))));
    QVERIFY(onScale(strange.difficulty(QStringLiteral("q"))));
}

// A class of simulated children with abilities of their own answers by the
// logistic law on questions whose real difficulty differs from the solver's
// guess; after the first ten answers each, the share of right answers is
// near the target, and so is the chance the model expected.
void TstLearner::choiceKeepsAClassNearTheTarget_data()
{
    QTest::addColumn<double>("target");
    QTest::newRow("0.6") << 0.6;
    QTest::newRow("0.75") << 0.75;
    QTest::newRow("0.9") << 0.9;
}

void TstLearner::choiceKeepsAClassNearTheTarget()
{
    QFETCH(double, target);
    std::mt19937 random(47);
    std::normal_distribution<double> normal(0, 1);
    std::uniform_real_distribution<double> uniform(0, 1);
    // 400 stored questions, from 2 to 600 of effort; their real difficulty strays from the guess
    Learner l;
    QList<Candidate> pool;
    QHash<QString, double> real;
    for (int i = 0; i < 400; ++i) {
        const int effort = int(2 * std::pow(300.0, i / 399.0));
        Candidate c{QStringLiteral("L2 %1 x").arg(i), game::kOneGrid, effort, false};
        pool << c;
        real.insert(c.question, l.startingDifficulty(effort) + 0.7 * normal(random));
    }
    double right = 0, expected = 0;
    int counted = 0;
    for (int child = 0; child < 120; ++child) {
        const QString name = QStringLiteral("ребёнок %1").arg(child);
        const int age = 7 + child % 7;
        l.startPlayer(name, age);
        const double ability = l.startingAbility(age) + 0.8 * normal(random);
        Chooser chooser(target);
        for (int n = 0; n < 40; ++n) {
            const int i = chooser.choose(l, name, pool);
            QVERIFY(i >= 0);
            chooser.asked(pool[i]);
            const bool ok = uniform(random) < game::logistic(ability - real.value(pool[i].question));
            const double chance = l.answered(name, pool[i].kind, pool[i].question, ok ? 1 : 0, pool[i].effort);
            if (n >= 10) {
                right += ok;
                expected += chance;
                ++counted;
            }
        }
    }
    QVERIFY2(std::abs(right / counted - target) < 0.05, qPrintable(QString::number(right / counted)));
    QVERIFY2(std::abs(expected / counted - target) < 0.03, qPrintable(QString::number(expected / counted)));
}

// Stored questions once each; several kinds in turn; a generated class again
// and again.
void TstLearner::choiceNeverAsksTwiceAndTakesKindsInTurn()
{
    Learner l;
    l.startPlayer(QStringLiteral("Оля"), 9);
    QList<Candidate> pool;
    for (int i = 0; i < 4; ++i)
        pool << Candidate{QStringLiteral("L1 %1 a").arg(i + 1), QStringLiteral("choice"), 5 + i, false};
    for (int i = 0; i < 3; ++i)
        pool << Candidate{QStringLiteral("oddword %1").arg(i), QStringLiteral("oddword"), 3 + 10 * i, false};
    pool << Candidate{game::gridQuestion(1, 4, puzzle::Grade::Easy), game::kOneGrid, 5, true};
    Chooser chooser;
    QStringList kinds, asked;
    for (int n = 0; n < 12; ++n) {
        const int i = chooser.choose(l, QStringLiteral("Оля"), pool);
        QVERIFY(i >= 0);
        QVERIFY(pool[i].repeatable || !asked.contains(pool[i].question));
        asked << pool[i].question;
        kinds << pool[i].kind;
        chooser.asked(pool[i]);
        l.answered(QStringLiteral("Оля"), pool[i].kind, pool[i].question, n % 4 ? 1 : 0, pool[i].effort);
    }
    // in turn while every kind has a question left; then the kinds that have
    const QStringList round{QStringLiteral("choice"), QStringLiteral("oddword"), game::kOneGrid};
    QCOMPARE(kinds.mid(0, 9), round + round + round);
    QCOMPARE(kinds.mid(9), (QStringList{QStringLiteral("choice"), game::kOneGrid, game::kOneGrid}));
    // stored questions only: each once, then none
    QList<Candidate> stored = pool.mid(0, 7);
    Chooser once;
    once.setAsked({stored[2].question});
    QSet<QString> seen;
    for (int n = 0; n < 6; ++n) {
        const int i = once.choose(l, QStringLiteral("Оля"), stored);
        QVERIFY(i >= 0 && i != 2);
        QVERIFY(!seen.contains(stored[i].question));
        seen.insert(stored[i].question);
        once.asked(stored[i]);
    }
    QCOMPARE(once.choose(l, QStringLiteral("Оля"), stored), -1);
    QCOMPARE(once.choose(l, QStringLiteral("Оля"), {}), -1);
    // the target stays within what a teacher may set
    Chooser c(0.3);
    QCOMPARE(c.target(), Chooser::lowest);
    c.setTarget(1.5);
    QCOMPARE(c.target(), Chooser::highest);
    c.setTarget(qQNaN());
    QCOMPARE(c.target(), 0.75);
    c.setTarget(0.82);
    QCOMPARE(c.target(), 0.82);
}

// One key per question: a changed text or other parameters, another question.
void TstLearner::questionKeys()
{
    const QStringList keys{
        game::storedQuestion(2, 15, QStringLiteral("ab12")),
        game::storedQuestion(2, 15, QStringLiteral("ab13")),
        game::storedQuestion(3, 15, QStringLiteral("ab12")),
        game::gridQuestion(1, 4, puzzle::Grade::Hard),
        game::gridQuestion(2, 4, puzzle::Grade::Hard),
        game::gridQuestion(2, 4, puzzle::Grade::Medium),
        game::gridQuestion(2, 5, puzzle::Grade::Medium),
        game::generatedQuestion(QStringLiteral("sequence"), {{QStringLiteral("step"), 3}}, puzzle::Grade::Easy),
        game::generatedQuestion(QStringLiteral("sequence"), {{QStringLiteral("step"), 4}}, puzzle::Grade::Easy),
    };
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // the same parameters in another order: the same question
    QCOMPARE(game::generatedQuestion(QStringLiteral("weighing"), {{QStringLiteral("coins"), 9}, {QStringLiteral("pans"), 2}}, puzzle::Grade::Hard),
             game::generatedQuestion(QStringLiteral("weighing"), {{QStringLiteral("pans"), 2}, {QStringLiteral("coins"), 9}}, puzzle::Grade::Hard));
    QCOMPARE(game::gridKind(1), game::kOneGrid);
    QCOMPARE(game::gridKind(2), game::kTwoGrids);
}

// A level's questions by the chance the model gives: nearest the target first.
void TstLearner::orderByChance_data()
{
    QTest::addColumn<double>("target");
    QTest::addColumn<QList<double>>("difficulties"); // of the questions, in bank order
    QTest::addColumn<QList<int>>("order");
    // a player in the middle of the scale: chance = logistic(-difficulty)
    // logistic(-d): d=-1.1 -> 0.75, d=0 -> 0.5, d=-2.2 -> 0.90, d=-0.4 -> 0.60, d=2 -> 0.12
    QTest::newRow("0.75: the one at 0.75, then 0.9 and 0.6, the far ones last")
        << 0.75 << QList<double>{2, -0.4, -1.1, -2.2, 0} << QList<int>{2, 3, 1, 4, 0};
    QTest::newRow("0.9: the easiest first") << 0.9 << QList<double>{2, -0.4, -1.1, -2.2, 0} << QList<int>{3, 2, 1, 4, 0};
    QTest::newRow("0.6: the middle ones first") << 0.6 << QList<double>{2, -0.4, -1.1, -2.2, 0} << QList<int>{1, 4, 2, 3, 0};
    QTest::newRow("a target out of reach kept at 0.9") << 1.5 << QList<double>{-2.2, 0, -5} << QList<int>{0, 2, 1};
    QTest::newRow("a target out of reach kept at 0.6") << 0.1 << QList<double>{-0.4, 3, 0} << QList<int>{0, 2, 1};
    QTest::newRow("equal chances keep the bank's order") << 0.75 << QList<double>{0, 0, 0, 0} << QList<int>{0, 1, 2, 3};
    QTest::newRow("none") << 0.75 << QList<double>{} << QList<int>{};
}

void TstLearner::orderByChance()
{
    QFETCH(double, target);
    QFETCH(QList<double>, difficulties);
    QFETCH(QList<int>, order);
    Learner l;
    l.startPlayer(QStringLiteral("Оля"));
    QCOMPARE(l.ability(QStringLiteral("Оля")), 0.0);
    QList<Candidate> pool;
    for (int i = 0; i < difficulties.size(); ++i) {
        pool << Candidate{game::storedQuestion(1, i + 1, QStringLiteral("f")), QStringLiteral("choice")};
        l.setQuestion(pool.last().question, {difficulties[i], 5});
    }
    QCOMPARE(game::byChance(l, QStringLiteral("Оля"), pool, target), order);
    // a player who knows more: the same questions, another order
    if (difficulties.size() == 5 && target == 0.75) {
        l.setPlayerRatings(QStringLiteral("Оля"), {{QString(), {1.1, 30}}});
        QCOMPARE(game::byChance(l, QStringLiteral("Оля"), pool, target).first(), 4); // 2 - 1.1 ... d=0 now 0.75
    }
}

QTEST_GUILESS_MAIN(TstLearner)
#include "tst_learner.moc"
