// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bankfixture.h"
#include "support/gridfixture.h"
#include "support/testsupport.h"

#include "levels/tform3.h"
#include "levels/tform4.h"
#include "shell/aboutbox.h"
#include "app/application.h"
#include "screen/forms.h"
#include "toolkit/player.h"
#include "toolkit/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Form3 is a global that init() fills anew for every test, so the pointer is fetched at the call
// and must not be kept from one test to the next. The cast is unchecked: it relies on Form3 really
// holding a TForm3.
TForm3 *level2() { return static_cast<TForm3 *>(Form3); }
TForm4 *level3() { return static_cast<TForm4 *>(Form4); }

// a 3 x 3 puzzle whose solution names rows 2, 3, 1 for columns 1, 2, 3
GridQuestion gridPuzzle(int number, int och = 10, int vrem = 60, int grids = 1)
{
    // The braces fill the question in member order: text, column headings, then empty row headings
    // and solutions, then och and vrem. The loop below adds one entry to both empty lists per
    // grid, so the two stay the same length.
    GridQuestion q{QStringLiteral("Задача %1").arg(number), {"Аня", "Оля", "Катя"}, {}, {}, och, vrem};
    for (int g = 0; g < grids; ++g) {
        // The row headings carry the grid number, so a test can tell which grid it reads: with
        // grids = 2 the second grid's first row is "р2-1".
        q.rows << QStringList{QStringLiteral("р%1-1").arg(g + 1), QStringLiteral("р%1-2").arg(g + 1), QStringLiteral("р%1-3").arg(g + 1)};
        // Entry i is the row of the "+" in column i + 1, so {2, 3, 1} puts Аня in row 2, Оля in
        // row 3 and Катя in row 1. Every grid of a puzzle has the same solution.
        q.solutions << QList<int>{2, 3, 1};
    }
    return q;
}

QString memo(const QPlainTextEdit *m) { return m->toPlainText(); }

} // namespace

// Plays whole games on the Level 2 and Level 3 screens and checks what the player would see. A
// test writes a question bank and enters the level (open2, open3), fills in the settings panel and
// presses OK (start), marks the grids and presses the buttons, while tick() stands in for the
// clock. Those steps must come in that order, since each needs the state the one before leaves.
// Tests share nothing but the helpers: init() builds fresh services and screens, and cleanup()
// takes them down.
class TstLevel23 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void level2ShowsAQuestion();
    void level2Judging_data();
    void level2Judging();
    void level2TestsLeaveTheQuestionOpen();
    void level2Scores_data();
    void level2Scores();
    void level2TimeOut();
    void level2ActivationClearsTheGrid();
    void level3Judging_data();
    void level3Judging();
    void level3Scores_data();
    void level3Scores();
    void level3TimeOutThenPause();
    void level3CountdownSign_data();
    void level3CountdownSign();
    void timeBoxUntickedPauseStillRuns();
    void damagedBanksRefused_data();
    void damagedBanksRefused();
    void layout1024();
    void endPanelAfterSkipsAndTimeOuts();
    void hintOnTheGrid();
    void hintsBoxKeptPerPlayer();
    void whyAfterAWrongAnswer();
    void waitAfterAMistake();
    void reviewAtTheEnd();

private:
    void open2(const QList<GridQuestion> &qs);
    void open3(const QList<GridQuestion> &qs);
    // The default difficulty is the neutral one: it leaves both the points (10 and -10 for och 10)
    // and the countdown (60 for vrem 60) as the bank gives them.
    void start(QuizScreen *s, const QString &count, const QString &difficulty = QStringLiteral("Средняя"));
    void tick(QuizScreen *s, int n = 1);

    // Owned here and replaced for each test. It supplies the folder the banks are written to and
    // collects the messages that damagedBanksRefused reads.
    std::unique_ptr<FakeServices> fake;
};

void TstLevel23::init()
{
    // The services come first, so that they are in place while the screens are being built. The
    // size given here is the one layout1024 works out its pixel positions for.
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    createScreens();
    Form1->showScreen();
    // Whatever was reported during start-up is dropped, so a test can count the messages it causes
    // itself, as damagedBanksRefused does.
    fake->messages.clear();
}

void TstLevel23::cleanup()
{
    // The reverse of init(): the screens go while the services still exist.
    destroyScreens();
    fake.reset();
}

void TstLevel23::open2(const QList<GridQuestion> &qs)
{
    // The bank has to be on disk before the level is entered. Calling this again in a test would
    // write the bank again, which is why hintsBoxKeptPerPlayer re-enters through Form1 directly.
    writeGridBank(fake->folder() + QStringLiteral("db/db2.sqlite"), 2, qs);
    Form1->N21Click();
    // GroupBox1 is the settings panel, and its being visible is what start() needs next. A failed
    // QVERIFY in a helper is recorded but returns from the helper, not from the test that called
    // it.
    QVERIFY(level2()->GroupBox1->isVisible());
}

void TstLevel23::open3(const QList<GridQuestion> &qs)
{
    writeGridBank(fake->folder() + QStringLiteral("db/db3.sqlite"), 3, qs);
    Form1->N31Click();
    QVERIFY(level3()->GroupBox1->isVisible());
}

void TstLevel23::start(QuizScreen *s, const QString &count, const QString &difficulty)
{
    // The controls are looked up by object name, which lets one helper serve both levels. The
    // results are used unchecked, so renaming one of these controls breaks nearly every test here.
    s->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(count);
    // Cleared on every start; the tests count on the questions then coming in bank order, "Задача
    // 1" first.
    s->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(false);
    s->ComboBox1->setEditText(difficulty);
    s->findChild<QPushButton *>(QStringLiteral("BitBtn9"))->click();
}

void TstLevel23::tick(QuizScreen *s, int n)
{
    // Level 2 runs on Timer1 and Level 3 on Timer2. Any screen other than Level 2 is taken to be
    // Level 3.
    auto *timer = s->findChild<toolkit::Timer *>(s == level2() ? QStringLiteral("Timer1") : QStringLiteral("Timer2"));
    QVERIFY(timer);
    for (int i = 0; i < n; ++i) {
        // Checked before every single step, not once: if the screen stops its timer after two
        // steps, tick(s, 4) fails at the third instead of driving a game whose clock stands still.
        QVERIFY2(timer->isEnabled(), "the timer is stopped");
        // The handler is called directly, so a countdown of 60 takes 60 calls and no waiting.
        s->timerTick();
    }
}

