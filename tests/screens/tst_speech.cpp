// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud through the speech seam: texts prepared for a voice, what
// each screen sends to it and when it stops, the player's «Читать вслух»,
// and the program without a speech engine.
#include "support/testsupport.h"

#include "app/application.h"
#include "levels/quizscreen.h"
#include "levels/tform11.h"
#include "screen/logicgrid.h"
#include "screen/forms.h"
#include "shell/aboutbox.h"
#include "shell/helppage.h"
#include "toolkit/player.h"
#include "toolkit/richview.h"
#include "toolkit/services.h"
#include "toolkit/speech.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QuizScreen *screenOf(int level)
{
    Screen *screens[] = {Form2, Form3, Form4, Form5};
    return static_cast<QuizScreen *>(screens[level - 1]);
}

template<typename W>
W *child(QWidget *parent, const char *name)
{
    return parent->findChild<W *>(QString::fromLatin1(name));
}

// a game of `count` questions in the bank's order, started from the settings
void start(QuizScreen *s, int count)
{
    s->showScreen();
    const int level = s->game().rules().level;
    child<QLineEdit>(s, level == 4 ? "Edit2" : "Edit1")->setText(QString::number(count));
    child<QCheckBox>(s, level == 4 ? "CheckBox1" : "CheckBox2")->setChecked(false);
    child<QPushButton>(s, level == 1 ? "BitBtn3" : level == 4 ? "BitBtn1" : "BitBtn9")->click();
}

// what the game put on screen, read as the speaker reads it
QString questionSpoken(const game::Question &q)
{
    QStringList parts{q.text};
    if (q.kind == game::AnswerKind::Choice)
        parts << toolkit::variantsSpoken(q.variants);
    return toolkit::speechText(parts.join(QLatin1Char('\n')));
}

} // namespace

class TstSpeech : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void textsPreparedForSpeech_data();
    void textsPreparedForSpeech();
    void variantsNamed();

    void speakerReadsTheQuestion_data();
    void speakerReadsTheQuestion();
    void answeringAndLeavingStop();
    void readAloudReadsByItself();
    void readAloudKeptPerPlayer();
    void nothingSaidUnasked();
    void withoutAnEngine();
    void engineLostWhilePlaying();
    void helpAndAboutRead();
    void trainingReadsTheStory();

private:
    std::unique_ptr<FakeServices> fake;
};

void TstSpeech::init()
{
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
}

void TstSpeech::cleanup()
{
    if (Form1)
        destroyScreens();
    fake.reset();
}

void TstSpeech::textsPreparedForSpeech_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("first table") << "1-я таблица заполнена не полностью!" << "первая таблица заполнена не полностью!";
    QTest::newRow("second table") << "2-я таблица заполнена не полностью!" << "вторая таблица заполнена не полностью!";
    QTest::newRow("a size") << "Таблица 5 x 5" << "Таблица пять на пять.";
    QTest::newRow("a size, Russian х") << "Размер 4х4" << "Размер четыре на четыре.";
    QTest::newRow("a product") << "Сколько будет 6 × 7?" << "Сколько будет шесть умножить на семь?";
    QTest::newRow("plus") << "ставим «+» в клетку «Аня — Яблоко»" << "ставим плюс в клетку «Аня — Яблоко».";
    QTest::newRow("minus") << "ставим «-» в клетки" << "ставим минус в клетки.";
    QTest::newRow("prepositional") << "живёт на 3-м этаже" << "живёт на третьем этаже.";
    QTest::newRow("masculine") << "2-й этаж" << "второй этаж.";
    QTest::newRow("soft") << "3-й этаж, 3-я квартира" << "третий этаж, третья квартира.";
    QTest::newRow("genitive") << "после 10-го" << "после десятого.";
    QTest::newRow("dative") << "к 7-му дому" << "к седьмому дому.";
    QTest::newRow("a teen") << "13-й" << "тринадцатый.";
    QTest::newRow("tens and a unit") << "28-е число" << "двадцать восьмое число.";
    QTest::newRow("round tens") << "на 40-м километре, 20-я страница" << "на сороковом километре, двадцатая страница.";
    QTest::newRow("a hundredth") << "100-й день" << "сотый день.";
    QTest::newRow("beyond the words kept") << "101-й" << "101-й.";
    QTest::newRow("a sum") << "Что больше: 3 + 4 или 2 × 3?" << "Что больше: 3 плюс 4 или два умножить на три?";
    QTest::newRow("a difference and equals") << "9 - 4 = ?" << "9 минус 4 равно ?";
    QTest::newRow("the minus sign") << "10−3" << "10 минус 3.";
    QTest::newRow("a division") << "12 : 4 = 3" << "12 разделить на 4 равно 3.";
    QTest::newRow("a hyphen is no minus") << "5-7 лет" << "5-7 лет.";
    QTest::newRow("degrees") << "Угол 45°, 1°, 22°, 12°" << "Угол 45 градусов, 1 градус, 22 градуса, 12 градусов.";
    QTest::newRow("a time is no division") << "в 10:30" << "в 10:30.";
    QTest::newRow("number sign") << "вопрос № 5" << "вопрос номер 5.";
    QTest::newRow("lines as pauses") << "Какое слово лишнее?\r\nЯблоко\r\n\r\nГруша" << "Какое слово лишнее? Яблоко. Груша.";
    QTest::newRow("numbers left to the voice") << "Продолжи ряд: 2, 4, 6, 8, …" << "Продолжи ряд: 2, 4, 6, 8, …";
}

