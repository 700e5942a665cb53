// SPDX-License-Identifier: GPL-3.0-or-later
// "Вопросы банка": a stored question shown whole, changed under its number or
// deleted, whole or not at all.
#include "tform6.h"
#include "game/names.h"
#include "bank/worksheet.h"

#include "bank/questions.h"
#include "bank/store.h"
#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QDir>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using toolkit::handle;

namespace {

// Lists the questions of one bank in a panel and lets a teacher view, change, delete or print
// them. openPanel() sets m_panelLevel, and fillQuestionList() reads that bank into m_stored, whose
// index is the row in the list; preview, print, edit and delete rely on this match. Editing loads
// a question into the ordinary inputs and keeps its number in m_editing, 0 when none is open,
// until SaveChangesClick() writes it back. Changes to the bank go through write(), which commits
// or rolls back.
QString firstLine(const QString &text)
{
    QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    line.remove(QLatin1Char('\r'));
    // Up to 90 characters pass whole; a longer line keeps 88 and gains the ellipsis, so it comes
    // out at 89.
    return line.size() > 90 ? line.left(88) + QStringLiteral("…") : line;
}

// Gives one line per column: its heading and the heading of the row that holds its plus. solution
// counts rows from 1, so a 2 names rows[1]. A value outside 1..size, or the 0 that value() yields
// for a short list, prints the text for a missing plus.
QString gridText(const game::Grid &g)
{
    QStringList lines;
    for (int c = 0; c < g.size(); ++c) {
        const int r = g.solution.value(c);
        lines << QStringLiteral("  %1 — %2").arg(g.columns.value(c), r >= 1 && r <= g.size() ? g.rows.value(r - 1) : QStringLiteral("нет «+»"));
    }
    return lines.join(QLatin1Char('\n'));
}

// the question as a teacher checks it: its text, then its answer and its
// figures; without the answer, as a pupil may see it
QString wholeText(int level, const game::Question &q, bool withAnswer)
{
    // Works on a copy, as replace() changes the string in place. The empty string after it leaves
    // a blank line between the text and the answer part.
    QStringList out{QString(q.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QString()};
    switch (q.kind) {
    case game::AnswerKind::Choice:
        out << QStringLiteral("Варианты ответа:");
        // q.right counts from 1 like the printed numbers, hence the i + 1; a right of 0 marks no
        // variant.
        for (int i = 0; i < q.variants.size(); ++i)
            out << QStringLiteral("  %1) %2%3").arg(i + 1).arg(q.variants[i], withAnswer && i + 1 == q.right ? QStringLiteral(" — правильный") : QString());
        break;
    case game::AnswerKind::OneGrid:
        if (withAnswer)
            out << QStringLiteral("Таблица %1 x %1, решение:").arg(q.grid1.size()) << gridText(q.grid1);
        else
            out << QStringLiteral("Таблица %1 x %1.").arg(q.grid1.size());
        break;
    case game::AnswerKind::TwoGrids:
        if (withAnswer)
            out << QStringLiteral("Таблица 1, решение:") << gridText(q.grid1) << QStringLiteral("Таблица 2, решение:") << gridText(q.grid2);
        else
            out << QStringLiteral("Две таблицы %1 x %1.").arg(q.grid1.size());
        break;
    case game::AnswerKind::Typed:
        // Without the answer nothing is added for this kind, so the points line follows the text
        // directly.
        if (withAnswer)
            out << QStringLiteral("Ответ: %1").arg(q.answer);
        break;
    case game::AnswerKind::Unknown:
        out << QStringLiteral("Вид ответа «%1» программа не знает.").arg(q.kindCode.toString());
        break;
    }
    // Level 4 questions have no time, so just their points are printed.
    out << (level == 4 ? QStringLiteral("Очки: %1").arg(q.points) : QStringLiteral("Очки: %1, время: %2 с").arg(q.points).arg(q.time));
    return out.join(QLatin1Char('\n'));
}

} // namespace

// Builds the two buttons of the top row and the questions panel. The panel and the save button
// start hidden: openPanel() shows the one, EditQuestionClick() the other.
void TForm6::createStoredControls()
{
    QWidget *c = client();
    QuestionsButton = look::named(new QPushButton(look::icon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Вопросы банка"), c),
                                  QStringLiteral("QuestionsButton"), QStringLiteral("Вопросы банка"));
    QuestionsButton->setToolTip(QStringLiteral("Вопросы уровня, выбранного выше: посмотреть, изменить или удалить"));
    SaveChangesButton = look::named(new QPushButton(look::icon(QStyle::SP_DialogSaveButton), QStringLiteral("Сохранить изменения"), c),
                                    QStringLiteral("SaveChangesButton"), QStringLiteral("Сохранить изменения"));
    SaveChangesButton->hide();

    QuestionsPanel = look::named(new QFrame(c), QStringLiteral("QuestionsPanel"), QStringLiteral("Вопросы банка"));
    QuestionsPanel->setFrameStyle(QFrame::Box | QFrame::Raised);
    QuestionsPanel->setAutoFillBackground(true);
    QuestionsCaption = look::caption(QuestionsPanel, QStringLiteral("QuestionsCaption"), QStringLiteral("Вопросы банка"));
    QuestionList = look::named(new QListWidget(QuestionsPanel), QStringLiteral("QuestionList"), QStringLiteral("Вопросы банка"));
    QuestionPreview = look::memo(QuestionsPanel, QStringLiteral("QuestionPreview"), QStringLiteral("Вопрос целиком"));
    QuestionPreview->setReadOnly(true);
    EditQuestionButton = look::named(new QPushButton(look::icon(QStyle::SP_FileDialogContentsView), QStringLiteral("Изменить"), QuestionsPanel),
                                     QStringLiteral("EditQuestionButton"), QStringLiteral("Изменить вопрос"));
    DeleteQuestionButton = look::named(new QPushButton(look::icon(QStyle::SP_TrashIcon), QStringLiteral("Удалить вопрос"), QuestionsPanel),
                                       QStringLiteral("DeleteQuestionButton"), QStringLiteral("Удалить вопрос"));
    ClosePanelButton = look::named(new QPushButton(look::icon(QStyle::SP_DialogCloseButton), QStringLiteral("Закрыть"), QuestionsPanel),
                                   QStringLiteral("ClosePanelButton"), QStringLiteral("Закрыть список вопросов"));
    PrintButton = look::named(new QPushButton(look::icon(QStyle::SP_FileDialogStart), QStringLiteral("Печать…"), QuestionsPanel),
                              QStringLiteral("PrintButton"), QStringLiteral("Вопросы на лист для урока"));
    PrintButton->setToolTip(QStringLiteral("Выбранные вопросы (несколько — с Ctrl или Shift) — в файл PDF на листах A4, чтобы напечатать к уроку"));
    PrintKeyBox = look::named(new QCheckBox(QStringLiteral("с решениями"), QuestionsPanel), QStringLiteral("PrintKeyBox"),
                              QStringLiteral("Ответы и решения в конце листа"));
    // Several rows may be selected for a worksheet. Edit, delete and preview go by the current row
    // instead, which is one at most.
    QuestionList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *rows = new QVBoxLayout(QuestionsPanel);
    rows->addWidget(QuestionsCaption);
    auto *middle = new QHBoxLayout;
    middle->addWidget(QuestionList, 2);
    middle->addWidget(QuestionPreview, 3);
    // The stretch gives spare height to the list and the preview, while caption and buttons keep
    // theirs. Inside that row the width is shared 2 to 3.
    rows->addLayout(middle, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {EditQuestionButton, DeleteQuestionButton})
        buttons->addWidget(b);
    buttons->addWidget(PrintButton);
    buttons->addWidget(PrintKeyBox);
    buttons->addWidget(ClosePanelButton);
    rows->addLayout(buttons);
    QuestionsPanel->hide();

    handle(QuestionsButton, &QPushButton::clicked, this, [this] { QuestionsButtonClick(); });
    // Two signals with two jobs: the current row drives the preview, the selection drives the line
    // about several chosen questions. Ctrl and Shift can change the selection without this being a
    // new question to preview.
    handle(QuestionList, &QListWidget::currentRowChanged, this, [this] { QuestionListChange(); });
    handle(QuestionList, &QListWidget::itemSelectionChanged, this, [this] { showChances(); });
    handle(EditQuestionButton, &QPushButton::clicked, this, [this] { EditQuestionClick(); });
    handle(DeleteQuestionButton, &QPushButton::clicked, this, [this] { DeleteQuestionClick(); });
    handle(ClosePanelButton, &QPushButton::clicked, this, [this] { QuestionsPanel->hide(); });
    handle(PrintButton, &QPushButton::clicked, this, [this] { PrintClick(); });
    handle(SaveChangesButton, &QPushButton::clicked, this, [this] { SaveChangesClick(); });
}

// right of the level box, right-aligned to the question box: "Вопросы банка",
// and left of it "Сохранить изменения" while a question is open, else "Придумать задачу"
void TForm6::placeTopRow()
{
    const int right = Memo1->x() + Memo1->width();
    const int gap = int(t(0.01L));
    QuestionsButton->adjustSize();
    QuestionsButton->setGeometry(right - QuestionsButton->width(), ComboBox1->y(), QuestionsButton->width(), ComboBox1->height());
    // Both buttons get the same right edge; showFor(), EditQuestionClick() and stopEditing() see
    // to it that one gives way to the other.
    for (QPushButton *b : {InventButton, SaveChangesButton}) {
        b->adjustSize();
        b->setGeometry(QuestionsButton->x() - gap - b->width(), ComboBox1->y(), b->width(), ComboBox1->height());
    }
    // over the inputs below the question, down to the status memo's caption
    const int top = int(t(0.29L));
    // Ends 4 pixels above the status caption, but is at least 0.3 high in modes where that caption
    // stands too near.
    QuestionsPanel->setGeometry(Memo1->x(), top, Memo1->width(), qMax(int(t(0.3L)), Label5->y() - top - 4));
}

void TForm6::QuestionsButtonClick()
{
    const int level = editing::levelOf(mode());
    // Level 0 means that no level is chosen, so there is no bank to open.
    if (level == 0)
        return say(QStringLiteral("Выберите уровень, вопросы которого нужно посмотреть."));
    openPanel(level);
}

void TForm6::openPanel(int level)
{
    // Set first, because filling the list reads it. Later clicks use it too and not mode(), since
    // the level box may move on while the panel is open.
    m_panelLevel = level;
    placeTopRow();
    fillQuestionList();
    QuestionsPanel->show();
    QuestionsPanel->raise();
    QuestionList->setFocus();
}

void TForm6::PrintClick()
{
    // the chosen questions in the bank's order; without a choice the one shown
    QList<int> rows;
    // Selected rows arrive in no promised order; the sort below restores the bank's order, so
    // picking rows 5, 1 and 3 prints 1, 3, 5.
    for (const QModelIndex &i : QuestionList->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty() && QuestionList->currentRow() >= 0)
        rows << QuestionList->currentRow();
    std::sort(rows.begin(), rows.end());
    QList<bank::WorksheetItem> items;
    for (int row : rows)
        if (row < m_stored.size())
            items << bank::WorksheetItem{m_panelLevel, m_stored[row]};
    if (items.isEmpty())
        return say(QStringLiteral("Выберите в списке вопросы для листа."));
    // The right to write is asked again here, so a tick in the box is not enough to put the
    // answers on the sheet.
    const bool withKey = PrintKeyBox->isChecked() && mayWrite(m_panelLevel);
    const QString folder = toolkit::documentsFolder();
    const QString suggested = QDir(folder).filePath(QStringLiteral("урок-уровень-%1.pdf").arg(m_panelLevel));
    const QString path = toolkit::Services::get().saveFileName(this, QStringLiteral("Сохранить лист для урока"), suggested,
                                                               QStringLiteral("Документ PDF (*.pdf)"));
    // An empty path means that the dialog was cancelled; nothing is written or said.
    if (path.isEmpty())
        return;
    bank::writeWorksheet(path, QStringLiteral("Мыслебор: %1").arg(game::levelName(m_panelLevel)), items, withKey);
    say(QStringLiteral("Лист для урока сохранён: %1 (вопросов: %2%3). Откройте его и напечатайте.")
            .arg(QDir::toNativeSeparators(path))
            .arg(items.size())
            .arg(withKey ? QStringLiteral(", с решениями") : QString()));
}

void TForm6::openQuestion(int level, int number)
{
    if (level < 1 || level > 4)
        return;
    // shown from another screen, this one's set-up (which opens the banks)
    // runs after the handler that asked: the question waits for it
    if (toolkit::Activation::get().current() != this) {
        // Level and number are kept as a pair until this screen is the current one. A second
        // request before then replaces the first.
        m_toOpen = std::pair{level, number};
        return;
    }
    showQuestion(level, number);
}

// Opens the panel on a level and selects the question with this number. When a draft is still
// unsaved the mode stays, yet the panel shows the asked level, as it goes by m_panelLevel.
void TForm6::showQuestion(int level, int number)
{
    // the level's mode, unless a question typed and not stored would be lost by it
    if (editing::levelOf(mode()) != level && unsavedDraft().isEmpty()) {
        ComboBox1->setEditText(editing::levelTexts().value(level - 1));
        ComboBox1Change();
    }
    openPanel(level);
    // Searches by number instead of trusting the row. If no question has it, the first row chosen
    // by fillQuestionList() stays selected.
    for (int row = 0; row < m_stored.size(); ++row)
        if (m_stored[row].number == number)
            QuestionList->setCurrentRow(row);
}

void TForm6::fillQuestionList()
{
    // A first press of delete belonged to the old list; forgetting it makes the next press ask
    // again.
    m_deleteAsked = 0;
    DeleteQuestionButton->setText(QStringLiteral("Удалить вопрос"));
    QuestionList->clear();
    m_stored.clear();
    // Read again with the list, so the chances shown beside the questions come from the results as
    // they are now.
    m_chances.read(toolkit::Services::get().resultsFile(), toolkit::Services::get().banksFolder());
    QuestionsCaption->setText(QStringLiteral("Вопросы банка «%1»:").arg(editing::levelTexts().value(m_panelLevel - 1)));
    bank::BankTables &bank = data.bank(m_panelLevel);
    int count = 0;
    // A failure keeps what was read before it: if question 4 of 10 fails, the first three are
    // listed and the status memo tells the reason.
    try {
        count = bank::questionCount(bank);
        for (int n = 1; n <= count; ++n)
            m_stored << bank::readQuestion(bank, n);
    } catch (const toolkit::Error &e) {
        say(QStringLiteral("Вопросы банка не прочитаны: ") + e.text());
    }
    // Items are added in the order of m_stored, which is what lets a row serve as its index.
    for (const game::Question &q : m_stored)
        QuestionList->addItem(QStringLiteral("%1. %2").arg(q.number).arg(firstLine(q.text)));
    const bool any = !m_stored.isEmpty();
    // an account that may only read gets no answer by opening a question, and no key
    const bool teacher = mayWrite(m_panelLevel);
    EditQuestionButton->setEnabled(any && teacher);
    DeleteQuestionButton->setEnabled(any && teacher);
    // Disabling the box would leave an earlier tick standing, so it is taken out first.
    if (!teacher)
        PrintKeyBox->setChecked(false);
    PrintKeyBox->setEnabled(teacher);
    PrintKeyBox->setToolTip(teacher ? QStringLiteral("В конце — ответы, а у задач с таблицами решение по шагам")
                                    : QStringLiteral("Ответы печатает только тот, кто может изменять банки вопросов"));
    // Selecting the first row fills the preview through QuestionListChange(). An empty bank has no
    // row to select, so its text is set directly.
    if (any)
        QuestionList->setCurrentRow(0);
    else
        QuestionPreview->setPlainText(QStringLiteral("В банке нет вопросов."));
}

void TForm6::QuestionListChange()
{
    // Moving to another question withdraws a deletion that was asked once, and the button gets its
    // plain caption back.
    m_deleteAsked = 0;
    DeleteQuestionButton->setText(QStringLiteral("Удалить вопрос"));
    const int row = QuestionList->currentRow();
    // An emptied list reports row -1, and the list can be ahead of m_stored while it is refilled;
    // the preview then stays as it is.
    if (row < 0 || row >= m_stored.size())
        return;
    // The right to change the bank also decides whether the answer is shown.
    QuestionPreview->setPlainText(wholeText(m_panelLevel, m_stored[row], mayWrite(m_panelLevel)));
    QuestionPreview->appendPlainText(QStringLiteral("\n") + editing::chanceLine(m_chances, m_panelLevel, m_stored[row]));
}

void TForm6::showChances()
{
    QList<int> rows;
    for (const QModelIndex &i : QuestionList->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.size() < 2)
        return; // one question: its chance stands under it
    // Puts the chosen questions in the bank's order, whatever order they were clicked in.
    std::sort(rows.begin(), rows.end());
    QList<game::Question> chosen;
    for (int row : rows)
        if (row < m_stored.size())
            chosen << m_stored[row];
    say(editing::worksheetLine(m_chances, m_panelLevel, chosen));
}

// Brings a stored question into the ordinary inputs, the reverse of draft() and question(). The
// order matters: both combo boxes, then the mode change, then the clearing, and the values last,
// so that neither of the middle steps wipes them.
void TForm6::loadQuestion(int level, const game::Question &q)
{
    if (level == 4) {
        // The numbers are places in kindTexts(): 0 choice, 1 grid, 2 typed. Any other kind gives
        // -1 and the box shows the stored code instead.
        const int kind = q.kind == game::AnswerKind::Choice ? 0 : q.kind == game::AnswerKind::Typed ? 2 : q.kind == game::AnswerKind::OneGrid ? 1 : -1;
        ComboBox2->setEditText(kind >= 0 ? editing::kindTexts().value(kind) : q.kindCode.toString());
    }
    ComboBox1->setEditText(editing::levelTexts().value(level - 1));
    // The mode comes from the texts of both boxes, so the answer kind has to be set before this
    // call.
    ComboBox1Change();
    // Removes what a former question left, such as variants that a typed question would not
    // overwrite.
    clearInputs();
    Memo1->setPlainText(QString(q.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Edit3->setText(QString::number(q.points));
    if (level < 4)
        Edit2->setText(QString::number(q.time));
    HintEdit->setPlainText(q.hint);
    ExplanationEdit->setPlainText(q.explanation);
    if (q.kind == game::AnswerKind::Choice) {
        RadioGroup1->setItems(q.variants);
        // Stored answers count from 1 and the group from 0: right = 2 selects index 1.
        RadioGroup1->setItemIndex(q.right - 1);
    } else if (q.kind == game::AnswerKind::Typed) {
        Edit5->setText(q.answer);
    } else if (q.kind == game::AnswerKind::OneGrid || q.kind == game::AnswerKind::TwoGrids) {
        // The first grid's size serves for both, as the form has a single size box.
        const int n = q.grid1.size();
        // The size must stand in its box before BitBtn10Click() prepares the empty grids that
        // put() fills.
        Edit4->setText(QString::number(n));
        BitBtn10Click();
        auto put = [n](LogicGrid *grid, const game::Grid &g) {
            for (int i = 1; i <= n; ++i) {
                grid->setCell(i, 0, g.columns.value(i - 1));
                grid->setCell(0, i, g.rows.value(i - 1));
                // The plus goes to the row named by the solution and a minus to the others: 3 in a
                // grid of three gives "-", "-", "+". A missing entry reads as 0 and leaves the
                // column all minus.
                for (int r = 1; r <= n; ++r)
                    grid->setCell(i, r, g.solution.value(i - 1) == r ? QStringLiteral("+") : QStringLiteral("-"));
            }
        };
        put(StringGrid1, q.grid1);
        if (q.kind == game::AnswerKind::TwoGrids)
            put(StringGrid2, q.grid2);
        // A draft has no place for clues. Kept here, they are attached again by composed() on
        // saving; otherwise a puzzle saved unchanged would lose them.
        m_clues = q.clues;
    }
}

void TForm6::EditQuestionClick()
{
    const int row = QuestionList->currentRow();
    if (row < 0 || row >= m_stored.size() || !mayWrite(m_panelLevel))
        return;
    // Question and level are copied out first, so the loading below does not depend on the panel's
    // state.
    const game::Question q = m_stored[row];
    const int level = m_panelLevel;
    QuestionsPanel->hide();
    loadQuestion(level, q);
    // Number and level are kept together, since numbers repeat between banks. They are set once
    // the question is loaded, because loading runs the level box's change handler.
    m_editing = q.number;
    m_editingLevel = level;
    InventButton->hide(); // its place is the save's while the question is open
    TaskPanel->hide();
    placeTopRow();
    SaveChangesButton->show();
    say(QStringLiteral("Вопрос № %1 открыт для изменения. Исправьте его и нажмите «Сохранить изменения»; "
                       "«Добавить вопрос» добавит его в банк как новый.").arg(q.number));
}

void TForm6::stopEditing()
{
    // 0 can stand for no open question because the bank's numbers start at 1.
    m_editing = 0;
    m_editingLevel = 0;
    SaveChangesButton->hide();
    // The same rule as in showFor(), with m_editing already back at 0.
    InventButton->setVisible(editing::hasGrid(mode()) || editing::hasExplanation(mode()));
}

void TForm6::DeleteQuestionClick()
{
    const int row = QuestionList->currentRow();
    if (row < 0 || row >= m_stored.size())
        return;
    const int number = m_stored[row].number;
    // The first press only notes the number and renames the button; a second press on the same
    // question passes this test and deletes. Selecting another row or refilling the list resets
    // the note.
    if (m_deleteAsked != number) {
        m_deleteAsked = number;
        DeleteQuestionButton->setText(QStringLiteral("Точно удалить № %1?").arg(number));
        return say(QStringLiteral("Вопрос № %1 будет удалён, вопросы после него получат номера на один меньше. "
                                  "Нажмите «Точно удалить» ещё раз, чтобы удалить.").arg(number));
    }
    const int level = m_panelLevel;
    // On false the bank is unchanged and write() has already told why. If the bank file was
    // replaced meanwhile, it refuses too, because the number was read from the old file.
    if (!write(level, [number](bank::BankTables &b) { bank::deleteQuestion(b, number); }, QStringLiteral("Вопрос не удалён: "),
               Afterwards::ReopenTables))
        return;
    // Later questions move down by one, and the open one must follow or the save would hit its
    // neighbour. With number 7 open, deleting 4 makes it 6, deleting 9 leaves it, and deleting 7
    // ends the editing.
    if (m_editing && m_editingLevel == level) {
        // the open question's number moved or is gone
        if (m_editing == number)
            stopEditing();
        else if (m_editing > number)
            --m_editing;
    }
    fillQuestionList();
    // Stays at the same place, which now holds the next question. After the last of five, row 4,
    // it takes row 3; an empty list gives -1.
    QuestionList->setCurrentRow(qMin(row, QuestionList->count() - 1));
    say(QStringLiteral("Вопрос № %1 удалён.").arg(number));
}

void TForm6::SaveChangesClick()
{
    const Mode m = mode();
    // The level must still be the one the question came from, or it would be written into a bank
    // of another level. Within level 4 the answer kind may change.
    if (!m_editing || editing::levelOf(m) != m_editingLevel)
        return;
    std::optional<game::Question> q = composed(m);
    const int number = m_editing;
    // composed() gives nothing after naming a problem, and write() is then not tried. In both
    // failures m_editing stays, so the teacher can correct the inputs and press again.
    if (!q || !write(m_editingLevel,
                     [&](bank::BankTables &b) { bank::replaceQuestion(b, number, *q); },
                     QStringLiteral("Вопрос не изменён: "), Afterwards::ReopenTables))
        return;
    // Ends the editing after the commit, which is why the number was copied beforehand for the
    // message.
    stopEditing();
    BitBtn2->setEnabled(false); // until an input changes
    say(QStringLiteral("Вопрос № %1 изменён.").arg(number));
}
