// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bankfixture.h"
#include "support/testsupport.h"

#include "screen/logicgrid.h"
#include "toolkit/error.h"

#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// the grid's cells as text, one string per row: "[c0|c1|...]"
QStringList cells(const LogicGrid &g)
{
    // Row 0 holds the column headings, so tests that want only the answer rows take mid(1). A
    // fresh 2 x 2 grid made by fill() reads "|A|B", "1||", "2||"; the corner is empty, so the
    // first string opens with the bar.
    QStringList rows;
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.colCount(); ++c)
            row << g.cell(c, r);
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

// a grid of size n with headings A.. / 1.. and the given answer rows, top to bottom ("+-+")
void fill(LogicGrid &g, const QStringList &answerRows)
{
    // The number of strings alone sets the size, so each string needs at least n characters: at(c
    // - 1) has no fallback for a shorter row. Note that setCell() takes the column first and the
    // row second.
    const int n = int(answerRows.size());
    g.shape(n, LogicGrid::SizeRule::Inset);
    for (int k = 1; k <= n; ++k) {
        g.setCell(k, 0, QString(QChar(u'A' + k - 1)));
        g.setCell(0, k, QString::number(k));
    }
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) {
            // Headings take up row 0 and column 0, hence the shift by one on both axes. With
            // {"+-", "-."} the cell at column 2, row 2 reads the '.' and becomes an empty string.
            const QChar ch = answerRows[r - 1].at(c - 1);
            g.setCell(c, r, ch == u'.' ? QString() : QString(ch));
        }
}

} // namespace

// QtTest runs init() and cleanup() around each data row as well as each plain test, so every run
// gets its own FakeServices. That is why headingEditing() can count the prompts from zero.
class TstGrid : public QObject {
    Q_OBJECT
private slots:
    void init() { fake = std::make_unique<FakeServices>(); }
    void cleanup() { fake.reset(); }

    void shapesAndSizes_data();
    void shapesAndSizes();
    void preparingEmptiesEarlierMarks();
    void editingButtons();
    void cellsSpokenByTheirHeadings();
    void headingsUntouched();
    void editorSignsOnlyOnAnswerCells();
    void completeness_data();
    void completeness();
    void onePlus_data();
    void onePlus();
    void comparison_data();
    void comparison();
    void headingEditing();
    void buttonCaptionsAndWiring();
    void hintFrameSeenOnTheSelectedCell_data();
    void hintFrameSeenOnTheSelectedCell();

private:
    std::unique_ptr<FakeServices> fake;
};

// The sizes fall a little short of an even share. For n = 2 the 300 pixels go to three columns,
// 100 each, and the expected width is 96 under Inset and 98 under Tight. For n = 5 the share is 50
// and both rules give 48, so only the small grid tells them apart.
void TstGrid::shapesAndSizes_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("colWidth");
    QTest::addColumn<int>("rowHeight");
    // a grid of 300 x 200
    QTest::newRow("N=2, Level 2") << 2 << int(LogicGrid::SizeRule::Inset) << 96 << 63;
    QTest::newRow("N=5, Level 2") << 5 << int(LogicGrid::SizeRule::Inset) << 48 << 31;
    QTest::newRow("N=2, Level 3") << 2 << int(LogicGrid::SizeRule::Tight) << 98 << 64;
    QTest::newRow("N=5, Level 3") << 5 << int(LogicGrid::SizeRule::Tight) << 48 << 31;
}

void TstGrid::shapesAndSizes()
{
    QFETCH(int, n);
    QFETCH(int, rule);
    QFETCH(int, colWidth);
    QFETCH(int, rowHeight);
    LogicGrid g(LogicGrid::Use::Quiz);
    g.resize(300, 200);
    g.shape(n, LogicGrid::SizeRule(rule));
    QCOMPARE(g.colCount(), n + 1);
    QCOMPARE(g.rowCount(), n + 1);
    QCOMPARE(g.size(), n);
    QCOMPARE(g.defaultColWidth(), colWidth);
    QCOMPARE(g.defaultRowHeight(), rowHeight);
    for (int k = 0; k <= n; ++k) {
        QCOMPARE(g.columnWidth(k), colWidth);
        QCOMPARE(g.rowHeight(k), rowHeight);
    }
    int answerCells = 0;
    for (int c = 0; c <= n; ++c)
        for (int r = 0; r <= n; ++r)
            answerCells += g.isAnswerCell(c, r);
    QCOMPARE(answerCells, n * n);
    QVERIFY(g.cell(n + 1, 1).isEmpty()); // outside reads empty
}