void TstSpeech::textsPreparedForSpeech()
{
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    QCOMPARE(toolkit::speechText(text), spoken);
}

void TstSpeech::variantsNamed()
{
    QCOMPARE(toolkit::variantsSpoken({QStringLiteral("Кот"), QStringLiteral("Пёс"), QStringLiteral("Ёж")}),
             (QStringList{"Первый вариант: Кот", "Второй вариант: Пёс", "Третий вариант: Ёж"}));
    QCOMPARE(toolkit::variantsSpoken(QStringList(9, QStringLiteral("х"))).last(), QStringLiteral("Вариант 9: х"));
}

void TstSpeech::speakerReadsTheQuestion_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("Level 1: the question, then each variant") << 1;
    QTest::newRow("Level 2: the story") << 2;
    QTest::newRow("Level 3: the story") << 3;
    QTest::newRow("Прозорлин") << 4;
}

// The speaker (or F3) reads what is on screen; pressed again it stops.
void TstSpeech::speakerReadsTheQuestion()
{
    QFETCH(int, level);
    createScreens();
    Form1->showScreen();
    QuizScreen *s = screenOf(level);
    start(s, 3);
    QVERIFY(s->speakButton->isVisible());
    QVERIFY(s->speakButton->geometry().right() < s->DBMemo1->x()); // in the captions' column
    s->speakButton->click();
    QCOMPARE(fake->voice.said, QStringList{questionSpoken(s->game().question())});
    if (level == 1)
        QVERIFY2(fake->voice.said.first().contains(QStringLiteral("Первый вариант: ")), qPrintable(fake->voice.said.first()));
    QVERIFY(fake->voice.speaking());
    QVERIFY(s->speakButton->isChecked()); // pressed in while it reads
    s->speakButton->click(); // again: quiet
    QVERIFY(!fake->voice.speaking());
    QVERIFY(!s->speakButton->isChecked());
    QCOMPARE(fake->voice.said.size(), 1);
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    QTest::keyClick(s->focusWidget() ? s->focusWidget() : s, Qt::Key_F3); // the key reads it again
    QCOMPARE(fake->voice.said.size(), 2);
    fake->voice.finish(); // said to its end: the button comes out
    QVERIFY(!s->speakButton->isChecked());
}

void TstSpeech::answeringAndLeavingStop()
{
    createScreens();
    Form1->showScreen();
    QuizScreen *s = screenOf(1);
    start(s, 3);
    s->speakButton->click();
    QVERIFY(fake->voice.speaking());
    child<QPushButton>(s, "BitBtn1")->click(); // «Ответить» (no variant chosen: only a reminder)
    QVERIFY(!fake->voice.speaking());
    s->speakButton->click();
    QVERIFY(fake->voice.speaking());
    s->N4Click(); // another screen
    QVERIFY(!fake->voice.speaking());
}

