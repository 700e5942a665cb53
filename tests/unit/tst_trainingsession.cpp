// SPDX-License-Identifier: GPL-3.0-or-later
// One training puzzle on plain values: judging the marks, the hints counted,
// the points after hints (beside the levels' rule), the staircase's step and
// the game of one question the record keeps; and the tasks of other kinds:
// their steps in the order of effort, the turns a choice takes, a task
// judged, hinted and recorded on its kind's own staircase.
#include "game/names.h"
#include "game/scoring.h"
#include "game/trainingsession.h"
#include "toolkit/error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>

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

QJsonObject asset(const char *name)
{
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/") + QLatin1String(name));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// a choose-one task of four variants, the second right, with a hint of its own (or none)
puzzle::Task choiceTask(const QString &hint = QStringLiteral("Сравни соседние числа."))
{
    puzzle::Task t;
    t.kind = QStringLiteral("sequence");
    t.grade = puzzle::Grade::Medium;
    t.story = {QStringLiteral("Продолжи ряд чисел: 2, 5, 8, 11, …")};
    t.variants = {QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16")};
    t.right = 2;
    t.hint = hint;
    t.explanation = QStringLiteral("Каждое число больше предыдущего на 3. Значит, дальше 14.");
    return t;
}

puzzle::Task typedTask()
{
    puzzle::Task t;
    t.kind = QStringLiteral("sets");
    t.grade = puzzle::Grade::Easy;
    t.answer = puzzle::TaskAnswer::Typed;
    t.story = {QStringLiteral("14 учеников ходят в бассейн, 5 из них ещё и на шахматы."),
               QStringLiteral("Сколько ходят только в бассейн? Напиши ответ числом.")};
    t.typed = QStringLiteral("9");
    t.explanation = QStringLiteral("14 − 5 = 9.");
    return t;
}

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
    void kindStepsInOrderOfEffort();
    void taskStepNumbers_data();
    void taskStepNumbers();
    void turns_data();
    void turns();
    void judgingTasks_data();
    void judgingTasks();
    void taskHints();
    void taskOnItsKindsStairs();
    void recordOfTheTask();
    void noTaskTwice();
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

// Every kind has its three grades as steps; the mean effort of 401 fresh
// tasks never falls from one step to the next; the numbers the record names
// the kinds by are all different.
void TstTrainingSession::kindStepsInOrderOfEffort()
{
    const puzzle::TaskData data{asset("themes.json"), asset("words.json")};
    QCOMPARE(game::trainingKinds().size(), puzzle::taskKinds().size());
    QSet<int> numbers;
    for (const game::TrainingKind &k : game::trainingKinds()) {
        const puzzle::TaskKind *pk = puzzle::taskKind(k.id);
        QVERIFY2(pk, qPrintable(k.id));
        QVERIFY(k.number > 0 && !numbers.contains(k.number));
        numbers << k.number;
        QSet<puzzle::Grade> grades;
        double previous = 0;
        for (int i = 0; i < k.steps.size(); ++i) {
            grades << k.steps[i].grade;
            double sum = 0;
            for (int n = 0; n < 401; ++n)
                sum += pk->make(data, k.steps[i].grade, quint32(9000 + 97 * n + i)).effort;
            const double mean = sum / 401;
            QVERIFY2(mean >= previous, qPrintable(QStringLiteral("%1: %2 after %3").arg(game::taskStepWords(k.id, i)).arg(mean).arg(previous)));
            previous = mean;
        }
        QCOMPARE(grades.size(), 3);
    }
    QCOMPARE(game::taskStepWords(QStringLiteral("sequence"), 0), QStringLiteral("Числовые ряды, лёгкая"));
}

void TstTrainingSession::taskStepNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("kind"); // empty: the number names no step
    QTest::addColumn<int>("step");
    for (const game::TrainingKind &k : game::trainingKinds())
        for (int i = 0; i < k.steps.size(); ++i)
            QTest::addRow("%s %d", qPrintable(k.id), i) << game::taskStepNumber(k.id, i) << k.id << i;
    QTest::newRow("a grid step") << 3 << QString() << 0;
    QTest::newRow("a kind's step 0") << 20 << QString() << 0;
    QTest::newRow("a kind's step 4") << 24 << QString() << 0;
    QTest::newRow("no such kind") << 991 << QString() << 0;
    QTest::newRow("negative") << -21 << QString() << 0;
}

void TstTrainingSession::taskStepNumbers()
{
    QFETCH(int, number);
    QFETCH(QString, kind);
    QFETCH(int, step);
    QString gotKind;
    int gotStep = -1;
    QCOMPARE(game::taskStepOf(number, &gotKind, &gotStep), !kind.isEmpty());
    if (kind.isEmpty())
        return;
    QCOMPARE(gotKind, kind);
    QCOMPARE(gotStep, step);
    QVERIFY(number > 10); // never a grid step's number
    QCOMPARE(game::taskStepNumber(kind, 5), 0);
    QVERIFY(!game::taskStepQuestion(kind, step).isEmpty());
}

void TstTrainingSession::turns_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("age");
    QTest::addColumn<QStringList>("turns");
    QStringList all{QString()}, seven{QString()};
    for (const puzzle::TaskKind &k : puzzle::taskKinds()) {
        all << k.id;
        if (k.age <= 7)
            seven << k.id;
    }
    QTest::newRow("the grids, as at first") << QString() << 0 << QStringList{QString()};
    QTest::newRow("all, no age") << game::kAllKinds << 0 << all;
    QTest::newRow("all at 7") << game::kAllKinds << 7 << seven;
    QTest::newRow("all at 12") << game::kAllKinds << 12 << all;
    QTest::newRow("one kind") << QStringLiteral("knights") << 7 << QStringList{QStringLiteral("knights")};
    QTest::newRow("an unknown kind: the grids") << QStringLiteral("chess") << 0 << QStringList{QString()};
}

