#pragma once

#include "record/results.h"

#include <QRandomGenerator>

// Games as a class might play them, for screenshots and benchmarks: a few
// players over some weeks of school days, scores that slowly grow.
inline QList<record::GameRecord> sampleGames(int count, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    const QStringList players{QStringLiteral("Аня Смирнова"), QStringLiteral("Боря Кузнецов"), QStringLiteral("Вика Попова"),
                              QStringLiteral("Гриша Соколов"), QStringLiteral("Даша Лебедева"), QStringLiteral("Егор Новиков")};
    const QDateTime first(QDate(2026, 9, 1), QTime(8, 0));
    QList<record::GameRecord> games;
    games.reserve(count);
    for (int i = 0; i < count; ++i) {
        record::GameRecord g;
        g.id = QStringLiteral("sample-%1-%2").arg(seed).arg(i);
        // spread over about a hundred days, in school hours
        const int day = int(qint64(i) * 100 / count);
        g.started = first.addDays(day).addSecs(random.bounded(7 * 3600));
        g.player = players[random.bounded(int(players.size()))];
        g.computer = QStringLiteral("класс-%1").arg(1 + random.bounded(15));
        g.level = 1 + random.bounded(4);
        g.difficulty = 1 - random.bounded(3);
        g.asked = 5 + random.bounded(11);
        g.right = random.bounded(int(g.asked) + 1);
        g.wrong = random.bounded(int(g.asked) - g.right + 1);
        g.skipped = int(g.asked) - g.right - g.wrong;
        const double progress = double(i) / count;
        g.score = int((g.right - g.wrong) * (8 + 10 * progress)) + random.bounded(20) - 10;
        g.seconds = 30 * g.asked + random.bounded(120);
        g.ended = g.started.addSecs(g.seconds);
        g.ending = random.bounded(10) == 0 ? record::Ending::Abandoned : record::Ending::AllAsked;
        games << g;
    }
    return games;
}