void TstLevel23::level2ShowsAQuestion()
{
    open2({gridPuzzle(1), gridPuzzle(2)});
    start(level2(), QStringLiteral("2"));
    TForm3 *f = level2();
    QCOMPARE(f->DBMemo1->toPlainText(), QStringLiteral("Задача 1"));
    LogicGrid *g = f->StringGrid1;
    // One column of row headings plus three for the names. Cells are addressed as (column, row)
    // with the headings at index 0, so cell(2, 0) is the second name and cell(0, 3) the third
    // row's heading.
    QCOMPARE(g->colCount(), 4);
    QCOMPARE(g->cell(2, 0), QStringLiteral("Оля"));
    QCOMPARE(g->cell(0, 3), QStringLiteral("р1-3"));
    QVERIFY(!g->complete());
    QVERIFY(g->isVisible());
    // vrem is 60 and the default difficulty shifts it by nothing.
    QCOMPARE(f->ProgressBar1->max(), 60);
    for (QPushButton *b : {f->BitBtn1, f->BitBtn2, f->BitBtn3, f->BitBtn4, f->BitBtn5, f->BitBtn6, f->BitBtn7, f->BitBtn8})
        QVERIFY2(b->isEnabled() && b->isVisible(), qPrintable(b->objectName()));
    // the settings panel's controls keep their component names
    QCOMPARE(f->Label4->text(), QStringLiteral("Сложность:"));
    QCOMPARE(f->Label3->text(), QStringLiteral("Количество задаваемых вопросов:"));
    QCOMPARE(f->BitBtn9->text(), QStringLiteral("OK"));
}

void TstLevel23::level2Judging_data()
{
    // One row number per column: {3, 1, 2} means "+" at [1,3], [2,1] and [3,2], the same cells the
    // case's name lists as [column, row].
    QTest::addColumn<QList<int>>("plusRows");
    QTest::addColumn<QString>("message");
    QTest::newRow("right: [1,2] [2,3] [3,1]") << QList<int>{2, 3, 1} << "Поздравляем! Вы ответили правильно!";
    QTest::newRow("wrong: [2,1] [3,2] [1,3]") << QList<int>{3, 1, 2}
                                              << "Вы ответили неправильно! Сначала думайте, а потом сдавайте!";
}

void TstLevel23::level2Judging()
{
    QFETCH(QList<int>, plusRows);
    QFETCH(QString, message);
    open2({gridPuzzle(1), gridPuzzle(2)});
    start(level2(), QStringLiteral("2"));
    // mark() has to leave the grid fully filled, since BitBtn6 judges nothing while a cell is
    // empty (see level2TestsLeaveTheQuestionOpen).
    mark(level2()->StringGrid1, plusRows);
    level2()->BitBtn6->click();
    QCOMPARE(memo(level2()->Memo1), message);
    QVERIFY(level2()->game().questionClosed());
    // BitBtn5, the skip button, is locked too, so the pause cannot be cut short by skipping.
    for (QPushButton *b : {level2()->BitBtn1, level2()->BitBtn2, level2()->BitBtn3, level2()->BitBtn4, level2()->BitBtn5,
                           level2()->BitBtn6, level2()->BitBtn7, level2()->BitBtn8})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // The bar now measures the pause instead of the countdown: 3 steps, starting at 0.
    QCOMPARE(level2()->ProgressBar1->max(), 3);
    QCOMPARE(level2()->ProgressBar1->position(), 0);
    // the pause: the fourth tick brings the next question, its bar already at 1
    tick(level2(), 3);
    // Three ticks fill the pause bar but do not end the pause; a change to "3 ticks and on" would
    // fail here.
    QCOMPARE(level2()->game().currentQuestion(), 1);
    tick(level2());
    QCOMPARE(level2()->game().currentQuestion(), 2);
    // The tick that ends the pause also counts for the new question, so the countdown stands at 1,
    // not 0, as soon as the question appears.
    QCOMPARE(level2()->ProgressBar1->position(), 1);
    QVERIFY(memo(level2()->Memo1).isEmpty());
    QVERIFY(!level2()->StringGrid1->complete());
}

void TstLevel23::level2TestsLeaveTheQuestionOpen()
{
    open2({gridPuzzle(1)});
    start(level2(), QStringLiteral("1"));
    // Five ticks give the bar a value that would be noticed if a refused answer reset it.
    tick(level2(), 5);
    LogicGrid *g = level2()->StringGrid1;
    mark(g, {2, 3, 1});
    // Cell (2, 2) holds no "+" in this solution, as column 2 has its "+" in row 3. Clearing it
    // leaves the three "+" right and the grid merely incomplete.
    g->selectCell(2, 2);
    g->clearCell();
    level2()->BitBtn6->click();
    QCOMPARE(memo(level2()->Memo1), QStringLiteral("Ваша таблица заполнена не полностью!"));
    QVERIFY(!level2()->game().questionClosed());
    // A refused answer neither restarts the countdown nor turns the bar into a pause bar.
    QCOMPARE(level2()->ProgressBar1->position(), 5);
    QVERIFY(level2()->BitBtn6->isEnabled());
    // two "+" in a row
    g->plus();
    // Cell (2, 2) is still selected, so plus() filled it. Row 2 then has "+" in columns 1 and 2,
    // and although the grid is complete now, the row test stops it from being judged.
    level2()->BitBtn6->click();
    QCOMPARE(memo(level2()->Memo1), QStringLiteral("В вашей таблице более одного плюса в строке!"));
    QVERIFY(!level2()->game().questionClosed());
    // The refusal leaves the player's marks as they are.
    QCOMPARE(g->cell(2, 2), QStringLiteral("+"));
    // mended, the answer is judged
    g->minus();
    // With (2, 2) back to "-" the grid is exactly the solution again.
    level2()->BitBtn6->click();
    QCOMPARE(memo(level2()->Memo1), QStringLiteral("Поздравляем! Вы ответили правильно!"));
    // The full 10 points: the two refused attempts cost nothing.
    QCOMPARE(level2()->Label2->text(), QStringLiteral("10"));
}

