#pragma once

#include "rules.h"

#include "shell/screen.h"
#include "toolkit/services.h"

#include "bank/question.h"
#include "bank/screenbank.h"

#include <QWidgetList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace toolkit {
class ProgressBar;
class RichView;
class Timer;
} // namespace toolkit

// A quiz screen: the settings panel with the level's help text, the start
// button, questions drawn from the level's bank in random or fixed order, the
// countdown and the pause after a verdict, the score, the skip button and the
// end of the game. A level screen adds how a question is put on screen, how
// an answer is judged and where its controls stand.
class QuizScreen : public Screen {
    Q_OBJECT
public:
    QuizScreen(const QString &name, const QString &disabledItem, int level, QWidget *parent = nullptr);

    const levels::LevelRules &rules() const { return m_rules; }

    // Game state: the question on screen is askedCount-th of the game.
    qint64 askedCount = 0;
    int questionLimit = 0;
    int bankSize = 0;
    int currentQuestion = 0;
    int previousQuestion = 0;
    bool timeLimited = true;
    int difficultyIndex = 0;
    bool questionClosed = false;
    int score = 0; // Level 1; on the other levels the score label is the score
    // Прозорлин: the length of the game's countdown
    int gameCountdown = 100;

    bank::ScreenBank data; // ADOConnection1, ADOTable1, ...

    // Becoming the active window abandons any game and shows the settings panel.
    void FormActivate() override;

    // The handlers every quiz screen has (the level screen names them).
    void startClick();
    void skipClick();
    void timerTick();
    void ComboBox1Change();
    void CheckBox1Click();
    // presents the next question or ends the game
    void newq();

    // the score as the score label shows it
    int shownScore() const;

    // The controls every quiz screen has, created with the level's component names.
    QGroupBox *GroupBox1;
    QPlainTextEdit *settingsMemo; // in the settings panel under the help text, always hidden
    toolkit::RichView *RichEdit1;
    QComboBox *ComboBox1;
    QPlainTextEdit *DBMemo1;

protected:
    // design heights of buttons and of the countdown bar
    // the buttons' and the bar's heights: as drawn at 1024 x 768, grown with
    // the text on taller screens
    const int buttonHeight = toolkit::scaledPixels(25);
    const int barHeight = toolkit::scaledPixels(16);

    QLabel *countCaption;
    QLineEdit *countBox;
    QLabel *difficultyCaption;
    QCheckBox *timeBox = nullptr; // none on Прозорлин
    QCheckBox *orderBox;
    QPushButton *startButton;
    toolkit::ProgressBar *bar;
    QLabel *barCaption;
    toolkit::Timer *timer;
    QPlainTextEdit *statusMemo;
    QLabel *statusCaption;
    QLabel *scoreLabel;
    QLabel *scoreCaption;
    QPushButton *answerButton;
    QPushButton *skipButton;

    // The level's part: put the answer controls of table1's current row on
    // screen (the question text is already shown). A question whose rows are
    // missing raises an error naming it.
    virtual void putQuestion() = 0;
    // activation: the level's own reset of its answer controls
    virtual void clearAnswerControls() {}
    virtual void setAnswerControlsEnabled(bool on) = 0;
    // what the game shows besides the settings panel
    virtual QWidgetList gameArea() const = 0;
    // the controls a child reads answers in (variants, the typed answer):
    // they take the reading font with the question
    virtual QWidgetList answerTexts() const { return {}; }
    // places the controls for the screen size just read
    virtual void layOut() = 0;
    // the level's own tidying when all questions have been asked
    virtual void allAskedExtras() {}
    // Прозорлин sets its countdown from the difficulty box
    virtual void difficultyBoxChanged() {}

    // The end of an answer: the verdict in the status memo, the score by the
    // level's rule, then the pause (or, on Прозорлин, the next question).
    void verdict(bool right, int och, const QString &message);
    // Lays out the settings panel of Levels 1 to 3 for the screen size just read.
    void layOutSettings();
    // A caption sized to its text, ending at rightEdge; given a first word, it
    // wraps after that word onto a second line.
    static void placeCaption(QLabel *label, int rightEdge, int top, const QString &wrapAfter = QString());
    // the score's caption and the score right of the countdown bar, gap apart
    void placeScore(int gap);
    // A child table (by component) moved to the question's first row; a
    // table without rows of the question raises an error naming it.
    bank::Table &questionRows(const char *component, const char *numberField);
    // Writes one line into the emptied status memo.
    void say(const QString &line);
    void addScore(int delta);
    bank::Table &table1() const;
    // the question on screen, read whole from the bank (Levels 2, 3, Прозорлин);
    // a read that fails stops the game with the reason in the status memo
    bank::Question question;
    void readQuestion();

private:
    void openQuestion();
    void closeQuestion();
    void endAllAsked();
    void endOfTable();
    void endByTime();
    void timeOut();
    // stops the game with a line that says what is wrong with the bank
    void refuse(const QString &why);
    // why the bank cannot give a game of questionLimit questions; empty if it can
    QString bankProblem();
    void setGameButtonsEnabled(bool on);

    const levels::LevelRules &m_rules;
};
