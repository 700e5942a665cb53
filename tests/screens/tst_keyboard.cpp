// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bankfixture.h"
#include "support/testsupport.h"

#include "levels/tform2.h"
#include "levels/tform3.h"
#include "levels/tform4.h"
#include "levels/tform5.h"
#include "app/application.h"
#include "screen/forms.h"
#include "toolkit/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

// A child without a mouse: every level played by keys alone, from the
// question's first answer control to the verdict.
namespace {

// a key pressed where the keyboard is
void press(Qt::Key key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus is looked up again for each key, since the key before may have moved it. A failed
    // check in a helper like this one leaves just the helper: the failure is recorded and the
    // calling test runs on.
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the keyboard");
    QTest::keyClick(w, key, modifiers);
    Q_UNUSED(text);
}

void type(const QString &text)
{
    // Each character goes out as an unknown key that carries its text, so a letter such as "Л"
    // needs no key code. A control has to take the event's text, not its key, to receive it.
    for (const QChar c : text) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// "+" where the solution has its row, "-" elsewhere, row by row from the first answer cell
void fillByKeys(const QList<int> &solution)
{
    // solution[c - 1] is the row of the "+" in column c. With {2, 3, 1} the rows typed are "--+",
    // "+--" and "-+-". The grid's first answer cell has to be the current one when this starts.
    const int n = solution.size();
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            type(solution[c - 1] == r ? QStringLiteral("+") : QStringLiteral("-"));
            if (c < n)
                press(Qt::Key_Right);
        }
        // Down keeps the column, so Home is needed to get back to column 1 before the next row is
        // typed. After the last row the keyboard is still in the grid's last cell.
        if (r < n) {
            press(Qt::Key_Down);
            press(Qt::Key_Home);
        }
    }
}

// Each grid gets the same solution {2, 3, 1}, so fillByKeys({2, 3, 1}) answers whichever grid has
// the focus.
GridQuestion gridPuzzle(int grids)
{
    GridQuestion q{QStringLiteral("Задача"), {"Аня", "Оля", "Катя"}, {}, {}, 10, 60};
    for (int g = 0; g < grids; ++g) {
        q.rows << QStringList{QStringLiteral("р1"), QStringLiteral("р2"), QStringLiteral("р3")};
        q.solutions << QList<int>{2, 3, 1};
    }
    return q;
}

} // namespace

// QTest calls init before and cleanup after each test slot, so a test starts with fresh services
// and newly made screens. A test writes its bank first, opens the level from the main window,
// plays by keys and reads the widgets for the outcome.
class TstKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void level1ArrowsChooseAndEnterAnswers();
    void level2GridByKeys();
    void level3TabMovesToTheSecondGrid();
    void level4EveryKind();
    void gridKeys();
    void enterPressesTheFocusedButton();
    void escapeGoesBack();

private:
    // shows the screen, ticks off random order and the time, starts by Enter on the start button
    void startByKeys(QuizScreen *s, const char *count, const char *start);
    std::unique_ptr<FakeServices> fake;
};

// The fake services have to stand before the screens are made. Messages from showing the main
// window are dropped, so that a test begins with an empty list.
void TstKeyboard::init()
{
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    createScreens();
    Form1->showScreen();
    fake->messages.clear();
}

// The reverse of init: the screens go while the services they were made under still exist.
void TstKeyboard::cleanup()
{
    destroyScreens();
    fake.reset();
}

void TstKeyboard::startByKeys(QuizScreen *s, const char *count, const char *start)
{
    // QApplication::focusWidget gives null while no window of the program is active, so the keys
    // have to wait for the activation.
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    auto *countBox = s->findChild<QLineEdit *>(QString::fromLatin1(count));
    countBox->setFocus();
    // With the old count selected the typed 2 replaces it; without this the digit would be added
    // to the number already there.
    countBox->selectAll();
    type(QStringLiteral("2"));
    for (auto *box : s->findChildren<QCheckBox *>())
        box->setChecked(false); // fixed order, no countdown per question
    s->findChild<QPushButton *>(QString::fromLatin1(start))->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(s->game().phase(), game::Phase::Open);
}

