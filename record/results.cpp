// SPDX-License-Identifier: GPL-3.0-or-later
#include "results.h"

#include "codes.h"
#include "filter.h"
#include "readthrough.h"
#include "schema.h"
#include "sync.h"

#include "bank/files.h"
#include "bank/server.h"
#include "game/names.h"
#include "game/training.h"
#include "toolkit/error.h"

#include <QCollator>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <optional>

namespace record {

using bank::describeServer;
using bank::explainServerError;
using bank::explainSqlError;
using bank::kResultsSchema;
using bank::openServerDatabase;
using toolkit::Error;

namespace {

// what a stored game must hold; the first problem, or nothing
QString invalid(const GameRecord &g)
{
    // The tests run in order and the first that fails gives the message. store() calls this for
    // each game before it touches the file or the server, so one bad game keeps the whole batch
    // out.
    if (g.id.isEmpty())
        return QStringLiteral("у игры нет номера");
    if (g.player.isEmpty())
        return QStringLiteral("у игры нет игрока");
    // Equal times pass: a game may end in the second it started.
    if (!g.started.isValid() || !g.ended.isValid() || g.ended < g.started)
        return QStringLiteral("неверное время игры");
    if (g.level < 1 || g.level > game::trainingLevel)
        return QStringLiteral("неверный уровень %1").arg(g.level);
    // The conditional operator binds looser than ||, so each branch is a whole range test. At the
    // training level the difficulty is a step from 1 to 18, elsewhere it lies from -2 to 2: a 5
    // passes in training and is refused at level 1, a 0 the other way round.
    if (g.level == game::trainingLevel ? g.difficulty < 1 || g.difficulty > 18 : g.difficulty < -2 || g.difficulty > 2)
        return QStringLiteral("неверная сложность %1").arg(g.difficulty);
    // The score is not in this list, so a negative score is accepted.
    if (g.asked < 0 || g.right < 0 || g.wrong < 0 || g.skipped < 0 || g.timedOut < 0 || g.hints < 0 || g.seconds < 0)
        return QStringLiteral("отрицательное число в итогах игры");
    // Fewer answers than questions is allowed: with 10 asked, 7 answers pass and 11 are refused.
    if (g.answers.size() > g.asked)
        return QStringLiteral("ответов больше, чем вопросов");
    for (const AnswerRecord &a : g.answers) {
        // A fingerprint has 1 to 40 characters. The length of the given answer is not tested here,
        // because store() cuts it.
        if (a.number < 0 || a.seconds < 0 || a.hints < 0 || a.fingerprint.isEmpty() || a.fingerprint.size() > 40)
            return QStringLiteral("неверный ответ на вопрос %1").arg(a.number);
        if (!knownKind(a.kind))
            return QStringLiteral("неизвестный вид вопроса «%1»").arg(a.kind);
    }
    return {};
}

// The order of the columns is a contract with records(), which reads them by position from 0 to
// 15; a column put in the middle shifts each one after it. The text ends at the table's name, so
// whatever is appended must begin with a space.
const char *const kSelect =
    "SELECT id, started, ended, player, computer, level, difficulty, asked, right_answers, wrong_answers,"
    " skipped, timed_out, score, seconds, ending, hints FROM games";

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// the games of a query over kSelect's columns
QList<GameRecord> records(QSqlQuery &q)
{
    QList<GameRecord> out;
    // next() returns false both after the last row and on a read error, so a caller that must tell
    // the two apart looks at the query's lastError() afterwards, as games() does.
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

ResultsFile::ResultsFile(const QString &path) : m_path(path)
{
    // Qt keeps connections by name for the whole process, and adding a name twice replaces the
    // earlier connection. The counter gives each object a name of its own, "results-1",
    // "results-2" and so on, and being atomic it does so across threads too.
    static std::atomic<int> serial{0};
    m_name = QStringLiteral("results-%1").arg(++serial);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    // The destructor does not run when a constructor throws, so the connection is taken down here.
    // m_db is emptied before removeDatabase(), since Qt warns of a connection still in use while a
    // handle to it lives.
    auto fail = [this](const QString &why) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), why));
    };
    if (!m_db.open())
        throw fail(explainSqlError(m_db.lastError(), path));
    // The read-through comes before the schema step, so a file that fails it never reaches
    // prepare().
    if (const QString why = ReadThrough::check(m_db, path); !why.isEmpty())
        throw fail(why);
    if (const QString why = ResultsSchema::prepare(m_db, path); !why.isEmpty())
        throw fail(why);
}

