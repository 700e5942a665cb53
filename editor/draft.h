// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/question.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A question as the teacher types it into the editor, apart from the form:
// the inputs as texts, checked the way the editor checks them, then made
// into a question value ready for the bank.
namespace editing {

// what the editor composes, from the two combo boxes
enum class Mode { None, Level1, Level2, Level3, One, Table, Text, OtherKind };

// the level box's texts ("Уровень 1" .. "Прозорлин") and Прозорлин's answer
// kinds, as the editor lists them
QStringList levelTexts();
QStringList kindTexts();

// what the editor says of a grid size outside 2..5
QString badSizeMessage();

// the mode of the level box's text and the answer-kind box's text
Mode modeOf(const QString &levelText, const QString &kindText);
// the level a mode stores into, 1..4 (0 for None)
int levelOf(Mode m);
bool hasGrid(Mode m);
// Level 1 and Прозорлин's choose-one and typed questions: a hint and an explanation
bool hasExplanation(Mode m);
bool hasTime(Mode m);

// A grid as it stands on the form: its size, and its cells column by column
// (cells[c][r], c and r from 0; row 0 and column 0 the headings).
struct GridInput {
    int size = 0;
    QList<QStringList> cells;
    QString cell(int c, int r) const { return cells.value(c).value(r); }
    // every answer cell within n x n holds text
    bool filled(int n) const;
    // the headings and the solution of an n x n grid; cells beyond the grid read empty
    game::Grid grid(int n) const;
};

// a number box and the caption that names it in messages
struct NumberInput {
    QString text;
    QString name;
};

// the box's whole number; a box that holds none raises toolkit::Error naming it
int numberIn(const NumberInput &box);

struct Draft {
    Mode mode = Mode::None;
    QString text; // lines separated by '\n'
    QStringList variants;
    int chosen = -1; // the selected variant, from 0
    NumberInput size, time, points;
    GridInput grid1, grid2;
    QString typed;
    // Level 1's and Прозорлин's choose-one and typed questions: the first
    // step and the explanation (both may stay empty)
    QString hint, explanation;

    // The first problem of the inputs, in the editor's words, or nothing:
    // an input missing, then a grid size, a time or points out of range. A
    // number box that holds no whole number raises toolkit::Error naming it.
    std::optional<QString> problem() const;
    // the question the inputs describe (after problem() found none)
    game::Question question() const;
};

} // namespace editing
