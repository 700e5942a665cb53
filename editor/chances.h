// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/learner.h"
#include "game/question.h"

#include <QHash>
#include <QList>
#include <QString>

// What the measure of the class says of a bank's questions before they go
// on a worksheet: the chance a child of the class's middle ability in the
// question's kind answers it right, as the results file of this computer
// (and, with a classroom server, the whole class's answers) taught the model.
namespace editing {

class Chances {
public:
    // reads the model again; a file that cannot be read leaves it empty
    void read(const QString &resultsFile, const QString &banksFolder);
    // the chance for a question of this level, or a negative number when the
    // model has learned it from fewer than minAnswers answers
    double of(int level, const game::Question &q) const;
    // the answers the question's difficulty was learned from
    int answers(int level, const game::Question &q) const;
    static constexpr int minAnswers = 5;

private:
    game::Learner m_model;
    QHash<QString, double> m_mean; // the class's mean ability by kind
    double m_overall = 0;          // and over every kind
};

// «По оценке программы…» for one question, for the teacher
QString chanceLine(const Chances &c, int level, const game::Question &q);
// the same for the questions of a worksheet: each one's chance and how many
// of them a child of the middle is likely to answer right; empty for none
QString worksheetLine(const Chances &c, int level, const QList<game::Question> &questions);

} // namespace editing
