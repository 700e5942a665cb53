// SPDX-License-Identifier: GPL-3.0-or-later
// "Подсказка" on real puzzles: a mistake found where the child made one, else
// the next step of the reasoning from the child's own marks, never a cell
// the child has already marked, and hints followed one by one lead to the
// answer.
#include "puzzle/hint.h"
#include "support/sources.h"

#include <QTest>

using puzzle::Cell;
using puzzle::GridMarks;
using puzzle::Hint;
using puzzle::Sign;

Q_DECLARE_METATYPE(Hint::Kind)

namespace {

// the shipped question of a level, as the game reads it (none past the last)
game::Question shipped(int level, int number)
{
    static QList<game::Question> levels[5];
    if (levels[level].isEmpty())
        levels[level] = shippedQuestions(level);
    return levels[level].value(number - 1);
}

// the question's clues are its own: every one understood, and they give its answer and no other
bool cluesFit(const game::Question &q)
{
    const puzzle::Puzzle p = game::puzzleOf(q);
    const QList<puzzle::Assignment> answers = puzzle::solutions(p);
    return !q.clues.isEmpty() && p.clues.size() == q.clues.size() && answers.size() == 1
        && answers.first() == game::storedAnswer(q);
}

int gridCount(const game::Question &q)
{
    return q.kind == game::AnswerKind::TwoGrids ? 2 : 1;
}

QList<GridMarks> emptyMarks(const game::Question &q)
{
    return QList<GridMarks>(gridCount(q), GridMarks(q.grid1.size()));
}

// the answer's marks in the first `columns` columns of every grid
QList<GridMarks> answered(const game::Question &q, int columns)
{
    QList<GridMarks> marks = emptyMarks(q);
    const puzzle::Assignment a = game::storedAnswer(q);
    for (int g = 0; g < marks.size(); ++g)
        for (int c = 1; c <= columns; ++c)
            for (int r = 1; r <= q.grid1.size(); ++r)
                marks[g].set(c, r, a[g][c - 1] == r - 1 ? Sign::Plus : Sign::Minus);
    return marks;
}

bool agreesWithAnswer(const game::Question &q, const Cell &c)
{
    return (game::storedAnswer(q)[c.grid][c.column - 1] == c.row - 1) == (c.sign == Sign::Plus);
}

} // namespace

class TstHint : public QObject {
    Q_OBJECT
private slots:
    void positions_data();
    void positions();
    void hintsLeadToTheAnswer_data();
    void hintsLeadToTheAnswer();
    void aWrongMinusNamesAClue_data();
    void aWrongMinusNamesAClue();
};

void TstHint::positions_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("withClues");
    QTest::addColumn<QString>("position"); // how the marks are made
    QTest::addColumn<Hint::Kind>("kind");
    QTest::addColumn<QString>("says");     // a part of the memo's text
    // Level 2, question 13: Лиза, Саша, Полина, Кира and their pets; its first
    // clue «У Саши собака»
    QTest::newRow("empty grid: the clue said outright") << 2 << 13 << true << "empty" << Hint::Kind::Step
                                                        << "Из условия «У Саши собака» ставим «+» в клетку «Саша — Собака»";
    QTest::newRow("a wrong plus: the clue it breaks") << 2 << 13 << true << "plus Саша Кошка" << Hint::Kind::Mistake
                                                      << "В клетке «Саша — Кошка» ошибка: там не может стоять «+». Перечитай условие «У Саши собака»";
    QTest::newRow("a wrong minus") << 2 << 13 << true << "minus Саша Собака" << Hint::Kind::Mistake
                                   << "В клетке «Саша — Собака» ошибка: там не может стоять «-».";
    QTest::newRow("a plus whose line is not crossed out") << 2 << 13 << true << "plus Саша Собака" << Hint::Kind::Step
                                                          << "Значит, в остальных клетках этой строки и этого столбца ставим «-».";
    QTest::newRow("half solved") << 2 << 13 << true << "half" << Hint::Kind::Step << "ставим";
    QTest::newRow("one column from the end: its cells crossed out first") << 2 << 13 << true << "all but one" << Hint::Kind::Step
                                                                << "Значит, в остальных клетках этой строки и этого столбца ставим «-».";
    QTest::newRow("all right") << 2 << 13 << true << "all" << Hint::Kind::Done << "Все клетки отмечены верно";
    QTest::newRow("no clues: one cell named") << 2 << 13 << false << "empty" << Hint::Kind::Named
                                              << "Подсказка: в клетке «Лиза — Рыбки» стоит «+».";
    QTest::newRow("no clues: the mistake still found") << 2 << 13 << false << "plus Саша Кошка" << Hint::Kind::Mistake
                                                       << "В клетке «Саша — Кошка» ошибка: там не может стоять «+».";
    // Level 3, question 1: two grids, pets and floors
    QTest::newRow("two grids: empty") << 3 << 1 << true << "empty" << Hint::Kind::Step << "Из условия «Ваня живёт не на первом этаже, и у него кошка»";
    QTest::newRow("two grids: a mistake in the second") << 3 << 1 << true << "plus2 Ваня 1-й этаж" << Hint::Kind::Mistake
                                                        << "«Ваня — 1-й этаж» ошибка";
    QTest::newRow("two grids: half solved") << 3 << 1 << true << "half" << Hint::Kind::Step << "ставим";
}