void TstKeyboard::level1ArrowsChooseAndEnterAnswers()
{
    // The bank has to be written before N11Click opens the level. The right variant, 4, is counted
    // from 1, while itemIndex counts from 0, so the arrows below have to end on index 3.
    writeLevel1Bank(fake->folder() + QStringLiteral("db/db1.sqlite"),
                    {ChoiceQuestion{QStringLiteral("Лишнее?"), {"а", "б", "в", "г"}, 4, 5, 30},
                     ChoiceQuestion{QStringLiteral("Второй"), {"а", "б"}, 1, 5, 30}});
    Form1->N11Click();
    auto *l = static_cast<TForm2 *>(Form2);
    startByKeys(l, "Edit1", "BitBtn3");
    // the first variant has the keyboard; nothing is chosen yet
    QCOMPARE(QApplication::focusWidget(), l->RadioGroup1->button(0));
    QCOMPARE(l->RadioGroup1->itemIndex(), -1);
    press(Qt::Key_Down); // "б", below "а"
    QCOMPARE(l->RadioGroup1->itemIndex(), 1);
    press(Qt::Key_Right); // "г", the second column
    QCOMPARE(l->RadioGroup1->itemIndex(), 3);
    press(Qt::Key_Up);
    QCOMPARE(l->RadioGroup1->itemIndex(), 2);
    // From "в" Down goes back to "г", index 3 and so the right variant. Enter then answers from
    // the radio button itself, without a move to the answer button.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(l->Memo2->toPlainText(), QStringLiteral("Вы ответили правильно! Поздравляю!"));
    QCOMPARE(l->game().score(), 5);
}

void TstKeyboard::level2GridByKeys()
{
    writeGridBank(fake->folder() + QStringLiteral("db/db2.sqlite"), 2, {gridPuzzle(1), gridPuzzle(1)});
    Form1->N21Click();
    auto *l = static_cast<TForm3 *>(Form3);
    startByKeys(l, "Edit1", "BitBtn9");
    QCOMPARE(QApplication::focusWidget(), l->StringGrid1);
    fillByKeys({2, 3, 1});
    QCOMPARE(l->StringGrid1->cell(1, 2), QStringLiteral("+"));
    QCOMPARE(l->StringGrid1->cell(3, 3), QStringLiteral("-"));
    // Tab leaves the grid for the answer button, and Enter presses it
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), l->BitBtn6);
    press(Qt::Key_Return);
    QCOMPARE(l->Memo1->toPlainText(), QStringLiteral("Поздравляем! Вы ответили правильно!"));
}

// Tab in the first grid leads to the second, not to a button. Both grids have to be filled before
// Enter, since one question asks for both.
void TstKeyboard::level3TabMovesToTheSecondGrid()
{
    writeGridBank(fake->folder() + QStringLiteral("db/db3.sqlite"), 3, {gridPuzzle(2), gridPuzzle(2)});
    Form1->N31Click();
    auto *l = static_cast<TForm4 *>(Form4);
    startByKeys(l, "Edit1", "BitBtn9");
    QCOMPARE(QApplication::focusWidget(), l->StringGrid1);
    fillByKeys({2, 3, 1});
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), l->StringGrid2);
    fillByKeys({2, 3, 1});
    // The focus is still in the second grid here: Enter answers the question from inside a grid
    // too.
    press(Qt::Key_Return);
    QCOMPARE(l->Memo1->toPlainText(), QStringLiteral("Поздравляем! Вы ответили правильно! Следующий вопрос..."));
}

// One question of each kind, worth 5, 8 and 4 points, so the score shows after each answer what
// was counted: 5, then 5 + 8 = 13, then 13 + 4 = 17.
void TstKeyboard::level4EveryKind()
{
    MixedQuestion one{QStringLiteral("#one"), QStringLiteral("Выбери"), 5, {"а", "б", "в"}, 2, {}, {}, {}, {}};
    MixedQuestion table{QStringLiteral("#table"), QStringLiteral("Заполни"), 8, {}, 1, {"Заяц", "Белка", "Ёж"},
                        {"Грибы", "Морковка", "Орехи"}, {2, 3, 1}, {}};
    MixedQuestion text{QStringLiteral("#text"), QStringLiteral("Напиши"), 4, {}, 1, {}, {}, {}, QStringLiteral("Лук")};
    writeLevel4Bank(fake->folder() + QStringLiteral("db/db4.sqlite"), {one, table, text});
    Form1->N2Click();
    auto *l = static_cast<TForm5 *>(Form5);
    // The steps of startByKeys are done by hand here, because the count box is Edit2 on this
    // screen and three questions are wanted, where startByKeys types 2.
    l->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(l));
    l->Edit2->setText(QStringLiteral("3"));
    l->CheckBox1->setChecked(false);
    l->BitBtn1->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), l->RadioGroup1->button(0));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(l->game().score(), 5);
    // The next question is there right after Enter, without a timer tick in between, and its own
    // answer control has the focus.
    QCOMPARE(QApplication::focusWidget(), l->StringGrid1);
    fillByKeys({2, 3, 1});
    press(Qt::Key_Return);
    QCOMPARE(l->game().score(), 13);
    QCOMPARE(QApplication::focusWidget(), l->Edit1);
    type(QStringLiteral("Лук"));
    press(Qt::Key_Return); // answered once, not twice
    QCOMPARE(l->game().score(), 17);
    QCOMPARE(l->game().phase(), game::Phase::Ended);
    // the end panel's first button takes the keyboard: Enter plays again
    QCOMPARE(QApplication::focusWidget(), l->againButton);
    press(Qt::Key_Return);
    QVERIFY(l->GroupBox1->isVisible());
}