void TstLevel23::level2Scores_data()
{
    QTest::addColumn<QString>("difficulty");
    // d is 2, 0, -1 and -2 for the four rows below. For "Сложнейшая" that gives 10 + 40 = 50 and
    // -10 + 40 = 30, so even a wrong answer gains points there, while on the two easy settings a
    // right one loses some.
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    // och 10: right + och + 20 d, wrong - och + 20 d
    QTest::newRow("Сложнейшая") << "Сложнейшая" << 50 << 30;
    QTest::newRow("Средняя") << "Средняя" << 10 << -10;
    QTest::newRow("Лёгкая") << "Лёгкая" << -10 << -30;
    QTest::newRow("Легчайшая") << "Легчайшая" << -30 << -50;
}

// Plays one right, one wrong and one skipped question, so the total also shows that points add up:
// "Лёгкая" ends at -10 - 30 = -40.
void TstLevel23::level2Scores()
{
    QFETCH(QString, difficulty);
    QFETCH(int, right);
    QFETCH(int, wrong);
    open2({gridPuzzle(1), gridPuzzle(2), gridPuzzle(3)});
    start(level2(), QStringLiteral("3"), difficulty);
    mark(level2()->StringGrid1, {2, 3, 1});
    level2()->BitBtn6->click();
    QCOMPARE(level2()->Label2->text(), QString::number(right));
    // The pause has to run out first: until its fourth tick the grid still belongs to the judged
    // question.
    tick(level2(), 4);
    // Differs from {2, 3, 1} in every column.
    mark(level2()->StringGrid1, {1, 2, 3});
    level2()->BitBtn6->click();
    QCOMPARE(level2()->Label2->text(), QString::number(right + wrong));
    tick(level2(), 4);
    level2()->BitBtn5->click(); // skip: no change, and the game ends
    QCOMPARE(memo(level2()->Memo1),
             QStringLiteral("Вы ответили на все вопросы! Ваш результат %1 очков!").arg(right + wrong));
    // Level 2 clears the question and hides the grid when the game ends, so the last puzzle does
    // not stay behind the result.
    QVERIFY(level2()->DBMemo1->toPlainText().isEmpty());
    QVERIFY(!level2()->StringGrid1->isVisible());
}

void TstLevel23::level2TimeOut()
{
    open2({gridPuzzle(1, 10, 20), gridPuzzle(2, 10, 20)});
    // On this level a harder setting shortens the time, by 10 per step; level3CountdownSign shows
    // Level 3 going the other way.
    start(level2(), QStringLiteral("2"), QStringLiteral("Сложная")); // M = 20 - 10 = 10
    QCOMPARE(level2()->ProgressBar1->max(), 10);
    // Ten ticks fill the bar, yet the question is still open; it takes one more to close it.
    tick(level2(), 10);
    QVERIFY(!level2()->game().questionClosed());
    tick(level2()); // the (M+1)-th tick
    QVERIFY(level2()->game().questionClosed());
    QCOMPARE(memo(level2()->Memo1), QStringLiteral("Извините! Время вышло!"));
    QVERIFY(!level2()->BitBtn6->isEnabled());
    QVERIFY(!level2()->BitBtn1->isEnabled());
    QCOMPARE(level2()->ProgressBar1->position(), 10); // the bar stays full
    // There is no three-step pause after a time-out on this level, unlike after an answer and
    // unlike Level 3.
    tick(level2()); // the next tick moves on
    QCOMPARE(level2()->game().currentQuestion(), 2);
    QCOMPARE(level2()->ProgressBar1->position(), 1);
    // A time-out takes no points away, whereas a wrong answer would.
    QCOMPARE(level2()->Label2->text(), QStringLiteral("0"));
}

void TstLevel23::level2ActivationClearsTheGrid()
{
    open2({gridPuzzle(1)});
    start(level2(), QStringLiteral("1"));
    mark(level2()->StringGrid1, {2, 3, 1});
    // Leaves the level in the middle of a question, with marks in the grid, and comes back through
    // another screen's menu. The call goes through the Screen base type.
    level2()->N10Click();
    static_cast<Screen *>(Form7)->N21Click();
    QVERIFY(level2()->GroupBox1->isVisible());
    // The old marks must not show when the level is entered again, while the headings, checked
    // next, stay in the grid.
    QCOMPARE(level2()->StringGrid1->cell(1, 2), QString());
    QCOMPARE(level2()->StringGrid1->cell(1, 0), QStringLiteral("Аня"));
}

void TstLevel23::level3Judging_data()
{
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("second");
    // The (column, row) of a cell to empty after marking. (0, 0) can stand for "none" because row
    // 0 and column 0 hold headings and are never marked by the player.
    QTest::addColumn<QPoint>("emptyIn1");
    QTest::addColumn<QPoint>("emptyIn2");
    QTest::addColumn<QString>("message");
    const QPoint none(0, 0);
    // Both emptied cells hold no "+" in the solution, so these two cases differ from "both right"
    // by completeness alone. The message names the grid that is not full.
    QTest::newRow("grid 1 has an empty cell in column 1") << QList<int>{2, 3, 1} << QList<int>{2, 3, 1} << QPoint(1, 3) << none
                                                          << "1-я таблица заполнена не полностью!";
    QTest::newRow("grid 2 has an empty cell") << QList<int>{2, 3, 1} << QList<int>{2, 3, 1} << none << QPoint(3, 2)
                                              << "2-я таблица заполнена не полностью!";
    QTest::newRow("both right") << QList<int>{2, 3, 1} << QList<int>{2, 3, 1} << none << none
                                << "Поздравляем! Вы ответили правильно! Следующий вопрос...";
    QTest::newRow("second wrong") << QList<int>{2, 3, 1} << QList<int>{1, 3, 2} << none << none
                                  << "К сожалению, вы ответили неправильно. Следующий вопрос...";
    QTest::newRow("first wrong") << QList<int>{1, 3, 2} << QList<int>{2, 3, 1} << none << none
                                 << "К сожалению, вы ответили неправильно. Следующий вопрос...";
    // no one-plus test here: columns without "+" do not count against
    QTest::newRow("some columns without +") << QList<int>{2, 0, 0} << QList<int>{0, 3, 0} << none << none
                                            << "Поздравляем! Вы ответили правильно! Следующий вопрос...";
}

