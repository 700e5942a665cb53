// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bankfixture.h"
#include "support/gridfixture.h"
#include "support/testsupport.h"

#include "levels/tform5.h"
#include "shell/aboutbox.h"
#include "app/application.h"
#include "screen/forms.h"
#include "toolkit/player.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <memory>

namespace {

// Form5 is read on every call instead of being cached, because init() builds the screens anew for
// each test and a kept pointer would outlive its screen. The cast is unchecked.
TForm5 *level() { return static_cast<TForm5 *>(Form5); }

// prav counts from 1 while RadioGroup1 counts from 0, so the default prav of 2 means «б» and a
// test answers correctly with setItemIndex(1).
MixedQuestion one(int och = 5, int prav = 2)
{
    MixedQuestion q;
    q.kind = QStringLiteral("#one");
    q.vopr = QStringLiteral("Выбери");
    q.och = och;
    q.variants = QStringList{"а", "б", "в"};
    q.prav = prav;
    return q;
}

// hint stays unset here. choiceAndTypedHints() relies on that for its last question and fills the
// field itself for the one before.
MixedQuestion text(const QString &answer, int och = 5)
{
    MixedQuestion q;
    q.kind = QStringLiteral("#text");
    q.vopr = QStringLiteral("Напиши");
    q.och = och;
    q.answer = answer;
    return q;
}

// rows 2, 3, 1 for columns 1, 2, 3
MixedQuestion table(int och = 8)
{
    MixedQuestion q;
    q.kind = QStringLiteral("#table");
    q.vopr = QStringLiteral("Заполни");
    q.och = och;
    q.columns = QStringList{"Заяц", "Белка", "Ёж"};
    q.rows = QStringList{"Грибы", "Морковка", "Орехи"};
    // Entry i names the row that takes the plus in column i + 1: Заяц goes with row 2 (Морковка),
    // Белка with row 3 (Орехи), Ёж with row 1 (Грибы).
    q.solution = QList<int>{2, 3, 1};
    return q;
}

// Memo1 carries verdicts, hints, the refusal of an incomplete table and the final message, so a
// test must read it before the next of these replaces the text.
QString memo() { return level()->Memo1->toPlainText(); }
// toInt() gives 0 for text that is not a number, so a blank label also passes as a zero score.
// Where that matters, compare Label5's text itself.
int score() { return level()->Label5->text().toInt(); }

} // namespace

// Qt Test runs the private slots as tests in the order of declaration. A slot ending in _data
// supplies the rows for the test of the same name.
class TstLevel4 : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and again before every data row, so rows cannot leak
    // settings or scores into each other.
    void init();
    void cleanup();
    void choiceAndTypedHints();

    void eachKindShowsItsArea();
    void typedAnswers_data();
    void typedAnswers();
    void enterSubmits();
    void oneEnterOneAnswer_data();
    void oneEnterOneAnswer();
    void forgivingTyped_data();
    void forgivingTyped();
    void forgivingKeptPerPlayer();
    void choiceAnswers_data();
    void choiceAnswers();
    void tableAnswers_data();
    void tableAnswers();
    void incompleteTableResubmitted();
    void verdictStaysUnderTheNextQuestion();
    void sharedCountdown_data();
    void sharedCountdown();
    void difficultyHoldsAcrossGames();
    void negativeScoreAndFinalMessage();
    void newGameStartsFromZero();
    void endPanelTellsTheGame();
    void unknownKind();
    void missingRowsRefused();
    void layout1024();

private:
    // These helpers are plain private methods, not slots, which keeps Qt Test from running them as
    // tests.
    void open(const QList<MixedQuestion> &qs);
    void start(const QString &count = QStringLiteral("10"));
    void tick(int n = 1);

    std::unique_ptr<FakeServices> fake;
};

void TstLevel4::init()
{
    // layout1024() depends on this size; its expected pixels hold only for a 1024 by 768 screen.
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    createScreens();
    Form1->showScreen();
    // Drops whatever was reported while the screens were being built, so a test that counts
    // messages, such as missingRowsRefused(), sees only its own.
    fake->messages.clear();
}

