// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game.h"

#include "screen/screen.h"
#include "toolkit/services.h"

#include "bank/screenbank.h"

#include <array>
#include <memory>

#include <QWidgetList>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class LogicGrid;

namespace levels {
class EndPanel;
class ChoiceHelpView;
class GridHelp;
class ReadAloud;
} // namespace levels

namespace toolkit {
class ProgressBar;
class RadioGroup;
class RichView;
class Timer;
} // namespace toolkit

// A quiz screen shows a game (levels::Game): the settings panel with the
// level's help text, the question, the countdown bar, the status memo, the
// score and the buttons. It passes clicks and timer ticks to the game and
// shows what the game reports. A level screen adds how a question is put on
// screen, what its answer controls give as an answer and where its controls
// stand.
class QuizScreen : public Screen {
    Q_OBJECT
public:
    QuizScreen(const QString &name, const QString &disabledItem, int level, QWidget *parent = nullptr);
    ~QuizScreen() override;

    // the game this screen shows
    const game::Game &game() const { return m_game; }
    game::Game &game() { return m_game; }

    bank::ScreenBank data; // ADOConnection1, ADOTable1, ...

    // Becoming the active window abandons any game and shows the settings panel.
    void FormActivate() override;

    // The handlers every quiz screen has (the level screen names them).
    void startClick();
    void answerClick();
    void skipClick();
    void timerTick();
    void ComboBox1Change();
    void CheckBox1Click();

    // The controls every quiz screen has, made with the level's component names
    // when the screen is built.
    QGroupBox *GroupBox1 = nullptr;
    QPlainTextEdit *settingsMemo = nullptr; // in the settings panel under the help text, always hidden
    toolkit::RichView *RichEdit1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;

    // "Вопрос N из M" above the question while a game runs
    QLabel *counterLabel = nullptr;
    // The end of a game: what was right, wrong, skipped and timed out, the
    // score, and the ways on.
    QFrame *endPanel = nullptr;
    QLabel *endTitle = nullptr;
    QLabel *endFigures = nullptr;
    QPushButton *againButton = nullptr; // "Играть ещё": the level's activation, as the menu runs it
    QPushButton *menuButton = nullptr;  // "В меню": the main window
    void againClick();
    void menuClick();
    // «Разбор ошибок» on the end panel when there were mistakes: each question
    // answered wrongly or timed out with the right answer, in a panel of its own
    QPushButton *reviewButton = nullptr;
    QFrame *reviewPanel = nullptr;
    QPlainTextEdit *reviewText = nullptr;
    QPushButton *reviewCloseButton = nullptr;
    void reviewClick();
    void reviewCloseClick();

    // The levels with grids: "Подсказка" beside the answer button (and F2),
    // on while a grid question is open; shown when the settings' "Подсказки"
    // is ticked (kept per player, on at first).
    QPushButton *hintButton = nullptr;
    QCheckBox *hintsBox = nullptr;
    void hintClick();

    // Reading aloud: the speaker below «Вопрос:» (and F3) reads the question
    // (a choice question's variants after it), again stops it; the settings'
    // «Читать вслух» (kept per player) reads each new question, the verdict
    // and the final message by itself. Answering or leaving stops the speech.
    // Without a speech engine the button is hidden and the box disabled.
    QToolButton *speakButton = nullptr;
    QCheckBox *readBox = nullptr;
    void speakClick();
    // what the speaker reads for a question, prepared for speech
    static QString reading(const game::Question &q);
    // «Читать вслух» moved right of the start button where the settings' row has no room
    void fitReadBox(QWidget *start);

    // «Подбирать вопросы» (kept per player, off at first): the game asks the
    // level's questions in the order of the chance the measure of the child
    // gives each, the one nearest the teacher's target first, instead of the
    // random or the bank's order. Off, the game plays exactly as before.
    QCheckBox *chooseBox = nullptr;
    void chooseClick();

    // Levels 2 and 3, in the pause after a wrong answer: «Почему?» stops the
    // pause and shows the right marks on the grids (the child's wrong ones
    // framed) and the key in a panel; «Дальше» goes on as the pause would.
    QPushButton *whyButton = nullptr;
    QFrame *whyPanel = nullptr;
    QPlainTextEdit *whyText = nullptr;
    QPushButton *nextButton = nullptr;
    void whyClick();
    void nextClick();
    // «Ждать после ошибки» (kept per player, off at first): the pause after a
    // wrong answer holds until the child presses «Дальше» (in the skip
    // button's place), so that a slow reader reaches «Почему?». Off, the
    // pause runs out as before.
    QCheckBox *waitBox = nullptr;
    QPushButton *goOnButton = nullptr;
    void goOnClick();

protected:
    QLabel *questionCaption = nullptr; // "Вопрос:" left of the question
    // the buttons' and the bar's heights: as drawn at 1024 x 768, grown with
    // the text on taller screens
    const int buttonHeight = toolkit::scaledPixels(25);
    const int barHeight = toolkit::scaledPixels(16);

