// SPDX-License-Identifier: GPL-3.0-or-later
#include "results.h"
#include "bank/files.h"
#include "game/names.h"
#include "bank/server.h"

#include "toolkit/error.h"

#include <QCollator>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QLocale>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>

namespace record {

using bank::describeServer;
using game::difficultyName;
using bank::explainServerError;
using bank::explainSqlError;
using bank::kResultsSchema;
using game::levelName;
using bank::openServerDatabase;
using toolkit::Error;

namespace {

// the stored columns, in the order of the results table and of resultsHeadings()
struct Column {
    const char *name;
    const char *heading;
};
const Column kColumns[] = {
    {"started", "Начало"},      {"player", "Игрок"},        {"computer", "Компьютер"},
    {"level", "Уровень"},       {"difficulty", "Сложность"}, {"asked", "Вопросов"},
    {"right_answers", "Верно"}, {"wrong_answers", "Неверно"}, {"skipped", "Пропущено"},
    {"timed_out", "Время вышло"}, {"score", "Очки"},        {"seconds", "Секунд"},
    {"ending", "Итог"},         {"hints", "Подсказки"},
};
constexpr int kColumnCount = int(sizeof kColumns / sizeof kColumns[0]);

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

const char *const kKinds[] = {"choice", "grid", "grids", "typed", "other"};
// the longest answer text kept
constexpr int kGivenMax = 1000;

// what a stored game must hold; the first problem, or nothing
QString invalid(const GameRecord &g)
{
    if (g.id.isEmpty())
        return QStringLiteral("у игры нет номера");
    if (g.player.isEmpty())
        return QStringLiteral("у игры нет игрока");
    if (!g.started.isValid() || !g.ended.isValid() || g.ended < g.started)
        return QStringLiteral("неверное время игры");
    if (g.level < 1 || g.level > game::trainingLevel)
        return QStringLiteral("неверный уровень %1").arg(g.level);
    if (g.level == game::trainingLevel ? g.difficulty < 1 || g.difficulty > 18 : g.difficulty < -2 || g.difficulty > 2)
        return QStringLiteral("неверная сложность %1").arg(g.difficulty);
    if (g.asked < 0 || g.right < 0 || g.wrong < 0 || g.skipped < 0 || g.timedOut < 0 || g.hints < 0 || g.seconds < 0)
        return QStringLiteral("отрицательное число в итогах игры");
    if (g.answers.size() > g.asked)
        return QStringLiteral("ответов больше, чем вопросов");
    for (const AnswerRecord &a : g.answers) {
        if (a.number < 0 || a.seconds < 0 || a.hints < 0 || a.fingerprint.isEmpty() || a.fingerprint.size() > 40)
            return QStringLiteral("неверный ответ на вопрос %1").arg(a.number);
        if (!std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char *k) { return a.kind == QLatin1String(k); }))
            return QStringLiteral("неизвестный вид вопроса «%1»").arg(a.kind);
    }
    return {};
}

const char *const kSelect =
    "SELECT id, started, ended, player, computer, level, difficulty, asked, right_answers, wrong_answers,"
    " skipped, timed_out, score, seconds, ending, hints FROM games";