QSet<QByteArray> ResultsFile::trainingSeen(const QString &player) const
{
    QSet<QByteArray> out;
    // noteSeen() makes the table at the first puzzle noted, so a file without it simply means that
    // nothing was seen yet. On the server the set is likewise empty.
    if (m_server || !m_db.tables().contains(QStringLiteral("training_seen")))
        return out;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT fingerprint FROM training_seen WHERE player = :player"));
    q.bindValue(QStringLiteral(":player"), player);
    if (!q.exec())
        throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    // noteSeen() stores the bytes as Latin-1 text, one character per byte, so toLatin1() gives
    // back the same fingerprint.
    while (q.next())
        out.insert(q.value(0).toString().toLatin1());
    return out;
}

QSqlError ResultsFile::noteSeen(const QString &player, const QByteArray &fingerprint)
{
    QSqlQuery q(m_db);
    // The seen puzzles' table read through whole, keys and their order too,
    // once a run before it is first written: a quick check passes a table
    // whose keys are out of order, and then "no puzzle twice" breaks quietly.
    static QSet<QString> checked;
    // The absolute path is the key, so files opened by different relative paths to one place share
    // a single check.
    const QString key = QFileInfo(m_path).absoluteFilePath();
    // In a new file there is no table to check, and the path is not put into the set. The first
    // note then creates the table, and the next one in the same run checks it.
    if (!checked.contains(key) && m_db.tables().contains(QStringLiteral("training_seen"))) {
        if (!q.exec(QStringLiteral("PRAGMA integrity_check(training_seen)")) || !q.next())
            return q.lastError();
        const QString said = q.value(0).toString();
        q.finish();
        // The finding is wrapped as a QSqlError so that callers roll back and report it like a
        // failed statement. The path stays out of the set, so the next attempt checks the table
        // again.
        if (said != QLatin1String("ok"))
            return QSqlError(QString(), QStringLiteral("файл повреждён (%1)").arg(said), QSqlError::StatementError);
        checked.insert(key);
    }
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS training_seen (player TEXT NOT NULL, fingerprint TEXT NOT NULL,"
                               " PRIMARY KEY (player, fingerprint)) WITHOUT ROWID")))
        return q.lastError();
    // The pair of player and fingerprint is the primary key, so noting the same puzzle again
    // leaves one row and is no error.
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO training_seen (player, fingerprint) VALUES (:player, :fingerprint)"));
    q.bindValue(QStringLiteral(":player"), player);
    q.bindValue(QStringLiteral(":fingerprint"), QString::fromLatin1(fingerprint));
    if (!q.exec())
        return q.lastError();
    // A default QSqlError is not valid, which callers read as success through isValid().
    return {};
}

void ResultsFile::noteTrainingSeen(const QString &player, const QByteArray &fingerprint)
{
    if (m_server)
        return;
    // The error comes in as an argument, read from the connection before rollback() runs, so the
    // rollback cannot replace it in the message.
    auto fail = [this](const QSqlError &e) {
        m_db.rollback();
        return Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), explainSqlError(e, m_path)));
    };
    if (!m_db.transaction())
        throw fail(m_db.lastError());
    // noteSeen() opens no transaction itself; it relies on the one begun here or in store(), so
    // making the table and adding the row take effect together.
    if (const QSqlError e = noteSeen(player, fingerprint); e.isValid())
        throw fail(e);
    if (!commitOwn())
        throw fail(m_db.lastError());
}

