// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform11.h"
#include "choicehelpview.h"
#include "gridhelp.h"

#include "bank/locations.h"
#include "record/recorder.h"
#include "screen/picture.h"
#include "toolkit/dispatch.h"
#include "toolkit/speech.h"
#include "toolkit/player.h"
#include "toolkit/services.h"
#include "puzzle/hint.h"
#include "puzzle/key.h"
#include "toolkit/error.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QRadioButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QToolButton>
#include <QHideEvent>
#include <QKeyEvent>

#include <algorithm>

using toolkit::handle;

namespace {

// One source of seeds for the whole program, made on the first call. It is handed out by reference
// so that setSeeds() can replace the function in place; FormActivate() and nextTask() come here
// for it when they need seeds.
std::function<quint32()> &seedSource()
{
    static std::function<quint32()> seeds = [] { return QRandomGenerator::global()->generate(); };
    return seeds;
}

// Enter on a grid (or a task's variant) answers, or brings the next puzzle
class EnterOnGrid : public QObject {
public:
    EnterOnGrid(TForm11 *screen) : QObject(screen), m_screen(screen) {}

protected:
    // Works for whatever it is installed on: the two grids from createControls() and the variants'
    // radio buttons from putTask(). Returning true keeps Enter from the widget itself; any other
    // event goes on to it as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier, so that one is masked out. With Shift,
        // Ctrl or Alt held the key is left to the widget.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        toolkit::dispatch(m_screen, [this] { m_screen->open() ? m_screen->AnswerClick() : m_screen->NextClick(); });
        return true;
    }

private:
    TForm11 *m_screen;
};

} // namespace

void TForm11::setSeeds(std::function<quint32()> seeds)
{
    seedSource() = std::move(seeds);
}

TForm11::TForm11(QWidget *parent) : Screen(QStringLiteral("Form11"), QStringLiteral("N16"), parent, true)
{
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
    setPalette(pal);
    setBackground(&builtinPicture);
}

TForm11::~TForm11() = default;

