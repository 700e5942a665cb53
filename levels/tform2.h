// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizscreen.h"

// The screen "Уровень 1": multiple-choice questions.
class TForm2 : public QuizScreen {
    // the controls the levels share, by their component names, each with its role
    MYSLEBOR_TIMED_QUIZ_SCREEN(TForm2, "Form2", "N11", 1,
        Memo1,        // settings memo (hidden)
        Label1,       // "Количество задаваемых вопросов:"
        Edit1,        // the number of questions
        Label16,      // "Сложность:"
        CheckBox2,    // "Случайный выбор вопросов"
        BitBtn3,      // "OK": the game starts
        Label9,       // "Вопрос:"
        Memo2,        // the status memo
        Label14,      // "Состояние:"
        ProgressBar1, // the time bar
        Label12,      // "Время:"
        Label13,      // "Очки:"
        Label15,      // the score
        BitBtn1,      // "Ответить"
        BitBtn2,      // "Перейти, не отвечая"
        Timer1,       // the countdown's timer
        CheckBox1)    // "Время (включено, выключено)"
    // the variants and their caption
    QLabel *Label10 = nullptr;                  // "Варианты ответа:"
    toolkit::RadioGroup *RadioGroup1 = nullptr; // the variants, one to choose

protected:
    void createAnswerControls() override;
    void putQuestion(const game::Question &q) override;
    game::Answer givenAnswer() const override;
    QWidget *firstAnswerControl() const override;
    toolkit::RadioGroup *answerVariants() const override { return RadioGroup1; }
    void layOut() override;
    void allAskedExtras() override;
};