bool ResultsFile::commitOwn()
{
    // the write lock is held from the transaction's first write, so no other
    // program changed the file between that write and this commit
    std::optional<ReadThrough::OwnWrite> own;
    // The mark is set up before the commit and done() is called only once the commit has
    // succeeded, so a failed commit is not reported as a finished write. The server has no local
    // file to keep track of, hence the optional.
    if (!m_server)
        own.emplace(m_path);
    if (!m_db.commit())
        return false;
    if (own)
        own->done();
    return true;
}

int ResultsFile::lastTrainingStep(const QString &player) const
{
    // For training games the difficulty column holds the step, so the newest such game gives the
    // answer. The value is read as 64 bits and then clamped: a stored -3 gives 0, the same as no
    // game, and a huge number gives the last step instead of wrapping round in an int.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT difficulty FROM games WHERE player = :player AND level = :level"
                             // the grids' staircase: a task of another kind is on its own
                             " AND NOT EXISTS (SELECT 1 FROM answers WHERE answers.game = games.no AND answers.kind IN ('choice', 'typed'))"
                             " ORDER BY started DESC, ended DESC LIMIT 1"));
    q.bindValue(QStringLiteral(":player"), player);
    q.bindValue(QStringLiteral(":level"), game::trainingLevel);
    if (!q.exec())
        throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    // a stored step outside the staircase (a damaged or forged row) is its nearest end
    return q.next() ? int(std::clamp<qint64>(q.value(0).toLongLong(), 0, game::trainingSteps().size())) : 0;
}

QHash<QString, int> ResultsFile::lastTaskSteps(const QString &player) const
{
    // For these tasks the step comes from the answer's number, not from the game's difficulty:
    // taskStepOf() splits the number into a kind and a step.
    QHash<QString, int> out;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT answers.number FROM games JOIN answers ON answers.game = games.no"
                             " WHERE games.player = :player AND games.level = :level AND answers.kind IN ('choice', 'typed')"
                             " ORDER BY games.started DESC, games.ended DESC, games.no DESC"));
    q.bindValue(QStringLiteral(":player"), player);
    q.bindValue(QStringLiteral(":level"), game::trainingLevel);
    if (!q.exec())
        throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    // the newest of each kind; a number that names no kind's step (a damaged or forged row) is passed over
    while (q.next()) {
        QString kind;
        int step = 0;
        // Rows come newest first, so the first row of a kind wins and older ones are skipped.
        // taskStepOf() must run before contains(), because it fills in the kind. Its step counts
        // from 0 and callers count from 1, so a step of 4 is returned as 5.
        if (game::taskStepOf(q.value(0).toInt(), &kind, &step) && !out.contains(kind))
            out.insert(kind, step + 1);
    }
    return out;
}

std::unique_ptr<ResultsFile> ResultsFile::onServer(const QString &connection)
{
    static std::atomic<int> serial{0};
    // The default constructor is private, out of reach of std::make_unique, hence the plain new.
    // It opens nothing: if opening the server below throws, m_db is still invalid and the
    // destructor has no connection to remove.
    std::unique_ptr<ResultsFile> r(new ResultsFile);
    r->m_server = true;
    r->m_path = describeServer(connection);
    r->m_name = QStringLiteral("results-server-%1").arg(++serial);
    // the tables found in the results schema, set inside each transaction
    r->m_db = openServerDatabase(r->m_name, connection, QLatin1String(kResultsSchema));
    return r;
}

bool ResultsFile::mayReadAll() const
{
    if (!m_server)
        return true;
    QSqlQuery q(m_db);
    // PostgreSQL answers for the login of this connection. A query that fails counts as no right
    // to read.
    return q.exec(QStringLiteral("SELECT has_table_privilege('results.games', 'SELECT')")) && q.next() && q.value(0).toBool();
}