void TstHint::positions()
{
    QFETCH(int, level);
    QFETCH(int, number);
    QFETCH(bool, withClues);
    QFETCH(QString, position);
    QFETCH(Hint::Kind, kind);
    QFETCH(QString, says);
    game::Question q = shipped(level, number);
    QVERIFY(cluesFit(q));
    if (!withClues)
        q.clues = {};
    const int n = q.grid1.size();
    QList<GridMarks> marks = emptyMarks(q);
    const QStringList words = position.split(QLatin1Char(' '));
    if (position == QLatin1String("half"))
        marks = answered(q, n / 2);
    else if (position == QLatin1String("all but one"))
        marks = answered(q, n - 1);
    else if (position == QLatin1String("all"))
        marks = answered(q, n);
    else if (words[0].startsWith(QLatin1String("plus")) || words[0] == QLatin1String("minus")) {
        const int g = words[0].endsWith(QLatin1Char('2')) ? 1 : 0;
        const game::Grid &grid = g == 0 ? q.grid1 : q.grid2;
        const QString row = words.mid(2).join(QLatin1Char(' '));
        QVERIFY(grid.columns.contains(words[1]) && grid.rows.contains(row));
        marks[g].set(int(grid.columns.indexOf(words[1])) + 1, int(grid.rows.indexOf(row)) + 1,
                     words[0].startsWith(QLatin1String("plus")) ? Sign::Plus : Sign::Minus);
    }
    const Hint h = puzzle::hint(game::puzzleOf(q), game::storedAnswer(q), marks);
    QVERIFY2(h.text.contains(says), qPrintable(h.text));
    QCOMPARE(h.kind, kind);
    if (kind == Hint::Kind::Done) {
        QVERIFY(h.cells.isEmpty());
        return;
    }
    QVERIFY(!h.cells.isEmpty());
    for (const Cell &c : h.cells) {
        if (kind == Hint::Kind::Mistake) {
            QCOMPARE(marks[c.grid].at(c.column, c.row), c.sign); // the child's own wrong mark
            QVERIFY(!agreesWithAnswer(q, c));
        } else {
            QCOMPARE(marks[c.grid].at(c.column, c.row), Sign::Empty); // never a cell the child has marked
            QVERIFY(agreesWithAnswer(q, c));
        }
    }
}

void TstHint::hintsLeadToTheAnswer_data()
{
    QTest::addColumn<int>("level");
    for (int level : {2, 3, 4})
        QTest::addRow("level %d", level) << level;
}

// Every shipped grid puzzle: the marks a child makes by following each hint
// fill the grids with the answer, and a puzzle the reasoning solves never
// needs a cell named.
void TstHint::hintsLeadToTheAnswer()
{
    QFETCH(int, level);
    int puzzles = 0;
    for (int number = 1;; ++number) {
        const game::Question q = shipped(level, number);
        if (q.text.isEmpty())
            break;
        if (q.kind != game::AnswerKind::OneGrid && q.kind != game::AnswerKind::TwoGrids)
            continue;
        ++puzzles;
        const puzzle::Puzzle p = game::puzzleOf(q);
        const bool reasoned = puzzle::reason(p).solved;
        QList<GridMarks> marks = emptyMarks(q);
        const int n = q.grid1.size();
        int hints = 0;
        for (;; ++hints) {
            QVERIFY2(hints <= n * n * gridCount(q), qPrintable(QStringLiteral("level %1, question %2: no end").arg(level).arg(number)));
            const Hint h = puzzle::hint(p, game::storedAnswer(q), marks);
            if (h.kind == Hint::Kind::Done)
                break;
            QVERIFY2(h.kind == Hint::Kind::Step || (h.kind == Hint::Kind::Named && !reasoned),
                     qPrintable(QStringLiteral("level %1, question %2: %3").arg(level).arg(number).arg(h.text)));
            for (const Cell &c : h.cells) {
                QCOMPARE(marks[c.grid].at(c.column, c.row), Sign::Empty);
                QVERIFY(agreesWithAnswer(q, c));
                marks[c.grid].set(c.column, c.row, c.sign);
            }
        }
        QCOMPARE(marks, answered(q, n));
    }
    QVERIFY(puzzles >= 5);
}

void TstHint::aWrongMinusNamesAClue_data()
{
    QTest::addColumn<int>("level");
    for (int level : {2, 3})
        QTest::addRow("level %d", level) << level;
}

// Every shipped puzzle whose clues give its answer: a lone "-" on any "+" of
// the answer is a mistake whose hint names one of the puzzle's clues, also
// where the "+" follows only from its line's other cells crossed out.
void TstHint::aWrongMinusNamesAClue()
{
    QFETCH(int, level);
    int checked = 0;
    for (int number = 1;; ++number) {
        const game::Question q = shipped(level, number);
        if (q.text.isEmpty())
            break;
        if ((q.kind != game::AnswerKind::OneGrid && q.kind != game::AnswerKind::TwoGrids) || !cluesFit(q))
            continue;
        const puzzle::Puzzle p = game::puzzleOf(q);
        const puzzle::Assignment a = game::storedAnswer(q);
        for (int g = 0; g < gridCount(q); ++g)
            for (int c = 1; c <= q.grid1.size(); ++c) {
                QList<GridMarks> marks = emptyMarks(q);
                marks[g].set(c, a[g][c - 1] + 1, Sign::Minus);
                const Hint h = puzzle::hint(p, a, marks);
                QCOMPARE(h.kind, Hint::Kind::Mistake);
                bool named = false;
                for (const puzzle::Clue &clue : p.clues)
                    named = named || h.text.endsWith(QStringLiteral(" Перечитай условие «%1».").arg(puzzle::wordsOf(clue)));
                QVERIFY2(named, qPrintable(QStringLiteral("level %1, question %2: %3").arg(level).arg(number).arg(h.text)));
                ++checked;
            }
    }
    QVERIFY(checked >= 20);
}

QTEST_MAIN(TstHint)
#include "tst_hint.moc"
