// SPDX-License-Identifier: GPL-3.0-or-later
// The game of each level on plain values: no widget, no table, no database.
// Ticks are given by calling tick(); the clock is the test's.
#include "game/game.h"
#include "game/rules.h"
#include "game/scoring.h"
#include "game/trainingsession.h"
#include "tests/support/gridrows.h"

#include "toolkit/error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using game::AnswerKind;
using game::Answer;
using game::Game;
using game::GameEnd;
using game::GameSummary;
using puzzle::GridMarks;
using game::Phase;
using puzzle::Sign;
using game::StatusMode;

// Makes these enums known to Qt's meta-type system, so that they can be columns of a test table
// and be read back with QFETCH.
Q_DECLARE_METATYPE(game::Phase)
Q_DECLARE_METATYPE(game::GameEnd)
Q_DECLARE_METATYPE(game::StatusMode)

namespace {

// Drawn as rows this is "--+", "+--", "-+-": column 1 has its "+" in row 2, column 2 in row 3 and
// column 3 in row 1.
const QList<int> kSolution{2, 3, 1}; // column c has its "+" in row kSolution[c - 1]

// a full grid: the solution's "+" or, when wrong, the first two columns swapped
GridMarks marks(bool right, int n = 3)
{
    GridMarks m(n);
    // The minuses go in first and fill each cell; the pluses set below then replace one per
    // column. The grid therefore has no empty cell and passes the completeness checks.
    m.fillEmpty(Sign::Minus);
    for (int c = 1; c <= n; ++c) {
        // When wrong, column 1 takes column 2's row and the other way round, since 3 - c turns 1
        // into 2 and 2 into 1. The pluses stand in rows 3, 2, 1: still one per row and column, so
        // the grid is judged wrong and not sent back with a reminder.
        const int source = right || c > 2 ? c : 3 - c;
        m.set(c, kSolution[source - 1], Sign::Plus);
    }
    return m;
}

// a question of the level's kind (Прозорлин: the given kind), numbered from 1
game::Question makeQuestion(int level, int number, AnswerKind kind = AnswerKind::Choice, int points = 30, int time = 40)
{
    game::Question q;
    q.number = number;
    q.text = QStringLiteral("Вопрос %1").arg(number);
    q.points = points;
    // Level 4 has one countdown for the whole game, so its questions carry no time of their own.
    q.time = level == 4 ? 0 : time;
    // The kind passed in counts only on Level 4; Levels 1 to 3 each have a fixed one. A test may
    // ask for OneGrid on Level 3 and still get TwoGrids.
    q.kind = level == 1 ? AnswerKind::Choice : level == 2 ? AnswerKind::OneGrid : level == 3 ? AnswerKind::TwoGrids : kind;
    // Variants, a grid and a typed answer are filled in whatever the kind, so answerTo can make a
    // complete answer without looking at it.
    q.variants = {QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в")};
    // Counted from 1, so this is «б»; an answer's "chosen" counts from 0.
    q.right = 2;
    game::Grid g;
    g.columns = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    g.rows = g.columns;
    g.solution = kSolution;
    q.grid1 = g;
    if (q.kind == AnswerKind::TwoGrids)
        q.grid2 = g;
    q.answer = QStringLiteral("Да");
    return q;
}

// the right or a wrong answer to a question
Answer answerTo(const game::Question &q, bool right)
{
    Answer a;
    // The wrong choice is the variant after the right one, going round at the end. With right = 2
    // of 3 the right index is 1 and the wrong one is 2 % 3 = 2, «в»; with right = 3 it would be 0.
    // It takes at least two variants for this to be wrong.
    a.chosen = right ? q.right - 1 : q.right % int(q.variants.size());
    a.grid1 = marks(right);
    // The second grid is right in either case, so a wrong answer on Level 3 is wrong through its
    // first grid alone.
    a.grid2 = marks(true);
    // Differs from the stored «Да» only in its capital letter. It counts as wrong only while typed
    // answers are compared strictly, which is how the games using this helper run.
    a.typed = right ? q.answer : QStringLiteral("да");
    return a;
}

// The bank of a game, in memory.
class Bank : public game::QuestionSource {
public:
    // question() looks up index number - 1, so the numbers must run from 1 without gaps; tests
    // that append a question give it the next number.
    QList<game::Question> questions;
    QString broken;     // damage() says it
    // Zero means that each question can be read, since numbers start at 1.
    int unreadable = 0; // the question of this number cannot be read

    Bank() = default;
    Bank(int level, int count, AnswerKind kind = AnswerKind::Choice, int time = 40)
    {
        for (int n = 1; n <= count; ++n)
            questions << makeQuestion(level, n, kind, 30, time);
    }
    // An empty string means the bank is whole. Any other text is the problem that start() returns.
    QString damage() override { return broken; }
    int count() override { return int(questions.size()); }
    // Zero for an empty bank. Otherwise it is the number of the last question in the list, which
    // marks the end of the table for Level 1.
    int lastRowNumber() override { return questions.isEmpty() ? 0 : questions.last().number; }
    game::Question question(int number) override
    {
        // Thrown in the middle of a game as well as at the start, so a test can let question 1
        // work and have the game fail when it moves on to question 2.
        if (number == unreadable)
            throw toolkit::Error(QStringLiteral("База данных уровня повреждена: нет вопроса номер %1.").arg(number));
        return questions.at(number - 1);
    }
};

// What a game reported, in order, one line per signal.
class Log : public QObject {
public:
    // Has to be made before start(), or the first question's signals are missed. Passing this
    // object as the context ends the connections when the log goes, and as it is declared after
    // its game it is destroyed first.
    explicit Log(Game &g)
    {
        connect(&g, &Game::questionShown, this, [this](const game::Question &q) { lines << QStringLiteral("вопрос %1").arg(q.number); });
        // Only the latest line and mode are kept, unlike the entries in lines. A test that wants
        // the effect of one call clears them just before it.
        connect(&g, &Game::status, this, [this](const QString &line, StatusMode mode) {
            status = line;
            statusMode = mode;
        });
        connect(&g, &Game::controlsEnabled, this, [this](bool on) { enabled = on; });
        connect(&g, &Game::timedOut, this, [this] { lines << QStringLiteral("время"); });
        // Gives entries such as "верно 30" or "неверно -30", the number being the change of the
        // score and not the score.
        connect(&g, &Game::verdictGiven, this, [this](bool right, int change) {
            lines << QStringLiteral("%1 %2").arg(right ? QStringLiteral("верно") : QStringLiteral("неверно")).arg(change);
        });
        connect(&g, &Game::finished, this, [this](const GameSummary &s) { summaries << s; });
        connect(&g, &Game::barChanged, this, [this](int position, int max) { bar = {position, max}; });
    }
    QStringList lines;
    QString status;
    StatusMode statusMode = StatusMode::Clear;
    bool enabled = false;
    QList<GameSummary> summaries;
    QPair<int, int> bar;
};

// ticks until the predicate holds; the number of ticks, or -1 after a limit
int ticksUntil(Game &g, const std::function<bool()> &done, int limit = 1000)
{
    // The condition is tested after each tick and not before the first, so the result counts the
    // ticks really given and is at least 1. A condition that already holds still costs one tick.
    for (int i = 1; i <= limit; ++i) {
        g.tick();
        if (done())
            return i;
    }
    // Callers that only want the event to come test for a result above 0, so giving up fails them
    // too.
    return -1;
}

} // namespace

// Each test makes its own Game with an in-memory Bank, and often a Log, and plays it by calling
// answer, skip, tick and the hint methods. The usual order is reset(), then settings such as the
// difficulty, then start(), whose empty result means the game runs. Tests with a "_data" partner
// run once per row of that table.
class TstGame : public QObject {
    Q_OBJECT
private slots:
    void typedAnswers_data();
    void typedAnswers();
    void outcomes_data();
    void outcomes();
    void unjudgeable_data();
    void unjudgeable();
    void gridRules_data();
    void gridRules();
    void ticks_data();
    void ticks();
    void untimedQuestionStandsStill();
    void gameLength_data();
    void gameLength();
    void ends_data();
    void ends();
    void abandonedOnlyWhilePlaying();
    void startRefused_data();
    void startRefused();
    void order_data();
    void order();
    void setOrder_data();
    void setOrder();
    void hintsCostPoints_data();
    void hintsCostPoints();
    void choiceHints_data();
    void choiceHints();
    void ruledOutVariantRefused();
    void missedForTheReview_data();
    void missedForTheReview();
    void everyQuestionAskedIsKept_data();
    void everyQuestionAskedIsKept();
    void marksInShort();
    void questionFingerprints_data();
    void questionFingerprints();
    void marksInWords_data();
    void marksInWords();
};

// One answer, skip or time-out on each level: the score's change, what comes
// next, the line in the status memo.
void TstGame::outcomes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<int>("kind"); // Прозорлин's kind
    QTest::addColumn<QString>("act"); // right, wrong, none (no variant chosen), skip, time
    QTest::addColumn<int>("change");
    QTest::addColumn<Phase>("next");
    QTest::addColumn<int>("question"); // on screen after it
    QTest::addColumn<QString>("status");

