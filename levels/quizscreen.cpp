#include "quizscreen.h"

#include <climits>

#include "bank/integrity.h"
#include "bank/questions.h"
#include "toolkit/dialogs.h"
#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/random.h"
#include "toolkit/richview.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>

using toolkit::handle;

namespace {

QString name(const char *n) { return QString::fromUtf8(n); }

QLabel *caption(QWidget *parent, const char *objectName, const QString &text)
{
    return look::caption(parent, name(objectName), text);
}

QPlainTextEdit *memo(QWidget *parent, const QString &objectName, const QString &accessible)
{
    auto *m = look::memo(parent, objectName, accessible);
    m->setReadOnly(true);
    return m;
}

} // namespace

QuizScreen::QuizScreen(const QString &screenName, const QString &disabledItem, int level, QWidget *parent)
    : Screen(screenName, disabledItem, parent, true), data(level + 1), m_rules(levels::rulesOf(level))
{
    const levels::RoleNames &n = m_rules.names;
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
    setPalette(pal);
    QWidget *c = client();

    // the settings panel
    GroupBox1 = look::named(new QGroupBox(c), QStringLiteral("GroupBox1"), QStringLiteral("Настройки игры"));
    GroupBox1->setAutoFillBackground(true);
    QPalette panel = GroupBox1->palette();
    panel.setColor(QPalette::Window, look::infoBk());
    GroupBox1->setPalette(panel);
    settingsMemo = look::named(new QPlainTextEdit(QStringLiteral("memo"), GroupBox1), name(n.settingsMemo), QStringLiteral("Заметки"));
    settingsMemo->setReadOnly(true);
    settingsMemo->setFrameStyle(QFrame::NoFrame);
    settingsMemo->hide();
    RichEdit1 = look::named(new toolkit::RichView(GroupBox1), QStringLiteral("RichEdit1"), QStringLiteral("Правила уровня"));
    RichEdit1->setFrameStyle(QFrame::NoFrame);
    RichEdit1->setFont(look::screenFont(false));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    countCaption = caption(GroupBox1, n.countCaption, QStringLiteral("Количество задаваемых вопросов:"));
    countBox = look::named(new QLineEdit(QStringLiteral("15"), GroupBox1), name(n.count), QStringLiteral("Количество задаваемых вопросов"));
    difficultyCaption = caption(GroupBox1, n.difficultyCaption, QStringLiteral("Сложность:"));
    ComboBox1 = look::named(new QComboBox(GroupBox1), QStringLiteral("ComboBox1"), QStringLiteral("Сложность"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(levels::difficultyTexts());
    ComboBox1->setCurrentIndex(2); // "Средняя"
    ComboBox1->setMinimumContentsLength(12);
    if (m_rules.timeBox) {
        timeBox = look::named(new QCheckBox(QStringLiteral("Время (включено, выключено)"), GroupBox1), name(n.timeBox),
                              QStringLiteral("Время (включено, выключено)"));
        timeBox->setChecked(true);
    }
    orderBox = look::named(new QCheckBox(QStringLiteral("Случайный выбор вопросов"), GroupBox1), name(n.orderBox),
                           QStringLiteral("Случайный выбор вопросов"));
    orderBox->setChecked(true);
    startButton = look::named(new QPushButton(look::icon(QStyle::SP_DialogApplyButton), QStringLiteral("OK"), GroupBox1),
                              name(n.start), QStringLiteral("Начать игру"));

    // the game area
    DBMemo1 = memo(c, QStringLiteral("DBMemo1"), QStringLiteral("Текст вопроса"));
    barCaption = caption(c, n.barCaption, QStringLiteral("Время:"));
    bar = look::named(new toolkit::ProgressBar(c), name(n.bar), QStringLiteral("Оставшееся время"));
    statusCaption = caption(c, n.statusCaption, QStringLiteral("Состояние:"));
    statusMemo = memo(c, name(n.status), QStringLiteral("Состояние"));
    scoreCaption = caption(c, n.scoreCaption, QStringLiteral("Очки:"));
    scoreLabel = caption(c, n.score, QStringLiteral("0"));
    scoreLabel->setAccessibleName(QStringLiteral("Очки"));
    answerButton = look::named(new QPushButton(look::icon(QStyle::SP_DialogApplyButton), QStringLiteral("Ответить"), c),
                               name(n.answer), QStringLiteral("Ответить"));
    skipButton = look::named(new QPushButton(look::icon(QStyle::SP_BrowserStop), QStringLiteral("Перейти, не отвечая"), c),
                             name(n.skip), QStringLiteral("Перейти, не отвечая"));
    timer = new toolkit::Timer(this);
    timer->setObjectName(name(n.timer));

    handle(startButton, &QPushButton::clicked, this, [this] { startClick(); });
    handle(skipButton, &QPushButton::clicked, this, [this] { skipClick(); });
    handle(timer, &toolkit::Timer::tick, this, [this] { timerTick(); });
    handle(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    if (timeBox)
        handle(timeBox, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
}

bank::Table &QuizScreen::table1() const
{
    return data.table(m_rules.level, QStringLiteral("table1"));
}

int QuizScreen::shownScore() const
{
    return toolkit::strToInt(scoreLabel->text());
}

void QuizScreen::FormActivate()
{
    askedCount = 0;
    timer->setEnabled(false);
    data.activate(toolkit::Services::get().banksFolder());
    timeLimited = true;
    difficultyIndex = 0;
    score = 0;
    scoreLabel->setText(QStringLiteral("0"));
    GroupBox1->show();
    for (QWidget *w : gameArea())
        w->hide();
    clearAnswerControls();
    RichEdit1->loadFromFile(toolkit::programFile(QString::fromUtf8(m_rules.helpFile)));
    readScreenSize();
    layOut();
    // questions and answers large enough for a child; the boxes stay where they are
    const QFont reading = look::readingFont(screenHeight);
    DBMemo1->setFont(reading);
    statusMemo->setFont(look::readingFont(screenHeight, statusMemo->font().bold()));
    for (QWidget *w : answerTexts())
        w->setFont(reading);
}

void QuizScreen::placeCaption(QLabel *label, int rightEdge, int top, const QString &wrapAfter)
{
    if (!wrapAfter.isEmpty())
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(wrapAfter) + 2);
    label->adjustSize();
    label->move(rightEdge - label->width(), top);
}

void QuizScreen::placeScore(int gap)
{
    scoreCaption->adjustSize();
    scoreCaption->move(bar->x() + bar->width() + gap, bar->y());
    scoreLabel->adjustSize();
    scoreLabel->move(scoreCaption->x() + scoreCaption->width() + gap, bar->y());
}

bank::Table &QuizScreen::questionRows(const char *component, const char *numberField)
{
    bank::Table &t = data.table(QString::fromLatin1(component));
    if (!t.locate(QString::fromLatin1(numberField), currentQuestion))
        throw toolkit::Error(QStringLiteral("База данных уровня повреждена: в таблице %1 нет строк вопроса номер %2.")
                                 .arg(t.tableName())
                                 .arg(currentQuestion));
    return t;
}

void QuizScreen::layOutSettings()
{
    const int gl = int(t(0.1L)), gt = int(t(0.1L));
    GroupBox1->setGeometry(gl, gt, screenWidth - 2 * gl, screenHeight - 2 * gt);
    const int gw = GroupBox1->width(), gh = GroupBox1->height();
    const int ml = int(t(0.05L));
    settingsMemo->setGeometry(ml, ml, gw - 2 * ml, (gh / 16) * 11);
    RichEdit1->setGeometry(settingsMemo->geometry());
    for (QWidget *w : QWidgetList{countCaption, difficultyCaption, orderBox, startButton, countBox, ComboBox1})
        w->adjustSize();
    if (timeBox)
        timeBox->adjustSize();
    // rows a gap apart, also on small screens where the rows are closer than a box is high
    const int rowHeight = int(t(0.63L)) - int(t(0.6L)) - 2;
    for (QWidget *w : QWidgetList{countBox, ComboBox1})
        w->setFixedHeight(qMin(w->sizeHint().height(), rowHeight));
    countCaption->move((gw - int(t(0.05L))) / 2 - countCaption->width(), int(t(0.6L)));
    countBox->move((int(t(0.05L)) + gw) / 2, countCaption->y());
    ComboBox1->move(countBox->x(), int(t(0.63L)));
    difficultyCaption->move(countCaption->x() + countCaption->width() - difficultyCaption->width(), ComboBox1->y());
    if (timeBox)
        timeBox->move(countBox->x(), int(t(0.66L)));
    orderBox->move(difficultyCaption->x() + difficultyCaption->width() - orderBox->width(), int(t(0.66L)));
    startButton->move(gw / 2 - startButton->width() / 2, int(t(0.7L)));
}

void QuizScreen::ComboBox1Change()
{
    int d = 0;
    if (!levels::difficultyOf(ComboBox1->currentText(), &d))
        return;
    difficultyIndex = d;
    difficultyBoxChanged();
}

void QuizScreen::CheckBox1Click()
{
    timeLimited = timeBox->isChecked();
}

QString QuizScreen::bankProblem()
{
    const QStringList defects = bank::checkBank(data.connection(QStringLiteral("ADOConnection1")).database(), m_rules.level, bank::Purpose::Play);
    if (!defects.isEmpty()) {
        QStringList shown = defects.mid(0, 5);
        if (defects.size() > shown.size())
            shown << QStringLiteral("… и ещё %1").arg(defects.size() - shown.size());
        return QStringLiteral("База данных уровня повреждена, игра невозможна:\n") + shown.join(QLatin1Char('\n'));
    }
    if (questionLimit <= 0)
        return {};
    const qint64 count = table1().recordCount();
    if (count == 0)
        return QStringLiteral("В базе данных уровня нет ни одного вопроса. Добавьте вопросы в разделе \"Заполнение БД\".");
    // random order never repeats a question directly: one question is not enough
    const bool drawsAgain = m_rules.previousBeforeFirst == 1 || questionLimit >= 2;
    if (count == 1 && orderBox->isChecked() && drawsAgain)
        return QStringLiteral("В базе данных уровня только один вопрос, случайный выбор невозможен. "
                              "Снимите флажок \"Случайный выбор вопросов\" или добавьте вопросы.");
    return {};
}

void QuizScreen::startClick()
{
    questionLimit = toolkit::strToInt(countBox->text());
    if (questionLimit == 0) {
        toolkit::showMessage(this, QStringLiteral("Задайте количество вопросов больше \"0\"!"));
        return;
    }
    const QString problem = bankProblem();
    if (!problem.isEmpty()) {
        toolkit::showMessage(this, problem);
        return;
    }
    bankSize = int(table1().recordCount());
    GroupBox1->hide();
    for (QWidget *w : gameArea())
        w->show();
    if (m_rules.wholeGameCountdown) {
        timeLimited = true;
        difficultyIndex = 0;
        bar->setPosition(0);
        timer->setEnabled(true);
    }
    newq();
}

void QuizScreen::newq()
{
    ++askedCount;
    if (askedCount > questionLimit) {
        endAllAsked();
        return;
    }
    if (askedCount == 1) {
        previousQuestion = m_rules.previousBeforeFirst;
        currentQuestion = orderBox->isChecked() ? 1 : 0;
    }
    if (orderBox->isChecked()) {
        if (previousQuestion == currentQuestion) {
            if (bankSize < 2)
                return refuse(QStringLiteral("В базе данных уровня только один вопрос, случайный выбор невозможен."));
            do
                currentQuestion = toolkit::programRandom().draw(bankSize) + 1;
            while (currentQuestion == previousQuestion);
        }
    } else {
        currentQuestion = currentQuestion == bankSize ? 1 : currentQuestion + 1;
    }
    previousQuestion = currentQuestion;

    // a question whose rows cannot be read stops the game; nothing of it is judged
    try {
        if (!table1().locate(QString::fromUtf8(m_rules.numberField), currentQuestion))
            throw toolkit::Error(QStringLiteral("База данных уровня повреждена: нет вопроса номер %1.").arg(currentQuestion));
        DBMemo1->setPlainText(table1().fieldText(QStringLiteral("vopr"))); // the memo follows table1
        putQuestion();
    } catch (const toolkit::Error &e) {
        return refuse(e.text());
    }
    openQuestion();
}

void QuizScreen::openQuestion()
{
    questionClosed = false;
    if (m_rules.emptiesStatusOnOpen)
        statusMemo->clear();
    setGameButtonsEnabled(true);
    if (m_rules.wholeGameCountdown)
        return;
    const qint64 countdown = qint64(table1().fieldInt(QStringLiteral("vrem"))) + qint64(m_rules.countdownPerD) * difficultyIndex;
    if (countdown < 0 || countdown > INT_MAX)
        return refuse(QStringLiteral("У вопроса номер %1 в базе данных слишком мало времени на ответ (поле vrem).")
                          .arg(currentQuestion));
    bar->setPosition(0);
    bar->setMax(int(countdown));
    timer->setEnabled(timeLimited);
}

void QuizScreen::setGameButtonsEnabled(bool on)
{
    answerButton->setEnabled(on);
    skipButton->setEnabled(on);
    setAnswerControlsEnabled(on);
}

void QuizScreen::say(const QString &line)
{
    statusMemo->clear();
    statusMemo->appendPlainText(line);
}

void QuizScreen::addScore(int delta)
{
    if (m_rules.keepsScoreVariable) {
        score += delta;
        scoreLabel->setText(QString::number(score));
    } else {
        scoreLabel->setText(QString::number(shownScore() + delta));
    }
    scoreLabel->adjustSize(); // the label sizes itself to its text
}

void QuizScreen::verdict(bool right, int och, const QString &message)
{
    say(message);
    addScore(right ? och + m_rules.rightPerD * difficultyIndex : -och + m_rules.wrongPerD * difficultyIndex);
    if (m_rules.wholeGameCountdown) {
        skipClick();
        return;
    }
    closeQuestion();
}

void QuizScreen::closeQuestion()
{
    questionClosed = true;
    setGameButtonsEnabled(false);
    bar->setMax(3);
    bar->setPosition(0);
    timer->setEnabled(true);
}

void QuizScreen::skipClick()
{
    newq();
}

void QuizScreen::timeOut()
{
    setGameButtonsEnabled(false);
    questionClosed = true;
    say(QString::fromUtf8(m_rules.timeOutMessage));
}

void QuizScreen::timerTick()
{
    switch (m_rules.tick) {
    case levels::TickRule::TimeOutThenPause:
        if (bar->position() < bar->max()) {
            bar->setPosition(bar->position() + 1);
        } else if (!questionClosed) {
            timeOut();
            bar->setPosition(0);
            bar->setMax(3);
        } else {
            bank::Table &t = table1();
            if (!t.eof())
                t.next();
            if (t.eof() && m_rules.endOfTable)
                endOfTable();
            else
                newq();
        }
        return;
    case levels::TickRule::TimeOutThenNext:
        if (bar->position() == bar->max()) {
            if (questionClosed)
                skipClick();
            else
                timeOut();
        }
        bar->setPosition(bar->position() + 1);
        return;
    case levels::TickRule::TimeOutThenShortPause:
        if (bar->position() >= bar->max()) {
            if (questionClosed) {
                skipClick();
            } else {
                timeOut();
                bar->setPosition(0);
                bar->setMax(3);
            }
        }
        bar->setPosition(bar->position() + 1);
        return;
    case levels::TickRule::WholeGame:
        if (bar->position() >= bar->max()) {
            endByTime();
            return;
        }
        bar->setPosition(bar->position() + 1);
        return;
    }
}

void QuizScreen::endAllAsked()
{
    timer->setEnabled(false);
    QFont bold = statusMemo->font();
    bold.setBold(true);
    statusMemo->setFont(bold);
    say(QString::fromUtf8(m_rules.finalMessage) + QString::number(shownScore()) + QStringLiteral(" очков!"));
    for (QWidget *w : gameArea())
        if (w != statusMemo && w != statusCaption)
            w->hide();
    if (m_rules.clearsQuestionAtEnd)
        DBMemo1->clear();
    allAskedExtras();
}

void QuizScreen::endOfTable()
{
    say(QStringLiteral("Поздравляем! Вы ответили на все вопросы! Ваш результат: ") + QString::number(shownScore())
        + QStringLiteral(" очков!"));
    setGameButtonsEnabled(false);
    timer->setEnabled(false);
}

void QuizScreen::endByTime()
{
    timer->setEnabled(false);
    say(QString::fromUtf8(m_rules.timeOutMessage) + QString::number(shownScore()) + QStringLiteral(" очков!"));
    setGameButtonsEnabled(false);
}

void QuizScreen::readQuestion()
{
    question = bank::readQuestion(data.bank(m_rules.level), currentQuestion);
}

void QuizScreen::refuse(const QString &why)
{
    timer->setEnabled(false);
    setGameButtonsEnabled(false);
    questionClosed = true;
    say(why);
}
