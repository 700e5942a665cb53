#pragma once

#include "logicgrid.h"
#include "quizscreen.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The screen "Прозорлин": questions of three answer kinds under one
// countdown for the whole game.
class TForm5 : public QuizScreen {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);

    void BitBtn1Click() { startClick(); }
    void BitBtn3Click() { skipClick(); }
    void Timer1Timer() { timerTick(); }
    // the answer
    void BitBtn2Click();

    // settings panel
    QPlainTextEdit *Memo2; // under the help text, always hidden
    QLabel *Label9;
    QLineEdit *Edit2;
    QLabel *Label8;
    QCheckBox *CheckBox1;
    QPushButton *BitBtn1;
    // game area
    QLabel *Label1;
    QLabel *Label2; // "Заполни:", beside the answer area on show
    toolkit::RadioGroup *RadioGroup1;
    QGroupBox *GroupBox2;
    LogicGrid *StringGrid1;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8, *BitBtn9; // editing buttons
    QGroupBox *GroupBox3;
    QLabel *Label7;
    QLineEdit *Edit1;
    QPlainTextEdit *Memo1;
    QLabel *Label3;
    toolkit::ProgressBar *ProgressBar1;
    QLabel *Label6;
    QLabel *Label4;
    QLabel *Label5;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    toolkit::Timer *Timer1;

protected:
    void putQuestion(const bank::Question &q) override;
    void clearAnswerControls() override;
    void setAnswerControlsEnabled(bool on) override;
    QWidgetList gameArea() const override;
    QWidgetList answerTexts() const override;
    void layOut() override;

private:
    void showArea(QWidget *area);
};
