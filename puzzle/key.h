// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "solver.h"

// The key: the solver's steps told in sentences, for a teacher or a child.
namespace puzzle {

// The steps as a teacher tells them, one sentence or two a step, each clue
// in the story's own words when they are known ("Из условия «…» ставим «+»
// в клетку «Саша — Собака». Значит, в остальных клетках …"), numbered.
QStringList narrate(const Puzzle &p, const Reasoning &r);

// A step other than a trial told: its clue, the marks it leans on (named
// with their steps: "Условие «…». Уже отмечено: «+» в клетке «…» (шаг 4).
// Значит, …"), and `marks`, what it marks in words.
QString stepWords(const Puzzle &p, const Step &s, const QString &marks);

// The marks a step leans on: "«+» в клетке «Соня — Вторник» (шаг 4); «-» в
// клетках «…», «…» (шаг 2)"; a mark already on the grid without a step.
QString usesWords(const Puzzle &p, const QList<Use> &uses);

// The teacher's key as `explain` and `generate` print it: the grade with
// its figures ("Сложность: средняя (шагов: 9, …)"), then the steps.
QStringList keyLines(const Puzzle &p, const Reasoning &r);

// The name of a cell as the grid shows it: «Саша — Собака»
QString cellName(const Puzzle &p, const Cell &c);

// A trial told short, as the chain of clues that meets a contradiction:
// "Пусть в клетке «…» стоит «+». Тогда из условия «…» — «-» в клетке «…», а
// это противоречит условию «…». Значит, в клетке «…» ставим «-»." (or "…, и
// в строке «…» не остаётся ни одной клетки для «+»").
QString trialWords(const Puzzle &p, const Step &s);

// The whole answer in one line: «Ответ: Саша — Собака, Лиза — Рыбки, …»;
// with two grids each column's two rows («Ваня — Кошка, 2-й этаж; …»).
QString answerLine(const Puzzle &p, const Assignment &a);

} // namespace puzzle