void TForm11::createControls()
{
    QWidget *c = client();
    StepLabel = look::caption(c, QStringLiteral("StepLabel"), QString());
    for (int i = 0; i < int(steps.size()); ++i) {
        steps[i] = look::named(new QLabel(c), QStringLiteral("Step%1").arg(i + 1), QStringLiteral("Ступень %1").arg(i + 1));
        steps[i]->setFrameShape(QFrame::Box);
        steps[i]->setAutoFillBackground(true);
        steps[i]->setToolTip(game::stepWords(i));
    }
    ScoreLabel = look::caption(c, QStringLiteral("ScoreLabel"), QString());
    ChooseBox = look::named(new QCheckBox(QStringLiteral("Подбирать задачи"), c), QStringLiteral("ChooseBox"), QStringLiteral("Подбирать задачи"));
    ChooseBox->setToolTip(QStringLiteral("Задачи по твоим силам: примерно три из четырёх ты решишь"));
    handle(ChooseBox, &QCheckBox::clicked, this, [this] { ChooseClick(); });
    KindCaption = look::caption(c, QStringLiteral("KindCaption"), QStringLiteral("Задачи:"));
    KindBox = look::named(new QComboBox(c), QStringLiteral("KindBox"), QStringLiteral("Какие задачи решать"));
    // The item data, not the text, is what gets saved and compared: empty for the grids, kAllKinds
    // for all, otherwise a kind's id. The grids must stay at index 0, because FormActivate() tests
    // for that index and KindChange() falls back to it.
    KindBox->addItem(QStringLiteral("Логические таблицы"), QString());
    KindBox->addItem(QStringLiteral("Все задачи"), game::kAllKinds);
    for (const puzzle::TaskKind &k : puzzle::taskKinds())
        if (game::trainingKind(k.id))
            KindBox->addItem(k.name, k.id);
    KindBox->setToolTip(QStringLiteral("Какие задачи решать: таблицы, все виды по очереди или один вид"));
    KindCaption->setBuddy(KindBox);
    // activated comes only from the user's own choice, so setting the index in FormActivate() does
    // not run KindChange().
    handle(KindBox, &QComboBox::activated, this, [this] { KindChange(); });
    StoryCaption = look::caption(c, QStringLiteral("StoryCaption"), QStringLiteral("Задача:"));
    StoryMemo = look::memo(c, QStringLiteral("StoryMemo"), QStringLiteral("Задача"));
    StoryMemo->setReadOnly(true);
    StoryCaption->setBuddy(StoryMemo);
    Grid1 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("Grid1"), QStringLiteral("Первая таблица"));
    Grid2 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("Grid2"), QStringLiteral("Вторая таблица"));
    m_gridHelp = std::make_unique<levels::GridHelp>([this] { return QList<LogicGrid *>{Grid1, Grid2}; });
    VariantsGroup = look::named(new toolkit::RadioGroup(c), QStringLiteral("VariantsGroup"), QStringLiteral("Варианты ответа"));
    VariantsGroup->setTitle(QStringLiteral("Варианты ответа"));
    // Asked anew at each use, so the view gets no group while a typed question is on the screen
    // and has no variants to mark then.
    m_choiceView = std::make_unique<levels::ChoiceHelpView>([this]() -> toolkit::RadioGroup * {
        return m_session.taskQuestion().kind == game::AnswerKind::Choice ? VariantsGroup : nullptr;
    });
    AnswerCaption = look::caption(c, QStringLiteral("AnswerCaption"), QStringLiteral("Ответ:"));
    AnswerEdit = look::named(new QLineEdit(c), QStringLiteral("AnswerEdit"), QStringLiteral("Ответ"));
    AnswerCaption->setBuddy(AnswerEdit);
    handle(AnswerEdit, &QLineEdit::returnPressed, this, [this] { open() ? AnswerClick() : NextClick(); });
    for (QWidget *w : std::initializer_list<QWidget *>{VariantsGroup, AnswerCaption, AnswerEdit})
        w->hide();
    auto *enter = new EnterOnGrid(this);
    m_enter = enter;
    for (LogicGrid *g : {Grid1, Grid2}) {
        g->installEventFilter(enter);
        // Pressing a button takes the focus from the grid, so the grid last moved in is remembered
        // for currentGrid(); otherwise «+» and «-» could not tell which of two grids is meant.
        handle(g, &QTableWidget::currentCellChanged, this, [this, g] { m_lastGrid = g; });
    }
    auto button = [&](const QString &name, const QString &text) {
        return look::named(new QPushButton(text, c), name, text);
    };
    PlusButton = button(QStringLiteral("PlusButton"), QStringLiteral("+"));
    MinusButton = button(QStringLiteral("MinusButton"), QStringLiteral("-"));
    ClearButton = button(QStringLiteral("ClearButton"), QStringLiteral("Очистить ячейку"));
    StatusCaption = look::caption(c, QStringLiteral("StatusCaption"), QStringLiteral("Состояние:"));
    StatusMemo = look::memo(c, QStringLiteral("StatusMemo"), QStringLiteral("Состояние"));
    StatusMemo->setReadOnly(true);
    HintButton = button(QStringLiteral("HintButton"), QStringLiteral("Подсказка"));
    HintButton->setIcon(look::icon(QStyle::SP_MessageBoxQuestion));
    HintButton->setToolTip(QStringLiteral("Что сделать дальше (F2); очки за задачу уменьшатся вдвое"));
    AnswerButton = button(QStringLiteral("AnswerButton"), QStringLiteral("Ответить"));
    AnswerButton->setIcon(look::icon(QStyle::SP_DialogApplyButton));
    AnswerButton->setToolTip(QStringLiteral("Ответить (Enter)"));
    WhyButton = button(QStringLiteral("WhyButton"), QStringLiteral("Почему?"));
    WhyButton->setToolTip(QStringLiteral("Решение этой задачи по шагам"));
    NextButton = button(QStringLiteral("NextButton"), QStringLiteral("Следующая задача"));
    NextButton->setToolTip(QStringLiteral("Следующая задача (Enter)"));
    // The focus goes back to the grid after the mark, so the child can go on with the arrow keys
    // and Enter.
    handle(PlusButton, &QPushButton::clicked, this, [this] { currentGrid()->plus(); currentGrid()->setFocus(); });
    handle(MinusButton, &QPushButton::clicked, this, [this] { currentGrid()->minus(); currentGrid()->setFocus(); });
    handle(ClearButton, &QPushButton::clicked, this, [this] { currentGrid()->clearCell(); currentGrid()->setFocus(); });
    handle(HintButton, &QPushButton::clicked, this, [this] { HintClick(); });
    handle(AnswerButton, &QPushButton::clicked, this, [this] { AnswerClick(); });
    handle(WhyButton, &QPushButton::clicked, this, [this] { WhyClick(); });
    handle(NextButton, &QPushButton::clicked, this, [this] { NextClick(); });
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    handle(f2, &QShortcut::activated, this, [this] { HintClick(); });
    SpeakButton = look::named(new QToolButton(c), QStringLiteral("SpeakButton"), QStringLiteral("Читать вслух"));
    SpeakButton->setIcon(look::icon(QStyle::SP_MediaVolume));
    SpeakButton->setToolTip(QStringLiteral("Прочитать задачу вслух (F3); ещё раз — замолчать"));
    SpeakButton->setFocusPolicy(Qt::NoFocus);
    SpeakButton->setVisible(toolkit::voice().present());
    handle(SpeakButton, &QToolButton::clicked, this, [this] { SpeakClick(); });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    handle(f3, &QShortcut::activated, this, [this] { SpeakClick(); });
    // SpeakButton is the context object, so the connection ends with it. Once hidden, SpeakClick()
    // does nothing, and F3 falls silent with it.
    connect(&toolkit::voice(), &toolkit::Voice::lost, SpeakButton, &QWidget::hide);
}

// The same saved choice as the box of ReadAloud on the quiz screens. It is read at each call and
// not kept, so a change made there holds from the next text on.
bool TForm11::readsAloud() const
{
    return toolkit::voice().present() && toolkit::playerChoice(QStringLiteral("readAloud"), false);
}

void TForm11::SpeakClick()
{
    toolkit::Voice &v = toolkit::voice();
    if (!v.present() || !SpeakButton->isVisible())
        return;
    if (v.speaking())
        return v.stop();
    // The story is the default. An open choice task adds its variants as one line, «Варианты: a;
    // b; c», since a listener does not see them. m_whyShown is cleared only in putTask(), so it
    // counts only together with onTask().
    QString text = StoryMemo->toPlainText();
    if (onTask() && m_whyShown) // «Почему?»'s answer and explanation
        text = StatusMemo->toPlainText();
    else if (onTask() && m_session.taskQuestion().kind == game::AnswerKind::Choice)
        text += QStringLiteral("\nВарианты: ") + m_session.taskQuestion().variants.join(QStringLiteral("; "));
    v.say(toolkit::speechText(text));
}