// One grid goes through the sizes 5, 3, 5. The step down must leave no "+" behind, and the step
// back up must not revive marks in cells that lay outside the 3 x 3 shape. complete() is checked
// first to be certain there were marks to lose.
void TstGrid::preparingEmptiesEarlierMarks()
{
    const game::Grid five{{"a", "b", "c", "d", "e"}, {"1", "2", "3", "4", "5"}, {1, 2, 3, 4, 5}};
    const game::Grid three{{"x", "y", "z"}, {"р1", "р2", "р3"}, {1, 2, 3}};
    LogicGrid g(LogicGrid::Use::Quiz);
    g.resize(400, 300);
    g.prepare(five, LogicGrid::SizeRule::Inset);
    g.fillEmpty(QStringLiteral("+"));
    QVERIFY(g.complete());
    g.prepare(three, LogicGrid::SizeRule::Inset);
    QCOMPARE(cells(g), (QStringList{"|x|y|z", "р1|||", "р2|||", "р3|||"}));
    g.prepare(five, LogicGrid::SizeRule::Inset);
    QCOMPARE(cells(g), (QStringList{"|a|b|c|d|e", "1|||||", "2|||||", "3|||||", "4|||||", "5|||||"}));
}

// A screen reader hears a cell by its headings and its mark, and the table's
// headers are the grid's own headings, also after a heading is renamed.
void TstGrid::cellsSpokenByTheirHeadings()
{
    LogicGrid g(LogicGrid::Use::Quiz);
    g.resize(400, 300);
    g.prepare(game::Grid{{"Аня", "Оля"}, {"Яблоко", "Груша"}, {1, 2}}, LogicGrid::SizeRule::Inset);
    // item() takes the row first, unlike selectCell() and cell(), so the lambda swaps its
    // arguments and the test can name cells column first throughout: spoken(1, 2) reads item(2,
    // 1).
    auto spoken = [&](int c, int r) { return g.item(r, c)->data(Qt::AccessibleTextRole).toString(); };
    QCOMPARE(spoken(1, 1), QStringLiteral("Аня — Яблоко: пусто"));
    g.selectCell(1, 2);
    g.plus();
    QCOMPARE(spoken(1, 2), QStringLiteral("Аня — Груша: плюс"));
    g.selectCell(2, 1);
    g.minus();
    QCOMPARE(spoken(2, 1), QStringLiteral("Оля — Яблоко: минус"));
    QCOMPARE(g.horizontalHeaderItem(2)->text(), QStringLiteral("Оля"));
    QCOMPARE(g.verticalHeaderItem(1)->text(), QStringLiteral("Яблоко"));
    // another puzzle: new headings everywhere
    g.prepare(game::Grid{{"Кот", "Пёс"}, {"1-й", "2-й"}, {2, 1}}, LogicGrid::SizeRule::Inset);
    // This cell held a minus in the puzzle before, so "пусто" shows that the spoken text dropped
    // the old mark along with the old headings.
    QCOMPARE(spoken(2, 1), QStringLiteral("Пёс — 1-й: пусто"));
    QCOMPARE(g.horizontalHeaderItem(1)->text(), QStringLiteral("Кот"));
}