void TstLevel4::cleanup()
{
    // The screens go first, while the services they were built on still exist; fake is released
    // only after that.
    destroyScreens();
    fake.reset();
}

void TstLevel4::open(const QList<MixedQuestion> &qs)
{
    // The bank has to be on disk before N2Click() opens the level. Its folder belongs to this
    // test's FakeServices.
    writeLevel4Bank(fake->folder() + QStringLiteral("db/db4.sqlite"), qs);
    Form1->N2Click();
    // A failed QVERIFY here returns from open() only. The calling test carries on, though it is
    // already marked as failed.
    QVERIFY(level()->GroupBox1->isVisible());
}

void TstLevel4::start(const QString &count)
{
    // The default of 10 is more than the banks here hold. Tests that play through to the final
    // message pass an exact count, so that they know which answer is the last.
    level()->Edit2->setText(count);
    // With this box cleared the questions come in bank order, which the tests count on when they
    // pick the control to answer with.
    level()->CheckBox1->setChecked(false);
    level()->BitBtn1->click();
}

void TstLevel4::tick(int n)
{
    for (int i = 0; i < n; ++i) {
        // The handler is called directly, so no real time has to pass. Checking the timer before
        // each call makes a tick after the time-out a failure instead of a silent extra call.
        QVERIFY2(level()->Timer1->isEnabled(), "the timer is stopped");
        level()->Timer1Timer();
    }
}

void TstLevel4::eachKindShowsItsArea()
{
    // One question of each kind, in an order that makes each skip hide one answer area and show
    // another. All three areas are checked each time, so a leftover one is noticed.
    open({one(), table(), text(QStringLiteral("Лук"))});
    start();
    TForm5 *f = level();
    QVERIFY(f->Timer1->isEnabled());
    QVERIFY(f->RadioGroup1->isVisible() && !f->GroupBox2->isVisible() && !f->GroupBox3->isVisible());
    QCOMPARE(f->RadioGroup1->items(), (QStringList{"а", "б", "в"}));
    QCOMPARE(f->Label2->y(), f->RadioGroup1->y());
    // QRect::right() is x + width - 1, hence the + 1 to get the true edge. The caption ends 7
    // pixels before the question box.
    QCOMPARE(f->Label2->geometry().right() + 1, f->DBMemo1->x() - 7);
    f->BitBtn3->click();
    QVERIFY(f->GroupBox2->isVisible() && !f->RadioGroup1->isVisible() && !f->GroupBox3->isVisible());
    // Cells are addressed as column, then row. Column 0 and row 0 hold the headings, so answers
    // start at 1, which is why the solution lists count from 1 too.
    QCOMPARE(f->StringGrid1->cell(2, 0), QStringLiteral("Белка"));
    QCOMPARE(f->StringGrid1->cell(0, 3), QStringLiteral("Орехи"));
    QCOMPARE(f->Label2->y(), f->GroupBox2->y());
    f->BitBtn3->click();
    QVERIFY(f->GroupBox3->isVisible() && !f->RadioGroup1->isVisible() && !f->GroupBox2->isVisible());
    QCOMPARE(f->Label2->y(), f->GroupBox3->y());
    QCOMPARE(f->DBMemo1->toPlainText(), QStringLiteral("Напиши"));
    QCOMPARE(f->Label7->text(), QStringLiteral("Ответ на вопрос (первая буква первого слова должна быть заглавной):"));
    QVERIFY(f->Edit1->text().isEmpty());
}

void TstLevel4::typedAnswers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    // Qt Test turns these char literals into QString, as the column type requires. The rows run
    // with ForgivingBox unticked, where case and blanks must match exactly.
    QTest::newRow("exact") << "Лук" << true;
    QTest::newRow("small letter") << "лук" << false;
    QTest::newRow("capitals") << "ЛУК" << false;
    QTest::newRow("trailing blank") << "Лук " << false;
    QTest::newRow("leading blank") << " Лук" << false;
    QTest::newRow("empty") << "" << false;
}

