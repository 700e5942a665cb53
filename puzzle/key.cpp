// SPDX-License-Identifier: GPL-3.0-or-later
#include "key.h"

namespace puzzle {

namespace {

QString capitalised(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

} // namespace

QStringList narrate(const Puzzle &p, const Reasoning &r)
{
    QStringList out;
    auto cells = [](const QStringList &marks, const QString &sign) {
        QStringList list;
        for (const QString &m : marks)
            if (m.startsWith(sign))
                list << QStringLiteral("«%1»").arg(m.mid(2));
        return list;
    };
    for (int i = 0; i < r.steps.size(); ++i) {
        const Step &s = r.steps[i];
        // the clue in the story's words when they are known
        const QString clue = s.clue >= 0 && s.clue < p.clues.size() ? wordsOf(p.clues[s.clue]) : s.reason;
        const QStringList plus = cells(s.marks, QStringLiteral("+ ")), minus = cells(s.marks, QStringLiteral("- "));
        QString line;
        if (s.strategy == Strategy::Trial) {
            line = trialWords(p, s);
        } else {
            const QString from = s.strategy == Strategy::OnlyCell
                ? capitalised(s.reason) + QStringLiteral(": ")
                : s.strategy == Strategy::AcrossGrids
                ? QStringLiteral("Из условия «%1» и уже отмеченного в другой таблице ").arg(clue)
                : QStringLiteral("Из условия «%1» ").arg(clue);
            QStringList parts;
            if (!plus.isEmpty())
                parts << QStringLiteral("ставим «+» в %1 %2").arg(plus.size() == 1 ? QStringLiteral("клетку") : QStringLiteral("клетки"), plus.join(QStringLiteral(", ")));
            if (!minus.isEmpty())
                parts << QStringLiteral("ставим «-» в %1 %2").arg(minus.size() == 1 ? QStringLiteral("клетку") : QStringLiteral("клетки"), minus.join(QStringLiteral(", ")));
            line = from + parts.join(QStringLiteral(" и ")) + QLatin1Char('.');
            if (!plus.isEmpty())
                line += QStringLiteral(" Значит, в остальных клетках этой строки и этого столбца ставим «-».");
        }
        out << QStringLiteral("%1. %2").arg(i + 1).arg(line);
    }
    if (r.solved)
        out << answerLine(p, r.result);
    return out;
}

QStringList keyLines(const Puzzle &p, const Reasoning &r)
{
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
    if (names.isEmpty())
        return {};
    return QStringLiteral("%1 в %2 %3").arg(sign == Sign::Plus ? QStringLiteral("«+»") : QStringLiteral("«-»"),
                                          names.size() == 1 ? QStringLiteral("клетке") : QStringLiteral("клетках"),
                                          names.join(QStringLiteral(", ")));
}

} // namespace

QString cellName(const Puzzle &p, const Cell &c)
{
    return QStringLiteral("«%1 — %2»").arg(p.columns.value(c.column - 1), p.rows.value(c.grid).value(c.row - 1));
}

QString trialWords(const Puzzle &p, const Step &s)
{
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
        if (l.clue >= 0 && l.clue < p.clues.size())
            links << QStringLiteral("из условия «%1» — %2").arg(wordsOf(p.clues[l.clue]), what);
        else
            links << QStringLiteral("%1 — %2").arg(l.reason, what);
    }
    QString clash = s.clash.isEmpty() ? QStringLiteral("условия противоречат друг другу") : s.clash;
    if (s.clashClue >= 0 && s.clashClue < p.clues.size())
        clash += QStringLiteral(" «%1»").arg(wordsOf(p.clues[s.clashClue]));
    const QString then = links.isEmpty() ? QString() : QStringLiteral(" Тогда ") + links.join(QStringLiteral("; ")) + QLatin1Char(';');
    return QStringLiteral("Пробуем поставить «+» в клетку %1.%2 и %3. Так не бывает, значит, в клетке %1 ставим «-».")
        .arg(tried, then, clash);
}

QString answerLine(const Puzzle &p, const Assignment &a)
{
    QStringList pairs;
    for (int c = 0; c < p.columns.size(); ++c) {
        QStringList rows;
        for (int g = 0; g < p.rows.size() && g < a.size(); ++g)
            rows << p.rows[g].value(a[g].value(c));
        pairs << QStringLiteral("%1 — %2").arg(p.columns[c], rows.join(QStringLiteral(", ")));
    }
    return QStringLiteral("Ответ: ") + pairs.join(p.rows.size() > 1 ? QStringLiteral("; ") : QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace puzzle
