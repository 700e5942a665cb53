// SPDX-License-Identifier: GPL-3.0-or-later
// «Тренировка»: the staircase a child climbs, the steps in the order of
// their effort, the worker that has the next puzzle ready and never gives a
// player one seen before, and the screen played from the keyboard alone.
#include "support/testsupport.h"

#include "levels/tform11.h"
#include "shell/tform10.h"
#include "game/training.h"
#include "app/application.h"
#include "game/names.h"
#include "record/abilities.h"
#include "record/results.h"
#include "screen/forms.h"
#include "toolkit/player.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <atomic>

namespace {

QJsonObject themes()
{
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// seeds from a list, then counting on from its last
std::function<quint32()> seedsFrom(QList<quint32> list)
{
    auto at = std::make_shared<std::atomic<int>>(0);
    return [list, at] {
        const int i = (*at)++;
        return i < list.size() ? list[i] : list.last() + quint32(i - list.size() + 1);
    };
}

void press(Qt::Key key)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the keyboard");
    QTest::keyClick(w, key);
}

// a grid filled by arrows and Space: "+" (one Space) in the solution's row, "-" (two) elsewhere
void fillByKeys(const QList<int> &solution)
{
    const int n = int(solution.size());
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            press(Qt::Key_Space);
            if (solution[c - 1] != r)
                press(Qt::Key_Space);
            if (c < n)
                press(Qt::Key_Right);
        }
        if (r < n) {
            press(Qt::Key_Down);
            press(Qt::Key_Home);
        }
    }
}

} // namespace

class TstTraining : public QObject {
    Q_OBJECT
private slots:
    void staircase_data();
    void staircase();
    void stepsInOrderOfEffort();
    void workerHasThePuzzleReady();
    void noPuzzleTwiceForAPlayer();
    void noThemeTwiceInARow();
    void fivePuzzlesByKeyboard();
    void themesFollowTheAge();
    void wrongAnswerStepsDownAndShowsWhy();
    void choosingByTheModel();
    void puzzleNotKeptSaysSo();
    void kindsInTurn();
    void choosingAmongTheKinds();
    void aKindGoesOnWhereItStopped();
};

void TstTraining::staircase_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("answers"); // R right, H right with hints, W wrong
    QTest::addColumn<QList<int>>("steps"); // after each answer
    QTest::newRow("two right: a step up") << 0 << "RR" << QList<int>{0, 1};
    QTest::newRow("six right: three steps") << 0 << "RRRRRR" << QList<int>{0, 1, 1, 2, 2, 3};
    QTest::newRow("wrong: a step down") << 5 << "W" << QList<int>{4};
    QTest::newRow("wrong at the bottom") << 0 << "WW" << QList<int>{0, 0};
    QTest::newRow("hints: the same step") << 3 << "HHH" << QList<int>{3, 3, 3};
    QTest::newRow("a hint breaks the pair") << 3 << "RHR" << QList<int>{3, 3, 3};
    QTest::newRow("wrong breaks the pair") << 3 << "RWRR" << QList<int>{3, 2, 2, 3};
    QTest::newRow("the top holds") << 17 << "RRRR" << QList<int>{17, 17, 17, 17};
    QTest::newRow("a step beyond the top is the top") << 40 << "W" << QList<int>{16};
}

void TstTraining::staircase()
{
    QFETCH(int, from);
    QFETCH(QString, answers);
    QFETCH(QList<int>, steps);
    game::Staircase s(from);
    QList<int> got;
    for (QChar a : answers)
        got << s.answered(a != QLatin1Char('W'), a == QLatin1Char('H') ? 1 : 0);
    QCOMPARE(got, steps);
    QCOMPARE(s.step(), steps.last());
}

// from one 3 x 3 «лёгкая» grid to two 5 x 5 «сложная»: the median effort of
// 41 puzzles a step never falls from one step to the next
void TstTraining::stepsInOrderOfEffort()
{
    const QList<game::TrainingStep> &steps = game::trainingSteps();
    QCOMPARE(steps.size(), 18);
    QCOMPARE(game::stepWords(0), QStringLiteral("одна таблица 3 x 3, лёгкая"));
    QCOMPARE(game::stepWords(17), QStringLiteral("две таблицы 5 x 5, сложная"));
    int previous = 0;
    for (int i = 0; i < steps.size(); ++i) {
        puzzle::Request r = game::requestOf(i);
        r.count = 41;
        r.seed = quint32(300 + 100 * steps[i].grids + 10 * steps[i].size + int(steps[i].grade)); // the step's own, wherever it stands
        QList<int> effort;
        for (const puzzle::Generated &g : puzzle::generate(themes(), r))
            effort << g.reasoning.effort;
        std::sort(effort.begin(), effort.end());
        const int median = effort[effort.size() / 2];
        QVERIFY2(median >= previous, qPrintable(QStringLiteral("step %1 (%2): %3 after %4").arg(i + 1).arg(game::stepWords(i)).arg(median).arg(previous)));
        previous = median;
    }
}

