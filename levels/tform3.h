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
    QPlainTextEdit *Memo2 = nullptr; // always hidden
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label4 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QPushButton *BitBtn9 = nullptr;
    // game area
    QLabel *Label13 = nullptr;
    LogicGrid *StringGrid1 = nullptr;
    QLabel *Label14 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn7 = nullptr, *BitBtn8 = nullptr; // editing buttons
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label16 = nullptr;
    toolkit::ProgressBar *ProgressBar1 = nullptr;
    QLabel *Label17 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    toolkit::Timer *Timer1 = nullptr;

protected:
    void createControls() override;
    void putQuestion(const bank::Question &q) override;
    void clearAnswerControls() override;
    void setAnswerControlsEnabled(bool on) override;
    QWidgetList gameArea() const override;
    void layOut() override;
};
