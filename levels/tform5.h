// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizscreen.h"
#include "screen/logicgrid.h"

// The screen "Прозорлин": questions of three answer kinds under one
// countdown for the whole game.
class TForm5 : public QuizScreen {
    // the controls the levels share, by their component names, each with its role
    MYSLEBOR_QUIZ_SCREEN(TForm5, "Form5", "N2", 4,
        Memo2,        // settings memo (hidden)
        Label9,       // "Количество задаваемых вопросов:"
        Edit2,        // the number of questions
        Label8,       // "Сложность:"
        CheckBox1,    // "Случайный выбор вопросов"
        BitBtn1,      // "OK": the game starts
        Label1,       // "Вопрос:"
        Memo1,        // the status memo
        Label3,       // "Состояние:"
        ProgressBar1, // the time bar
        Label6,       // "Время:"
        Label4,       // "Очки:"
        Label5,       // the score
        BitBtn2,      // "Ответить"
        BitBtn3,      // "Перейти, не отвечая"
        Timer1)       // the game's countdown
    // an answer area per kind, one shown at a time beside "Заполни:"
    QLabel *Label2 = nullptr;                   // "Заполни:"
    toolkit::RadioGroup *RadioGroup1 = nullptr; // a "#one" question's variants
    QGroupBox *GroupBox2 = nullptr; // the grid and its editing buttons
    LogicGrid *StringGrid1 = nullptr; // a "#table" question's grid
    // "+", "-", "Очистить ячейку", "Очистить всё", the empty cells filled with "+", with "-"
    std::array<QPushButton *, 6> gridButtons{};
    QPushButton *&BitBtn4 = gridButtons[0], *&BitBtn5 = gridButtons[1], *&BitBtn6 = gridButtons[2], *&BitBtn7 = gridButtons[3],
                *&BitBtn8 = gridButtons[4], *&BitBtn9 = gridButtons[5];
    QGroupBox *GroupBox3 = nullptr; // the typed answer
    QLabel *Label7 = nullptr;    // "Ответ на вопрос (первая буква первого слова должна быть заглавной):"
    QLineEdit *Edit1 = nullptr;  // a "#text" question's answer
    // on the settings panel, off unless the player ticked it: capitals, «ё»
    // and blanks in a typed answer are not counted as mistakes
    QCheckBox *ForgivingBox = nullptr;

protected:
    void createAnswerControls() override;
    void clearAnswerControls() override;
    game::Answer givenAnswer() const override;
    QList<LogicGrid *> answerGrids() const override;
    QWidget *firstAnswerControl() const override;
    toolkit::RadioGroup *answerVariants() const override { return RadioGroup1; }
    void putQuestion(const game::Question &q) override;
    void layOut() override;
    void fitReadingControls() override;

private:
    void showArea(QWidget *area);
    // Enter in the typed answer's box answers once and goes no further
    class EnterAnswers : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override;
    };
};