// asked for ahead, the puzzle is made on the worker while the caller does
// nothing; taken, it is gone, and the worker makes the next on request
void TstTraining::workerHasThePuzzleReady()
{
    game::TrainingSupplier supplier(themes(), seedsFrom({11}));
    QVERIFY(!supplier.ready(2));
    supplier.prepare({2, 17});
    QTRY_VERIFY_WITH_TIMEOUT(supplier.ready(2), 10000);
    const puzzle::Generated a = supplier.take(2);
    const game::TrainingStep third = game::trainingSteps()[2];
    QCOMPARE(a.puzzle.columns.size(), third.size);
    QCOMPARE(a.puzzle.rows.size(), third.grids);
    QCOMPARE(a.reasoning.grade, third.grade);
    QVERIFY(!supplier.ready(2));
    QTRY_VERIFY_WITH_TIMEOUT(supplier.ready(17), 10000);
    const puzzle::Generated top = supplier.take(17);
    QCOMPARE(top.puzzle.rows.size(), 2);
    QCOMPARE(top.puzzle.columns.size(), 5);
    QCOMPARE(top.reasoning.grade, puzzle::Grade::Hard);
    // taken without asking first: made then
    QCOMPARE(supplier.take(0).puzzle.columns.size(), 3);
}

// The same seed again makes the same puzzle: the worker takes the next seed
// for a puzzle the player has seen, or one it has handed out already.
void TstTraining::noPuzzleTwiceForAPlayer()
{
    QByteArray first;
    {
        game::TrainingSupplier once(themes(), seedsFrom({5, 5, 5, 6}));
        const puzzle::Generated a = once.take(0);
        first = game::fingerprint(a);
        const puzzle::Generated b = once.take(0); // seed 5 again: skipped
        QVERIFY(game::fingerprint(b) != first);
    }
    // another day: the record says the player saw the first
    game::TrainingSupplier again(themes(), seedsFrom({5, 5, 9}), {first});
    const puzzle::Generated c = again.take(0);
    QVERIFY(game::fingerprint(c) != first);
    // a fresh player gets it
    game::TrainingSupplier fresh(themes(), seedsFrom({5}));
    QCOMPARE(game::fingerprint(fresh.take(0)), first);
}

// The next puzzle is told in other themes than the one before it: at steps
// of one grid and of two for the themes of every age, and at steps of one
// grid for two themes allowed, in turn
void TstTraining::noThemeTwiceInARow()
{
    for (const QStringList &allowed : {QStringList(), QStringList{QStringLiteral("фрукты"), QStringLiteral("спорт")}}) {
        game::TrainingSupplier supplier(themes(), seedsFrom({60}));
        supplier.setThemes(allowed);
        const QList<int> steps = allowed.isEmpty() ? QList<int>{0, 0, 4, 4, 6, 8} : QList<int>{0, 1, 4, 5};
        for (int step : steps) {
            QStringList before;
            for (int i = 0; i < 4; ++i) {
                const puzzle::Generated g = supplier.take(step);
                for (const QString &t : g.themes) {
                    QVERIFY2(!before.contains(t), qPrintable(t + QLatin1String(" twice in a row")));
                    QVERIFY(allowed.isEmpty() || allowed.contains(t));
                }
                before = g.themes;
            }
        }
    }
}

