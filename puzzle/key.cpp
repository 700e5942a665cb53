// SPDX-License-Identifier: GPL-3.0-or-later
#include "key.h"

namespace puzzle {

namespace {

// Takes its own copy of the text, so the caller's string keeps its case.
QString capitalised(QString s)
{
    // An empty string has no first character, and indexing it would be out of range.
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

} // namespace

QStringList narrate(const Puzzle &p, const Reasoning &given)
{
    // the steps told: each names the marks it leans on
    const Reasoning told = given.told ? Reasoning() : reason(p, true);
    // Steps from an untold run carry no uses and keep every link of a trial's chain, so the retold
    // run is preferred. It stands in only when both have the same number of steps; otherwise the
    // given steps are told as they are. When the given run was already told, the puzzle isn't
    // reasoned through again.
    const Reasoning &r = given.told || told.steps.size() != given.steps.size() ? given : told;
    QStringList out;
    // A mark is written as sign, space, cell, so dropping two characters leaves the name: "- Саша
    // — Собака" becomes «Саша — Собака».
    auto cells = [](const QStringList &marks, const QString &sign) {
        QStringList list;
        for (const QString &m : marks)
            if (m.startsWith(sign))
                list << QStringLiteral("«%1»").arg(m.mid(2));
        return list;
    };
    for (int i = 0; i < r.steps.size(); ++i) {
        const Step &s = r.steps[i];
        const QStringList plus = cells(s.marks, QStringLiteral("+ ")), minus = cells(s.marks, QStringLiteral("- "));
        QString line;
        // A trial's sentences already end with the "-" it leads to, so its marks aren't listed
        // separately.
        if (s.strategy == Strategy::Trial) {
            line = trialWords(p, s);
        } else {
            QStringList parts;
            if (!plus.isEmpty())
                parts << QStringLiteral("ставим «+» в %1 %2").arg(plus.size() == 1 ? QStringLiteral("клетку") : QStringLiteral("клетки"), plus.join(QStringLiteral(", ")));
            if (!minus.isEmpty())
                parts << QStringLiteral("ставим «-» в %1 %2").arg(minus.size() == 1 ? QStringLiteral("клетку") : QStringLiteral("клетки"), minus.join(QStringLiteral(", ")));
            // A "+" is recorded as a single mark although it also rules out the rest of its row
            // and column; the sentence added below speaks for those cells.
            line = stepWords(p, s, parts.join(QStringLiteral(" и ")));
            if (!plus.isEmpty())
                line += QStringLiteral(" Значит, в остальных клетках этой строки и этого столбца ставим «-».");
        }
        // Numbers start at 1, matching the step numbers usesWords gives. The line goes in last, so
        // a percent sign in a name isn't taken for a placeholder.
        out << QStringLiteral("%1. %2").arg(i + 1).arg(line);
    }
    if (r.solved)
        out << answerLine(p, r.result);
    return out;
}

QString stepWords(const Puzzle &p, const Step &s, const QString &marks)
{
    // the clue in the story's words when they are known
    const QString clue = s.clue >= 0 && s.clue < p.clues.size() ? wordsOf(p.clues[s.clue]) : s.reason;
    // This must come before the test of uses: the marks such a step leans on are just the other
    // cells of its line, which the reason already covers.
    if (s.strategy == Strategy::OnlyCell)
        return capitalised(s.reason) + QStringLiteral(": ") + marks + QLatin1Char('.');
    if (!s.uses.isEmpty())
        return QStringLiteral("Условие «%1». Уже отмечено: %2. Значит, %3.").arg(clue, usesWords(p, s.uses), marks);
    // Reached only when no uses were gathered, so the marks in the other grid are mentioned
    // without being named.
    if (s.strategy == Strategy::AcrossGrids)
        return QStringLiteral("Из условия «%1» и уже отмеченного в другой таблице %2.").arg(clue, marks);
    return QStringLiteral("Из условия «%1» %2.").arg(clue, marks);
}

QString usesWords(const Puzzle &p, const QList<Use> &uses)
{
    // the marks of one sign and one step together: «-» в клетках «…», «…» (шаг 2)
    QStringList groups;
    // Marks already put in a group are skipped later. Uses (step 1, "-"), (step 3, "+"), (step 1,
    // "-") give two groups, in the order of their first marks.
    QList<bool> told(uses.size(), false);
    for (int i = 0; i < uses.size(); ++i) {
        if (told[i])
            continue;
        QStringList names;
        for (int j = i; j < uses.size(); ++j)
            if (!told[j] && uses[j].step == uses[i].step && uses[j].cell.sign == uses[i].cell.sign) {
                told[j] = true;
                names << cellName(p, uses[j].cell);
            }
        const int step = uses[i].step;
        // Step ids count from 0, so id 3 is told as "(шаг 4)". Ids below 0 or from kSupposed up
        // belong to no numbered step and get no number.
        const QString where = step >= 0 && step < kSupposed ? QStringLiteral(" (шаг %1)").arg(step + 1) : QString();
        groups << QStringLiteral("%1 в %2 %3%4")
                      .arg(uses[i].cell.sign == Sign::Plus ? QStringLiteral("«+»") : QStringLiteral("«-»"),
                           names.size() == 1 ? QStringLiteral("клетке") : QStringLiteral("клетках"), names.join(QStringLiteral(", ")), where);
    }
    return groups.join(QStringLiteral("; "));
}

QStringList keyLines(const Puzzle &p, const Reasoning &r)
{
    // The figures are left out for an unsolved puzzle, for which reason() counts no search nodes.
    const QString figures = r.solved ? QStringLiteral(" (%1)").arg(effortWords(r)) : QString();
    return QStringList{QStringLiteral("Сложность: %1%2").arg(gradeName(r.grade), figures)} + narrate(p, r);
}

namespace {

QString cellNames(const Puzzle &p, const QList<Cell> &cells, Sign sign)
{
    QStringList names;
    for (const Cell &c : cells)
        if (c.sign == sign)
            names << cellName(p, c);
    // Empty text lets trialWords leave out a sign that the link didn't mark.
    if (names.isEmpty())
        return {};
    return QStringLiteral("%1 в %2 %3").arg(sign == Sign::Plus ? QStringLiteral("«+»") : QStringLiteral("«-»"),
                                          names.size() == 1 ? QStringLiteral("клетке") : QStringLiteral("клетках"),
                                          names.join(QStringLiteral(", ")));
}

} // namespace

QString cellName(const Puzzle &p, const Cell &c)
{
    // Columns and rows count from 1 but grids from 0: column 1, row 2, grid 0 reads columns[0] and
    // rows[0][1]. An index out of range gives empty text.
    return QStringLiteral("«%1 — %2»").arg(p.columns.value(c.column - 1), p.rows.value(c.grid).value(c.row - 1));
}

QString trialWords(const Puzzle &p, const Step &s)
{
    // The solver's trial step marks one cell, the "-" it proves, so keeping the last cell loses
    // nothing.
    QString tried;
    for (const Cell &c : s.cells)
        tried = cellName(p, c);
    QStringList links;
    for (const Link &l : s.chain) {
        QStringList marks;
        for (Sign sign : {Sign::Plus, Sign::Minus})
            if (const QString m = cellNames(p, l.cells, sign); !m.isEmpty())
                marks << m;
        const QString what = marks.join(QStringLiteral(", "));
        // A link without a clue, such as the only free cell of a row, is told by its reason.
        if (l.clue >= 0 && l.clue < p.clues.size())
            links << QStringLiteral("из условия «%1» — %2").arg(wordsOf(p.clues[l.clue]), what);
        else
            links << QStringLiteral("%1 — %2").arg(l.reason, what);
    }
    // what breaks: a clue, or a row or a column without room for its "+"
    const QString clash = s.clashClue >= 0 && s.clashClue < p.clues.size()
        ? QStringLiteral("это противоречит условию «%1»").arg(wordsOf(p.clues[s.clashClue]))
        : s.clash.isEmpty() ? QStringLiteral("условия противоречат друг другу") : s.clash;
    // With no links, the supposed "+" breaks something at once: a broken clue opens the sentence
    // itself, while a row or column without room follows "Тогда".
    QString then;
    if (links.isEmpty())
        then = s.clashClue >= 0 ? capitalised(clash) : QStringLiteral("Тогда ") + clash;
    else
        then = QStringLiteral("Тогда ") + links.join(QStringLiteral("; ")) + (s.clashClue >= 0 ? QStringLiteral(", а ") : QStringLiteral(", и ")) + clash;
    return QStringLiteral("Пусть в клетке %1 стоит «+». %2. Значит, в клетке %1 ставим «-».").arg(tried, then);
}

QString answerLine(const Puzzle &p, const Assignment &a)
{
    QStringList pairs;
    for (int c = 0; c < p.columns.size(); ++c) {
        QStringList rows;
        // The assignment holds, for each grid, the row index of each column: {1, 0} pairs the
        // first column with the second row.
        for (int g = 0; g < p.rows.size() && g < a.size(); ++g)
            rows << p.rows[g].value(a[g].value(c));
        pairs << QStringLiteral("%1 — %2").arg(p.columns[c], rows.join(QStringLiteral(", ")));
    }
    // With several grids commas already separate the rows of one column, so semicolons separate
    // the columns.
    return QStringLiteral("Ответ: ") + pairs.join(p.rows.size() > 1 ? QStringLiteral("; ") : QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace puzzle
