// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bankfixture.h"
#include "support/storemirror.h"
#include "support/testsupport.h"

#include "bank/questions.h"
#include "game/learner.h"
#include "record/abilities.h"
#include "record/results.h"
#include "toolkit/player.h"
#include "toolkit/services.h"
#include "levels/tform2.h"
#include "shell/aboutbox.h"
#include "app/application.h"
#include "screen/forms.h"
#include "toolkit/error.h"
#include "toolkit/random.h"
#include "toolkit/richview.h"
#include "toolkit/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

// The cast is unchecked and Form2 is replaced for each test, so the pointer may be used just
// between createScreens and destroyScreens.
TForm2 *level() { return static_cast<TForm2 *>(Form2); }

// questions numbered 1..n, question k with variants "k-1", "k-2", "k-3", the first right
QList<ChoiceQuestion> numbered(int n, int vrem = 30, int och = 5)
{
    // Variant 1 is right in each question, so choose(1) answers right and choose(2) or choose(3)
    // wrong, whatever question is open. With n = 0 the list is empty, which the damaged bank test
    // uses.
    QList<ChoiceQuestion> qs;
    for (int k = 1; k <= n; ++k)
        qs << ChoiceQuestion{QStringLiteral("Вопрос %1").arg(k),
                             {QStringLiteral("%1-1").arg(k), QStringLiteral("%1-2").arg(k), QStringLiteral("%1-3").arg(k)},
                             1, och, vrem};
    return qs;
}

// Empty parts are dropped, so a line break at the end adds no entry. Comparing the result with a
// one-line list also shows that older messages are gone from the memo.
QStringList lines(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// The tests set up the Level 1 screen through its widgets and move time on by calling the timer's
// handler themselves, so a countdown of 30 ticks takes no real waiting. The usual path is open,
// start, then choose, button clicks and tick; init and cleanup give each test its own services and
// screens.
class TstLevel1 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void settingsAfterActivation();
    void fixedOrderCyclesOnSkip();
    void randomOrderFollowsTheProgramGenerator();
    void endOfTableAfterLastRow_data();
    void endOfTableAfterLastRow();
    void timeOutAndPause();
    void timeBoxUnticked();
    void scoring_data();
    void scoring();
    void hintLinesAppend();
    void finalMessage();
    void countBox_data();
    void countBox();
    void difficultyTypedTextChangesNothing();
    void aboutBoxLosesTheGame();
    void otherApplicationKeepsTheGame();
    void hiddenScreenPlaysOn();
    void damagedBankRefused_data();
    void damagedBankRefused();
    void bankDamagedMidGame();
    void closedByWindowManagerAbandons();
    void variantReading_data();
    void variantReading();
    void layout_data();
    void layout();
    void hintRulesOutAVariant();
    void whyShowsTheExplanation_data();
    void whyShowsTheExplanation();
    void chooseQuestionsOrdersByChance_data();
    void chooseQuestionsOrdersByChance();

private:
    // writes the screen's bank, then shows the screen from the main window
    void open(const QList<ChoiceQuestion> &questions);
    void start(const QString &count, bool random = false, const QString &difficulty = QStringLiteral("Средняя"));
    // a tick of the running timer
    void tick(int n = 1);
    // Takes the variant's number from 1, as the bank counts it, and turns it into the group's
    // index from 0: choose(1) selects index 0.
    void choose(int k) { level()->RadioGroup1->setItemIndex(k - 1); }
    QString dbPath() const { return fake->folder() + QStringLiteral("db/db1.sqlite"); }

    // Holds the folder with the bank and records the messages and errors shown. It has to outlive
    // the screens, so cleanup resets it last.
    std::unique_ptr<FakeServices> fake;
};

// Exactly one message is expected at the start, and it is then cleared, so later tests can compare
// the whole message list and notice an unexpected one.
void TstLevel1::init()
{
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    createScreens();
    Form1->showScreen();
    QCOMPARE(fake->messages.size(), 1); // the welcome
    fake->messages.clear();
}

// The screens are destroyed first, while the services they use still exist.
void TstLevel1::cleanup()
{
    destroyScreens();
    fake.reset();
}

// The bank has to be in place before the main window opens the level. Afterwards the settings
// panel is showing and no game has begun; start does that.
void TstLevel1::open(const QList<ChoiceQuestion> &questions)
{
    writeLevel1Bank(dbPath(), questions);
    Form1->N11Click();
    QVERIFY(level()->isVisible());
    QVERIFY(level()->GroupBox1->isVisible());
}

// Fills in the settings and clicks the start button. The time box, CheckBox1, is left as the test
// has it, and random order is off unless asked for, although the screen opens with it ticked.
void TstLevel1::start(const QString &count, bool random, const QString &difficulty)
{
    level()->Edit1->setText(count);
    level()->CheckBox2->setChecked(random);
    level()->ComboBox1->setEditText(difficulty);
    level()->BitBtn3->click();
}

void TstLevel1::tick(int n)
{
    for (int i = 0; i < n; ++i) {
        // Checked before each tick, because calling the handler on a stopped timer would move the
        // game on where a real game stands still.
        QVERIFY2(level()->Timer1->isEnabled(), "the timer is stopped");
        level()->Timer1Timer();
    }
}