// Five puzzles played with the keys alone: arrows and Space fill the grids,
// Tab reaches the second, Enter answers and brings the next. Each is a row
// of the record at its step; the player climbs a step after two right
// answers; back on the screen, they start where they stopped and see none
// of the five again.
void TstTraining::fivePuzzlesByKeyboard()
{
    FakeServices fake(QSize(1024, 768));
    TForm11::setSeeds(seedsFrom({21}));
    createScreens();
    Form1->showScreen();
    Form1->N16Click();
    auto *t = static_cast<TForm11 *>(Form11);
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    QSet<QByteArray> played;
    for (int i = 0; i < 5; ++i) {
        QVERIFY(t->open());
        played << game::fingerprint(t->puzzle());
        QCOMPARE(QApplication::focusWidget(), t->Grid1);
        const QJsonObject q = t->puzzle().question;
        const QList<QJsonObject> grids = q.contains(QStringLiteral("grid1"))
            ? QList<QJsonObject>{q[QStringLiteral("grid1")].toObject(), q[QStringLiteral("grid2")].toObject()}
            : QList<QJsonObject>{q};
        for (int g = 0; g < grids.size(); ++g) {
            if (g == 1)
                press(Qt::Key_Tab);
            QList<int> solution;
            for (const QJsonValue &v : grids[g][QStringLiteral("solution")].toArray())
                solution << v.toInt();
            fillByKeys(solution);
        }
        press(Qt::Key_Return);
        QVERIFY2(t->StatusMemo->toPlainText().startsWith(QStringLiteral("Верно!")), qPrintable(t->StatusMemo->toPlainText()));
        QVERIFY(!t->open());
        QCOMPARE(QApplication::focusWidget(), t->NextButton);
        press(Qt::Key_Return);
    }
    QCOMPARE(played.size(), 5);
    QVERIFY(t->score() > 0);
    record::ResultsFile results(toolkit::Services::get().resultsFile());
    QList<record::GameRecord> games = results.games({QString(), game::trainingLevel});
    std::reverse(games.begin(), games.end()); // oldest first
    QCOMPARE(games.size(), 5);
    QList<int> steps;
    for (const record::GameRecord &g : games) {
        steps << g.difficulty;
        QCOMPARE(g.right, 1);
        QCOMPARE(g.asked, 1);
        QCOMPARE(g.player, toolkit::currentPlayer());
    }
    QCOMPARE(steps, (QList<int>{1, 1, 2, 2, 3}));
    QCOMPARE(results.trainingSeen(toolkit::currentPlayer()), played);
    // back another time: from step 3, with the same seeds, none of the five
    Form11->hide();
    TForm11::setSeeds(seedsFrom({21}));
    Form1->N16Click();
    QCOMPARE(t->step(), 2);
    QVERIFY(t->StepLabel->text().startsWith(QStringLiteral("Ступень 3 из 18")));
    QVERIFY(!played.contains(game::fingerprint(t->puzzle())));
    destroyScreens();
}

// «Возраст» on the results screen is kept per player; a 7-year-old's
// puzzles are told only in the themes for 7, an older child's in all.
void TstTraining::themesFollowTheAge()
{
    FakeServices fake(QSize(1024, 768));
    const QStringList all = themes()[QStringLiteral("themes")].toObject().keys();
    const QStringList young = puzzle::themesForAge(themes(), 7);
    QVERIFY(young.size() >= 8 && young.size() < all.size());
    for (const QString &t : {QStringLiteral("инструменты"), QStringLiteral("кружки"), QStringLiteral("дежурство"), QStringLiteral("возраст")})
        QVERIFY2(!young.contains(t), qPrintable(t));
    QCOMPARE(puzzle::themesForAge(themes(), 12), all);
    game::TrainingSupplier supplier(themes(), seedsFrom({40}));
    supplier.setThemes(young);
    for (int step : {0, 3, 6, 13, 17, 13, 6, 3, 0})
        for (const QString &t : supplier.take(step).themes)
            QVERIFY2(young.contains(t), qPrintable(t));
    // the age typed on the results screen, for this player only
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    QCOMPARE(r->AgeBox->text(), QStringLiteral("—"));
    r->AgeBox->setValue(7);
    QCOMPARE(toolkit::playerAge(), 7);
    r->PlayerEdit->setText(QStringLiteral("Петя"));
    r->PlayerEditDone();
    QCOMPARE(toolkit::playerAge(), 0);
    QCOMPARE(r->AgeBox->text(), QStringLiteral("—"));
    destroyScreens();
}

// A wrong answer: «Неверно», a step down, a row of the record with it;
// «Почему?» puts the right marks on the grid, frames the cells the child
// marked otherwise, and tells the solution step by step.
void TstTraining::wrongAnswerStepsDownAndShowsWhy()
{
    FakeServices fake(QSize(1024, 768));
    TForm11::setSeeds(seedsFrom({77}));
    {
        record::GameRecord g;
        g.id = QStringLiteral("before");
        g.started = g.ended = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        g.player = toolkit::currentPlayer();
        g.computer = QStringLiteral("к");
        g.level = game::trainingLevel;
        g.difficulty = 3; // one 5 x 5 grid
        g.asked = 1;
        record::ResultsFile(toolkit::Services::get().resultsFile()).record(g);
    }
    createScreens();
    Form1->showScreen();
    Form1->N16Click();
    auto *t = static_cast<TForm11 *>(Form11);
    QCOMPARE(t->step(), 2);
    const QJsonObject q = t->puzzle().question;
    QList<int> solution;
    for (const QJsonValue &v : q[QStringLiteral("solution")].toArray())
        solution << v.toInt();
    // every column's "+" one row down (and round): a whole answer, all wrong
    const int n = int(solution.size());
    for (int c = 1; c <= n; ++c) {
        t->Grid1->selectCell(c, solution[c - 1] % n + 1);
        t->Grid1->plus();
    }
    t->Grid1->fillEmpty(QStringLiteral("-"));
    t->AnswerClick();
    QVERIFY2(t->StatusMemo->toPlainText().startsWith(QStringLiteral("Неверно.")), qPrintable(t->StatusMemo->toPlainText()));
    QCOMPARE(t->step(), 1);
    QVERIFY(t->WhyButton->isEnabled());
    t->WhyClick();
    for (int c = 1; c <= n; ++c) {
        QCOMPARE(t->Grid1->cell(c, solution[c - 1]), QStringLiteral("+"));
        QCOMPARE(t->Grid1->frameOf(c, solution[c - 1]), LogicGrid::Frame::Mistake); // the child had "-" there
        QCOMPARE(t->Grid1->frameOf(c, solution[c - 1] % n + 1), LogicGrid::Frame::Mistake);
    }
    QVERIFY(t->StatusMemo->toPlainText().contains(QStringLiteral("Ответ: ")));
    const QList<record::GameRecord> games = record::ResultsFile(toolkit::Services::get().resultsFile()).games({QString(), game::trainingLevel});
    QCOMPARE(games.size(), 2);
    QCOMPARE(games.first().wrong, 1);
    QCOMPARE(games.first().score, 0);
    QCOMPARE(games.first().difficulty, 3);
    t->NextClick();
    QVERIFY(t->open());
    QVERIFY(t->StepLabel->text().startsWith(QStringLiteral("Ступень 2 из 18")));
    destroyScreens();
}


