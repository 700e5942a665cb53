// The record as a CSV file for a spreadsheet.
#include "results.h"

#include "bank/names.h"
#include "toolkit/savefile.h"

namespace record {

using bank::difficultyName;
using bank::levelName;

QByteArray resultsCsv(const QList<GameRecord> &games)
{
    auto field = [](QString s) {
        // a cell a spreadsheet would read as a formula stays text
        if (!s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s.front()))
            s.prepend(QLatin1Char('\''));
        if (s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
            || s.contains(QLatin1Char('\r'))) {
            s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            s = QLatin1Char('"') + s + QLatin1Char('"');
        }
        return s;
    };
    QStringList lines;
    QStringList heading;
    for (const QString &h : resultsHeadings())
        heading << field(h);
    lines << heading.join(QLatin1Char(';'));
    for (const GameRecord &g : games) {
        lines << QStringList{field(g.started.toString(QStringLiteral("dd.MM.yyyy HH:mm"))),
                             field(g.player),
                             field(g.computer),
                             field(levelName(g.level)),
                             field(difficultyName(g.level, g.difficulty)),
                             QString::number(g.asked),
                             QString::number(g.right),
                             QString::number(g.wrong),
                             QString::number(g.skipped),
                             QString::number(g.timedOut),
                             QString::number(g.score),
                             QString::number(g.seconds),
                             field(endingText(g.ending)),
                             QString::number(g.hints)}
                     .join(QLatin1Char(';'));
    }
    return QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

void writeResultsCsv(const QString &path, const QList<GameRecord> &games)
{
    toolkit::saveFile(path, resultsCsv(games));
}

} // namespace record