    // The kind travels through the table as an int and is cast back with AnswerKind(kind) in the
    // test.
    const int choice = int(AnswerKind::Choice), grid = int(AnswerKind::OneGrid), typed = int(AnswerKind::Typed);
    const QString l1Right = QStringLiteral("Вы ответили правильно! Поздравляю!");
    const QString l23Right = QStringLiteral("Поздравляем! Вы ответили правильно!");
    // The question is worth 30 points, and Level 1 moves a right answer by 20 at either end of the
    // scale: 30 + 20 = 50 at the hardest and 30 - 20 = 10 at the easiest.
    QTest::newRow("L1 right, hardest") << 1 << "Сложнейшая" << choice << "right" << 50 << Phase::Pause << 1 << l1Right;
    QTest::newRow("L1 right, easiest") << 1 << "Легчайшая" << choice << "right" << 10 << Phase::Pause << 1 << l1Right;
    QTest::newRow("L1 wrong, hardest: no difficulty term")
        << 1 << "Сложнейшая" << choice << "wrong" << -30 << Phase::Pause << 1 << "Вы ответили неправильно.";
    // A skip opens question 2 at once with a score of 0, while a time-out stays on question 1 for
    // a pause.
    QTest::newRow("L1 skip") << 1 << "Сложная" << choice << "skip" << 0 << Phase::Open << 2 << "";
    QTest::newRow("L1 time-out") << 1 << "Средняя" << choice << "time" << 0 << Phase::Pause << 1 << "Время вышло!";
    QTest::newRow("L2 wrong, hardest: -30 + 40") << 2 << "Сложнейшая" << grid << "wrong" << 10 << Phase::Pause << 1
                                                 << "Вы ответили неправильно! Сначала думайте, а потом сдавайте!";
    // On Levels 2 and 3 one step of difficulty is worth 20 points, applied to wrong answers too:
    // 30 - 20 = 10 for a right answer one step below medium, and -30 + 20 = -10 for a wrong one a
    // step above.
    QTest::newRow("L2 right, easy") << 2 << "Лёгкая" << grid << "right" << 10 << Phase::Pause << 1 << l23Right;
    QTest::newRow("L2 time-out") << 2 << "Средняя" << grid << "time" << 0 << Phase::Pause << 1 << "Извините! Время вышло!";
    QTest::newRow("L3 wrong, hard") << 3 << "Сложная" << grid << "wrong" << -10 << Phase::Pause << 1
                                    << "К сожалению, вы ответили неправильно. Следующий вопрос...";
    QTest::newRow("L3 right, medium") << 3 << "Средняя" << grid << "right" << 30 << Phase::Pause << 1
                                      << "Поздравляем! Вы ответили правильно! Следующий вопрос...";
    QTest::newRow("L3 skip") << 3 << "Лёгкая" << grid << "skip" << 0 << Phase::Open << 2 << "";
    QTest::newRow("L3 time-out") << 3 << "Средняя" << grid << "time" << 0 << Phase::Pause << 1
                                 << "Извините, но ваше время вышло! Следующий вопрос...";
    // Прозорлин: no pause, no difficulty term; the verdict stays in the memo
    QTest::newRow("L4 choice right") << 4 << "Сложнейшая" << choice << "right" << 30 << Phase::Open << 2 << "Вы ответили правильно!";
    // With no variant chosen Level 4 judges the answer as wrong, where Level 1 only reminds the
    // player (see unjudgeable).
    QTest::newRow("L4 choice, none chosen") << 4 << "Средняя" << choice << "none" << -30 << Phase::Open << 2 << "Вы ответили неправильно...";
    QTest::newRow("L4 grid wrong") << 4 << "Средняя" << grid << "wrong" << -30 << Phase::Open << 2 << "Вы ответили неправильно...";
    QTest::newRow("L4 typed right") << 4 << "Средняя" << typed << "right" << 30 << Phase::Open << 2 << "Вы ответили правильно!";
    QTest::newRow("L4 typed in another case") << 4 << "Средняя" << typed << "wrong" << -30 << Phase::Open << 2 << "Вы ответили неправильно...";
    QTest::newRow("L4 skip") << 4 << "Средняя" << typed << "skip" << 0 << Phase::Open << 2 << "";
    // The countdown belongs to the whole game here, so running out ends it on question 1 instead
    // of leading to the next.
    QTest::newRow("L4 time over") << 4 << "Сложнейшая" << grid << "time" << 0 << Phase::Ended << 1 << "Время вышло...  Ваш результат 0 очков!";
}

void TstGame::outcomes()
{
    QFETCH(int, level);
    QFETCH(QString, difficulty);
    QFETCH(int, kind);
    QFETCH(QString, act);
    QFETCH(int, change);
    QFETCH(Phase, next);
    QFETCH(int, question);
    QFETCH(QString, status);

    Bank bank(level, 3, AnswerKind(kind));
    Game g(level);
    Log log(g);
    // Done before the difficulty is set, because reset() puts the difficulty back to its default;
    // gameLength shows this on Level 4.
    g.reset();
    g.setDifficultyText(difficulty);
    QCOMPARE(g.start(5, false, bank), QString());
    QCOMPARE(g.phase(), Phase::Open);
    QVERIFY(log.enabled);
    // Set up after start(), so it counts only signals caused by the one act under test.
    QSignalSpy scores(&g, &Game::scoreChanged);
    if (act == QLatin1String("right") || act == QLatin1String("wrong")) {
        g.answer(answerTo(g.question(), act == QLatin1String("right")));
    } else if (act == QLatin1String("none")) {
        g.answer(Answer());
    } else if (act == QLatin1String("skip")) {
        g.skip();
    } else {
        QVERIFY(ticksUntil(g, [&] { return g.questionClosed(); }) > 0);
    }
    QCOMPARE(g.score(), change);
    // The signal is expected only when the score really changes: none after a skip or a time-out.
    QCOMPARE(scores.size(), change == 0 ? 0 : 1);
    QCOMPARE(g.phase(), next);
    QCOMPARE(g.currentQuestion(), question);
    QCOMPARE(log.enabled, next == Phase::Open);
    QCOMPARE(log.status, status);
    if (next == Phase::Pause) {
        QVERIFY(g.timerRunning());
        // A pause has a bar of three, which counts it down. Level 2's time-out is the exception
        // and keeps the question's own bar, 40 for a time of 40 at medium difficulty.
        QCOMPARE(g.barMax(), level == 2 && act == QLatin1String("time") ? 40 : 3);
    }
    const GameSummary s = g.summary();
    QCOMPARE(s.right, act == QLatin1String("right") ? 1 : 0);
    // An answer with nothing chosen is counted among the wrong ones; the only row with that act is
    // on Level 4, which judges it.
    QCOMPARE(s.wrong, act == QLatin1String("wrong") || act == QLatin1String("none") ? 1 : 0);
    QCOMPARE(s.skipped, act == QLatin1String("skip") ? 1 : 0);
    QCOMPARE(s.timedOut, act == QLatin1String("time") ? 1 : 0);
}

// Answers that are not judged yet: the reminder, the question stays open.
void TstGame::unjudgeable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("grid1"); // rows: '+', '-', '.' empty; none: the right grid
    QTest::addColumn<QStringList>("grid2");
    QTest::addColumn<QString>("status");
    QTest::addColumn<StatusMode>("mode");

    const int choice = int(AnswerKind::Choice), grid = int(AnswerKind::OneGrid), unknown = int(AnswerKind::Unknown);
    // Filled completely, with one plus in each row and column, which is what the checks before
    // judging look at. Its pluses stand in rows 3, 1, 2 and not in the solution's 2, 3, 1, but
    // these rows never get as far as a verdict on it.
    const QStringList full{"-+-", "--+", "+--"};
    // This reminder is added below the text in the memo, while the grids' reminders replace it;
    // hence the different mode.
    QTest::newRow("L1 no variant chosen: added below") << 1 << choice << full << full << "Выбери один из вариантов!" << StatusMode::Append;
    QTest::newRow("L2 an empty cell") << 2 << grid << QStringList{"-+-", "--+", "+-."} << full
                                      << "Ваша таблица заполнена не полностью!" << StatusMode::Replace;
    // Each column has exactly one plus here, so only the rule for rows is broken.
    QTest::newRow("L2 two pluses in a row") << 2 << grid << QStringList{"++-", "---", "--+"} << full
                                            << "В вашей таблице более одного плюса в строке!" << StatusMode::Replace;
    // The other way round: each row has one plus, but column 1 has two, in rows 1 and 3.
    QTest::newRow("L2 two pluses in a column") << 2 << grid << QStringList{"+--", "-+-", "+--"} << full
                                              << "В вашей таблице более одного плюса в столбце!" << StatusMode::Replace;
    QTest::newRow("L3 first grid not full") << 3 << grid << QStringList{"...", "...", "..."} << full
                                            << "1-я таблица заполнена не полностью!" << StatusMode::Replace;
    // The first grid is full, so the check goes on to the second and the message names that one.
    QTest::newRow("L3 second grid not full") << 3 << grid << full << QStringList{"-+-", "--+", "+-."}
                                             << "2-я таблица заполнена не полностью!" << StatusMode::Replace;
    QTest::newRow("L4 grid not full") << 4 << grid << QStringList{"-+-", "--+", "+-."} << full
                                      << "Таблица заполнена не полностью!" << StatusMode::Replace;
    QTest::newRow("L4 a kind the game does not know: nothing") << 4 << unknown << full << full << "" << StatusMode::Clear;
}

