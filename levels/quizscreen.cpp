// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizscreen.h"
#include "endpanel.h"
#include "choicehelpview.h"
#include "gridhelp.h"
#include "questionfit.h"
#include "readaloud.h"
#include "textcard.h"

#include "record/codes.h"
#include "record/recorder.h"
#include "bank/locations.h"
#include "bank/questions.h"
#include "game/learner.h"
#include "screen/forms.h"
#include "screen/logicgrid.h"
#include "screen/picture.h"
#include "toolkit/dialogs.h"
#include "toolkit/dispatch.h"
#include "toolkit/speech.h"
#include "toolkit/player.h"
#include "toolkit/error.h"
#include "toolkit/richview.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QShortcut>
#include <QToolButton>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFrame>
#include <QKeyEvent>
#include <QHideEvent>
#include <QGroupBox>

using toolkit::handle;

namespace {

// Runs the quiz screen: builds the settings and the game area, lays them out and shows what the
// game object reports. Clicks, keys and timer ticks go into m_game, and its signals, connected in
// watchGame, come back to change the widgets. FormActivate puts up the settings, startClick begins
// a game, and the finished signal brings the end panel and the record. After a wrong answer the
// pause can be held for «Почему?» or «Дальше», and both go on through m_game.skip().
// m_leftRecorded keeps a game that was left early from being recorded twice.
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

// The game's questions: the level's bank as it was at activation.
class QuizScreen::Source : public game::QuestionSource {
public:
    // The data is held by reference and the bank looked up in each call, so the source serves what
    // FormActivate last loaded and must not outlive that data.
    Source(bank::ScreenBank &data, int level) : m_data(data), m_level(level) {}
    QString damage() override { return bank::playDamage(m_data.bank(m_level)); }
    int count() override { return bank::questionCount(m_data.bank(m_level)); }
    int lastRowNumber() override { return bank::lastRowNumber(m_data.bank(m_level)); }
    game::Question question(int number) override
    {
        return bank::readQuestion(m_data.bank(m_level), number, bank::Reading::AsPlayed);
    }

private:
    bank::ScreenBank &m_data;
    int m_level;
};

// Defined here, below Source, because a unique_ptr needs the complete type to delete its object.
QuizScreen::~QuizScreen() = default;

QuizScreen::QuizScreen(const QString &screenName, const QString &disabledItem, int level, QWidget *parent)
    : Screen(screenName, disabledItem, parent, true), data({level}), m_game(level),
      m_source(std::make_unique<Source>(data, level))
{
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
    setPalette(pal);
    setBackground(&builtinPicture);
}

// Makes the widgets once and wires them; their places come later, from placeControls. Some are
// made only when the level's rules ask for them (timeBox, whyButton, waitBox, goOnButton), hence
// the null checks in the other methods.
void QuizScreen::createControls()
{
    const RoleNames &n = names();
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
    // Hidden, yet still laid out: layOutSettings gives it a geometry and RichEdit1 then takes the
    // same one.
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
    // Text typed into the box is not added to the list of difficulties.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(game::difficultyTexts());
    ComboBox1->setCurrentIndex(2); // "Средняя"
    ComboBox1->setMinimumContentsLength(12);
    if (m_game.rules().timeBox) {
        timeBox = look::named(new QCheckBox(QStringLiteral("Время (включено, выключено)"), GroupBox1), QStringLiteral("CheckBox1"),
                              QStringLiteral("Время (включено, выключено)"));
        timeBox->setChecked(true);
    }
    orderBox = look::named(new QCheckBox(QStringLiteral("Случайный выбор вопросов"), GroupBox1), name(n.orderBox),
                           QStringLiteral("Случайный выбор вопросов"));
    orderBox->setChecked(true);
    startButton = look::named(new QPushButton(look::icon(QStyle::SP_DialogApplyButton), QStringLiteral("OK"), GroupBox1),
                              name(n.start), QStringLiteral("Начать игру"));
    // a screen reader names each box by its caption
    countCaption->setBuddy(countBox);
    difficultyCaption->setBuddy(ComboBox1);

    // the game area
    questionCaption = caption(c, n.question, QStringLiteral("Вопрос:"));
    DBMemo1 = memo(c, QStringLiteral("DBMemo1"), QStringLiteral("Текст вопроса"));
    barCaption = caption(c, n.barCaption, QStringLiteral("Время:"));
    // the bar fills as the time passes: named for what it measures
    bar = look::named(new toolkit::ProgressBar(c), name(n.bar), QStringLiteral("Прошло времени"));
    statusCaption = caption(c, n.statusCaption, QStringLiteral("Состояние:"));
    statusMemo = memo(c, name(n.status), QStringLiteral("Состояние"));
    scoreCaption = caption(c, n.scoreCaption, QStringLiteral("Очки:"));
    scoreLabel = caption(c, n.score, QStringLiteral("0"));
    scoreLabel->setAccessibleName(QStringLiteral("Очки: 0"));
    answerButton = look::named(new QPushButton(look::icon(QStyle::SP_DialogApplyButton), QStringLiteral("Ответить"), c),
                               name(n.answer), QStringLiteral("Ответить"));
    skipButton = look::named(new QPushButton(look::icon(QStyle::SP_BrowserStop), QStringLiteral("Перейти, не отвечая"), c),
                             name(n.skip), QStringLiteral("Перейти, не отвечая"));
    timer = new toolkit::Timer(this);
    timer->setObjectName(name(n.timer));
    {
        const int level = m_game.rules().level;
        hintButton = look::named(new QPushButton(look::icon(QStyle::SP_MessageBoxQuestion), QStringLiteral("Подсказка"), c),
                                 QStringLiteral("HintButton"), QStringLiteral("Подсказка"));
        hintButton->setToolTip(level == 1   ? QStringLiteral("Подсказка (F2): с чего начать или какой вариант неверный")
                               : level == 4 ? QStringLiteral("Подсказка (F2): с чего начать, какой вариант неверный, где ошибка в таблице")
                                            : QStringLiteral("Подсказка (F2): где ошибка или какую клетку можно отметить следующей"));
        hintsBox = look::named(new QCheckBox(QStringLiteral("Подсказки"), GroupBox1), QStringLiteral("HintsBox"), QStringLiteral("Подсказки"));
        hintsBox->setChecked(true);
        handle(hintButton, &QPushButton::clicked, this, [this] { hintClick(); });
        // clicked comes from the user's press and not from setChecked, so FormActivate can load
        // the saved choice without writing it back.
        handle(hintsBox, &QCheckBox::clicked, this, [this] {
            toolkit::setPlayerChoice(QStringLiteral("hints"), hintsBox->isChecked());
        });
        // The key calls the same method as the button, which returns at once when the button is
        // hidden or disabled, so F2 gives no hint the button would not.
        auto *key = new QShortcut(QKeySequence(Qt::Key_F2), this);
        handle(key, &QShortcut::activated, this, [this] { hintClick(); });
    }
    if (m_game.rules().level <= 3) { // the levels with a pause after an answer
        whyButton = look::named(new QPushButton(look::icon(QStyle::SP_MessageBoxInformation), QStringLiteral("Почему?"), c),
                                QStringLiteral("WhyButton"), QStringLiteral("Почему?"));
        whyButton->setToolTip(m_game.rules().level == 1 ? QStringLiteral("Почему ответ неверный: правильный ответ и пояснение")
                                                        : QStringLiteral("Почему ответ неверный: правильная таблица и решение по шагам"));
        whyPanel = levels::textCard(c, "WhyPanel", QStringLiteral("Разбор задачи"), &whyText, "WhyText", QStringLiteral("Решение по шагам"), &nextButton,
                            QStyle::SP_ArrowForward, QStringLiteral("Дальше"), "NextButton", QStringLiteral("Дальше"));
        whyButton->hide();
        handle(whyButton, &QPushButton::clicked, this, [this] { whyClick(); });
        handle(nextButton, &QPushButton::clicked, this, [this] { nextClick(); });
        waitBox = look::named(new QCheckBox(QStringLiteral("Ждать после ошибки"), GroupBox1), QStringLiteral("WaitBox"),
                              QStringLiteral("Ждать после ошибки"));
        waitBox->setToolTip(QStringLiteral("После неверного ответа следующий вопрос появится, когда ты нажмёшь «Дальше»: "
                                           "успеешь посмотреть «Почему?»"));
        handle(waitBox, &QCheckBox::clicked, this, [this] {
            if (!toolkit::setPlayerChoice(QStringLiteral("waitAfterMistake"), waitBox->isChecked()))
                toolkit::showMessage(this, QStringLiteral("Выбор не сохранён: файл %1 не записывается.").arg(toolkit::Services::get().settingsFile()));
        });
        goOnButton = look::named(new QPushButton(look::icon(QStyle::SP_ArrowForward), QStringLiteral("Дальше"), c), QStringLiteral("GoOnButton"),
                                 QStringLiteral("Дальше"));
        goOnButton->hide();
        handle(goOnButton, &QPushButton::clicked, this, [this] { goOnClick(); });
    }
    chooseBox = look::named(new QCheckBox(QStringLiteral("Подбирать вопросы"), GroupBox1), QStringLiteral("ChooseBox"),
                            QStringLiteral("Подбирать вопросы"));
    chooseBox->setToolTip(QStringLiteral("Сначала вопросы тебе по силам: не слишком лёгкие и не слишком трудные"));
    handle(chooseBox, &QCheckBox::clicked, this, [this] { chooseClick(); });
    // The callback picks the text by what is on screen: the «Почему?» panel while it is open, else
    // the question in the open phase or the pause, else an empty text.
    m_reading = std::make_unique<levels::ReadAloud>(this, c, GroupBox1, [this] {
        if (whyPanel && whyPanel->isVisible()) // «Почему?»'s answer and explanation
            return toolkit::speechText(whyText->toPlainText());
        const bool asked = m_game.phase() == game::Phase::Open || m_game.phase() == game::Phase::Pause;
        return asked ? reading(m_game.question()) : QString();
    });
    speakButton = m_reading->button;
    readBox = m_reading->box;
    // Reported only during or after a game: while the settings are up the status memo is hidden.
    connect(m_reading.get(), &levels::ReadAloud::lost, this, [this](const QString &why) {
        if (isVisible() && m_game.phase() != game::Phase::Settings)
            statusMemo->appendPlainText(QStringLiteral("Чтение вслух недоступно: %1.").arg(why));
    });
    counterLabel = caption(c, "QuestionCounter", QString());
    counterLabel->setAccessibleName(QStringLiteral("Номер вопроса"));

    // The pointers below are copies of those EndPanel holds, so the screen can reach the widgets
    // directly. Hiding and showing them still goes through m_end, which keeps the panel and the
    // review from standing open together.
    m_end = std::make_unique<levels::EndPanel>(c);
    endPanel = m_end->panel;
    endTitle = m_end->title;
    endFigures = m_end->figures;
    againButton = m_end->againButton;
    menuButton = m_end->menuButton;
    reviewButton = m_end->reviewButton;
    reviewPanel = m_end->reviewPanel;
    reviewText = m_end->reviewText;
    reviewCloseButton = m_end->reviewCloseButton;
    handle(reviewButton, &QPushButton::clicked, this, [this] { reviewClick(); });
    handle(reviewCloseButton, &QPushButton::clicked, this, [this] { reviewCloseClick(); });
    counterLabel->hide();
    handle(againButton, &QPushButton::clicked, this, [this] { againClick(); });
    handle(menuButton, &QPushButton::clicked, this, [this] { menuClick(); });

    handle(startButton, &QPushButton::clicked, this, [this] { startClick(); });
    handle(answerButton, &QPushButton::clicked, this, [this] { answerClick(); });
    handle(skipButton, &QPushButton::clicked, this, [this] { skipClick(); });
    handle(timer, &toolkit::Timer::tick, this, [this] { timerTick(); });
    // Connected after the first index was set above, so only later changes reach the game, among
    // them text typed by hand.
    handle(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    if (timeBox)
        handle(timeBox, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    createAnswerControls();
    // Both helpers get a callback and not a list: the grids or variants are looked up again at
    // each use.
    m_gridHelp = std::make_unique<levels::GridHelp>([this] { return answerGrids(); });
    m_choiceHelp = std::make_unique<levels::ChoiceHelpView>([this] { return answerVariants(); });
    for (QWidget *w : gameArea())
        w->hide();
    watchGame();
    // the program ending with a game on this screen: the game is over then
    toolkit::atQuit(this, [this] { recordLeft(); });
}

// The widgets shown while a game runs and hidden under the settings. The speaker button is among
// them only when a voice is present, so showing the area does not bring up a button that has
// nothing to speak with.
QWidgetList QuizScreen::gameArea() const
{
    QWidgetList area{DBMemo1, questionCaption, statusMemo, statusCaption, bar, barCaption, scoreCaption, scoreLabel, answerButton, skipButton};
    if (toolkit::voice().present())
        area << speakButton;
    if (hintButton)
        area << hintButton;
    return area << m_area;
}

// what the game reports, shown
void QuizScreen::watchGame()
{
    m_game.setClock([] { return toolkit::Services::get().now(); });
    connect(&m_game, &game::Game::started, this, [this] {
        m_player = toolkit::currentPlayer(); // a game is recorded under the player of its start
        // Without this, record would turn away the new game because the one before it was left
        // early.
        m_leftRecorded = false;
        GroupBox1->hide();
        m_end->hide();
        // The end panel may show the last verdict, and one from an earlier game must not appear
        // there.
        m_lastVerdict.clear();
        for (QWidget *w : gameArea())
            w->show();
        // After the loop, which has just shown the hint button with the rest of the area: the
        // player's own choice has the last word.
        if (hintButton)
            hintButton->setVisible(hintsBox->isChecked());
    });
    connect(&m_game, &game::Game::questionShown, this, [this](const game::Question &q) {
        // First of all the traces of the pause go: the «Почему?» panel and button, and the
        // captions and the hint button that were hidden for them.
        hideWhy();
        fitQuestion(q.text);
        putQuestion(q);
        // The variants ruled out in the previous question would otherwise stay greyed in this one.
        m_choiceHelp->restore();
        showCounter();
        if (readBox->isChecked())
            readLater(reading(q));
    });
    connect(&m_game, &game::Game::verdictGiven, this, [this](bool right) {
        m_lastVerdict = right ? QStringLiteral("правильно") : QStringLiteral("неправильно");
        if (whyButton && !right) { // the pause follows on these levels
            // in the hint's place, which the pause does not need
            if (hintButton)
                hintButton->hide();
            // A hidden widget keeps its geometry, so the place of the hint button can still be
            // read after hide().
            whyButton->setGeometry(hintButton ? hintButton->geometry() : answerButton->geometry());
            whyButton->show();
            whyButton->raise();
        }
    });
    connect(&m_game, &game::Game::timedOut, this, [this] { m_lastVerdict = QStringLiteral("время вышло"); });
    connect(&m_game, &game::Game::status, this, &QuizScreen::showStatus);
    // A second slot on the same signal: showStatus has already put the line into the memo, and
    // this one reads it aloud.
    connect(&m_game, &game::Game::status, this, [this](const QString &line, game::StatusMode mode) {
        // the verdicts, a hint, the final message; not a reminder added below the memo's lines
        if (readBox->isChecked() && (mode == game::StatusMode::Replace || mode == game::StatusMode::Final) && !line.isEmpty())
            readLater(toolkit::speechText(line));
    });
    connect(&m_game, &game::Game::controlsEnabled, this, &QuizScreen::setGameButtonsEnabled);
    // Qt calls slots in the order they were connected, so the answer controls are enabled by now.
    // In the other order focusFirstAnswer would find its control disabled and leave the keyboard
    // where it was.
    connect(&m_game, &game::Game::controlsEnabled, this, [this](bool on) {
        if (on && m_game.phase() == game::Phase::Open)
            focusFirstAnswer();
    });
    connect(&m_game, &game::Game::scoreChanged, this, [this](int score) {
        scoreLabel->setText(QString::number(score));
        scoreLabel->setAccessibleName(QStringLiteral("Очки: %1").arg(score)); // a screen reader says the number
        scoreLabel->adjustSize(); // the label sizes itself to its text
    });
    connect(&m_game, &game::Game::barChanged, this, [this](int position, int max) {
        bar->setMax(max);
        bar->setPosition(position);
    });
    connect(&m_game, &game::Game::timerChanged, timer, &toolkit::Timer::setEnabled);
    // The order of these four matters. hideWhy may show the time and status captions again, and
    // showEnd then hides the time caption with the rest of the area. record comes last, so its
    // error text is added below the final message.
    connect(&m_game, &game::Game::finished, this, [this] { hideWhy(); });
    connect(&m_game, &game::Game::finished, this, &QuizScreen::showEnd);
    connect(&m_game, &game::Game::finished, this, &QuizScreen::showEndPanel);
    connect(&m_game, &game::Game::finished, this, &QuizScreen::record);
}

void QuizScreen::placeControls()
{
    // The size is read first, because the placing code works from screenWidth and screenHeight.
    readScreenSize();
    layOut();
}

// Brings the screen back to its settings; «Играть ещё» comes here too, through againClick. The old
// game is reset before the banks are loaded, so no running game sees its questions change. The
// saved choices are read again each time, so a change that could not be saved is lost here.
void QuizScreen::FormActivate()
{
    stopReading();
    m_game.reset(); // the timer stops, the score shows 0
    data.activate(toolkit::Services::get().banksFolder());
    GroupBox1->show();
    for (QWidget *w : gameArea())
        w->hide();
    m_end->hide();
    counterLabel->hide();
    if (whyButton) {
        whyButton->hide();
        whyPanel->hide();
        goOnButton->hide();
        waitBox->setChecked(toolkit::playerChoice(QStringLiteral("waitAfterMistake"), false));
    }
    clearAnswerControls();
    RichEdit1->loadFromFile(toolkit::programFile(QString::fromUtf8(m_game.rules().helpFile)));
    if (hintsBox) // the player's own choice
        hintsBox->setChecked(toolkit::playerChoice(QStringLiteral("hints"), true));
    chooseBox->setChecked(toolkit::playerChoice(QStringLiteral("chooseQuestions"), false));
    m_reading->activate();
    // Has to come before the fonts below: it sets screenHeight, from which their size is taken.
    placeControls();
    // questions and answers large enough for a child; the boxes stay where they are
    const QFont reading = look::readingFont(screenHeight);
    DBMemo1->setFont(reading);
    counterLabel->setFont(look::readingFont(screenHeight, true));
    // The weight is kept from the memo's present font, since the final message of an earlier game
    // may have made it bold.
    statusMemo->setFont(look::readingFont(screenHeight, statusMemo->font().bold()));
    for (QWidget *w : m_readingControls)
        w->setFont(reading);
    fitReadingControls();
}

// Lines a caption up by its right edge, so captions of different widths end at the same distance
// from their boxes: one 80 pixels wide with rightEdge 190 starts at 110. The size has to be
// settled before the move, which uses the width. With wrapAfter the width is fixed to that text
// and 2 pixels more.
void QuizScreen::placeCaption(QLabel *label, int rightEdge, int top, const QString &wrapAfter)
{
    if (!wrapAfter.isEmpty())
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(wrapAfter) + 2);
    label->adjustSize();
    label->move(rightEdge - label->width(), top);
}

// Puts the score right of the bar, so the bar must have its geometry already. The number starts at
// a fixed left edge and grows to the right, which lets scoreChanged resize the label without
// moving it.
void QuizScreen::placeScore(int gap)
{
    scoreCaption->adjustSize();
    scoreCaption->move(bar->x() + bar->width() + gap, bar->y());
    scoreLabel->adjustSize();
    scoreLabel->move(scoreCaption->x() + scoreCaption->width() + gap, bar->y());
}

// Places the question box with its caption and the speaker button, and returns the column they
// make: the box's left edge, the right edge for captions and the box's width. Other rows can be
// lined up with it.
QuizScreen::Column QuizScreen::placeQuestion(toolkit::Frac height)
{
    const int left = int(t(0.2L));
    const int edge = left - int(t(0.01L));
    DBMemo1->setGeometry(left, int(t(0.1L)), screenWidth - int(t(0.3L)), int(t(height)));
    placeCaption(questionCaption, edge, DBMemo1->y());
    // the speaker below the caption, in the captions' column, as large as a line of the question
    const int side = qMin(qMax(28, QFontMetrics(look::readingFont(screenHeight)).height() * 3 / 2), edge - int(t(0.01L)));
    speakButton->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
    speakButton->setGeometry(edge - side, questionCaption->y() + questionCaption->height() + int(t(0.01L)), side, side);
    return {left, edge, DBMemo1->width()};
}

void QuizScreen::placeStatusAndBar(int left, int w, int captionEdge, int memoTop, int memoHeight, int barTop, int barHigh, int gap)
{
    statusMemo->setGeometry(left, memoTop, w, memoHeight);
    placeCaption(statusCaption, captionEdge, memoTop);
    // Three quarters of the width, the rest being left for the score. The division comes first and
    // drops the remainder: 602 gives 150 * 3 = 450. placeScore below reads this geometry, so it
    // runs last.
    bar->setGeometry(left, barTop, (w / 4) * 3, barHigh);
    placeCaption(barCaption, captionEdge, barTop);
    placeScore(gap);
}

void QuizScreen::placeAnswerButtons(int left, int top, int width, int gap, int height)
{
    answerButton->setGeometry(left, top, width, height);
    skipButton->setGeometry(left + width + gap, top, width, height);
    // the hint left of the answer, in the captions' column: the two keep their places
    if (hintButton) {
        const int text = hintButton->fontMetrics().horizontalAdvance(hintButton->text()) + hintButton->iconSize().width() + 24;
        // The width is what the text and icon need, but no more than the column left of the answer
        // button holds with a margin on either side. The button grows to the left, its right edge
        // staying one margin from the answer button.
        const int w = qMin(qMax(hintButton->sizeHint().width(), text), left - 2 * int(t(0.01L)));
        hintButton->setGeometry(left - int(t(0.01L)) - w, top, w, height);
    }
}

// Each box is placed from the one before it, so `after` moves along with the loop. Boxes are
// centred on their neighbour's height: one 20 high beside a control 30 high stands 5 lower. A
// missing box is passed over and the next takes its place.
void QuizScreen::placeHintsBox(QWidget *after)
{
    // «Подсказки» right of the row's last control, «Читать вслух» right of it
    for (QCheckBox *box : {hintsBox, readBox}) {
        if (!box)
            continue;
        box->adjustSize();
        box->move(after->x() + after->width() + int(t(0.02L)), after->y() + (after->height() - box->height()) / 2);
        after = box;
    }
}

void QuizScreen::placeChooseBox(QWidget *start)
{
    chooseBox->adjustSize();
    // Left of the start button, but at least 2 pixels inside the panel when the caption is too
    // wide for the room there.
    chooseBox->move(qMax(2, start->x() - int(t(0.03L)) - chooseBox->width()), start->y() + (start->height() - chooseBox->height()) / 2);
    if (waitBox) { // «Ждать после ошибки» under it
        waitBox->adjustSize();
        // Below both the box above it and the start button, whichever reaches lower, so it
        // overlaps neither.
        waitBox->move(chooseBox->x(), qMax(chooseBox->y() + chooseBox->height() + int(t(0.005L)), start->y() + start->height() + int(t(0.01L))));
    }
}

// When the choice cannot be saved, the player is told and the box stays as clicked. It still
// counts for the next start, because startClick reads the box and not the saved value.
void QuizScreen::chooseClick()
{
    if (!toolkit::setPlayerChoice(QStringLiteral("chooseQuestions"), chooseBox->isChecked()))
        toolkit::showMessage(this, QStringLiteral("Выбор не сохранён: файл %1 не записывается.").arg(toolkit::Services::get().settingsFile()));
}

// Gives the question numbers, from 1, in the order to ask them when «Подбирать вопросы» is on. An
// empty list means no choice could be made, and startClick then falls back on the random or the
// bank's order.
QList<int> QuizScreen::chosenOrder()
{
    if (!m_source->damage().isEmpty())
        return {}; // the game's start says what is wrong
    game::Learner learner;
    try {
        // the questions' difficulties learned from the whole class when a classroom server has them
        learner = record::Recorder(toolkit::Services::get().resultsFile(), toolkit::Services::get().banksFolder()).learner(true);
    } catch (const toolkit::Error &e) {
        // A failure here does not stop the game: the player reads why, and the questions come in
        // the usual order.
        toolkit::showMessage(this, QStringLiteral("Вопросы не подобраны: %1").arg(e.text()));
        return {};
    }
    const QString player = toolkit::currentPlayer();
    learner.startPlayer(player, toolkit::playerAge());
    const int level = m_game.rules().level;
    QList<game::Candidate> candidates;
    // candidates and numbers grow together, so an index into one fits the other even when a
    // question in between could not be read. With question 2 of 3 unreadable, numbers holds 1 and
    // 3 and unread holds 2; if byChance gives 1, 0 the order becomes 3, 1, 2.
    QList<int> numbers, unread;
    const int count = m_source->count();
    for (int n = 1; n <= count; ++n) {
        try {
            const game::Question q = m_source->question(n);
            candidates << game::Candidate{game::storedQuestion(level, n, QString::fromLatin1(game::textFingerprint(q.text))),
                                          record::kindCode(q.kind)};
            numbers << n;
        } catch (const toolkit::Error &) {
            unread << n; // asked last: the game says what is wrong with it when it comes
        }
    }
    QList<int> order;
    for (int i : game::byChance(learner, player, candidates, bank::learnerTarget()))
        order << numbers[i];
    return order << unread;
}

// Takes away everything the pause put up. It runs for each new question, at the end of a game and
// from both «Дальше» buttons, and changes little when nothing was open.
void QuizScreen::hideWhy()
{
    if (!whyButton)
        return;
    whyButton->hide();
    goOnButton->hide();
    // Asked before the panel is hidden below: the captions were hidden only if the panel had been
    // opened, and only then are they brought back.
    if (whyPanel->isVisible())
        for (QWidget *w : QWidgetList{statusCaption, barCaption})
            w->show();
    whyPanel->hide();
    // The hint button gave its place to «Почему?» and comes back here if the player wants hints.
    // After the end of a game or under the settings it must stay hidden.
    if (hintButton && m_game.phase() != game::Phase::Ended && m_game.phase() != game::Phase::Settings)
        hintButton->setVisible(hintsBox->isChecked());
}

// Opens the explanation of a wrong answer. Grid questions get the right marks on the grids and the
// steps of the solution in the panel; other kinds go to showChoiceWhy. It works only in the pause,
// while the button is on screen.
void QuizScreen::whyClick()
{
    if (!whyButton || !whyButton->isVisible() || m_game.phase() != game::Phase::Pause)
        return;
    // Held first, so that the next question does not replace the explanation while it is read;
    // nextClick lets the game go on.
    m_game.holdPause();
    whyButton->hide();
    goOnButton->hide(); // the panel has its own «Дальше»
    const game::AnswerKind kind = m_game.question().kind;
    if (kind != game::AnswerKind::OneGrid && kind != game::AnswerKind::TwoGrids)
        return showChoiceWhy();
    // the right marks on the grids; where the child had another, a red frame
    const game::Question &q = m_game.question();
    // One entry per grid; showAnswer pairs the entries with the grids of answerGrids() by their
    // place in the list.
    QList<QList<int>> rows{q.grid1.solution};
    if (q.kind == game::AnswerKind::TwoGrids)
        rows << q.grid2.solution;
    m_gridHelp->showAnswer(rows, levels::GridHelp::Mistakes::EveryCellOtherwise);
    const QList<LogicGrid *> grids = answerGrids();
    whyText->setFont(statusMemo->font());
    whyText->setPlainText(QStringLiteral("В таблице — правильный ответ. Клетки, где у тебя было иначе, обведены красным.\n\n")
                          + m_game.key().join(QLatin1Char('\n')));
    // under the grids, over the status, the bar and the answer row, which the pause does not use
    int lowest = 0; // the grids' lowest edge
    for (LogicGrid *grid : grids)
        lowest = qMax(lowest, QRect(grid->mapTo(client(), QPoint(0, 0)), grid->QWidget::size()).bottom());
    // Just under the grids, but not below the memo's top and not more than a set height above it.
    // With the memo at 500, that height 90 and a gap of 8, grids ending at 450 give 458, grids
    // ending at 300 give 410, and grids ending at 520 give 500.
    const int top = qMin(statusMemo->y(), qMax(lowest + int(t(0.01L)), statusMemo->y() - int(t(0.12L))));
    // The captions stand left of the panel, which does not cover them; they would be left naming
    // boxes no longer in view. hideWhy shows them again.
    for (QWidget *w : QWidgetList{statusCaption, barCaption})
        w->hide();
    // QRect's right() and bottom() name the last pixel inside, hence the 1 added to the width and
    // the height.
    whyPanel->setGeometry(answerButton->x(), top, skipButton->geometry().right() - answerButton->x() + 1,
                          answerButton->geometry().bottom() - top + 1);
    whyPanel->show();
    whyPanel->raise();
    // With the keyboard on «Дальше» the child can go on without the mouse.
    nextButton->setFocus();
}

// The part of whyClick for questions without grids, which has held the pause already. The right
// variant is chosen on screen, while a typed question has its answer in the panel's text alone. No
// grid has to stay in view, so the panel starts at the top of the status memo.
void QuizScreen::showChoiceWhy()
{
    const game::Question &q = m_game.question();
    m_choiceHelp->showRight(q);
    whyText->setFont(statusMemo->font());
    whyText->setPlainText(levels::ChoiceHelpView::whyText(q));
    // over the status, the bar and the answer row, which the pause does not use
    const int top = statusMemo->y();
    for (QWidget *w : QWidgetList{statusCaption, barCaption})
        w->hide();
    // as wide as the status memo it covers
    const int right = qMax(skipButton->geometry().right(), statusMemo->geometry().right());
    whyPanel->setGeometry(answerButton->x(), top, right - answerButton->x() + 1, answerButton->geometry().bottom() - top + 1);
    whyPanel->show();
    whyPanel->raise();
    nextButton->setFocus();
    if (readBox->isChecked())
        readLater(toolkit::speechText(whyText->toPlainText()));
}

// Acts only while the panel is open, so a stray call cannot skip a question the child is still
// answering.
void QuizScreen::nextClick()
{
    if (!whyPanel || !whyPanel->isVisible())
        return;
    hideWhy();
    m_game.skip(); // in the pause: the next question, as the pause's end gives it
}

// Both the button and F2 come here. Choose-one and typed questions get a hint that may rule out a
// variant; grid questions get one worked out from the marks made so far.
void QuizScreen::hintClick()
{
    if (!hintButton || !hintButton->isVisible() || !hintButton->isEnabled())
        return;
    const game::AnswerKind kind = m_game.question().kind;
    if (kind != game::AnswerKind::OneGrid && kind != game::AnswerKind::TwoGrids) {
        // ruleOut ignores an index outside the variants, and a question with no variant group, so
        // the value is passed on without a check.
        if (const std::optional<game::ChoiceHint> c = m_game.choiceHint())
            m_choiceHelp->ruleOut(c->ruledOut);
        hintButton->setEnabled(m_game.hintable()); // off once it has nothing new to tell
        return;
    }
    const std::optional<puzzle::Hint> h = m_game.hint(givenAnswer());
    if (!h)
        return;
    m_gridHelp->showHint(*h);
    // the keyboard starts from the first cell the hint is about
    m_gridHelp->focusHint(*h);
}

// Lays six buttons in two rows of equal width. The first row is six units and three gaps: two
// buttons of one unit, then two of two. With w 630 and gap 10 a unit is 100, so the buttons start
// at 0, 110, 220 and 430 from the left and end at 630. The second row is two halves of 310.
void QuizScreen::placeGridButtons(const std::array<QPushButton *, 6> &b, int left, int w, int gap, int row1, int row2, int row2Height)
{
    const int u = (w - 3 * gap) / 6;
    int x = left;
    for (int i = 0; i < 4; ++i) {
        const int width = i < 2 ? u : 2 * u;
        b[i]->setGeometry(x, row1, width, buttonHeight);
        x += width + gap;
    }
    const int half = (w - gap) / 2;
    b[4]->setGeometry(left, row2, half, row2Height);
    b[5]->setGeometry(left + half + gap, row2, half, row2Height);
    look::fitCaptions(QList<QPushButton *>(b.begin(), b.end()));
}

void QuizScreen::layOutSettings()
{
    const int gl = int(t(0.1L)), gt = int(t(0.1L));
    GroupBox1->setGeometry(gl, gt, screenWidth - 2 * gl, screenHeight - 2 * gt);
    const int gw = GroupBox1->width(), gh = GroupBox1->height();
    const int ml = int(t(0.05L));
    settingsMemo->setGeometry(ml, ml, gw - 2 * ml, (gh / 16) * 11);
    RichEdit1->setGeometry(settingsMemo->geometry());
    // Sizes first: the rows below are placed from the widths of these widgets.
    for (QWidget *w : QWidgetList{countCaption, difficultyCaption, orderBox, startButton, countBox, ComboBox1})
        w->adjustSize();
    if (timeBox)
        timeBox->adjustSize();
    // rows a gap apart, also on small screens where the rows are closer than a box is high
    const int rowHeight = int(t(0.63L)) - int(t(0.6L)) - 2;
    for (QWidget *w : QWidgetList{countBox, ComboBox1})
        w->setFixedHeight(qMin(w->sizeHint().height(), rowHeight));
    // The gap between caption and box lies across the middle of the panel. In a panel 800 wide
    // with a gap of 50 the caption ends at 375 and the box starts at 425. The rows below take
    // their edges from this one.
    countCaption->move((gw - int(t(0.05L))) / 2 - countCaption->width(), int(t(0.6L)));
    countBox->move((int(t(0.05L)) + gw) / 2, countCaption->y());
    ComboBox1->move(countBox->x(), int(t(0.63L)));
    difficultyCaption->move(countCaption->x() + countCaption->width() - difficultyCaption->width(), ComboBox1->y());
    if (timeBox)
        timeBox->move(countBox->x(), int(t(0.66L)));
    // Needs ComboBox1 in its final place, as the boxes are put right of it.
    placeHintsBox(ComboBox1);
    orderBox->move(difficultyCaption->x() + difficultyCaption->width() - orderBox->width(), int(t(0.66L)));
    startButton->move(gw / 2 - startButton->width() / 2, int(t(0.7L)));
    // Comes after both placeHintsBox, which puts the reading box at the end of its row, and the
    // start button's move, since the box may have to go beside that button.
    fitReadBox(startButton);
    placeChooseBox(startButton);
}

void QuizScreen::fitReadBox(QWidget *start)
{
    // where the settings' row has no room for it: right of the start button
    if (readBox->x() + readBox->width() <= GroupBox1->width() - int(t(0.01L)))
        return;
    readBox->move(start->x() + start->width() + int(t(0.03L)), start->y() + (start->height() - readBox->height()) / 2);
}

void QuizScreen::ComboBox1Change()
{
    m_game.setDifficultyText(ComboBox1->currentText());
}

void QuizScreen::CheckBox1Click()
{
    m_game.setTimed(timeBox->isChecked());
}

void QuizScreen::startClick()
{
    const int limit = toolkit::strToInt(countBox->text());
    // Kept for showCounter, which shows it as the length of the game.
    m_limit = limit;
    // «Подбирать вопросы»: the chosen order instead of the random or the bank's
    const QList<int> order = chooseBox->isChecked() && limit > 0 ? chosenOrder() : QList<int>();
    // Set even when empty, so each start states its own order.
    m_game.setOrder(order);
    // The random choice counts only when there is no chosen order; the two are not mixed. A text
    // that comes back is the reason to show the player, an empty one means there is nothing to
    // report.
    const QString problem = m_game.start(limit, order.isEmpty() && orderBox->isChecked(), *m_source);
    if (!problem.isEmpty())
        toolkit::showMessage(this, problem);
}

void QuizScreen::answerClick()
{
    stopReading();
    // The verdict signal is handled inside this call, so a wrong answer has already made whyButton
    // visible when the next line looks at it. That visibility is what tells a wrong answer from a
    // right one here.
    m_game.answer(givenAnswer());
    // «Ждать после ошибки»: the pause after a wrong answer holds until «Дальше»
    if (waitBox && waitBox->isChecked() && whyButton->isVisible() && m_game.phase() == game::Phase::Pause) {
        m_game.holdPause();
        // It takes the place of the skip button and lies over it until hideWhy puts it away.
        goOnButton->setGeometry(skipButton->geometry());
        goOnButton->show();
        goOnButton->raise();
        goOnButton->setFocus();
    }
}

void QuizScreen::goOnClick()
{
    // The phase is checked because skip() means something else while a question is open: there it
    // passes over the question unanswered.
    if (!goOnButton || !goOnButton->isVisible() || m_game.phase() != game::Phase::Pause)
        return;
    hideWhy();
    m_game.skip(); // the next question, as the pause's end gives it
}

// The text read aloud for a question. The variants are added only for a choose-one question; for
// the other kinds the question's text is read alone.
QString QuizScreen::reading(const game::Question &q)
{
    QStringList parts{q.text};
    if (q.kind == game::AnswerKind::Choice)
        parts << toolkit::variantsSpoken(q.variants);
    return toolkit::speechText(parts.join(QLatin1Char('\n')));
}

void QuizScreen::speakClick()
{
    m_reading->speakClick();
}

void QuizScreen::readLater(const QString &text)
{
    m_reading->later(text);
}

void QuizScreen::stopReading()
{
    m_reading->stop();
}

void QuizScreen::skipClick()
{
    m_game.skip();
}

void QuizScreen::timerTick()
{
    m_game.tick();
}

// The hint button needs more than `on`: the game must also have something to tell, so a hint used
// up earlier does not come back to life with the other controls.
void QuizScreen::setGameButtonsEnabled(bool on)
{
    answerButton->setEnabled(on);
    skipButton->setEnabled(on);
    if (hintButton)
        hintButton->setEnabled(on && m_game.hintable());
    for (QWidget *w : m_answerControls)
        w->setEnabled(on);
}

void QuizScreen::say(const QString &line)
{
    statusMemo->clear();
    statusMemo->appendPlainText(line);
}

void QuizScreen::showStatus(const QString &line, game::StatusMode mode)
{
    switch (mode) {
    case game::StatusMode::Replace:
        return say(line);
    case game::StatusMode::Append:
        return statusMemo->appendPlainText(line);
    case game::StatusMode::Clear:
        return statusMemo->clear();
    case game::StatusMode::Final: {
        QFont bold = statusMemo->font();
        bold.setBold(true);
        statusMemo->setFont(bold); // and it stays bold for later games
        return say(line);
    }
    }
}

// Records a game broken off by leaving the screen or ending the program. Only a game in the open
// phase or in the pause counts: before the start there is nothing to keep, and a finished one is
// recorded by its own signal.
void QuizScreen::recordLeft()
{
    const game::Phase phase = m_game.phase();
    if (m_leftRecorded || (phase != game::Phase::Open && phase != game::Phase::Pause))
        return;
    record(m_game.leftSummary());
    // Set after the call, because record returns at once when the flag is on. From here on the
    // same game is not recorded again, even if it is played to its end.
    m_leftRecorded = true;
}

// Keeps a summary under the player who started the game, who may no longer be the current one. It
// is called by the finished signal and by recordLeft.
void QuizScreen::record(const game::GameSummary &s)
{
    if (m_leftRecorded)
        return; // recorded when its screen was left
    try {
        record::Recorder(toolkit::Services::get().resultsFile(), toolkit::Services::get().banksFolder(), toolkit::playerAge()).keep(s, m_player);
    } catch (const toolkit::Error &e) {
        // the game stays as it ended; the memo says what was not kept
        statusMemo->appendPlainText(e.text());
    }
}

void QuizScreen::showEnd(const game::GameSummary &s)
{
    if (s.end != game::GameEnd::AllAsked)
        return; // the question, the bar and the score stay in view
    // The status memo and its caption stay, as the final message stands there.
    for (QWidget *w : gameArea())
        if (w != statusMemo && w != statusCaption)
            w->hide();
    if (m_game.rules().clearsQuestionAtEnd)
        DBMemo1->clear();
    allAskedExtras();
}

void QuizScreen::showCounter()
{
    // a game cut short by the end of the bank shows no more than the bank holds
    const qint64 of = m_game.rules().endOfTable ? qMin<qint64>(m_limit, m_game.bankSize()) : m_limit;
    // With a limit of 15 and a bank of 10 questions, a level that ends with its table shows "из
    // 10"; other levels show the 15 the player asked for.
    counterLabel->setText(QStringLiteral("Вопрос %1 из %2").arg(m_game.askedCount()).arg(of));
    counterLabel->setAccessibleName(counterLabel->text()); // read as it stands
    counterLabel->adjustSize();
    // Right-aligned with the question box and 2 pixels above it. The width changes with the
    // numbers, so the label is sized and placed anew for each question.
    counterLabel->move(DBMemo1->x() + DBMemo1->width() - counterLabel->width(), DBMemo1->y() - counterLabel->height() - 2);
    counterLabel->show();
}

// Shows the figures after a finished game; one that was abandoned or refused gets no panel. The
// texts are filled in before the panel is placed, because its size comes from them, and it is
// shown last, already in place.
void QuizScreen::showEndPanel(const game::GameSummary &s)
{
    if (s.end == game::GameEnd::Abandoned || s.end == game::GameEnd::Refused)
        return;
    counterLabel->hide();
    // the verdict of the last answer, which the final message replaced
    const QString last = m_game.rules().wholeGameCountdown ? m_lastVerdict : QString();
    m_end->fill(s, last, !m_game.missed().isEmpty(), look::readingFont(screenHeight), buttonHeight);
    placeEndPanel();
    m_end->present();
}

void QuizScreen::placeEndPanel()
{
    endPanel->adjustSize();
    const int w = qMax(endPanel->sizeHint().width(), int(t(0.45L)));
    const int h = endPanel->sizeHint().height();
    // below the status memo, where the final message stands, when there is room; else above it
    int top = statusMemo->y() + statusMemo->height() + int(t(0.02L));
    if (top + h > screenHeight - int(t(0.1L)))
        top = qMax(0, statusMemo->y() - h - int(t(0.02L)));
    endPanel->setGeometry((screenWidth - w) / 2, top, w, h);
}

void QuizScreen::reviewClick()
{
    QList<std::pair<int, QString>> missed;
    // Each mistake keeps the number it was asked under, and its review lines are joined into one
    // text for the panel.
    for (const game::Missed &m : m_game.missed())
        missed.append({m.asked, game::Game::review(m).join(QLatin1Char('\n'))});
    // the game area's column, from the question to the answer row
    const int top = DBMemo1->y();
    statusCaption->hide(); // its memo lies under the panel
    m_end->openReview(missed, look::readingFont(screenHeight), QRect(DBMemo1->x(), top, DBMemo1->width(), answerButton->geometry().bottom() - top + 1));
}

void QuizScreen::reviewCloseClick()
{
    statusCaption->show();
    m_end->closeReview();
}

void QuizScreen::againClick()
{
    FormActivate();
}

void QuizScreen::menuClick()
{
    // Hidden before the menu is shown: the hide event that follows records an unfinished game and
    // stops the reading. Escape takes this way too.
    hideScreen();
    if (auto *main = qobject_cast<toolkit::Form *>(Form1))
        main->showScreen();
}

void QuizScreen::focusFirstAnswer()
{
    QWidget *w = firstAnswerControl();
    // A group is not focused itself: the keyboard goes to its chosen button, or to the first when
    // itemIndex() is -1. If there is no such button, w becomes null and the check below ends it.
    if (auto *group = qobject_cast<toolkit::RadioGroup *>(w))
        w = group->button(qMax(0, group->itemIndex()));
    if (w && w->isVisibleTo(this) && w->isEnabled())
        w->setFocus(Qt::TabFocusReason);
}

void QuizScreen::hideEvent(QHideEvent *event)
{
    // only the program's own hiding: another screen shown, or the program
    // ending; a window manager's minimising is not leaving
    if (!event->spontaneous()) {
        recordLeft();
        stopReading();
    }
    Screen::hideEvent(event);
}

void QuizScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return menuClick();
    // Enter in the variants or on a grid answers, as the typed answer's box does
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Both Enter keys count, but only while an answer can be given; in the pause they go on to the
    // base class. The same holds when the focus is on some other control.
    if (enter && m_game.phase() == game::Phase::Open && answerButton->isEnabled()) {
        QWidget *f = focusWidget();
        if (qobject_cast<QRadioButton *>(f) || qobject_cast<LogicGrid *>(f))
            return answerClick();
    }
    Screen::keyPressEvent(event);
}

// Picks the font anew from the full reading size for each question, so one long text does not
// leave the later ones small. The box must have its final geometry by now, because the text is
// measured against it.
void QuizScreen::fitQuestion(const QString &text)
{
    // the font first: the box then lays the text out, and its scroll range, at that size
    DBMemo1->setFont(levels::fittingFont(DBMemo1, text, screenHeight));
    DBMemo1->setPlainText(text);
}
