// SPDX-License-Identifier: GPL-3.0-or-later
#include "choicehelpview.h"

#include "toolkit/widgets.h"

#include <QRadioButton>

namespace levels {

// Shows hints and answers on the radio buttons of a choose-one question and words the answer for
// the panel. The methods that touch buttons ask m_variants() for the group anew and do nothing
// when it gives null. A variant greyed by ruleOut stays so until restore runs, so restore belongs
// with each new question.
void ChoiceHelpView::restore() const
{
    toolkit::RadioGroup *group = m_variants();
    for (int i = 0; group && i < group->count(); ++i)
        if (QRadioButton *b = group->button(i); b && !b->isEnabled()) {
            b->setEnabled(true);
            b->setToolTip(QString());
        }
}

void ChoiceHelpView::ruleOut(int index) const
{
    toolkit::RadioGroup *group = m_variants();
    if (!group || index < 0 || index >= group->count())
        return;
    if (group->itemIndex() == index)
        group->setItemIndex(-1);
    if (QRadioButton *b = group->button(index)) {
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("Этот вариант убран подсказкой"));
    }
}

void ChoiceHelpView::showRight(const game::Question &q) const
{
    toolkit::RadioGroup *group = m_variants();
    if (group && q.kind == game::AnswerKind::Choice && q.right >= 1 && q.right <= group->count())
        group->setItemIndex(q.right - 1);
}

QString ChoiceHelpView::whyText(const game::Question &q)
{
    // q.right counts from 1, the list from 0; value() gives an empty text for an index out of
    // range.
    const QString right = q.kind == game::AnswerKind::Typed ? q.answer : q.variants.value(q.right - 1);
    QString text = QStringLiteral("Правильный ответ: %1").arg(right);
    if (!q.explanation.trimmed().isEmpty())
        text += QStringLiteral("\n\n") + q.explanation.trimmed();
    return text;
}

} // namespace levels