// a local time with its offset, so that the day is the player's own day
QString stamp(const QDateTime &t)
{
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

QString where(const ResultsFilter &f)
{
    QStringList parts;
    if (!f.player.isNull())
        parts << QStringLiteral("player = :player");
    if (f.level != 0)
        parts << QStringLiteral("level = :level");
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

void bind(QSqlQuery &q, const ResultsFilter &f)
{
    if (!f.player.isNull())
        q.bindValue(QStringLiteral(":player"), f.player);
    if (f.level != 0)
        q.bindValue(QStringLiteral(":level"), f.level);
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// the games of a query over kSelect's columns
QList<GameRecord> records(QSqlQuery &q)
{
    QList<GameRecord> out;
    while (q.next()) {
        GameRecord g;
        g.id = q.value(0).toString();
        g.started = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
        g.ended = QDateTime::fromString(q.value(2).toString(), Qt::ISODate);
        g.player = q.value(3).toString();
        g.computer = q.value(4).toString();
        g.level = q.value(5).toInt();
        g.difficulty = q.value(6).toInt();
        g.asked = q.value(7).toLongLong();
        g.right = q.value(8).toInt();
        g.wrong = q.value(9).toInt();
        g.skipped = q.value(10).toInt();
        g.timedOut = q.value(11).toInt();
        g.score = q.value(12).toInt();
        g.seconds = q.value(13).toLongLong();
        endingOf(q.value(14).toString(), &g.ending);
        g.hints = q.value(15).toInt();
        out << g;
    }
    return out;
}

} // namespace

namespace {

// a file's size and time of change: the results file as it was read through
using Version = QPair<qint64, QDateTime>;

Version versionOf(const QString &path)
{
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

// a file from this size on is read through table by table, as it is read
qint64 &wholeCheckBytes()
{
    static qint64 bytes = 48 << 20;
    return bytes;
}

QHash<QString, Version> &checkedVersions()
{
    static QHash<QString, Version> checked;
    return checked;
}

} // namespace

void setWholeCheckBytes(qint64 bytes)
{
    wholeCheckBytes() = bytes;
}

QString endingText(Ending e)
{
    switch (e) {
    case Ending::AllAsked:
        return QStringLiteral("все вопросы");
    case Ending::EndOfTable:
        return QStringLiteral("вопросы кончились");
    case Ending::TimeOver:
        return QStringLiteral("время вышло");
    case Ending::Abandoned:
        return QStringLiteral("прервана");
    }
    return {};
}

QString endingCode(Ending e)
{
    switch (e) {
    case Ending::AllAsked:
        return QStringLiteral("all");
    case Ending::EndOfTable:
        return QStringLiteral("table");
    case Ending::TimeOver:
        return QStringLiteral("time");
    case Ending::Abandoned:
        return QStringLiteral("abandoned");
    }
    return {};
}

bool endingOf(const QString &code, Ending *e)
{
    for (Ending x : {Ending::AllAsked, Ending::EndOfTable, Ending::TimeOver, Ending::Abandoned})
        if (endingCode(x) == code) {
            *e = x;
            return true;
        }
    return false;
}

QString outcomeText(game::Outcome o)
{
    switch (o) {
    case game::Outcome::Right:
        return QStringLiteral("верно");
    case game::Outcome::Wrong:
        return QStringLiteral("неверно");
    case game::Outcome::Skipped:
        return QStringLiteral("пропущен");
    case game::Outcome::TimedOut:
        return QStringLiteral("время вышло");
    case game::Outcome::Unanswered:
        return QStringLiteral("без ответа");
    }
    return {};
}

QString outcomeCode(game::Outcome o)
{
    switch (o) {
    case game::Outcome::Right:
        return QStringLiteral("right");
    case game::Outcome::Wrong:
        return QStringLiteral("wrong");
    case game::Outcome::Skipped:
        return QStringLiteral("skipped");
    case game::Outcome::TimedOut:
        return QStringLiteral("time");
    case game::Outcome::Unanswered:
        return QStringLiteral("none");
    }
    return {};
}

bool outcomeOf(const QString &code, game::Outcome *o)
{
    for (game::Outcome x : {game::Outcome::Right, game::Outcome::Wrong, game::Outcome::Skipped, game::Outcome::TimedOut, game::Outcome::Unanswered})
        if (outcomeCode(x) == code) {
            *o = x;
            return true;
        }
    return false;
}

QString kindCode(game::AnswerKind kind)
{
    switch (kind) {
    case game::AnswerKind::Choice:
        return QStringLiteral("choice");
    case game::AnswerKind::OneGrid:
        return QStringLiteral("grid");
    case game::AnswerKind::TwoGrids:
        return QStringLiteral("grids");
    case game::AnswerKind::Typed:
        return QStringLiteral("typed");
    case game::AnswerKind::Unknown:
        return QStringLiteral("other");
    }
    return {};
}

QString kindText(const QString &code)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("choice"), QStringLiteral("выбор ответа")}, {QStringLiteral("grid"), QStringLiteral("таблица")},
        {QStringLiteral("grids"), QStringLiteral("две таблицы")},  {QStringLiteral("typed"), QStringLiteral("ответ словами")},
        {QStringLiteral("other"), QStringLiteral("другой")}};
    return names.value(code, code);
}