void TstLevel4::typedAnswers()
{
    QFETCH(QString, typed);
    QFETCH(bool, right);
    // The second question is typed as well, so that the empty Edit1 checked below belongs to a
    // question that really uses it.
    open({text(QStringLiteral("Лук"), 6), text(QStringLiteral("7"))});
    start();
    level()->Edit1->setText(typed);
    level()->BitBtn2->click();
    QCOMPARE(memo(), right ? QStringLiteral("Вы ответили правильно!") : QStringLiteral("Вы ответили неправильно..."));
    // A wrong answer costs as much as a right one earns: with och 6 the score goes from 0 to 6 or
    // to -6.
    QCOMPARE(score(), right ? 6 : -6);
    // the next question at once, its box empty
    QCOMPARE(level()->game().currentQuestion(), 2);
    QVERIFY(level()->Edit1->text().isEmpty());
    QVERIFY(level()->BitBtn2->isEnabled());
}

void TstLevel4::enterSubmits()
{
    open({text(QStringLiteral("Лук")), text(QStringLiteral("7"))});
    start();
    level()->Edit1->setText(QStringLiteral("Лук"));
    QTest::keyClick(level()->Edit1, Qt::Key_Return);
    QCOMPARE(memo(), QStringLiteral("Вы ответили правильно!"));
    QCOMPARE(level()->game().currentQuestion(), 2);
}

void TstLevel4::oneEnterOneAnswer_data()
{
    QTest::addColumn<QString>("next"); // the kind of the question after the typed one
    QTest::newRow("a grid") << "#table";
    QTest::newRow("variants") << "#one";
    QTest::newRow("typed") << "#text";
}

void TstLevel4::oneEnterOneAnswer()
{
    QFETCH(QString, next);
    const MixedQuestion after = next == "#table" ? table(8) : next == "#one" ? one(3) : text(QStringLiteral("7"), 3);
    // The third question leaves room for a stray second submit to show: the game would then stand
    // at question 3, not at the final message.
    open({text(QStringLiteral("Лук"), 5), after, one()});
    level()->CheckBox1->setChecked(false);
    level()->Edit2->setText(QStringLiteral("3"));
    level()->BitBtn1->click();
    level()->Edit1->setText(QStringLiteral("Лук"));
    // The key press needs Edit1 to hold the focus as it would for a player, since submitting swaps
    // the answer area while the key is still being handled.
    level()->Edit1->setFocus();
    QTest::keyClick(level()->Edit1, Qt::Key_Return);
    QCOMPARE(memo(), QStringLiteral("Вы ответили правильно!"));
    // If the same Enter also answered the next question, the blank answer would count as wrong and
    // cost its points: 5 - 3 = 2 for the variants and typed rows. For the grid, the verdict in
    // Memo1 would be replaced.
    QCOMPARE(score(), 5);
    QCOMPARE(level()->game().currentQuestion(), 2);
    QVERIFY(level()->BitBtn2->isEnabled());
}

void TstLevel4::forgivingTyped_data()
{
    QTest::addColumn<bool>("forgiving");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::newRow("off: exact") << false << "Ёлка" << true;
    QTest::newRow("off: small letter") << false << "ёлка" << false;
    QTest::newRow("off: е for ё") << false << "Елка" << false;
    QTest::newRow("off: trailing blank") << false << "Ёлка " << false;
    QTest::newRow("on: small letter") << true << "ёлка" << true;
    // Two allowances at once: the small first letter and «е» in place of «ё».
    QTest::newRow("on: е for ё") << true << "елка" << true;
    QTest::newRow("on: blanks") << true << " Ёлка " << true;
    QTest::newRow("on: another word") << true << "Ель" << false;
    // Being forgiving does not extend to an empty box, which still loses the points.
    QTest::newRow("on: empty") << true << "" << false;
}

void TstLevel4::forgivingTyped()
{
    QFETCH(bool, forgiving);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    open({text(QStringLiteral("Ёлка"), 4), one()});
    QVERIFY(!level()->ForgivingBox->isChecked()); // off until the player ticks it
    QVERIFY(level()->ForgivingBox->isVisible());
    if (forgiving)
        level()->ForgivingBox->click();
    start();
    level()->Edit1->setText(typed);
    level()->BitBtn2->click();
    QCOMPARE(memo(), right ? QStringLiteral("Вы ответили правильно!") : QStringLiteral("Вы ответили неправильно..."));
    QCOMPARE(score(), right ? 4 : -4);
}

