// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform11.h"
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

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QToolButton>
#include <QHideEvent>
#include <QKeyEvent>

using toolkit::handle;

namespace {

std::function<quint32()> &seedSource()
{
    static std::function<quint32()> seeds = [] { return QRandomGenerator::global()->generate(); };
    return seeds;
}

// Enter on a grid answers, or brings the next puzzle
class EnterOnGrid : public QObject {
public:
    EnterOnGrid(TForm11 *screen) : QObject(screen), m_screen(screen) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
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
    StoryCaption = look::caption(c, QStringLiteral("StoryCaption"), QStringLiteral("Задача:"));
    StoryMemo = look::memo(c, QStringLiteral("StoryMemo"), QStringLiteral("Задача"));
    StoryMemo->setReadOnly(true);
    StoryCaption->setBuddy(StoryMemo);
    Grid1 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("Grid1"), QStringLiteral("Первая таблица"));
    Grid2 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("Grid2"), QStringLiteral("Вторая таблица"));
    m_gridHelp = std::make_unique<levels::GridHelp>([this] { return QList<LogicGrid *>{Grid1, Grid2}; });
    auto *enter = new EnterOnGrid(this);
    for (LogicGrid *g : {Grid1, Grid2}) {
        g->installEventFilter(enter);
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
    // the training's rule of the grids, which is not the levels' own: there
    // every answer cell is filled, and Level 2 wants one "+" a row and column
    StatusMemo->setPlaceholderText(QStringLiteral("Здесь достаточно поставить по одному «+» в каждой строке и каждом столбце, "
                                                  "остальные клетки можно не заполнять. На уровнях заполняй все клетки: «+» или «-»."));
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
    connect(&toolkit::voice(), &toolkit::Voice::lost, SpeakButton, &QWidget::hide);
}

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
    v.say(toolkit::speechText(StoryMemo->toPlainText()));
}

void TForm11::FormActivate()
{
    readScreenSize();
    layOut();
    m_player = toolkit::currentPlayer();
    StatusMemo->clear();
    QFile file(toolkit::programFile(QStringLiteral("themes.json")));
    if (!file.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("Нет файла тем %1: тренировка невозможна").arg(file.fileName()));
    const QJsonObject themes = puzzle::readThemes(file.readAll(), file.fileName());
    // a returning player starts where they stopped, and sees no puzzle twice
    record::TrainingHistory history;
    try {
        history = recorder().training(m_player);
    } catch (const toolkit::Error &e) {
        say(e.text());
    }
    m_session = game::TrainingSession(qMax(0, history.lastStep - 1));
    {
        const QSignalBlocker quiet(ChooseBox);
        ChooseBox->setChecked(toolkit::playerChoice(QStringLiteral("chooseTasks"), false));
    }
    m_chooser = game::Chooser(bank::learnerTarget()); // the teacher's target
    m_chosen = chooseStep();
    if (m_chosen >= 0)
        m_session.moveTo(m_chosen);
    m_supplier = std::make_unique<game::TrainingSupplier>(themes, seedSource(), history.seen);
    // the themes follow the child's age when it is given
    if (const int age = toolkit::playerAge())
        m_supplier->setThemes(puzzle::themesForAge(themes, age));
    m_supplier->prepare({step(), step() + 1, step() - 1});
    nextPuzzle();
}

void TForm11::hideEvent(QHideEvent *event)
{
    // the puzzle on the screen is left unanswered: nothing to record
    m_session.leave();
    if (!event->spontaneous() && toolkit::voice().speaking())
        toolkit::voice().stop();
    m_supplier.reset();
    Screen::hideEvent(event);
}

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
    SpeakButton->setGeometry(StoryCaption->x() + StoryCaption->width() + int(t(0.01L)), storyTop + StoryCaption->height() + 2 - side - 2, side, side);
    StoryMemo->setGeometry(m, storyTop + StoryCaption->height() + 2, w, int(t(0.2L)));
    const int gridsTop = StoryMemo->y() + StoryMemo->height() + int(t(0.02L));
    const int gridsHeight = int(t(0.3L));
    const bool two = m_session.puzzle().puzzle.rows.size() == 2;
    const int gridWidth = two ? (w - int(t(0.03L))) / 2 : w * 2 / 3;
    Grid1->setGeometry(m, gridsTop, gridWidth, gridsHeight);
    Grid2->setGeometry(m + w - gridWidth, gridsTop, gridWidth, gridsHeight);
    Grid2->setVisible(two);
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
    const int bw = (w - 3 * int(t(0.02L))) / 4;
    QPushButton *row4[] = {HintButton, AnswerButton, WhyButton, NextButton};
    for (int i = 0; i < 4; ++i)
        row4[i]->setGeometry(m + i * (bw + int(t(0.02L))), buttonsTop, bw, buttonHeight);
    look::fitCaptions({PlusButton, MinusButton, ClearButton, HintButton, AnswerButton, WhyButton, NextButton});
}