// The same widgets are checked twice: hidden while the settings panel is up, visible once the game
// has started. start unticks random order, so question 1 is the one expected.
void TstLevel1::settingsAfterActivation()
{
    open(numbered(3));
    TForm2 *f = level();
    QCOMPARE(f->Edit1->text(), QStringLiteral("15"));
    QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Средняя"));
    QVERIFY(f->CheckBox1->isChecked());
    QVERIFY(f->CheckBox2->isChecked());
    QVERIFY(f->RichEdit1->toPlainText().contains(QStringLiteral("Уровень 1")));
    QVERIFY(!f->Memo1->isVisible());
    for (QWidget *w : QWidgetList{f->BitBtn1, f->BitBtn2, f->DBMemo1, f->Label9, f->Label10, f->Label12, f->Label13,
                                  f->Label14, f->Label15, f->Memo2, f->ProgressBar1, f->RadioGroup1})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(!f->Timer1->isEnabled());

    start(QStringLiteral("5"));
    QVERIFY(!f->GroupBox1->isVisible());
    for (QWidget *w : QWidgetList{f->BitBtn1, f->BitBtn2, f->DBMemo1, f->Label9, f->Label10, f->Label12, f->Label13,
                                  f->Label14, f->Label15, f->Memo2, f->ProgressBar1, f->RadioGroup1})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(f->DBMemo1->toPlainText(), QStringLiteral("Вопрос 1"));
    QCOMPARE(f->RadioGroup1->items(), (QStringList{"1-1", "1-2", "1-3"}));
    QCOMPARE(f->RadioGroup1->itemIndex(), -1);
    QCOMPARE(f->ProgressBar1->position(), 0);
    // At "Средняя" the question's own time, 30, is used unchanged as the bar's length.
    QCOMPARE(f->ProgressBar1->max(), 30);
    QVERIFY(f->Timer1->isEnabled());
    QVERIFY(fake->errors.isEmpty());
}

// Seven questions are asked from a bank of three: skipping wraps round to question 1, while
// answering the last row's question ends the game, as endOfTableAfterLastRow shows.
void TstLevel1::fixedOrderCyclesOnSkip()
{
    open(numbered(3));
    start(QStringLiteral("7"));
    QList<int> seen{level()->game().currentQuestion()};
    // The question shown at the start plus six skips makes the seven that were set.
    for (int i = 0; i < 6; ++i) {
        level()->BitBtn2->click();
        seen << level()->game().currentQuestion();
        QCOMPARE(level()->DBMemo1->toPlainText(), QStringLiteral("Вопрос %1").arg(seen.last()));
    }
    // skipping the last row's question leads on to question 1
    QCOMPARE(seen, (QList<int>{1, 2, 3, 1, 2, 3, 1}));
    QCOMPARE(level()->game().askedCount(), 7);
    level()->BitBtn2->click(); // the eighth: all asked
    QVERIFY(level()->Memo2->toPlainText().startsWith(QStringLiteral("Вы ответили на все вопросы!")));
}

void TstLevel1::randomOrderFollowsTheProgramGenerator()
{
    // The copy of the generator has to be taken after open and before start, so that both begin at
    // the same state. Drawing from the copy does not advance the program's own generator.
    const int n = 6;
    open(numbered(n));
    // what the generator will give from its present state
    toolkit::Random copy = toolkit::programRandom();
    QList<int> expected;
    // Draws are repeated until the number differs from the one before. After question 4, a draw of
    // 3 gives 3 + 1 = 4 and is thrown away; a following draw of 0 gives question 1. The
    // thrown-away draws use up the generator too, so the loop must match the game's draw for draw.
    int previous = 1, current = 1; // Level 1 starts as if question 1 had just been asked
    for (int i = 0; i < 30; ++i) {
        if (previous == current)
            do
                current = copy.draw(n) + 1;
            while (current == previous);
        previous = current;
        expected << current;
    }
    start(QStringLiteral("30"), true);
    QList<int> seen{level()->game().currentQuestion()};
    for (int i = 1; i < 30; ++i) {
        level()->BitBtn2->click();
        seen << level()->game().currentQuestion();
    }
    QCOMPARE(seen, expected);
    QVERIFY(seen.first() != 1);
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY(seen[i] != seen[i - 1]);
    // More than one question has to turn up, or the comparison above would say little about the
    // order.
    QVERIFY(QSet<int>(seen.begin(), seen.end()).size() > 1);
    QCOMPARE(level()->DBMemo1->toPlainText(), QStringLiteral("Вопрос %1").arg(seen.last()));
}

void TstLevel1::endOfTableAfterLastRow_data()
{
    QTest::addColumn<bool>("timeOut");
    QTest::newRow("answered") << false;
    QTest::newRow("timed out") << true;
}

