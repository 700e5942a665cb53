// SPDX-License-Identifier: GPL-3.0-or-later
#include "schema.h"
#include "readthrough.h"

#include "bank/files.h"
#include "toolkit/error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <iterator>

namespace record {

namespace {

// the stored columns, in the order of the results table and of resultsHeadings()
const ResultsSchema::Column kColumns[] = {
    {"started", "Начало"},      {"player", "Игрок"},        {"computer", "Компьютер"},
    {"level", "Уровень"},       {"difficulty", "Сложность"}, {"asked", "Вопросов"},
    {"right_answers", "Верно"}, {"wrong_answers", "Неверно"}, {"skipped", "Пропущено"},
    {"timed_out", "Время вышло"}, {"score", "Очки"},        {"seconds", "Секунд"},
    {"ending", "Итог"},         {"hints", "Подсказки"},
};

// Values are checked before they are stored, not by the file: CHECK
// constraints would double the time of the check every opening makes.
const char *const kSchema[] = {
    // `no` keeps each game's row number whatever is done to the file (a
    // VACUUM renumbers plain row ids): the answers name their game by it
    "CREATE TABLE games ("
    " no INTEGER PRIMARY KEY,"
    " id TEXT NOT NULL UNIQUE,"
    " started TEXT NOT NULL,"
    " ended TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " computer TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " difficulty INTEGER NOT NULL,"
    " asked INTEGER NOT NULL,"
    " right_answers INTEGER NOT NULL,"
    " wrong_answers INTEGER NOT NULL,"
    " skipped INTEGER NOT NULL,"
    " timed_out INTEGER NOT NULL,"
    " hints INTEGER NOT NULL DEFAULT 0,"
    " score INTEGER NOT NULL,"
    " seconds INTEGER NOT NULL,"
    " ending TEXT NOT NULL,"
    " sent INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX games_started ON games (started)",
    // each player's games per level and day: the chart and the list of
    // players without reading every game
    "CREATE TABLE daily ("
    " player TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " day TEXT NOT NULL,"
    " games INTEGER NOT NULL,"
    " total INTEGER NOT NULL,"
    " PRIMARY KEY (player, level, day)) WITHOUT ROWID",
    "PRAGMA user_version = 3",
};

// every question asked, beside its game (made in a file of an earlier version when it is opened)
const char *const kAnswersSchema[] = {
    "CREATE TABLE IF NOT EXISTS answers ("
    " game INTEGER NOT NULL," // the game's no
    " pos INTEGER NOT NULL,"
    " level INTEGER NOT NULL,"
    " number INTEGER NOT NULL,"
    " fingerprint TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " outcome TEXT NOT NULL,"
    " seconds INTEGER NOT NULL,"
    " hints INTEGER NOT NULL,"
    " given TEXT NOT NULL,"
    " PRIMARY KEY (game, pos)) WITHOUT ROWID",
};

// a file of an earlier version: its games table again, with `no` holding each game's row id
const char *const kNumberGames[] = {
    "CREATE TABLE games_numbered ("
    " no INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, started TEXT NOT NULL, ended TEXT NOT NULL, player TEXT NOT NULL,"
    " computer TEXT NOT NULL, level INTEGER NOT NULL, difficulty INTEGER NOT NULL, asked INTEGER NOT NULL,"
    " right_answers INTEGER NOT NULL, wrong_answers INTEGER NOT NULL, skipped INTEGER NOT NULL, timed_out INTEGER NOT NULL,"
    " hints INTEGER NOT NULL DEFAULT 0, score INTEGER NOT NULL, seconds INTEGER NOT NULL, ending TEXT NOT NULL,"
    " sent INTEGER NOT NULL DEFAULT 0)",
    "INSERT INTO games_numbered (no, id, started, ended, player, computer, level, difficulty, asked, right_answers, wrong_answers,"
    " skipped, timed_out, hints, score, seconds, ending, sent)"
    " SELECT rowid, id, started, ended, player, computer, level, difficulty, asked, right_answers, wrong_answers,"
    " skipped, timed_out, hints, score, seconds, ending, sent FROM games",
    "DROP TABLE games",
    "ALTER TABLE games_numbered RENAME TO games",
    "CREATE INDEX games_started ON games (started)",
};

// What finds without reading every row a player's games of a level (the
// last one, their count), the games not yet sent, and each question's
// answers of a level with what the teacher's «Вопросы» counts of them (the
// wrong ones with what was given): made in a file that lacks them when it
// is opened.
const char *const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS games_player ON games (player, level, started)",
    "CREATE INDEX IF NOT EXISTS games_unsent ON games (no) WHERE sent = 0",
    "CREATE INDEX IF NOT EXISTS answers_question ON answers (level, number, fingerprint, outcome, seconds, hints, kind)",
    "CREATE INDEX IF NOT EXISTS answers_wrong ON answers (level, outcome, number, fingerprint, given) WHERE outcome = 'wrong'",
};
constexpr int kIndexCount = int(std::size(kIndexes));

// The questions each player missed (wrong or out of time), counted per
// level, number and day of the game: what «Ученики» shows of the last 30
// days without joining a month's games to their answers. The trigger counts
// every answer stored, in the transaction that stores it, by whichever
// program stores it; a file that lacks them gets the table, the trigger and
// the counts of its answers so far in one write transaction.
const char *const kMissed[] = {
    "CREATE TABLE missed ("
    " day TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " number INTEGER NOT NULL,"
    " times INTEGER NOT NULL,"
    " PRIMARY KEY (day, player, level, number)) WITHOUT ROWID",
    "CREATE TRIGGER missed_counted AFTER INSERT ON answers WHEN NEW.outcome IN ('wrong', 'time') BEGIN"
    " INSERT INTO missed (day, player, level, number, times)"
    " SELECT substr(g.started, 1, 10), g.player, NEW.level, NEW.number, 1 FROM games g WHERE g.no = NEW.game"
    " ON CONFLICT (day, player, level, number) DO UPDATE SET times = times + 1;"
    " END",
    "INSERT INTO missed (day, player, level, number, times)"
    " SELECT substr(g.started, 1, 10), g.player, a.level, a.number, count(*) FROM games g CROSS JOIN answers a ON a.game = g.no"
    " WHERE a.outcome IN ('wrong', 'time') GROUP BY substr(g.started, 1, 10), g.player, a.level, a.number",
};

// Each player's games per level and day with their questions asked and
// answered right: the spans of «Ученики» and the chart of the right share
// without reading a month's games; kept as `missed` is, by a trigger on the
// games.
const char *const kPlayed[] = {
    "CREATE TABLE played ("
    " day TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " games INTEGER NOT NULL,"
    " asked INTEGER NOT NULL,"
    " right_answers INTEGER NOT NULL,"
    " PRIMARY KEY (day, player, level)) WITHOUT ROWID",
    "CREATE TRIGGER played_counted AFTER INSERT ON games BEGIN"
    " INSERT INTO played (day, player, level, games, asked, right_answers)"
    " VALUES (substr(NEW.started, 1, 10), NEW.player, NEW.level, 1, NEW.asked, NEW.right_answers)"
    " ON CONFLICT (day, player, level) DO UPDATE SET games = games + 1, asked = asked + excluded.asked,"
    " right_answers = right_answers + excluded.right_answers;"
    " END",
    "INSERT INTO played (day, player, level, games, asked, right_answers)"
    " SELECT substr(started, 1, 10), player, level, count(*), sum(asked), sum(right_answers) FROM games"
    " GROUP BY substr(started, 1, 10), player, level",
};

// a count kept by a trigger: its table, the trigger, the table it counts, what makes them
struct Count {
    const char *table, *trigger, *on;
    const char *const *make;
    int steps;
};
const Count kCounts[] = {
    {"missed", "missed_counted", "answers", kMissed, int(std::size(kMissed))},
    {"played", "played_counted", "games", kPlayed, int(std::size(kPlayed))},
};

bool counts(const QSqlDatabase &db, const Count &c)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE (type = 'table' AND name = ?)"
                             " OR (type = 'trigger' AND name = ? AND tbl_name = ?)"));
    q.addBindValue(QString::fromLatin1(c.table));
    q.addBindValue(QString::fromLatin1(c.trigger));
    q.addBindValue(QString::fromLatin1(c.on));
    return q.exec() && q.next() && q.value(0).toInt() == 2;
}

} // namespace

