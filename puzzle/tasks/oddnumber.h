// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"

// The odd one out among numbers: all numbers but one share a property (even,
// a multiple of a number, the count of digits, equal digits, digits in
// order); the odd one is the only number outside it, and no other number is
// the only one outside another property of the kind.
namespace puzzle {

struct OddNumber {
    QString property;      // "even", "times3", "digits1", "samedigits", "rising", ...
    bool others = true;    // true: the others have the property, the odd one lacks it; false: the other way round
    QList<qint64> numbers; // in the order shown
    int odd = 0;           // the odd one, from 0
};

// the properties of the kind, by id, in the order of the list
QStringList oddNumberProperties();
// whether n has the property of this id
bool hasOddNumberProperty(const QString &property, qint64 n);

// the story, hint and explanation, the numbers as variants
Task tellOddNumber(const OddNumber &o, Grade grade);

TaskKind oddNumberKind();

} // namespace puzzle
