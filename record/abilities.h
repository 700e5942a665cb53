// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/learner.h"

#include <QString>
#include <QStringList>

namespace record {

class ResultsFile;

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

private:
    void store(const game::Learner &learner, const QStringList &players, const QStringList &questions);
    ResultsFile &m_file;
};

} // namespace record