// Begins the training anew for the current player each time the screen is activated. The order
// matters: the turns, the session, «Подбирать задачи» and the chooser must be set before
// chooseStep(), and the supplier must exist before nextPuzzle(). Without a readable themes file it
// throws, and no puzzle is put up.
void TForm11::FormActivate()
{
    readScreenSize();
    layOut();
    m_player = toolkit::currentPlayer();
    // «Задачи» as this player left it (the grids until they choose; a kind this program does not know: the grids)
    {
        const QSignalBlocker quiet(KindBox);
        KindBox->setCurrentIndex(qMax(0, KindBox->findData(toolkit::playerText(QStringLiteral("trainingTasks")))));
    }
    // An empty string in m_turns stands for the grids everywhere in this class, so the grids alone
    // are a list of one empty string and not an empty list.
    m_turns = KindBox->currentIndex() == 0 ? QStringList{QString()}
                                           : game::trainingTurns(KindBox->currentData().toString(), toolkit::playerAge());
    m_turn = 0;
    // m_taskData gets an empty word list further down, so this flag must fall with it; readWords()
    // then loads the file again when a task first needs it.
    m_wordsRead = false;
    StatusMemo->clear();
    QFile file(toolkit::programFile(QStringLiteral("themes.json")));
    if (!file.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("Нет файла тем %1: тренировка невозможна").arg(file.fileName()));
    const QJsonObject themes = puzzle::readThemes(file.readAll(), file.fileName());
    // a returning player starts where they stopped, and sees no puzzle twice
    record::TrainingHistory history;
    // A record that cannot be read does not stop the training: `history` keeps its default values
    // and the work goes on from them.
    try {
        history = recorder().training(m_player);
    } catch (const toolkit::Error &e) {
        say(e.text());
    }
    // The record counts steps from 1 and the session from 0: a last step of 5 becomes 4. qMax
    // keeps a player with 0 there on the first step instead of -1. The kinds' own steps are
    // shifted by one in the same way.
    m_session = game::TrainingSession(qMax(0, history.lastStep - 1));
    m_seen = history.seen;
    // and each kind of task where they stopped
    for (auto it = history.kindSteps.cbegin(); it != history.kindSteps.cend(); ++it)
        m_session.setTaskStep(it.key(), it.value() - 1);
    m_taskData = {themes, QJsonObject()};
    {
        const QSignalBlocker quiet(ChooseBox);
        ChooseBox->setChecked(toolkit::playerChoice(QStringLiteral("chooseTasks"), false));
    }
    m_chooser = game::Chooser(bank::learnerTarget()); // the teacher's target
    // Needs the player, the turns, the box and the chooser set above. The result is -1 for the
    // usual staircase; only a grid step is applied here, while a task's step waits for
    // nextPuzzle().
    m_chosen = chooseStep();
    if (m_chosen >= 0 && m_chosenKind.isEmpty())
        m_session.moveTo(m_chosen);
    m_supplier = std::make_unique<game::TrainingSupplier>(themes, seedSource(), history.seen);
    // the themes follow the child's age when it is given
    if (const int age = toolkit::playerAge())
        m_supplier->setThemes(puzzle::themesForAge(themes, age));
    // Comes after setThemes(), so that the puzzles made ahead already suit the child's age, and
    // after moveTo(), so that they are made around the right step: for step 4 these are 4, 5 and
    // 3.
    m_supplier->prepare({step(), step() + 1, step() - 1});
    nextPuzzle();
}

void TForm11::hideEvent(QHideEvent *event)
{
    // the puzzle on the screen is left unanswered: nothing to record
    m_session.leave();
    // A spontaneous hide comes from the window system, as when the window is minimised; the
    // reading goes on then and stops only when the program itself leaves the screen.
    if (!event->spontaneous() && toolkit::voice().speaking())
        toolkit::voice().stop();
    // From here until the next FormActivate() there is no supplier, which is why NextClick(),
    // ChooseClick() and KindChange() test it before use.
    m_supplier.reset();
    Screen::hideEvent(event);
}