void TstLevel4::forgivingKeptPerPlayer()
{
    open({text(QStringLiteral("Ёлка"), 4), one()});
    // click() is used instead of setChecked() because it also emits clicked(), as a player's own
    // click does.
    level()->ForgivingBox->click();
    QVERIFY(level()->ForgivingBox->isChecked());
    Form1->showScreen();
    Form1->N2Click(); // shown again: the player's choice holds
    QVERIFY(level()->ForgivingBox->isChecked());
    start();
    level()->Edit1->setText(QStringLiteral("ёлка"));
    level()->BitBtn2->click();
    QCOMPARE(score(), 4);
    // The player is changed before the level is shown again, because the box is expected to take
    // that player's setting at that point.
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Вторая Катя")));
    Form1->showScreen();
    Form1->N2Click(); // another player: off
    QVERIFY(!level()->ForgivingBox->isChecked());
    start();
    level()->Edit1->setText(QStringLiteral("ёлка"));
    level()->BitBtn2->click();
    // The same «ёлка» that earned 4 now loses 4. It also shows that the new game began at zero: a
    // score carried over would give 4 - 4 = 0.
    QCOMPARE(score(), -4);
}

void TstLevel4::choiceAnswers_data()
{
    QTest::addColumn<int>("chosen"); // from 0; -1 none
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << 1 << true;
    QTest::newRow("wrong") << 2 << false;
    // Submitting with nothing chosen is accepted and judged as wrong, unlike an incomplete table,
    // which is handed back.
    QTest::newRow("nothing chosen") << -1 << false;
}

void TstLevel4::choiceAnswers()
{
    QFETCH(int, chosen);
    QFETCH(bool, right);
    open({one(7, 2), one()});
    start();
    level()->RadioGroup1->setItemIndex(chosen);
    level()->BitBtn2->click();
    QCOMPARE(memo(), right ? QStringLiteral("Вы ответили правильно!") : QStringLiteral("Вы ответили неправильно..."));
    QCOMPARE(score(), right ? 7 : -7);
    // The next question also has variants, so this shows that the old choice is not carried over
    // into it.
    QCOMPARE(level()->RadioGroup1->itemIndex(), -1);
}

void TstLevel4::tableAnswers_data()
{
    // One row number per column, in the same form as solution; 0 means that the column gets no
    // plus.
    QTest::addColumn<QList<int>>("plusRows");
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << QList<int>{2, 3, 1} << true;
    QTest::newRow("wrong") << QList<int>{1, 2, 3} << false;
    // Expected to be right: a column without a plus is not held against the player. Its cells must
    // still be filled, otherwise the table would be refused as incomplete.
    QTest::newRow("a column without +") << QList<int>{2, 0, 1} << true;
}

void TstLevel4::tableAnswers()
{
    QFETCH(QList<int>, plusRows);
    QFETCH(bool, right);
    open({table(8), table(8)});
    start();
    mark(level()->StringGrid1, plusRows);
    level()->BitBtn2->click();
    QCOMPARE(memo(), right ? QStringLiteral("Вы ответили правильно!") : QStringLiteral("Вы ответили неправильно..."));
    QCOMPARE(score(), right ? 8 : -8);
    QCOMPARE(level()->game().currentQuestion(), 2);
    // the second question reads its own solution records
    mark(level()->StringGrid1, {2, 3, 1});
    level()->BitBtn2->click();
    // The second table is always solved correctly, so the total is 8 + 8 = 16 after a right first
    // answer and -8 + 8 = 0 after a wrong one.
    QCOMPARE(score(), (right ? 8 : -8) + 8);
}

