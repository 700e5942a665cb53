// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/question.h"

#include <QString>

#include <functional>

namespace toolkit {
class RadioGroup;
}

namespace levels {

// Help on choose-one and typed questions, for Level 1 and Прозорлин: a
// variant a hint ruled out greyed, and «Почему?»'s right answer and
// explanation. The screen says where its variants are (none for a typed
// question).
class ChoiceHelpView {
public:
    explicit ChoiceHelpView(std::function<toolkit::RadioGroup *()> variants) : m_variants(std::move(variants)) {}

    // a new question: every variant as it was put
    void restore() const;
    // the variant (from 0) greyed: it cannot be chosen, and a choice of it is taken back
    void ruleOut(int index) const;
    // the right variant chosen on screen (a typed question's answer is in the panel's text)
    void showRight(const game::Question &q) const;
    // the panel's text: the right answer, then the explanation where there is one
    static QString whyText(const game::Question &q);

private:
    std::function<toolkit::RadioGroup *()> m_variants;
};

} // namespace levels
