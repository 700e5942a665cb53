#pragma once

#include "logicgrid.h"
#include "quizscreen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The screen "Уровень 3": logic-grid puzzles with two grids.
class TForm4 : public QuizScreen {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

    void BitBtn9Click() { startClick(); }
    void BitBtn5Click() { skipClick(); }
    void Timer2Timer() { timerTick(); }
    // the answer
    void BitBtn6Click();
    // enable and disable the fourteen play buttons
    void buton();
    void butoff();

    // settings panel
    QPlainTextEdit *Memo2; // always hidden
    QLabel *Label3;
    QLineEdit *Edit1;
    QLabel *Label5;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QPushButton *BitBtn9;
    // game area
    QLabel *Label13;
    LogicGrid *StringGrid1;
    QLabel *Label14;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn7, *BitBtn8;       // the first grid's editing buttons
    LogicGrid *StringGrid2;
    QLabel *Label4;
    QPushButton *BitBtn15, *BitBtn14, *BitBtn13, *BitBtn12, *BitBtn11, *BitBtn10; // the second grid's
    QPushButton *BitBtn6;
    QPushButton *BitBtn5;
    QPlainTextEdit *Memo1;
    QLabel *Label16;
    toolkit::ProgressBar *ProgressBar2;
    QLabel *Label17;
    QLabel *Label1;
    QLabel *Label2;
    toolkit::Timer *Timer2;

protected:
    void putQuestion(const bank::Question &q) override;
    void setAnswerControlsEnabled(bool on) override;
    QWidgetList gameArea() const override;
    void layOut() override;

private:
    QList<QPushButton *> editingButtons() const;
};