void TstLevel23::level3Judging()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(QPoint, emptyIn1);
    QFETCH(QPoint, emptyIn2);
    QFETCH(QString, message);
    open3({gridPuzzle(1, 10, 60, 2), gridPuzzle(2, 10, 60, 2)});
    start(level3(), QStringLiteral("2"));
    QCOMPARE(level3()->StringGrid2->cell(0, 1), QStringLiteral("р2-1"));
    mark(level3()->StringGrid1, first);
    mark(level3()->StringGrid2, second);
    // Emptying comes after mark(), which would fill the cell again. clearCell() works on the
    // selected cell, hence the selectCell() before it.
    for (auto [grid, p] : {std::pair{level3()->StringGrid1, emptyIn1}, std::pair{level3()->StringGrid2, emptyIn2}})
        if (!p.isNull()) {
            grid->selectCell(p.x(), p.y());
            grid->clearCell();
        }
    level3()->BitBtn6->click();
    QCOMPARE(memo(level3()->Memo1), message);
    // An answer is judged when both grids are full, even if their "+" marks are wrong or lacking;
    // otherwise the question stays open and the buttons stay live.
    const bool judged = emptyIn1.isNull() && emptyIn2.isNull();
    QCOMPARE(level3()->game().questionClosed(), judged);
    // BitBtn15 sits beside the second grid and BitBtn1 beside the first, so the lock is checked
    // for both grids as well as for skipping.
    QCOMPARE(level3()->BitBtn15->isEnabled(), !judged);
    QCOMPARE(level3()->BitBtn1->isEnabled(), !judged);
    QCOMPARE(level3()->BitBtn5->isEnabled(), !judged);
    if (judged) {
        // As on Level 2, the fourth tick ends the pause and the buttons come back.
        tick(level3(), 4);
        QCOMPARE(level3()->game().currentQuestion(), 2);
        QVERIFY(level3()->BitBtn10->isEnabled());
    }
}

void TstLevel23::level3Scores_data()
{
    QTest::addColumn<QString>("difficulty");
    // The same rule as on Level 2 with och 15: right is 15 + 20 d and wrong is -15 + 20 d, so
    // "Сложнейшая" (d = 2) gives 55 and 25, and "Легчайшая" (d = -2) gives -25 and -55.
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::newRow("Сложнейшая") << "Сложнейшая" << 55 << 25;
    QTest::newRow("Средняя") << "Средняя" << 15 << -15;
    QTest::newRow("Легчайшая") << "Легчайшая" << -25 << -55;
}

void TstLevel23::level3Scores()
{
    QFETCH(QString, difficulty);
    QFETCH(int, right);
    QFETCH(int, wrong);
    open3({gridPuzzle(1, 15, 60, 2), gridPuzzle(2, 15, 60, 2)});
    start(level3(), QStringLiteral("2"), difficulty);
    mark(level3()->StringGrid1, {2, 3, 1});
    mark(level3()->StringGrid2, {2, 3, 1});
    level3()->BitBtn6->click();
    QCOMPARE(level3()->Label2->text(), QString::number(right));
    tick(level3(), 4);
    mark(level3()->StringGrid1, {2, 3, 1});
    // The first grid is right and the second is not. That counts as one wrong answer, with no part
    // of the points given for the good grid.
    mark(level3()->StringGrid2, {3, 1, 2});
    level3()->BitBtn6->click();
    QCOMPARE(level3()->Label2->text(), QString::number(right + wrong));
    // The last question has its pause too; the fourth tick ends the game instead of bringing a
    // question.
    tick(level3(), 4);
    // no colon on this level; the question text stays
    QCOMPARE(memo(level3()->Memo1), QStringLiteral("Вы ответили на все вопросы! Ваш результат %1 очков!").arg(right + wrong));
}

void TstLevel23::level3TimeOutThenPause()
{
    open3({gridPuzzle(1, 10, 20, 2), gridPuzzle(2, 10, 20, 2), gridPuzzle(3, 10, 20, 2)});
    start(level3(), QStringLiteral("3"));
    // a right answer to the first question, then the second times out
    mark(level3()->StringGrid1, {2, 3, 1});
    mark(level3()->StringGrid2, {2, 3, 1});
    level3()->BitBtn6->click();
    tick(level3(), 4);
    QCOMPARE(level3()->game().currentQuestion(), 2);
    QCOMPARE(level3()->ProgressBar2->position(), 1); // the tick that brought it advanced its bar
    // The bar already stood at 1, so 19 more ticks bring it to 20, full but not yet over.
    tick(level3(), 19);
    QVERIFY(!level3()->game().questionClosed());
    QCOMPARE(level3()->ProgressBar2->position(), 20);
    tick(level3()); // the (M+1)-th tick, counting the one that presented it
    QVERIFY(level3()->game().questionClosed());
    QCOMPARE(memo(level3()->Memo1), QStringLiteral("Извините, но ваше время вышло! Следующий вопрос..."));
    QVERIFY(!level3()->BitBtn6->isEnabled());
    // Unlike Level 2, a time-out here is followed by a pause of its own.
    QCOMPARE(level3()->ProgressBar2->max(), 3);
    tick(level3(), 2);
    QCOMPARE(level3()->game().currentQuestion(), 2);
    // One tick fewer than after an answer, where the fourth tick moves on. The two pauses are
    // therefore counted separately in this test.
    tick(level3()); // the 3rd tick after the time-out
    QCOMPARE(level3()->game().currentQuestion(), 3);
    // The 10 points of the first answer are untouched by the time-out.
    QCOMPARE(level3()->Label2->text(), QStringLiteral("10"));
}

void TstLevel23::level3CountdownSign_data()
{
    QTest::addColumn<QString>("difficulty");
    // The maximum is 60 + 10 d: 80 for d = 2 and 40 for d = -2. A harder setting gives more time
    // here, where Level 2 gives less.
    QTest::addColumn<int>("max");
    QTest::newRow("Сложнейшая") << "Сложнейшая" << 80;
    QTest::newRow("Средняя") << "Средняя" << 60;
    QTest::newRow("Легчайшая") << "Легчайшая" << 40;
}

