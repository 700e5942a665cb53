// SPDX-License-Identifier: GPL-3.0-or-later
// "Придумать задачу": a generated puzzle fills the grid modes' inputs; a
// task of the kind and difficulty chosen fills Level 1's and Прозорлин's
// choose-one and typed inputs, with its hint and explanation.
#include "tform6.h"

#include "bank/generatedtasks.h"
#include "puzzle/generator.h"
#include "puzzle/tasks/task.h"
#include "toolkit/dispatch.h"
#include "toolkit/widgets.h"
#include "toolkit/error.h"
#include "toolkit/services.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>

using toolkit::handle;

namespace {

// Fills the editor's inputs with an invented puzzle and leaves storing it to the add button.
// InventButtonClick() looks at the mode: one with an explanation gets the panel that
// createTaskPanel() built, from which TaskMakeClick() does the work, while a grid mode generates
// at once. Both paths read their data and make the puzzle before they clear an input, so a missing
// data file raises toolkit::Error and leaves the form as it stood. createTaskPanel() has to run
// before the others, which use its widgets.
QJsonObject readData(const QString &name, const QString &what)
{
    QFile file(toolkit::programFile(name));
    if (!file.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("Нет файла %1 %2: придумать задачу нельзя").arg(what, file.fileName()));
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &e);
    // Valid JSON whose top level is not an object, an array for instance, is refused like broken
    // JSON, so the caller can use the result without a check.
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        throw toolkit::Error(QStringLiteral("Файл %1 %2 повреждён: придумать задачу нельзя").arg(what, file.fileName()));
    return doc.object();
}

} // namespace

