// SPDX-License-Identifier: GPL-3.0-or-later
#include "choicehelp.h"

namespace game {

void ChoiceHelp::reset()
{
    m_hintGiven = false;
    m_ruledOut.clear();
}

int ChoiceHelp::nextWrong(const Question &q) const
{
    if (q.kind != AnswerKind::Choice)
        return -1;
    QList<int> left; // the wrong variants still to choose from
    for (int i = 0; i < q.variants.size(); ++i)
        if (i != q.right - 1 && !m_ruledOut.contains(i))
            left << i;
    // one wrong variant always stays beside the right one
    if (left.size() < 2)
        return -1;
    // from the last, so the variants read first stay as the child read them
    return left.last();
}

bool ChoiceHelp::offers(const Question &q) const
{
    if (q.kind != AnswerKind::Choice && q.kind != AnswerKind::Typed)
        return false;
    if (!q.hint.trimmed().isEmpty() && !m_hintGiven)
        return true;
    return nextWrong(q) >= 0;
}

std::optional<ChoiceHint> ChoiceHelp::next(const Question &q)
{
    if (!offers(q))
        return std::nullopt;
    ChoiceHint h;
    if (!q.hint.trimmed().isEmpty() && !m_hintGiven) {
        h.text = QStringLiteral("Подсказка: %1").arg(q.hint.trimmed());
        m_hintGiven = true;
        return h;
    }
    h.ruledOut = nextWrong(q);
    m_ruledOut << h.ruledOut;
    h.text = QStringLiteral("Подсказка: вариант «%1» неверный, он убран.").arg(q.variants[h.ruledOut]);
    return h;
}

} // namespace game