QStringList resultsHeadings()
{
    QStringList h;
    for (const Column &c : kColumns)
        h << QString::fromUtf8(c.heading);
    return h;
}

ResultsFile::ResultsFile(const QString &path) : m_path(path)
{
    static std::atomic<int> serial{0};
    m_name = QStringLiteral("results-%1").arg(++serial);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    auto fail = [this](const QString &why) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), why));
    };
    if (!m_db.open())
        throw fail(explainSqlError(m_db.lastError(), path));
    QSqlQuery q(m_db);
    // A file that is not SQLite, or not whole, fails here and is named. The
    // whole file is read through once a run, and again when another program
    // has changed it (this one's own records keep it known).
    // A large file with its answers: the tables every opening reads are read
    // through now, the answers before a view first reads them (checkAnswers).
    const QFileInfo info(path);
    const Version version = versionOf(path);
    const bool check = checkedVersions().value(info.absoluteFilePath()) != version;
    QStringList checks{QStringLiteral("PRAGMA schema_version")};
    bool whole = true;
    if (check) {
        whole = info.size() < wholeCheckBytes();
        if (!whole) {
            // which tables there are is known only from a readable schema
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('games', 'daily', 'answers')"))
                || !q.next())
                throw fail(explainSqlError(q.lastError(), path));
            whole = q.value(0).toInt() != 3;
            q.finish();
        }
        checks = whole ? QStringList{QStringLiteral("PRAGMA quick_check")}
                       : QStringList{QStringLiteral("PRAGMA quick_check(games)"), QStringLiteral("PRAGMA quick_check(daily)")};
    }
    for (const QString &sql : checks) {
        if (!q.exec(sql) || !q.next())
            throw fail(explainSqlError(q.lastError(), path));
        if (check && q.value(0).toString() != QLatin1String("ok"))
            throw fail(QStringLiteral("файл повреждён (%1)").arg(q.value(0).toString()));
        q.finish();
    }
    if (check) {
        checkedVersions().insert(info.absoluteFilePath(), version);
        if (whole)
            checkedVersions().insert(info.absoluteFilePath() + QStringLiteral("|answers"), version);
    }
    const QStringList tables = m_db.tables();
    if (tables.contains(QStringLiteral("games"))) {
        QSqlRecord rec = m_db.record(QStringLiteral("games"));
        // a file of an earlier version: the hints column added, every game of it with none
        if (!rec.contains(QStringLiteral("hints"))) {
            if (!q.exec(QStringLiteral("ALTER TABLE games ADD COLUMN hints INTEGER NOT NULL DEFAULT 0"))
                || !q.exec(QStringLiteral("PRAGMA user_version = 2")))
                throw fail(explainSqlError(q.lastError(), path));
            rec = m_db.record(QStringLiteral("games"));
        }
        if (!tables.contains(QStringLiteral("answers"))) {
            // a file of an earlier version: its games keep no answers, the next ones do
            QList<const char *> steps;
            if (!rec.contains(QStringLiteral("no")) && rec.contains(QStringLiteral("id")))
                steps << QList<const char *>(std::begin(kNumberGames), std::end(kNumberGames));
            steps << QList<const char *>(std::begin(kAnswersSchema), std::end(kAnswersSchema));
            m_db.transaction();
            for (const char *sql : steps)
                if (!q.exec(QString::fromLatin1(sql))) {
                    const QString why = explainSqlError(q.lastError(), path);
                    m_db.rollback();
                    throw fail(why);
                }
            if (!q.exec(QStringLiteral("PRAGMA user_version = 3")) || !m_db.commit()) {
                const QString why = explainSqlError(q.lastError(), path);
                m_db.rollback();
                throw fail(why);
            }
            rec = m_db.record(QStringLiteral("games"));
        }
        for (const char *c : {"no", "id", "started", "ended", "player", "computer", "level", "difficulty", "asked", "right_answers",
                              "wrong_answers", "skipped", "timed_out", "score", "seconds", "ending", "sent"})
            if (!rec.contains(QString::fromLatin1(c)))
                throw fail(QStringLiteral("в таблице games нет поля %1").arg(QString::fromLatin1(c)));
        const QSqlRecord daily = m_db.record(QStringLiteral("daily"));
        for (const char *c : {"player", "level", "day", "games", "total"})
            if (!daily.contains(QString::fromLatin1(c)))
                throw fail(QStringLiteral("в таблице daily нет поля %1").arg(QString::fromLatin1(c)));
        const QSqlRecord answers = m_db.record(QStringLiteral("answers"));
        for (const char *c : {"game", "pos", "level", "number", "fingerprint", "kind", "outcome", "seconds", "hints", "given"})
            if (!answers.contains(QString::fromLatin1(c)))
                throw fail(QStringLiteral("в таблице answers нет поля %1").arg(QString::fromLatin1(c)));
        return;
    }
    if (!tables.isEmpty())
        throw fail(QStringLiteral("это не файл результатов (в нём нет таблицы games)"));
    m_db.transaction();
    QList<const char *> schema(std::begin(kSchema), std::end(kSchema));
    schema << QList<const char *>(std::begin(kAnswersSchema), std::end(kAnswersSchema));
    for (const char *sql : schema)
        if (!q.exec(QString::fromLatin1(sql))) {
            const QString why = explainSqlError(q.lastError(), path);
            m_db.rollback();
            throw fail(why);
        }
    if (!m_db.commit())
        throw fail(explainSqlError(m_db.lastError(), path));
}

