// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "question.h"

#include <QList>
#include <QString>

#include <optional>

// «Подсказка» on a choose-one or typed question: the question's own hint
// where it has one, first; then (or without one) a choose-one question has a
// wrong variant ruled out per press, never the last wrong one.
namespace game {

struct ChoiceHint {
    QString text;      // what the status box says
    int ruledOut = -1; // the variant ruled out by this press (from 0), or -1
    bool counted = true;  // it costs points as a grid's hint does
};

class ChoiceHelp {
public:
    // a new question: nothing ruled out, no hint given yet
    void reset();
    // whether a press would tell something new about q
    bool offers(const Question &q) const;
    // the next press on q; nothing when it offers nothing (a typed question
    // without a hint, a grid, or only one wrong variant left)
    std::optional<ChoiceHint> next(const Question &q);
    // the variants ruled out so far, from 0, in the order they were
    const QList<int> &ruledOut() const { return m_ruledOut; }

private:
    // the wrong variant a press rules out next, or -1
    int nextWrong(const Question &q) const;
    bool m_hintGiven = false;
    QList<int> m_ruledOut;
};

} // namespace game
