#pragma once

#include <QString>

// What the four quiz screens do differently; everything else of a game is
// the same on every level.
namespace levels {

// how a screen's timer tick moves a question on
enum class TickRule {
    TimeOutThenPause,    // Level 1: time-out, then a three-tick pause, then the next question
    TimeOutThenNext,     // Level 2: time-out with a full bar, the next tick moves on
    TimeOutThenShortPause, // Level 3: time-out, then a pause from 0 to 3
    WholeGame,           // Прозорлин: one countdown for the game; the end of it ends the game
};

// component names of the controls every quiz screen has, per screen
struct RoleNames {
    const char *settingsMemo, *countCaption, *count, *difficultyCaption, *timeBox, *orderBox, *start;
    const char *bar, *barCaption, *timer, *status, *statusCaption, *score, *scoreCaption;
    const char *answer, *skip;
};

struct LevelRules {
    int level;                 // 1..4: the bank db<level>.sqlite
    const char *helpFile;      // in the program folder
    const char *numberField;   // the question-number field of table1
    bool timeBox;              // the player may switch the countdown off
    int previousBeforeFirst;   // previousQuestion before the first question
    // Countdown of a question: M = vrem + countdownPerD x d. Прозорлин has one
    // countdown per game instead, set by the difficulty box.
    int countdownPerD;
    bool wholeGameCountdown;
    // score: right answer + och + rightPerD x d, wrong answer - och + wrongPerD x d
    int rightPerD;
    int wrongPerD;
    TickRule tick;
    const char *timeOutMessage;
    const char *finalMessage;  // followed by the score and " очков!"
    bool endOfTable;           // the pause after the last row's question ends the game
    bool emptiesStatusOnOpen;  // a new question empties the status memo
    bool clearsQuestionAtEnd;  // the end of all questions empties the question text
    bool keepsScoreVariable;   // the score lives in a variable; elsewhere the label is the score
    RoleNames names;
};

/* 1 <= level <= 4 */
const LevelRules &rulesOf(int level);

// the difficulty texts, hardest first, and their values 2..-2
QStringList difficultyTexts();
// the value of a difficulty text; false for any other text
bool difficultyOf(const QString &text, int *value);

} // namespace levels