// The count is 10 but the bank has three rows, so the game ends after the last row's question and
// its pause. The two data rows show that a time-out there ends it just as an answer does.
void TstLevel1::endOfTableAfterLastRow()
{
    QFETCH(bool, timeOut);
    open(numbered(3, 10));
    start(QStringLiteral("10"));
    // questions 1 and 2 answered right, 3 answered or timed out
    for (int q = 1; q <= 3; ++q) {
        QCOMPARE(level()->game().currentQuestion(), q);
        if (q < 3 || !timeOut) {
            choose(1);
            level()->BitBtn1->click();
        } else {
            // The time is 10, so ten ticks fill the bar and the eleventh closes the question.
            tick(11);
            QCOMPARE(lines(level()->Memo2), QStringList{QStringLiteral("Время вышло!")});
        }
        // The pause takes four ticks. The fourth is kept apart for question 3, because that one
        // brings the final message and the count has to be checked before it.
        tick(3);
        if (q < 3)
            tick(1);
    }
    // Three right answers give 3 x 5 = 15; with the third question timed out, 2 x 5 = 10 are left.
    const int score = timeOut ? 10 : 15;
    QCOMPARE(level()->game().askedCount(), 3);
    tick(1); // the fourth tick of the pause after the last row's question
    QCOMPARE(lines(level()->Memo2),
             QStringList{QStringLiteral("Поздравляем! Вы ответили на все вопросы! Ваш результат: %1 очков!").arg(score)});
    QVERIFY(!level()->Timer1->isEnabled());
    QVERIFY(!level()->BitBtn1->isEnabled());
    QVERIFY(!level()->BitBtn2->isEnabled());
    QVERIFY(!level()->RadioGroup1->isEnabled());
    // the question, the bar and the score stay
    QVERIFY(level()->DBMemo1->isVisible());
    QCOMPARE(level()->DBMemo1->toPlainText(), QStringLiteral("Вопрос 3"));
    QVERIFY(level()->ProgressBar1->isVisible());
    QCOMPARE(level()->Label15->text(), QString::number(score));
}

// Follows one question tick by tick through its countdown, the time-out and the pause, where an
// error of one tick would show.
void TstLevel1::timeOutAndPause()
{
    open(numbered(3, 10));
    start(QStringLiteral("3"), false, QStringLiteral("Сложная")); // M = 10 - 5 = 5
    QCOMPARE(level()->ProgressBar1->max(), 5);
    for (int i = 1; i <= 5; ++i) {
        tick();
        QCOMPARE(level()->ProgressBar1->position(), i);
        QVERIFY(!level()->game().questionClosed());
    }
    tick(); // the (M+1)-th tick
    QVERIFY(level()->game().questionClosed());
    QCOMPARE(lines(level()->Memo2), QStringList{QStringLiteral("Время вышло!")});
    QVERIFY(!level()->BitBtn1->isEnabled());
    QVERIFY(!level()->BitBtn2->isEnabled());
    QVERIFY(!level()->RadioGroup1->isEnabled());
    // The same bar now measures the pause: it starts from 0 with a length of 3, so three ticks
    // fill it and the fourth opens question 2.
    QCOMPARE(level()->ProgressBar1->max(), 3);
    QCOMPARE(level()->ProgressBar1->position(), 0);
    tick(3);
    QCOMPARE(level()->game().currentQuestion(), 1);
    QCOMPARE(level()->ProgressBar1->position(), 3);
    tick(); // the 4th tick after the time-out
    QCOMPARE(level()->game().currentQuestion(), 2);
    QVERIFY(!level()->game().questionClosed());
    QVERIFY(level()->Memo2->toPlainText().isEmpty());
    QVERIFY(level()->BitBtn1->isEnabled());
    QVERIFY(level()->RadioGroup1->isEnabled());
    QCOMPARE(level()->Label15->text(), QStringLiteral("0")); // a time-out never changes the score
}

// The box governs the countdown but not the pause after an answer. The timer is therefore off
// while question 1 is open, on during its pause, and off again for question 2.
void TstLevel1::timeBoxUnticked()
{
    open(numbered(3));
    level()->CheckBox1->click();
    QVERIFY(!level()->game().timeLimited());
    start(QStringLiteral("3"));
    QVERIFY(!level()->Timer1->isEnabled()); // the bar stands still
    QCOMPARE(level()->ProgressBar1->position(), 0);
    choose(2);
    level()->BitBtn1->click();
    QVERIFY(level()->Timer1->isEnabled()); // the pause runs all the same
    tick(3);
    QCOMPARE(level()->ProgressBar1->position(), 3);
    tick();
    QCOMPARE(level()->game().currentQuestion(), 2);
    QVERIFY(!level()->Timer1->isEnabled());

    // after coming back the box still shows unticked, yet the countdown runs
    level()->N10Click();
    static_cast<Screen *>(Form7)->N11Click();
    QVERIFY(!level()->CheckBox1->isChecked());
    QVERIFY(level()->game().timeLimited());
    start(QStringLiteral("3"));
    QVERIFY(level()->Timer1->isEnabled());
}

// The factor d runs from 2 at the hardest level down to -2 at the easiest: 5 + 10 x 2 = 25, and 5
// - 10 x 2 = -15. At the two easiest levels even a right answer costs points; a wrong one costs 5
// at each level.
void TstLevel1::scoring_data()
{
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    // och = 5: right + och + 10 x d, wrong - och
    QTest::newRow("Сложнейшая") << "Сложнейшая" << 25 << -5;
    QTest::newRow("Сложная") << "Сложная" << 15 << -5;
    QTest::newRow("Средняя") << "Средняя" << 5 << -5;
    QTest::newRow("Лёгкая") << "Лёгкая" << -5 << -5;
    QTest::newRow("Легчайшая") << "Легчайшая" << -15 << -5;
}