QSet<QByteArray> ResultsFile::trainingSeen(const QString &player) const
{
    QSet<QByteArray> out;
    if (m_server || !m_db.tables().contains(QStringLiteral("training_seen")))
        return out;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT fingerprint FROM training_seen WHERE player = :player"));
    q.bindValue(QStringLiteral(":player"), player);
    if (!q.exec())
        throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    while (q.next())
        out.insert(q.value(0).toString().toLatin1());
    return out;
}

void ResultsFile::noteTrainingSeen(const QString &player, const QByteArray &fingerprint)
{
    if (m_server)
        return;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS training_seen (player TEXT NOT NULL, fingerprint TEXT NOT NULL,"
                               " PRIMARY KEY (player, fingerprint)) WITHOUT ROWID")))
        throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO training_seen (player, fingerprint) VALUES (:player, :fingerprint)"));
    q.bindValue(QStringLiteral(":player"), player);
    q.bindValue(QStringLiteral(":fingerprint"), QString::fromLatin1(fingerprint));
    if (!q.exec())
        throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
}

int ResultsFile::lastTrainingStep(const QString &player) const
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT difficulty FROM games WHERE player = :player AND level = :level ORDER BY started DESC, ended DESC LIMIT 1"));
    q.bindValue(QStringLiteral(":player"), player);
    q.bindValue(QStringLiteral(":level"), game::trainingLevel);
    if (!q.exec())
        throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    return q.next() ? q.value(0).toInt() : 0;
}

void sendWhenServerSet(ResultsFile &file, const QString &banksFolder)
{
    try {
        const QString server = bank::serverConnection(banksFolder);
        if (!server.isEmpty())
            file.sendPending(server);
    } catch (const Error &) {
    }
}

std::unique_ptr<ResultsFile> ResultsFile::onServer(const QString &connection)
{
    static std::atomic<int> serial{0};
    std::unique_ptr<ResultsFile> r(new ResultsFile);
    r->m_server = true;
    r->m_path = describeServer(connection);
    r->m_name = QStringLiteral("results-server-%1").arg(++serial);
    r->m_db = openServerDatabase(r->m_name, connection);
    QSqlQuery q(r->m_db);
    if (!q.exec(QStringLiteral("SET search_path TO %1").arg(QLatin1String(kResultsSchema))))
        throw Error(QStringLiteral("Результаты на сервере: %1").arg(explainServerError(q.lastError(), r->m_path)));
    return r;
}

