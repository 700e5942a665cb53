// SPDX-License-Identifier: GPL-3.0-or-later
// The rules a grid answer is judged by, on plain values: no widget, no table.
#include "puzzle/gridmarks.h"
#include "tests/support/gridrows.h"

#include <QTest>

using puzzle::GridMarks;
using puzzle::Sign;

namespace {

// Each string is one row from the top and each character one column, so the third character of the
// second string is column 3, row 2. A dot is a cell without a mark.
GridMarks grid(const QStringList &rows)
{
    return gridFromRows(rows);
}

} // namespace

// Qt Test runs judging_data() first, then judging() once for each row of that table;
// fillAndClear() has no table and runs once.
class TstGridMarks : public QObject {
    Q_OBJECT
private slots:
    void judging_data();
    void judging();
    void fillAndClear();
};

void TstGridMarks::judging_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QList<int>>("solutionOf");
    QTest::addColumn<QList<int>>("solution");
    QTest::addColumn<bool>("matches");
    QTest::newRow("right answer") << QStringList{"+--", "--+", "-+-"} << true << "" << QList<int>{1, 3, 2} << QList<int>{1, 3, 2} << true;
    QTest::newRow("transposed") << QStringList{"+--", "--+", "-+-"} << true << "" << QList<int>{1, 3, 2} << QList<int>{1, 2, 3} << false;
    QTest::newRow("a cell left empty") << QStringList{"+--", "--+", "-+."} << false << "" << QList<int>{1, 3, 2} << QList<int>{1, 3, 2} << true;
    // Row 2 has no plus at all, but the message expected is the one for row 1, which has two.
    QTest::newRow("two in a row") << QStringList{"++-", "---", "--+"} << true << "В вашей таблице более одного плюса в строке!"
                                  << QList<int>{1, 1, 3} << QList<int>{1, 2, 3} << false;
    QTest::newRow("none in a row") << QStringList{"+--", "---", "-++"} << true << "В вашей таблице нет ни одного плюса в строке!"
                                   << QList<int>{1, 3, 3} << QList<int>{1, 2, 3} << false;
    // Column 1 has a plus in rows 1 and 2 and gives 1, the upper one. Column 2 has none and gives
    // 4, which is no row of a 2 x 2 grid.
    QTest::newRow("two in a column") << QStringList{"+-", "+-"} << true << "В вашей таблице более одного плюса в столбце!"
                                     << QList<int>{1, 4} << QList<int>{1, 2} << false;
    // matches() alone can't accept an answer: it says yes to this full grid, and only
    // onePlusProblem() objects.
    QTest::newRow("no plus at all matches any solution") << QStringList{"--", "--"} << true
                                                         << "В вашей таблице нет ни одного плюса в строке!" << QList<int>{4, 4}
                                                         << QList<int>{1, 2} << true;
}

void TstGridMarks::judging()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, complete);
    QFETCH(QString, problem);
    QFETCH(QList<int>, solutionOf);
    QFETCH(QList<int>, solution);
    QFETCH(bool, matches);
    const GridMarks m = grid(rows);
    QCOMPARE(m.complete(), complete);
    // The message is compared for full grids only, so the empty text in the row with an empty cell
    // is not checked.
    if (complete)
        QCOMPARE(m.onePlusProblem(), problem);
    QList<int> rowsOfPlus;
    for (int c = 1; c <= m.size(); ++c)
        rowsOfPlus << m.solutionOf(c);
    QCOMPARE(rowsOfPlus, solutionOf);
    QCOMPARE(m.matches(solution), matches);
}

void TstGridMarks::fillAndClear()
{
    GridMarks m = grid({"+..", "...", "..-"});
    // Only the seven empty cells may change; the plus in the corner has to survive.
    m.fillEmpty(Sign::Minus);
    QCOMPARE(m, grid({"+--", "---", "---"}));
    QVERIFY(m.complete());
    m.clear();
    QCOMPARE(m, grid({"...", "...", "..."}));
    QVERIFY(!m.complete());
    QCOMPARE(GridMarks(0).onePlusProblem(), QString()); // an empty grid has nothing to judge
}

QTEST_GUILESS_MAIN(TstGridMarks)
#include "tst_gridmarks.moc"
