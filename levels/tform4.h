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
    QPlainTextEdit *Memo2 = nullptr; // always hidden
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label5 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QPushButton *BitBtn9 = nullptr;
    // game area
    QLabel *Label13 = nullptr;
    LogicGrid *StringGrid1 = nullptr;
    QLabel *Label14 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn7 = nullptr, *BitBtn8 = nullptr;       // the first grid's editing buttons
    LogicGrid *StringGrid2 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *BitBtn15 = nullptr, *BitBtn14 = nullptr, *BitBtn13 = nullptr, *BitBtn12 = nullptr, *BitBtn11 = nullptr, *BitBtn10 = nullptr; // the second grid's
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label16 = nullptr;
    toolkit::ProgressBar *ProgressBar2 = nullptr;
    QLabel *Label17 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    toolkit::Timer *Timer2 = nullptr;

protected:
    void createControls() override;
    void putQuestion(const bank::Question &q) override;
    void setAnswerControlsEnabled(bool on) override;
    QWidgetList gameArea() const override;
    void layOut() override;

private:
    QList<QPushButton *> editingButtons() const;
};