bool ResultsFile::mayReadAll() const
{
    if (!m_server)
        return true;
    QSqlQuery q(m_db);
    return q.exec(QStringLiteral("SELECT has_table_privilege('results.games', 'SELECT')")) && q.next() && q.value(0).toBool();
}

qint64 ResultsFile::pendingCount() const
{
    QSqlQuery q(m_db);
    if (m_server || !q.exec(QStringLiteral("SELECT count(*) FROM games WHERE sent = 0")) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

// The games to the server, each through the function that checks it, its
// values as parameters apart from the statement; the ids the server confirmed.
QStringList sendToServer(const QString &connection, const QList<GameRecord> &games, QStringList *refused)
{
    QList<bank::ServerGame> out;
    for (const GameRecord &g : games) {
        bank::ServerGame s;
        // a computer without a name is stored with an empty one, never lost to its NOT NULL
        s.values = {g.id, stamp(g.started), stamp(g.ended), g.player, g.computer.isNull() ? QStringLiteral("") : g.computer,
                    QString::number(g.level), QString::number(g.difficulty), QString::number(g.asked), QString::number(g.right),
                    QString::number(g.wrong), QString::number(g.skipped), QString::number(g.timedOut), QString::number(g.score),
                    QString::number(g.seconds), endingCode(g.ending), QString::number(g.hints)};
        // the answers as one list: the server's function checks and stores them whole, once
        QJsonArray rows;
        for (const AnswerRecord &a : g.answers)
            rows << QJsonObject{{QStringLiteral("number"), a.number},
                                {QStringLiteral("fingerprint"), a.fingerprint},
                                {QStringLiteral("kind"), a.kind},
                                {QStringLiteral("outcome"), outcomeCode(a.outcome)},
                                {QStringLiteral("seconds"), a.seconds},
                                {QStringLiteral("hints"), a.hints},
                                {QStringLiteral("given"), a.given.left(kGivenMax)}};
        if (!rows.isEmpty())
            s.answers = QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
        out << s;
    }
    return bank::recordOnServer(connection, out, refused);
}

int ResultsFile::sendPending(const QString &connection)
{
    if (m_server)
        return 0;
    // the unsent games, oldest first
    QSqlQuery unsent(m_db);
    unsent.setForwardOnly(true);
    if (!unsent.exec(QString::fromLatin1(kSelect) + QStringLiteral(" WHERE sent = 0 ORDER BY rowid")))
        throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(unsent.lastError(), m_path)));
    QList<GameRecord> send = records(unsent);
    unsent.finish();
    attachAnswers(send);
    if (send.isEmpty())
        return 0;
    // first the server, then the mark: a game sent but not yet marked is
    // sent again and confirmed there, never stored twice; a game the server
    // refused (its id taken by another login, a value out of range) waits
    QStringList refused;
    const QStringList confirmed = sendToServer(connection, send, &refused);
    if (!m_db.transaction())
        throw Error(explainSqlError(m_db.lastError(), m_path));
    QSqlQuery mark(m_db);
    mark.prepare(QStringLiteral("UPDATE games SET sent = 1 WHERE id = ?"));
    for (const QString &id : confirmed) {
        mark.addBindValue(id);
        if (!mark.exec()) {
            const QString why = explainSqlError(mark.lastError(), m_path);
            m_db.rollback();
            throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), why));
        }
    }
    if (!m_db.commit())
        throw Error(explainSqlError(m_db.lastError(), m_path));
    if (!refused.isEmpty())
        throw Error(QStringLiteral("Сервер %1 не принял игр: %2 (%3)").arg(describeServer(connection)).arg(refused.size()).arg(refused.join(QStringLiteral("; "))));
    return int(confirmed.size());
}

