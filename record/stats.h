// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "games.h"
#include "results.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What a teacher asks of the record: which questions the class fails, who
// is stuck. Figures over the games the filter lets through.
namespace record {

// One question of a level's bank as the class answered it: the number and
// the fingerprint of its text together name it (a renumbered or changed
// question is another).
struct QuestionStats {
    int number = 0;
    QString fingerprint;
    QString kind;
    qint64 asked = 0;          // times it was shown
    qint64 right = 0;
    double medianSeconds = 0;  // of the answers given (right or wrong)
    double hintsPerAttempt = 0;
    QString commonWrong;       // the wrong answer given most often ("" for none)
    qint64 commonWrongCount = 0;
    double rightShare() const { return asked > 0 ? double(right) / double(asked) : 0; }
};

enum class QuestionFlag { None, TooHard, TooEasy };
// under 30 % right, or over 95 %, over at least 10 attempts
QuestionFlag flagOf(const QuestionStats &s);
// «слишком трудный», «слишком лёгкий», or ""
QString flagText(QuestionFlag f);

// the questions of the filter's level (which must be one of the four), by number
QList<QuestionStats> questionStats(const ResultsFile &file, const ResultsFilter &f);

// One player over the last days, as of a given moment.
struct PlayerStats {
    QString player;
    QString school; // on a district's server: the player's school (a name is a child of one school)
    qint64 games7 = 0, games30 = 0;
    qint64 asked7 = 0, right7 = 0;       // questions of the last 7 days
    qint64 askedBefore = 0, rightBefore = 0; // of the 23 days before them
    int favouriteLevel = 0;              // the level played most in 30 days (all time when none)
    QDateTime lastPlayed;
    // the questions missed most in 30 days (wrong or timed out): level, number, times
    struct Missed {
        int level = 0, number = 0;
        qint64 times = 0;
    };
    QList<Missed> missedMost; // at most three, most missed first

    // -1 when no question was asked in that span
    double share7() const { return asked7 > 0 ? double(right7) / double(asked7) : -1; }
    double share30() const { return asked7 + askedBefore > 0 ? double(right7 + rightBefore) / double(asked7 + askedBefore) : -1; }
    double shareBefore() const { return askedBefore > 0 ? double(rightBefore) / double(askedBefore) : -1; }
    // the last 7 days against the 23 before, in percentage points; 0 when
    // either has fewer than 5 questions
    double trend() const;
    // the right share fell by 10 points or more
    bool falling() const { return trend() <= -10; }
    // days since the last game, as of `now`
    qint64 daysAway(const QDateTime &now) const { return lastPlayed.isValid() ? lastPlayed.daysTo(now) : 0; }
};

// every player of the filter, alphabetically
QList<PlayerStats> playerStats(const ResultsFile &file, const ResultsFilter &f, const QDateTime &now);
// a player who needs the teacher: a falling share, or 14 days without a game
QStringList playerMarks(const PlayerStats &p, const QDateTime &now);

// The right share per day over the last 30 days, per level: one player's, or
// the class's when the filter names none.
QList<ScorePoint> rightShareByDay(const ResultsFile &file, const ResultsFilter &f, const QDateTime &now);

} // namespace record
