// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "games.h"

#include "game/question.h"

#include <QDateTime>
#include <QString>

// How the record stores what it keeps as codes, and how the results screen
// names them in Russian.
namespace record {

// a game's ending: "все вопросы" ...
QString endingText(Ending e);
// its stored code ("all", "table", "time", "abandoned") and back
QString endingCode(Ending e);
bool endingOf(const QString &code, Ending *e);

// what became of a question: "верно" ...
QString outcomeText(game::Outcome o);
// its stored code ("right", "wrong", "skipped", "time", "none") and back
QString outcomeCode(game::Outcome o);
bool outcomeOf(const QString &code, game::Outcome *o);

// a question's kind as stored ("choice", "grid", "grids", "typed", "other")
QString kindCode(game::AnswerKind kind);
// whether a stored kind is one of those
bool knownKind(const QString &code);
// and in Russian ("выбор ответа" ...); an unknown code as it stands
QString kindText(const QString &code);

// a time as stored: local time with its offset, so that the day is the
// player's own day
QString stamp(const QDateTime &t);
// the longest answer text kept
constexpr int kGivenMax = 1000;

} // namespace record