void TstGame::unjudgeable()
{
    QFETCH(int, level);
    QFETCH(int, kind);
    QFETCH(QStringList, grid1);
    QFETCH(QStringList, grid2);
    QFETCH(QString, status);
    QFETCH(StatusMode, mode);
    Bank bank(level, 3, AnswerKind(kind));
    Game g(level);
    Log log(g);
    g.reset();
    QCOMPARE(g.start(5, false, bank), QString());
    // Starting a game may write to the memo as well. Cleared here, the two values can only come
    // from the answer below.
    log.status.clear();
    log.statusMode = StatusMode::Clear;
    // No variant is chosen in a fresh answer, which is what the Level 1 row depends on; the grid
    // rows use the marks set next.
    Answer a;
    a.grid1 = gridFromRows(grid1);
    a.grid2 = gridFromRows(grid2);
    g.answer(a);
    QCOMPARE(log.status, status);
    QCOMPARE(log.statusMode, mode);
    // A reminder must change nothing: same question, still open, no points, and neither a right
    // nor a wrong answer counted.
    QCOMPARE(g.phase(), Phase::Open);
    QCOMPARE(g.currentQuestion(), 1);
    QCOMPARE(g.score(), 0);
    QCOMPARE(g.summary().right + g.summary().wrong, 0);
}

// One grid under each screen's rule: Level 2 wants every cell filled and one
// "+" a row and column; Level 3 and Прозорлин every cell filled, and only the
// "+" compared; the training one "+" a row and column, the rest may stay empty.
void TstGame::gridRules_data()
{
    QTest::addColumn<QStringList>("grid"); // rows: '+', '-', '.' empty; the solution is 2, 3, 1
    QTest::addColumn<QString>("level2");   // right, wrong, or the reminder and the question stays open
    QTest::addColumn<QString>("level3");
    QTest::addColumn<QString>("level4");
    QTest::addColumn<QString>("training");
    const QString twoInRow = QStringLiteral("В вашей таблице более одного плюса в строке!");
    const QString noneInRow = QStringLiteral("В вашей таблице нет ни одного плюса в строке!");
    QTest::newRow("all \"+\"") << QStringList{"+++", "+++", "+++"} << twoInRow << "wrong" << "wrong" << twoInRow;
    // The three pluses are where the solution has them, but six cells are empty. Levels 2 to 4 ask
    // for the rest before judging; the training accepts it as it is.
    QTest::newRow("the right \"+\" alone") << QStringList{"..+", "+..", ".+."} << "Ваша таблица заполнена не полностью!"
                                         << "1-я таблица заполнена не полностью!" << "Таблица заполнена не полностью!" << "right";
    QTest::newRow("right, the rest \"-\"") << QStringList{"--+", "+--", "-+-"} << "right" << "right" << "right" << "right";
    // Row 2 and column 1 have no plus. Level 2 and the training object to the row, while Levels 3
    // and 4 find no plus in a wrong cell and call it right.
    QTest::newRow("a column without \"+\"") << QStringList{"--+", "---", "-+-"} << noneInRow << "right" << "right" << noneInRow;
    // Row 1 has pluses in columns 1 and 3. Column 3 is right, but column 1 should have its plus in
    // row 2, so the levels that only compare pluses judge it wrong.
    QTest::newRow("one \"+\" astray") << QStringList{"+-+", "---", "-+-"} << twoInRow << "wrong" << "wrong" << twoInRow;
}

