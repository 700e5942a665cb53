// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <random>

// What the stories of the word and logic tasks share: the people of a story
// with the forms of their names, the words that agree with a boy or a girl,
// lists said as a child says them, and the draws of one seed.
namespace puzzle::tasks {

// a child of a story: the name's forms from the themes file
struct Person {
    QString nom; // Аня
    QString gen; // Ани
    QString dat; // Ане
    QString ins; // Аней
    QString acc; // Аню (made from the others: the themes file has no accusative)
    bool female = false;
    // the past tense that agrees: said("сказал", "сказала")
    QString said(const QString &he, const QString &she) const { return female ? she : he; }
};

// The draws of one task: the same seed gives the same draws on every
// platform (mt19937's numbers are fixed; std::shuffle's order is not).
class Dice {
public:
    explicit Dice(quint32 seed) : m_random(seed) {}
    /* n >= 1; returns 0..n-1 */
    int pick(int n) { return int(m_random() % quint32(n)); }
    bool coin() { return pick(2) == 1; }
    template<typename T> void shuffle(QList<T> &list)
    {
        for (qsizetype i = list.size() - 1; i > 0; --i)
            list.swapItemsAt(i, pick(int(i + 1)));
    }
    template<typename T> const T &one(const QList<T> &list) { return list.at(pick(int(list.size()))); }

private:
    std::mt19937 m_random;
};

// n different children from the themes file, in a random order; raises a
// toolkit::Error when the file has too few names or a name lacks a form
QList<Person> pickPeople(const TaskData &data, int n, Dice &dice);

// "Аня", "Аня и Коля", "Аня, Коля и Петя"
QString joined(const QStringList &words, const QString &last = QStringLiteral("и"));
// the first letter in upper case
QString capital(QString s);
// the form that goes with the number: plural(5, "литр", "литра", "литров") -> "литров"
QString plural(int n, const QString &one, const QString &few, const QString &many);
// "1 литр", "2 литра", "5 литров"
QString counted(int n, const QString &one, const QString &few, const QString &many);

} // namespace puzzle::tasks
