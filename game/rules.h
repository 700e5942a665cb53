// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the four levels do differently; everything else of a game is the same
// on every level.
namespace game {

// how a timer tick moves a question on
enum class TickRule {
    TimeOutThenPause,      // Level 1: time-out, then a three-tick pause, then the next question
    TimeOutThenNext,       // Level 2: time-out with a full bar, the next tick moves on
    TimeOutThenShortPause, // Level 3: time-out, then a pause from 0 to 3
    WholeGame,             // Прозорлин: one countdown for the game; the end of it ends the game
};

// what an answer must be before it is judged
enum class AnswerCheck {
    ChoiceMade,        // Level 1: a variant must be chosen
    OneGridOnePlus,    // Level 2: the grid complete, one "+" per row and column
    TwoGridsComplete,  // Level 3: both grids complete
    ByKind,            // Прозорлин: a grid must be complete; a choice or a text is judged as it stands
};

struct LevelRules {
    int level;                  // 1..4: the bank db<level>.sqlite
    const char *helpFile;       // in the program folder
    bool timeBox;               // the player may switch the countdown off
    int previousBeforeFirst;    // the previous question before the first one
    // Countdown of a question: M = time + countdownPerD x d. Прозорлин has one
    // countdown per game instead, set by the difficulty box.
    int countdownPerD;
    bool wholeGameCountdown;
    // score: right answer + points + rightPerD x d, wrong answer - points + wrongPerD x d
    int rightPerD;
    int wrongPerD;
    TickRule tick;
    AnswerCheck check;
    const char *rightMessage;
    const char *wrongMessage;
    const char *timeOutMessage; // Прозорлин: followed by the score and " очков!"
    const char *finalMessage;   // followed by the score and " очков!"
    bool endOfTable;            // the pause after the last row's question ends the game
    bool emptiesStatusOnOpen;   // a new question empties the status memo
    bool clearsQuestionAtEnd;   // the end of all questions empties the question text
};

/* 1 <= level <= 4 */
const LevelRules &rulesOf(int level);

// the difficulty texts, hardest first, and their values 2..-2
QStringList difficultyTexts();
// the value of a difficulty text; false for any other text
bool difficultyOf(const QString &text, int *value);
// the text of a difficulty value 2..-2
QString difficultyText(int value);

// A typed answer as a child may type the stored one: letters of either
// case, «ё» as «е», spaces around and between words as one, and a full stop
// at the end are all the same answer. (The levels compare character for
// character unless the player asks for this.)
bool typedAnswerMatches(const QString &typed, const QString &stored);

// Прозорлин's game length in seconds: 120 at the hardest, 240 at the
// easiest, 180 at «Средняя», which the box shows before the player first
// touches it
constexpr int gameSeconds(int difficulty)
{
    return 180 - 30 * difficulty;
}
constexpr int kGameSecondsAtStart = gameSeconds(0);

} // namespace game
