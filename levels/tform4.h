// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizscreen.h"
#include "screen/logicgrid.h"

// The screen "Уровень 3": logic-grid puzzles with two grids.
class TForm4 : public QuizScreen {
    // the controls the levels share, by their component names, each with its role
    MYSLEBOR_TIMED_QUIZ_SCREEN(TForm4, "Form4", "N31", 3,
        Memo2,        // settings memo (hidden)
        Label3,       // "Количество задаваемых вопросов:"
        Edit1,        // the number of questions
        Label5,       // "Сложность:"
        CheckBox2,    // "Случайный выбор вопросов"
        BitBtn9,      // "OK": the game starts
        Label13,      // "Вопрос:"
        Memo1,        // the status memo
        Label16,      // "Состояние:"
        ProgressBar2, // the time bar
        Label17,      // "Время:"
        Label1,       // "Очки:"
        Label2,       // the score
        BitBtn6,      // "Ответить"
        BitBtn5,      // "Перейти, не отвечая"
        Timer2,       // the countdown's timer
        CheckBox1)    // "Время (включено, выключено)"
    // enable and disable the fourteen play buttons
    void buton() { setGameButtonsEnabled(true); }
    void butoff() { setGameButtonsEnabled(false); }
    // two grids, each with its caption and its editing buttons
    LogicGrid *StringGrid1 = nullptr, *StringGrid2 = nullptr; // the first grid, the second
    QLabel *Label14 = nullptr, *Label4 = nullptr;             // their captions
    // each grid's "+", "-", "Очистить ячейку", "Очистить всё", the empty cells filled with "+", with "-"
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
    // Both arrays as one list, for work that treats the twelve buttons alike.
    QList<QPushButton *> editingButtons() const;
};