void TstLevel23::level3CountdownSign()
{
    QFETCH(QString, difficulty);
    QFETCH(int, max);
    open3({gridPuzzle(1, 10, 60, 2)});
    start(level3(), QStringLiteral("1"), difficulty);
    QCOMPARE(level3()->ProgressBar2->max(), max);
}

void TstLevel23::timeBoxUntickedPauseStillRuns()
{
    open2({gridPuzzle(1), gridPuzzle(2)});
    // click() toggles, so this relies on the box being ticked when the level is opened. It comes
    // before start(), as the timer is expected to be off from the first question on.
    level2()->CheckBox1->click();
    start(level2(), QStringLiteral("2"));
    QVERIFY(!level2()->Timer1->isEnabled());
    mark(level2()->StringGrid1, {1, 2, 3});
    level2()->BitBtn6->click();
    // The pause needs the timer even when the questions are untimed. tick() would fail if judging
    // the answer had not started it.
    tick(level2(), 4);
    QCOMPARE(level2()->game().currentQuestion(), 2);
    // The timer is stopped again for the new question; left running, it would time out a question
    // that has no limit.
    QVERIFY(!level2()->Timer1->isEnabled());

    // The same on Level 3, which has its own box and its own timer, so its box needs its own
    // click.
    open3({gridPuzzle(1, 10, 60, 2), gridPuzzle(2, 10, 60, 2)});
    level3()->CheckBox1->click();
    start(level3(), QStringLiteral("2"));
    QVERIFY(!level3()->Timer2->isEnabled());
    mark(level3()->StringGrid1, {1, 2, 3});
    mark(level3()->StringGrid2, {1, 2, 3});
    level3()->BitBtn6->click();
    tick(level3(), 4);
    QCOMPARE(level3()->game().currentQuestion(), 2);
}

void TstLevel23::damagedBanksRefused_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("Level 2") << 2;
    QTest::newRow("Level 3") << 3;
}

void TstLevel23::damagedBanksRefused()
{
    QFETCH(int, level);
    // open2() and open3() are not used because they enter the level right after writing; the
    // damaged rows have to go in between.
    const QString path = fake->folder() + QStringLiteral("db/db%1.sqlite").arg(level);
    // question 2 lacks its last solution record
    writeGridBank(path, level, {gridPuzzle(1, 10, 60, level - 1)});
    {
        // The bank is open just within this block, so it is closed again before the level gets to
        // the file.
        OpenBank b(path, level);
        addRow(b["table1"], {{"nom", 2}, {"vopr", "?"}, {"kol", 3}, {"och", 10}, {"vrem", 60}});
        // Level 2 has one pair of tables, Level 3 numbers its two. The record is left out of the
        // first pair; the second pair of Level 3 is written whole, so there is a single fault to
        // report.
        const char *headings = level == 2 ? "naim" : "naim1";
        const char *solutions = level == 2 ? "nomotv" : "nomotv1";
        for (int k = 1; k <= 3; ++k)
            addRow(b[headings], {{"nomvopr", 2}, {"nomnaim", k}, {"naimg", "a"}, {"naimv", "b"}});
        // Two solution records against kol = 3, the figures quoted in the message expected below.
        for (int k = 1; k <= 2; ++k)
            addRow(b[solutions], {{"nomvopr", 2}, {"nomstr", k}, {"nomprotv", k}});
        if (level == 3)
            for (int k = 1; k <= 3; ++k) {
                addRow(b["naim2"], {{"nomvopr", 2}, {"nomnaim", k}, {"naimg", "a"}, {"naimv", "b"}});
                addRow(b["nomotv2"], {{"nomvopr", 2}, {"nomstr", k}, {"nomprotv", k}});
            }
    }
    // The two screen types have no common pointer type by themselves, so one side is cast to the
    // base for the conditional to compile.
    QuizScreen *s = level == 2 ? static_cast<QuizScreen *>(level2()) : level3();
    level == 2 ? Form1->N21Click() : Form1->N31Click();
    start(s, QStringLiteral("5"));
    // Exactly one message, and no game: although question 1 is sound, the whole bank is refused,
    // the settings panel stays and no question counts as asked.
    QCOMPARE(fake->messages.size(), 1);
    QVERIFY2(fake->messages.first().contains(QStringLiteral("у вопроса 2 строк 2, а должно быть 3")), qPrintable(fake->messages.first()));
    QVERIFY(s->GroupBox1->isVisible());
    QCOMPARE(s->game().askedCount(), 0);
}