    QLabel *countCaption = nullptr;
    QLineEdit *countBox = nullptr;
    QLabel *difficultyCaption = nullptr;
    QCheckBox *timeBox = nullptr; // none on Прозорлин
    QCheckBox *orderBox = nullptr;
    QPushButton *startButton = nullptr;
    toolkit::ProgressBar *bar = nullptr;
    QLabel *barCaption = nullptr;
    toolkit::Timer *timer = nullptr;
    QPlainTextEdit *statusMemo = nullptr;
    QLabel *statusCaption = nullptr;
    QLabel *scoreLabel = nullptr;
    QLabel *scoreCaption = nullptr;
    QPushButton *answerButton = nullptr;
    QPushButton *skipButton = nullptr;

    // The controls of every quiz screen, then the level's own; all of the
    // game area hidden until a game starts.
    void createControls() final;
    void placeControls() override;

    // The level's component names of the controls every quiz screen has.
    struct RoleNames {
        const char *settingsMemo, *countCaption, *count, *difficultyCaption, *orderBox, *start, *question, *status,
            *statusCaption, *bar, *barCaption, *scoreCaption, *score, *answer, *skip, *timer;
    };
    virtual const RoleNames &names() const = 0;

    // The level's part: its answer controls, made when the screen is built
    // and registered with the three calls below.
    virtual void createAnswerControls() = 0;
    // shown while a game runs
    void addToGameArea(const QWidgetList &widgets) { m_area << widgets; }
    // on while a question waits for its answer, off in the pauses
    void addAnswerControls(const QWidgetList &widgets) { m_answerControls << widgets; }
    // read by the child (variants, the typed answer): the reading font of the question
    void addReadingControls(const QWidgetList &widgets) { m_readingControls << widgets; }
    // put the answer controls of a question on screen (the question text is
    // already shown)
    virtual void putQuestion(const game::Question &q) = 0;
    // what the answer controls give as the player's answer
    virtual game::Answer givenAnswer() const = 0;
    // the control a question's answer starts from with the keyboard
    virtual QWidget *firstAnswerControl() const = 0;
    // the reading font is set: controls that hold read text grow to it
    virtual void fitReadingControls() {}
    // activation: the level's own reset of its answer controls
    virtual void clearAnswerControls() {}
    // the grids the open question is answered on, in order; none for another kind
    virtual QList<LogicGrid *> answerGrids() const { return {}; }
    // the variants a choose-one question is answered with; none for another kind
    virtual toolkit::RadioGroup *answerVariants() const { return nullptr; }
    // the settings' "Подсказки" box right of a control of the settings panel, on its row
    void placeHintsBox(QWidget *after);
    // «Подбирать вопросы» left of the start button, on its row
    void placeChooseBox(QWidget *start);
    // everything the game shows besides the settings panel
    QWidgetList gameArea() const;
    // places the controls for the screen size just read
    virtual void layOut() = 0;
    // the level's own tidying when all questions have been asked
    virtual void allAskedExtras() {}

    // Lays out the settings panel of Levels 1 to 3 for the screen size just read.
    void layOutSettings();
    // A caption sized to its text, ending at rightEdge; given a first word, it
    // wraps after that word onto a second line.
    static void placeCaption(QLabel *label, int rightEdge, int top, const QString &wrapAfter = QString());
    // the score's caption and the score right of the countdown bar, gap apart
    void placeScore(int gap);
    // The game area's column: its left edge, where its captions end, and its width.
    struct Column {
        int left, edge, width;
    };
    // The question box at the top of the game area, the given part of the
    // screen high, with its caption; the column every row below keeps to.
    Column placeQuestion(toolkit::Frac height);
    // The status memo at memoTop, memoHeight high, and the countdown bar at
    // barTop, both from left and w wide (the bar three quarters of it), their
    // captions ending at captionEdge, the score right of the bar, gap apart.
    void placeStatusAndBar(int left, int w, int captionEdge, int memoTop, int memoHeight, int barTop, int barHigh, int gap);
    // The answer and skip buttons side by side at top: from left, each
    // width wide, gap apart, height high.
    void placeAnswerButtons(int left, int top, int width, int gap, int height);
    // A grid's six buttons (as makeGridButtons made them) in two rows from
    // left, w wide: "+" and "-" a sixth each, the clearing ones a third each,
    // gap apart at row1; the two fill buttons halves of the width at row2,
    // row2Height high.
    void placeGridButtons(const std::array<QPushButton *, 6> &b, int left, int w, int gap, int row1, int row2, int row2Height);
    // Writes one line into the emptied status memo.
    void say(const QString &line);
    // the answer and skip buttons and the level's answer controls on or off
    void setGameButtonsEnabled(bool on);

private:
    class Source;
    void watchGame();
    // «Подбирать вопросы»: the bank's questions by the chance the measure of
    // the child gives them; empty (the settings' order) when the bank is
    // damaged, and, with a message, when the results file cannot be read
    QList<int> chosenOrder();
    void showStatus(const QString &line, game::StatusMode mode);
    void showEnd(const game::GameSummary &s);
    void showEndPanel(const game::GameSummary &s);
    void placeEndPanel();
    void showCounter();
    // «Почему?» and its panel put away
    void hideWhy();
    // «Почему?» on a choose-one or typed question: the right answer and the explanation
    void showChoiceWhy();
    // the question's reading size: the largest, down to a floor, at which the whole text fits its box
    void fitQuestion(const QString &text);
    // the first answer control of the question takes the keyboard
    void focusFirstAnswer();
    // read aloud by itself when «Читать вслух» is ticked: gathered while the
    // game reports (a verdict and the next question) and said in one go
    void readLater(const QString &text);
    void stopReading();

protected:
    // Escape goes back to the main window; Enter in the answer controls answers
    void keyPressEvent(QKeyEvent *event) override;
    // the screen left for another: a game in progress is recorded now
    void hideEvent(QHideEvent *event) override;

private:
    int m_limit = 0;       // the questions asked for at the start
    QString m_lastVerdict; // the verdict of the last answer, for the end panel
    // the game kept in the record of games
    void record(const game::GameSummary &s);
    // The screen left, or the program ending, in the middle of a game: the
    // game is over for the player (nothing can resume it) and is recorded as
    // it stood, with that time. A hidden screen's game runs on unseen until
    // the next activation, but is not recorded again.
    void recordLeft();
    bool m_leftRecorded = false;

