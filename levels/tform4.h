// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizscreen.h"
#include "screen/logicgrid.h"

// The screen "Уровень 3": logic-grid puzzles with two grids.
class TForm4 : public QuizScreen {
    MYSLEBOR_TIMED_QUIZ_SCREEN(TForm4, "Form4", "N31", 3, Memo2, Label3, Edit1, Label5, CheckBox2, BitBtn9, Label13, Memo1, Label16,
                               ProgressBar2, Label17, Label1, Label2, BitBtn6, BitBtn5, Timer2, CheckBox1)
    // enable and disable the fourteen play buttons
    void buton() { setGameButtonsEnabled(true); }
    void butoff() { setGameButtonsEnabled(false); }
    // two grids, each with its caption and its editing buttons
    LogicGrid *StringGrid1 = nullptr, *StringGrid2 = nullptr;
    QLabel *Label14 = nullptr, *Label4 = nullptr;
    std::array<QPushButton *, 6> firstButtons{}, secondButtons{};
    QPushButton *&BitBtn1 = firstButtons[0], *&BitBtn2 = firstButtons[1], *&BitBtn3 = firstButtons[2], *&BitBtn4 = firstButtons[3],
                *&BitBtn7 = firstButtons[4], *&BitBtn8 = firstButtons[5];
    QPushButton *&BitBtn15 = secondButtons[0], *&BitBtn14 = secondButtons[1], *&BitBtn13 = secondButtons[2],
                *&BitBtn12 = secondButtons[3], *&BitBtn11 = secondButtons[4], *&BitBtn10 = secondButtons[5];

protected:
    void createAnswerControls() override;
    game::Answer givenAnswer() const override;
    QList<LogicGrid *> answerGrids() const override;
    QWidget *firstAnswerControl() const override;
    void putQuestion(const game::Question &q) override;
    void layOut() override;

private:
    QList<QPushButton *> editingButtons() const;
};
