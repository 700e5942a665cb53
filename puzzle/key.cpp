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
        if (s.strategy == QStringLiteral("проба")) {
            line = QStringLiteral("Пробуем поставить «+» в клетку %1: тогда условия противоречат друг другу. Значит, там «-».").arg(minus.join(QString()));
        } else {
            const QString from = s.strategy == QStringLiteral("единственная клетка")
                ? capitalised(s.reason) + QStringLiteral(": ")
                : s.strategy == QStringLiteral("связь двух таблиц")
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
