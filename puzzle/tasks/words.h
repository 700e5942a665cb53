// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"

#include <QList>
#include <QString>
#include <QStringList>

// Russian words for the stories of tasks: a noun after a number («1 литр,
// 2 литра, 5 литров»), numbers in words, lists, and people with the forms of
// their names.
namespace puzzle {

class Dice;

enum class Gender { Masculine, Feminine, Neuter };

// The three forms of a noun after a number: «литр», «литра», «литров».
struct Noun {
    QString one;  // 1, 21, 101: «носок»
    QString few;  // 2-4, 22-24: «носка»
    QString many; // 0, 5-20, 25-30: «носков»
    Gender gender = Gender::Masculine;
};

// the form that follows n: one, few or many (n may be negative)
const QString &plural(qint64 n, const Noun &noun);
// n and its form: «5 литров»
QString counted(qint64 n, const Noun &noun);
// n and the form of a word that agrees with it, given its three forms:
// counted(2, "литр", "литра", "литров")
QString counted(qint64 n, const QString &one, const QString &few, const QString &many);
// true when n takes the «one» form (1, 21, 31, ... but not 11)
bool takesOne(qint64 n);

// 0 <= n <= 999: the number in words, nominative, agreeing with the gender
// where it must: «один», «одна», «две», «двадцать одно», «сто пять»
QString inWords(int n, Gender gender = Gender::Masculine);

// «Аня», «Аня и Оля», «Аня, Оля и Катя»
QString listed(const QStringList &items);
// numbers as a list: «2, 5 и 8»
QString listedNumbers(const QList<qint64> &numbers);

// A person of the themes file, with the forms of the name a story needs.
struct Person {
    QString nom; // Маша, Егор
    QString gen; // Маши, Егора
    QString dat; // Маше, Егору
    QString acc; // Машу, Егора
    QString ins; // Машей, Егором
    QString prep; // (о) Маше, (о) Егоре
    bool girl = false;
};

// every person of the themes file ("names": nom, gen, dat, ins, gender);
// the forms a name lacks are made from its ending
QList<Person> peopleOf(const TaskData &data);
// `count` different people drawn by the dice; raises an Error when the
// themes file has fewer
QList<Person> pickPeople(const TaskData &data, int count, Dice &dice);
// the nominatives of these people
QStringList nominatives(const QList<Person> &people);

} // namespace puzzle
