// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/screen.h"

#include "editor/chances.h"
#include "editor/draft.h"
#include "bank/screenbank.h"
#include "screen/logicgrid.h"

#include <functional>
#include <QJsonArray>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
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

    // "Вопросы банка": the stored questions of the level the level box names,
    // each shown whole when chosen, to be changed or deleted
    void QuestionsButtonClick();
    void QuestionListChange();
    // the chosen question's inputs on the form; "Сохранить изменения" then stores them under its number
    void EditQuestionClick();
    // twice: the first click asks, the second deletes the chosen question
    void DeleteQuestionClick();
    void SaveChangesClick();
    // «Печать…»: the chosen questions as a worksheet (PDF), with the key if asked
    void PrintClick();
    // what would be lost if the program ended now: a question typed and not
    // stored since its last change; empty when nothing
    QString unsavedDraft() const;
    // the number of the stored question open on the form; 0 when none
    int editingNumber() const { return m_editing; }
    // the level's mode with «Вопросы банка» open at that question (the first when it is gone)
    void openQuestion(int level, int number) override;

    QPushButton *QuestionsButton = nullptr;
    QFrame *QuestionsPanel = nullptr;
    QLabel *QuestionsCaption = nullptr;
    QListWidget *QuestionList = nullptr;
    QPlainTextEdit *QuestionPreview = nullptr;
    QPushButton *EditQuestionButton = nullptr, *DeleteQuestionButton = nullptr, *ClosePanelButton = nullptr;
    QPushButton *PrintButton = nullptr;
    QCheckBox *PrintKeyBox = nullptr;
    QPushButton *SaveChangesButton = nullptr; // beside "Вопросы банка" while a stored question is open

    QLabel *Label1 = nullptr;                   // "Выберите уровень:"
    QComboBox *ComboBox1 = nullptr;             // the level whose bank is edited
    QLabel *Label9 = nullptr;                   // "Выберите тип ответа на вопрос:"
    QComboBox *ComboBox2 = nullptr;             // the answer kind (Прозорлин's questions)
    QLabel *Label2 = nullptr;                   // "Вопрос:"
    QPlainTextEdit *Memo1 = nullptr;            // the question's text
    QLabel *Label3 = nullptr;                   // "Добавить вариант ответа:"
    QLineEdit *Edit1 = nullptr;                 // a new variant
    QPushButton *BitBtn1 = nullptr;             // "Добавить": the variant added
    QLabel *Label4 = nullptr;                   // "Выберите правильный вариант ответа:"
    toolkit::RadioGroup *RadioGroup1 = nullptr; // the variants, the right one chosen
    QLabel *Label8 = nullptr;                   // "Введите количество ячеек таблицы (от 2 до 5):"
    QLineEdit *Edit4 = nullptr;                 // the grid's size
    QPushButton *BitBtn10 = nullptr;            // "Принять": the grids made of that size
    QPushButton *InventButton = nullptr; // "Придумать задачу", right of the level box
    LogicGrid *StringGrid1 = nullptr;    // the first grid: its headings and its answer
    // its "+", "-", "Очистить ячейку", "Очистить всё", the empty cells filled with "+", with "-"
    QPushButton *BitBtn9 = nullptr, *BitBtn6 = nullptr, *BitBtn5 = nullptr, *BitBtn4 = nullptr, *BitBtn7 = nullptr, *BitBtn8 = nullptr;
    LogicGrid *StringGrid2 = nullptr;    // the second grid (Level 3)
    // the same for the second grid
    QPushButton *BitBtn12 = nullptr, *BitBtn13 = nullptr, *BitBtn14 = nullptr, *BitBtn15 = nullptr, *BitBtn16 = nullptr, *BitBtn11 = nullptr;
    QLabel *Label10 = nullptr;           // "Наберите правильный вариант ответа …"
    QLineEdit *Edit5 = nullptr;          // a typed answer's right text
    // Level 1 and Прозорлин's choose-one and typed questions: «Подсказка»
    // (the first step) and «Пояснение» (how to reach the answer); both may stay empty
    QLabel *HintLabel = nullptr;
    QPlainTextEdit *HintEdit = nullptr;
    QLabel *ExplanationLabel = nullptr;
    QPlainTextEdit *ExplanationEdit = nullptr;
    // «Придумать задачу» on these modes: the kind and the difficulty chosen
    // in a panel over the inputs, then «Придумать» fills them
    QFrame *TaskPanel = nullptr;
    QLabel *TaskKindLabel = nullptr, *TaskGradeLabel = nullptr;
    QComboBox *TaskKindBox = nullptr, *TaskGradeBox = nullptr;
    QPushButton *TaskMakeButton = nullptr, *TaskCloseButton = nullptr;
    void TaskMakeClick();
    QLabel *Label6 = nullptr;            // "Время для решения:"
    QLineEdit *Edit2 = nullptr;          // the time, seconds
    QLabel *Label7 = nullptr;            // "Очки за правильный ответ:"
    QLineEdit *Edit3 = nullptr;          // the points
    QPushButton *BitBtn2 = nullptr;      // "Добавить вопрос"
    QPushButton *BitBtn3 = nullptr;      // "Очистить поля"
    QLabel *Label5 = nullptr;            // "Состояние:"
    QPlainTextEdit *Memo2 = nullptr;     // what the editor did and what is wrong

    bank::ScreenBank data; // ADOConnection1..4, ADOTable1..16