void TstGame::gridRules()
{
    QFETCH(QStringList, grid);
    QFETCH(QString, level2);
    QFETCH(QString, level3);
    QFETCH(QString, level4);
    const GridMarks marks = gridFromRows(grid);
    for (int level : {2, 3, 4}) {
        const QString &expected = level == 2 ? level2 : level == 3 ? level3 : level4;
        Bank bank(level, 2, AnswerKind::OneGrid);
        Game g(level);
        Log log(g);
        g.reset();
        QCOMPARE(g.start(2, false, bank), QString());
        // Emptied so that a reminder found below is certain to come from the answer and not from
        // the start.
        log.status.clear();
        Answer a;
        a.grid1 = marks;
        a.grid2 = gridFromRows({"--+", "+--", "-+-"}); // Level 3's second grid right
        g.answer(a);
        // The counts decide first. When neither has gone up, the answer was not judged and the
        // memo's line stands for the result, so one string column can hold all three outcomes.
        const QString got = g.summary().right ? QStringLiteral("right") : g.summary().wrong ? QStringLiteral("wrong") : log.status;
        QVERIFY2(got == expected, qPrintable(QStringLiteral("Level %1: %2").arg(level).arg(got)));
    }
    QFETCH(QString, training);
    // The same 3 by 3 grid in the JSON form that the training works on, with the solution 2, 3, 1,
    // so one set of marks can be put to both.
    puzzle::Generated made;
    made.question = {{QStringLiteral("columns"), QJsonArray{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
                     {QStringLiteral("rows"), QJsonArray{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
                     {QStringLiteral("solution"), QJsonArray{2, 3, 1}},
                     {QStringLiteral("och"), 10}};
    game::TrainingSession session;
    session.start(made, QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    const auto v = session.answer({marks}, QDateTime(QDate(2026, 3, 2), QTime(10, 1)));
    // When nothing was judged, the verdict's own line carries the reminder, which is compared with
    // the table as the memo's line was for the levels.
    QCOMPARE(v.judged ? (v.right ? QStringLiteral("right") : QStringLiteral("wrong")) : v.line, training);
}

// When a question times out and when the next one follows, in ticks.
void TstGame::ticks_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("time");
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<int>("timeOutTick");   // after the question was presented
    QTest::addColumn<int>("nextAfterTimeOut");
    QTest::addColumn<int>("barOfNext");     // the next question's bar when it appears

    // The bar runs from 0 to M and the time is out on the tick after it is full, so M = 10 gives
    // tick 11. Level 1 then pauses, and the next question comes on the fourth tick.
    QTest::newRow("L1 M = 10") << 1 << 10 << "Средняя" << 11 << 4 << 0;
    QTest::newRow("L1 M = 0 at the hardest") << 1 << 10 << "Сложнейшая" << 1 << 4 << 0;
    // The easiest setting adds 10 to the question's 35, so M = 45 and the time is out on tick 46.
    QTest::newRow("L1 M = 45 at the easiest") << 1 << 35 << "Легчайшая" << 46 << 4 << 0;
    QTest::newRow("L2 M = 0 at the hardest") << 2 << 20 << "Сложнейшая" << 1 << 1 << 0;
    // Level 2 adds 20 at the easiest: 30 + 20 = 50, out on tick 51. The next question comes on the
    // very next tick with its bar already at 1; where M is 0 the bar stays at 0.
    QTest::newRow("L2 M = 50 at the easiest") << 2 << 30 << "Легчайшая" << 51 << 1 << 1;
    // On Level 3 the scale is turned round: a time of 20 becomes 0 at the easiest and 40 at the
    // hardest.
    QTest::newRow("L3 M = 0 at the easiest") << 3 << 20 << "Легчайшая" << 1 << 3 << 0;
    QTest::newRow("L3 M = 40 at the hardest") << 3 << 20 << "Сложнейшая" << 41 << 3 << 1;
}

void TstGame::ticks()
{
    QFETCH(int, level);
    QFETCH(int, time);
    QFETCH(QString, difficulty);
    QFETCH(int, timeOutTick);
    QFETCH(int, nextAfterTimeOut);
    QFETCH(int, barOfNext);
    // Three questions cover the whole run: the first times out, the second is answered and the
    // third must appear after the pause.
    Bank bank(level, 3, AnswerKind::Choice, time);
    Game g(level);
    Log log(g);
    g.reset();
    g.setDifficultyText(difficulty);
    QCOMPARE(g.start(9, false, bank), QString());
    QCOMPARE(ticksUntil(g, [&] { return log.lines.contains(QStringLiteral("время")); }), timeOutTick);
    // This count starts right after the tick that timed the question out, so it measures the gap
    // and not the time since the start.
    QCOMPARE(ticksUntil(g, [&] { return g.currentQuestion() == 2; }), nextAfterTimeOut);
    QCOMPARE(g.barPosition(), barOfNext);
    // after a verdict the pause is three ticks; the fourth moves on
    g.answer(answerTo(g.question(), true));
    QCOMPARE(ticksUntil(g, [&] { return g.currentQuestion() == 3; }), 4);
    QCOMPARE(g.phase(), Phase::Open);
}

// With the countdown off, the bar stands while a question is open; the pause
// after a verdict still runs.
void TstGame::untimedQuestionStandsStill()
{
    Bank bank(1, 3);
    Game g(1);
    g.reset();
    // Has to follow reset(), which turns the countdown on again, as the end of this test checks.
    g.setTimed(false);
    QCOMPARE(g.start(5, false, bank), QString());
    QVERIFY(!g.timerRunning());
    g.answer(answerTo(g.question(), false));
    // The pause needs the timer although the question did not. Without it the game would stay on
    // the verdict until somebody pressed on.
    QVERIFY(g.timerRunning());
    QCOMPARE(ticksUntil(g, [&] { return g.currentQuestion() == 2; }), 4);
    QVERIFY(!g.timerRunning());
    // activation turns the countdown on again, whatever the box shows
    g.reset();
    QVERIFY(g.timeLimited());
}

// Прозорлин's one countdown: 100 seconds until a difficulty is picked, then
// 120 (hardest) to 240 (easiest), kept across activations.
void TstGame::gameLength_data()
{
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<int>("seconds");
    // With nothing picked the length is that of the medium difficulty, 180 seconds.
    QTest::newRow("never picked: «Средняя», as the box shows") << QStringList() << 180;
    // Two steps of 30 below the medium 180. The easiest lies two steps above it, and «Сложная» one
    // step below, at 150.
    QTest::newRow("hardest") << QStringList{"Сложнейшая"} << 120;
    QTest::newRow("easiest") << QStringList{"Легчайшая"} << 240;
    // The second text differs in its first letter and matches no difficulty, so the 150 seconds of
    // the first pick stand.
    QTest::newRow("a typed text changes nothing") << QStringList{"Сложная", "сложная"} << 150;
}

void TstGame::gameLength()
{
    QFETCH(QStringList, picked);
    QFETCH(int, seconds);
    Bank bank(4, 3, AnswerKind::Typed);
    Game g(4);
    g.reset();
    for (const QString &text : picked)
        g.setDifficultyText(text);
    g.reset(); // a second activation keeps the length
    QCOMPARE(g.start(50, false, bank), QString());
    // The difficulty itself is back at 0 after the second activation, although the length picked
    // before it still holds: the two are kept apart.
    QCOMPARE(g.difficultyIndex(), 0);
    // The game ends on the tick after the last second, so 180 seconds take 181 ticks. This stays
    // below the helper's limit of 1000 for the longest game too.
    QCOMPARE(ticksUntil(g, [&] { return g.phase() == Phase::Ended; }), seconds + 1);
    QCOMPARE(g.summary().end, GameEnd::TimeOver);
}

// How each game ends, and what its summary says.
void TstGame::ends_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("bankSize");
    // Each letter is one step of play, and the game may finish only on the last. An empty string
    // means that it must be over as soon as it starts.
    QTest::addColumn<QString>("play"); // r right, w wrong, s skip, t time-out, p the pause, x activation
    QTest::addColumn<GameEnd>("end");
    QTest::addColumn<QList<int>>("counts"); // asked, right, wrong, skipped, timed out
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("status");

    using C = QList<int>;
    // One right and one wrong answer cancel out, 30 - 30 = 0. The game ends only after the second
    // pause, so the final "p" is needed.
    QTest::newRow("L2 all asked") << 2 << 2 << 3 << "rpwp" << GameEnd::AllAsked << C{2, 1, 1, 0, 0} << 0
                                  << "Вы ответили на все вопросы! Ваш результат 0 очков!";
    // No "p" at the end: a skip has no pause, so skipping the last question finishes the game at
    // once.
    QTest::newRow("L1 all asked, a colon") << 1 << 2 << 3 << "rps" << GameEnd::AllAsked << C{2, 1, 0, 1, 0} << 30
                                           << "Вы ответили на все вопросы! Ваш результат: 30 очков!";
    // The limit of 10 is never reached. Level 1 does not go round, so it stops after the second
    // and last question of the bank.
    QTest::newRow("L1 end of table after the last row's question, half right: no congratulations")
        << 1 << 10 << 2 << "rptp" << GameEnd::EndOfTable << C{2, 1, 0, 0, 1} << 30
        << "Вы ответили на все вопросы! Ваш результат: 30 очков!";
    // Four questions from a bank of two are asked as 1, 2, 1, 2; three right answers give 90 and
    // the skip adds nothing.
    QTest::newRow("L3 wraps round to question 1") << 3 << 4 << 2 << "rprprps" << GameEnd::AllAsked << C{4, 3, 0, 1, 0} << 90
                                                  << "Вы ответили на все вопросы! Ваш результат 90 очков!";
    QTest::newRow("L4 time over") << 4 << 10 << 3 << "rwt" << GameEnd::TimeOver << C{3, 1, 1, 0, 1} << 0
                                  << "Время вышло...  Ваш результат 0 очков!";
    QTest::newRow("L4 all asked") << 4 << 2 << 3 << "rr" << GameEnd::AllAsked << C{2, 2, 0, 0, 0} << 60
                                  << "Вы ответили на все вопросы! Ваш результат 60 очков!";
    // The third question was on screen when the game was left, so it counts as asked without being
    // right, wrong, skipped or timed out: 3 asked against 1 wrong and 1 skipped.
    QTest::newRow("L2 left by activation") << 2 << 5 << 3 << "wpsx" << GameEnd::Abandoned << C{3, 0, 1, 1, 0} << -30 << "";
    QTest::newRow("L1 left in a pause") << 1 << 5 << 3 << "rx" << GameEnd::Abandoned << C{1, 1, 0, 0, 0} << 30 << "";
    // A negative number is not refused as zero is. The game starts and ends at once with nothing
    // asked.
    QTest::newRow("a negative number of questions") << 3 << -1 << 3 << "" << GameEnd::AllAsked << C{0, 0, 0, 0, 0} << 0
                                                    << "Вы ответили на все вопросы! Ваш результат 0 очков!";
}

void TstGame::ends()
{
    QFETCH(int, level);
    QFETCH(int, limit);
    QFETCH(int, bankSize);
    QFETCH(QString, play);
    QFETCH(GameEnd, end);
    QFETCH(QList<int>, counts);
    QFETCH(int, score);
    QFETCH(QString, status);

    Bank bank(level, bankSize, AnswerKind::OneGrid);
    Game g(level);
    Log log(g);
    QDateTime now(QDate(2026, 12, 16), QTime(9, 0));
    // The lambda holds a reference, so moving "now" forward in the loop is all it takes to let
    // time pass for the game. It is set before the start, so that the starting time comes from it
    // too.
    g.setClock([&] { return now; });
    g.reset();
    g.setDifficultyText(QStringLiteral("Средняя"));
    QCOMPARE(g.start(limit, false, bank), QString());
    for (const QChar step : play) {
        QVERIFY2(log.summaries.isEmpty(), "the game ended early");
        // Each step takes 15 seconds by the clock, however many ticks it needs; "rpwp" makes 60
        // seconds in the summary.
        now = now.addSecs(15);
        // Remembered before the step, so that "p" can tell when the next question has replaced
        // this one.
        const int shown = g.currentQuestion();
        switch (step.toLatin1()) {
        case 'r':
        case 'w':
            g.answer(answerTo(g.question(), step == QLatin1Char('r')));
            break;
        case 's':
            g.skip();
            break;
        case 't':
            // On Levels 1 to 3 a time-out closes the question, on Level 4 it ends the game; either
            // one stops the ticking.
            QVERIFY(ticksUntil(g, [&] { return g.questionClosed() || g.phase() == Phase::Ended; }) > 0);
            break;
        case 'p':
            // After the last question there is no next one to wait for, so the end of the game
            // counts as the end of the pause as well.
            QVERIFY(ticksUntil(g, [&] { return g.currentQuestion() != shown || g.phase() == Phase::Ended; }) > 0);
            break;
        case 'x':
            g.reset();
            break;
        }
    }
    QCOMPARE(log.summaries.size(), 1);
    const GameSummary s = log.summaries.first();
    QCOMPARE(s.end, end);
    QCOMPARE(QList<int>({int(s.asked), s.right, s.wrong, s.skipped, s.timedOut}), counts);
    QCOMPARE(s.score, score);
    QCOMPARE(s.level, level);
    QCOMPARE(s.difficulty, 0);
    QCOMPARE(s.seconds, 15 * play.size());
    QCOMPARE(s.started.secsTo(s.ended), s.seconds);
    QCOMPARE(g.phase(), end == GameEnd::Abandoned ? Phase::Settings : Phase::Ended);
    QVERIFY(!g.timerRunning());
    // An empty text in the table means the memo is not checked, as in the rows where the game is
    // abandoned.
    if (!status.isEmpty()) {
        QCOMPARE(log.status, status);
        // Only a game that has asked its full number closes with the Final mode; the end of the
        // table and the end of the time replace the text.
        QCOMPARE(log.statusMode, end == GameEnd::AllAsked ? StatusMode::Final : StatusMode::Replace);
    }
    // a finished game reports nothing more
    g.tick();
    g.skip();
    g.reset();
    QCOMPARE(log.summaries.size(), 1);
}

// Activation abandons only a game that is being played; a game the bank could
// not give a question for stops, refused.
void TstGame::abandonedOnlyWhilePlaying()
{
    Bank bank(2, 3, AnswerKind::OneGrid);
    // Question 1 can be read, so the start succeeds and the trouble comes when the pause ends and
    // the game asks for the second one.
    bank.unreadable = 2;
    Game g(2);
    Log log(g);
    g.reset();
    // Twice in a row without a game between them: neither activation may report an abandoned game.
    g.reset();
    QVERIFY(log.summaries.isEmpty());
    QCOMPARE(g.start(5, false, bank), QString());
    g.answer(answerTo(g.question(), true));
    QVERIFY(ticksUntil(g, [&] { return g.phase() == Phase::Ended; }) > 0);
    QCOMPARE(log.summaries.size(), 1);
    QCOMPARE(log.summaries.first().end, GameEnd::Refused);
    // The text of the error thrown by the bank is what the player gets to see in the memo.
    QCOMPARE(log.status, QStringLiteral("База данных уровня повреждена: нет вопроса номер 2."));
    QVERIFY(!log.enabled);
    QVERIFY(!g.timerRunning());
    QCOMPARE(g.summary().asked, 1); // the question that could not be read was never shown
    // The game has already ended as refused, so this activation must not report it a second time
    // as abandoned; it does clear the score.
    g.reset();
    QCOMPARE(log.summaries.size(), 1);
    QCOMPARE(g.score(), 0);
}

void TstGame::startRefused_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("bankSize");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("problem");

    const QString zero = QStringLiteral("Задайте количество вопросов больше \"0\"!");
    const QString empty = QStringLiteral("В базе данных уровня нет ни одного вопроса. Добавьте вопросы в разделе \"Заполнение БД\".");
    const QString one = QStringLiteral("В базе данных уровня только один вопрос, случайный выбор невозможен. "
                                       "Снимите флажок \"Случайный выбор вопросов\" или добавьте вопросы.");
    QTest::newRow("no questions asked for") << 2 << 0 << true << 3 << "" << zero;
    // The number of questions is checked before the bank, so the player hears about the zero even
    // when both are wrong.
    QTest::newRow("zero before the damage") << 2 << 0 << true << 3 << "повреждена" << zero;
    QTest::newRow("a damaged bank") << 3 << 5 << true << 3 << "повреждена" << "повреждена";
    QTest::newRow("an empty bank") << 1 << 5 << false << 0 << "" << empty;
    // With a negative number no question is needed, so even an empty bank is no obstacle.
    QTest::newRow("an empty bank, negative count") << 1 << -5 << false << 0 << "" << "";
    QTest::newRow("one question, random") << 2 << 2 << true << 1 << "" << one;
    // With one question to ask, Level 2 begins with question 1 and never has to draw another, so a
    // bank of one is enough.
    QTest::newRow("one question, random, one asked") << 2 << 1 << true << 1 << "" << "";
    // Level 1 in random order never begins with question 1, so with a single question there is
    // nothing to draw even for the first.
    QTest::newRow("L1 draws even the first") << 1 << 1 << true << 1 << "" << one;
    QTest::newRow("one question, fixed order") << 4 << 5 << false << 1 << "" << "";
}

void TstGame::startRefused()
{
    QFETCH(int, level);
    QFETCH(int, limit);
    QFETCH(bool, random);
    QFETCH(int, bankSize);
    QFETCH(QString, damage);
    QFETCH(QString, problem);
    Bank bank(level, bankSize, AnswerKind::Typed);
    bank.broken = damage;
    Game g(level);
    Log log(g);
    g.reset();
    QCOMPARE(g.start(limit, random, bank), problem);
    // Three ways out: a refusal leaves the settings open, a negative number goes straight to the
    // end, and otherwise a question is open.
    QCOMPARE(g.phase(), problem.isEmpty() ? (limit < 0 ? Phase::Ended : Phase::Open) : Phase::Settings);
    // No question may have been shown after a refusal or for a negative number; in the other cases
    // at least the first one must be in the log.
    QCOMPARE(log.lines.isEmpty(), problem.isEmpty() ? limit < 0 : true);
}

// Random order never shows a question twice in a row; Level 1 never begins
// with question 1, the others always do. Fixed order goes round.
void TstGame::order_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("random");
    QTest::newRow("L1 random") << 1 << true;
    QTest::newRow("L2 random") << 2 << true;
    QTest::newRow("L4 random") << 4 << true;
    QTest::newRow("L1 fixed") << 1 << false;
    QTest::newRow("L3 fixed") << 3 << false;
}

void TstGame::order()
{
    QFETCH(int, level);
    QFETCH(bool, random);
    Bank bank(level, 4, AnswerKind::Typed);
    bank.questions.append(makeQuestion(level, 5, AnswerKind::Typed)); // the last row
    QList<int> seen;
    // Twenty games of twelve questions give 240 draws from five, so a question missing from them
    // by pure chance is extremely unlikely. A fixed order needs one game and returns from inside
    // the loop.
    for (int game = 0; game < 20; ++game) {
        Game g(level);
        g.reset();
        QCOMPARE(g.start(12, random, bank), QString());
        QList<int> shown{g.currentQuestion()};
        // Skipping leads to the next question without a pause. The phase is tested again after
        // each skip, because a game that ended has no new question to record.
        while (g.phase() == Phase::Open && shown.size() < 12) {
            g.skip();
            if (g.phase() == Phase::Open)
                shown << g.currentQuestion();
        }
        QCOMPARE(shown.size(), 12);
        if (!random) {
            QCOMPARE(shown, (QList<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2}));
            return;
        }
        // The two sides must agree: on Level 1 the first question is never number 1, and on the
        // other levels it is number 1 in each game.
        QCOMPARE(shown.first() == 1, level != 1);
        for (int i = 1; i < shown.size(); ++i)
            QVERIFY2(shown[i] != shown[i - 1], "a question followed itself");
        seen << shown;
    }
    for (int n = 1; n <= 5; ++n)
        QVERIFY2(seen.contains(n), "a question never came");
}

