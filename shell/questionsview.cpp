// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionsview.h"

#include "resultscells.h"

#include "bank/questions.h"
#include "bank/schema.h"
#include "bank/server.h"
#include "bank/store.h"
#include "game/summary.h"
#include "game/learner.h"
#include "game/names.h"
#include "puzzle/solver.h"
#include "record/abilities.h"
#include "record/codes.h"
#include "record/stats.h"
#include "screen/screen.h"
#include "toolkit/error.h"
#include "toolkit/services.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cmath>

using results::cell;
using results::percent;

namespace {

// where a question row keeps its level and its number in today's bank (0: gone)
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kNumberRole = Qt::UserRole + 2;
// a question's learned difficulty is shown from this many answers, and
// marked when it is this far on the scale from where its conditions put it
constexpr int kLearnedAnswers = 5;
constexpr double kDisagree = 1.0;
const QColor kDisagreeCell(255, 240, 190);

QString firstLine(const QString &text)
{
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return line.size() > 80 ? line.left(79) + QStringLiteral("…") : line;
}

} // namespace

QuestionsView::QuestionsView(QWidget *parent)
{
    model = new QStandardItemModel(parent);
    model->setSortRole(results::kSortRole);
    grid = results::tableView(parent, QStringLiteral("QuestionsGrid"), QStringLiteral("Вопросы уровня"), model);
    note = look::caption(parent, QStringLiteral("QuestionsNote"), QString());
    note->setWordWrap(true);
    note->hide();
    openButton = look::named(new QPushButton(QStringLiteral("Открыть в редакторе"), parent), QStringLiteral("OpenQuestionButton"),
                             QStringLiteral("Открыть вопрос в редакторе"));
    openButton->setToolTip(QStringLiteral("Выбранный вопрос в «Заполнении БД», в банке его уровня (или Enter, двойной щелчок по строке)"));
    openButton->hide();
}

void QuestionsView::setVisible(bool on)
{
    for (QWidget *w : QWidgetList{grid, note, openButton})
        w->setVisible(on);
}

