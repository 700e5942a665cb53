// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizscreen.h"
#include "screen/logicgrid.h"

// The screen "Уровень 2": logic-grid puzzles with one grid.
class TForm3 : public QuizScreen {
    // the controls the levels share, by their component names, each with its role
    MYSLEBOR_TIMED_QUIZ_SCREEN(TForm3, "Form3", "N21", 2,
        Memo2,        // settings memo (hidden)
        Label3,       // "Количество задаваемых вопросов:"
        Edit1,        // the number of questions
        Label4,       // "Сложность:"
        CheckBox2,    // "Случайный выбор вопросов"
        BitBtn9,      // "OK": the game starts
        Label13,      // "Вопрос:"
        Memo1,        // the status memo
        Label16,      // "Состояние:"
        ProgressBar1, // the time bar
        Label17,      // "Время:"
        Label1,       // "Очки:"
        Label2,       // the score
        BitBtn6,      // "Ответить"
        BitBtn5,      // "Перейти, не отвечая"
        Timer1,       // the countdown's timer
        CheckBox1)    // "Время (включено, выключено)"
    // the grid with its caption and its editing buttons
    LogicGrid *StringGrid1 = nullptr; // the answer's grid
    QLabel *Label14 = nullptr;        // "Заполните таблицу:"
    // "+", "-", "Очистить ячейку", "Очистить всё", the empty cells filled with "+", with "-"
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
