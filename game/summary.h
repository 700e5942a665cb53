// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "question.h"

#include "puzzle/gridmarks.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What a game leaves behind for the record of games: each question asked
// and what became of it, and the game's figures.
namespace game {

// What became of one question asked.
enum class Outcome {
    Right,
    Wrong,
    Skipped,    // the skip button while it was open
    TimedOut,
    Unanswered, // open when the game ended or was left
};

// One question asked in a game, for the record of answers.
struct AskedQuestion {
    int number = 0;         // its number in the level's bank
    QByteArray fingerprint; // of its text and content (questionFingerprint): a renumbered or changed bank does not mix questions up
    AnswerKind kind = AnswerKind::Choice;
    Outcome outcome = Outcome::Unanswered;
    qint64 seconds = 0;     // from its showing to its outcome
    int hints = 0;
    QString given;          // the variant's text, the typed text, or the grids' marks (see marksText)
    bool operator==(const AskedQuestion &) const = default;
};

enum class GameEnd {
    AllAsked,   // as many questions as were asked for
    EndOfTable, // Level 1: after the question in the bank's last row
    TimeOver,   // Прозорлин: the game's countdown ran out
    Abandoned,  // the screen was activated again during the game
    Refused,    // the bank could not give a question: the game stopped
};

// the marks of a grid in a compact form: its rows top to bottom, joined by
// "/", each cell "+", "-" or "." (empty) from the left
QString marksText(const puzzle::GridMarks &m);
// Such marks (two grids joined by " | ") as a teacher reads them: for each
// column of each grid its heading and the rows it marked "+", with "?" where
// it marked none ("Аня — кошка, Оля — ?, Катя — рыба и собака"); the grids
// joined by "; ". The headings are the question's while the marks fit its
// grids, the columns' and rows' numbers otherwise; text that is not marks
// comes back as it is.
QString marksInWords(const QString &marks, const Question &q = {});

struct GameSummary {
    int level = 0;
    int difficulty = 0; // 2 hardest .. -2 easiest, as chosen in the settings; «Тренировка»: the step from 1
    qint64 asked = 0;   // questions shown
    int right = 0;
    int wrong = 0;
    int skipped = 0;
    int timedOut = 0;   // Прозорлин: the question open when the time ran out
    int hints = 0;      // "Подсказка" pressed
    int score = 0;
    qint64 seconds = 0; // from the start to the end, by the clock
    QDateTime started, ended;
    GameEnd end = GameEnd::AllAsked;
    QList<AskedQuestion> answers; // every question shown, in order
};

} // namespace game