// Question 1 is answered right, question 2 wrong and question 3 skipped, with the running score
// checked after each. At "Сложнейшая" it goes 25, then 25 - 5 = 20, and stays 20 after the skip.
void TstLevel1::scoring()
{
    QFETCH(QString, difficulty);
    QFETCH(int, right);
    QFETCH(int, wrong);
    open(numbered(3, 30, 5));
    start(QStringLiteral("3"), false, difficulty);
    choose(1);
    level()->BitBtn1->click();
    QCOMPARE(lines(level()->Memo2), QStringList{QStringLiteral("Вы ответили правильно! Поздравляю!")});
    QCOMPARE(level()->Label15->text(), QString::number(right));
    // Four ticks end the pause; until then the variants are disabled and the next question is not
    // open.
    tick(4);
    choose(3);
    level()->BitBtn1->click();
    QCOMPARE(lines(level()->Memo2), QStringList{QStringLiteral("Вы ответили неправильно.")});
    QCOMPARE(level()->game().score(), right + wrong);
    QCOMPARE(level()->Label15->text(), QString::number(right + wrong));
    // the variants stay visible but disabled during the pause
    QVERIFY(level()->RadioGroup1->isVisible());
    QVERIFY(!level()->RadioGroup1->isEnabled());
    // skipping never changes the score
    tick(4);
    level()->BitBtn2->click();
    QCOMPARE(level()->Label15->text(), QString::number(right + wrong));
}

// Pressing the answer button with nothing chosen adds a line each time and leaves the question
// open. Two ticks come first, so the bar at 2 afterwards shows that the presses neither reset the
// countdown nor moved it on.
void TstLevel1::hintLinesAppend()
{
    open(numbered(2));
    start(QStringLiteral("2"));
    tick(2);
    for (int i = 0; i < 3; ++i)
        level()->BitBtn1->click();
    const QString hint = QStringLiteral("Выбери один из вариантов!");
    QCOMPARE(lines(level()->Memo2), (QStringList{hint, hint, hint}));
    QVERIFY(!level()->game().questionClosed());
    QCOMPARE(level()->ProgressBar1->position(), 2);
    tick();
    QCOMPARE(level()->ProgressBar1->position(), 3); // the countdown runs on
    QCOMPARE(level()->Label15->text(), QStringLiteral("0"));
}

// The game ends here because the set count of 2 is reached while the bank still has a row. Unlike
// the end of the table, this end hides the question, the bar and the buttons and leaves the
// message.
void TstLevel1::finalMessage()
{
    open(numbered(3));
    start(QStringLiteral("2"), false, QStringLiteral("Сложнейшая"));
    choose(1);
    level()->BitBtn1->click();
    tick(4);
    choose(2);
    level()->BitBtn1->click();
    tick(4); // the third question would come: all asked
    // At "Сложнейшая" the right answer gives 5 + 20 = 25 and the wrong one takes 5, which makes
    // 20.
    QCOMPARE(lines(level()->Memo2), QStringList{QStringLiteral("Вы ответили на все вопросы! Ваш результат: 20 очков!")});
    QVERIFY(level()->Memo2->font().bold());
    QVERIFY(!level()->Timer1->isEnabled());
    QVERIFY(level()->Memo2->isVisible());
    QVERIFY(level()->Label14->isVisible());
    for (QWidget *w : QWidgetList{level()->BitBtn1, level()->BitBtn2, level()->DBMemo1, level()->Label9, level()->Label10,
                                  level()->Label12, level()->Label13, level()->Label15, level()->ProgressBar1,
                                  level()->RadioGroup1})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(level()->DBMemo1->toPlainText().isEmpty());
    QCOMPARE(level()->RadioGroup1->count(), 0);
    QCOMPARE(level()->ProgressBar1->position(), 0);
    // the bank is not changed
    OpenBank b(dbPath(), 1);
    QCOMPARE(b["table1"].recordCount(), 3);
}

// Each row fills at most one of the three result columns, since a count is met in one of three
// ways: a message, a conversion error or an immediate end of the game. An empty column means that
// nothing of that kind may appear.
void TstLevel1::countBox_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("memo");
    QTest::newRow("zero") << "0" << "Задайте количество вопросов больше \"0\"!" << "" << "";
    QTest::newRow("negative") << "-3" << "" << ""
                              << "Вы ответили на все вопросы! Ваш результат: 0 очков!";
    QTest::newRow("not a number") << "пять" << "" << "'пять' не является целым числом" << "";
    QTest::newRow("blank") << "" << "" << "'' не является целым числом" << "";
}