void TstLevel4::incompleteTableResubmitted()
{
    open({table(8), one()});
    start();
    LogicGrid *g = level()->StringGrid1;
    mark(g, {2, 3, 1});
    // In column 3 the plus sits in row 1, so cell (3, 3) holds a minus. Clearing it leaves the
    // three pluses correct and makes the table merely incomplete.
    g->selectCell(3, 3);
    g->clearCell();
    level()->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Таблица заполнена не полностью!"));
    // An incomplete table is neither scored nor passed over: the score, the question and the grid
    // all stay.
    QCOMPARE(score(), 0);
    QCOMPARE(level()->game().currentQuestion(), 1);
    QVERIFY(level()->GroupBox2->isVisible());
    // The cleared cell is still selected, so this fills it again. The right verdict that follows
    // shows that the other marks survived the refusal.
    g->minus();
    level()->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Вы ответили правильно!"));
    QCOMPARE(score(), 8);
    QCOMPARE(level()->game().currentQuestion(), 2);
}

void TstLevel4::verdictStaysUnderTheNextQuestion()
{
    // Three questions are needed: one to answer, one to skip, and one that stays on screen so that
    // no final message replaces the verdict.
    open({one(), one(), one()});
    start();
    level()->RadioGroup1->setItemIndex(1);
    level()->BitBtn2->click();
    QCOMPARE(level()->game().currentQuestion(), 2);
    QCOMPARE(memo(), QStringLiteral("Вы ответили правильно!"));
    level()->BitBtn3->click(); // a skip leaves it too
    QCOMPARE(level()->game().currentQuestion(), 3);
    QCOMPARE(memo(), QStringLiteral("Вы ответили правильно!"));
}

void TstLevel4::sharedCountdown_data()
{
    QTest::addColumn<QString>("difficulty"); // empty: the box never touched
    QTest::addColumn<int>("timeOutTick");
    // The time runs out on the tick after the allotted ones: 180 ticks pass and the 181st ends the
    // game.
    QTest::newRow("untouched: «Средняя» as the box shows") << "" << 181;
    QTest::newRow("Средняя") << "Средняя" << 181;
    QTest::newRow("Сложнейшая") << "Сложнейшая" << 121;
    QTest::newRow("Легчайшая") << "Легчайшая" << 241;
}

void TstLevel4::sharedCountdown()
{
    QFETCH(QString, difficulty);
    QFETCH(int, timeOutTick);
    open({one(), one(5, 1), one()});
    if (!difficulty.isEmpty()) {
        // Goes through another difficulty first, so that choosing «Средняя» is a real change even
        // though the box already shows it.
        level()->ComboBox1->setEditText(QStringLiteral("Сложная"));
        level()->ComboBox1->setEditText(difficulty);
    }
    start();
    tick(10);
    // answering moves on without touching the countdown
    level()->RadioGroup1->setItemIndex(0);
    level()->BitBtn2->click();
    // Still 10 after the answer: the countdown belongs to the whole game. One that restarted with
    // each question would show 0.
    QCOMPARE(level()->ProgressBar1->position(), 10);
    // Stops one tick short of the end. For 181 that is 10 + 170 = 180 ticks, with the buttons
    // still enabled.
    tick(timeOutTick - 11);
    QVERIFY(level()->BitBtn2->isEnabled());
    tick(); // the time-out tick
    QVERIFY(!level()->Timer1->isEnabled());
    QCOMPARE(memo(), QStringLiteral("Время вышло...  Ваш результат -5 очков!"));
    for (QWidget *w : QWidgetList{level()->BitBtn2, level()->BitBtn3, level()->BitBtn4, level()->BitBtn9, level()->Edit1,
                                  level()->RadioGroup1})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(level()->DBMemo1->isVisible()); // the question stays
}

void TstLevel4::difficultyHoldsAcrossGames()
{
    open({one(), one()});
    level()->ComboBox1->setEditText(QStringLiteral("Лёгкая"));
    QCOMPARE(level()->ProgressBar1->max(), 210);
    level()->ComboBox1->setEditText(QStringLiteral("лёгкая!")); // matches no item: nothing changes
    QCOMPARE(level()->ProgressBar1->max(), 210);
    start();
    level()->N9Click();
    static_cast<Screen *>(Form8)->N2Click();
    start();
    // start() does not touch ComboBox1, so 210 here can only come from the earlier choice, while
    // the position has gone back to 0.
    QCOMPARE(level()->ProgressBar1->max(), 210);
    QCOMPARE(level()->ProgressBar1->position(), 0);
    // the difficulty never changes the score here
    level()->RadioGroup1->setItemIndex(1);
    level()->BitBtn2->click();
    QCOMPARE(score(), 5);
}

