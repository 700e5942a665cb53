// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/learner.h"
#include "game/trainingsession.h"
#include "game/training.h"

#include "screen/logicgrid.h"
#include "screen/screen.h"

#include <QPointer>

#include <array>
#include <memory>

namespace levels {
class ChoiceHelpView;
class GridHelp;
}
namespace toolkit {
class RadioGroup;
}
namespace record {
class Recorder;
}

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// «Тренировка»: puzzles without end, each just hard enough for this child.
// The next puzzle is made while the child solves this one; every puzzle is a
// row of the record. The whole screen can be played from the keyboard:
// arrows between the cells, Space marks, Tab to the other grid, Enter
// answers (and, after the verdict, brings the next puzzle), F2 the hint.
// «Задачи» chooses what is trained: the grids (as at first), every kind of
// task in turn with the grids, or one kind; a task of another kind is
// answered by a variant or by typing, each kind on its own staircase.
class TForm11 : public Screen {
    Q_OBJECT
public:
    explicit TForm11(QWidget *parent = nullptr);
    ~TForm11() override;
    void FormActivate() override;

    QLabel *StepLabel = nullptr;       // «Ступень 3 из 18: 4 x 4, лёгкая»
    std::array<QLabel *, 18> steps{}; // the staircase, the current step filled
    QLabel *ScoreLabel = nullptr;
    // «Подбирать задачи»: off, the staircase; on, each puzzle's step chosen
    // so that the child is right about three times in four (kept per player),
    // and the title shows the child's stars for the kind
    QCheckBox *ChooseBox = nullptr;
    // «Задачи»: «Логические таблицы» (at first), «Все задачи», or one kind
    QLabel *KindCaption = nullptr;
    QComboBox *KindBox = nullptr;
    QLabel *StoryCaption = nullptr;
    QPlainTextEdit *StoryMemo = nullptr;
    LogicGrid *Grid1 = nullptr, *Grid2 = nullptr;
    // a task of another kind: its variants, or the box its answer is typed in
    toolkit::RadioGroup *VariantsGroup = nullptr;
    QLabel *AnswerCaption = nullptr;
    QLineEdit *AnswerEdit = nullptr;
    QPushButton *PlusButton = nullptr, *MinusButton = nullptr, *ClearButton = nullptr;
    QLabel *StatusCaption = nullptr;
    QPlainTextEdit *StatusMemo = nullptr;
    QPushButton *HintButton = nullptr, *AnswerButton = nullptr, *WhyButton = nullptr, *NextButton = nullptr;
    // the story read aloud (and F3), again to stop; with the player's «Читать
    // вслух» each new story and verdict by itself
    QToolButton *SpeakButton = nullptr;
    void SpeakClick();

    // for tests: the seeds the puzzles are made from (by default random)
    static void setSeeds(std::function<quint32()> seeds);
    const puzzle::Generated &puzzle() const { return m_session.puzzle(); }
    // the grids' step
    int step() const { return m_session.step(); }
    // a task of another kind is on the screen (or was, until the next one)
    bool onTask() const { return m_session.isTask(); }
    const puzzle::Task &task() const { return m_session.task(); }
    int taskStep(const QString &kind) const { return m_session.taskStep(kind); }
    int score() const { return m_session.score(); }
    bool open() const { return m_session.open(); }

    void AnswerClick();
    void ChooseClick();
    void KindChange();
    void HintClick();
    void WhyClick();
    void NextClick();

protected:
    void createControls() override;
    void hideEvent(QHideEvent *event) override;

private:
    void layOut();
    void showStep();
    void nextPuzzle();
    // a grid puzzle of the step chosen or the staircase's
    void nextGrids();
    void putPuzzle();
    // a task of another kind, made at once (it takes well under a millisecond)
    void nextTask(const QString &kind);
    void putTask();
    // the grids' controls, or a task's
    void showTaskControls(bool task);
    // the words file the kinds about words read, once a visit; an Error says why it cannot be read
    void readWords();
    QList<puzzle::GridMarks> marks() const;
    LogicGrid *currentGrid() const;
    void say(const QString &text);
    // the player reads aloud (their «Читать вслух» on the levels' settings)
    bool readsAloud() const;
    void recordPuzzle();
    static record::Recorder recorder();
    // «Подбирать задачи»: the model read again from the results file, and the
    // step it chooses next among the steps of the kinds chosen (the grids'
    // staircase and each kind's, the kinds in turn), its kind in
    // m_chosenKind; -1 when the box is off or the file cannot be read
    int chooseStep();
    // 1 to 5: how many of the kind's steps the child is likely to solve (the
    // grids of one or two tables, or a kind of task by its id)
    int stars(const QString &kind) const;

    std::unique_ptr<game::TrainingSupplier> m_supplier;
    game::TrainingSession m_session;
    QString m_player;
    QPointer<LogicGrid> m_lastGrid;
    std::unique_ptr<levels::GridHelp> m_gridHelp;
    std::unique_ptr<levels::ChoiceHelpView> m_choiceView;
    puzzle::TaskData m_taskData;
    bool m_wordsRead = false;
    QSet<QByteArray> m_seen; // the puzzles and tasks this player has seen
    QStringList m_turns{QString()}; // what each puzzle is in turn: "" the grids, or a kind's id
    int m_turn = 0;
    bool m_whyShown = false;
    QObject *m_enter = nullptr; // Enter answers, or brings the next puzzle
    game::Learner m_learner;
    game::Chooser m_chooser;
    int m_chosen = -1;     // the step chosen for the next puzzle
    QString m_chosenKind;  // and its kind: "" the grids, or a kind's id

};
