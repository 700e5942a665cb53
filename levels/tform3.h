#pragma once

#include "logicgrid.h"
#include "quizscreen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The screen "Уровень 2": logic-grid puzzles with one grid.
class TForm3 : public QuizScreen {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    void BitBtn9Click() { startClick(); }
    void BitBtn5Click() { skipClick(); }
    void Timer1Timer() { timerTick(); }
    // the answer
    void BitBtn6Click();

    // settings panel
    QPlainTextEdit *Memo2; // always hidden
    QLabel *Label3;
    QLineEdit *Edit1;
    QLabel *Label4;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QPushButton *BitBtn9;
    // game area
    QLabel *Label13;
    LogicGrid *StringGrid1;
    QLabel *Label14;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn7, *BitBtn8; // editing buttons
    QPushButton *BitBtn6;
    QPushButton *BitBtn5;
    QPlainTextEdit *Memo1;
    QLabel *Label16;
    toolkit::ProgressBar *ProgressBar1;
    QLabel *Label17;
    QLabel *Label1;
    QLabel *Label2;
    toolkit::Timer *Timer1;

protected:
    void putQuestion(const bank::Question &q) override;
    void clearAnswerControls() override;
    void setAnswerControlsEnabled(bool on) override;
    QWidgetList gameArea() const override;
    void layOut() override;
};