// Places everything from the top down, each row starting from the bottom of the one above, so
// moving one row moves all that follow. It runs again for each puzzle and task, because the grids'
// width and the status box depend on what is on the screen; the session must hold the new one by
// then.
void TForm11::layOut()
{
    const int m = int(t(0.05L));
    const int w = screenWidth - 2 * m;
    const QFont reading = look::readingFont(screenHeight);
    const QFont bold = look::readingFont(screenHeight, true);
    StepLabel->setFont(bold);
    ScoreLabel->setFont(bold);
    StoryMemo->setFont(reading);
    StatusMemo->setFont(reading);
    const int row = int(t(0.02L));
    StepLabel->setGeometry(m, row, w * 3 / 4, int(t(0.04L)));
    ScoreLabel->setGeometry(m + w - int(t(0.25L)), row, int(t(0.25L)), int(t(0.04L)));
    ScoreLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int box = int(t(0.025L)), gap = qMax(2, int(t(0.005L)));
    for (int i = 0; i < int(steps.size()); ++i)
        steps[i]->setGeometry(m + i * (box + gap), row + int(t(0.05L)), box, box);
    ChooseBox->setFont(reading);
    ChooseBox->adjustSize();
    ChooseBox->move(steps.back()->x() + box + int(t(0.03L)), steps.back()->y() + (box - ChooseBox->height()) / 2);
    const int storyTop = row + int(t(0.1L));
    StoryCaption->adjustSize();
    StoryCaption->move(m, storyTop);
    // the speaker right of the caption, a line of the story high
    const int side = qMax(24, QFontMetrics(reading).height() * 5 / 4);
    // The two 2s cancel out: the speaker's bottom stands level with the caption's, 2 pixels above
    // the story, however high the button is.
    SpeakButton->setGeometry(StoryCaption->x() + StoryCaption->width() + int(t(0.01L)), storyTop + StoryCaption->height() + 2 - side - 2, side, side);
    StoryMemo->setGeometry(m, storyTop + StoryCaption->height() + 2, w, int(t(0.2L)));
    const int gridsTop = StoryMemo->y() + StoryMemo->height() + int(t(0.02L));
    const int gridsHeight = int(t(0.3L));
    // onTask() is tested first, so a grid puzzle is looked at only when it is what the screen
    // shows. One inner list of rows belongs to each grid.
    const bool two = !onTask() && m_session.puzzle().puzzle.rows.size() == 2;
    // With w = 1000 and a gap of 30, two grids get 485 each; a single one gets 666. Grid2 is set
    // from the right margin, so the gap falls between them.
    const int gridWidth = two ? (w - int(t(0.03L))) / 2 : w * 2 / 3;
    Grid1->setGeometry(m, gridsTop, gridWidth, gridsHeight);
    Grid2->setGeometry(m + w - gridWidth, gridsTop, gridWidth, gridsHeight);
    Grid2->setVisible(two);
    // «Задачи» right of the story's caption
    KindCaption->setFont(reading);
    KindBox->setFont(reading);
    KindCaption->adjustSize();
    KindBox->adjustSize();
    const int kindWidth = qMin(w / 2, KindBox->sizeHint().width());
    KindBox->setGeometry(m + w - kindWidth, storyTop + StoryCaption->height() - KindBox->sizeHint().height(), kindWidth, KindBox->sizeHint().height());
    KindCaption->move(KindBox->x() - KindCaption->width() - int(t(0.01L)), KindBox->y() + (KindBox->height() - KindCaption->height()) / 2);
    const int buttonHeight = qMax(int(t(0.045L)), QFontMetrics(bold).height() + 10);
    for (QPushButton *b : {PlusButton, MinusButton, ClearButton, HintButton, AnswerButton, WhyButton, NextButton})
        b->setFont(bold);
    const int editTop = gridsTop + gridsHeight + int(t(0.01L));
    const int small = int(t(0.08L));
    PlusButton->setGeometry(m, editTop, small, buttonHeight);
    MinusButton->setGeometry(m + small + gap * 2, editTop, small, buttonHeight);
    ClearButton->setGeometry(m + 2 * (small + gap * 2), editTop, int(t(0.25L)), buttonHeight);
    const int statusTop = editTop + buttonHeight + int(t(0.015L));
    StatusCaption->adjustSize();
    StatusCaption->move(m, statusTop);
    StatusMemo->setGeometry(m, statusTop + StatusCaption->height() + 2, w, int(t(0.1L)));
    const int buttonsTop = StatusMemo->y() + StatusMemo->height() + int(t(0.015L));
    // a task: its variants (or the box to type in) where the grids stand, the
    // status box taller below them for the explanation
    VariantsGroup->setFont(reading);
    AnswerCaption->setFont(reading);
    AnswerEdit->setFont(reading);
    VariantsGroup->setGeometry(m, gridsTop, w * 2 / 3, int(t(0.22L)));
    AnswerCaption->adjustSize();
    AnswerEdit->setGeometry(m + AnswerCaption->width() + int(t(0.01L)), gridsTop, w / 3, buttonHeight);
    AnswerCaption->move(m, gridsTop + (buttonHeight - AnswerCaption->height()) / 2);
    if (onTask()) {
        const int taskStatusTop = gridsTop + (m_session.taskQuestion().kind == game::AnswerKind::Choice ? VariantsGroup->height() : buttonHeight) + int(t(0.015L));
        StatusCaption->move(m, taskStatusTop);
        // The height is what remains down to the buttons, less the gap above them. The four
        // buttons therefore stay in the same place for grids and tasks, and only the status box
        // grows.
        StatusMemo->setGeometry(m, taskStatusTop + StatusCaption->height() + 2, w, buttonsTop - int(t(0.015L)) - (taskStatusTop + StatusCaption->height() + 2));
    }
    // Four equal widths and three gaps fill the row: with w = 1000 and gaps of 20, each button is
    // (1000 - 60) / 4 = 235 wide.
    const int bw = (w - 3 * int(t(0.02L))) / 4;
    QPushButton *row4[] = {HintButton, AnswerButton, WhyButton, NextButton};
    for (int i = 0; i < 4; ++i)
        row4[i]->setGeometry(m + i * (bw + int(t(0.02L))), buttonsTop, bw, buttonHeight);
    look::fitCaptions({PlusButton, MinusButton, ClearButton, HintButton, AnswerButton, WhyButton, NextButton});
}