void TstLevel23::layout1024()
{
    open2({gridPuzzle(1)});
    start(level2(), QStringLiteral("1"));
    TForm3 *f = level2();
    QCOMPARE(f->DBMemo1->geometry(), QRect(153, 76, 794, 115));
    QCOMPARE(f->StringGrid1->geometry(), QRect(153, 230, 794, 153));
    // g = 30, u = (794 - 90) div 6 = 117
    QCOMPARE(f->BitBtn1->geometry(), QRect(153, 391, 117, 25));
    // Each x is the previous one plus its width and the gap: 153 + 117 + 30 = 300, then 447. The
    // two wide buttons take 2u = 234. Rounding u down leaves the row 2 pixels short of the right
    // edge, at 945 instead of 947.
    QCOMPARE(f->BitBtn2->geometry(), QRect(300, 391, 117, 25));
    QCOMPARE(f->BitBtn3->geometry(), QRect(447, 391, 234, 25));
    QCOMPARE(f->BitBtn4->geometry(), QRect(711, 391, 234, 25));
    // Two equal halves with one gap: (794 - 30) / 2 = 382, and 153 + 382 + 30 = 565.
    QCOMPARE(f->BitBtn7->geometry(), QRect(153, 430, 382, 25));
    QCOMPARE(f->BitBtn8->geometry(), QRect(565, 430, 382, 25));
    QCOMPARE(f->Memo1->geometry(), QRect(153, 468, 794, 76));
    QCOMPARE(f->ProgressBar1->geometry(), QRect(153, 560, 594, 16));
    QCOMPARE(f->Label1->x(), 153 + 594 + 30);
    QCOMPARE(f->BitBtn6->geometry(), QRect(153, 599, 382, 25));
    QCOMPARE(f->BitBtn5->geometry(), QRect(565, 599, 382, 25));
    // The captions are aligned by their right edge, 7 pixels before the fields. QRect::right() is
    // the last pixel inside, one less than x + width, hence the + 1.
    for (QLabel *l : {f->Label13, f->Label14, f->Label16, f->Label17})
        QCOMPARE(l->geometry().right() + 1, 153 - 7);
    // the grid's cells by Level 2's rule
    QCOMPARE(f->StringGrid1->defaultColWidth(), (794 - 10) / 4);
    // The 10 comes off before the division: 143 / 4 = 35. Level 3's rule further down, dividing
    // first and then taking 2, would give 36 for the same height.
    QCOMPARE(f->StringGrid1->defaultRowHeight(), (153 - 10) / 4);

    open3({gridPuzzle(1, 10, 60, 2)});
    start(level3(), QStringLiteral("1"));
    TForm4 *h = level3();
    // grid width (794 div 16) x 11 = 539, h = 3, E = 947
    QCOMPARE(h->StringGrid1->geometry(), QRect(153, 207, 539, 115));
    // The buttons stand to the right of the grid: x = 153 + 539 + 3 = 695. The 252 pixels up to E,
    // less one gap, make three parts of 83; BitBtn3 takes two of them, 166, and ends at 947.
    QCOMPARE(h->BitBtn1->geometry(), QRect(695, 207, 83, 25));
    QCOMPARE(h->BitBtn3->geometry(), QRect(781, 207, 166, 25));
    QCOMPARE(h->BitBtn2->geometry(), QRect(695, 238, 83, 25));
    QCOMPARE(h->BitBtn4->geometry(), QRect(781, 238, 166, 25));
    QCOMPARE(h->BitBtn7->geometry(), QRect(695, 268, 252, 25));
    QCOMPARE(h->BitBtn8->geometry(), QRect(695, 299, 252, 25));
    QCOMPARE(h->StringGrid2->geometry(), QRect(153, 345, 539, 115));
    QCOMPARE(h->BitBtn15->geometry(), QRect(695, 345, 83, 25));
    QCOMPARE(h->BitBtn10->geometry(), QRect(695, 437, 252, 25));
    QCOMPARE(h->BitBtn6->geometry(), QRect(153, 599, 382, 25));
    QCOMPARE(h->BitBtn5->geometry(), QRect(565, 599, 382, 25));
    QCOMPARE(h->Label4->x(), h->Label14->x());
    QCOMPARE(h->StringGrid1->defaultColWidth(), 539 / 4 - 2);
    // 115 / 4 is 28 in whole numbers, less 2 gives 26.
    QCOMPARE(h->StringGrid1->defaultRowHeight(), 115 / 4 - 2);
}

// "Подсказка" on Level 2: the next step framed and told, a wrong mark framed
// as a mistake (also by F2), the points of a right answer halved per hint,
// off in the pause; Level 1 has none.
void TstLevel23::hintOnTheGrid()
{
    // the first puzzle with its clues: Аня in row 2, Оля in row 3 (Катя follows)
    GridQuestion first = gridPuzzle(1, 40);
    // A clue is an object whose "is" pair holds a column heading and a row heading. The strings
    // must match those of gridPuzzle() exactly. Катя needs no clue, as row 1 is the one left over.
    first.clues = QJsonArray{QJsonObject{{QStringLiteral("is"), QJsonArray{QStringLiteral("Аня"), QStringLiteral("р1-2")}}},
                             QJsonObject{{QStringLiteral("is"), QJsonArray{QStringLiteral("Оля"), QStringLiteral("р1-3")}}}};
    open2({first, gridPuzzle(2)});
    start(level2(), QStringLiteral("2"));
    TForm3 *f = level2();
    LogicGrid *g = f->StringGrid1;
    QVERIFY(f->hintButton->isVisible() && f->hintButton->isEnabled());
    f->hintButton->click();
    QCOMPARE(memo(f->Memo1), QStringLiteral("Из условия «Аня — р1-2: да» ставим «+» в клетку «Аня — р1-2»."));
    QCOMPARE(g->frameOf(1, 2), LogicGrid::Frame::Hint);
    QCOMPARE(g->frameOf(1, 1), LogicGrid::Frame::None);
    QVERIFY(g->cell(1, 2).isEmpty()); // the child marks it, not the hint
    // a wrong "+": framed as a mistake, the hint's frame gone; F2 asks as the button does
    g->selectCell(2, 1);
    // The second clue puts Оля in row 3, so a "+" in row 1 contradicts it, and the hint can name
    // the clue to read again.
    g->plus();
    // The window has to be active before the key is sent, so that F2 arrives as it would from a
    // player.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTest::keyClick(g, Qt::Key_F2);
    QCOMPARE(memo(f->Memo1), QStringLiteral("В клетке «Оля — р1-1» ошибка: там не может стоять «+». Перечитай условие «Оля — р1-3: да»."));
    QCOMPARE(g->frameOf(2, 1), LogicGrid::Frame::Mistake);
    QCOMPARE(g->frameOf(1, 2), LogicGrid::Frame::None);
    // mended, the frame goes with the mark
    g->selectCell(2, 1);
    // "-" is the right mark for this cell, so the frame goes at once, without asking for another
    // hint.
    g->minus();
    QCOMPARE(g->frameOf(2, 1), LogicGrid::Frame::None);
    // two hints: a right answer gives 40 halved twice
    mark(g, {2, 3, 1});
    f->BitBtn6->click();
    // 40 becomes 20 and then 10. The hint about the mistake counts as much as the one about the
    // next step.
    QCOMPARE(f->Label2->text(), QStringLiteral("10"));
    QVERIFY(!f->hintButton->isEnabled()); // the pause
    tick(f, 4);
    QVERIFY(f->hintButton->isEnabled());
    // The count for the halving starts again with each question, while the game's summary goes on
    // adding: 2 + 1 = 3 below.
    QCOMPARE(f->game().hintsThisQuestion(), 0);
    // a puzzle without clues: one cell of the answer named
    f->hintButton->click();
    QCOMPARE(memo(f->Memo1), QStringLiteral("Подсказка: в клетке «Аня — р1-2» стоит «+»."));
    QCOMPARE(f->game().summary().hints, 3);
    QVERIFY(!static_cast<QuizScreen *>(Form2)->hintButton); // Level 1: variants, no grid
}

