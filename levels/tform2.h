// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizscreen.h"

// The screen "Уровень 1": multiple-choice questions.
class TForm2 : public QuizScreen {
    MYSLEBOR_TIMED_QUIZ_SCREEN(TForm2, "Form2", "N11", 1, Memo1, Label1, Edit1, Label16, CheckBox2, BitBtn3, Label9, Memo2, Label14,
                               ProgressBar1, Label12, Label13, Label15, BitBtn1, BitBtn2, Timer1, CheckBox1)
    // the variants and their caption
    QLabel *Label10 = nullptr;
    toolkit::RadioGroup *RadioGroup1 = nullptr;

protected:
    void createAnswerControls() override;
    void putQuestion(const game::Question &q) override;
    game::Answer givenAnswer() const override;
    QWidget *firstAnswerControl() const override;
    void layOut() override;
    void allAskedExtras() override;
};