void TForm11::showStep()
{
    const int total = int(game::trainingSteps().size());
    if (ChooseBox->isChecked()) {
        // the child's stars for the kind, and the puzzle
        const int grids = game::trainingSteps().value(step()).grids;
        const int n = stars(grids);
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

void TForm11::nextPuzzle()
{
    if (m_chosen >= 0)
        m_session.moveTo(m_chosen);
    try {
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

int TForm11::chooseStep()
{
    if (!ChooseBox->isChecked())
        return -1;
    m_learner = game::Learner();
    try {
        m_learner = recorder().learner();
    } catch (const toolkit::Error &e) {
        StatusMemo->appendPlainText(e.text());
        return -1;
    }
    m_learner.startPlayer(m_player, toolkit::playerAge());
    QList<game::Candidate> candidates;
    for (const game::TrainingStep &s : game::trainingSteps())
        candidates << game::Candidate{game::gridQuestion(s.grids, s.size, s.grade), game::gridKind(s.grids), s.effort, true};
    return m_chooser.choose(m_learner, m_player, candidates);
}

int TForm11::stars(int grids) const
{
    // a star, and one more for each quarter of the kind's steps the child is right on at least three times in four
    int all = 0, likely = 0;
    for (const game::TrainingStep &s : game::trainingSteps())
        if (s.grids == grids) {
            ++all;
            likely += m_learner.chance(m_player, game::gridKind(grids), game::gridQuestion(s.grids, s.size, s.grade), s.effort) >= 0.75;
        }
    return all ? 1 + 4 * likely / all : 1;
}

void TForm11::ChooseClick()
{
    if (!toolkit::setPlayerChoice(QStringLiteral("chooseTasks"), ChooseBox->isChecked()))
        say(QStringLiteral("Выбор не сохранён: файл %1 не записывается.").arg(toolkit::Services::get().settingsFile()));
    // the next puzzle's step: chosen, or the staircase's from the step shown
    m_chosen = chooseStep();
    if (m_supplier && m_chosen >= 0)
        m_supplier->prepare({m_chosen});
    showStep();
}

void TForm11::putPuzzle()
{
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
    m_lastGrid = Grid1;
}

QList<puzzle::GridMarks> TForm11::marks() const
{
    QList<puzzle::GridMarks> out{Grid1->marks()};
    if (m_session.solution().size() == 2)
        out << Grid2->marks();
    return out;
}

LogicGrid *TForm11::currentGrid() const
{
    return m_lastGrid && m_lastGrid->isVisible() ? m_lastGrid.data() : Grid1;
}

void TForm11::say(const QString &text)
{
    StatusMemo->setPlainText(text);
}

void TForm11::HintClick()
{
    const std::optional<puzzle::Hint> h = m_session.hint(marks());
    if (!h)
        return;
    m_gridHelp->showHint(*h);
    say(h->text);
}

void TForm11::AnswerClick()
{
    if (!open())
        return;
    if (toolkit::voice().speaking())
        toolkit::voice().stop();
    game::TrainingSession::Verdict v = m_session.answer(marks(), toolkit::Services::get().now());
    // with «Подбирать задачи» the staircase does not set the next step: nothing said of it
    if (ChooseBox->isChecked())
        for (const QString &next : {QStringLiteral(" Следующая задача будет труднее."), QStringLiteral(" Следующая задача будет полегче.")})
            v.line.remove(next);
    if (!v.judged)
        return say(v.line);
    say(v.line);
    recordPuzzle(); // after the verdict, so that a record not kept says so below it
    // with «Подбирать задачи», the next step from what the model has learned of this answer
    m_chosen = chooseStep();
    if (m_chosen >= 0)
        m_supplier->prepare({m_chosen});
    if (readsAloud())
        toolkit::voice().say(toolkit::speechText(v.line));
    HintButton->setEnabled(false);
    AnswerButton->setEnabled(false);
    WhyButton->setEnabled(true);
    NextButton->setEnabled(true);
    NextButton->setFocus();
    ScoreLabel->setText(QStringLiteral("Очки: %1").arg(score()));
}

void TForm11::WhyClick()
{
    if (open())
        return;
    // the right marks on the grids, the cells the child marked otherwise framed in red
    QList<QList<int>> rows;
    for (const QList<int> &grid : m_session.solution()) {
        QList<int> from1;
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

record::Recorder TForm11::recorder()
{
    return record::Recorder(toolkit::Services::get().resultsFile(), toolkit::Services::get().banksFolder(), toolkit::playerAge());
}

void TForm11::recordPuzzle()
{
    try {
        recorder().keepTraining(m_session.answered(), m_player, game::fingerprint(puzzle()));
    } catch (const toolkit::Error &e) {
        // the verdict stands; below it, that the puzzle is not in the record
        StatusMemo->appendPlainText(QStringLiteral("Эта задача не записана в результаты. %1").arg(e.text()));
    }
}