QList<GameRecord> ResultsFile::unsent() const
{
    if (m_server)
        return {};
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The order is that of the rows in the file, not of the starting times.
    if (!q.exec(QString::fromLatin1(kSelect) + QStringLiteral(" WHERE sent = 0 ORDER BY rowid")))
        throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    QList<GameRecord> out = records(q);
    // The statement is closed before attachAnswers() runs its own on the same connection.
    q.finish();
    attachAnswers(out);
    return out;
}

qint64 ResultsFile::unsentCount() const
{
    QSqlQuery q(m_db);
    // A failed query gives 0 here, where count() would throw.
    if (m_server || !q.exec(QStringLiteral("SELECT count(*) FROM games WHERE sent = 0")) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

int ResultsFile::sendPending(const QString &connection)
{
    // The namespace is spelled out because inside the class the bare name finds this method and
    // hides the free function.
    return record::sendPending(*this, connection);
}

qint64 ResultsFile::pendingCount() const
{
    return record::pendingCount(*this);
}

void ResultsFile::markSent(const QStringList &ids)
{
    if (!m_db.transaction())
        throw Error(explainSqlError(m_db.lastError(), m_path));
    QSqlQuery mark(m_db);
    mark.prepare(QStringLiteral("UPDATE games SET sent = 1 WHERE id = ?"));
    for (const QString &id : ids) {
        // Positional values start over after each exec(), so every id lands in the single
        // placeholder. An id that matches no game updates nothing and is not an error.
        mark.addBindValue(id);
        if (!mark.exec()) {
            const QString why = explainSqlError(mark.lastError(), m_path);
            m_db.rollback();
            throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), why));
        }
    }
    if (!commitOwn()) {
        // The text is taken before rollback(), which could set another last error on the
        // connection.
        const QString why = explainSqlError(m_db.lastError(), m_path);
        m_db.rollback();
        throw Error(QStringLiteral("Файл результатов %1: %2").arg(fileName(m_path), why));
    }
}