void TstTrainingSession::turns()
{
    QFETCH(QString, choice);
    QFETCH(int, age);
    QFETCH(QStringList, turns);
    QCOMPARE(game::trainingTurns(choice, age), turns);
}

void TstTrainingSession::judgingTasks_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("judged");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("line");
    QTest::newRow("the right variant") << false << 1 << QString() << true << true << "Верно! +7";
    QTest::newRow("a wrong variant") << false << 3 << QString() << true << false << "Неверно. Нажми «Почему?», чтобы увидеть решение.";
    QTest::newRow("none chosen") << false << -1 << QString() << false << false << "Выбери один из вариантов ответа.";
    QTest::newRow("beyond the variants") << false << 4 << QString() << false << false << "Выбери один из вариантов ответа.";
    QTest::newRow("typed right") << true << -1 << "9" << true << true << "Верно! +5";
    QTest::newRow("typed with blanks and a stop") << true << -1 << " 9. " << true << true << "Верно! +5";
    QTest::newRow("typed wrong") << true << -1 << "19" << true << false << "Неверно. Нажми «Почему?», чтобы увидеть решение.";
    QTest::newRow("typed nothing") << true << -1 << "  " << false << false << "Напиши ответ в поле «Ответ».";
}

void TstTrainingSession::judgingTasks()
{
    QFETCH(bool, typed);
    QFETCH(int, chosen);
    QFETCH(QString, text);
    QFETCH(bool, judged);
    QFETCH(bool, right);
    QFETCH(QString, line);
    TrainingSession s;
    s.startTask(typed ? typedTask() : choiceTask(), kShown);
    QVERIFY(s.isTask() && s.open());
    const TrainingSession::Verdict v = s.answerTask(chosen, text, kShown.addSecs(20));
    QCOMPARE(v.judged, judged);
    QCOMPARE(v.right, right);
    QCOMPARE(v.line, line);
    QCOMPARE(s.open(), !judged);
    // a grid's answer or hint is not taken for a task's
    QCOMPARE(s.answer({marked(kPets)}, kShown).judged, false);
    QVERIFY(!s.hint({marked(kPets)}));
}

// the task's hint first; then each press rules out a wrong variant, never the
// last; a ruled-out variant is refused; each hint halves the points
void TstTrainingSession::taskHints()
{
    TrainingSession s;
    s.startTask(choiceTask(), kShown);
    QVERIFY(s.offersTaskHint());
    QCOMPARE(s.taskHint()->text, QStringLiteral("Подсказка: Сравни соседние числа."));
    const std::optional<game::ChoiceHint> first = s.taskHint();
    QVERIFY(first && first->ruledOut >= 0 && first->ruledOut != 1);
    const std::optional<game::ChoiceHint> second = s.taskHint();
    QVERIFY(second && second->ruledOut >= 0 && second->ruledOut != 1 && second->ruledOut != first->ruledOut);
    QVERIFY(!s.offersTaskHint());
    QVERIFY(!s.taskHint());
    QCOMPARE(s.hints(), 3);
    QCOMPARE(s.ruledOut(), (QList<int>{first->ruledOut, second->ruledOut}));
    QCOMPARE(s.answerTask(first->ruledOut, QString(), kShown).line, QStringLiteral("Этот вариант убран подсказкой: выбери другой."));
    const TrainingSession::Verdict v = s.answerTask(1, QString(), kShown.addSecs(5));
    QCOMPARE(v.points, game::trainingPoints(7, 3));
    QCOMPARE(s.score(), v.points);
    // a typed task without a hint of its own offers none
    s.startTask(typedTask(), kShown);
    QVERIFY(!s.offersTaskHint());
    QVERIFY(!s.taskHint());
    QCOMPARE(s.hints(), 0);
}