protected:
    void createControls() override;

private:
    void checkBackground();
    // the controls' first places and the level's mode, once they exist
    void FormCreate();
    using Mode = editing::Mode;
    Mode mode() const;
    void say(const QString &line);
    void showFor(Mode m);
    // every input of every mode back to its first state (the status memo stays)
    void clearInputs();
    // an input changed: the question on the form can be stored again
    void inputsChanged();
    int m_level = 0; // the level of the mode set up last
    // the stored questions' panel
    void createStoredControls();
    void placeTopRow();
    void fillQuestionList();
    // «Вопросы банка» open on that level's questions
    void openPanel(int level);
    void loadQuestion(int level, const game::Question &q);
    void stopEditing();
    // A unit of work on a level's bank, whole or not at all; false (the memo
    // saying why) when it failed. Corrections open the tables afresh after it.
    enum class Afterwards { KeepTables, ReopenTables };
    bool write(int level, const std::function<void(bank::BankTables &)> &work, const QString &failed, Afterwards after);
    // the question the inputs of the mode describe; nothing (the memo saying why) when they are incomplete
    std::optional<game::Question> composed(Mode m);
    QList<game::Question> m_stored; // the panel's questions, as read
    editing::Chances m_chances;     // what the measure of the class says of them
    // the chosen questions' chances in the status memo, before they are printed
    void showChances();
    // a question asked for while the screen was not yet set up: opened
    // when the set-up has opened the banks
    std::optional<std::pair<int, int>> m_toOpen;
    void showQuestion(int level, int number);
    int m_panelLevel = 0;
    int m_editing = 0, m_editingLevel = 0;
    // the structured clues of the puzzle in the grid inputs (invented or
    // opened); stored with it while they still give exactly its answer
    QJsonArray m_clues;
    int m_deleteAsked = 0; // the number the delete button asks about
    // Each level's bank as this account may use it, found at each activation:
    // one it may only read (a pupils' account) shows no answer, no key to
    // print, and opens no question for a change.
    bool m_mayWrite[4] = {true, true, true, true};
    bool mayWrite(int level) const { return level >= 1 && level <= 4 && m_mayWrite[level - 1]; }
    void layOut(Mode m);
    // the size typed into Edit4, or 0 with the message when it is no size
    int gridSize();
    void setUpGrid(LogicGrid *grid, int n, bool emptyAnswers);
    // the task panel's kinds for the mode (typed ones only for a typed answer)
    void fillTaskKinds(Mode m);
    void createTaskPanel();
    QList<QPushButton *> firstGridButtons() const;
    QList<QPushButton *> secondGridButtons() const;
    // the inputs of the mode, as texts
    editing::Draft draft(Mode m) const;
};