void TstLevel4::negativeScoreAndFinalMessage()
{
    open({one(5, 2), text(QStringLiteral("Да"), 4)});
    start(QStringLiteral("2"));
    level()->RadioGroup1->setItemIndex(0);
    level()->BitBtn2->click();
    level()->Edit1->setText(QStringLiteral("Нет"));
    level()->BitBtn2->click();
    // Both answers are wrong, so the score is -5 - 4 = -9. The total is not held at zero.
    QCOMPARE(memo(), QStringLiteral("Вы ответили на все вопросы! Ваш результат -9 очков!"));
    QCOMPARE(level()->Label5->text(), QStringLiteral("-9"));
    QVERIFY(level()->Memo1->font().bold());
    QVERIFY(!level()->Timer1->isEnabled());
    QVERIFY(level()->Memo1->isVisible() && level()->Label3->isVisible());
    // Label5 is hidden at the end, so the final message is where the player reads the score; the
    // label's text is still kept up to date.
    for (QWidget *w : QWidgetList{level()->DBMemo1, level()->RadioGroup1, level()->GroupBox2, level()->GroupBox3, level()->BitBtn2,
                                  level()->ProgressBar1, level()->Label1, level()->Label2, level()->Label5})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(!level()->GroupBox1->isVisible());
}

void TstLevel4::newGameStartsFromZero()
{
    open({one(), one()});
    start(QStringLiteral("1"));
    level()->RadioGroup1->setItemIndex(1);
    level()->BitBtn2->click();
    QVERIFY(memo().startsWith(QStringLiteral("Вы ответили на все вопросы!")));
    level()->N6Click();
    // Emitted by hand to stand for the window system giving the focus to AboutBox, so the test
    // does not depend on real window activation.
    emit qApp->focusWindowChanged(AboutBox->windowHandle());
    static_cast<TAboutBox *>(AboutBox)->BitBtn1->click();
    QVERIFY(level()->GroupBox1->isVisible());
    // Compares the text rather than score(), which would also give 0 for an empty label.
    QCOMPARE(level()->Label5->text(), QStringLiteral("0"));
    QVERIFY(memo().isEmpty());
    start(QStringLiteral("1"));
    QVERIFY(memo().isEmpty());
    QCOMPARE(score(), 0);
}