// "Подсказки" on the settings panel: unticked, the game has no hint button
// and F2 does nothing; the choice is the player's own.
void TstLevel23::hintsBoxKeptPerPlayer()
{
    open2({gridPuzzle(1), gridPuzzle(2)});
    TForm3 *f = level2();
    QVERIFY(f->hintsBox->isChecked()); // on at first
    // Changed before start(), so the game begins without hints. The box also has to keep its state
    // when the level is left, as checked at the end.
    f->hintsBox->click();
    start(f, QStringLiteral("2"));
    QVERIFY(!f->hintButton->isVisible());
    // The text is compared with what was there before F2, so the check does not depend on what the
    // memo holds at the start of a game.
    const QString before = memo(f->Memo1);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTest::keyClick(f->StringGrid1, Qt::Key_F2);
    QCOMPARE(memo(f->Memo1), before);
    QCOMPARE(f->game().summary().hints, 0);
    const QString first = toolkit::currentPlayer();
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Другой ученик")));
    // Leaving and entering again makes the panel take up the new player's choice. The bank is
    // still in place, so Form1 is called without open2().
    f->menuClick();
    Form1->N21Click();
    QVERIFY(f->hintsBox->isChecked());
    QVERIFY(toolkit::setCurrentPlayer(first));
    f->menuClick();
    Form1->N21Click();
    // The first player finds the box unticked again: the other player's visit has not overwritten
    // the choice.
    QVERIFY(!f->hintsBox->isChecked());
}

// «Почему?» after a wrong answer on Level 2: the pause waits, the grid shows
// the right marks with the child's wrong ones framed, the key is listed;
// «Дальше» goes on. Not pressed, the pause ends as before; a right answer has none.
void TstLevel23::whyAfterAWrongAnswer()
{
    open2({gridPuzzle(1), gridPuzzle(2), gridPuzzle(3)});
    start(level2(), QStringLiteral("3"));
    TForm3 *f = level2();
    LogicGrid *g = f->StringGrid1;
    QVERIFY(!f->whyButton->isVisible());
    mark(g, {1, 3, 2}); // Аня and Катя wrong, Оля right
    f->BitBtn6->click();
    QVERIFY(f->whyButton->isVisible());
    QVERIFY(!f->hintButton->isVisible()); // the why stands in its place
    f->whyButton->click();
    QVERIFY(f->whyPanel->isVisible());
    QVERIFY(!f->whyButton->isVisible());
    QVERIFY(!f->Timer1->isEnabled()); // the pause waits for the child
    // The child's marks have been replaced by the solution, so what was wrong can be seen from the
    // frames alone.
    QVERIFY(g->matches({2, 3, 1}) && g->complete());
    QCOMPARE(g->cell(1, 2), QStringLiteral("+"));
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) {
            // A misplaced "+" makes two cells wrong: where it was put and where it belonged. Аня
            // had row 1 instead of 2 and Катя row 2 instead of 1, so rows 1 and 2 are framed in
            // both columns; row 3 was "-" either way.
            const bool wrong = (c == 1 && (r == 1 || r == 2)) || (c == 3 && (r == 1 || r == 2));
            QCOMPARE(g->frameOf(c, r), wrong ? LogicGrid::Frame::Mistake : LogicGrid::Frame::None);
        }
    const QString key = f->whyText->toPlainText();
    // These puzzles have no clues, so the panel says there is just the text to go by and then
    // lists the answer.
    QVERIFY2(key.contains(QStringLiteral("только как текст")) && key.contains(QStringLiteral("Ответ: Аня — р1-2, Оля — р1-3, Катя — р1-1.")),
             qPrintable(key));
    QCOMPARE(f->game().currentQuestion(), 1);
    // «Дальше» brings the next question at once, with no ticks: the timer was stopped when the
    // panel opened.
    f->nextButton->click();
    QVERIFY(!f->whyPanel->isVisible());
    QCOMPARE(f->game().currentQuestion(), 2);
    QCOMPARE(f->game().phase(), game::Phase::Open);
    QVERIFY(f->hintButton->isVisible() && f->hintButton->isEnabled());
    // The frames belong to the question just explained and must not mark cells of the new one.
    QCOMPARE(g->frameOf(1, 1), LogicGrid::Frame::None);
    // not pressed: the pause ends by itself, and the why with it
    mark(g, {1, 3, 2});
    f->BitBtn6->click();
    QVERIFY(f->whyButton->isVisible());
    // Showing the button does not stop the timer; pressing it does. Left alone, the pause has its
    // usual length.
    tick(f, 4);
    QCOMPARE(f->game().currentQuestion(), 3);
    QVERIFY(!f->whyButton->isVisible());
    // a right answer: nothing to explain
    mark(g, {2, 3, 1});
    f->BitBtn6->click();
    QVERIFY(!f->whyButton->isVisible());
}

