// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/learner.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The measure of each child and question on the classroom server, beside
// the results: every answer stored there (through record_answers, which
// checks each value) moves its player's ability and its question's
// difficulty at once, on the server, by the same rule as this computer's
// model, so that a question's difficulty is learned from every child of the
// class. No login writes the values itself.
namespace bank {

// the tables, the function that learns from an answer stored and its
// trigger; init-server and upgrade-server run them
QStringList learnerSql();

// Every question's difficulty the server has learned, by the model's key
// (the questions of every level and of «Тренировка»). An Error says why the
// server could not be read.
QHash<QString, game::Rating> serverQuestionRatings(const QString &connection);
// One player's values on the server: the overall one under "", each kind's
// own part under its id (nothing for a player it does not know).
QHash<QString, game::Rating> serverPlayerRatings(const QString &connection, const QString &player);

} // namespace bank