const QList<ResultsSchema::Column> &ResultsSchema::shownColumns()
{
    static const QList<Column> columns(std::begin(kColumns), std::end(kColumns));
    return columns;
}

QStringList resultsHeadings()
{
    QStringList h;
    for (const ResultsSchema::Column &c : kColumns)
        h << QString::fromUtf8(c.heading);
    return h;
}

namespace {

// a file that needs no change: games, answers and the hints column there
bool current(const QSqlDatabase &db)
{
    const QStringList tables = db.tables();
    return tables.contains(QStringLiteral("games")) && tables.contains(QStringLiteral("answers"))
        && db.record(QStringLiteral("games")).contains(QStringLiteral("hints"));
}

// In the write transaction q has begun: the statements, then the commit, as
// the program's own write of the file; the first that fails rolls all back.
void writeWhole(QSqlQuery &q, const QString &path, const char *const *statements, int count)
{
    for (int i = 0; i < count; ++i)
        if (!q.exec(QString::fromLatin1(statements[i]))) {
            q.exec(QStringLiteral("ROLLBACK"));
            return;
        }
    ReadThrough::OwnWrite own(path);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        q.exec(QStringLiteral("ROLLBACK"));
        return;
    }
    own.done();
}

// The indexes made where they are missing, in a write transaction of their
// own. They only make reading quicker: a file that cannot take them (read
// only, or busy with another copy's write) is read without them.
void addIndexes(QSqlDatabase &db, const QString &path)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index'"
                               " AND name IN ('games_player', 'games_unsent', 'answers_question', 'answers_wrong')"))
        || !q.next() || q.value(0).toInt() == kIndexCount)
        return;
    q.finish();
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return;
    // the file was read through before this: it stays known whole
    writeWhole(q, path, kIndexes, kIndexCount);
}