// each kind climbs its own steps; the grids' step stays where it was
void TstTrainingSession::taskOnItsKindsStairs()
{
    TrainingSession s(4);
    const int top = int(game::trainingKind(QStringLiteral("sequence"))->steps.size()) - 1;
    QCOMPARE(s.taskStep(QStringLiteral("sequence")), 0);
    QList<int> steps;
    for (int i = 0; i < 6; ++i) {
        s.startTask(choiceTask(), kShown);
        const TrainingSession::Verdict v = s.answerTask(1, QString(), kShown);
        QCOMPARE(v.stepBefore, steps.isEmpty() ? 0 : steps.last());
        steps << v.stepAfter;
    }
    QCOMPARE(steps, (QList<int>{0, 1, 1, 2, 2, top}));
    // set where a returning player stopped, within the kind's steps
    s.setTaskStep(QStringLiteral("sets"), 1);
    QCOMPARE(s.taskStep(QStringLiteral("sets")), 1);
    s.setTaskStep(QStringLiteral("sets"), 40);
    QCOMPARE(s.taskStep(QStringLiteral("sets")), top);
    s.setTaskStep(QStringLiteral("sets"), 0);
    QCOMPARE(s.taskStep(QStringLiteral("sets")), 0);
    s.startTask(typedTask(), kShown);
    QCOMPARE(s.answerTask(-1, QStringLiteral("0"), kShown).stepAfter, 0);
    s.startTask(choiceTask(), kShown);
    const TrainingSession::Verdict wrong = s.answerTask(0, QString(), kShown);
    QCOMPARE(wrong.stepAfter, top - 1);
    QVERIFY(wrong.line.contains(QStringLiteral("Следующая задача будет полегче.")));
    QCOMPARE(s.step(), 4);
    // a grid puzzle again: judged on the grids' staircase
    s.start(made(1, 10), kShown);
    QVERIFY(!s.isTask());
    QCOMPARE(s.answer({marked(kPets)}, kShown).stepBefore, 4);
}

// a task answered as a game of one question: its kind's step as the
// difficulty, the answer numbered by the kind and step, its kind, what was given
void TstTrainingSession::recordOfTheTask()
{
    TrainingSession s;
    s.startTask(choiceTask(), kShown);
    s.taskHint();
    s.answerTask(2, QString(), kShown.addSecs(42));
    const game::GameSummary &g = s.answered();
    QCOMPARE(g.level, game::trainingLevel);
    QCOMPARE(g.difficulty, 1);
    QCOMPARE(g.wrong, 1);
    QCOMPARE(g.hints, 1);
    QCOMPARE(g.seconds, 42);
    QCOMPARE(g.answers.size(), 1);
    const game::AskedQuestion &a = g.answers.first();
    QCOMPARE(a.kind, game::AnswerKind::Choice);
    QCOMPARE(a.given, QStringLiteral("15"));
    QCOMPARE(a.fingerprint, game::taskFingerprint(choiceTask()));
    QString kind;
    int step = -1;
    QVERIFY(game::taskStepOf(a.number, &kind, &step));
    QCOMPARE(kind, QStringLiteral("sequence"));
    QCOMPARE(step, 0);
    s.startTask(typedTask(), kShown);
    s.answerTask(-1, QStringLiteral(" 9 "), kShown);
    QCOMPARE(s.answered().answers.first().kind, game::AnswerKind::Typed);
    QCOMPARE(s.answered().answers.first().given, QStringLiteral("9"));
}

// a task seen before is made again from the next seed; a kind that cannot
// make a new one says so
void TstTrainingSession::noTaskTwice()
{
    const puzzle::TaskData data{asset("themes.json"), asset("words.json")};
    quint32 next = 50;
    auto seeds = [&next] { return next++; };
    const puzzle::Task a = game::makeTrainingTask(data, QStringLiteral("counting"), 1, seeds, {});
    next = 50;
    const puzzle::Task b = game::makeTrainingTask(data, QStringLiteral("counting"), 1, seeds, {game::taskFingerprint(a)});
    QVERIFY(game::taskFingerprint(b) != game::taskFingerprint(a));
    QCOMPARE(b.kind, QStringLiteral("counting"));
    QCOMPARE(b.grade, game::trainingKind(QStringLiteral("counting"))->steps[1].grade);
    // the odd one out asks in the same words every time: its variants tell one from another
    next = 50;
    const puzzle::Task w = game::makeTrainingTask(data, QStringLiteral("oddword"), 0, seeds, {});
    next = 50;
    const puzzle::Task w2 = game::makeTrainingTask(data, QStringLiteral("oddword"), 0, seeds, {game::taskFingerprint(w)});
    QCOMPARE(w2.story, w.story);
    QVERIFY(w2.variants != w.variants);
    auto same = [] { return quint32(7); };
    const puzzle::Task c = game::makeTrainingTask(data, QStringLiteral("counting"), 0, same, {});
    QVERIFY_THROWS_EXCEPTION(toolkit::Error, game::makeTrainingTask(data, QStringLiteral("counting"), 0, same, {game::taskFingerprint(c)}));
    QVERIFY_THROWS_EXCEPTION(toolkit::Error, game::makeTrainingTask(data, QStringLiteral("chess"), 0, same, {}));
}

QTEST_GUILESS_MAIN(TstTrainingSession)
#include "tst_trainingsession.moc"
