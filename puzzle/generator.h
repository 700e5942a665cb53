// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "solver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// New grid puzzles for Levels 2 and 3 and Прозорлин's "#table": a random
// answer, clues added until it is the only one, then every clue that is not
// needed taken away; a puzzle is kept when the effort its reasoning takes is
// of the difficulty asked for. The story is told from the themes file
// (assets/bank/themes.json): names and things with the word forms the
// sentences need, and a sentence pattern for each kind of clue; what is said
// of one person or one thing twice is said in one sentence, and "хозяин",
// "тот", "каждый" agree with who is meant.
namespace puzzle {

struct Request {
    int level = 2;    // 2, 3 or 4 (Прозорлин's "#table")
    int size = 3;     // 3..5 columns
    int count = 1;
    Grade difficulty = Grade::Easy;
    quint32 seed = 1;
    QString theme;    // a theme of the file; empty: any that fits
    QStringList themes; // the themes it may use besides (empty: all)
    // the lines of its level's question box at 1024 x 768 the story must
    // fit in (kBoxLines); 0 for a story of any length (two 5 x 5 grids of
    // «Тренировка», which may scroll)
    int boxLines = 6;
};

// The lines of the question box at 1024 x 768 at the smallest reading size
// (14 pixels), and the letters of one of its lines, about: Level 3's box is
// wider than the others'.
inline constexpr int kBoxLines = 6;
int boxLetters(int level);
// The lines a story takes in its level's question box at 1024 x 768,
// estimated: each of its lines wrapped at the words, boxLetters a line.
int storyLines(const QStringList &story, int level);

struct Generated {
    QJsonObject question; // in the level's source form
    QJsonArray clues;     // in the clue file's form
    Reasoning reasoning;
    QStringList story;    // the question's lines
    Puzzle puzzle;        // the clues as stored, each with its sentence
    QStringList themes;   // per grid
};

// the grade of a difficulty word ("лёгкая", "средняя", "сложная"); false for another
bool difficultyOf(const QString &word, Grade *grade);

// Checks a themes file whole before anything is told from it: at least three
// names, each with "nom", "gen" and a "gender" of "f" or "m"; themes, each
// with at least three things (a "heading" and a "nom" each, no heading
// twice) and every sentence pattern its kind needs; in a pattern only the
// known insertions, with a word form that every word they name has. Raises
// an Error naming the theme and the field.
void checkThemes(const QJsonObject &themes);
// The themes file's text read and checked whole (JSON in UTF-8, then as
// above); the error names the file.
QJsonObject readThemes(const QByteArray &text, const QString &fileName);

// Makes the puzzles; the same request (seed included) gives the same
// puzzles. Raises an Error saying what cannot be made (an unknown theme, a
// size the themes do not have, a difficulty not reached, a story longer
// than the box).
QList<Generated> generate(const QJsonObject &themes, const Request &r);

// The sentence a clue gives in a puzzle told with these themes (one per
// grid) about these people, whose things are `answer` (per grid, per person,
// the row; it says whose a thing is, for "хозяйка кошки"). The clue is told
// plainly: its first heading is what the sentence is about. Raises an Error
// for a name, a theme or a thing the themes file does not have.
QString tell(const QJsonObject &themes, const QStringList &gridThemes, const QStringList &people, const Assignment &answer,
             const Clue &clue);

// the themes a request may use, by name, for the message of a refusal
QStringList themeNames(const QJsonObject &themes, bool ordered);
// the themes for a child of this age: each theme's "age" (7 when it has
// none) at most the child's
QStringList themesForAge(const QJsonObject &themes, int age);

} // namespace puzzle