void TstLevel1::countBox()
{
    QFETCH(QString, count);
    QFETCH(QString, message);
    QFETCH(QString, error);
    QFETCH(QString, memo);
    open(numbered(3));
    start(count);
    // Whole lists are compared, so an extra message or error fails the row as surely as a missing
    // one.
    QCOMPARE(fake->messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(fake->errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(level()->Memo2->toPlainText(), memo);
    // only the negative count leaves the settings panel: the game ends at once
    QCOMPARE(level()->GroupBox1->isVisible(), memo.isEmpty());
    QVERIFY(!level()->Timer1->isEnabled());
    // With a count of -3 the game does start and counts one question before it finds the limit
    // passed; the refused counts leave it at 0.
    QCOMPARE(level()->game().askedCount(), memo.isEmpty() ? 0 : 1);
}

// A text that matches no difficulty exactly leaves the last matched one in force. The box may
// therefore show "сложная" while the game still uses index 1, set by "Сложная".
void TstLevel1::difficultyTypedTextChangesNothing()
{
    open(numbered(3, 30));
    level()->ComboBox1->setEditText(QStringLiteral("Сложная"));
    QCOMPARE(level()->game().difficultyIndex(), 1);
    level()->ComboBox1->setEditText(QStringLiteral("Очень сложная"));
    QCOMPARE(level()->game().difficultyIndex(), 1);
    level()->ComboBox1->setEditText(QStringLiteral("сложная")); // letter case counts
    QCOMPARE(level()->game().difficultyIndex(), 1);
    // start is not used here, because it would write "Средняя" into the difficulty box and undo
    // what is being tested.
    level()->Edit1->setText(QStringLiteral("3"));
    level()->CheckBox2->setChecked(false);
    level()->BitBtn3->click();
    // 30 - 5 = 25: the game really runs with the time of "Сложная", the last text that matched.
    QCOMPARE(level()->ProgressBar1->max(), 25);
}

// Opening the About box leaves the game running; coming back to the level after closing it is what
// throws the game away. The 5 points earned first make the return to 0 visible.
void TstLevel1::aboutBoxLosesTheGame()
{
    open(numbered(3));
    start(QStringLiteral("3"));
    choose(1);
    level()->BitBtn1->click();
    QCOMPARE(level()->Label15->text(), QStringLiteral("5"));
    level()->N6Click();
    QVERIFY(AboutBox->isVisible());
    // the platform settles focus: the screen for a moment, then the box
    emit qApp->focusWindowChanged(level()->windowHandle());
    emit qApp->focusWindowChanged(AboutBox->windowHandle());
    QVERIFY(level()->Timer1->isEnabled()); // the game runs on under the About box
    QCOMPARE(level()->game().askedCount(), 1);
    static_cast<TAboutBox *>(AboutBox)->BitBtn1->click();
    QVERIFY(level()->GroupBox1->isVisible());
    QVERIFY(!level()->Memo2->isVisible());
    QCOMPARE(level()->game().askedCount(), 0);
    QVERIFY(!level()->Timer1->isEnabled());
    QCOMPARE(level()->Label15->text(), QStringLiteral("0"));
    QCOMPARE(level()->game().score(), 0);
    start(QStringLiteral("3"));
    QCOMPARE(level()->game().currentQuestion(), 1);
    QCOMPARE(level()->Label15->text(), QStringLiteral("0"));
}

// A null focus window means that no window of this program has the focus. Coming back from there
// keeps question, bar and panel, unlike coming back from the About box.
void TstLevel1::otherApplicationKeepsTheGame()
{
    open(numbered(3));
    start(QStringLiteral("3"));
    tick(2);
    emit qApp->focusWindowChanged(nullptr);
    emit qApp->focusWindowChanged(level()->windowHandle());
    QCOMPARE(level()->game().askedCount(), 1);
    QCOMPARE(level()->ProgressBar1->position(), 2);
    QVERIFY(!level()->GroupBox1->isVisible());
}

// Hiding the screen does not stop the timer, so the game can move on unseen. It is activating the
// level again that drops it.
void TstLevel1::hiddenScreenPlaysOn()
{
    open(numbered(3, 10));
    start(QStringLiteral("5"));
    level()->N9Click(); // to a help page: this screen is hidden
    QVERIFY(!level()->isVisible());
    QVERIFY(level()->Timer1->isEnabled());
    // With a time of 10 the eleventh tick is the time-out, and four more end the pause, so
    // question 2 is open after 15.
    tick(11 + 4); // a time-out, the pause, the next question
    QCOMPARE(level()->game().askedCount(), 2);
    QCOMPARE(level()->game().currentQuestion(), 2);
    // coming back discards it
    static_cast<Screen *>(Form8)->N11Click();
    QCOMPARE(level()->game().askedCount(), 0);
    QVERIFY(level()->GroupBox1->isVisible());
}

// The number in "kind" tells the test how to spoil the bank: 0 a variant short, 1 a time too
// short, 2 no questions, 3 a single question. A single question is refused in random order, where
// the same one never comes twice running and so no next one could be drawn.
void TstLevel1::damagedBankRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("random");
    QTest::addColumn<QString>("says");
    QTest::newRow("variant kolv missing") << 0 << false << "у вопроса 3 строк 3, а должно быть 4";
    QTest::newRow("time too short") << 1 << false << "вопрос 2: время vrem = 9";
    QTest::newRow("no questions") << 2 << false << "нет ни одного вопроса";
    QTest::newRow("one question, random") << 3 << true << "только один вопрос";
}

// Whatever the damage, the outcome has to be the same: one message naming the cause, the settings
// panel still up, no question counted and no timer running.
void TstLevel1::damagedBankRefused()
{
    QFETCH(int, kind);
    QFETCH(bool, random);
    QFETCH(QString, says);
    QList<ChoiceQuestion> qs = numbered(kind == 2 ? 0 : kind == 3 ? 1 : 3);
    // Question 2 is the one spoiled, and the expected message names it. A time of 10, which other
    // tests use, is accepted.
    if (kind == 1)
        qs[1].vrem = 9;
    writeLevel1Bank(dbPath(), qs);
    // The rows are added one by one here, so that kolv can disagree with the variants stored. The
    // bank written above is removed first and a new one made in its place.
    if (kind == 0) { // question 3 says 4 variants but has 3
        QFile::remove(dbPath());
        bank::createBank(dbPath(), 1);
        // The bank is open just inside this block, so it is closed again before the level reads
        // the file.
        OpenBank b(dbPath(), 1);
        for (int k = 1; k <= 3; ++k) {
            addRow(b["table1"], {{"vopr", "?"}, {"kolv", k == 3 ? 4 : 3}, {"prav", 1}, {"och", 5}, {"vrem", 30}});
            for (int v = 1; v <= 3; ++v)
                addRow(b["table2"], {{"nomv", k}, {"nomotv", v}, {"var", "в"}});
        }
    }
    Form1->N11Click();
    start(QStringLiteral("5"), random);
    QCOMPARE(fake->messages.size(), 1);
    QVERIFY2(fake->messages.first().contains(says), qPrintable(fake->messages.first()));
    QVERIFY(level()->GroupBox1->isVisible());
    QCOMPARE(level()->game().askedCount(), 0);
    QVERIFY(!level()->Timer1->isEnabled());
    QVERIFY(fake->errors.isEmpty());
}

// The bank is damaged under a running game: the next question cannot be
// read, the game stops with the reason in the status memo, nothing is judged.
void TstLevel1::bankDamagedMidGame()
{
    // The damage is done to the bytes of the bank's file, so the test needs a store that really
    // lives in one.
    FILE_STORE_ONLY();
    open(numbered(3));
    start(QStringLiteral("3"));
    TForm2 *f = level();
    QVERIFY(f->BitBtn1->isEnabled());
    {
        // The block closes the file, and so flushes the new bytes, before the skip below makes the
        // game read it.
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray data = file.readAll();
        QVERIFY(data.size() > 4096);
        // An SQLite file keeps its page size in bytes 16 and 17, high byte first: 0x10 and 0x00
        // give 4096.
        const int pageSize = (uchar(data[16]) << 8) | uchar(data[17]);
        // The first page, with the file's header, is kept and the rest overwritten at the same
        // length. The file still looks like a database, and the damage shows when a later page is
        // read.
        data.replace(pageSize, data.size() - pageSize, QByteArray(data.size() - pageSize, '\x5a'));
        // SQLite may go on using the pages it has cached while this counter is unchanged, and the
        // game would then read the old, good rows.
        data[27] = char(data[27] + 1); // the change counter: other connections read the file anew
        file.seek(0);
        file.write(data);
    }
    f->BitBtn2->click(); // skip: the next question is read
    QVERIFY2(f->Memo2->toPlainText().contains(QStringLiteral("повреждён")), qPrintable(f->Memo2->toPlainText()));
    QVERIFY(!f->BitBtn1->isEnabled());
    QVERIFY(!f->BitBtn2->isEnabled());
    QVERIFY(!f->Timer1->isEnabled());
    QCOMPARE(f->Label15->text(), QStringLiteral("0"));
    QVERIFY(fake->errors.isEmpty());
}

// Alt+F4 mid-game: the window manager closes the screen; chosen again from
// the menu it shows the settings panel and a score of 0, not the old game.
void TstLevel1::closedByWindowManagerAbandons()
{
    open(numbered(3));
    start(QStringLiteral("3"));
    TForm2 *f = level();
    // Index 1 is the second variant, a wrong one, so the score stands at -5 when the window closes
    // and the 0 afterwards proves the reset.
    f->RadioGroup1->setItemIndex(1);
    f->BitBtn1->click();
    QVERIFY(!f->GroupBox1->isVisible());
    QVERIFY(f->close());
    QVERIFY(!f->isVisible());
    Form1->N11Click();
    QVERIFY(f->isVisible());
    QVERIFY(f->GroupBox1->isVisible());
    QCOMPARE(f->Label15->text(), QStringLiteral("0"));
    QVERIFY(!f->Timer1->isEnabled());
}

// Reading goes through the rows in table order and stops at the one whose nomotv equals kolv.
// Stored as 1, 3, 2 with kolv 3, it stops at the second row, so "в2" is not shown.
void TstLevel1::variantReading_data()
{
    QTest::addColumn<QList<int>>("stored"); // nomotv of the question's rows, in table order
    QTest::addColumn<int>("kolv");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("in order") << QList<int>{1, 2, 3, 4} << 4 << QStringList{"в1", "в2", "в3", "в4"};
    QTest::newRow("1, 3, 2") << QList<int>{1, 3, 2} << 3 << QStringList{"в1", "в3"};
    QTest::newRow("no row kolv") << QList<int>{1, 2} << 3 << QStringList();
}

void TstLevel1::variantReading()
{
    QFETCH(QList<int>, stored);
    QFETCH(int, kolv);
    QFETCH(QStringList, shown);
    const QString path = fake->folder() + QStringLiteral("v.sqlite");
    bank::createBank(path, 1);
    OpenBank b(path, 1);
    for (int n : stored)
        addRow(b["table2"], {{"nomv", 1}, {"nomotv", n}, {"var", QStringLiteral("в%1").arg(n)}});
    addRow(b["table1"], {{"nomv", 1}, {"vopr", "?"}, {"kolv", kolv}, {"prav", 1}, {"och", 5}, {"vrem", 30}});
    // An empty expected list stands for the case that must end in an error. QFAIL is reached if
    // readQuestion returns normally, and the text check makes sure the error is about the lacking
    // variant 3.
    if (shown.isEmpty()) {
        // the table ends before the row kolv: refused, not looped on
        try {
            bank::readQuestion(b, 1, bank::Reading::AsPlayed);
            QFAIL("no error");
        } catch (const toolkit::Error &e) {
            QVERIFY2(e.text().contains(QStringLiteral("нет варианта ответа номер 3")), qPrintable(e.text()));
        }
        return;
    }
    QCOMPARE(bank::readQuestion(b, 1, bank::Reading::AsPlayed).variants, shown);
}

// The panel's margin is a tenth of the screen's height, cut to whole pixels, on each side: for 768
// it is 76, which leaves 1024 - 2 x 76 = 872 by 768 - 2 x 76 = 616.
void TstLevel1::layout_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("memo");
    QTest::addColumn<int>("buttonWidth");
    QTest::addColumn<QRect>("panel");
    QTest::newRow("1024x768") << QSize(1024, 768) << QRect(153, 76, 794, 153) << 382 << QRect(76, 76, 872, 616);
    QTest::newRow("800x600") << QSize(800, 600) << QRect(120, 60, 620, 120) << 298 << QRect(60, 60, 680, 480);
}

