/*
 * Writes the child rows of one question through Table, with an append, setField and post cycle for
 * each row. List indexes start at 0 and stored positions at 1. Rows already present for the number
 * are not looked for or removed.
 */
#include "blocks.h"

namespace bank {

void appendVariants(Table &t, qint64 number, const QString &placeField, const QStringList &variants)
{
    for (int v = 0; v < variants.size(); ++v) {
        t.append();
        t.setField(QStringLiteral("nomv"), number);
        t.setField(placeField, v + 1);
        t.setField(QStringLiteral("var"), variants[v]);
        t.post();
    }
}

void appendGrid(Table &headings, Table &solutions, qint64 number, const QStringList &columns, const QStringList &rows,
                const QList<int> &solution, const QString &numberField, const QString &headingNo,
                const QString &solutionField)
{
    for (int i = 0; i < columns.size(); ++i) {
        headings.append();
        headings.setField(numberField, number);
        headings.setField(headingNo, i + 1);
        headings.setField(QStringLiteral("naimg"), columns[i]);
        // The columns decide how many records are made: with 4 columns and 3 rows, record 4 gets
        // an empty naimv.
        headings.setField(QStringLiteral("naimv"), rows.value(i));
        headings.post();
    }
    for (int i = 0; i < solution.size(); ++i) {
        solutions.append();
        solutions.setField(numberField, number);
        solutions.setField(QStringLiteral("nomstr"), i + 1);
        // Stored as given, without the shift by one that the position gets.
        solutions.setField(solutionField, solution[i]);
        solutions.post();
    }
}

} // namespace bank
