// SPDX-License-Identifier: GPL-3.0-or-later
// "Придумать задачу": a generated puzzle fills the grid modes' inputs.
#include "tform6.h"

#include "puzzle/generator.h"
#include "toolkit/error.h"
#include "toolkit/services.h"

#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>

void TForm6::InventButtonClick()
{
    const Mode m = mode();
    if (!editing::hasGrid(m))
        return;
    const int n = gridSize();
    if (n == 0)
        return;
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
    r.seed = QRandomGenerator::global()->generate();
    const puzzle::Generated g = puzzle::generate(puzzle::readThemes(file.readAll(), file.fileName()), r).first();

    BitBtn10Click(); // the grids of size n, empty
    m_clues = g.clues; // stored with the puzzle, for the hint and the key
    QList<QJsonObject> grids;
    if (g.question.contains(QStringLiteral("grid1")))
        grids << g.question[QStringLiteral("grid1")].toObject() << g.question[QStringLiteral("grid2")].toObject();
    else
        grids << g.question;
    LogicGrid *targets[] = {StringGrid1, StringGrid2};
    for (int k = 0; k < grids.size(); ++k) {
        LogicGrid *grid = targets[k];
        const QJsonArray columns = grids[k][QStringLiteral("columns")].toArray(), rows = grids[k][QStringLiteral("rows")].toArray(),
                         solution = grids[k][QStringLiteral("solution")].toArray();
        for (int i = 1; i <= n; ++i) {
            grid->setCell(i, 0, columns[i - 1].toString());
            grid->setCell(0, i, rows[i - 1].toString());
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