void TForm11::showStep()
{
    // the training's rule of the grids, which is not the levels' own: there
    // every answer cell is filled, and Level 2 wants one "+" a row and column;
    // a task of another kind has no grid to say it of
    StatusMemo->setPlaceholderText(onTask() ? QString()
                                            : QStringLiteral("Здесь достаточно поставить по одному «+» в каждой строке и каждом столбце, "
                                                             "остальные клетки можно не заполнять. На уровнях заполняй все клетки: «+» или «-»."));
    if (onTask()) {
        // the kind's own staircase: its steps, the current one filled
        const QString kind = task().kind;
        const game::TrainingKind *k = game::trainingKind(kind);
        // Counted from 0, while the label shows at + 1. A kind the training does not know has a
        // count of 0, and all the squares are hidden.
        const int at = taskStep(kind);
        const int count = k ? int(k->steps.size()) : 0;
        if (ChooseBox->isChecked()) {
            // the child's stars for the kind, and the task
            const int n = stars(kind);
            const puzzle::TaskKind *named = puzzle::taskKind(kind);
            StepLabel->setText(QStringLiteral("%1 %2: %3")
                                   .arg(named ? named->name : kind, QString(n, QChar(0x2605)) + QString(5 - n, QChar(0x2606)),
                                        k && at < k->steps.size() ? puzzle::gradeName(k->steps[at].grade) : QString()));
        } else {
            StepLabel->setText(QStringLiteral("Ступень %1 из %2: %3").arg(at + 1).arg(count).arg(game::taskStepWords(kind, at)));
        }
        for (int i = 0; i < int(steps.size()); ++i) {
            // Kinds have staircases of different lengths on the same row of squares; those beyond
            // the kind's last step are hidden, and the branch for the grids shows them all again.
            steps[i]->setVisible(i < count);
            if (i < count)
                steps[i]->setToolTip(game::taskStepWords(kind, i));
            QPalette pal = steps[i]->palette();
            // Steps below the current one are pale, the current one maroon, those above white: at
            // 2, squares 0 and 1 are pale and square 2 is maroon.
            pal.setColor(QPalette::Window, i < at ? QColor(235, 200, 190) : i == at ? look::maroon() : QColor(Qt::white));
            steps[i]->setPalette(pal);
        }
        ScoreLabel->setText(QStringLiteral("Очки: %1").arg(score()));
        return;
    }
    for (int i = 0; i < int(steps.size()); ++i) {
        steps[i]->setVisible(true);
        steps[i]->setToolTip(game::stepWords(i));
    }
    const int total = int(game::trainingSteps().size());
    if (ChooseBox->isChecked()) {
        // the child's stars for the kind, and the puzzle
        const int grids = game::trainingSteps().value(step()).grids;
        const int n = stars(game::gridKind(grids));
        StepLabel->setText(QStringLiteral("%1 %2: %3")
                               .arg(grids == 2 ? QStringLiteral("Две таблицы") : QStringLiteral("Одна таблица"),
                                    QString(n, QChar(0x2605)) + QString(5 - n, QChar(0x2606)), game::stepWords(step())));
    } else {
        StepLabel->setText(QStringLiteral("Ступень %1 из %2: %3").arg(step() + 1).arg(total).arg(game::stepWords(step())));
    }
    for (int i = 0; i < int(steps.size()); ++i) {
        QPalette pal = steps[i]->palette();
        pal.setColor(QPalette::Window, i < step() ? QColor(235, 200, 190) : i == step() ? look::maroon() : QColor(Qt::white));
        steps[i]->setPalette(pal);
    }
    ScoreLabel->setText(QStringLiteral("Очки: %1").arg(score()));
}

// Decides what comes next and passes it to nextTask() or nextGrids(). m_chosen of -1 means the
// turns and the staircases decide; from 0 up it is a step of m_chosenKind, where an empty kind
// again means the grids.
void TForm11::nextPuzzle()
{
    // whose turn it is: the grids, or a kind of task
    QString kind = m_turns.value(m_turn++ % qMax(1, int(m_turns.size())));
    // with «Подбирать задачи» the model chooses the kind too, among those chosen
    if (m_chosen >= 0)
        kind = m_chosenKind;
    if (!kind.isEmpty()) {
        if (m_chosen >= 0) {
            // nextTask() reads the step from the session, so the chosen one has to be put there
            // first.
            m_session.moveTaskTo(kind, m_chosen);
            m_chooser.asked({game::taskStepQuestion(kind, m_chosen), kind, 0, true});
        }
        return nextTask(kind);
    }
    nextGrids();
}

void TForm11::nextGrids()
{
    if (m_chosen >= 0)
        m_session.moveTo(m_chosen);
    try {
        // take() runs before start(), so when it throws the session has not been given a new
        // puzzle; the reason is said and the method ends before the chooser is told of a question
        // or the screen is refilled.
        m_session.start(m_supplier->take(step()), toolkit::Services::get().now());
    } catch (const toolkit::Error &e) {
        say(e.text());
        return;
    }
    if (m_chosen >= 0)
        m_chooser.asked({game::gridQuestion(game::trainingSteps()[step()].grids, game::trainingSteps()[step()].size,
                                            game::trainingSteps()[step()].grade),
                         game::gridKind(game::trainingSteps()[step()].grids), 0, true});
    // the next one made while the child solves this: whichever way the answer goes
    m_supplier->prepare({step(), step() + 1, step() - 1});
    putPuzzle();
}