// The steps run in table order on one grid, so each starts from the cell and the content left by
// the step before. A step put in the middle changes what the later ones must expect.
void TstKeyboard::gridKeys()
{
    writeGridBank(fake->folder() + QStringLiteral("db/db2.sqlite"), 2, {gridPuzzle(1), gridPuzzle(1)});
    Form1->N21Click();
    auto *l = static_cast<TForm3 *>(Form3);
    startByKeys(l, "Edit1", "BitBtn9");
    LogicGrid *g = l->StringGrid1;
    struct Step {
        Qt::Key key;
        const char *text;
        int col, row;
        const char *cell; // the cell then
    };
    // Space takes an empty cell to "+", then "-", then empty again. At the edges the current cell
    // stays put: Right in column 3 and Down in row 3 do nothing.
    const Step steps[] = {
        {Qt::Key_Space, " ", 1, 1, "+"},      {Qt::Key_Space, " ", 1, 1, "-"},  {Qt::Key_Space, " ", 1, 1, ""},
        {Qt::Key_Left, "", 1, 1, ""},         {Qt::Key_Up, "", 1, 1, ""},       // the headings are never reached
        {Qt::Key_End, "", 3, 1, ""},          {Qt::Key_Right, "", 3, 1, ""},    {Qt::Key_Plus, "+", 3, 1, "+"},
        {Qt::Key_Delete, "", 3, 1, ""},       {Qt::Key_Minus, "-", 3, 1, "-"},  {Qt::Key_Backspace, "", 3, 1, ""},
        {Qt::Key_Down, "", 3, 2, ""},         {Qt::Key_Down, "", 3, 3, ""},     {Qt::Key_Down, "", 3, 3, ""},
        {Qt::Key_Home, "", 1, 3, ""},
    };
    for (const Step &s : steps) {
        QTest::keyClick(g, s.key, Qt::NoModifier);
        // Gives the key in hexadecimal and the cell reached, so that a failed content check can be
        // traced to its step.
        const QString where = QStringLiteral("key %1 -> %2.%3").arg(int(s.key), 0, 16).arg(g->col()).arg(g->row());
        QCOMPARE(g->col(), s.col);
        QCOMPARE(g->row(), s.row);
        QVERIFY2(g->cell(s.col, s.row) == QString::fromUtf8(s.cell), qPrintable(where));
    }
}

// The two questions are skipped, one with Return and one with the keypad's Enter, which Qt reports
// as a different key. The first skip brings question 2, the second ends the game.
void TstKeyboard::enterPressesTheFocusedButton()
{
    writeGridBank(fake->folder() + QStringLiteral("db/db2.sqlite"), 2, {gridPuzzle(1), gridPuzzle(1)});
    Form1->N21Click();
    auto *l = static_cast<TForm3 *>(Form3);
    startByKeys(l, "Edit1", "BitBtn9");
    l->BitBtn5->setFocus(); // "Перейти, не отвечая"
    press(Qt::Key_Return);
    QCOMPARE(l->game().askedCount(), 2);
    // A new question may take the focus for its grid, so the button has to get it again before the
    // next key.
    l->BitBtn5->setFocus();
    press(Qt::Key_Enter, QString(), Qt::KeypadModifier);
    QCOMPARE(l->game().phase(), game::Phase::Ended);
}

// Escape is pressed in the middle of a game, with a question open, and needs no confirming key
// after it.
void TstKeyboard::escapeGoesBack()
{
    writeGridBank(fake->folder() + QStringLiteral("db/db2.sqlite"), 2, {gridPuzzle(1), gridPuzzle(1)});
    Form1->N21Click();
    auto *l = static_cast<TForm3 *>(Form3);
    startByKeys(l, "Edit1", "BitBtn9");
    press(Qt::Key_Escape);
    QVERIFY(Form1->isVisible());
    QVERIFY(!l->isVisible());
}

// QTEST_MAIN supplies a main with a QApplication, which widgets need. The Q_OBJECT class is
// declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