void TstGame::setOrder_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("random");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("shown");
    // a bank of five questions
    QTest::newRow("the order given, whatever the order box") << 1 << true << QList<int>{3, 1, 5, 2, 4} << 5 << QList<int>{3, 1, 5, 2, 4};
    // A list shorter than the game is gone through again from its start: 4, 2, 4, 2, 4.
    QTest::newRow("from the first again once all were asked") << 2 << false << QList<int>{4, 2} << 5 << QList<int>{4, 2, 4, 2, 4};
    // The bank has questions 1 to 5, so 0, 6 and -1 drop out. What remains is 2 and 5, and the
    // third question is 2 again.
    QTest::newRow("numbers outside the bank passed over") << 3 << false << QList<int>{0, 6, 2, -1, 5} << 3 << QList<int>{2, 5, 2};
    QTest::newRow("Прозорлин too") << 4 << true << QList<int>{5, 4, 3, 2, 1} << 6 << QList<int>{5, 4, 3, 2, 1, 5};
    // Neither 7 nor 9 exists, so nothing is left of the list and the game falls back to the bank's
    // order, going round after 5.
    QTest::newRow("none left: the bank's order") << 1 << false << QList<int>{7, 9} << 6 << QList<int>{1, 2, 3, 4, 5, 1};
    QTest::newRow("empty: the bank's order as before") << 3 << false << QList<int>{} << 6 << QList<int>{1, 2, 3, 4, 5, 1};
}

void TstGame::setOrder()
{
    QFETCH(int, level);
    QFETCH(bool, random);
    QFETCH(QList<int>, order);
    QFETCH(int, limit);
    QFETCH(QList<int>, shown);
    Bank bank(level, 4, AnswerKind::Typed);
    bank.questions.append(makeQuestion(level, 5, AnswerKind::Typed));
    Game g(level);
    g.reset();
    // Given after the activation and before the start. A list with usable numbers goes before the
    // random flag, as the rows with "true" show.
    g.setOrder(order);
    QCOMPARE(g.start(limit, random, bank), QString());
    QList<int> asked{g.currentQuestion()};
    // One more than the limit is allowed into the list, so a game that asks too many questions
    // fails the comparison instead of being cut off unseen.
    while (g.phase() == Phase::Open && asked.size() < limit + 1) {
        g.skip();
        if (g.phase() == Phase::Open)
            asked << g.currentQuestion();
    }
    QCOMPARE(asked, shown);
    QCOMPARE(g.summary().asked, limit);
}

void TstGame::hintsCostPoints_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("kind"); // Прозорлин's kind
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("hints");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("change");
    const int grid = int(AnswerKind::OneGrid), choice = int(AnswerKind::Choice);
    // Прозорлин has no difficulty term: the change is the points themselves
    QTest::newRow("no hint: the whole points") << 4 << grid << 30 << 0 << true << 30;
    QTest::newRow("one hint: half") << 4 << grid << 30 << 1 << true << 15;
    // Halved twice with the remainder dropped: 30, 15, 7.
    QTest::newRow("two hints: a quarter, rounded down") << 4 << grid << 30 << 2 << true << 7;
    // 30 goes 15, 7, 3, 1 and would then reach 0; the lower bound keeps a right answer worth
    // something.
    QTest::newRow("many hints: at least 1") << 4 << grid << 30 << 9 << true << 1;
    QTest::newRow("a wrong answer costs what it always did") << 4 << grid << 30 << 2 << false << -30;
    // Levels 2 and 3 at "Средняя": no difficulty term either
    QTest::newRow("Level 2, one hint") << 2 << grid << 30 << 1 << true << 15;
    // Three halvings of 40: 20, 10, 5.
    QTest::newRow("Level 3, three hints") << 3 << grid << 40 << 3 << true << 5;
    // hint() gives only cells of a grid, so on a choice question it returns nothing and nothing is
    // taken off.
    QTest::newRow("a choice question: no hint to give") << 4 << choice << 30 << 3 << true << 30;
}

