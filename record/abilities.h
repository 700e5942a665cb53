// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/learner.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace record {

class ResultsFile;
struct AnswerRecord;
struct GameRecord;

// The question of the model an answer of a game was to: a level's stored
// question by its level, number and text's fingerprint; a training puzzle by
// its step's grids, size and grade, with the step's median effort. None (an
// empty question) for a question of a kind the game does not know.
struct ModelQuestion {
    QString question, kind;
    int effort = 0;
};
ModelQuestion modelQuestion(const GameRecord &g, const AnswerRecord &a);
// What an answer counts for (game::answerScore: hints take off, a time-out or
// a skip is wrong; the record keeps no time limit, so speed does not count);
// not a number for a question left unanswered.
double modelScore(const AnswerRecord &a);
// Learns from the game's answers in the order asked; returns, for each answer
// learned from, the chance the model expected and whether it was right.
QList<std::pair<double, bool>> learnFrom(game::Learner &learner, const GameRecord &g);

// A player's ability in a kind (the overall one: kind "") at the end of a
// week, as the games of that week left it.
struct WeekAbility {
    QString kind;
    QDate week; // its Monday
    double value = 0;
    int answers = 0;
    bool operator==(const WeekAbility &) const = default;
};
// A player's ability in one kind beside the class's.
struct KindAbility {
    QString player, kind;
    double value = 0;     // the overall ability and the kind's own part
    int answers = 0;      // in the kind
    double classMean = 0; // of every player with at least kClassAnswers in the kind
    int classPlayers = 0; // how many those are
    // below the class: both measured (kClassAnswers answers, three players)
    // and this one more than kBelowClass under the class's mean
    bool belowClass() const;
};
constexpr int kClassAnswers = 5;
constexpr double kBelowClass = 0.5;
// the Monday of the week of this time, as the results file keeps it
QDate weekOf(const QDateTime &when);

// What the results screen shows of the model, read where it is kept: the
// file's tables, or on the classroom server its own (for a login that may
// read them, a teacher's); nothing where there are none.
// Every player's ability per kind beside the class's, by player and kind.
QList<KindAbility> kindAbilities(const ResultsFile &file);
// One player's (or, for a null name, the class's mean) ability per kind over
// the weeks, in week order, kinds only (not the overall one).
QList<WeekAbility> weeklyAbilities(const ResultsFile &file, const QString &player);
// The learned difficulty and answers of each of these questions the model knows.
QHash<QString, game::Rating> questionRatings(const ResultsFile &file, const QStringList &questions);

// The measure of each child and question kept in results.sqlite, in tables of
// its own beside the games: each player's overall ability and the own part of
// each kind, and each question's difficulty, with the answers each was
// learned from. This computer's file only: on a classroom server nothing is
// read or kept here.
class Abilities {
public:
    // A file without the tables (of an earlier version) gains them, in one
    // transaction, and keeps every game. An error names the file.
    explicit Abilities(ResultsFile &file);

    // Every stored value into the model. A value that is not a number, or a
    // negative count of answers, raises an Error naming the file, the table
    // and the row.
    void load(game::Learner &learner) const;
    // This player's values and these questions' difficulties, all or none.
    void save(const game::Learner &learner, const QString &player, const QStringList &questions);
    // every player's and every question's values, all or none
    void saveAll(const game::Learner &learner);
    // The model learns from a game just recorded: its player's values and
    // its questions' difficulties are kept again, all or none. A player the
    // model does not know yet starts from this age (0: not given).
    void learn(const GameRecord &g, int age = 0);

private:
    // the week's values of the player after a game that ended then
    void noteWeek(const game::Learner &learner, const QString &player, const QDateTime &ended);
    // in one transaction
    void store(const game::Learner &learner, const QStringList &players, const QStringList &questions);
    // inside the caller's transaction
    void write(const game::Learner &learner, const QStringList &players, const QStringList &questions);
    ResultsFile &m_file;
};

} // namespace record
