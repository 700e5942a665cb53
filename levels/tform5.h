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
    QPlainTextEdit *Memo2 = nullptr; // under the help text, always hidden
    QLabel *Label9 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLabel *Label8 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    // game area
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr; // "Заполни:", beside the answer area on show
    toolkit::RadioGroup *RadioGroup1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    LogicGrid *StringGrid1 = nullptr;
    QPushButton *BitBtn4 = nullptr, *BitBtn5 = nullptr, *BitBtn6 = nullptr, *BitBtn7 = nullptr, *BitBtn8 = nullptr, *BitBtn9 = nullptr; // editing buttons
    QGroupBox *GroupBox3 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label3 = nullptr;
    toolkit::ProgressBar *ProgressBar1 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    toolkit::Timer *Timer1 = nullptr;

protected:
    void createControls() override;
    void putQuestion(const bank::Question &q) override;
    void clearAnswerControls() override;
    void setAnswerControlsEnabled(bool on) override;
    QWidgetList gameArea() const override;
    QWidgetList answerTexts() const override;
    void layOut() override;

private:
    void showArea(QWidget *area);
};