void QuestionsView::show(const record::ResultsFile &games, const record::ResultsFilter &f)
{
    // the order the teacher chose, kept over the filling
    const int sorted = grid->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = grid->horizontalHeader()->sortIndicatorOrder();
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Верно"), QStringLiteral("Отметка"),
                                            QStringLiteral("Задан"), QStringLiteral("Время, с"), QStringLiteral("Подсказок"),
                                            QStringLiteral("Частый ошибочный ответ"), QStringLiteral("Вид"), QStringLiteral("Сложность")});
    model->horizontalHeaderItem(4)->setToolTip(QStringLiteral("Сколько раз вопрос был задан"));
    model->horizontalHeaderItem(2)->setToolTip(QStringLiteral("Доля верных ответов из всех раз, когда вопрос был задан"));
    model->horizontalHeaderItem(5)->setToolTip(QStringLiteral("Медиана времени ответа (верного или неверного), секунд"));
    model->horizontalHeaderItem(6)->setToolTip(QStringLiteral("Подсказок в среднем на одну попытку"));
    model->horizontalHeaderItem(7)->setToolTip(QStringLiteral("Неверный ответ, который дают чаще других, и сколько раз его дали"));
    model->horizontalHeaderItem(9)->setToolTip(
        QStringLiteral("По условиям (у задачи с таблицами: сколько рассуждений нужно, чтобы её решить) / по ответам класса: "
                       "вероятность верного ответа у ученика средней силы по оценке программы, из %1 ответов и больше "
                       "(чем меньше, тем вопрос труднее). ▼ — для класса намного труднее, чем по условиям, ▲ — намного легче; "
                       "отмечены те, у которых расхождение больше всего").arg(kLearnedAnswers));
    openButton->setEnabled(false);
    if (f.level < 1 || f.level > 4) {
        note->setText(f.level == game::trainingLevel
                                   ? QStringLiteral("Задачи «Тренировки» каждый раз новые; как идут дела у каждого, видно в «Учениках».")
                                   : QStringLiteral("Выберите уровень вверху: вопросы у каждого уровня свои."));
        placeNote();
        return;
    }
    const QList<record::QuestionStats> stats = record::questionStats(games, f);
    // today's bank of the level: each question's text, and where a changed or moved one stands now
    QHash<int, game::Question> questionOf; // by number
    QHash<int, QString> textOf;      // by number
    QHash<int, QString> printOf;     // the fingerprint of the text and content, by number
    QHash<QString, QList<int>> numbersOf; // by either fingerprint (text alone, text and content), in bank order
    QHash<int, puzzle::Reasoning> reasoned; // a grid puzzle with conditions the solver follows, by number
    QString unread;
    try {
        bank::BankTables b(QStringLiteral("results-bank"), f.level);
        QString server;
        server = bank::serverConnection(toolkit::Services::get().banksFolder());
        if (server.isEmpty())
            b.open(toolkit::Services::get().banksFolder() + bank::bankDef(f.level).file);
        else
            b.openServer(server);
        const int count = bank::questionCount(b);
        for (int n = 1; n <= count; ++n) {
            const game::Question q = bank::readQuestion(b, n);
            questionOf.insert(q.number, q);
            textOf.insert(q.number, QString(q.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            const QString print = QString::fromLatin1(game::questionFingerprint(q));
            printOf.insert(q.number, print);
            numbersOf[print] << q.number;
            numbersOf[game::fingerprintOfText(print)] << q.number;
            if ((q.kind == game::AnswerKind::OneGrid || q.kind == game::AnswerKind::TwoGrids) && !q.clues.isEmpty()) {
                const puzzle::Reasoning r = puzzle::reason(game::puzzleOf(q));
                if (r.solved)
                    reasoned.insert(q.number, r);
            }
        }
        b.close();
    } catch (const toolkit::Error &e) {
        unread = e.text();
    }
    // each question's difficulty as the model learned it from the class
    QStringList keys;
    for (const record::QuestionStats &q : stats)
        keys << game::storedQuestion(f.level, q.number, game::fingerprintOfText(q.fingerprint)); // as the model keys it
    QHash<QString, game::Rating> learned;
    QString modelUnread;
    try {
        learned = record::questionRatings(games, keys);
    } catch (const toolkit::Error &e) {
        modelUnread = e.text();
    }
    const game::Learner scale; // where the solver's effort puts a question
    int hard = 0, easy = 0;
    QList<std::pair<double, int>> gaps; // learned less expected difficulty, by row
    for (const record::QuestionStats &q : stats) {
        // A question is where it was asked while its number still holds it
        // (its text and content; an earlier version's answers know the text
        // alone), however many others share its text; moved only otherwise.
        // One whose number holds its text with other variants or another
        // answer was changed after these answers.
        const bool whole = !game::fingerprintOfContent(q.fingerprint).isEmpty();
        const QString textPrint = game::fingerprintOfText(q.fingerprint);
        const QString here = printOf.value(q.number);
        const QList<int> same = numbersOf.value(q.fingerprint);
        int now = 0;
        QString mark;
        if (whole ? here == q.fingerprint : game::fingerprintOfText(here) == q.fingerprint) {
            now = q.number;
        } else if (!same.isEmpty()) {
            now = same[0];
            QStringList numbers;
            for (int n : same)
                numbers << QStringLiteral("№ %1").arg(n);
            mark = QStringLiteral("(теперь %1) ").arg(numbers.join(QStringLiteral(" или ")));
        } else if (whole && game::fingerprintOfText(here) == textPrint) {
            now = q.number;
            mark = QStringLiteral("(изменён после этих ответов) ");
        }
        const QString text = now ? mark + firstLine(textOf.value(now))
                           : whole ? QStringLiteral("(в банке уже нет этого вопроса)")
                                   : QStringLiteral("(в банке уже нет вопроса с этим текстом)");
        const record::QuestionFlag flag = record::flagOf(q);
        hard += flag == record::QuestionFlag::TooHard;
        easy += flag == record::QuestionFlag::TooEasy;
        // a grid's marks as pairs of its headings, today's while the question is where it was
        const bool grid = q.kind == QLatin1String("grid") || q.kind == QLatin1String("grids");
        const QString given = grid ? game::marksInWords(q.commonWrong, questionOf.value(now)) : q.commonWrong;
        const QString wrong = q.commonWrongCount > 0 ? QStringLiteral("%1 (%2)").arg(given.isEmpty() ? QStringLiteral("—") : given).arg(q.commonWrongCount)
                                                     : QString();
        QList<QStandardItem *> row{
            cell(QString::number(q.number), q.number, true),
            cell(text),
            cell(percent(q.rightShare()), q.rightShare(), true),
            cell(record::flagText(flag), int(flag)),
            cell(QString::number(q.asked), q.asked, true),
            cell(QLocale(QLocale::Russian).toString(q.medianSeconds, 'f', q.medianSeconds == qRound(q.medianSeconds) ? 0 : 1), q.medianSeconds, true),
            cell(QLocale(QLocale::Russian).toString(q.hintsPerAttempt, 'f', 1), q.hintsPerAttempt, true),
            cell(wrong, q.commonWrongCount),
            cell(record::kindText(q.kind)),
        };
        // the solver's grade where the question stands now, and the learned difficulty
        const auto reasoning = reasoned.constFind(now);
        const bool graded = now && reasoning != reasoned.cend();
        const game::Rating r = learned.value(game::storedQuestion(f.level, q.number, game::fingerprintOfText(q.fingerprint)));
        const bool known = r.answers >= kLearnedAnswers;
        const double chance = game::logistic(-r.value);
        row << cell(QStringLiteral("%1 / %2").arg(graded ? puzzle::gradeName(reasoning->grade) : QStringLiteral("—"),
                                                  known ? percent(chance) : QStringLiteral("—")),
                    known ? chance : 2.0);
        if (known)
            row.last()->setToolTip(QStringLiteral("Из %1 ответов").arg(r.answers));
        // how far the class's answers put it from where its conditions do
        if (graded && known)
            gaps << std::pair(r.value - scale.startingDifficulty(reasoning->effort), int(model->rowCount()));
        row[1]->setToolTip(now ? textOf.value(now) : QString());
        row[7]->setToolTip(wrong);
        row[0]->setData(f.level, kLevelRole);
        row[0]->setData(now, kNumberRole);
        if (flag != record::QuestionFlag::None)
            for (QStandardItem *item : row)
                item->setBackground(flag == record::QuestionFlag::TooHard ? results::kTroubleRow : results::kEasyRow);
        model->appendRow(row);
    }
    // those that disagree most marked: beyond kDisagree on the scale, a tenth of the rows at most (three at least)
    std::sort(gaps.begin(), gaps.end(), [](const auto &a, const auto &b) { return std::abs(a.first) > std::abs(b.first); });
    const int marked = std::max(3, int(model->rowCount()) / 10);
    for (int i = 0; i < std::min(marked, int(gaps.size())) && std::abs(gaps[i].first) > kDisagree; ++i) {
        QStandardItem *item = model->item(gaps[i].second, 9);
        const bool harder = gaps[i].first > 0;
        item->setText(item->text() + (harder ? QStringLiteral(" ▼") : QStringLiteral(" ▲")));
        item->setToolTip(item->toolTip() + (harder ? QStringLiteral(": для класса намного труднее, чем по условиям")
                                                   : QStringLiteral(": для класса намного легче, чем по условиям")));
        item->setBackground(kDisagreeCell);
    }
    QStringList said;
    if (stats.isEmpty())
        said << QStringLiteral("На вопросы этого уровня ещё не отвечали (ответы записываются с этой версии программы).");
    else
        said << QStringLiteral("Слишком трудных: %1, слишком лёгких: %2. «Слишком трудный» — меньше 30 % верных, «слишком лёгкий» — больше 95 %, "
                               "из 10 попыток и больше. Enter или двойной щелчок открывает вопрос в редакторе.").arg(hard).arg(easy);
    if (!unread.isEmpty())
        said << QStringLiteral("Тексты вопросов не прочитаны: %1").arg(unread);
    if (!modelUnread.isEmpty())
        said << QStringLiteral("Оценки трудности не прочитаны: %1").arg(modelUnread);
    note->setText(said.join(QLatin1Char(' ')));
    placeNote();
    // the figures as wide as they are, the text and the wrong answer sharing what is left
    // the kind only where the level's questions differ in it
    grid->setColumnHidden(8, f.level != 4);
    results::fitColumns(grid);
    grid->horizontalHeader()->setStretchLastSection(true);
    int figures = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        if (c != 1 && c != 7 && !grid->isColumnHidden(c))
            figures += grid->columnWidth(c);
    // the wrong answer up to a third of what is left, the text the rest;
    // neither narrower than its heading in two lines
    const int rest = qMax(0, grid->viewport()->width() - figures);
    grid->setColumnWidth(7, qMax(results::headingWidth(grid, 7), qMin(grid->columnWidth(7), rest / 3)));
    grid->setColumnWidth(1, qMax(results::headingWidth(grid, 1), qMin(grid->columnWidth(1), rest - grid->columnWidth(7))));
    if (sorted >= 0 && sorted < model->columnCount())
        grid->sortByColumn(sorted, order);
    openButton->setEnabled(model->rowCount() > 0);
    if (model->rowCount() > 0)
        grid->selectRow(0);
}

bool QuestionsView::chosen(int *level, int *number)
{
    const QModelIndex at = grid->currentIndex();
    if (!at.isValid())
        return false;
    const QStandardItem *first = model->item(at.row(), 0);
    *level = first->data(kLevelRole).toInt();
    *number = first->data(kNumberRole).toInt();
    if (*number == 0) {
        note->setText(QStringLiteral("Этого вопроса в банке уже нет: его изменили или удалили."));
        placeNote();
        return false;
    }
    return true;
}

void QuestionsView::layOut(int left, int top, int width, int bottom, const QFont &font, int besideButton, int aboveNote)
{
    m_area = QRect(left, top, width, bottom - top);
    m_besideButton = besideButton;
    m_aboveNote = aboveNote;
    grid->setFont(font);
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    note->setFont(font);
    placeNote();
}

void QuestionsView::placeNote()
{
    if (m_area.isEmpty())
        return;
    openButton->adjustSize();
    // the note beside the button in as many lines as its text takes at this
    // width (at least two), the table above them
    const int noteWidth = m_area.width() - openButton->width() - m_besideButton;
    const QFontMetrics fm(note->font());
    const int textHeight = fm.boundingRect(QRect(0, 0, noteWidth, 100000), Qt::TextWordWrap, note->text()).height();
    const int noteHeight = std::max({openButton->height(), 2 * fm.lineSpacing() + 4, textHeight + 4});
    const int noteTop = m_area.bottom() + 1 - noteHeight;
    openButton->move(m_area.left() + m_area.width() - openButton->width(), noteTop + (noteHeight - openButton->height()) / 2);
    note->setGeometry(m_area.left(), noteTop, noteWidth, noteHeight);
    grid->setGeometry(m_area.left(), m_area.top(), m_area.width(), noteTop - m_aboveNote - m_area.top());
}