void TstLevel1::layout()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, memo);
    QFETCH(int, buttonWidth);
    QFETCH(QRect, panel);
    // The screens were made for 1024x768 in init, so the size has to change before the level is
    // opened. The 800x600 row thus also shows that the layout is worked out again on opening.
    fake->setScreen(screen);
    open(numbered(3));
    TForm2 *f = level();
    QCOMPARE(f->GroupBox1->geometry(), panel);
    QCOMPARE(f->DBMemo1->geometry(), memo);
    QCOMPARE(f->BitBtn1->width(), buttonWidth);
    QCOMPARE(f->BitBtn2->width(), buttonWidth);
    const int h = screen.height();
    // Fractions are cut off, not rounded: for a height of 768 the gap is 15.36, so 15 pixels. The
    // expected values have to be cut in the same way or they differ by a pixel.
    QCOMPARE(f->BitBtn2->x(), f->BitBtn1->x() + buttonWidth + int((long double)h * 0.02L));
    // captions end t(0.01) left of the question text
    const int edge = memo.x() - int((long double)h * 0.01L);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge. At
    // 1024x768 the captions end at 153 - 7 = 146.
    for (QLabel *l : {f->Label9, f->Label10, f->Label14, f->Label12})
        QCOMPARE(l->geometry().right() + 1, edge);
    // the settings captions end at one edge left of the middle, the boxes start at one edge right of it
    QCOMPARE(f->Label1->geometry().right(), f->Label16->geometry().right());
    QCOMPARE(f->Label1->geometry().right(), f->CheckBox2->geometry().right());
    QCOMPARE(f->Edit1->x(), f->ComboBox1->x());
    QCOMPARE(f->Edit1->x(), f->CheckBox1->x());
    QVERIFY(f->Label1->geometry().right() < panel.width() / 2);
    QVERIFY(f->Edit1->x() > panel.width() / 2);
    const int m = int((long double)h * 0.05L);
    // The division comes first and drops its remainder: a panel height of 616 gives 616 / 16 = 38
    // and 38 x 11 = 418, whereas multiplying first would give 423.
    QCOMPARE(f->RichEdit1->geometry(), QRect(m, m, panel.width() - 2 * m, (panel.height() / 16) * 11));
}