// A right answer after N hints gives the question's points halved N times,
// at least 1; hints are counted in the game's summary, and only a grid
// question has them.
void TstGame::hintsCostPoints()
{
    QFETCH(int, level);
    QFETCH(int, kind);
    QFETCH(int, points);
    QFETCH(int, hints);
    QFETCH(bool, right);
    QFETCH(int, change);
    Bank bank(level, 3, AnswerKind(kind));
    for (game::Question &q : bank.questions)
        q.points = points;
    Game g(level);
    Log log(g);
    g.reset();
    g.setDifficultyText(QStringLiteral("Средняя"));
    QCOMPARE(g.start(3, false, bank), QString());
    const bool grid = g.question().kind != AnswerKind::Choice;
    Answer marked;
    // The child's marks start empty and are filled in from the hints as the loop goes, so that
    // each round has something new to ask about.
    marked.grid1 = GridMarks(3);
    marked.grid2 = GridMarks(3);
    QVERIFY(g.hintable()); // a grid's hint, or a wrong variant of three to rule out (choiceHints)
    for (int i = 0; i < hints; ++i) {
        const std::optional<puzzle::Hint> h = g.hint(marked);
        QCOMPARE(h.has_value(), grid);
        if (h) { // no clues: a cell of the answer named, in the memo, then the cells its "+" crosses out
            if (i == 0)
                QCOMPARE(h->kind, puzzle::Hint::Kind::Named);
            QVERIFY(h->kind != puzzle::Hint::Kind::Done);
            QCOMPARE(log.status, h->text);
            // asked again before the child marks anything: the same hint, not paid for again
            QCOMPARE(g.hint(marked)->text, h->text);
            QCOMPARE(g.hintsThisQuestion(), i + 1);
            // The first cell of the hint is enough to change the marks, and the next request is
            // then answered with a new hint and counted. Grid 0 is the question's first grid, any
            // other number its second.
            const puzzle::Cell c = h->cells.first();
            (c.grid == 0 ? marked.grid1 : marked.grid2).set(c.column, c.row, c.sign); // the child marks it
        }
    }
    QCOMPARE(g.hintsThisQuestion(), grid ? hints : 0);
    if (grid) { // the grid whole and right: told so, and that costs nothing
        const std::optional<puzzle::Hint> done = g.hint(answerTo(g.question(), true));
        QCOMPARE(done->kind, puzzle::Hint::Kind::Done);
        QCOMPARE(g.hintsThisQuestion(), hints);
    }
    // A complete answer is handed in here, not the marks collected from the hints, so the result
    // does not depend on how far the hints got.
    g.answer(answerTo(g.question(), right));
    QCOMPARE(g.score(), change);
    QCOMPARE(g.summary().hints, grid ? hints : 0);
    // hints need an open question; the next one starts without any
    if (level != 4) {
        QCOMPARE(g.phase(), Phase::Pause);
        QVERIFY(!g.hintable());
        QVERIFY(!g.hint(Answer()).has_value());
        // During a pause a skip goes straight on to the next question. Level 4 has no pause and is
        // already there, which is why it is left out.
        g.skip();
    }
    QCOMPARE(g.hintsThisQuestion(), 0);
}

void TstGame::choiceHints_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("kind"); // Прозорлин's kind
    QTest::addColumn<int>("variants"); // how many, the right one the first
    QTest::addColumn<QString>("hint"); // the question's own
    QTest::addColumn<int>("presses");
    QTest::addColumn<QList<int>>("ruledOut");
    QTest::addColumn<int>("counted");
    QTest::addColumn<QString>("status");
    const int choice = int(AnswerKind::Choice), typed = int(AnswerKind::Typed);
    const QString none;
    // The right variant is the first, so the wrong ones are at 1 and 2. The last one, «в», goes
    // first; the second press would take the only wrong one left, so it does nothing and is not
    // counted.
    QTest::newRow("three variants: one ruled out, then none") << 1 << choice << 3 << none << 2 << QList<int>{2} << 1
                                                               << "Подсказка: вариант «в» неверный, он убран.";
    // Ruled out from the end: indexes 4, 3 and 2, leaving «б» beside the right answer. Six presses
    // thus count as three, and the memo still shows the last one that worked.
    QTest::newRow("five variants: three of four wrong ones, the last kept")
        << 1 << choice << 5 << none << 6 << QList<int>{4, 3, 2} << 3 << "Подсказка: вариант «в» неверный, он убран.";
    // The only wrong variant must stay, so there is no hint from the beginning and hintable() is
    // false.
    QTest::newRow("two variants: nothing to rule out") << 1 << choice << 2 << none << 1 << QList<int>{} << 0 << "";
    QTest::newRow("a hint of its own first") << 1 << choice << 3 << "Сравни соседние числа." << 1 << QList<int>{} << 1
                                             << "Подсказка: Сравни соседние числа.";
    // Three presses give the question's own hint, then one variant, then nothing: two are counted.
    QTest::newRow("a hint of its own, then a variant ruled out") << 1 << choice << 3 << "Сравни соседние числа." << 3
                                                                 << QList<int>{2} << 2
                                                                 << "Подсказка: вариант «в» неверный, он убран.";
    QTest::newRow("Прозорлин, choose-one") << 4 << choice << 4 << none << 1 << QList<int>{3} << 1
                                           << "Подсказка: вариант «г» неверный, он убран.";
    // A typed question has only its own text to offer, so the second press changes nothing and
    // costs nothing.
    QTest::newRow("Прозорлин, typed with a hint") << 4 << typed << 3 << "Посчитай пары." << 2 << QList<int>{} << 1
                                                  << "Подсказка: Посчитай пары.";
    QTest::newRow("Прозорлин, typed without one") << 4 << typed << 3 << none << 1 << QList<int>{} << 0 << "";
}

// «Подсказка» on a choose-one or typed question: its hint first, then a
// wrong variant ruled out per press, never the last wrong one; each costs
// points as a grid's hint does.
void TstGame::choiceHints()
{
    QFETCH(int, level);
    QFETCH(int, kind);
    QFETCH(int, variants);
    QFETCH(QString, hint);
    QFETCH(int, presses);
    QFETCH(QList<int>, ruledOut);
    QFETCH(int, counted);
    QFETCH(QString, status);
    Bank bank(level, 2, AnswerKind(kind));
    for (game::Question &q : bank.questions) {
        // The first N of five letters, so the table's variant count decides how many there are to
        // rule out.
        q.variants = QStringList{"а", "б", "в", "г", "д"}.mid(0, variants);
        q.right = 1;
        q.hint = hint;
    }
    Game g(level);
    Log log(g);
    g.reset();
    g.setDifficultyText(QStringLiteral("Средняя"));
    QCOMPARE(g.start(2, false, bank), QString());
    QCOMPARE(g.hintable(), counted > 0);
    for (int i = 0; i < presses; ++i)
        g.choiceHint();
    QCOMPARE(g.ruledOut(), ruledOut);
    QCOMPARE(g.hintsThisQuestion(), counted);
    QCOMPARE(log.status, status);
    QVERIFY(!g.hint(Answer()).has_value()); // not a grid
    g.answer(answerTo(g.question(), true));
    // Paid for by the presses that gave something: with two counted, 30 points become 7.
    QCOMPARE(g.score(), game::levelPoints(30, counted));
    QCOMPARE(g.summary().hints, counted);
    if (g.phase() == Phase::Pause) {
        QVERIFY(!g.choiceHint().has_value());
        g.skip();
    }
    // the next question starts with every variant
    QVERIFY(g.ruledOut().isEmpty());
    QCOMPARE(g.hintsThisQuestion(), 0);
}

// A variant ruled out cannot be given as the answer: the game says so and waits.
void TstGame::ruledOutVariantRefused()
{
    Bank bank(1, 1);
    Game g(1);
    Log log(g);
    g.reset();
    QCOMPARE(g.start(1, false, bank), QString());
    const std::optional<game::ChoiceHint> h = g.choiceHint();
    // Indexes count from 0 and the right variant from 1, hence the - 1. The value must not be
    // negative, as it has to point at a variant that can be chosen below.
    QVERIFY(h && h->ruledOut >= 0 && h->ruledOut != g.question().right - 1);
    Answer a;
    a.chosen = h->ruledOut;
    g.answer(a);
    QCOMPARE(g.phase(), Phase::Open);
    QVERIFY(log.status.contains(QStringLiteral("убран подсказкой")));
    // «верно» is also part of «неверно», so this one filter shows that neither verdict was given.
    QVERIFY(log.lines.filter(QStringLiteral("верно")).isEmpty());
}