void TstGrid::editingButtons()
{
    LogicGrid g(LogicGrid::Use::Quiz);
    fill(g, {"...", "...", "..."});
    g.selectCell(2, 2);
    g.minus();
    QCOMPARE(g.cell(2, 2), QStringLiteral("-"));
    g.plus(); // replaces the "-"
    QCOMPARE(g.cell(2, 2), QStringLiteral("+"));
    g.selectCell(3, 1);
    g.plus();
    g.fillEmpty(QStringLiteral("-"));
    QCOMPARE(cells(g).mid(1), (QStringList{"1|-|-|+", "2|-|+|-", "3|-|-|-"}));
    g.fillEmpty(QStringLiteral("+")); // nothing empty: nothing changes
    QCOMPARE(cells(g).mid(1), (QStringList{"1|-|-|+", "2|-|+|-", "3|-|-|-"}));
    // Nothing was selected after [3, 1], so this also shows that fillEmpty() leaves the selection
    // where it was.
    g.clearCell();
    QCOMPARE(g.cell(3, 1), QString());
    g.clearAll();
    QCOMPARE(cells(g), (QStringList{"|A|B|C", "1|||", "2|||", "3|||"}));
}

void TstGrid::headingsUntouched()
{
    for (LogicGrid::Use use : {LogicGrid::Use::Quiz, LogicGrid::Use::Editor}) {
        LogicGrid g(use);
        fill(g, {"+..", "...", "..-"});
        g.fillEmpty(QStringLiteral("-"));
        QCOMPARE(cells(g)[0], QStringLiteral("|A|B|C"));
        QCOMPARE(cells(g).mid(1), (QStringList{"1|+|-|-", "2|-|-|-", "3|-|-|-"}));
        g.clearAll();
        QCOMPARE(cells(g), (QStringList{"|A|B|C", "1|||", "2|||", "3|||"}));
    }
}

void TstGrid::editorSignsOnlyOnAnswerCells()
{
    LogicGrid g(LogicGrid::Use::Editor);
    fill(g, {"...", "...", "..."});
    const QStringList before = cells(g);
    for (QPoint heading : {QPoint(0, 0), QPoint(2, 0), QPoint(0, 3)}) {
        g.selectCell(heading.x(), heading.y());
        // Proves that the selection really reached the heading; otherwise unchanged cells could
        // simply mean that no cell was selected.
        QCOMPARE(QPoint(g.col(), g.row()), heading);
        g.plus();
        g.minus();
        g.clearCell();
        QCOMPARE(cells(g), before);
    }
    g.selectCell(1, 1);
    g.plus();
    QCOMPARE(g.cell(1, 1), QStringLiteral("+"));
}

// complete() asks only whether the answer cells are filled, so "all minus" passes though it solves
// nothing. A single '.' is enough to fail, and the cases put it at the edges of the grid, where a
// loop that starts or stops one cell off would miss it.
void TstGrid::completeness_data()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<bool>("complete");
    QTest::newRow("full") << QStringList{"+--", "-+-", "--+"} << true;
    QTest::newRow("all minus") << QStringList{"---", "---", "---"} << true;
    QTest::newRow("first column") << QStringList{"+--", ".+-", "--+"} << false;
    QTest::newRow("last column") << QStringList{"+--", "-+-", "--."} << false;
    QTest::newRow("middle") << QStringList{"+-", "-."} << false;
    QTest::newRow("5x5 corner") << QStringList{".----", "-+---", "--+--", "---+-", "----+"} << false;
}

void TstGrid::completeness()
{
    QFETCH(QStringList, grid);
    QFETCH(bool, complete);
    LogicGrid g(LogicGrid::Use::Quiz);
    fill(g, grid);
    QCOMPARE(g.complete(), complete);
}

void TstGrid::onePlus_data()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QString>("message");
    QTest::newRow("right") << QStringList{"-+-", "--+", "+--"} << "";
    // rows are tested before columns: the row's message wins
    QTest::newRow("two in row 1, none in column 3") << QStringList{"++-", "-+-", "+--"}
                                                    << "В вашей таблице более одного плюса в строке!";
    QTest::newRow("row without plus") << QStringList{"+--", "---", "-+-"}
                                      << "В вашей таблице нет ни одного плюса в строке!";
    // Each row has its one plus, so the columns decide. Column 1 holds two and column 3 none: the
    // leftmost faulty column gives the message.
    QTest::newRow("two in column 1") << QStringList{"+--", "+--", "-+-"}
                                     << "В вашей таблице более одного плюса в столбце!";
    // The reverse order: column 1 is empty and column 2 holds two, and the empty one is reported
    // because it comes first.
    QTest::newRow("column 1 without plus") << QStringList{"-+-", "-+-", "--+"}
                                           << "В вашей таблице нет ни одного плюса в столбце!";
}