ResultsFile::~ResultsFile()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void ResultsFile::record(const QList<GameRecord> &games)
{
    QSqlQuery q(m_db);
    auto fail = [&](const QSqlError &e) {
        const QString why = m_server ? explainServerError(e, m_path) : explainSqlError(e, m_path);
        m_db.rollback();
        return Error(QStringLiteral("Результат игры не сохранён в %1: %2").arg(m_server ? m_path : fileName(m_path), why));
    };
    for (const GameRecord &g : games) {
        const QString why = invalid(g);
        if (!why.isEmpty())
            throw Error(QStringLiteral("Результат игры не сохранён в %1: %2").arg(fileName(m_path), why));
    }
    if (m_server) {
        QStringList refused;
        sendToServer(m_db.connectOptions(), games, &refused);
        if (!refused.isEmpty())
            throw Error(QStringLiteral("Результат игры не сохранён в %1: %2").arg(m_path, refused.join(QStringLiteral("; "))));
        return;
    }
    if (!m_db.transaction())
        throw fail(m_db.lastError());
    QSqlQuery day(m_db), answer(m_db);
    answer.prepare(QStringLiteral("INSERT INTO answers (game, pos, level, number, fingerprint, kind, outcome, seconds, hints, given)"
                                  " VALUES (:game, :pos, :level, :number, :fingerprint, :kind, :outcome, :seconds, :hints, :given)"));
    day.prepare(QStringLiteral("INSERT INTO daily (player, level, day, games, total) VALUES (:player, :level, :day, 1, :score)"
                               " ON CONFLICT (player, level, day) DO UPDATE SET games = games + 1, total = total + excluded.total"));
    // the same game twice is stored once
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO games (id, started, ended, player, computer, level, difficulty, asked,"
                             " right_answers, wrong_answers, skipped, timed_out, score, seconds, ending, hints)"
                             " VALUES (:id, :started, :ended, :player, :computer, :level, :difficulty, :asked, :right, :wrong,"
                             " :skipped, :timedOut, :score, :seconds, :ending, :hints)"));
    for (const GameRecord &g : games) {
        q.bindValue(QStringLiteral(":id"), g.id);
        q.bindValue(QStringLiteral(":started"), stamp(g.started));
        q.bindValue(QStringLiteral(":ended"), stamp(g.ended));
        q.bindValue(QStringLiteral(":player"), g.player);
        // a computer without a name is stored with an empty one, never lost to its NOT NULL
        q.bindValue(QStringLiteral(":computer"), g.computer.isNull() ? QStringLiteral("") : g.computer);
        q.bindValue(QStringLiteral(":level"), g.level);
        q.bindValue(QStringLiteral(":difficulty"), g.difficulty);
        q.bindValue(QStringLiteral(":asked"), g.asked);
        q.bindValue(QStringLiteral(":right"), g.right);
        q.bindValue(QStringLiteral(":wrong"), g.wrong);
        q.bindValue(QStringLiteral(":skipped"), g.skipped);
        q.bindValue(QStringLiteral(":timedOut"), g.timedOut);
        q.bindValue(QStringLiteral(":score"), g.score);
        q.bindValue(QStringLiteral(":seconds"), g.seconds);
        q.bindValue(QStringLiteral(":ending"), endingCode(g.ending));
        q.bindValue(QStringLiteral(":hints"), g.hints);
        if (!q.exec())
            throw fail(q.lastError());
        if (q.numRowsAffected() != 1)
            continue; // stored already
        const QVariant no = q.lastInsertId(); // the game's no
        for (int i = 0; i < g.answers.size(); ++i) {
            const AnswerRecord &a = g.answers[i];
            answer.bindValue(QStringLiteral(":game"), no);
            answer.bindValue(QStringLiteral(":pos"), i + 1);
            answer.bindValue(QStringLiteral(":level"), g.level);
            answer.bindValue(QStringLiteral(":number"), a.number);
            answer.bindValue(QStringLiteral(":fingerprint"), a.fingerprint);
            answer.bindValue(QStringLiteral(":kind"), a.kind);
            answer.bindValue(QStringLiteral(":outcome"), outcomeCode(a.outcome));
            answer.bindValue(QStringLiteral(":seconds"), a.seconds);
            answer.bindValue(QStringLiteral(":hints"), a.hints);
            answer.bindValue(QStringLiteral(":given"), a.given.isNull() ? QStringLiteral("") : a.given.left(kGivenMax));
            if (!answer.exec())
                throw fail(answer.lastError());
        }
        day.bindValue(QStringLiteral(":player"), g.player);
        day.bindValue(QStringLiteral(":level"), g.level);
        day.bindValue(QStringLiteral(":day"), stamp(g.started).left(10));
        day.bindValue(QStringLiteral(":score"), g.score);
        if (!day.exec())
            throw fail(day.lastError());
    }
    q.finish();
    day.finish();
    answer.finish();
    const QString known = m_server ? QString() : QFileInfo(m_path).absoluteFilePath();
    const bool wasChecked = !m_server && checkedVersions().value(known) == versionOf(m_path);
    const bool answersChecked = wasChecked && checkedVersions().value(known + QStringLiteral("|answers")) == versionOf(m_path);
    if (!m_db.commit())
        throw fail(m_db.lastError());
    if (wasChecked) // read through before this write, and whole after it
        checkedVersions().insert(known, versionOf(m_path));
    if (answersChecked)
        checkedVersions().insert(known + QStringLiteral("|answers"), versionOf(m_path));
}