void TstGame::missedForTheReview_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("kind"); // Прозорлин's kind
    QTest::addColumn<QStringList>("first"); // the review of the wrong answer
    const int choice = int(AnswerKind::Choice), grid = int(AnswerKind::OneGrid), typed = int(AnswerKind::Typed);
    // answerTo's wrong choice is the variant after the right one, so the review shows «в» as given
    // and «б» as right.
    QTest::newRow("Level 1") << 1 << choice << QStringList{"Вопрос 1", "Твой ответ: в", "Правильный ответ: б"};
    QTest::newRow("Прозорлин, typed") << 4 << typed << QStringList{"Вопрос 1", "Твой ответ: да", "Правильный ответ: Да"};
    QTest::newRow("Level 1, explained")
        << 1 << choice << QStringList{"Вопрос 1", "Твой ответ: в", "Правильный ответ: б", "Почему: Так как б."};
    QTest::newRow("Прозорлин, typed, explained")
        << 4 << typed << QStringList{"Вопрос 1", "Твой ответ: да", "Правильный ответ: Да", "Почему: Так как б."};
    // The answer is the solution 2, 3, 1 written with the headings: column 1 goes with row 2,
    // column 2 with row 3, column 3 with row 1.
    QTest::newRow("Level 2, no clues: the answer")
        << 2 << grid
        << QStringList{"Вопрос 1", "Решение:", "Условия этой задачи программа знает только как текст, поэтому решения по шагам нет.",
                       "Ответ: 1 — 2, 2 — 3, 3 — 1."};
}

// The questions answered wrongly or timed out are kept for «Разбор ошибок»,
// with what was given and the right answer; a right one and a skipped one are not.
void TstGame::missedForTheReview()
{
    QFETCH(int, level);
    QFETCH(int, kind);
    QFETCH(QStringList, first);
    Bank bank(level, 4, AnswerKind(kind));
    // The expected review decides the setup: only the rows whose last line begins with «Почему»
    // give the questions an explanation, so the other rows show that the line is absent without
    // one.
    if (first.last().startsWith(QStringLiteral("Почему")))
        for (game::Question &q : bank.questions)
            q.explanation = QStringLiteral("Так как б.");
    Game g(level);
    g.reset();
    g.setDifficultyText(QStringLiteral("Средняя"));
    QCOMPARE(g.start(4, false, bank), QString());
    // Levels 1 to 3 wait in a pause after a verdict, which the skip cuts short. On Level 4 the
    // next question is open already, and a skip without the check would pass it over.
    auto moveOn = [&] {
        if (g.phase() == Phase::Pause)
            g.skip();
    };
    g.answer(answerTo(g.question(), false)); // 1: wrong
    moveOn();
    g.answer(answerTo(g.question(), true)); // 2: right
    moveOn();
    g.skip(); // 3: skipped
    // After a wrong, a right and a skipped question only the wrong one is kept.
    QCOMPARE(g.missed().size(), 1);
    QCOMPARE(Game::review(g.missed().first()), first);
    QCOMPARE(g.missed().first().asked, 1); // its place in the game, for the review's numbers
    // 4: timed out (Прозорлин: the game's time runs out on it)
    QVERIFY(ticksUntil(g, [&] { return !g.missed().isEmpty() && g.missed().last().timedOut; }) > 0);
    QCOMPARE(g.missed().size(), 2);
    QCOMPARE(g.missed().last().question.number, 4);
    // The place in the game counts the right and the skipped question too, so the second entry of
    // the list is the fourth asked.
    QCOMPARE(g.missed().last().asked, 4);
    QVERIFY(Game::review(g.missed().last()).contains(QStringLiteral("Время вышло.")));
    // a new game starts with none
    g.reset();
    QCOMPARE(g.start(1, false, bank), QString());
    QVERIFY(g.missed().isEmpty());
}

// Each question shown leaves its row: what became of it, how long it took,
// the hints, what was given, and the fingerprint of its text.
void TstGame::everyQuestionAskedIsKept_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("wrongGiven");
    // The swapped grid as text: "--+/-+-/+--", its rows from top to bottom with a slash between
    // them.
    const QString wrongGrid = game::marksText(marks(false));
    QTest::newRow("Level 1") << 1 << int(AnswerKind::Choice) << "в";
    QTest::newRow("Level 2") << 2 << int(AnswerKind::OneGrid) << wrongGrid;
    // Level 3 records both grids, with " | " between them. Only the first is wrong, in line with
    // answerTo.
    QTest::newRow("Level 3") << 3 << int(AnswerKind::TwoGrids) << wrongGrid + " | " + game::marksText(marks(true));
    QTest::newRow("Прозорлин, choice") << 4 << int(AnswerKind::Choice) << "в";
    QTest::newRow("Прозорлин, typed") << 4 << int(AnswerKind::Typed) << "да";
    QTest::newRow("Прозорлин, grid") << 4 << int(AnswerKind::OneGrid) << wrongGrid;
}

void TstGame::everyQuestionAskedIsKept()
{
    QFETCH(int, level);
    QFETCH(int, kind);
    QFETCH(QString, wrongGiven);
    Bank bank(level, 6, AnswerKind(kind));
    // Stored with a carriage return, so the end of the test can check that the fingerprint does
    // not depend on it.
    bank.questions[2].text = QStringLiteral("Третий\r\nвопрос");
    QDateTime now(QDate(2026, 12, 17), QTime(9, 0));
    Game g(level);
    g.setClock([&] { return now; });
    g.reset();
    g.setDifficultyText(QStringLiteral("Средняя"));
    QCOMPARE(g.start(6, false, bank), QString());
    auto moveOn = [&] {
        if (g.phase() == Phase::Pause)
            g.skip();
    };
    now = now.addSecs(7);
    g.answer(answerTo(g.question(), false)); // 1: wrong after 7 s
    moveOn();
    now = now.addSecs(12);
    // A choice question may be hintable too, by ruling out a variant, but hint() gives it nothing.
    // This is why only the grid rows expect a counted hint below.
    if (g.hintable())
        g.hint(answerTo(g.question(), false));
    g.answer(answerTo(g.question(), true)); // 2: right after 12 s (a hint on a grid)
    moveOn();
    now = now.addSecs(3);
    g.skip(); // 3: skipped after 3 s
    // 4: timed out (Прозорлин: the game's time runs out on it)
    QVERIFY(ticksUntil(g, [&] {
                // The clock moves with the ticks, so a question that runs out of time has a length
                // above zero.
                now = now.addSecs(1);
                return g.phase() != Phase::Open;
            }) > 0);
    QList<game::AskedQuestion> asked = g.summary().answers;
    // On Level 4 the time-out was the end of the game, so there is no fifth question to leave
    // open.
    const bool wholeGame = level == 4;
    QCOMPARE(asked.size(), 4);
    if (!wholeGame) {
        // 5: left open when the game is abandoned, 20 s after its showing
        g.skip();
        now = now.addSecs(20);
        // Activation closes the game while question 5 is open. That question must still leave its
        // row, marked as unanswered and with the 20 seconds it stood there.
        g.reset();
        asked = g.summary().answers;
        QCOMPARE(asked.size(), 5);
        QCOMPARE(asked[4].outcome, game::Outcome::Unanswered);
        QCOMPARE(asked[4].seconds, 20);
        QCOMPARE(asked[4].number, 5);
    }
    using O = game::Outcome;
    QCOMPARE((QList<O>{asked[0].outcome, asked[1].outcome, asked[2].outcome, asked[3].outcome}),
             (QList<O>{O::Wrong, O::Right, O::Skipped, O::TimedOut}));
    QCOMPARE((QList<int>{asked[0].number, asked[1].number, asked[2].number, asked[3].number}), (QList<int>{1, 2, 3, 4}));
    // Each length is counted from the showing of that question, so the 12 seconds of the second do
    // not include the 7 of the first.
    QCOMPARE((QList<qint64>{asked[0].seconds, asked[1].seconds, asked[2].seconds}), (QList<qint64>{7, 12, 3}));
    QVERIFY(asked[3].seconds > 0);
    const bool grid = g.question().kind == AnswerKind::OneGrid || g.question().kind == AnswerKind::TwoGrids;
    QCOMPARE(asked[1].hints, grid ? 1 : 0);
    QCOMPARE(asked[0].hints, 0);
    QCOMPARE(asked[0].given, wrongGiven);
    QCOMPARE(asked[0].kind, AnswerKind(kind));
    QVERIFY(asked[2].given.isEmpty());
    // the fingerprint follows the text, whatever its line ends, and the content
    game::Question third = bank.questions[2];
    third.text = QStringLiteral("Третий\nвопрос");
    // Computed from a copy whose text has a plain line feed, and it must equal the one recorded
    // for the text with "\r\n".
    QCOMPARE(asked[2].fingerprint, game::questionFingerprint(third));
    QCOMPARE(game::fingerprintOfText(QString::fromLatin1(asked[2].fingerprint)), QString::fromLatin1(game::textFingerprint(third.text)));
    QVERIFY(asked[0].fingerprint != asked[1].fingerprint);
    QCOMPARE(asked[0].fingerprint.size(), 29);
}