void TstGrid::onePlus()
{
    QFETCH(QStringList, grid);
    QFETCH(QString, message);
    LogicGrid g(LogicGrid::Use::Quiz);
    fill(g, grid);
    const QStringList before = cells(g);
    QCOMPARE(g.onePlusProblem(), message);
    QCOMPARE(cells(g), before);
}

void TstGrid::comparison_data()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<bool>("match");
    // the solution names rows 2, 3, 1 for columns 1, 2, 3
    QTest::newRow("right") << QStringList{"--+", "+--", "-+-"} << true;
    // Columns 1, 2, 3 have their plus in rows 3, 1, 2 here, which is the solution with rows and
    // columns swapped. The case catches a comparison that mixes up its axes.
    QTest::newRow("transposed") << QStringList{"-+-", "--+", "+--"} << false;
    QTest::newRow("columns without plus") << QStringList{"---", "+--", "---"} << true;
    QTest::newRow("one plus in a wrong row") << QStringList{"+--", "---", "---"} << false;
    // Only a plus can contradict the solution, so a grid without one matches. A true result alone
    // therefore does not mean solved; complete() and onePlusProblem() cover what this comparison
    // leaves open.
    QTest::newRow("no plus at all") << QStringList{"---", "---", "---"} << true;
}

void TstGrid::comparison()
{
    QFETCH(QStringList, grid);
    QFETCH(bool, match);
    LogicGrid g(LogicGrid::Use::Quiz);
    fill(g, grid);
    QCOMPARE(g.matches({2, 3, 1}), match);
    QCOMPARE(g.marks().matches({2, 3, 1}), match); // the widget judges by the plain rules
}

// The double click works on the selected cell, so selectCell() comes before each emit. Just one
// answer is queued: the first box uses it up and the second finds none.
void TstGrid::headingEditing()
{
    LogicGrid g(LogicGrid::Use::Editor);
    fill(g, {"..", ".."});
    g.selectCell(1, 0);
    fake->inputAnswers << QStringLiteral("Аня");
    emit g.dblClick();
    QCOMPARE(g.cell(1, 0), QStringLiteral("Аня"));
    QCOMPARE(fake->inputPrompts, QStringList{QStringLiteral("Введите имя поля")});
    // cancel returns the default: the heading stays
    g.selectCell(0, 2);
    emit g.dblClick();
    QCOMPARE(g.cell(0, 2), QStringLiteral("2"));
    // [0, 0] and answer cells: no box
    for (QPoint p : {QPoint(0, 0), QPoint(1, 1)}) {
        g.selectCell(p.x(), p.y());
        emit g.dblClick();
    }
    QCOMPARE(fake->inputPrompts.size(), 2);
    // a quiz grid never asks
    LogicGrid quiz(LogicGrid::Use::Quiz);
    fill(quiz, {"..", ".."});
    quiz.selectCell(1, 0);
    emit quiz.dblClick();
    QCOMPARE(fake->inputPrompts.size(), 2);
}