// A count made where it is missing, as the indexes are: in a write
// transaction of its own, the answers read through first; a file that
// cannot take it is read without it.
void addCount(QSqlDatabase &db, const QString &path, const Count &c)
{
    if (counts(db, c))
        return;
    try {
        ReadThrough::checkAnswers(db, path);
    } catch (const toolkit::Error &) {
        return; // damaged answers: the views that read them say so
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return;
    // made meanwhile by another copy of the program, or half there (a table of that name alone)
    if (counts(db, c) || db.tables().contains(QString::fromLatin1(c.table))) {
        q.exec(QStringLiteral("ROLLBACK"));
        return;
    }
    writeWhole(q, path, c.make, c.steps);
}

// The file made or brought up to this version, inside the caller's write
// transaction; then every table checked for its fields.
QString prepareLocked(QSqlDatabase &db, const QString &path)
{
    QSqlQuery q(db);
    const QStringList tables = db.tables();
    if (tables.contains(QStringLiteral("games"))) {
        QSqlRecord rec = db.record(QStringLiteral("games"));
        // a file of an earlier version: the hints column added, every game of it with none
        if (!rec.contains(QStringLiteral("hints"))) {
            if (!q.exec(QStringLiteral("ALTER TABLE games ADD COLUMN hints INTEGER NOT NULL DEFAULT 0"))
                || !q.exec(QStringLiteral("PRAGMA user_version = 2")))
                return bank::explainSqlError(q.lastError(), path);
            rec = db.record(QStringLiteral("games"));
        }
        if (!tables.contains(QStringLiteral("answers"))) {
            // a file of an earlier version: its games keep no answers, the next ones do
            QList<const char *> steps;
            if (!rec.contains(QStringLiteral("no")) && rec.contains(QStringLiteral("id")))
                steps << QList<const char *>(std::begin(kNumberGames), std::end(kNumberGames));
            steps << QList<const char *>(std::begin(kAnswersSchema), std::end(kAnswersSchema));
            for (const char *sql : steps)
                if (!q.exec(QString::fromLatin1(sql)))
                    return bank::explainSqlError(q.lastError(), path);
            if (!q.exec(QStringLiteral("PRAGMA user_version = 3")))
                return bank::explainSqlError(q.lastError(), path);
        }
        return {};
    }
    if (!tables.isEmpty())
        return QStringLiteral("это не файл результатов (в нём нет таблицы games)");
    QList<const char *> schema(std::begin(kSchema), std::end(kSchema));
    schema << QList<const char *>(std::begin(kAnswersSchema), std::end(kAnswersSchema));
    for (const char *sql : schema)
        if (!q.exec(QString::fromLatin1(sql)))
            return bank::explainSqlError(q.lastError(), path);
    return {};
}

// every table with the fields this version reads
QString checkFields(const QSqlDatabase &db)
{
    const QSqlRecord rec = db.record(QStringLiteral("games"));
    for (const char *c : {"no", "id", "started", "ended", "player", "computer", "level", "difficulty", "asked", "right_answers",
                          "wrong_answers", "skipped", "timed_out", "score", "seconds", "ending", "sent"})
        if (!rec.contains(QString::fromLatin1(c)))
            return QStringLiteral("в таблице games нет поля %1").arg(QString::fromLatin1(c));
    const QSqlRecord daily = db.record(QStringLiteral("daily"));
    for (const char *c : {"player", "level", "day", "games", "total"})
        if (!daily.contains(QString::fromLatin1(c)))
            return QStringLiteral("в таблице daily нет поля %1").arg(QString::fromLatin1(c));
    const QSqlRecord answers = db.record(QStringLiteral("answers"));
    for (const char *c : {"game", "pos", "level", "number", "fingerprint", "kind", "outcome", "seconds", "hints", "given"})
        if (!answers.contains(QString::fromLatin1(c)))
            return QStringLiteral("в таблице answers нет поля %1").arg(QString::fromLatin1(c));
    return {};
}

} // namespace

