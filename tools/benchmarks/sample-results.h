// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/results.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>

// Games as a class might play them, for screenshots and benchmarks: players
// over some weeks of school days, scores that slowly grow, and every
// question asked with what became of it. Some questions are much harder
// than others; a few players stop playing or do worse lately. `fingerprints`
// gives, per level, the fingerprints of its bank's questions in order (the
// questions asked are drawn from them); without them each level has 40
// made-up ones.
inline QList<record::GameRecord> sampleGames(int count, quint32 seed = 7, int playerCount = 6,
                                             const QHash<int, QStringList> &fingerprints = {})
{
    QRandomGenerator random(seed);
    const QStringList first{QStringLiteral("Аня"),   QStringLiteral("Боря"),  QStringLiteral("Вика"),  QStringLiteral("Гриша"),
                            QStringLiteral("Даша"),  QStringLiteral("Егор"),  QStringLiteral("Женя"),  QStringLiteral("Зоя"),
                            QStringLiteral("Илья"),  QStringLiteral("Катя"),  QStringLiteral("Лёва"),  QStringLiteral("Маша"),
                            QStringLiteral("Никита"), QStringLiteral("Оля"),  QStringLiteral("Петя"),  QStringLiteral("Рита")};
    const QStringList last{QStringLiteral("Смирнова"), QStringLiteral("Кузнецов"), QStringLiteral("Попова"), QStringLiteral("Соколов"),
                           QStringLiteral("Лебедева"), QStringLiteral("Новиков")};
    QStringList players;
    for (int i = 0; i < playerCount; ++i)
        players << first[i % first.size()] + QLatin1Char(' ') + (i < last.size() ? last[i] : QStringLiteral("%1.").arg(QChar(0x410 + (i * 7) % 32)));
    const QDateTime start(QDate(2026, 9, 1), QTime(8, 0));
    constexpr int kDays = 100;
    auto questionsOf = [&](int level) {
        QStringList f = fingerprints.value(level);
        if (f.isEmpty())
            for (int n = 1; n <= 40; ++n)
                f << QStringLiteral("%1%2").arg(level).arg(n, 11, 10, QLatin1Char('0'));
        return f;
    };
    QHash<int, QStringList> bank;
    for (int level = 1; level <= 4; ++level)
        bank.insert(level, questionsOf(level));
    const char *const kinds[] = {"", "choice", "grid", "grids", "choice"};
    QList<record::GameRecord> games;
    games.reserve(count);
    for (int i = 0; i < count; ++i) {
        record::GameRecord g;
        g.id = QStringLiteral("sample-%1-%2").arg(seed).arg(i);
        const int who = random.bounded(int(players.size()));
        // spread over about a hundred days, in school hours; every seventh player stopped three weeks before the end
        int day = int(qint64(i) * kDays / count);
        if (who % 7 == 3 && day > kDays - 21)
            day = int(random.bounded(kDays - 21));
        g.started = start.addDays(day).addSecs(random.bounded(7 * 3600));
        g.player = players[who];
        g.computer = QStringLiteral("класс-%1").arg(1 + random.bounded(15));
        g.level = 1 + random.bounded(4);
        g.difficulty = 1 - random.bounded(3);
        g.asked = 5 + random.bounded(11);
        // each player's skill grows over the term; every fifth does worse in the last week
        const double progress = double(day) / kDays;
        double skill = 0.35 + 0.05 * (who % 9) + 0.25 * progress;
        if (who % 5 == 1 && day >= kDays - 7)
            skill -= 0.3;
        const QStringList &asked = bank[g.level];
        for (qint64 k = 0; k < g.asked; ++k) {
            record::AnswerRecord a;
            a.number = 1 + random.bounded(int(asked.size()));
            a.fingerprint = asked[a.number - 1];
            a.kind = QString::fromLatin1(kinds[g.level]);
            // how hard the question is, the same every time
            const double hardness = double((a.number * 37 + g.level * 11) % 100) / 100.0;
            const double p = std::clamp(skill + 0.55 - 1.1 * hardness, 0.03, 0.99);
            const double roll = random.generateDouble();
            a.outcome = roll < p ? game::Outcome::Right
                      : roll < p + (1 - p) * 0.7 ? game::Outcome::Wrong
                      : roll < p + (1 - p) * 0.9 ? game::Outcome::Skipped
                                                 : game::Outcome::TimedOut;
            a.seconds = 8 + random.bounded(50) + int(40 * hardness);
            a.hints = g.level >= 2 && random.bounded(4) == 0 ? 1 + random.bounded(2) : 0;
            if (a.outcome == game::Outcome::Wrong)
                a.given = g.level == 1 || g.level == 4 ? QStringLiteral("вариант %1").arg(1 + random.bounded(3))
                                                       : QStringList{QStringLiteral("-+-/+--/--+"), QStringLiteral("+--/--+/-+-"),
                                                                     QStringLiteral("--+/-+-/+--")}[random.bounded(3)];
            else if (a.outcome == game::Outcome::Right)
                a.given = g.level == 1 || g.level == 4 ? QStringLiteral("верный вариант") : QStringLiteral("+--/-+-/--+");
            g.right += a.outcome == game::Outcome::Right;
            g.wrong += a.outcome == game::Outcome::Wrong;
            g.skipped += a.outcome == game::Outcome::Skipped;
            g.timedOut += a.outcome == game::Outcome::TimedOut;
            g.hints += a.hints;
            g.seconds += a.seconds;
            g.answers << a;
        }
        g.score = int((g.right - g.wrong) * (8 + 10 * progress)) + random.bounded(20) - 10;
        g.ended = g.started.addSecs(g.seconds);
        g.ending = random.bounded(10) == 0 ? record::Ending::Abandoned : record::Ending::AllAsked;
        games << g;
    }
    return games;
}

// the moment the sample's last games were played the day before
inline QDateTime sampleNow()
{
    return QDateTime(QDate(2026, 12, 10), QTime(16, 0));
}