// «Читать вслух»: each new question by itself; in Прозорлин, where the next
// question follows an answer at once, the verdict and the question together;
// the final message.
void TstSpeech::readAloudReadsByItself()
{
    createScreens();
    Form1->showScreen();
    QuizScreen *s = screenOf(4);
    s->showScreen();
    QCOMPARE(fake->voice.prepares, 0); // nothing started for a child who does not read aloud
    s->readBox->click();
    QVERIFY(toolkit::playerChoice(QStringLiteral("readAloud"), false));
    QCOMPARE(fake->voice.prepares, 1); // the engine started while the child reads the settings
    start(s, 2);
    QCoreApplication::processEvents();
    QCOMPARE(fake->voice.said, QStringList{questionSpoken(s->game().question())});
    // a wrong typed or chosen answer: the verdict and the next question in one go
    const game::Question first = s->game().question();
    QCOMPARE(first.kind, game::AnswerKind::Choice);
    child<toolkit::RadioGroup>(s, "RadioGroup1")->setItemIndex(first.right == 1 ? 1 : 0);
    child<QPushButton>(s, "BitBtn2")->click();
    QCoreApplication::processEvents();
    QCOMPARE(fake->voice.said.size(), 2);
    const QString verdict = fake->voice.said.last();
    QVERIFY2(verdict.endsWith(questionSpoken(s->game().question())), qPrintable(verdict));
    QVERIFY2(verdict.size() > questionSpoken(s->game().question()).size() + 5, qPrintable(verdict));
    // skipping the last question ends the game: its final message
    child<QPushButton>(s, "BitBtn3")->click();
    QCoreApplication::processEvents();
    QCOMPARE(fake->voice.said.size(), 3);
    QVERIFY2(fake->voice.said.last().contains(QStringLiteral("очков")), qPrintable(fake->voice.said.last()));
}

void TstSpeech::readAloudKeptPerPlayer()
{
    createScreens();
    Form1->showScreen();
    QuizScreen *s = screenOf(2);
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Оля")));
    s->showScreen();
    QVERIFY(!s->readBox->isChecked()); // off at first
    s->readBox->click();
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Коля")));
    s->FormActivate();
    QVERIFY(!s->readBox->isChecked());
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Оля")));
    screenOf(3)->showScreen(); // every level's box is the player's one choice
    QVERIFY(screenOf(3)->readBox->isChecked());
}

// A child who never touches the new controls hears nothing and plays as before.
void TstSpeech::nothingSaidUnasked()
{
    createScreens();
    Form1->showScreen();
    for (int level = 1; level <= 4; ++level) {
        QuizScreen *s = screenOf(level);
        start(s, 2);
        for (int i = 0; i < 2 && s->game().phase() != game::Phase::Ended; ++i) {
            s->skipClick();
            for (int t = 0; t < 5 && s->game().phase() == game::Phase::Pause; ++t)
                s->timerTick();
        }
        QCoreApplication::processEvents();
    }
    QVERIFY(fake->voice.said.isEmpty());
    QCOMPARE(fake->voice.stops, 0);
}

// No engine: the speaker is not shown, the box cannot be ticked and says
// which packages would give speech; no box, no message.
void TstSpeech::withoutAnEngine()
{
    fake->voice.available = false;
    createScreens();
    Form1->showScreen();
    fake->messages.clear(); // the welcome
    for (int level = 1; level <= 4; ++level) {
        QuizScreen *s = screenOf(level);
        s->showScreen();
        QVERIFY(!s->readBox->isEnabled());
        QVERIFY2(s->readBox->toolTip().contains(QStringLiteral("speech-dispatcher")), qPrintable(s->readBox->toolTip()));
        start(s, 2);
        QVERIFY(!s->speakButton->isVisible());
        QTest::keyClick(s, Qt::Key_F3);
    }
    QVERIFY(fake->voice.said.isEmpty());
    QVERIFY(fake->errors.isEmpty());
    QVERIFY(fake->messages.isEmpty());
    Form1->N9Click();
    QVERIFY(!static_cast<HelpPage *>(Form8)->SpeakButton->isVisible());
}

