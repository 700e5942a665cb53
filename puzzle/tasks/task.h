// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/solver.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Tasks beyond the grids: number sequences, the odd one out, ordering,
// truth and lies, knights and liars, for sure without looking, sets,
// weighings, pourings and crossings, counting, analogies. Each kind makes
// its questions from a seed; a made question has exactly one right answer,
// wrong variants that are plausible mistakes, a hint (the first step) and
// an explanation (two to six short sentences that end at the answer).
namespace puzzle {

enum class TaskAnswer {
    Choice, // one variant of several is right
    Typed,  // the child types the answer (a number or a word)
};

// What a kind may read besides its seed: the themes file (names of people
// with their word forms, for stories) and the words file (words with their
// categories and relations, for the odd one out and analogies).
struct TaskData {
    QJsonObject themes; // assets/bank/themes.json
    QJsonObject words;  // assets/bank/words.json
};

struct Task {
    QString kind;            // the kind's id: "sequence", "oddword", ...
    Grade grade = Grade::Easy; // Easy, Medium or Hard
    QStringList story;       // the question's lines, as a child reads them
    TaskAnswer answer = TaskAnswer::Choice;
    QStringList variants;    // Choice: 2 to 8 variants, none twice
    int right = 0;           // Choice: the right variant, from 1
    QString typed;           // Typed: the answer as stored (what the child types)
    QString hint;            // the first step, or a question that points to it
    QString explanation;     // two to six short sentences ending at the answer
    QJsonObject params;      // what sets its difficulty ("step": 3, "people": 4, ...): same params, same difficulty
    int effort = 0;          // the kind's own measure of the reasoning it takes (orders the training's steps)
};

struct TaskKind {
    QString id;     // "sequence"
    QString name;   // «Числовые ряды»
    int age = 7;    // offered from this age
    TaskAnswer answer = TaskAnswer::Choice;
    // The same grade and seed give the same task. Raises a toolkit::Error
    // saying what cannot be made.
    std::function<Task(const TaskData &, Grade, quint32 seed)> make;
};

// every kind, in the order a course meets them
const QList<TaskKind> &taskKinds();
// the kind of this id, or nullptr
const TaskKind *taskKind(const QString &id);

// A typed task whose answer is a number, asked as a choice (Level 1 has no
// typed answers): the answer among the slips beside it (one or two less or
// more), in order; the story's «Напиши ответ числом.» left out. Raises a
// toolkit::Error for a typed answer that is not a number.
Task asChoice(const Task &typed);

} // namespace puzzle
