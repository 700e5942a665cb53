#pragma once

#include "solver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// New grid puzzles for Levels 2 and 3 and Прозорлин's "#table": a random
// answer, clues added until it is the only one, then every clue that is not
// needed taken away; a puzzle is kept when the reasoning it needs is of the
// difficulty asked for. The story is told from the themes file
// (assets/bank/themes.json): names and things with the word forms the
// sentences need, and a sentence pattern for each kind of clue.
namespace puzzle {

struct Request {
    int level = 2;    // 2, 3 or 4 (Прозорлин's "#table")
    int size = 3;     // 3..5 columns
    int count = 1;
    Grade difficulty = Grade::Easy;
    quint32 seed = 1;
    QString theme;    // a theme of the file; empty: any that fits
};

struct Generated {
    QJsonObject question; // in the level's source form
    QJsonArray clues;     // in the clue file's form
    Reasoning reasoning;
    QStringList story;    // the question's lines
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
// size the themes do not have, a difficulty not reached).
QList<Generated> generate(const QJsonObject &themes, const Request &r);

// The sentence a clue gives in a theme (and, for a clue across two grids,
// with the floors as the second theme): headings as the clue names them.
// Raises an Error for a name or a thing the themes file does not have.
QString tell(const QJsonObject &themes, const QStringList &gridThemes, const Clue &clue);

} // namespace puzzle
