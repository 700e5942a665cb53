// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizscreen.h"
#include "screen/logicgrid.h"

// The screen "Уровень 2": logic-grid puzzles with one grid.
class TForm3 : public QuizScreen {
    MYSLEBOR_TIMED_QUIZ_SCREEN(TForm3, "Form3", "N21", 2, Memo2, Label3, Edit1, Label4, CheckBox2, BitBtn9, Label13, Memo1, Label16,
                               ProgressBar1, Label17, Label1, Label2, BitBtn6, BitBtn5, Timer1, CheckBox1)
    // the grid with its caption and its editing buttons
    LogicGrid *StringGrid1 = nullptr;
    QLabel *Label14 = nullptr;
    std::array<QPushButton *, 6> gridButtons{};
    QPushButton *&BitBtn1 = gridButtons[0], *&BitBtn2 = gridButtons[1], *&BitBtn3 = gridButtons[2], *&BitBtn4 = gridButtons[3],
                *&BitBtn7 = gridButtons[4], *&BitBtn8 = gridButtons[5];

protected:
    void createAnswerControls() override;
    void clearAnswerControls() override;
    void putQuestion(const game::Question &q) override;
    game::Answer givenAnswer() const override;
    QList<LogicGrid *> answerGrids() const override;
    QWidget *firstAnswerControl() const override;
    void layOut() override;
};
