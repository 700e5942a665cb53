#pragma once

#include "clues.h"

// The solver: a puzzle reasoned out step by step as a child does.
namespace puzzle {

// How hard a puzzle is to reason out, by the hardest way of reasoning it needs.
enum class Grade {
    Easy,         // лёгкая: what a clue says outright, and the only empty cell of a row or column
    Medium,       // средняя: comparisons ("lives higher", "right after") within one grid
    Hard,         // сложная: chains across two grids, or trying a case to a contradiction
    TrialAndError // beyond all these: only trying answer after answer finds it
};
// "лёгкая", "средняя", "сложная", "перебор"
QString gradeName(Grade g);

// One step of the reasoning: which way of reasoning, from what, and the
// cells it marked ("+ Коля — Первое", "- Оля — Груша").
struct Step {
    QString strategy;
    QString reason;
    QStringList marks;
};

struct Reasoning {
    bool solved = false;
    Grade grade = Grade::Easy;
    QList<Step> steps;
    Assignment result; // when solved
};

// Solves the puzzle step by step, the easiest way of reasoning first.
Reasoning reason(const Puzzle &p);

} // namespace puzzle
