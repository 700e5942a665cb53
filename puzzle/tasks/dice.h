// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <random>

// The draws of one task: a Mersenne twister started from the task's seed,
// with its own ways of drawing (the standard distributions differ between
// libraries, and the same seed must give the same task everywhere).
namespace puzzle {

class Dice {
public:
    explicit Dice(quint32 seed) : m_engine(seed) {}
    /* lo <= hi; a value in lo..hi */
    int between(int lo, int hi) { return lo + int((quint64(m_engine()) * quint64(hi - lo + 1)) >> 32); }
    /* 0 <= percent <= 100 */
    bool chance(int percent) { return between(1, 100) <= percent; }
    /* !list.isEmpty() */
    template <class T> const T &pick(const QList<T> &list) { return list[between(0, int(list.size()) - 1)]; }
    template <class T> void shuffle(QList<T> &list)
    {
        for (qsizetype i = list.size() - 1; i > 0; --i)
            list.swapItemsAt(i, between(0, int(i)));
    }

private:
    std::mt19937 m_engine;
};

// A choice task's variants: the right one and the wrong ones (different from
// it and from each other), in an order drawn by the dice; sets `right`.
void setVariants(Task &task, const QString &right, const QStringList &wrong, Dice &dice);

} // namespace puzzle