// «Подсказка» on a question without a hint of its own greys one wrong
// variant, says so, and is off once one wrong variant is left; a right
// answer then gives half the points.
void TstLevel1::hintRulesOutAVariant()
{
    // The questions are worth 8 points, so that half of them, 4, is a whole number and differs
    // from the full score.
    open(numbered(2, 30, 8));
    start(QStringLiteral("2"));
    TForm2 *f = level();
    QVERIFY(f->hintButton->isVisible());
    QVERIFY(f->hintButton->isEnabled());
    f->hintButton->click();
    // Of three variants two are wrong. The hint takes the third and leaves the right one and one
    // wrong one, so there is still a choice to make.
    QVERIFY(!f->RadioGroup1->button(2)->isEnabled());
    QVERIFY(f->RadioGroup1->button(0)->isEnabled() && f->RadioGroup1->button(1)->isEnabled());
    QCOMPARE(lines(f->Memo2), QStringList{QStringLiteral("Подсказка: вариант «1-3» неверный, он убран.")});
    QVERIFY(!f->hintButton->isEnabled()); // never the last wrong one
    choose(1);
    f->BitBtn1->click();
    QCOMPARE(f->Label15->text(), QStringLiteral("4"));
    // the next question has all its variants again
    tick(4); // the pause's end
    QVERIFY(f->RadioGroup1->button(2)->isEnabled());
    QVERIFY(f->hintButton->isEnabled());
}

// The panel begins with the right variant's text. An explanation follows after a blank line;
// without one there is the first line alone, with no line breaks after it.
void TstLevel1::whyShowsTheExplanation_data()
{
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("panel");
    QTest::newRow("explained") << QStringLiteral("Первый вариант — первый.") << QStringLiteral("Правильный ответ: 1-1\n\nПервый вариант — первый.");
    QTest::newRow("a bank without explanations") << QString() << QStringLiteral("Правильный ответ: 1-1");
}