// Asks the chooser for the step that suits the child, among the kinds in m_turns. It returns -1
// when the box is off, the record cannot be read or nothing is chosen, and the callers then keep
// to the staircase. The kind goes into m_chosenKind, which is set only with a result of 0 or more,
// so test m_chosen before reading it.
int TForm11::chooseStep()
{
    if (!ChooseBox->isChecked())
        return -1;
    // Emptied first, so that after a failed read stars() does not count from an older state of the
    // record.
    m_learner = game::Learner();
    try {
        m_learner = recorder().learner();
    } catch (const toolkit::Error &e) {
        // Appended and not said with say(), because AnswerClick() calls this with the verdict
        // already in the box.
        StatusMemo->appendPlainText(e.text());
        return -1;
    }
    m_learner.startPlayer(m_player, toolkit::playerAge());
    // every step of the kinds chosen: the grids' (of one and of two tables) and each kind's own
    QList<game::Candidate> candidates;
    // Runs parallel to `candidates`: each entry added to one needs its partner in the other, since
    // the chooser answers with a bare index. If the grids come first with 10 steps, index 12 is
    // step 2 of the next kind.
    QList<std::pair<QString, int>> where; // each candidate's kind ("" the grids) and step
    for (const QString &turn : m_turns.isEmpty() ? QStringList{QString()} : m_turns) {
        if (turn.isEmpty()) {
            const QList<game::TrainingStep> &all = game::trainingSteps();
            for (int i = 0; i < all.size(); ++i) {
                const game::TrainingStep &s = all[i];
                candidates << game::Candidate{game::gridQuestion(s.grids, s.size, s.grade), game::gridKind(s.grids), s.effort, true};
                where << std::pair(QString(), i);
            }
        } else if (const game::TrainingKind *k = game::trainingKind(turn)) {
            for (int i = 0; i < k->steps.size(); ++i) {
                candidates << game::Candidate{game::taskStepQuestion(turn, i), turn, k->steps[i].effort, true};
                where << std::pair(turn, i);
            }
        }
    }
    const int at = m_chooser.choose(m_learner, m_player, candidates);
    if (at < 0)
        return -1;
    m_chosenKind = where[at].first;
    return where[at].second;
}

int TForm11::stars(const QString &kind) const
{
    // a star, and one more for each quarter of the kind's steps the child is right on at least three times in four
    int all = 0, likely = 0;
    // The grids share one list of steps, so those of one table and of two are told apart by
    // gridKind(); a task kind has a list of its own.
    if (kind == game::kOneGrid || kind == game::kTwoGrids) {
        for (const game::TrainingStep &s : game::trainingSteps())
            if (game::gridKind(s.grids) == kind) {
                ++all;
                likely += m_learner.chance(m_player, kind, game::gridQuestion(s.grids, s.size, s.grade), s.effort) >= 0.75;
            }
    } else if (const game::TrainingKind *k = game::trainingKind(kind)) {
        for (int i = 0; i < k->steps.size(); ++i) {
            ++all;
            likely += m_learner.chance(m_player, kind, game::taskStepQuestion(kind, i), k->steps[i].effort) >= 0.75;
        }
    }
    // Multiplied before dividing, since these are whole numbers: 3 likely steps of 8 give 1 + 12 /
    // 8 = 2, all 8 give 5. A kind without steps gets one star and no division by zero.
    return all ? 1 + 4 * likely / all : 1;
}

void TForm11::ChooseClick()
{
    // A choice that cannot be saved still holds while the screen is open, as the box itself is
    // what chooseStep() reads.
    if (!toolkit::setPlayerChoice(QStringLiteral("chooseTasks"), ChooseBox->isChecked()))
        say(QStringLiteral("Выбор не сохранён: файл %1 не записывается.").arg(toolkit::Services::get().settingsFile()));
    // the next puzzle's step: chosen, or the staircase's from the step shown
    m_chosen = chooseStep();
    // Only grid puzzles are made ahead, so a chosen task leaves the supplier alone.
    if (m_supplier && m_chosen >= 0 && m_chosenKind.isEmpty())
        m_supplier->prepare({m_chosen});
    showStep();
}

// Shows the grid puzzle the session has just started; nextGrids() calls it after start(). The
// controls of a task are put away first, then layOut() decides whether the second grid is seen.
void TForm11::putPuzzle()
{
    showTaskControls(false);
    layOut(); // the grids' widths for one grid or two, before their cells are sized
    const QList<game::Grid> &grids = m_session.grids();
    for (int g = 0; g < grids.size(); ++g)
        (g == 0 ? Grid1 : Grid2)->prepare(grids[g], LogicGrid::SizeRule::Inset);
    StoryMemo->setPlainText(m_session.puzzle().story.join(QLatin1Char('\n')));
    if (readsAloud())
        toolkit::voice().say(toolkit::speechText(StoryMemo->toPlainText()));
    StatusMemo->clear();
    HintButton->setEnabled(true);
    AnswerButton->setEnabled(true);
    WhyButton->setEnabled(false);
    NextButton->setEnabled(false);
    showStep();
    Grid1->setFocus();
    // Set after the grids are filled, so that a cell change fired while filling cannot leave «+»
    // and «-» working on Grid2.
    m_lastGrid = Grid1;
}

QList<puzzle::GridMarks> TForm11::marks() const
{
    QList<puzzle::GridMarks> out{Grid1->marks()};
    // For a puzzle with one grid, Grid2 is hidden and may still hold the marks of an earlier one,
    // so they are left out.
    if (m_session.solution().size() == 2)
        out << Grid2->marks();
    return out;
}

LogicGrid *TForm11::currentGrid() const
{
    // After a puzzle with two grids comes one with a single grid, the remembered grid may be the
    // hidden second; Grid1 is taken then, and also when none is remembered.
    return m_lastGrid && m_lastGrid->isVisible() ? m_lastGrid.data() : Grid1;
}

// Replaces all the text in the status box. Where an earlier message must stay, appendPlainText()
// is used instead.
void TForm11::say(const QString &text)
{
    StatusMemo->setPlainText(text);
}

