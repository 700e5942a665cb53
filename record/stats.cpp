// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's figures over the record of games.
#include "stats.h"
#include "filter.h"
#include "schema.h"

#include "bank/files.h"
#include "game/names.h"
#include "game/question.h"
#include "toolkit/error.h"

#include <QCollator>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace record {

using toolkit::Error;

namespace {

// the games' part of a query's conditions, on the games table as `g`
QString gamesWhere(const ResultsFilter &f, QStringList parts = {})
{
    if (!f.player.isNull())
        parts << QStringLiteral("g.player = :player");
    if (f.level != 0)
        parts << QStringLiteral("g.level = :level");
    if (!f.school.isNull())
        parts << QStringLiteral("g.school = :school");
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// the same conditions on a count kept per day (`alias`: its table's name in the query)
QString countedWhere(const ResultsFilter &f, const QString &alias, QStringList parts = {})
{
    if (!f.player.isNull())
        parts << alias + QStringLiteral(".player = :player");
    if (f.level != 0)
        parts << alias + QStringLiteral(".level = :level");
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// the query's failure, naming the file (or the server)
Error unreadable(const ResultsFile &file, const QSqlQuery &q)
{
    return Error(QStringLiteral("Файл результатов %1 не читается: %2")
                     .arg(file.server() ? file.path() : QFileInfo(file.path()).fileName(), bank::explainSqlError(q.lastError(), file.path())));
}

// runs a prepared query with the filter's values (and others) bound
void run(const ResultsFile &file, QSqlQuery &q, const ResultsFilter &f, const QList<QPair<QString, QVariant>> &more = {})
{
    if (!f.player.isNull())
        q.bindValue(QStringLiteral(":player"), f.player);
    if (f.level != 0)
        q.bindValue(QStringLiteral(":level"), f.level);
    if (!f.school.isNull())
        q.bindValue(QStringLiteral(":school"), f.school);
    for (const auto &[name, value] : more)
        q.bindValue(name, value);
    if (!q.exec())
        throw unreadable(file, q);
}

// "14 дней", "21 день", "22 дня"
QString days(qint64 n)
{
    const qint64 tens = n % 100, ones = n % 10;
    // The teens are tested before the last digit: 12 and 112 end in 2 but take "дней", while 21
    // has tens = 21 and ones = 1 and takes "день".
    const char *word = tens >= 11 && tens <= 14 ? "дней" : ones == 1 ? "день" : ones >= 2 && ones <= 4 ? "дня" : "дней";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

// a query read to its end: a read that failed on the way raises an Error
void finished(const ResultsFile &file, const QSqlQuery &q)
{
    // next() returns false both at the end of the rows and on a failed read, so without this check
    // half-read figures would pass for whole ones.
    if (q.lastError().isValid())
        throw unreadable(file, q);
}

// a moment as the record stores it, for comparing with its times
QString stamp(const QDateTime &t)
{
    // Fixing the offset makes the ISO text carry it, such as "+03:00"; a plain local time would be
    // written without one. The result is bound as text in the queries below.
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

// Each question's figures counted where the rows are, in the file or on the
// server: per question, outcome and time, and per question and wrong
// answer; only those few rows travel. A whole level's answers in the file
// are found by their own level through indexes that hold what is counted.
QList<QuestionStats> countedQuestionStats(const ResultsFile &file, const ResultsFilter &f)
{
    struct Gathered {
        QuestionStats stats;
        qint64 hints = 0;
        QMap<qint64, qint64> times; // of the answers given: how many took each number of seconds
    };
    QMap<QPair<int, QString>, Gathered> questions; // by number, then fingerprint
    const bool byLevel = !file.server() && f.player.isNull();
    const QString from = byLevel ? QStringLiteral(" FROM answers a WHERE a.level = :level") : file.gamesWithAnswers() + gamesWhere(f);
    // an odd stored value in a file (a damaged or forged row) counts as what a question can hold
    const QString hints = file.server() ? QStringLiteral("sum(a.hints)")
                                        : QStringLiteral("sum(CASE WHEN CAST(a.hints AS INTEGER) < 0 THEN 0 WHEN CAST(a.hints AS INTEGER) > 1000"
                                                         " THEN 1000 ELSE CAST(a.hints AS INTEGER) END)");
    QSqlQuery q(file.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT a.number, a.fingerprint, min(a.kind), a.outcome, a.seconds, count(*), ") + hints + from
              + QStringLiteral(" GROUP BY a.number, a.fingerprint, a.outcome, a.seconds"));
    run(file, q, f);
    while (q.next()) {
        Gathered &g = questions[{q.value(0).toInt(), q.value(1).toString()}];
        g.stats.number = q.value(0).toInt();
        g.stats.fingerprint = q.value(1).toString();
        if (g.stats.kind.isEmpty() || q.value(2).toString() < g.stats.kind)
            g.stats.kind = q.value(2).toString();
        const QString outcome = q.value(3).toString();
        const qint64 n = q.value(5).toLongLong();
        g.stats.asked += n;
        g.hints += q.value(6).toLongLong();
        if (outcome == QLatin1String("right"))
            g.stats.right += n;
        if (outcome == QLatin1String("right") || outcome == QLatin1String("wrong"))
            g.times[q.value(4).toLongLong()] += n;
    }
    finished(file, q);
    // Answers an earlier version recorded name their question by its text
    // alone: they count with the answers of today's fingerprint (text and
    // content) at their number and of their text, when there is exactly one
    // such; with none or several they stay apart.
    using Key = QPair<int, QString>;
    QHash<Key, Key> into;
    {
        QHash<Key, QList<Key>> byText; // (number, text's part) of the fingerprints with content
        for (auto it = questions.cbegin(); it != questions.cend(); ++it)
            if (!game::fingerprintOfContent(it.key().second).isEmpty())
                byText[{it.key().first, game::fingerprintOfText(it.key().second)}] << it.key();
        for (auto it = questions.cbegin(); it != questions.cend(); ++it)
            if (game::fingerprintOfContent(it.key().second).isEmpty())
                if (const QList<Key> now = byText.value(it.key()); now.size() == 1)
                    into.insert(it.key(), now[0]);
    }
    QSet<Key> merged;
    for (auto it = into.cbegin(); it != into.cend(); ++it) {
        const Gathered old = questions.take(it.key());
        Gathered &g = questions[it.value()];
        g.stats.asked += old.stats.asked;
        g.stats.right += old.stats.right;
        if (old.stats.kind < g.stats.kind)
            g.stats.kind = old.stats.kind;
        g.hints += old.hints;
        for (auto t = old.times.cbegin(); t != old.times.cend(); ++t)
            g.times[t.key()] += t.value();
        merged << it.value();
    }
    // a merged question's wrong answers counted over both fingerprints (on
    // the server, over the most common of each)
    QHash<Key, QHash<QString, qint64>> wrongOfMerged;
    // the wrong answer given most often; of equals, the first in the order of its characters
    if (file.server())
        q.prepare(QStringLiteral("SELECT DISTINCT ON (number, fingerprint) number, fingerprint, given, n FROM"
                                 " (SELECT a.number, a.fingerprint, a.given, count(*) AS n")
                  + file.gamesWithAnswers() + gamesWhere(f, {QStringLiteral("a.outcome = 'wrong'")})
                  + QStringLiteral(" GROUP BY a.number, a.fingerprint, a.given) w ORDER BY number, fingerprint, n DESC, given COLLATE \"C\""));
    else
        q.prepare(QStringLiteral("SELECT a.number, a.fingerprint, a.given, count(*)") + from
                  + QStringLiteral(" AND a.outcome = 'wrong' GROUP BY a.number, a.fingerprint, a.given"));
    run(file, q, f);
    auto offer = [](QuestionStats &s, const QString &given, qint64 n) {
        if (n > s.commonWrongCount || (n == s.commonWrongCount && given < s.commonWrong)) {
            s.commonWrong = given;
            s.commonWrongCount = n;
        }
    };
    while (q.next()) {
        Key key{q.value(0).toInt(), q.value(1).toString()};
        key = into.value(key, key);
        const auto it = questions.find(key);
        if (it == questions.end())
            continue;
        if (merged.contains(key))
            wrongOfMerged[key][q.value(2).toString()] += q.value(3).toLongLong();
        else
            offer(it->stats, q.value(2).toString(), q.value(3).toLongLong());
    }
    finished(file, q);
    for (auto it = wrongOfMerged.cbegin(); it != wrongOfMerged.cend(); ++it)
        for (auto w = it.value().cbegin(); w != it.value().cend(); ++w)
            offer(questions[it.key()].stats, w.key(), w.value());
    QList<QuestionStats> out;
    out.reserve(questions.size());
    for (Gathered &g : questions) {
        QuestionStats &s = g.stats;
        s.hintsPerAttempt = double(g.hints) / double(s.asked);
        // the median: the middle one of the times in order, or the mean of the middle two
        qint64 total = 0;
        for (const qint64 n : std::as_const(g.times))
            total += n;
        if (total > 0) {
            const qint64 low = (total - 1) / 2, high = total / 2; // the middle places, from 0
            qint64 seen = 0, lowValue = -1, highValue = -1;
            for (auto it = g.times.cbegin(); it != g.times.cend() && highValue < 0; ++it) {
                if (lowValue < 0 && seen + it.value() > low)
                    lowValue = it.key();
                if (seen + it.value() > high)
                    highValue = it.key();
                seen += it.value();
            }
            s.medianSeconds = (double(lowValue) + double(highValue)) / 2;
        }
        out << s;
    }
    return out;
}

} // namespace

QuestionFlag flagOf(const QuestionStats &s)
{
    // Under ten attempts no flag is given, whatever the share, which also keeps an unasked
    // question out of the tests below.
    if (s.asked < 10)
        return QuestionFlag::None;
    // whole numbers: 3 of 10 is not under 30 %
    if (s.right * 100 < s.asked * 30)
        return QuestionFlag::TooHard;
    // Exactly 95 % is not flagged: 19 of 20 gives 1900 against 1900, while 20 of 20 gives 2000 and
    // is too easy.
    if (s.right * 100 > s.asked * 95)
        return QuestionFlag::TooEasy;
    return QuestionFlag::None;
}

QString flagText(QuestionFlag f)
{
    switch (f) {
    case QuestionFlag::TooHard:
        return QStringLiteral("слишком трудный");
    case QuestionFlag::TooEasy:
        return QStringLiteral("слишком лёгкий");
    case QuestionFlag::None:
        break;
    }
    return {};
}

QList<QuestionStats> questionStats(const ResultsFile &file, const ResultsFilter &f)
{
    if (f.level < 1 || f.level > 4)
        return {};
    file.checkAnswers();
    return countedQuestionStats(file, f);
}

double PlayerStats::trend() const
{
    // The minimum of five also keeps both divisions below away from zero.
    if (asked7 < 5 || askedBefore < 5)
        return 0;
    // 6 of 10 now against 8 of 10 before gives -20, which falling() counts as a fall.
    return 100.0 * (double(right7) / double(asked7) - double(rightBefore) / double(askedBefore));
}

QList<PlayerStats> playerStats(const ResultsFile &file, const ResultsFilter &f, const QDateTime &now)
{
    file.checkAnswers();
    const QString since7 = stamp(now.addDays(-7)), since30 = stamp(now.addDays(-30));
    const QList<QPair<QString, QVariant>> spans{{QStringLiteral(":since7"), since7}, {QStringLiteral(":since30"), since30}};
    QSqlQuery q(file.database());
    q.setForwardOnly(true);
    QHash<QString, PlayerStats> players; // by name, on a district's server by school and name
    const bool bySchool = file.server() && file.district();
    const QString school = bySchool ? QStringLiteral(", g.school") : QString();
    // the player of a row: its name (column 0), and its school in column `at`
    auto who = [bySchool](const QSqlQuery &row, int at) {
        return bySchool ? row.value(at).toString() + QChar(0x1f) + row.value(0).toString() : row.value(0).toString();
    };
    QHash<QString, QHash<int, QPair<qint64, qint64>>> played; // per player and level: games in 30 days, all told
    // per player and level, all told: the games and the last one (from the
    // index of each player's games, not the games themselves)
    // (in a file from the count of each player's games per level and day,
    // the last one found by the index of the player's games)
    if (file.server())
        q.prepare(QStringLiteral("SELECT g.player, g.level, count(*), max(g.started)") + school + QStringLiteral(" FROM games g") + gamesWhere(f)
                  + QStringLiteral(" GROUP BY g.player, g.level") + school);
    else
        q.prepare(QStringLiteral("SELECT d.player, d.level, sum(d.games),"
                                 " (SELECT max(g.started) FROM games g WHERE g.player = d.player AND g.level = d.level)"
                                 " FROM daily d")
                  + filterClause(f) + QStringLiteral(" GROUP BY d.player, d.level"));
    run(file, q, f);
    while (q.next()) {
        const QString name = who(q, 4);
        PlayerStats &p = players[name];
        p.player = q.value(0).toString();
        if (bySchool)
            p.school = q.value(4).toString();
        const QDateTime last = QDateTime::fromString(q.value(3).toString(), Qt::ISODate);
        if (!p.lastPlayed.isValid() || last > p.lastPlayed)
            p.lastPlayed = last;
        played[name][q.value(1).toInt()].second += q.value(2).toLongLong();
    }
    finished(file, q);
    // the figures of the spans, over the games of the last 30 days alone:
    // in a file that counts them per day, the whole days from the counts and
    // the two days the spans begin on from their games
    const QString spanFigures = QStringLiteral(
        "count(*),"
        " sum(CASE WHEN g.started >= :since7 THEN 1 ELSE 0 END),"
        " sum(CASE WHEN g.started >= :since7 THEN g.asked ELSE 0 END),"
        " sum(CASE WHEN g.started >= :since7 THEN g.right_answers ELSE 0 END),"
        " sum(CASE WHEN g.started < :since7 THEN g.asked ELSE 0 END),"
        " sum(CASE WHEN g.started < :since7 THEN g.right_answers ELSE 0 END)"
        " FROM games g");
    QList<QPair<QString, QVariant>> spanValues = spans;
    if (!file.server() && ResultsSchema::countsPlayed(file.database())) {
        q.prepare(QStringLiteral("SELECT player, level, sum(n), sum(n7), sum(a7), sum(r7), sum(ab), sum(rb) FROM ("
                                 "SELECT p.player, p.level, p.games AS n,"
                                 " CASE WHEN p.day > :day7 THEN p.games ELSE 0 END AS n7,"
                                 " CASE WHEN p.day > :day7 THEN p.asked ELSE 0 END AS a7,"
                                 " CASE WHEN p.day > :day7 THEN p.right_answers ELSE 0 END AS r7,"
                                 " CASE WHEN p.day < :day7 THEN p.asked ELSE 0 END AS ab,"
                                 " CASE WHEN p.day < :day7 THEN p.right_answers ELSE 0 END AS rb"
                                 " FROM played p")
                  + countedWhere(f, QStringLiteral("p"), {QStringLiteral("p.day > :day30"), QStringLiteral("p.day <> :day7")})
                  + QStringLiteral(" UNION ALL SELECT g.player, g.level, ") + spanFigures
                  + gamesWhere(f, {QStringLiteral("g.started >= :since30"), QStringLiteral("substr(g.started, 1, 10) IN (:day30, :day7)")})
                  + QStringLiteral(" GROUP BY g.player, g.level) GROUP BY player, level"));
        spanValues << QPair<QString, QVariant>(QStringLiteral(":day7"), since7.left(10))
                   << QPair<QString, QVariant>(QStringLiteral(":day30"), since30.left(10));
    } else {
        // on a district's server the school after the figures
        QString figures = spanFigures;
        figures.insert(figures.size() - QStringLiteral(" FROM games g").size(), school);
        q.prepare(QStringLiteral("SELECT g.player, g.level, ") + figures + gamesWhere(f, {QStringLiteral("g.started >= :since30")})
                  + QStringLiteral(" GROUP BY g.player, g.level") + school);
    }
    run(file, q, f, spanValues);
    while (q.next()) {
        const QString name = who(q, 8);
        const auto it = players.find(name);
        if (it == players.end())
            continue;
        PlayerStats &p = *it;
        const qint64 in30 = q.value(2).toLongLong();
        played[name][q.value(1).toInt()].first += in30;
        p.games30 += in30;
        p.games7 += q.value(3).toLongLong();
        p.asked7 += q.value(4).toLongLong();
        p.right7 += q.value(5).toLongLong();
        p.askedBefore += q.value(6).toLongLong();
        p.rightBefore += q.value(7).toLongLong();
    }
    finished(file, q);
    // the level played most: in 30 days first, then all told; of equals the first
    for (auto it = played.cbegin(); it != played.cend(); ++it) {
        PlayerStats &p = players[it.key()];
        QPair<qint64, qint64> best{-1, -1};
        QList<int> levels = it.value().keys();
        std::sort(levels.begin(), levels.end());
        for (const int level : std::as_const(levels))
            if (it.value().value(level) > best) {
                best = it.value().value(level);
                p.favouriteLevel = level;
            }
    }
    // the questions of the levels missed most in 30 days: in a file that
    // counts them per day, the whole days from the counts and the first
    // day's games from their answers; else from every answer of 30 days
    const QString missedWhere = QStringLiteral(" AND a.level BETWEEN 1 AND 4 AND a.outcome IN ('wrong', 'time')");
    QList<QPair<QString, QVariant>> missedSpan{{QStringLiteral(":since30"), since30}};
    if (!file.server() && ResultsSchema::countsMissed(file.database())) {
        q.prepare(QStringLiteral("SELECT player, level, number, sum(times) AS times FROM"
                                 " (SELECT m.player, m.level, m.number, m.times FROM missed m")
                  + countedWhere(f, QStringLiteral("m"), {QStringLiteral("m.day > :day30"), QStringLiteral("m.level BETWEEN 1 AND 4")})
                  + QStringLiteral(" UNION ALL SELECT g.player, a.level, a.number, 1")
                  + file.gamesWithAnswers()
                  + gamesWhere(f, {QStringLiteral("g.started >= :since30"), QStringLiteral("substr(g.started, 1, 10) = :day30")})
                  + missedWhere + QStringLiteral(") GROUP BY player, level, number ORDER BY player, times DESC, level, number"));
        missedSpan << QPair<QString, QVariant>(QStringLiteral(":day30"), since30.left(10));
    } else {
        q.prepare(QStringLiteral("SELECT g.player, a.level, a.number, count(*) AS times") + school + file.gamesWithAnswers()
                  + gamesWhere(f, {QStringLiteral("g.started >= :since30")}) + missedWhere
                  + QStringLiteral(" GROUP BY g.player, a.level, a.number") + school
                  + QStringLiteral(" ORDER BY g.player, times DESC, a.level, a.number"));
    }
    run(file, q, f, missedSpan);
    while (q.next()) {
        const auto it = players.find(who(q, 4));
        if (it == players.end() || it->missedMost.size() >= 3)
            continue;
        it->missedMost << PlayerStats::Missed{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toLongLong()};
    }
    finished(file, q);
    QList<PlayerStats> out = players.values();
    QCollator russian{QLocale(QLocale::Russian, QLocale::Russia)};
    std::sort(out.begin(), out.end(), [&](const PlayerStats &a, const PlayerStats &b) {
        const int byName = russian.compare(a.player, b.player);
        return byName != 0 ? byName < 0 : a.school < b.school;
    });
    return out;
}

QStringList playerMarks(const PlayerStats &p, const QDateTime &now)
{
    QStringList marks;
    // A fall needs at least five questions in each span, so neither share can be the -1 that
    // stands for no questions.
    if (p.falling())
        marks << QStringLiteral("верных стало меньше: %1 % → %2 %").arg(qRound(100 * p.shareBefore())).arg(qRound(100 * p.share7()));
    // A player with no valid last game has 0 days away and gets no such mark.
    if (const qint64 away = p.daysAway(now); away >= 14)
        marks << QStringLiteral("не играет %1").arg(days(away));
    return marks;
}

QList<ScorePoint> rightShareByDay(const ResultsFile &file, const ResultsFilter &f, const QDateTime &now)
{
    QSqlQuery q(file.database());
    q.setForwardOnly(true);
    const QString since30 = stamp(now.addDays(-30));
    QList<QPair<QString, QVariant>> values{{QStringLiteral(":since30"), since30}};
    // in a file that counts them per day, the whole days from the counts and
    // the first day from its games
    if (!file.server() && ResultsSchema::countsPlayed(file.database())) {
        q.prepare(QStringLiteral("SELECT level, day, sum(r), sum(a) FROM (SELECT p.level, p.day, p.right_answers AS r, p.asked AS a FROM played p")
                  + countedWhere(f, QStringLiteral("p"), {QStringLiteral("p.day > :day30")})
                  + QStringLiteral(" UNION ALL SELECT g.level, substr(g.started, 1, 10), g.right_answers, g.asked FROM games g")
                  + gamesWhere(f, {QStringLiteral("g.started >= :since30"), QStringLiteral("substr(g.started, 1, 10) = :day30")})
                  + QStringLiteral(") GROUP BY level, day ORDER BY day, level"));
        values << QPair<QString, QVariant>(QStringLiteral(":day30"), since30.left(10));
    } else {
        q.prepare(QStringLiteral("SELECT g.level, substr(g.started, 1, 10) AS day, sum(g.right_answers), sum(g.asked) FROM games g")
                  + gamesWhere(f, {QStringLiteral("g.started >= :since30")}) + QStringLiteral(" GROUP BY g.level, day ORDER BY day"));
    }
    run(file, q, f, values);
    QList<ScorePoint> points;
    while (q.next()) {
        const qint64 asked = q.value(3).toLongLong();
        if (asked == 0)
            continue;
        points << ScorePoint{q.value(0).toInt(), QDateTime(QDate::fromString(q.value(1).toString(), Qt::ISODate), QTime(12, 0)),
                             100.0 * q.value(2).toDouble() / double(asked), true};
    }
    finished(file, q);
    return points;
}

} // namespace record