namespace {

// a one-grid puzzle's columns' rows (from 1) of their "+"
QList<int> solutionOf(const TForm11 *t)
{
    QList<int> solution;
    for (const QJsonValue &v : t->puzzle().question[QStringLiteral("solution")].toArray())
        solution << v.toInt();
    return solution;
}

// the step of the steps of this many grids whose chance is nearest `target`, by the model in the results file
int nearestStep(int grids, double target, double *chance)
{
    game::Learner l;
    record::ResultsFile file(toolkit::Services::get().resultsFile());
    record::Abilities(file).load(l);
    int best = -1;
    for (int s = 0; s < game::trainingSteps().size(); ++s) {
        const game::TrainingStep &step = game::trainingSteps()[s];
        if (step.grids != grids)
            continue;
        const double c = l.chance(toolkit::currentPlayer(), game::gridKind(grids), game::gridQuestion(step.grids, step.size, step.grade), step.effort);
        if (best < 0 || std::abs(c - target) < std::abs(*chance - target)) {
            best = s;
            *chance = c;
        }
    }
    return best;
}

} // namespace

// «Подбирать задачи»: off at first, the staircase as before; on (and kept for
// the player), each next puzzle is of the step the model expects the child to
// solve about three times in four, one table and two in turn, the title
// shows the child's stars for the kind, and each answer teaches the model
// before the next step is chosen.
void TstTraining::choosingByTheModel()
{
    FakeServices fake(QSize(1024, 768));
    TForm11::setSeeds(seedsFrom({91}));
    {
        // an able player, as the model knows them
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        game::Learner l;
        l.setPlayerRatings(toolkit::currentPlayer(), {{QString(), {0.5, 40}}});
        record::Abilities(file).saveAll(l);
    }
    createScreens();
    Form1->showScreen();
    Form1->N16Click();
    auto *t = static_cast<TForm11 *>(Form11);
    QVERIFY(!t->ChooseBox->isChecked());
    QCOMPARE(t->step(), 0);
    QVERIFY(t->StepLabel->text().startsWith(QStringLiteral("Ступень 1 из 18")));
    t->ChooseBox->click();
    QVERIFY(toolkit::playerChoice(QStringLiteral("chooseTasks"), false));
    QVERIFY2(t->StepLabel->text().startsWith(QStringLiteral("Одна таблица ")), qPrintable(t->StepLabel->text()));
    QVERIFY(t->StepLabel->text().contains(QChar(0x2605)));
    // this puzzle right: the next one is the one-table step nearest three in four
    const QList<int> first = solutionOf(t);
    for (int c = 1; c <= first.size(); ++c) {
        t->Grid1->selectCell(c, first[c - 1]);
        t->Grid1->plus();
    }
    t->Grid1->fillEmpty(QStringLiteral("-"));
    t->AnswerClick();
    QVERIFY2(t->StatusMemo->toPlainText().startsWith(QStringLiteral("Верно!")), qPrintable(t->StatusMemo->toPlainText()));
    QVERIFY(!t->StatusMemo->toPlainText().contains(QStringLiteral("Следующая задача будет")));
    t->NextClick();
    double chance = 0;
    QCOMPARE(t->step(), nearestStep(1, 0.75, &chance));
    QVERIFY2(t->step() > 1 && std::abs(chance - 0.75) < 0.1, qPrintable(QStringLiteral("step %1, %2").arg(t->step() + 1).arg(chance)));
    QVERIFY(t->StepLabel->text().endsWith(game::stepWords(t->step())));
    // wrong: the model learns it; then the two-table step nearest three in four by what it knows now
    const int secondStep = t->step();
    const QList<int> second = solutionOf(t);
    const int n = int(second.size());
    for (int c = 1; c <= n; ++c) {
        t->Grid1->selectCell(c, second[c - 1] % n + 1);
        t->Grid1->plus();
    }
    t->Grid1->fillEmpty(QStringLiteral("-"));
    const double before = [] {
        game::Learner l;
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        record::Abilities(file).load(l);
        return l.ability(toolkit::currentPlayer(), game::kOneGrid);
    }();
    t->AnswerClick();
    QVERIFY(t->StatusMemo->toPlainText().startsWith(QStringLiteral("Неверно.")));
    {
        game::Learner l;
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        record::Abilities(file).load(l);
        QVERIFY(l.ability(toolkit::currentPlayer(), game::kOneGrid) < before);
    }
    t->NextClick();
    QCOMPARE(t->step(), nearestStep(2, 0.75, &chance));
    QVERIFY2(t->StepLabel->text().startsWith(QStringLiteral("Две таблицы ")), qPrintable(t->StepLabel->text()));
    // every puzzle a row of the record, at the step it was given
    const QList<record::GameRecord> games = record::ResultsFile(toolkit::Services::get().resultsFile()).games({QString(), game::trainingLevel});
    QCOMPARE(games.size(), 2);
    QCOMPARE(games.first().wrong, 1);
    QCOMPARE(games.first().difficulty, secondStep + 1);
    QCOMPARE(games.last().difficulty, 1);
    // off again: the staircase goes on from the step shown
    t->ChooseBox->click();
    QVERIFY(!toolkit::playerChoice(QStringLiteral("chooseTasks"), true));
    QVERIFY(t->StepLabel->text().startsWith(QStringLiteral("Ступень %1 из 18").arg(t->step() + 1)));
    destroyScreens();
}

