// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizscreen.h"
#include "screen/logicgrid.h"

// The screen "Прозорлин": questions of three answer kinds under one
// countdown for the whole game.
class TForm5 : public QuizScreen {
    MYSLEBOR_QUIZ_SCREEN(TForm5, "Form5", "N2", 4, Memo2, Label9, Edit2, Label8, CheckBox1, BitBtn1, Label1, Memo1, Label3,
                         ProgressBar1, Label6, Label4, Label5, BitBtn2, BitBtn3, Timer1)
    // an answer area per kind, one shown at a time beside "Заполни:"
    QLabel *Label2 = nullptr;
    toolkit::RadioGroup *RadioGroup1 = nullptr;
    QGroupBox *GroupBox2 = nullptr; // the grid and its editing buttons
    LogicGrid *StringGrid1 = nullptr;
    std::array<QPushButton *, 6> gridButtons{};
    QPushButton *&BitBtn4 = gridButtons[0], *&BitBtn5 = gridButtons[1], *&BitBtn6 = gridButtons[2], *&BitBtn7 = gridButtons[3],
                *&BitBtn8 = gridButtons[4], *&BitBtn9 = gridButtons[5];
    QGroupBox *GroupBox3 = nullptr; // the typed answer
    QLabel *Label7 = nullptr;
    QLineEdit *Edit1 = nullptr;

protected:
    void createAnswerControls() override;
    void clearAnswerControls() override;
    game::Answer givenAnswer() const override;
    QList<LogicGrid *> answerGrids() const override;
    QWidget *firstAnswerControl() const override;
    void putQuestion(const game::Question &q) override;
    void layOut() override;
    void fitReadingControls() override;

private:
    void showArea(QWidget *area);
};