void TstLevel4::endPanelTellsTheGame()
{
    // The game is planned as right, skipped, wrong: 5 + 0 - 3 = 2. In the third question prav is
    // 1, so index 1 is a wrong choice there.
    open({one(5, 2), text(QStringLiteral("Замок"), 4), one(3, 1)});
    start(QStringLiteral("3"));
    TForm5 *f = level();
    QVERIFY(!f->endPanel->isVisible());
    QCOMPARE(f->counterLabel->text(), QStringLiteral("Вопрос 1 из 3"));
    QCOMPARE(f->counterLabel->accessibleName(), QStringLiteral("Вопрос 1 из 3")); // a screen reader says the value
    f->RadioGroup1->setItemIndex(1);
    f->BitBtn2->click();
    QCOMPARE(f->counterLabel->text(), QStringLiteral("Вопрос 2 из 3"));
    QCOMPARE(f->counterLabel->accessibleName(), QStringLiteral("Вопрос 2 из 3"));
    QCOMPARE(f->Label5->accessibleName(), QStringLiteral("Очки: 5")); // a screen reader says the score
    QCOMPARE(f->ProgressBar1->accessibleName(), QStringLiteral("Прошло времени")); // the bar fills as time passes
    f->BitBtn3->click(); // skipped
    // the last answer: "замок" in lower case
    QCOMPARE(f->counterLabel->text(), QStringLiteral("Вопрос 3 из 3"));
    f->RadioGroup1->setItemIndex(1);
    f->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Вы ответили на все вопросы! Ваш результат 2 очков!"));
    QVERIFY(f->endPanel->isVisible());
    QVERIFY(!f->counterLabel->isVisible());
    const QString figures = f->endFigures->text();
    // The text is split and whole lines are compared, so «Очки: 2» cannot be satisfied by a longer
    // number such as 25.
    for (const QString &line : {QStringLiteral("Последний ответ: неправильно."), QStringLiteral("Правильных ответов: 1"),
                                QStringLiteral("Неправильных ответов: 1"), QStringLiteral("Пропущено: 1"),
                                QStringLiteral("Время вышло: 0"), QStringLiteral("Очки: 2")})
        QVERIFY2(figures.split(QLatin1Char('\n')).contains(line), qPrintable(figures));
    QCOMPARE(f->endFigures->accessibleName(), figures); // read as the child sees them
    QCOMPARE(f->endTitle->text(), QStringLiteral("Игра окончена.")); // one of three right: no congratulations
    // the one mistake was the game's third question, and the review says so
    QVERIFY(f->reviewButton->isVisible());
    f->reviewButton->click();
    const QString review = f->reviewText->toPlainText();
    // The review uses the question's number in the game, not a count of mistakes: the only mistake
    // is headed 3, and the question answered correctly is left out.
    QVERIFY2(review.startsWith(QStringLiteral("Вопрос 3:\n")) && !review.contains(QStringLiteral("Вопрос 1:")), qPrintable(review));
    f->reviewCloseButton->click();
    // "Играть ещё": the settings panel, as the menu would show it
    f->againButton->click();
    QVERIFY(f->GroupBox1->isVisible());
    QVERIFY(!f->endPanel->isVisible());
    QCOMPARE(f->game().phase(), game::Phase::Settings);
    QCOMPARE(score(), 0);
    // all right: congratulations; the game's countdown running out ends it too
    start(QStringLiteral("2"));
    f->RadioGroup1->setItemIndex(1);
    f->BitBtn2->click();
    f->Edit1->setText(QStringLiteral("Замок"));
    f->BitBtn2->click();
    QCOMPARE(f->endTitle->text(), QStringLiteral("Поздравляем! Игра окончена."));
    QVERIFY(f->endFigures->text().contains(QStringLiteral("Последний ответ: правильно.")));
    // "В меню": the main window
    f->menuButton->click();
    QVERIFY(Form1->isVisible());
    QVERIFY(!f->isVisible());
}

void TstLevel4::unknownKind()
{
    MixedQuestion odd;
    odd.kind = QStringLiteral("#ONE"); // letter case counts
    odd.vopr = QStringLiteral("Странный");
    open({one(), odd, one()});
    start();
    level()->BitBtn3->click();
    QCOMPARE(level()->game().currentQuestion(), 2);
    QCOMPARE(level()->DBMemo1->toPlainText(), QStringLiteral("Странный"));
    // The kind matches no answer area, so submitting changes nothing: no verdict, no points lost,
    // same question. Skipping is the way past it.
    level()->BitBtn2->click(); // nothing to judge
    QVERIFY(memo().isEmpty());
    QCOMPARE(level()->game().currentQuestion(), 2);
    QCOMPARE(score(), 0);
    level()->BitBtn3->click(); // the player goes on
    QCOMPARE(level()->game().currentQuestion(), 3);
    // An unknown kind is let through quietly, in contrast to missing answer rows, which
    // missingRowsRefused() expects to be reported.
    QVERIFY(fake->messages.isEmpty());
}

void TstLevel4::missingRowsRefused()
{
    // open() is not used here because it shows the level straight after writing, and the bank has
    // to be altered in between.
    const QString path = fake->folder() + QStringLiteral("db/db4.sqlite");
    writeLevel4Bank(path, {one(), text(QStringLiteral("Да"))});
    {
        // The inner block ends the life of b before the level opens the same file.
        OpenBank b(path, 4);
        addRow(b["table1"], {{"nomv", 3}, {"vopr", "?"}, {"kind", "#text"}, {"kol", 0}, {"och", 5}}); // no otvtext row
    }
    Form1->N2Click();
    start();
    // The first two questions are complete, yet the game does not start at all: one message names
    // the table that lacks a row, and the settings panel stays.
    QCOMPARE(fake->messages.size(), 1);
    QVERIFY2(fake->messages.first().contains(QStringLiteral("otvtext")), qPrintable(fake->messages.first()));
    QVERIFY(level()->GroupBox1->isVisible());
    QVERIFY(!level()->Timer1->isEnabled());
}