void TstGrid::buttonCaptionsAndWiring()
{
    QWidget parent;
    auto *g = new LogicGrid(LogicGrid::Use::Quiz, &parent);
    fill(*g, {"...", "...", "..."});
    // The buttons come back in the order of the names passed in: plus, minus, clear cell, clear
    // all, fill with plus, fill with minus. The clicks below rely on these indices, 0 to 5.
    const auto plain = makeGridButtons(&parent, g, {"B1", "B2", "B3", "B4", "B7", "B8"}, GridCaptions::Plain);
    QStringList captions;
    for (QPushButton *b : plain)
        captions << b->text();
    QCOMPARE(captions, (QStringList{"+", "-", "Очистить ячейку ", "Очистить всё", "Заполнить пустые клетки знаком +",
                                    "Заполнить пустые клетки знаком -"}));
    QCOMPARE(plain[4]->objectName(), QStringLiteral("B7"));
    const auto quoted = makeGridButtons(&parent, g, {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"}, GridCaptions::Quoted);
    QCOMPARE(quoted[2]->text(), QStringLiteral("Очистить ячейку"));
    QCOMPARE(quoted[4]->text(), QStringLiteral("Заполнить пустые клетки знаком \"+\""));
    QCOMPARE(quoted[5]->text(), QStringLiteral("Заполнить пустые клетки знаком \"-\""));
    g->selectCell(1, 1);
    plain[0]->click();
    g->selectCell(2, 2);
    plain[1]->click();
    plain[5]->click();
    QCOMPARE(cells(*g).mid(1), (QStringList{"1|+|-|-", "2|-|-|-", "3|-|-|-"}));
    plain[2]->click(); // clear the selected cell [2, 2]
    QCOMPARE(g->cell(2, 2), QString());
    plain[4]->click();
    QCOMPARE(g->cell(2, 2), QStringLiteral("+"));
    plain[3]->click();
    QVERIFY(!g->complete());
    QCOMPARE(g->cell(1, 0), QStringLiteral("A"));
}

namespace {

double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        // sRGB is a straight line near black and a power curve above it: byte 10 gives 0.0392 and
        // takes the line, byte 11 gives 0.0431 and takes the curve.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1; black and white give 1.05 / 0.05 = 21.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

void TstGrid::hintFrameSeenOnTheSelectedCell_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("side");
    // the grids' sides on the smallest and the largest screens
    for (int n : {3, 4, 5})
        for (int side : {180, 260, 400, 700})
            QTest::addRow("%dx%d, %d px", n, n, side) << n << side;
}

// The hint's frame on the cell the keys are on (the hint selects its first
// cell) stands out from the selection as it does from the white: the pixels
// the frame changes contrast with what they were at least 3 to 1, and there
// are enough of them to go round the cell.
void TstGrid::hintFrameSeenOnTheSelectedCell()
{
    QFETCH(int, n);
    QFETCH(int, side);
    // The grid is built anew for each pass, so the frame drawn in the first is not already in the
    // second's "before" picture.
    for (bool selected : {false, true}) {
        LogicGrid g(LogicGrid::Use::Quiz);
        g.resize(side, side);
        fill(g, QStringList(n, QString(n, QLatin1Char('.'))));
        if (selected)
            g.selectCell(2, 2);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect cell = g.visualRect(g.model()->index(2, 2));
        const QImage before = g.viewport()->grab(cell).toImage();
        g.frameCell(2, 2, LogicGrid::Frame::Hint);
        g.viewport()->repaint();
        const QImage after = g.viewport()->grab(cell).toImage();
        QCOMPARE(after.size(), before.size());
        int framed = 0, clear = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                const QRgb a = after.pixel(x, y), b = before.pixel(x, y);
                if (a == b)
                    continue;
                // framed counts each changed pixel and serves only the failure text; clear counts
                // those that also reach 3 to 1, and it alone is judged. A frame in a colour close
                // to the selection's would raise framed but not clear.
                ++framed;
                clear += contrast(a, b) >= 3.0 ? 1 : 0;
            }
        // The way round the cell is 2 * (width + height), and the last factor is the thickness. A
        // 48 x 48 cell wants 2 * 96 * 2 = 384 clear pixels.
        const int around = 2 * (cell.width() + cell.height()) * 2; // at least two pixels thick
        QVERIFY2(clear >= around, qPrintable(QStringLiteral("%1: %2 clear pixels of %3 changed, %4 wanted")
                                                 .arg(selected ? "selected" : "not selected").arg(clear).arg(framed).arg(around)));
    }
}

QTEST_MAIN(TstGrid)
#include "tst_grid.moc"