void ResultsFile::checkAnswers() const
{
    if (m_server)
        return;
    const QString key = QFileInfo(m_path).absoluteFilePath() + QStringLiteral("|answers");
    const Version version = versionOf(m_path);
    if (checkedVersions().value(key) == version)
        return;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check(answers)")) || !q.next())
        throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    if (q.value(0).toString() != QLatin1String("ok"))
        throw Error(QStringLiteral("Файл результатов %1: файл повреждён (%2)").arg(fileName(m_path), q.value(0).toString()));
    checkedVersions().insert(key, version);
}

QString ResultsFile::gamesWithAnswers() const
{
    // this computer's answers name their game by its row number, the server's
    // by its id; the games are read first (SQLite keeps to the order of a
    // CROSS JOIN), each game's answers then found by their key
    return m_server ? QStringLiteral(" FROM games g JOIN answers a ON a.game = g.id") : QStringLiteral(" FROM games g CROSS JOIN answers a ON a.game = g.no");
}

qint64 ResultsFile::answerCount() const
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM answers")) || !q.next())
        throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    return q.value(0).toLongLong();
}

void ResultsFile::attachAnswers(QList<GameRecord> &games) const
{
    if (games.isEmpty())
        return;
    checkAnswers();
    QHash<QString, int> at;
    for (int i = 0; i < games.size(); ++i)
        at.insert(games[i].id, i);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // all at once when there are many, else game by game through the key
    const bool all = games.size() > 200;
    q.prepare(QStringLiteral("SELECT g.id, a.number, a.fingerprint, a.kind, a.outcome, a.seconds, a.hints, a.given")
              + gamesWithAnswers() + (all ? QString() : QStringLiteral(" WHERE g.id = :game")) + QStringLiteral(" ORDER BY a.game, a.pos"));
    auto read = [&] {
        if (!q.exec())
            throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
        while (q.next()) {
            const auto it = at.constFind(q.value(0).toString());
            if (it == at.constEnd())
                continue;
            AnswerRecord a;
            a.number = q.value(1).toInt();
            a.fingerprint = q.value(2).toString();
            a.kind = q.value(3).toString();
            outcomeOf(q.value(4).toString(), &a.outcome);
            a.seconds = q.value(5).toLongLong();
            a.hints = q.value(6).toInt();
            a.given = q.value(7).toString();
            games[*it].answers << a;
        }
        if (q.lastError().isValid())
            throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    };
    if (all)
        return read();
    for (const GameRecord &g : std::as_const(games)) {
        q.bindValue(QStringLiteral(":game"), g.id);
        read();
    }
}

QList<GameRecord> ResultsFile::games(const ResultsFilter &f, bool withAnswers) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kSelect) + where(f) + (m_server ? QStringLiteral(" ORDER BY started DESC, pos DESC") : QStringLiteral(" ORDER BY started DESC, rowid DESC")));
    bind(q, f);
    if (!q.exec())
        throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    QList<GameRecord> out = records(q);
    if (q.lastError().isValid())
        throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    q.finish();
    if (withAnswers)
        attachAnswers(out);
    return out;
}

qint64 ResultsFile::count() const
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM games")) || !q.next())
        throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    return q.value(0).toLongLong();
}