ResultsFile::~ResultsFile()
{
    // The handle is invalid when onServer() failed to open its connection; there is nothing to
    // take down then.
    if (!m_db.isValid())
        return;
    m_db.close();
    // The member is dropped before the name is removed, for the connection must have no users
    // left. Copies handed out by database() count as users too, so their holders let go first, as
    // ResultsModel::release() does.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void ResultsFile::record(const QList<GameRecord> &games)
{
    // An empty fingerprint tells store() that there is no puzzle to note.
    store(games, {});
}

void ResultsFile::recordTraining(const GameRecord &g, const QByteArray &fingerprint)
{
    store({g}, fingerprint);
}

void ResultsFile::store(const QList<GameRecord> &games, const QByteArray &seen)
{
    QSqlQuery q(m_db);
    auto fail = [&](const QSqlError &e) {
        // The message is built before the rollback. Statements prepared below report through this
        // one path, so any failure among them undoes the whole batch.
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
        // Sending works from the connection's options, not from this handle, and has its own
        // handling of the games. The seen puzzle is left out on this path, as noteTrainingSeen()
        // does nothing for a server.
        sendToServer(m_db.connectOptions(), games, &refused);
        if (!refused.isEmpty())
            throw Error(QStringLiteral("Результат игры не сохранён в %1: %2").arg(m_path, refused.join(QStringLiteral("; "))));
        return;
    }
    // A large file's answers are read through before the first write of a
    // run too: a game is never written into a file whose answers are damaged.
    try {
        ReadThrough::checkAnswers(m_db, m_path);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Результат игры не сохранён: %1").arg(e.text()));
    }
    if (!m_db.transaction())
        throw fail(m_db.lastError());
    QSqlQuery day(m_db), answer(m_db);
    answer.prepare(QStringLiteral("INSERT INTO answers (game, pos, level, number, fingerprint, kind, outcome, seconds, hints, given)"
                                  " VALUES (:game, :pos, :level, :number, :fingerprint, :kind, :outcome, :seconds, :hints, :given)"));
    // One row per player, level and day keeps the number of games and the sum of their scores.
    // Scores of 30 and then 50 leave games 1 and total 30, then 2 and 80, from which scores() gets
    // a mean of 40. excluded.total is the score of the row that met the conflict.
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
        // No row was added, so the answers and the day's total are skipped as well; otherwise a
        // game sent in twice would count twice in daily.
        if (q.numRowsAffected() != 1)
            continue; // stored already
        // Read before the answers go in, as their inserts on the same connection could replace the
        // last row number. It links answers.game to games.no.
        const QVariant no = q.lastInsertId(); // the game's no
        for (int i = 0; i < g.answers.size(); ++i) {
            const AnswerRecord &a = g.answers[i];
            answer.bindValue(QStringLiteral(":game"), no);
            // Positions count from 1 and keep the order of the questions, by which attachAnswers()
            // sorts.
            answer.bindValue(QStringLiteral(":pos"), i + 1);
            answer.bindValue(QStringLiteral(":level"), g.level);
            answer.bindValue(QStringLiteral(":number"), a.number);
            answer.bindValue(QStringLiteral(":fingerprint"), a.fingerprint);
            answer.bindValue(QStringLiteral(":kind"), a.kind);
            answer.bindValue(QStringLiteral(":outcome"), outcomeCode(a.outcome));
            answer.bindValue(QStringLiteral(":seconds"), a.seconds);
            answer.bindValue(QStringLiteral(":hints"), a.hints);
            // A null answer becomes an empty text, and a long one keeps its first kGivenMax
            // characters instead of having the game refused.
            answer.bindValue(QStringLiteral(":given"), a.given.isNull() ? QStringLiteral("") : a.given.left(kGivenMax));
            if (!answer.exec())
                throw fail(answer.lastError());
        }
        day.bindValue(QStringLiteral(":player"), g.player);
        day.bindValue(QStringLiteral(":level"), g.level);
        // The first ten characters of the stamp are the date. A game from 23:50 to 00:10 belongs
        // to the day it started, which matches the server's grouping by substr(started, 1, 10) in
        // scores().
        day.bindValue(QStringLiteral(":day"), stamp(g.started).left(10));
        day.bindValue(QStringLiteral(":score"), g.score);
        if (!day.exec())
            throw fail(day.lastError());
    }
    // The statements are finished so that none is still active at the commit.
    q.finish();
    day.finish();
    answer.finish();
    // The puzzle is noted even if its game was stored already. A failure here rolls back the game
    // too.
    if (!seen.isEmpty() && !games.isEmpty())
        if (const QSqlError e = noteSeen(games.first().player, seen); e.isValid())
            throw fail(e);
    if (!commitOwn())
        throw fail(m_db.lastError());
}