    game::Game m_game;
    QWidgetList m_area, m_answerControls, m_readingControls;
    std::unique_ptr<levels::EndPanel> m_end;
    std::unique_ptr<levels::GridHelp> m_gridHelp;
    std::unique_ptr<levels::ChoiceHelpView> m_choiceHelp;
    std::unique_ptr<levels::ReadAloud> m_reading;
    std::unique_ptr<Source> m_source;
    QString m_player;
};

// A level screen's constructor, the quiz screen's controls under the level's
// component names, and the handlers named after them, from one list: the
// class, its object name, the menu item it greys, the level, then the names
// of the settings memo, the count's caption and box, the difficulty's
// caption, the order box, the start button, the question's caption, the
// status memo and its caption, the bar and its caption, the score's caption,
// the score, the answer and skip buttons and the timer. What follows it in
// the class is public.
#define MYSLEBOR_QUIZ_SCREEN(cls, name_, item_, level_, settings_, countCaption_, count_, difficultyCaption_, order_, start_,  \
                             question_, status_, statusCaption_, bar_, barCaption_, scoreCaption_, score_, answer_, skip_,      \
                             timer_)                                                                                          \
protected:                                                                                                                    \
    const RoleNames &names() const override                                                                                   \
    {                                                                                                                         \
        static const RoleNames n{#settings_, #countCaption_, #count_,  #difficultyCaption_, #order_,       #start_,           \
                                 #question_, #status_,       #statusCaption_, #bar_,        #barCaption_,  #scoreCaption_,    \
                                 #score_,    #answer_,       #skip_,   #timer_};                                              \
        return n;                                                                                                             \
    }                                                                                                                         \
                                                                                                                              \
public:                                                                                                                       \
    explicit cls(QWidget *parent = nullptr) : QuizScreen(QStringLiteral(name_), QStringLiteral(item_), level_, parent) {}   \
    QPlainTextEdit *&settings_ = settingsMemo, *&status_ = statusMemo;                                                        \
    QLabel *&countCaption_ = countCaption, *&difficultyCaption_ = difficultyCaption, *&question_ = questionCaption,           \
           *&statusCaption_ = statusCaption, *&barCaption_ = barCaption, *&scoreCaption_ = scoreCaption, *&score_ = scoreLabel; \
    QLineEdit *&count_ = countBox;                                                                                            \
    QCheckBox *&order_ = orderBox;                                                                                            \
    QPushButton *&start_ = startButton, *&answer_ = answerButton, *&skip_ = skipButton;                                       \
    toolkit::ProgressBar *&bar_ = bar;                                                                                        \
    toolkit::Timer *&timer_ = timer;                                                                                          \
    void start_##Click() { startClick(); }                                                                                    \
    void answer_##Click() { answerClick(); }                                                                                  \
    void skip_##Click() { skipClick(); }                                                                                      \
    void timer_##Timer() { timerTick(); }

// The same for a level with a countdown per question, which has a time box:
// its name comes last.
#define MYSLEBOR_TIMED_QUIZ_SCREEN(cls, name_, item_, level_, settings_, countCaption_, count_, difficultyCaption_, order_,     \
                                   start_, question_, status_, statusCaption_, bar_, barCaption_, scoreCaption_, score_,       \
                                   answer_, skip_, timer_, time_)                                                             \
    MYSLEBOR_QUIZ_SCREEN(cls, name_, item_, level_, settings_, countCaption_, count_, difficultyCaption_, order_, start_,      \
                         question_, status_, statusCaption_, bar_, barCaption_, scoreCaption_, score_, answer_, skip_, timer_) \
    QCheckBox *&time_ = timeBox;