// A results file that cannot be written (here: damaged): the verdict is
// shown, and below it that the puzzle was not kept.
void TstTraining::puzzleNotKeptSaysSo()
{
    FakeServices fake(QSize(1024, 768));
    TForm11::setSeeds(seedsFrom({78}));
    {
        QFile f(toolkit::Services::get().resultsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("SQLite format 3") + QByteArray(4000, '\x5a'));
    }
    createScreens();
    Form1->showScreen();
    Form1->N16Click();
    auto *t = static_cast<TForm11 *>(Form11);
    QVERIFY(t->open());
    const QList<int> solution = solutionOf(t);
    const int n = int(solution.size());
    for (int c = 1; c <= n; ++c) {
        t->Grid1->selectCell(c, solution[c - 1]);
        t->Grid1->plus();
    }
    t->Grid1->fillEmpty(QStringLiteral("-"));
    t->AnswerClick();
    const QString said = t->StatusMemo->toPlainText();
    QVERIFY2(said.startsWith(QStringLiteral("Верно!")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Эта задача не записана в результаты. Файл результатов")), qPrintable(said));
    destroyScreens();
}

// «Задачи»: at first «Логические таблицы», the grids as before. «Все задачи»
// keeps the grid puzzle on the screen, then a task of every kind offered at
// the child's age in turn, each at its kind's first step, then the grids
// again. A task is answered by a variant and Enter, «Подсказка» gives its
// hint and then rules out a variant, «Почему?» after a wrong answer chooses
// the right variant and explains. Each task is a row of the record under its
// kind and step; the grids' step is kept beside them for the next visit. One
// kind with typed answers puts the box to type in.
void TstTraining::kindsInTurn()
{
    FakeServices fake(QSize(1024, 768));
    TForm11::setSeeds(seedsFrom({131}));
    {
        record::GameRecord g;
        g.id = QStringLiteral("before");
        g.started = g.ended = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        g.player = toolkit::currentPlayer();
        g.computer = QStringLiteral("к");
        g.level = game::trainingLevel;
        g.difficulty = 3; // one 5 x 5 grid
        g.asked = 1;
        record::ResultsFile(toolkit::Services::get().resultsFile()).record(g);
    }
    QVERIFY(toolkit::setPlayerAge(7));
    createScreens();
    Form1->showScreen();
    Form1->N16Click();
    auto *t = static_cast<TForm11 *>(Form11);
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    QCOMPARE(t->KindBox->currentText(), QStringLiteral("Логические таблицы"));
    QCOMPARE(t->KindCaption->buddy(), t->KindBox);
    QVERIFY(!t->onTask());
    QCOMPARE(t->step(), 2);
    const QByteArray shown = game::fingerprint(t->puzzle());
    t->KindBox->setCurrentIndex(t->KindBox->findData(game::kAllKinds));
    t->KindChange();
    QVERIFY(!t->onTask());
    QCOMPARE(game::fingerprint(t->puzzle()), shown);
    const QList<int> solution = solutionOf(t);
    for (int c = 1; c <= solution.size(); ++c) {
        t->Grid1->selectCell(c, solution[c - 1]);
        t->Grid1->plus();
    }
    t->AnswerClick();
    QVERIFY2(t->StatusMemo->toPlainText().startsWith(QStringLiteral("Верно!")), qPrintable(t->StatusMemo->toPlainText()));
    t->NextClick();

    const QStringList turns = game::trainingTurns(game::kAllKinds, 7).mid(1);
    QVERIFY(turns.size() >= 4 && !turns.contains(QStringLiteral("knights")));
    for (int i = 0; i < turns.size(); ++i) {
        QVERIFY2(t->onTask() && t->open(), qPrintable(t->StatusMemo->toPlainText()));
        QCOMPARE(t->task().kind, turns[i]);
        QVERIFY2(t->StepLabel->text().startsWith(QStringLiteral("Ступень 1 из 3: ") + puzzle::taskKind(turns[i])->name), qPrintable(t->StepLabel->text()));
        QVERIFY(t->VariantsGroup->isVisible() && !t->Grid1->isVisible() && !t->AnswerEdit->isVisible());
        QCOMPARE(QApplication::focusWidget(), t->VariantsGroup->button(0));
        const int right = t->task().right - 1;
        if (i == 0) {
            // wrong; «Почему?» chooses the right variant and explains
            t->VariantsGroup->setItemIndex(right == 0 ? 1 : 0);
            press(Qt::Key_Return);
            QVERIFY2(t->StatusMemo->toPlainText().startsWith(QStringLiteral("Неверно.")), qPrintable(t->StatusMemo->toPlainText()));
            QVERIFY(t->WhyButton->isEnabled());
            t->WhyClick();
            QCOMPARE(t->VariantsGroup->itemIndex(), right);
            QCOMPARE(t->StatusMemo->toPlainText(),
                     QStringLiteral("Правильный ответ: %1\n\n%2").arg(t->task().variants[right], t->task().explanation.trimmed()));
            QCOMPARE(QApplication::focusWidget(), t->NextButton);
            press(Qt::Key_Return);
            continue;
        }
        if (i == 1) {
            // the task's own hint, then a wrong variant greyed
            t->HintClick();
            QCOMPARE(t->StatusMemo->toPlainText(), QStringLiteral("Подсказка: ") + t->task().hint.trimmed());
            t->HintClick();
            int greyed = -1;
            for (int v = 0; v < t->VariantsGroup->count(); ++v)
                if (!t->VariantsGroup->button(v)->isEnabled())
                    greyed = v;
            QVERIFY(greyed >= 0 && greyed != right);
            QVERIFY(t->StatusMemo->toPlainText().contains(t->task().variants[greyed]));
        }
        t->VariantsGroup->setItemIndex(right);
        t->VariantsGroup->button(right)->setFocus();
        press(Qt::Key_Return);
        QVERIFY2(t->StatusMemo->toPlainText().startsWith(QStringLiteral("Верно!")), qPrintable(t->StatusMemo->toPlainText()));
        QCOMPARE(QApplication::focusWidget(), t->NextButton);
        press(Qt::Key_Return);
    }
    // round again: the grids, at their own step
    QVERIFY(!t->onTask());
    QVERIFY(t->Grid1->isVisible() && !t->VariantsGroup->isVisible());
    QCOMPARE(t->step(), 2);
    QVERIFY(t->StepLabel->text().startsWith(QStringLiteral("Ступень 3 из 18")));
    QVERIFY2(t->StatusMemo->placeholderText().contains(QStringLiteral("«+» в каждой строке")), qPrintable(t->StatusMemo->placeholderText()));

    // one kind of typed answers: the grid puzzle not begun gives way to it
    t->KindBox->setCurrentIndex(t->KindBox->findData(QStringLiteral("sets")));
    t->KindChange();
    QVERIFY(t->onTask());
    QCOMPARE(t->task().kind, QStringLiteral("sets"));
    QVERIFY(t->AnswerEdit->isVisible() && !t->VariantsGroup->isVisible());
    QVERIFY2(t->StatusMemo->placeholderText().isEmpty(), qPrintable(t->StatusMemo->placeholderText())); // no grid, no rule of one
    QCOMPARE(QApplication::focusWidget(), t->AnswerEdit);
    press(Qt::Key_Return);
    QCOMPARE(t->StatusMemo->toPlainText(), QStringLiteral("Напиши ответ в поле «Ответ»."));
    QTest::keyClicks(t->AnswerEdit, t->task().typed);
    press(Qt::Key_Return);
    QVERIFY2(t->StatusMemo->toPlainText().startsWith(QStringLiteral("Верно!")), qPrintable(t->StatusMemo->toPlainText()));

    // the record: the grid at its step, each task under its kind and step
    QList<record::GameRecord> games = record::ResultsFile(toolkit::Services::get().resultsFile()).games({QString(), game::trainingLevel}, true);
    std::reverse(games.begin(), games.end()); // oldest first
    QCOMPARE(games.size(), 2 + turns.size() + 1);
    for (int i = 1; i < games.size(); ++i)
        QCOMPARE(games[i].answers.size(), 1);
    QCOMPARE(games[1].difficulty, 3);
    QCOMPARE(games[1].answers.first().kind, QStringLiteral("grid"));
    QStringList kinds;
    for (int i = 2; i < games.size(); ++i) {
        QCOMPARE(games[i].difficulty, 1);
        QString kind;
        int step = -1;
        QVERIFY(game::taskStepOf(games[i].answers.first().number, &kind, &step));
        QCOMPARE(step, 0);
        kinds << kind;
        QCOMPARE(games[i].answers.first().kind, kind == QLatin1String("sets") ? QStringLiteral("typed") : QStringLiteral("choice"));
        QCOMPARE(games[i].right, i == 2 ? 0 : 1);
    }
    QCOMPARE(kinds, turns + QStringList{QStringLiteral("sets")});
    QCOMPARE(games[3].hints, 2);
    // another visit (the screen's activation set-up run as coming back to it
    // runs it): the grids' step where it was, the kind chosen still (kept for the player)
    t->FormActivate();
    QCOMPARE(t->step(), 2);
    QVERIFY(t->onTask());
    QCOMPARE(t->task().kind, QStringLiteral("sets"));
    QCOMPARE(toolkit::playerText(QStringLiteral("trainingTasks")), QStringLiteral("sets"));
    // another player: the grids, as at first; the first one back: their kind
    // (the screen's activation set-up run as coming back to it runs it)
    const QString first = toolkit::currentPlayer();
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Петя")));
    t->FormActivate();
    QCOMPARE(t->KindBox->currentIndex(), 0);
    QVERIFY(!t->onTask());
    QVERIFY(toolkit::setCurrentPlayer(first));
    t->FormActivate();
    QCOMPARE(t->KindBox->currentData().toString(), QStringLiteral("sets"));
    QVERIFY(t->onTask());
    destroyScreens();
}

// A returning player's kind of task starts at the step of their last task
// of it (the newest row of the kind, a row naming no kind's step passed
// over); a kind not played starts at its first step.
void TstTraining::aKindGoesOnWhereItStopped()
{
    FakeServices fake(QSize(1024, 768));
    TForm11::setSeeds(seedsFrom({171}));
    {
        QList<record::GameRecord> games;
        const QList<std::tuple<QString, int, int>> rows{// kind, step from 1, minutes after nine
                                                        {QStringLiteral("sets"), 3, 0},
                                                        {QStringLiteral("sequence"), 3, 1},
                                                        {QStringLiteral("sets"), 2, 2},
                                                        {QString(), 1, 3}}; // a number that names no step
        for (const auto &[kind, step, minute] : rows) {
            record::GameRecord g;
            g.id = QStringLiteral("task%1").arg(minute);
            g.started = g.ended = QDateTime(QDate(2026, 12, 1), QTime(9, minute));
            g.player = toolkit::currentPlayer();
            g.computer = QStringLiteral("к");
            g.level = game::trainingLevel;
            g.difficulty = step;
            g.asked = 1;
            g.right = 1;
            record::AnswerRecord a;
            a.number = kind.isEmpty() ? 991 : game::taskStepNumber(kind, step - 1);
            a.fingerprint = QStringLiteral("f%1").arg(minute);
            a.kind = kind == QLatin1String("sets") ? QStringLiteral("typed") : QStringLiteral("choice");
            a.outcome = game::Outcome::Right;
            g.answers << a;
            games << g;
        }
        record::ResultsFile(toolkit::Services::get().resultsFile()).record(games);
        QCOMPARE(record::ResultsFile(toolkit::Services::get().resultsFile()).lastTaskSteps(toolkit::currentPlayer()),
                 (QHash<QString, int>{{QStringLiteral("sets"), 2}, {QStringLiteral("sequence"), 3}}));
    }
    createScreens();
    Form1->showScreen();
    Form1->N16Click();
    auto *t = static_cast<TForm11 *>(Form11);
    QCOMPARE(t->step(), 0); // the grids' staircase: no grid played
    for (const auto &[kind, words] : {std::pair(QStringLiteral("sequence"), QStringLiteral("Ступень 3 из 3: ")),
                                      std::pair(QStringLiteral("sets"), QStringLiteral("Ступень 2 из 3: ")),
                                      std::pair(QStringLiteral("knights"), QStringLiteral("Ступень 1 из 3: "))}) {
        t->KindBox->setCurrentIndex(t->KindBox->findData(kind));
        t->KindChange();
        QVERIFY(t->onTask());
        QCOMPARE(t->task().kind, kind);
        QVERIFY2(t->StepLabel->text().startsWith(words + game::taskStepWords(kind, t->taskStep(kind))), qPrintable(t->StepLabel->text()));
        QCOMPARE(t->task().grade, game::trainingKind(kind)->steps[t->taskStep(kind)].grade);
    }
    destroyScreens();
}

QTEST_MAIN(TstTraining)
// «Подбирать задачи» with «Все задачи»: the model picks each next task from
// every kind chosen, the kinds in turn, each at the step whose chance is
// nearest the target; the title is the kind's stars.
void TstTraining::choosingAmongTheKinds()
{
    FakeServices fake(QSize(1024, 768));
    TForm11::setSeeds(seedsFrom({171}));
    QVERIFY(toolkit::setPlayerAge(9));
    QVERIFY(toolkit::setPlayerChoice(QStringLiteral("chooseTasks"), true));
    createScreens();
    Form1->showScreen();
    Form1->N16Click();
    auto *t = static_cast<TForm11 *>(Form11);
    QVERIFY(t->ChooseBox->isChecked());
    t->KindBox->setCurrentIndex(t->KindBox->findData(game::kAllKinds));
    t->KindChange();
    const QStringList turns = game::trainingTurns(game::kAllKinds, 9).mid(1);
    const int kinds = 2 + int(turns.size()); // one table, two tables, and each kind of task
    // the step of a kind whose chance is nearest the target, by the model as the file holds it now
    auto nearest = [](const QString &kind) {
        game::Learner l;
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        record::Abilities(file).load(l);
        l.startPlayer(toolkit::currentPlayer(), 9);
        const game::TrainingKind *k = game::trainingKind(kind);
        int best = -1;
        double gap = 0;
        for (int i = 0; k && i < k->steps.size(); ++i) {
            const double g = std::abs(l.chance(toolkit::currentPlayer(), kind, game::taskStepQuestion(kind, i), k->steps[i].effort) - 0.75);
            if (best < 0 || g < gap) {
                best = i;
                gap = g;
            }
        }
        return best;
    };
    QStringList picked;
    for (int n = 0; n < kinds + 2; ++n) {
        // the puzzle shown after the first: it was chosen after the answer before
        if (t->onTask()) {
            const QString kind = t->task().kind;
            picked << kind;
            const int n5 = int(t->StepLabel->text().count(QChar(0x2605)) + t->StepLabel->text().count(QChar(0x2606)));
            QVERIFY2(t->StepLabel->text().startsWith(puzzle::taskKind(kind)->name + QLatin1Char(' ')) && n5 == 5, qPrintable(t->StepLabel->text()));
            if (n > 0)
                QCOMPARE(t->taskStep(kind), nearest(kind));
            if (t->task().answer == puzzle::TaskAnswer::Choice)
                t->VariantsGroup->setItemIndex(n % 2 ? t->task().right - 1 : (t->task().right == 1 ? 1 : 0));
            else
                t->AnswerEdit->setText(n % 2 ? t->task().typed : QStringLiteral("нет"));
        } else {
            const int grids = game::trainingSteps()[t->step()].grids;
            picked << game::gridKind(grids);
            QVERIFY2(t->StepLabel->text().startsWith(grids == 2 ? QStringLiteral("Две таблицы ") : QStringLiteral("Одна таблица ")),
                     qPrintable(t->StepLabel->text()));
            double chance = 0;
            if (n > 0)
                QCOMPARE(t->step(), nearestStep(grids, 0.75, &chance));
            // a whole answer: one "+" in each row and column of each grid
            const int size = game::trainingSteps()[t->step()].size;
            for (LogicGrid *g : {t->Grid1, t->Grid2}) {
                if (!g->isVisible())
                    continue;
                for (int c = 1; c <= size; ++c) {
                    g->selectCell(c, c);
                    g->plus();
                }
            }
        }
        t->AnswerClick();
        QVERIFY2(!t->open(), qPrintable(t->StatusMemo->toPlainText()));
        QVERIFY(!t->StatusMemo->toPlainText().contains(QStringLiteral("Следующая задача будет")));
        t->NextClick();
    }
    // after the first, every kind once before any comes again
    const QStringList round = picked.mid(1, kinds);
    QCOMPARE(QSet<QString>(round.begin(), round.end()).size(), kinds);
    // each answer recorded as the step it was given
    const QList<record::GameRecord> games = record::ResultsFile(toolkit::Services::get().resultsFile()).games({QString(), game::trainingLevel});
    QCOMPARE(games.size(), kinds + 2);
    destroyScreens();
}

#include "tst_training.moc"
