// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/question.h"

#include <QList>

// The shipped questions read from the bank's sources (assets/bank) as the
// game's values, without a bank: what a unit test of the puzzles or the
// game needs of them. QtCore only.

// A level's questions in their order, numbered from 1, each grid puzzle
// with its clues from clues/levelN.json. Of the other kinds only the text,
// the points and the kind. Empty when the sources cannot be read.
QList<game::Question> shippedQuestions(int level);