void TstLevel4::layout1024()
{
    open({table()});
    TForm5 *f = level();
    // The panel is centred with equal margins: 76 + 872 + 76 = 1024 across and 76 + 616 + 76 = 768
    // down.
    QCOMPARE(f->GroupBox1->geometry(), QRect(76, 76, 872, 616));
    start();
    QCOMPARE(f->DBMemo1->geometry(), QRect(153, 76, 794, 115));
    QCOMPARE(f->GroupBox2->y(), 207);
    QCOMPARE(f->GroupBox2->height(), 230);
    // Geometry is relative to the parent widget, so these figures are measured inside GroupBox2,
    // not on the screen.
    QCOMPARE(f->StringGrid1->geometry(), QRect(7, 11, 780, 153));
    QCOMPARE(f->BitBtn4->width(), 115);
    QCOMPARE(f->BitBtn5->width(), 115);
    QCOMPARE(f->BitBtn6->width(), 230);
    QCOMPARE(f->BitBtn7->width(), 230);
    QCOMPARE(f->BitBtn5->x() - (f->BitBtn4->x() + f->BitBtn4->width()), 30);
    QCOMPARE(f->BitBtn7->x() - (f->BitBtn6->x() + f->BitBtn6->width()), 30);
    // RadioGroup1 and GroupBox3 are hidden during a table question, but a hidden widget keeps its
    // geometry and can still be measured.
    QCOMPARE(f->RadioGroup1->y(), 230);
    QCOMPARE(f->RadioGroup1->height(), 192);
    QCOMPARE(f->GroupBox3->y(), 245);
    QCOMPARE(f->GroupBox3->height(), 153);
    QCOMPARE(f->BitBtn2->geometry(), QRect(153, 599, 382, 25));
    // The left button ends at 153 + 382 = 535, and the same gap of 30 as between the grid buttons
    // gives 565.
    QCOMPARE(f->BitBtn3->x(), 565);
    QCOMPARE(f->Edit1->geometry(), QRect(72, 72, 353, 21));
    // the settings panel: captions end where the boxes begin, less the gap
    QCOMPARE(f->Edit2->x(), (872 + 38) / 2);
    QCOMPARE(f->ComboBox1->geometry().right(), f->Label9->geometry().right());
    QCOMPARE(f->Label8->geometry().right() + 1, f->ComboBox1->x() - 15);
}

// «Подсказка» on a choose-one question greys a wrong variant; on a typed
// question it gives the question's hint; without one it is off.
void TstLevel4::choiceAndTypedHints()
{
    MixedQuestion hinted = text(QStringLiteral("Да"));
    hinted.hint = QStringLiteral("Подумай о кошках.");
    open({one(8, 2), hinted, text(QStringLiteral("Нет"))});
    start(QStringLiteral("3"));
    TForm5 *f = level();
    QVERIFY(f->hintButton->isEnabled());
    f->hintButton->click();
    // button() counts from 0, so this is «в». The right variant «б» at index 1 must stay
    // available.
    QVERIFY(!f->RadioGroup1->button(2)->isEnabled());
    QCOMPARE(memo(), QStringLiteral("Подсказка: вариант «в» неверный, он убран."));
    QVERIFY(!f->hintButton->isEnabled());
    f->RadioGroup1->setItemIndex(1);
    f->BitBtn2->click();
    // A right answer after a hint earns half: 8 / 2 = 4.
    QCOMPARE(f->Label5->text(), QStringLiteral("4"));
    QVERIFY(f->hintButton->isEnabled()); // the typed question's own hint
    f->hintButton->click();
    QCOMPARE(memo(), QStringLiteral("Подсказка: Подумай о кошках."));
    f->Edit1->setText(QStringLiteral("Да"));
    f->BitBtn2->click();
    // The typed question is worth 5, and half of it is rounded down to 2, so the total is 4 + 2 =
    // 6.
    QCOMPARE(f->Label5->text(), QStringLiteral("6"));
    QVERIFY(!f->hintButton->isEnabled()); // nothing to tell
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstLevel4)
#include "tst_level4.moc"