void TForm11::HintClick()
{
    if (onTask()) {
        const std::optional<game::ChoiceHint> h = m_session.taskHint();
        if (!h)
            return;
        // A hint may be words alone; only one with an index of 0 or more also strikes out a
        // variant.
        if (h->ruledOut >= 0)
            m_choiceView->ruleOut(h->ruledOut);
        say(h->text);
        HintButton->setEnabled(m_session.offersTaskHint());
        return;
    }
    // The hint is worked out from the marks as they stand now, so each press may give another one.
    const std::optional<puzzle::Hint> h = m_session.hint(marks());
    if (!h)
        return;
    m_gridHelp->showHint(*h);
    say(h->text);
}

void TForm11::AnswerClick()
{
    // Enter may arrive here when the puzzle is already answered; without this test the same puzzle
    // could be judged and recorded twice.
    if (!open())
        return;
    if (toolkit::voice().speaking())
        toolkit::voice().stop();
    const bool task = onTask();
    // A task is given both the chosen variant and the typed text, though only one of the two
    // controls is on the screen; the session holds the question and its kind.
    game::TrainingSession::Verdict v = task ? m_session.answerTask(VariantsGroup->itemIndex(), AnswerEdit->text(), toolkit::Services::get().now())
                                            : m_session.answer(marks(), toolkit::Services::get().now());
    // with «Подбирать задачи» the staircase does not set the next step: nothing said of it
    if (ChooseBox->isChecked())
        for (const QString &next : {QStringLiteral(" Следующая задача будет труднее."), QStringLiteral(" Следующая задача будет полегче.")})
            v.line.remove(next);
    // Not judged means the answer did not count: the reason is said, nothing is recorded, and the
    // buttons and the puzzle stay as they were.
    if (!v.judged)
        return say(v.line);
    say(v.line);
    recordPuzzle(); // after the verdict, so that a record not kept says so below it
    // with «Подбирать задачи», the next step from what the model has learned of this answer
    m_chosen = chooseStep();
    if (m_chosen >= 0 && m_chosenKind.isEmpty())
        m_supplier->prepare({m_chosen});
    // The answer stays in view but can no longer be changed; putTask() opens the box for typing
    // again.
    AnswerEdit->setReadOnly(true);
    if (readsAloud())
        toolkit::voice().say(toolkit::speechText(v.line));
    HintButton->setEnabled(false);
    AnswerButton->setEnabled(false);
    WhyButton->setEnabled(true);
    NextButton->setEnabled(true);
    NextButton->setFocus();
    showStep(); // a kind's step moves at once
    ScoreLabel->setText(QStringLiteral("Очки: %1").arg(score()));
}

void TForm11::WhyClick()
{
    if (open())
        return;
    if (onTask()) {
        // the right variant chosen (or the right text), the explanation below
        const game::Question &q = m_session.taskQuestion();
        m_choiceView->showRight(q);
        say(levels::ChoiceHelpView::whyText(q));
        // From now on the speaker reads the explanation in the status box in place of the story.
        m_whyShown = true;
        if (readsAloud())
            toolkit::voice().say(toolkit::speechText(StatusMemo->toPlainText()));
        WhyButton->setEnabled(false);
        NextButton->setFocus();
        return;
    }
    // the right marks on the grids, the cells the child marked otherwise framed in red
    QList<QList<int>> rows;
    for (const QList<int> &grid : m_session.solution()) {
        QList<int> from1;
        // The solution counts from 0 and the rows are passed on counted from 1: 2, 0, 1 becomes 3,
        // 1, 2.
        for (int r : grid)
            from1 << r + 1;
        rows << from1;
    }
    m_gridHelp->showAnswer(rows, levels::GridHelp::Mistakes::MarkedOtherwise);
    say(puzzle::narrate(puzzle().puzzle, puzzle().reasoning).join(QLatin1Char('\n')));
    WhyButton->setEnabled(false);
    NextButton->setFocus();
}

void TForm11::NextClick()
{
    if (open() || !m_supplier)
        return;
    nextPuzzle();
}

// Made anew for each use from the current files and age, so no recorder is kept between calls.
record::Recorder TForm11::recorder()
{
    return record::Recorder(toolkit::Services::get().resultsFile(), toolkit::Services::get().banksFolder(), toolkit::playerAge());
}

void TForm11::recordPuzzle()
{
    try {
        // Takes the answered puzzle from the session, so it may be called only after a judged
        // answer. The fingerprint is of the task or of the grids, whichever was on the screen.
        recorder().keepTraining(m_session.answered(), m_player, onTask() ? game::taskFingerprint(task()) : game::fingerprint(puzzle()));
    } catch (const toolkit::Error &e) {
        // the verdict stands; below it, that the puzzle is not in the record
        StatusMemo->appendPlainText(QStringLiteral("Эта задача не записана в результаты. %1").arg(e.text()));
    }
}

// Reads the words once for each activation and only when a task needs them, so the grids work
// without the file. The flag is set last: after an error the next call tries again.
void TForm11::readWords()
{
    if (m_wordsRead)
        return;
    QFile file(toolkit::programFile(QStringLiteral("words.json")));
    if (!file.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("Нет файла слов %1: задач со словами не будет").arg(file.fileName()));
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &e);
    // A file may be sound JSON and still hold an array; there is no parser error to quote then, so
    // the message names the missing object.
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        throw toolkit::Error(QStringLiteral("Файл слов %1 повреждён: %2").arg(file.fileName(), e.error != QJsonParseError::NoError ? e.errorString() : QStringLiteral("нет объекта JSON")));
    m_taskData.words = doc.object();
    m_wordsRead = true;
}