QStringList ResultsFile::players() const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(m_server ? QStringLiteral("SELECT DISTINCT player FROM games") : QStringLiteral("SELECT DISTINCT player FROM daily")))
        throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // alphabetical as a Russian reader expects ("ё" beside "е"), not by code points
    QCollator russian{QLocale(QLocale::Russian, QLocale::Russia)};
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return russian.compare(a, b) < 0; });
    return names;
}

QList<ScorePoint> ResultsFile::scores(const ResultsFilter &f, int maxGames) const
{
    auto failed = [this](const QSqlQuery &q) {
        return Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    };
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(m_server ? QStringLiteral("SELECT count(*) FROM games") + where(f) : QStringLiteral("SELECT coalesce(sum(games), 0) FROM daily") + where(f));
    bind(q, f);
    if (!q.exec() || !q.next())
        throw failed(q);
    const bool each = q.value(0).toLongLong() <= maxGames;
    q.finish();
    q.prepare(each ? QStringLiteral("SELECT level, started, score FROM games") + where(f) + QStringLiteral(" ORDER BY started")
                   : m_server ? QStringLiteral("SELECT level, substr(started, 1, 10) AS day, avg(score) FROM games") + where(f)
                                    + QStringLiteral(" GROUP BY level, day ORDER BY day")
                              : QStringLiteral("SELECT level, day, sum(total) * 1.0 / sum(games) FROM daily") + where(f)
                                    + QStringLiteral(" GROUP BY level, day ORDER BY day"));
    bind(q, f);
    if (!q.exec())
        throw failed(q);
    QList<ScorePoint> points;
    while (q.next()) {
        ScorePoint p;
        p.level = q.value(0).toInt();
        // a day's mean stands at its noon
        p.when = each ? QDateTime::fromString(q.value(1).toString(), Qt::ISODate)
                      : QDateTime(QDate::fromString(q.value(1).toString(), Qt::ISODate), QTime(12, 0));
        p.score = q.value(2).toDouble();
        points << p;
    }
    if (q.lastError().isValid())
        throw failed(q);
    return points;
}

ResultsModel::ResultsModel(QObject *parent) : QSqlQueryModel(parent) {}

void ResultsModel::show(const ResultsFile &file, const ResultsFilter &f)
{
    m_db = file.database();
    m_server = file.server();
    m_filter = f;
    query();
}

void ResultsModel::release()
{
    clear();
    m_db = QSqlDatabase();
}

void ResultsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumnCount)
        return;
    m_sortColumn = column;
    m_order = order;
    if (m_db.isValid())
        query();
}

void ResultsModel::query()
{
    QStringList columns;
    for (const Column &c : kColumns)
        columns << QString::fromLatin1(c.name);
    // the column name comes from the table above, never from outside
    const QString direction = m_order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM games") + where(m_filter)
              + QStringLiteral(" ORDER BY ") + columns[m_sortColumn] + direction
              + (m_server ? QStringLiteral(", pos") : QStringLiteral(", rowid")) + direction);
    bind(q, m_filter);
    q.exec();
    setQuery(std::move(q));
    const QStringList headings = resultsHeadings();
    for (int i = 0; i < headings.size(); ++i)
        setHeaderData(i, Qt::Horizontal, headings[i]);
    if (lastError().isValid())
        throw Error(QStringLiteral("Файл результатов не читается: %1").arg(lastError().text()));
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::InitialSortOrderRole && orientation == Qt::Horizontal)
        return int(Qt::DescendingOrder);
    return QSqlQueryModel::headerData(section, orientation, role);
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    const QVariant v = QSqlQueryModel::data(index, role);
    if (role == Qt::TextAlignmentRole && ((index.column() >= 5 && index.column() <= 11) || index.column() == 13))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return v;
    switch (index.column()) {
    case 0:
        return QDateTime::fromString(v.toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case 3:
        return levelName(v.toInt());
    case 4:
        return difficultyName(index.sibling(index.row(), 3).data(Qt::EditRole).toInt(), v.toInt());
    case 12: {
        Ending e = Ending::AllAsked;
        return endingOf(v.toString(), &e) ? endingText(e) : v;
    }
    default:
        return v;
    }
}

} // namespace record