void TForm6::createTaskPanel()
{
    QWidget *c = client();
    TaskPanel = look::named(new QFrame(c), QStringLiteral("TaskPanel"), QStringLiteral("Придумать задачу"));
    TaskPanel->setFrameStyle(QFrame::Box | QFrame::Raised);
    TaskPanel->setAutoFillBackground(true);
    TaskKindLabel = look::caption(TaskPanel, QStringLiteral("TaskKindLabel"), QStringLiteral("Вид задачи:"));
    TaskKindBox = look::named(new QComboBox(TaskPanel), QStringLiteral("TaskKindBox"), QStringLiteral("Вид задачи"));
    TaskGradeLabel = look::caption(TaskPanel, QStringLiteral("TaskGradeLabel"), QStringLiteral("Сложность:"));
    TaskGradeBox = look::named(new QComboBox(TaskPanel), QStringLiteral("TaskGradeBox"), QStringLiteral("Сложность задачи"));
    // The grade travels as the item's number, and TaskMakeClick() casts it back from there; the
    // shown names can change freely.
    for (puzzle::Grade g : {puzzle::Grade::Easy, puzzle::Grade::Medium, puzzle::Grade::Hard})
        TaskGradeBox->addItem(puzzle::gradeName(g), int(g));
    TaskKindLabel->setBuddy(TaskKindBox);
    TaskGradeLabel->setBuddy(TaskGradeBox);
    TaskMakeButton = look::named(new QPushButton(look::icon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Придумать"), TaskPanel),
                                 QStringLiteral("TaskMakeButton"), QStringLiteral("Придумать задачу этого вида"));
    TaskCloseButton = look::named(new QPushButton(look::icon(QStyle::SP_DialogCloseButton), QStringLiteral("Закрыть"), TaskPanel),
                                  QStringLiteral("TaskCloseButton"), QStringLiteral("Закрыть, ничего не придумывая"));
    auto *grid = new QGridLayout(TaskPanel);
    grid->addWidget(TaskKindLabel, 0, 0);
    grid->addWidget(TaskKindBox, 0, 1);
    grid->addWidget(TaskMakeButton, 0, 2);
    grid->addWidget(TaskGradeLabel, 1, 0);
    grid->addWidget(TaskGradeBox, 1, 1);
    grid->addWidget(TaskCloseButton, 1, 2);
    // Spare width goes to the two boxes; captions and buttons keep their own.
    grid->setColumnStretch(1, 1);
    TaskPanel->hide();
    handle(TaskMakeButton, &QPushButton::clicked, this, [this] { TaskMakeClick(); });
    handle(TaskCloseButton, &QPushButton::clicked, this, [this] { TaskPanel->hide(); });
}

// Offers the kinds that suit mode m and keeps the teacher's choice where it can: the chosen id is
// noted before the list is emptied and looked up again afterwards. If the mode turns to Text while
// a kind without a typed answer is chosen, findData() gives -1 and qMax() falls back to row 0.
void TForm6::fillTaskKinds(Mode m)
{
    // a typed answer takes the kinds of typed answers; a choice any kind (a typed one asked with variants)
    const QString kept = TaskKindBox->currentData().toString();
    // Emptying and refilling would signal index changes that no one made; the box stays quiet
    // until the function returns.
    const QSignalBlocker quiet(TaskKindBox);
    TaskKindBox->clear();
    for (const puzzle::TaskKind &k : puzzle::taskKinds())
        if (m != Mode::Text || k.answer == puzzle::TaskAnswer::Typed)
            TaskKindBox->addItem(k.name, k.id);
    TaskKindBox->setCurrentIndex(qMax(0, TaskKindBox->findData(kept)));
}

void TForm6::TaskMakeClick()
{
    const Mode m = mode();
    // The mode is read again at the click, since the panel was opened earlier; without explanation
    // inputs there is nowhere to put a task.
    if (!editing::hasExplanation(m))
        return;
    const puzzle::TaskKind *kind = puzzle::taskKind(TaskKindBox->currentData().toString());
    if (!kind)
        return;
    // Both files are read afresh on each click, so an edited theme or word list counts without a
    // restart.
    const puzzle::TaskData data{readData(QStringLiteral("themes.json"), QStringLiteral("тем")), readData(QStringLiteral("words.json"), QStringLiteral("слов"))};
    const auto grade = puzzle::Grade(TaskGradeBox->currentData().toInt());
    puzzle::Task task = kind->make(data, grade, QRandomGenerator::global()->generate());
    // Прозорлин's choice asks a typed task with variants, as Level 1 does by itself
    if (m == Mode::One && task.answer == puzzle::TaskAnswer::Typed)
        task = puzzle::asChoice(task);
    const int level = editing::levelOf(m);
    const QJsonObject q = bank::taskQuestionSource(task, level);
    // The old inputs go here and no earlier: reading, making and converting the task may fail, and
    // are behind us.
    clearInputs();
    const QJsonValue text = q[QStringLiteral("vopr")];
    QStringList lines;
    // The question's text may be a list of lines or one string; both end up as lines for the memo.
    if (text.isArray())
        for (const QJsonValue &v : text.toArray())
            lines << v.toString();
    else
        lines << text.toString();
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Edit3->setText(QString::number(q[QStringLiteral("och")].toInt()));
    if (q.contains(QStringLiteral("vrem")))
        Edit2->setText(QString::number(q[QStringLiteral("vrem")].toInt()));
    if (q.contains(QStringLiteral("variants"))) {
        QStringList variants;
        for (const QJsonValue &v : q[QStringLiteral("variants")].toArray())
            variants << v.toString();
        RadioGroup1->setItems(variants);
        // "prav" counts from 1 and the radio group from 0, so 3 selects index 2. A missing "prav"
        // reads as 0 and gives -1, no variant selected.
        RadioGroup1->setItemIndex(q[QStringLiteral("prav")].toInt() - 1);
    } else {
        Edit5->setText(q[QStringLiteral("answer")].toString());
    }
    // Hint and explanation are taken from the task itself, not from its JSON form.
    HintEdit->setPlainText(task.hint);
    ExplanationEdit->setPlainText(task.explanation);
    TaskPanel->hide();
    say(QStringLiteral("Задача придумана (%1, %2). Проверьте её и нажмите «Добавить вопрос».").arg(kind->name, puzzle::gradeName(grade)));
}

void TForm6::InventButtonClick()
{
    const Mode m = mode();
    // This branch just opens the panel; the inputs stay untouched until TaskMakeClick().
    if (editing::hasExplanation(m)) {
        // the kind and the difficulty first, in the panel over the inputs below the question
        fillTaskKinds(m);
        const int top = Memo1->y() + Memo1->height() + int(t(0.01L));
        TaskPanel->setGeometry(Memo1->x(), top, Memo1->width(), TaskPanel->sizeHint().height());
        TaskPanel->show();
        TaskPanel->raise();
        TaskKindBox->setFocus();
        return;
    }
    if (!editing::hasGrid(m))
        return;
    const int n = gridSize();
    if (n == 0)
        return;
    // The editor accepts a 2 x 2 grid made by hand, but one is not generated: 2 ends here with a
    // message.
    if (n < 3) {
        say(QStringLiteral("Придумать задачу можно для таблицы от 3 до 5 клеток."));
        return;
    }
    QFile file(toolkit::programFile(QStringLiteral("themes.json")));
    if (!file.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("Нет файла тем %1: придумать задачу нельзя").arg(file.fileName()));
    // each level its own difficulty: Level 2 middling, Level 3 hard, Прозорлин easy
    puzzle::Request r;
    r.level = editing::levelOf(m);
    r.size = n;
    r.difficulty = r.level == 2 ? puzzle::Grade::Medium : r.level == 3 ? puzzle::Grade::Hard : puzzle::Grade::Easy;
    // A fresh seed per click lets a second press bring another puzzle of the same level and size.
    r.seed = QRandomGenerator::global()->generate();
    const puzzle::Generated g = puzzle::generate(puzzle::readThemes(file.readAll(), file.fileName()), r).first();

    BitBtn10Click(); // the grids of size n, empty
    // composed() attaches these clues on saving and drops them if the teacher's changes no longer
    // fit them.
    m_clues = g.clues; // stored with the puzzle, for the hint and the key
    QList<QJsonObject> grids;
    // A puzzle with two grids nests them under "grid1" and "grid2"; with one grid the question
    // object itself holds columns, rows and solution. So the list has one or two entries, matching
    // the two targets below.
    if (g.question.contains(QStringLiteral("grid1")))
        grids << g.question[QStringLiteral("grid1")].toObject() << g.question[QStringLiteral("grid2")].toObject();
    else
        grids << g.question;
    LogicGrid *targets[] = {StringGrid1, StringGrid2};
    for (int k = 0; k < grids.size(); ++k) {
        LogicGrid *grid = targets[k];
        const QJsonArray columns = grids[k][QStringLiteral("columns")].toArray(), rows = grids[k][QStringLiteral("rows")].toArray(),
                         solution = grids[k][QStringLiteral("solution")].toArray();
        // Row 0 and column 0 are headings, so cell i takes entry i - 1 of the JSON arrays.
        for (int i = 1; i <= n; ++i) {
            grid->setCell(i, 0, columns[i - 1].toString());
            grid->setCell(0, i, rows[i - 1].toString());
            // solution[i - 1] is the row, from 1, where column i has its plus. With n = 3 and a
            // value of 2 the column reads "-", "+", "-".
            for (int r2 = 1; r2 <= n; ++r2)
                grid->setCell(i, r2, solution[i - 1].toInt() == r2 ? QStringLiteral("+") : QStringLiteral("-"));
        }
    }
    Memo1->setPlainText(g.story.join(QLatin1Char('\n')));
    Edit3->setText(QString::number(g.question[QStringLiteral("och")].toInt()));
    if (g.question.contains(QStringLiteral("vrem")))
        Edit2->setText(QString::number(g.question[QStringLiteral("vrem")].toInt()));
    say(QStringLiteral("Задача придумана (%1). Проверьте её и нажмите «Добавить вопрос».").arg(puzzle::gradeName(g.reasoning.grade)));
}