// Saves the new choice, rebuilds the turns and decides what becomes of the puzzle on the screen:
// it counts as the first turn, is put away, or stays to be finished.
void TForm11::KindChange()
{
    const QString choice = KindBox->currentData().toString();
    if (!toolkit::setPlayerText(QStringLiteral("trainingTasks"), choice))
        say(QStringLiteral("Выбор не сохранён: файл %1 не записывается.").arg(toolkit::Services::get().settingsFile()));
    if (choice.isEmpty()) {
        m_turns = {QString()};
    } else {
        try {
            // Read now and not at the first task, so that a missing or damaged file is told at the
            // moment of choosing. On failure the saved choice goes back to the grids as well.
            readWords();
        } catch (const toolkit::Error &e) {
            // the grids go on; what is missing is said
            const QSignalBlocker quiet(KindBox);
            KindBox->setCurrentIndex(0);
            m_turns = {QString()};
            toolkit::setPlayerText(QStringLiteral("trainingTasks"), QString());
            return say(e.text());
        }
        m_turns = game::trainingTurns(choice, toolkit::playerAge());
    }
    m_turn = 0;
    // with «Подбирать задачи», the next from the kinds now chosen
    m_chosen = chooseStep();
    if (m_supplier && m_chosen >= 0 && m_chosenKind.isEmpty())
        m_supplier->prepare({m_chosen});
    // what is on the screen is of the first turn: it stays, the next turn follows it
    if (open() && m_turns.value(0) == (onTask() ? task().kind : QString())) {
        // With turns of grids, A and B and a grid puzzle open, the puzzle stays and A comes next.
        // With a single turn, 1 % 1 = 0 brings the same kind again.
        m_turn = 1;
        return;
    }
    // a puzzle open and not yet begun is put away for one of the new choice;
    // one being solved stays, the choice takes the next
    const QList<puzzle::GridMarks> marked = onTask() ? QList<puzzle::GridMarks>() : marks();
    // Begun means a variant chosen, something typed or a hint taken; on the grids, a hint or one
    // mark in any cell, as the marks then differ from an empty set of the same size.
    const bool begun = onTask() ? VariantsGroup->itemIndex() >= 0 || !AnswerEdit->text().isEmpty() || m_session.hints() > 0
                                : m_session.hints() > 0 || std::any_of(marked.begin(), marked.end(), [](const puzzle::GridMarks &g) {
                                      return g != puzzle::GridMarks(g.size());
                                  });
    if (open() && !begun) {
        // The old puzzle is closed unanswered first; nothing of it goes into the record.
        m_session.leave();
        nextPuzzle();
    }
}

// Makes a task of the kind at the step the session holds for it, starts it and shows it. Words
// that cannot be read or a task that cannot be made lead to a grid puzzle, so the child is not
// left with an empty turn.
void TForm11::nextTask(const QString &kind)
{
    puzzle::Task t;
    try {
        readWords();
        t = game::makeTrainingTask(m_taskData, kind, m_session.taskStep(kind), seedSource(), m_seen);
    } catch (const toolkit::Error &e) {
        // a grid puzzle this time (its step the staircase's), and what went wrong said below it
        m_chosen = -1;
        nextGrids();
        // Said only now, because putPuzzle() empties the status box.
        say(e.text());
        return;
    }
    // Entered when it is shown and not when it is answered, so a task put away is also known to
    // the next makeTrainingTask().
    m_seen.insert(game::taskFingerprint(t));
    // Must come before putTask(), which takes the question, the story and the hints on offer from
    // the session.
    m_session.startTask(t, toolkit::Services::get().now());
    putTask();
}

void TForm11::showTaskControls(bool task)
{
    // The question is looked at only for a task; for a grid puzzle `typed` is false, which hides
    // the box for typing and its caption.
    const bool typed = task && m_session.taskQuestion().kind == game::AnswerKind::Typed;
    for (QWidget *w : std::initializer_list<QWidget *>{Grid1, PlusButton, MinusButton, ClearButton})
        w->setVisible(!task);
    if (task)
        Grid2->hide();
    VariantsGroup->setVisible(task && !typed);
    AnswerCaption->setVisible(typed);
    AnswerEdit->setVisible(typed);
}

// The counterpart of putPuzzle() for a task. What the last task left is cleared first: the
// variants, the marks of hints and of «Почему?», the typed text and its lock.
void TForm11::putTask()
{
    const game::Question &q = m_session.taskQuestion();
    m_whyShown = false;
    showTaskControls(true);
    layOut();
    StoryMemo->setPlainText(task().story.join(QLatin1Char('\n')));
    VariantsGroup->clear();
    m_choiceView->restore();
    AnswerEdit->clear();
    AnswerEdit->setReadOnly(false);
    if (q.kind == game::AnswerKind::Choice) {
        VariantsGroup->setItems(q.variants);
        for (int i = 0; i < VariantsGroup->count(); ++i)
            if (QRadioButton *b = VariantsGroup->button(i))
                b->installEventFilter(m_enter);
    }
    if (readsAloud())
        toolkit::voice().say(toolkit::speechText(StoryMemo->toPlainText()));
    StatusMemo->clear();
    HintButton->setEnabled(m_session.offersTaskHint());
    AnswerButton->setEnabled(true);
    WhyButton->setEnabled(false);
    NextButton->setEnabled(false);
    showStep();
    // The first variant gets the focus, so the arrow keys and Enter work at once; a typed question
    // gives it to the box.
    if (q.kind == game::AnswerKind::Choice && VariantsGroup->button(0))
        VariantsGroup->button(0)->setFocus();
    else
        AnswerEdit->setFocus();
}
