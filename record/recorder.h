// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "games.h"

#include "game/learner.h"
#include "game/summary.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

// The one place a game becomes a record: a level's game, finished or left,
// and a training puzzle answered, as the game summed them up. The record is
// written into the results file, the measure of the child and of the
// questions learns from it, and, with a classroom server set for the banks
// folder, it is sent there from a thread of its own (sync.h: sendLater),
// or left waiting in the file; the caller never waits on the network.
namespace record {

// A game's record, for this player on this computer, with an id of its own;
// none for a game that never began (the bank refused its first question).
// An end before the start (the clock put back) is taken as the start.
std::optional<GameRecord> gameRecord(const game::GameSummary &s, const QString &player, const QString &computer);
// one question asked as the record keeps it
AnswerRecord answerRecord(const game::AskedQuestion &a);

// What the record knows of a player's training.
struct TrainingHistory {
    int lastStep = 0;      // the step (from 1) of their last puzzle; 0 for none
    QSet<QByteArray> seen; // the puzzles they have seen
    QHash<QString, int> kindSteps; // of each kind of task they have played, the step (from 1) of their last task
};

class Recorder {
public:
    // the results file, and the banks folder whose server.conf may name a
    // classroom server; the player's age (0: not given), where the measure
    // starts a player it does not know yet
    Recorder(const QString &resultsFile, const QString &banksFolder, int age = 0);

    // Keeps a level's game. An Error says what was not kept.
    void keep(const game::GameSummary &s, const QString &player);
    // Keeps a training puzzle and notes it seen by the player.
    void keepTraining(const game::GameSummary &s, const QString &player, const QByteArray &fingerprint);
    // An Error says why the file cannot be read.
    TrainingHistory training(const QString &player) const;
    // The measure of every child and question, as every game kept has taught
    // it; with classQuestions and a classroom server set for the banks
    // folder, each question's difficulty as the server learned it from the
    // whole class (this computer's own when the server cannot be read). An
    // Error says why the file cannot be read.
    game::Learner learner(bool classQuestions = false) const;

private:
    void write(const game::GameSummary &s, const QString &player, const QByteArray &seen);
    QString m_results, m_banks;
    int m_age = 0;
};

} // namespace record
