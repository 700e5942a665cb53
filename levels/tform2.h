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
    QPlainTextEdit *Memo1 = nullptr; // always hidden
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label16 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    // game area
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    toolkit::RadioGroup *RadioGroup1 = nullptr;
    QLabel *Label14 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QLabel *Label12 = nullptr;
    toolkit::ProgressBar *ProgressBar1 = nullptr;
    QLabel *Label13 = nullptr;
    QLabel *Label15 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    toolkit::Timer *Timer1 = nullptr;

protected:
    void createControls() override;
    void putQuestion(const bank::Question &q) override;
    void setAnswerControlsEnabled(bool on) override;
    QWidgetList gameArea() const override;
    QWidgetList answerTexts() const override;
    void layOut() override;
    void allAskedExtras() override;
};