QString ResultsSchema::prepare(QSqlDatabase &db, const QString &path)
{
    if (!current(db)) {
        // Made or upgraded under the file's write lock, and looked at again
        // once it is held: copies of the program opening a new file at once
        // (a portable folder's first games) make its tables once, the others
        // wait for them and find them made.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return bank::explainSqlError(q.lastError(), path);
        const QString why = prepareLocked(db, path);
        if (!why.isEmpty()) {
            q.exec(QStringLiteral("ROLLBACK"));
            return why;
        }
        // the file was read through before this: it stays known whole
        ReadThrough::OwnWrite own(path);
        if (!q.exec(QStringLiteral("COMMIT"))) {
            const QString failed = bank::explainSqlError(q.lastError(), path);
            q.exec(QStringLiteral("ROLLBACK"));
            return failed;
        }
        own.done();
    }
    if (const QString why = checkFields(db); !why.isEmpty())
        return why;
    addIndexes(db, path);
    for (const Count &c : kCounts)
        addCount(db, path, c);
    return {};
}

bool ResultsSchema::countsMissed(const QSqlDatabase &db)
{
    return counts(db, kCounts[0]);
}

bool ResultsSchema::countsPlayed(const QSqlDatabase &db)
{
    return counts(db, kCounts[1]);
}

} // namespace record