void ResultsFile::checkAnswers() const
{
    if (!m_server)
        ReadThrough::checkAnswers(m_db, m_path);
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
    // Maps a game's id to its place in the list, so a row finds its game without a search.
    QHash<QString, int> at;
    for (int i = 0; i < games.size(); ++i)
        at.insert(games[i].id, i);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // all at once when there are many, else game by game through the key
    const bool all = games.size() > 200;
    // Up to 200 games take one keyed query each; from 201 on, a single query reads the answers of
    // every stored game. Sorting by position within a game lets the answers be appended in the
    // order they were asked.
    q.prepare(QStringLiteral("SELECT g.id, a.number, a.fingerprint, a.kind, a.outcome, a.seconds, a.hints, a.given")
              + gamesWithAnswers() + (all ? QString() : QStringLiteral(" WHERE g.id = :game")) + QStringLiteral(" ORDER BY a.game, a.pos"));
    auto read = [&] {
        if (!q.exec())
            throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
        while (q.next()) {
            const auto it = at.constFind(q.value(0).toString());
            // When everything is read at once, rows of games outside the list turn up here and are
            // dropped.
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
        // An error in the middle of the rows also ends the loop; without this test a game would
        // pass with part of its answers.
        if (q.lastError().isValid())
            throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    };
    if (all)
        return read();
    // read() writes into the same list while the loop walks it, but it touches just the answers
    // inside the games, so the list's size and the places in the map hold.
    for (const GameRecord &g : std::as_const(games)) {
        q.bindValue(QStringLiteral(":game"), g.id);
        read();
    }
}

QList<GameRecord> ResultsFile::games(const ResultsFilter &f, bool withAnswers) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Games with the same start are ordered by the later stored first: by rowid in the file, by
    // the pos column on the server.
    q.prepare(QString::fromLatin1(kSelect) + filterClause(f) + (m_server ? QStringLiteral(" ORDER BY started DESC, pos DESC") : QStringLiteral(" ORDER BY started DESC, rowid DESC")));
    bindFilter(q, f);
    if (!q.exec())
        throw Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    QList<GameRecord> out = records(q);
    // Keeps a list cut short by a read error from being returned as complete.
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
    // In the file, daily has one row per player, level and day, fewer to scan than games, and
    // store() updates it with each game it adds, so both hold the same names. On the server the
    // names come from games itself.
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

bool ResultsFile::district() const
{
    if (!m_server)
        return false;
    QSqlQuery q(m_db);
    // to_regclass gives null for a missing table, so the count is then 0 and not an error. Both
    // columns must be there: one of them alone gives 1 and counts as no district.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_attribute WHERE attrelid = to_regclass('results.games')"
                               " AND attname IN ('school', 'arrived') AND NOT attisdropped"))
        || !q.next())
        throw Error(QStringLiteral("Результаты на сервере %1 не читаются: %2").arg(m_path, explainSqlError(q.lastError(), m_path)));
    return q.value(0).toInt() == 2;
}

QStringList ResultsFile::schools() const
{
    // The query below names the school column, which exists just where district() is true;
    // elsewhere it would fail.
    if (!district())
        return {};
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT school FROM games WHERE school <> '' GROUP BY school ORDER BY school")))
        throw Error(QStringLiteral("Результаты на сервере %1 не читаются: %2").arg(m_path, explainSqlError(q.lastError(), m_path)));
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

QList<ScorePoint> ResultsFile::scores(const ResultsFilter &f, int maxGames) const
{
    auto failed = [this](const QSqlQuery &q) {
        return Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(fileName(m_path), explainSqlError(q.lastError(), m_path)));
    };
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The file's games are counted from the daily totals, the server's one by one. A sum over no
    // rows is null in SQL, hence coalesce. The same filter clause follows daily here and games
    // below, so it must be valid for both tables.
    q.prepare(m_server ? QStringLiteral("SELECT count(*) FROM games") + filterClause(f) : QStringLiteral("SELECT coalesce(sum(games), 0) FROM daily") + filterClause(f));
    bindFilter(q, f);
    if (!q.exec() || !q.next())
        throw failed(q);
    // The limit is inclusive: with the default 300, 300 games give a point each and 301 give daily
    // means.
    const bool each = q.value(0).toLongLong() <= maxGames;
    q.finish();
    // Daily rows of several players are summed before dividing, so each game weighs the same. The
    // factor 1.0 forces a real division: a total of 81 over 2 games gives 40.5, where SQLite's
    // integer division would give 40.
    q.prepare(each ? QStringLiteral("SELECT level, started, score FROM games") + filterClause(f) + QStringLiteral(" ORDER BY started")
                   : m_server ? QStringLiteral("SELECT level, substr(started, 1, 10) AS day, avg(score) FROM games") + filterClause(f)
                                    + QStringLiteral(" GROUP BY level, day ORDER BY day")
                              : QStringLiteral("SELECT level, day, sum(total) * 1.0 / sum(games) FROM daily") + filterClause(f)
                                    + QStringLiteral(" GROUP BY level, day ORDER BY day"));
    // Preparing the new statement dropped the earlier bindings, so the filter's values are bound
    // again.
    bindFilter(q, f);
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
        // Tells the reader of the point whether its score is one game's or a mean.
        p.dayMean = !each;
        points << p;
    }
    if (q.lastError().isValid())
        throw failed(q);
    return points;
}

} // namespace record
