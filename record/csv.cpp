// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv.h"

#include "codes.h"
#include "schema.h"

#include "game/names.h"
#include "toolkit/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace record {

using game::difficultyName;
using game::levelName;

namespace {

// a text field as a spreadsheet reads it back unchanged
QString field(QString s)
{
    // a cell a spreadsheet would read as a formula stays text
    if (!s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s.front()))
        s.prepend(QLatin1Char('\''));
    // Tested after the apostrophe is added, so a cell may get both: =a;"b" becomes '=a;"b" and
    // leaves as "'=a;""b""".
    if (s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
        || s.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair goes on; the other way round the
        // enclosing quotes would be doubled too.
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        s = QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

QByteArray sheet(const QStringList &lines)
{
    // join() puts breaks only between lines, so one more ends the last. The mark is added as
    // bytes, after the text has become UTF-8.
    return QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

QByteArray resultsCsv(const QList<GameRecord> &games)
{
    QStringList lines;
    QStringList heading;
    // The headings come from elsewhere and meet the cells below by position alone, so a column
    // added or moved must change in both places.
    for (const QString &h : resultsHeadings())
        heading << field(h);
    lines << heading.join(QLatin1Char(';'));
    for (const GameRecord &g : games) {
        // Counts and the score skip field(): a negative number starts with "-", and the apostrophe
        // would turn it into text. The difficulty's name needs the level too, as the same number
        // means something else in training.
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
    return sheet(lines);
}

// Each line repeats its game's start, player, computer and level, so it can be sorted or filtered
// on its own. A game without answers adds no line.
QByteArray answersCsv(const QList<GameRecord> &games)
{
    QStringList lines{QStringList{field(QStringLiteral("Начало игры")), field(QStringLiteral("Игрок")), field(QStringLiteral("Компьютер")),
                                  field(QStringLiteral("Уровень")), field(QStringLiteral("По порядку")), field(QStringLiteral("Вопрос")),
                                  field(QStringLiteral("Отпечаток текста")), field(QStringLiteral("Вид")), field(QStringLiteral("Итог")),
                                  field(QStringLiteral("Секунд")), field(QStringLiteral("Подсказки")), field(QStringLiteral("Ответ"))}
                          .join(QLatin1Char(';'))};
    for (const GameRecord &g : games)
        for (int i = 0; i < g.answers.size(); ++i) {
            // i + 1 is the place in the game, counted from 1, while a.number is the question's
            // number in its level's bank.
            const AnswerRecord &a = g.answers[i];
            lines << QStringList{field(g.started.toString(QStringLiteral("dd.MM.yyyy HH:mm"))),
                                 field(g.player),
                                 field(g.computer),
                                 field(levelName(g.level)),
                                 QString::number(i + 1),
                                 QString::number(a.number),
                                 field(a.fingerprint),
                                 field(kindText(a.kind)),
                                 field(outcomeText(a.outcome)),
                                 QString::number(a.seconds),
                                 QString::number(a.hints),
                                 field(a.given)}
                         .join(QLatin1Char(';'));
        }
    return sheet(lines);
}

QString answersCsvPath(const QString &resultsPath)
{
    const QFileInfo info(resultsPath);
    // Only the last suffix is split off: "a.b.csv" gives "a.b-ответы.csv", and a name without a
    // suffix gets no trailing dot.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-ответы") + suffix);
}

void writeResultsCsv(const QString &path, const QList<GameRecord> &games)
{
    toolkit::saveFile(path, resultsCsv(games));
}

QString writeResultsAndAnswersCsv(const QString &path, const QList<GameRecord> &games)
{
    const QString answers = answersCsvPath(path);
    // Both texts are built in full before saveFiles is called, and the two files go in one call so
    // that they change together.
    toolkit::saveFiles({{path, resultsCsv(games)}, {answers, answersCsv(games)}});
    return answers;
}

} // namespace record
