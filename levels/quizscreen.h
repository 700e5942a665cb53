#pragma once

#include "game.h"

#include "shell/screen.h"
#include "toolkit/services.h"

#include "bank/screenbank.h"

#include <memory>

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
    const levels::Game &game() const { return m_game; }
    levels::Game &game() { return m_game; }

    bank::ScreenBank data; // ADOConnection1, ADOTable1, ...

    // Becoming the active window abandons any game and shows the settings panel.
    void FormActivate() override;

    // The handlers every quiz screen has (the level screen names them).
    void startClick();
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

protected:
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

    // The controls of every quiz screen; a level screen adds its own after them.
    void createControls() override;
    void placeControls() override;

    // The level's part: put the answer controls of a question on screen (the
    // question text is already shown).
    virtual void putQuestion(const bank::Question &q) = 0;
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

    // Lays out the settings panel of Levels 1 to 3 for the screen size just read.
    void layOutSettings();
    // A caption sized to its text, ending at rightEdge; given a first word, it
    // wraps after that word onto a second line.
    static void placeCaption(QLabel *label, int rightEdge, int top, const QString &wrapAfter = QString());
    // the score's caption and the score right of the countdown bar, gap apart
    void placeScore(int gap);
    // Writes one line into the emptied status memo.
    void say(const QString &line);

private:
    class Source;
    void watchGame();
    void showStatus(const QString &line, levels::StatusMode mode);
    void showEnd(const levels::GameSummary &s);
    // the game kept in the record of games
    void record(const levels::GameSummary &s);
    void setGameButtonsEnabled(bool on);

    levels::Game m_game;
    std::unique_ptr<Source> m_source;
    QString m_player;
};