// The engine fails when it is first asked: the speaker goes, the status says
// why in a line, no error box.
void TstSpeech::engineLostWhilePlaying()
{
    createScreens();
    Form1->showScreen();
    QuizScreen *s = screenOf(3);
    start(s, 2);
    s->speakButton->click();
    fake->voice.fail(QStringLiteral("у синтезатора речи нет русского голоса"));
    QVERIFY(!s->speakButton->isVisible());
    QVERIFY(!s->readBox->isEnabled());
    QVERIFY(child<QPlainTextEdit>(s, "Memo1")->toPlainText().contains(QStringLiteral("Чтение вслух недоступно: у синтезатора речи нет русского голоса.")));
    QVERIFY(fake->errors.isEmpty());
    // the next question shows no speaker either
    s->skipClick();
    for (int t = 0; t < 5 && s->game().phase() == game::Phase::Pause; ++t)
        s->timerTick();
    QVERIFY(!s->speakButton->isVisible());
}

void TstSpeech::helpAndAboutRead()
{
    createScreens();
    Form1->showScreen();
    Form1->N9Click();
    auto *help = static_cast<HelpPage *>(Form8);
    QVERIFY(help->SpeakButton->isVisible());
    help->SpeakButton->click();
    QCOMPARE(fake->voice.said, QStringList{toolkit::speechText(help->RichEdit1->toPlainText())});
    QVERIFY(fake->voice.said.first().size() > 200);
    help->N4Click(); // leaving the page stops it
    QVERIFY(!fake->voice.speaking());
    Form1->N6Click();
    auto *about = static_cast<TAboutBox *>(AboutBox);
    about->SpeakButton->click();
    QVERIFY2(fake->voice.said.last().startsWith(QStringLiteral("Мыслебор. Версия " MYSLEBOR_VERSION ". Программа предназначена")), qPrintable(fake->voice.said.last()));
    about->BitBtn1Click();
    QVERIFY(!fake->voice.speaking());
}

// «Тренировка»: the speaker reads the story; a player who reads aloud hears
// each new story and the verdict by themselves; answering stops the speech.
void TstSpeech::trainingReadsTheStory()
{
    createScreens();
    Form1->showScreen();
    Form1->N16Click();
    auto *t = static_cast<TForm11 *>(Form11);
    QVERIFY(t->open());
    QVERIFY(t->SpeakButton->isVisible());
    QVERIFY(fake->voice.said.isEmpty()); // nothing by itself for a player who does not read aloud
    t->SpeakButton->click();
    QCOMPARE(fake->voice.said, QStringList{toolkit::speechText(t->StoryMemo->toPlainText())});
    t->Grid1->fillEmpty(QStringLiteral("-")); // not an answer: a reminder, the speech goes on
    t->AnswerClick();
    QVERIFY(!fake->voice.speaking());
    // a player who reads aloud
    QVERIFY(toolkit::setPlayerChoice(QStringLiteral("readAloud"), true));
    Form1->N16Click();
    t->FormActivate();
    QVERIFY(t->open());
    QCOMPARE(fake->voice.said.last(), toolkit::speechText(t->StoryMemo->toPlainText()));
    // the right marks: the verdict is read
    const QJsonObject q = t->puzzle().question;
    QVERIFY(!q.contains(QStringLiteral("grid1"))); // the first step: one grid
    const QJsonArray solution = q[QStringLiteral("solution")].toArray();
    for (int c = 1; c <= solution.size(); ++c)
        for (int r = 1; r <= solution.size(); ++r) {
            t->Grid1->selectCell(c, r);
            r == solution[c - 1].toInt() ? t->Grid1->plus() : t->Grid1->minus();
        }
    t->AnswerClick();
    QVERIFY(!t->open());
    QVERIFY2(fake->voice.said.last().startsWith(QStringLiteral("Верно!")), qPrintable(fake->voice.said.last()));
    t->N4Click(); // leaving stops it
    QVERIFY(!fake->voice.speaking());
}

QTEST_MAIN(TstSpeech)
#include "tst_speech.moc"
