// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/summary.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The record of games as values: one game, its questions asked, and which
// games a view asks for.
namespace record {

// how a recorded game ended
enum class Ending { AllAsked, EndOfTable, TimeOver, Abandoned };

// One question asked in a game, in the order asked.
struct AnswerRecord {
    int number = 0;      // the question's number in its level's bank
    QString fingerprint; // of its text and content, or of its text alone when an earlier version recorded it (game::questionFingerprint)
    QString kind;        // its kind's code (kindCode)
    game::Outcome outcome = game::Outcome::Unanswered;
    qint64 seconds = 0;
    int hints = 0;
    QString given; // the variant's text, the typed text, or the grids' marks
    bool operator==(const AnswerRecord &) const = default;
};

struct GameRecord {
    QString id; // unique: the same game is never stored twice
    QDateTime started, ended;
    QString player, computer;
    int level = 0;      // 1..4, or game::trainingLevel
    int difficulty = 0; // 2 hardest .. -2 easiest; «Тренировка»: the step from 1
    qint64 asked = 0;
    int right = 0, wrong = 0, skipped = 0, timedOut = 0;
    int hints = 0; // "Подсказка" pressed
    int score = 0;
    qint64 seconds = 0;
    Ending ending = Ending::AllAsked;
    QList<AnswerRecord> answers; // every question asked (stored beside the game, in its transaction)
    bool operator==(const GameRecord &) const = default;
};

// which games a view shows: one player's or all (empty), one level or all (0),
// one school's or all (null)
struct ResultsFilter {
    QString player;
    int level = 0;
    QString school; // one school's games on a district's server, or every school's (null)
};

// A point of the score chart: one game, or the mean of a day's games when
// there are many.
struct ScorePoint {
    int level = 0;
    QDateTime when;
    double score = 0;
    bool dayMean = false; // a day's figure, standing at the day's noon
};

} // namespace record
