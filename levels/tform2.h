#pragma once

#include "quizscreen.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QPlainTextEdit;

namespace toolkit {
class ProgressBar;
class RadioGroup;
class Timer;
} // namespace toolkit

// The screen "Уровень 1": multiple-choice questions.
class TForm2 : public QuizScreen {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    void BitBtn3Click() { startClick(); }
    void BitBtn2Click() { skipClick(); }
    void Timer1Timer() { timerTick(); }
    // the answer
    void BitBtn1Click();

    // settings panel
    QPlainTextEdit *Memo1; // always hidden
    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label16;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QPushButton *BitBtn3;
    // game area
    QLabel *Label9;
    QLabel *Label10;
    toolkit::RadioGroup *RadioGroup1;
    QLabel *Label14;
    QPlainTextEdit *Memo2;
    QLabel *Label12;
    toolkit::ProgressBar *ProgressBar1;
    QLabel *Label13;
    QLabel *Label15;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    toolkit::Timer *Timer1;

protected:
    void putQuestion(const bank::Question &q) override;
    void setAnswerControlsEnabled(bool on) override;
    QWidgetList gameArea() const override;
    QWidgetList answerTexts() const override;
    void layOut() override;
    void allAskedExtras() override;
};
