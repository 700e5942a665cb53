#pragma once

#include "shell/screen.h"

#include "editor/draft.h"
#include "bank/screenbank.h"
#include "levels/logicgrid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace toolkit {
class RadioGroup;
}

// The screen "Заполнение БД": a teacher composes a question of any level and
// answer kind and appends it to the level's bank.
class TForm6 : public Screen {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);

    void FormActivate() override;

    // the mode: the level, and on Прозорлин the answer kind
    void ComboBox1Change();
    void ComboBox2Change() { ComboBox1Change(); }
    // adds the typed variant
    void BitBtn1Click();
    // whether no variant equals this text yet
    bool addok(const QString &variant) const;
    // the grid set-up ("Принять")
    void BitBtn10Click();
    // "Придумать задачу": a generated puzzle of the size box's size in the grid modes
    void InventButtonClick();
    // "Очистить поля"
    void BitBtn3Click();
    // "Добавить вопрос": stores the question, whole or not at all
    void BitBtn2Click();

    QLabel *Label1;
    QComboBox *ComboBox1;
    QLabel *Label9;
    QComboBox *ComboBox2;
    QLabel *Label2;
    QPlainTextEdit *Memo1;
    QLabel *Label3;
    QLineEdit *Edit1;
    QPushButton *BitBtn1;
    QLabel *Label4;
    toolkit::RadioGroup *RadioGroup1;
    QLabel *Label8;
    QLineEdit *Edit4;
    QPushButton *BitBtn10;
    QPushButton *InventButton; // "Придумать задачу", right of the level box
    LogicGrid *StringGrid1;
    QPushButton *BitBtn9, *BitBtn6, *BitBtn5, *BitBtn4, *BitBtn7, *BitBtn8;
    LogicGrid *StringGrid2;
    QPushButton *BitBtn12, *BitBtn13, *BitBtn14, *BitBtn15, *BitBtn16, *BitBtn11;
    QLabel *Label10;
    QLineEdit *Edit5;
    QLabel *Label6;
    QLineEdit *Edit2;
    QLabel *Label7;
    QLineEdit *Edit3;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    QLabel *Label5;
    QPlainTextEdit *Memo2;

    bank::ScreenBank data; // ADOConnection1..4, ADOTable1..16

private:
    void FormCreate();
    using Mode = editing::Mode;
    Mode mode() const;
    void say(const QString &line);
    void showFor(Mode m);
    void layOut(Mode m);
    // the size typed into Edit4, or 0 with the message when it is no size
    int gridSize();
    void setUpGrid(LogicGrid *grid, int n, bool emptyAnswers);
    QList<QPushButton *> firstGridButtons() const;
    QList<QPushButton *> secondGridButtons() const;
    // the inputs of the mode, as texts
    editing::Draft draft(Mode m) const;
};