// «Ждать после ошибки» (kept per player): the pause after a wrong answer
// holds, «Почему?» with it, until «Дальше»; a right answer's pause runs out
// as before (and with the box off, every pause: whyAfterAWrongAnswer)
void TstLevel23::waitAfterAMistake()
{
    open2({gridPuzzle(1), gridPuzzle(2), gridPuzzle(3)});
    TForm3 *f = level2();
    QVERIFY(!f->waitBox->isChecked()); // off at first
    f->waitBox->click();
    start(level2(), QStringLiteral("3"));
    // start() did not touch the box, so its state has survived the start of the game.
    QVERIFY(f->waitBox->isChecked()); // kept for the player
    LogicGrid *g = f->StringGrid1;
    mark(g, {1, 3, 2});
    f->BitBtn6->click();
    QVERIFY(f->whyButton->isVisible() && f->goOnButton->isVisible());
    QVERIFY(!f->Timer1->isEnabled());
    // The handler is called directly because tick() would fail on the stopped timer. Twenty calls
    // are far more than the four that end a normal pause.
    for (int i = 0; i < 20; ++i)
        f->timerTick(); // as a stray tick would: nothing moves
    QCOMPARE(f->game().currentQuestion(), 1);
    QCOMPARE(f->game().phase(), game::Phase::Pause);
    QVERIFY(f->whyButton->isVisible());
    f->goOnButton->click();
    QCOMPARE(f->game().currentQuestion(), 2);
    QCOMPARE(f->game().phase(), game::Phase::Open);
    QVERIFY(!f->whyButton->isVisible() && !f->goOnButton->isVisible());
    // right: the pause runs out by itself
    mark(g, {2, 3, 1});
    f->BitBtn6->click();
    QVERIFY(!f->goOnButton->isVisible());
    // tick() also proves that the timer runs here: the box holds the pause after a mistake, not
    // after a right answer.
    tick(f, 4);
    QCOMPARE(f->game().currentQuestion(), 3);
    // held, then «Почему?»: its panel's «Дальше» goes on
    mark(g, {1, 3, 2});
    f->BitBtn6->click();
    f->whyButton->click();
    // With the panel open its own «Дальше» takes over, so two such buttons never show together
    // here.
    QVERIFY(f->whyPanel->isVisible() && !f->goOnButton->isVisible());
    f->nextButton->click();
    // This was the last of the three questions, so the check is that the pause is over, not that
    // another question is open.
    QVERIFY(f->game().phase() != game::Phase::Pause);
}

// «Разбор ошибок» on the end panel: there when a question was missed, each
// missed one with its right answer; «Закрыть» goes back to the end panel.
void TstLevel23::reviewAtTheEnd()
{
    open2({gridPuzzle(1), gridPuzzle(2)});
    TForm3 *f = level2();
    start(f, QStringLiteral("2"));
    mark(f->StringGrid1, {2, 3, 1}); // right
    f->BitBtn6->click();
    tick(f, 4);
    mark(f->StringGrid1, {2, 3, 1});
    f->BitBtn6->click();
    tick(f, 4);
    QVERIFY(f->endPanel->isVisible());
    QVERIFY(!f->reviewButton->isVisible()); // nothing to go over
    // Starts over from the same screen without entering the level again, so the second game must
    // not carry over the clean record of the first.
    f->againClick();
    start(f, QStringLiteral("2"));
    mark(f->StringGrid1, {1, 3, 2}); // wrong
    f->BitBtn6->click();
    tick(f, 4);
    QCOMPARE(f->game().currentQuestion(), 2);
    // The second question arrives with its bar at 1. With vrem 60, some 61 more ticks time it out
    // and end the game; the limit of 200 keeps the loop finite if the panel never comes. The panel
    // is checked before each tick.
    for (int i = 0; i < 200 && !f->endPanel->isVisible(); ++i) // the second left to time out
        tick(f);
    QVERIFY(f->endPanel->isVisible());
    QVERIFY(f->reviewButton->isVisible());
    f->reviewButton->click();
    QVERIFY(f->reviewPanel->isVisible());
    QVERIFY(!f->endPanel->isVisible());
    const QString text = f->reviewText->toPlainText();
    // A wrong answer is followed by its solution, a timed-out question by a note that time ran
    // out. Both end with the same key, as gridPuzzle() gives every puzzle one solution, hence the
    // count of 2.
    QVERIFY2(text.startsWith(QStringLiteral("Вопрос 1:\nЗадача 1\nРешение:")) && text.contains(QStringLiteral("Вопрос 2:\nЗадача 2\nВремя вышло."))
                 && text.count(QStringLiteral("Ответ: Аня — р1-2, Оля — р1-3, Катя — р1-1.")) == 2,
             qPrintable(text));
    f->reviewCloseButton->click();
    QVERIFY(!f->reviewPanel->isVisible());
    QVERIFY(f->endPanel->isVisible());
}

// Qt Test runs the private slots in the order the class declares them, so a test defined below
// this line is run all the same. The moc output is included because the Q_OBJECT class lives in a
// .cpp file.
QTEST_MAIN(TstLevel23)
#include "tst_level23.moc"

void TstLevel23::endPanelAfterSkipsAndTimeOuts()
{
    // two questions skipped and one timed out on Level 2: no congratulations, a word of encouragement
    open2({gridPuzzle(1), gridPuzzle(2), gridPuzzle(3)});
    // A skip moves on at once with no pause, so two clicks in a row bring the third question.
    start(level2(), QStringLiteral("3"));
    QCOMPARE(level2()->counterLabel->text(), QStringLiteral("Вопрос 1 из 3"));
    level2()->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    level2()->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    QCOMPARE(level2()->counterLabel->text(), QStringLiteral("Вопрос 3 из 3"));
    // Runs by phase and not by a number of ticks, so the test does not depend on how long the
    // countdown is.
    while (level2()->game().phase() != game::Phase::Ended)
        tick(level2());
    QVERIFY(level2()->endPanel->isVisible());
    QCOMPARE(level2()->endTitle->text(), QStringLiteral("Игра окончена."));
    // The figures are one label with a line for each, split so that a whole line must match:
    // "Пропущено: 2" would not be satisfied by "Пропущено: 20".
    const QStringList lines = level2()->endFigures->text().split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("Пропущено: 2")));
    QVERIFY(lines.contains(QStringLiteral("Время вышло: 1")));
    QVERIFY(lines.contains(QStringLiteral("Попробуй ответить хотя бы на один вопрос!")));
    // the panel keeps clear of the final message
    QVERIFY(!level2()->endPanel->geometry().intersects(level2()->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->geometry()));
    // focusWidget() names the child that has the focus within its window, so this holds even if
    // the window is not active.
    QCOMPARE(level2()->focusWidget(), level2()->againButton); // Enter plays again
    // an abandoned game shows no panel
    level2()->againButton->click();
    start(level2(), QStringLiteral("3"));
    // Activating the screen in the middle of a game gives that game up. Its results are not shown,
    // and the panel of the game before must not come back either.
    level2()->FormActivate();
    QVERIFY(!level2()->endPanel->isVisible());
}