// After a wrong answer «Почему?» holds the pause, chooses the right variant
// and shows the explanation; «Дальше» goes on. Not pressed, the pause ends as before.
void TstLevel1::whyShowsTheExplanation()
{
    QFETCH(QString, explanation);
    QFETCH(QString, panel);
    QList<ChoiceQuestion> qs = numbered(3);
    // The loop takes references, so the text is written into the list that open stores, not into
    // copies.
    for (ChoiceQuestion &q : qs)
        q.explanation = explanation;
    open(qs);
    start(QStringLiteral("3"));
    TForm2 *f = level();
    choose(2);
    f->BitBtn1->click();
    QVERIFY(f->whyButton->isVisible());
    f->whyButton->click();
    QVERIFY(f->whyPanel->isVisible());
    QCOMPARE(f->whyText->toPlainText(), panel);
    // The wrong choice, index 1, has been replaced by the right variant at index 0.
    QCOMPARE(f->RadioGroup1->itemIndex(), 0);
    QVERIFY(!f->Timer1->isEnabled()); // the pause waits
    // This goes straight to question 2 without any ticks; tick would fail here, as the timer is
    // stopped.
    f->nextButton->click();
    QVERIFY(!f->whyPanel->isVisible());
    QVERIFY(f->DBMemo1->toPlainText().contains(QStringLiteral("Вопрос 2")));
    // not pressed: the pause ends by itself
    choose(2);
    f->BitBtn1->click();
    QVERIFY(f->whyButton->isVisible());
    tick(4); // the pause's end
    QVERIFY(!f->whyButton->isVisible());
    QVERIFY(f->DBMemo1->toPlainText().contains(QStringLiteral("Вопрос 3")));
}

// The main function may stand before the last test's definitions, because the class with its slots
// is already declared above.
QTEST_MAIN(TstLevel1)
// «Подбирать вопросы»: the questions by the chance the model gives this
// child, nearest the school's target first; off (at first), as before.
void TstLevel1::chooseQuestionsOrdersByChance_data()
{
    QTest::addColumn<QByteArray>("conf"); // the school's file; empty for none
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QList<int>>("asked");
    // chances: question 1 0.12, 2 0.75, 3 0.50, 4 0.90
    QTest::newRow("off: the bank's order") << QByteArray() << false << QList<int>{1, 2, 3, 4, 1};
    // The order follows the distance from the target. From 0.75 the distances are 0 for question
    // 2, 0.15 for 4, 0.25 for 3 and 0.63 for 1; the fifth question begins the round again.
    QTest::newRow("no target: 0.75") << QByteArray() << true << QList<int>{2, 4, 3, 1, 2};
    QTest::newRow("target 90 %") << QByteArray("target = 90 %\n") << true << QList<int>{4, 2, 3, 1, 4};
    // The target may be written as a fraction with a decimal comma as well as in per cent. From
    // 0.6 the distances are 0.10 for question 3, 0.15 for 2, 0.30 for 4 and 0.48 for 1.
    QTest::newRow("target 0,6") << QByteArray("target = 0,6\n") << true << QList<int>{3, 2, 4, 1, 3};
}

// Prepares the school's file and the stored ratings first, then ticks the box, opens the level
// again and notes which questions come up while skipping.
void TstLevel1::chooseQuestionsOrdersByChance()
{
    QFETCH(QByteArray, conf);
    QFETCH(bool, ticked);
    QFETCH(QList<int>, asked);
    const QString confFile = fake->folder() + QStringLiteral("school.conf");
    // For an empty text no file is made, though the variable below still names its path: this is
    // the case of a school that has set nothing.
    if (!conf.isEmpty()) {
        QFile f(confFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conf);
    }
    qputenv("MYSLEBOR_CONFIG", confFile.toUtf8());
    const QList<ChoiceQuestion> bank = numbered(4);
    // what the record has taught the model: this child in the middle of the scale
    {
        // The ratings have to be saved before the level is opened. The block also ends the use of
        // the results file before the screen needs it.
        game::Learner l;
        const QString me = toolkit::currentPlayer();
        l.setPlayerRatings(me, {{QString(), {0, 20}}, {QStringLiteral("choice"), {0, 20}}});
        // The player's rating is 0, so the chance is 1 / (1 + e^difficulty): 2 gives 0.12, -1.1
        // gives 0.75, 0 gives 0.50 and -2.2 gives 0.90.
        const QList<double> difficulty{2, -1.1, 0, -2.2};
        // A rating is filed under the level, the question's number from 1 and a fingerprint of its
        // text. The texts must therefore come from the same list that open writes, or the ratings
        // would not be found.
        for (int k = 0; k < 4; ++k)
            l.setQuestion(game::storedQuestion(1, k + 1, QString::fromLatin1(game::textFingerprint(bank[k].vopr))), {difficulty[k], 12});
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        record::Abilities(file).saveAll(l);
    }
    open(bank);
    QVERIFY(!level()->chooseBox->isChecked());
    QVERIFY(level()->chooseBox->isVisible());
    if (ticked)
        level()->chooseBox->click();
    // kept for this player over the next activation
    Form1->N11Click();
    QCOMPARE(level()->chooseBox->isChecked(), ticked);
    QCOMPARE(toolkit::playerChoice(QStringLiteral("chooseQuestions"), false), ticked);
    start(QStringLiteral("5"), ticked); // with the box ticked the order box does not count
    QList<int> seen{level()->game().currentQuestion()};
    // One question from the start and four skips give five, one more than the bank holds, so the
    // return to the first choice is seen too.
    for (int i = 1; i < 5; ++i) {
        level()->BitBtn2->click();
        seen << level()->game().currentQuestion();
    }
    QCOMPARE(seen, asked);
    QVERIFY(fake->errors.isEmpty());
    QVERIFY(fake->messages.isEmpty());
    // The environment belongs to the whole process, so the variable is removed again once the
    // checks are done.
    qunsetenv("MYSLEBOR_CONFIG");
}

#include "tst_level1.moc"