// What the record knows a question by: the same for the same question
// however its line ends are stored, another for any change to what the
// child is asked or what counts as right, the same for a change of points,
// time or what is kept beside it.
void TstGame::questionFingerprints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("same");
    const int choice = int(AnswerKind::Choice), grid = int(AnswerKind::OneGrid), two = int(AnswerKind::TwoGrids), typed = int(AnswerKind::Typed);
    QTest::newRow("line ends") << choice << "crlf" << true;
    QTest::newRow("points") << choice << "points" << true;
    QTest::newRow("time") << choice << "time" << true;
    QTest::newRow("hint and explanation") << choice << "hint" << true;
    QTest::newRow("number") << choice << "number" << true;
    QTest::newRow("text") << choice << "text" << false;
    QTest::newRow("a variant") << choice << "variant" << false;
    QTest::newRow("variants reordered") << choice << "order" << false;
    QTest::newRow("the right variant") << choice << "right" << false;
    QTest::newRow("a grid's heading") << grid << "heading" << false;
    QTest::newRow("a grid's solution") << grid << "solution" << false;
    QTest::newRow("the second grid's solution") << two << "solution2" << false;
    // The change is made to a grid that this kind does not use, so the fingerprint must not notice
    // it.
    QTest::newRow("the second grid of a one-grid question") << grid << "solution2" << true;
    QTest::newRow("the typed answer") << typed << "answer" << false;
    QTest::newRow("the kind") << choice << "kind" << false;
}

void TstGame::questionFingerprints()
{
    QFETCH(int, kind);
    QFETCH(QString, change);
    QFETCH(bool, same);
    game::Question q;
    q.number = 3;
    q.kind = AnswerKind(kind);
    q.text = QStringLiteral("Какое слово лишнее?\r\nПодумай.");
    q.points = 5;
    q.time = 30;
    if (q.kind == AnswerKind::Choice)
        q.variants = QStringList{"кот", "пёс", "стол"}, q.right = 3;
    // The three lists are the column headings, the row headings and, for each column, the row of
    // its plus: «Аня» goes with «пёс», «Оля» with «кот».
    q.grid1 = {{"Аня", "Оля"}, {"кот", "пёс"}, {2, 1}};
    q.grid2 = {{"Аня", "Оля"}, {"дом", "сад"}, {1, 2}};
    if (q.kind == AnswerKind::Typed)
        q.answer = QStringLiteral("стол");
    // The copy gets exactly one change from the row's name, and any difference between the two
    // fingerprints is due to it.
    game::Question c = q;
    if (change == "crlf") c.text = QStringLiteral("Какое слово лишнее?\nПодумай.");
    if (change == "points") c.points = 9;
    if (change == "time") c.time = 60;
    if (change == "hint") c.hint = QStringLiteral("Что не живое?"), c.explanation = QStringLiteral("Стол не живой.");
    if (change == "number") c.number = 17;
    if (change == "text") c.text = QStringLiteral("Какое слово здесь лишнее?\r\nПодумай.");
    if (change == "variant") c.variants[1] = QStringLiteral("ёж");
    // «стол» stays third, so the right variant is the same as before and only the order of the
    // others differs.
    if (change == "order") c.variants = QStringList{"пёс", "кот", "стол"};
    if (change == "right") c.right = 2;
    if (change == "heading") c.grid1.rows[0] = QStringLiteral("кошка");
    if (change == "solution") c.grid1.solution = {1, 2};
    if (change == "solution2") c.grid2.solution = {2, 1};
    if (change == "answer") c.answer = QStringLiteral("стул");
    if (change == "kind") c.kind = AnswerKind::Typed;
    const QByteArray a = game::questionFingerprint(q), b = game::questionFingerprint(c);
    QCOMPARE(a == b, same);
    // the text's part follows the text alone
    QCOMPARE(game::fingerprintOfText(QString::fromLatin1(b)), QString::fromLatin1(game::textFingerprint(c.text)));
    QCOMPARE(game::fingerprintOfContent(QString::fromLatin1(b)).size(), 16);
    // A fingerprint made from the text alone has no content part, so an empty string comes back;
    // the full one has 16 characters there.
    QCOMPARE(game::fingerprintOfContent(QString::fromLatin1(game::textFingerprint(c.text))), QString());
}

void TstGame::marksInShort()
{
    GridMarks m(3);
    // set() takes the column first and the text is written by rows: column 1, row 2 becomes the
    // first sign of the second group, and a cell left unset becomes a dot.
    m.set(1, 2, Sign::Plus);
    m.set(2, 2, Sign::Minus);
    m.set(3, 1, Sign::Plus);
    QCOMPARE(game::marksText(m), QStringLiteral("..+/+-./..."));
    QCOMPARE(game::marksText(GridMarks(0)), QString());
}

// The marks a child gave, as a teacher reads them: each column's heading with
// the rows it marked, the question's headings only while the marks fit them.
void TstGame::marksInWords_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("words");
    const int one = int(AnswerKind::OneGrid), two = int(AnswerKind::TwoGrids), choice = int(AnswerKind::Choice);
    // Read down the columns: column 1 has its plus in the second row, «кошка», column 2 in the
    // first, «собака», column 3 in the third, «рыбка».
    QTest::newRow("one grid") << one << "-+-/+--/--+" << "Аня — кошка, Оля — собака, Катя — рыбка";
    QTest::newRow("a column without plus") << one << "-+-/---/--+" << "Аня — ?, Оля — собака, Катя — рыбка";
    // Several pluses in one column are listed with commas and a final «и»; a column without one
    // gets a question mark.
    QTest::newRow("a column of pluses") << one << "++-/+--/+--" << "Аня — собака, кошка и рыбка, Оля — собака, Катя — ?";
    QTest::newRow("empty cells") << one << "..+/.../..." << "Аня — ?, Оля — ?, Катя — собака";
    QTest::newRow("two grids") << two << "+--/-+-/--+ | --+/-+-/+--"
                               << "Аня — собака, Оля — кошка, Катя — рыбка; Аня — среда, Оля — вторник, Катя — понедельник";
    // Two columns of marks do not fit a question of three, as after the question was changed, so
    // numbers are used instead of headings that could be the wrong ones.
    QTest::newRow("another size: numbers") << one << "+-/-+" << "столбец 1 — строка 1, столбец 2 — строка 2";
    QTest::newRow("a grid's marks of a choice question") << choice << "-+/+-" << "столбец 1 — строка 2, столбец 2 — строка 1";
    // Text that cannot be read as marks comes back unchanged. So do rows of unequal length and
    // more grids than two.
    QTest::newRow("not marks") << one << "Яблоко" << "Яблоко";
    QTest::newRow("rows of other lengths") << one << "+--/-+" << "+--/-+";
    QTest::newRow("three grids") << two << "+ | + | +" << "+ | + | +";
}

void TstGame::marksInWords()
{
    QFETCH(int, kind);
    QFETCH(QString, marks);
    QFETCH(QString, words);
    game::Question q;
    q.kind = AnswerKind(kind);
    q.grid1 = {{"Аня", "Оля", "Катя"}, {"собака", "кошка", "рыбка"}, {2, 1, 3}};
    q.grid2 = {{"Аня", "Оля", "Катя"}, {"понедельник", "вторник", "среда"}, {3, 2, 1}};
    QCOMPARE(game::marksInWords(marks, q), words);
}

void TstGame::typedAnswers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("forgiven");
    QTest::newRow("as stored") << "Сон" << "Сон" << true;
    QTest::newRow("small letters") << "сон" << "Сон" << true;
    QTest::newRow("capitals") << "СОН" << "Сон" << true;
    QTest::newRow("a full stop") << "сон." << "Сон" << true;
    QTest::newRow("a trailing space") << "6 " << "6" << true;
    // Spaces at the ends are dropped, and a run of spaces between words counts as one.
    QTest::newRow("spaces around and between") << "  белый   медведь " << "Белый медведь" << true;
    QTest::newRow("ё typed as е") << "еж" << "Ёж" << true;
    QTest::newRow("ё typed where е is stored") << "ёлка" << "елка" << true;
    QTest::newRow("another word") << "сок" << "Сон" << false;
    QTest::newRow("a letter more") << "сонн" << "Сон" << false;
    // One full stop at the end is forgiven, three are not.
    QTest::newRow("an ellipsis is not a full stop") << "сон..." << "Сон" << false;
    // Nothing but spaces matches no answer, not even an empty stored one.
    QTest::newRow("nothing typed") << "   " << "" << false;
    QTest::newRow("a number's sign") << "-6" << "6" << false;
}

// Forgiven when the player asks for it; otherwise character for character.
void TstGame::typedAnswers()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, forgiven);
    QCOMPARE(game::typedAnswerMatches(typed, stored), forgiven);
    // The table's last column applies only to the forgiving mode; each row is played a second time
    // in the strict one, where just the identical text counts.
    for (const bool forgiving : {false, true}) {
        Game g(4);
        g.setForgivingTyped(forgiving);
        Bank source(4, 1, AnswerKind::Typed);
        source.questions[0].answer = stored;
        QVERIFY(g.start(1, false, source).isEmpty());
        Answer a;
        a.typed = typed;
        g.answer(a);
        // With one question asked, a score above zero can only mean a right answer, as a wrong one
        // takes points away.
        QCOMPARE(g.score() > 0, forgiving ? forgiven : typed == stored);
    }
}

QTEST_GUILESS_MAIN(TstGame)
#include "tst_game.moc"
