// SPDX-License-Identifier: GPL-3.0-or-later
#include "serverbank.h"
#include "serversql.h"
#include "files.h"
#include "integrity.h"
#include "game/limits.h"
#include "questions.h"
#include "cluetable.h"
#include "shipped.h"
#include "explanations.h"
#include "schema.h"
#include "server.h"
#include "store.h"

#include "toolkit/error.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>

namespace bank {

using toolkit::Error;

namespace {

// An administrator's connection to the server, closed on leaving.
class AdminConnection {
public:
    // describeServer runs in the initialiser, before the connection is tried, so m_server is ready
    // for every later message built by explainServerError.
    explicit AdminConnection(const QString &connection) : m_server(describeServer(connection))
    {
        // Qt keeps connections in a table by name, so each object takes a number of its own:
        // server-admin-1, server-admin-2 and so on. Reusing a name would replace a connection that
        // is still open.
        static int serial = 0;
        m_name = QStringLiteral("server-admin-%1").arg(++serial);
        // When this throws, the destructor does not run, because the object was never completed.
        // That leaves nothing behind, since openServerDatabase frees the name itself on failure.
        m_db = openServerDatabase(m_name, connection); // its notices are not printed
    }
    ~AdminConnection()
    {
        m_db.close();
        // removeDatabase expects no QSqlDatabase object to refer to the name any more. Assigning
        // an empty one drops this object's hold on it; without that Qt warns that the connection
        // is still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    void run(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql)) {
            // The Error carries only text, so the SQLSTATE is set aside before the throw.
            // upgradeServer needs it to tell a busy server from any other failure.
            m_state = q.lastError().nativeErrorCode();
            throw Error(explainServerError(q.lastError(), m_server));
        }
    }
    // the rows of a query, each column as text
    QList<QStringList> rows(const QString &sql)
    {
        QSqlQuery q(m_db);
        // The rows are read once, front to back, and copied into out, so the query needs no way to
        // step backwards.
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            m_state = q.lastError().nativeErrorCode();
            throw Error(explainServerError(q.lastError(), m_server));
        }
        QList<QStringList> out;
        while (q.next()) {
            QStringList row;
            // A NULL column comes out as an empty string, the same as an empty text. Queries that
            // must tell the two apart, or want a readable word, have to use coalesce themselves.
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row;
        }
        return out;
    }
    // the SQLSTATE of the last statement that failed
    QString lastState() const { return m_state; }
    QSqlDatabase &db() { return m_db; }
    QString server() const { return m_server; }
    // the statements whole or not at all
    template<typename Work>
    void inTransaction(Work work)
    {
        if (!m_db.transaction())
            throw Error(explainServerError(m_db.lastError(), m_server));
        try {
            work();
            // A failed commit is thrown inside the try, so it takes the same way out as a failure
            // in work(): rollback, then the error goes on to the caller.
            if (!m_db.commit())
                throw Error(explainServerError(m_db.lastError(), m_server));
        } catch (...) {
            m_db.rollback();
            throw;
        }
    }

private:
    // m_state changes only when run() or rows() fails. A later success does not clear it, so read
    // it only right after catching an Error from one of them.
    QString m_name, m_server, m_state;
    QSqlDatabase m_db;
};

QString databaseName(AdminConnection &admin)
{
    // The server is asked for the name because a connection string may leave the database out and
    // let libpq choose a default.
    QSqlQuery name(admin.db());
    if (!name.exec(QStringLiteral("SELECT current_database()")) || !name.next())
        throw Error(explainServerError(name.lastError(), admin.server()));
    return name.value(0).toString();
}



// The defaults set on the server for the pupils' and teachers' logins
// (ALTER ROLE ... SET): login, database (empty: every one), setting, value,
// and whether the login itself may set it (else only the administrator).
const char *const kLoginSettingsSql =
    "SELECT r.rolname, coalesce(d.datname, ''), split_part(c.setting, '=', 1), substr(c.setting, strpos(c.setting, '=') + 1),"
    " coalesce((SELECT p.context = 'user' FROM pg_catalog.pg_settings p WHERE p.name = lower(split_part(c.setting, '=', 1))), true)"
    " FROM pg_catalog.pg_db_role_setting s JOIN pg_catalog.pg_roles r ON r.oid = s.setrole"
    " LEFT JOIN pg_catalog.pg_database d ON d.oid = s.setdatabase"
    " CROSS JOIN LATERAL unnest(s.setconfig) AS c(setting)"
    " JOIN pg_catalog.pg_roles g ON g.rolname = 'myslebor_pupils'"
    " WHERE pg_catalog.pg_has_role(r.oid, g.oid, 'MEMBER') AND NOT r.rolsuper"
    " AND (s.setdatabase = 0 OR d.datname = current_database())"
    " ORDER BY 1, 2, 3";

// every default a login set for itself (the administrator's limits stay)
void clearLoginSettings(AdminConnection &admin)
{
    // rows() returns the whole list before the first ALTER ROLE runs, so the changes cannot
    // disturb the reading. Teachers are covered too, because rolesSql makes their role a member of
    // myslebor_pupils and the query follows indirect membership. If the role myslebor_pupils does
    // not exist, the join yields no rows and nothing is cleared.
    for (const QStringList &row : admin.rows(QString::fromLatin1(kLoginSettingsSql))) {
        // The fifth column is true for a setting an ordinary login may change, and also for one
        // pg_settings does not list. The temp_file_limit that rolesSql sets needs a superuser, so
        // it comes out false and stays.
        if (row[4] != QLatin1String("true"))
            continue;
        // A default set for one database is stored apart from the login's general one, and a plain
        // RESET would miss it. A row of class5_01, school, work_mem becomes ALTER ROLE class5_01
        // IN DATABASE school RESET work_mem, each name passed through quoted(). One arg() call
        // with all three values fills them in a single pass, so a percent sign in a name is not
        // taken for a placeholder.
        admin.run(QStringLiteral("ALTER ROLE %1%2 RESET %3")
                      .arg(quoted(row[0]), row[1].isEmpty() ? QString() : QStringLiteral(" IN DATABASE ") + quoted(row[1]), quoted(row[2])));
    }
}

// the sessions that hold the bank's tables, as the administrator reads them
QString holders(AdminConnection &admin)
{
    QStringList out;
    // One session usually holds many locks, hence DISTINCT. Only granted locks count, since a
    // session still waiting blocks nobody by holding. The database filter is needed because
    // relation numbers are unique only within one database. A client on a local socket has no
    // address and is shown as this computer.
    const QList<QStringList> rows = admin.rows(QStringLiteral(
        "SELECT DISTINCT a.pid, a.usename, coalesce(host(a.client_addr), 'этот компьютер'), coalesce(to_char(a.xact_start, 'HH24:MI:SS'), ''),"
        " coalesce(a.state, '') FROM pg_catalog.pg_locks l JOIN pg_catalog.pg_stat_activity a ON a.pid = l.pid"
        " JOIN pg_catalog.pg_class c ON c.oid = l.relation JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
        " WHERE l.granted AND l.database = (SELECT oid FROM pg_catalog.pg_database WHERE datname = current_database())"
        " AND n.nspname IN ('results', 'level1', 'level2', 'level3', 'level4') AND a.pid <> pg_backend_pid() ORDER BY 1"));
    for (const QStringList &r : rows)
        out << QStringLiteral("сеанс %1 (вход %2, с %3, транзакция открыта с %4, %5)").arg(r[0], r[1], r[2], r[3], r[4]);
    // The list can be empty when the holder finished between the failed attempt and this query; a
    // general phrase then keeps the message whole.
    return out.isEmpty() ? QStringLiteral("его держит другой сеанс") : QStringLiteral("его держат ") + out.join(QStringLiteral("; "));
}

} // namespace

bool validRoomName(const QString &room)
{
    // One letter and up to 40 more characters. rolesSql writes the room into login names without
    // quotes, so capitals, spaces or a leading digit would change the name or break the statement.
    // The longest login with a two-digit number has 41 + 1 + 2 = 44 characters, within
    // PostgreSQL's limit of 63 bytes.
    static const QRegularExpression name(QStringLiteral("^[a-z][a-z0-9_]{0,40}$"));
    return name.match(room).hasMatch();
}

QStringList loginSettings(const QString &connection)
{
    AdminConnection admin(connection);
    QStringList out;
    // The query is the one clearLoginSettings uses, so the lines marked as the login's own are
    // exactly those upgradeServer would reset.
    for (const QStringList &row : admin.rows(QString::fromLatin1(kLoginSettingsSql))) {
        const QString where = row[1].isEmpty() ? QString() : QStringLiteral(" в базе %1").arg(row[1]);
        out << (row[4] == QLatin1String("true")
                    ? QStringLiteral("вход %1%2: задано %3 = %4 (вход задал сам; убирает команда upgrade-server)")
                    : QStringLiteral("вход %1%2: ограничение администратора %3 = %4"))
                   .arg(row[0], where, row[2], row[3]);
    }
    return out;
}

QString initServer(const QString &connection)
{
    AdminConnection admin(connection);
    // Only the level schemas are looked for here. A results schema that stands alone is caught
    // later: its CREATE SCHEMA fails and the whole transaction is undone.
    for (int level = 1; level <= 4; ++level)
        if (serverHasSchema(admin.db(), levelSchema(level)))
            throw Error(QStringLiteral("На сервере %1 банк вопросов уже есть (схема %2): ничего не изменено")
                            .arg(admin.server(), levelSchema(level)));
    // PostgreSQL creates schemas, tables and functions inside transactions, so a failure at any
    // step leaves no half-made bank that would make the next run refuse.
    admin.inTransaction([&] {
        for (int level = 1; level <= 4; ++level) {
            const QString schema = levelSchema(level);
            admin.run(QStringLiteral("CREATE SCHEMA %1").arg(schema));
            for (const TableDef &t : bankDef(level).tables) {
                // The server numbers pos itself, and GENERATED ALWAYS refuses an ordinary INSERT
                // that supplies a value, so rows sort by pos in the order they were inserted.
                QStringList cols{QStringLiteral("pos bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY")};
                // Columns follow bankDef, the same description the bank files use. Every field
                // type other than Integer becomes text.
                for (const FieldDef &f : t.fields)
                    cols << QStringLiteral("%1 %2").arg(quoted(f.name), f.type == FieldType::Integer ? QStringLiteral("integer")
                                                                                                     : QStringLiteral("text"));
                const QString table = schema + QLatin1Char('.') + quoted(t.name);
                admin.run(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, cols.join(QStringLiteral(", "))));
                // a question number appears once in table1: two editors can never both take it
                if (t.name == QLatin1String("table1"))
                    admin.run(QStringLiteral("ALTER TABLE %1 ADD UNIQUE (%2)").arg(table, quoted(t.numberField)));
                else
                    admin.run(QStringLiteral("CREATE INDEX ON %1 (%2)").arg(table, quoted(t.numberField)));
            }
            if (level >= 2)
                admin.run(clueTableSql(level));
            // upgradeServer names the levels with explanations outright, as 1 and 4, so a change
            // to keepsExplanations has to be carried over there.
            if (keepsExplanations(level))
                admin.run(explanationTableSql(level));
        }
        admin.run(QStringLiteral("CREATE SCHEMA %1").arg(QLatin1String(kResultsSchema)));
        // The level and difficulty checks have names because upgradeServer drops and adds them
        // again by name. Their ranges stand in both places and must be changed together.
        admin.run(QStringLiteral(
            "CREATE TABLE results.games ("
            " pos bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
            " id text NOT NULL UNIQUE, started text NOT NULL, ended text NOT NULL,"
            " player text NOT NULL, computer text NOT NULL,"
            " level integer NOT NULL CONSTRAINT games_level_check CHECK (level BETWEEN 1 AND 5),"
            " difficulty integer NOT NULL CONSTRAINT games_difficulty_check CHECK (difficulty BETWEEN -2 AND 18),"
            " asked integer NOT NULL, right_answers integer NOT NULL, wrong_answers integer NOT NULL,"
            " skipped integer NOT NULL, timed_out integer NOT NULL, score integer NOT NULL, seconds integer NOT NULL,"
            " ending text NOT NULL CHECK (ending IN ('all', 'table', 'time', 'abandoned')))"));
        admin.run(QStringLiteral("CREATE INDEX ON results.games (started)"));
        // upgradeServer runs this same list on a server that already has everything, so each
        // statement in it must bear being run again.
        for (const QString &sql : serverFunctionsSql())
            admin.run(sql);
    });
    return databaseName(admin);
}

QString upgradeServer(const QString &connection, int attempts)
{
    AdminConnection admin(connection);
    if (!serverHasSchema(admin.db(), QLatin1String(kResultsSchema)))
        throw Error(QStringLiteral("На сервере %1 нет банка вопросов: его создаёт команда «myslebor-bank init-server»").arg(admin.server()));
    // There is no sleep between attempts: the wait is the lock timeout itself. With 6 attempts
    // that each stop at the first held lock, the total is about 6 x 5 = 30 seconds. Even with
    // attempts at 0 or below, one try is made.
    for (int attempt = 1;; ++attempt) {
        try {
            admin.inTransaction([&] {
                // SET LOCAL ends with the transaction, so it is given anew in each attempt. It
                // comes first so that every statement after it is bound by the limit.
                admin.run(QStringLiteral("SET LOCAL lock_timeout = '%1s'").arg(kLockSeconds));
                for (const QString &sql : serverFunctionsSql())
                    admin.run(sql);
                for (int level = 2; level <= 4; ++level)
                    admin.run(clueTableSql(level));
                for (int level : {1, 4})
                    admin.run(explanationTableSql(level));
                // «Тренировка»: level 5, its step as the difficulty
                admin.run(QStringLiteral("ALTER TABLE results.games DROP CONSTRAINT IF EXISTS games_level_check,"
                                         " DROP CONSTRAINT IF EXISTS games_difficulty_check,"
                                         " ADD CONSTRAINT games_level_check CHECK (level BETWEEN 1 AND 5),"
                                         " ADD CONSTRAINT games_difficulty_check CHECK (difficulty BETWEEN -2 AND 18)"));
                // The roles come from separate SQL that may not have been run yet. A GRANT to a
                // missing role would fail and undo the whole upgrade, so the grants are made only
                // when the role is found.
                QSqlQuery pupils(admin.db());
                if (pupils.exec(QStringLiteral("SELECT FROM pg_roles WHERE rolname = 'myslebor_pupils'")) && pupils.next())
                {
                    // An earlier GRANT ON ALL TABLES covers just the tables that existed then, so
                    // tables created in this upgrade need a grant of their own.
                    for (int level = 2; level <= 4; ++level)
                        admin.run(QStringLiteral("GRANT SELECT ON %1.clues TO myslebor_pupils").arg(levelSchema(level)));
                    for (int level : {1, 4})
                        admin.run(QStringLiteral("GRANT SELECT ON %1.explanations TO myslebor_pupils").arg(levelSchema(level)));
                    // PostgreSQL tells functions of one name apart by their parameter types, so
                    // the list must match exactly: 5 texts, 9 integers, a text and an integer, 16
                    // in all, as ServerGame holds them.
                    admin.run(QStringLiteral("GRANT EXECUTE ON FUNCTION results.record_game(text, text, text, text, text, integer, integer,"
                                             " integer, integer, integer, integer, integer, integer, integer, text, integer) TO myslebor_pupils"));
                    admin.run(QStringLiteral("GRANT EXECUTE ON FUNCTION results.record_answers(text, text) TO myslebor_pupils"));
                }
                // teachers of an older server could only add questions: now they correct and delete them too
                QSqlQuery role(admin.db());
                if (role.exec(QStringLiteral("SELECT FROM pg_roles WHERE rolname = 'myslebor_teachers'")) && role.next()) {
                    admin.run(QStringLiteral("GRANT SELECT ON results.answers TO myslebor_teachers"));
                    // The order matters: the grant on all tables takes in turn as well, and the
                    // REVOKE then removes it. The other way round teachers would keep the right to
                    // write there. The single arg() fills all three places of the schema name.
                    for (int level = 1; level <= 4; ++level)
                        admin.run(QStringLiteral("GRANT INSERT, DELETE ON ALL TABLES IN SCHEMA %1 TO myslebor_teachers; "
                                                 "REVOKE INSERT, DELETE ON %1.turn FROM myslebor_teachers; "
                                                 "GRANT EXECUTE ON FUNCTION %1.save_question(jsonb) TO myslebor_teachers")
                                      .arg(levelSchema(level)));
                }
                // ALTER ROLE is transactional too, so if the attempt fails the logins keep their
                // defaults along with everything else.
                clearLoginSettings(admin);
            });
            break;
        } catch (const Error &) {
            // 55P03 is PostgreSQL's lock_not_available, raised when lock_timeout runs out. Trying
            // again can help only with that; every other error goes straight to the caller.
            if (admin.lastState() != QLatin1String("55P03"))
                throw;
            // inTransaction has already rolled back by now, which holders() depends on: in a
            // failed transaction the server refuses every further query.
            if (attempt >= attempts)
                throw Error(QStringLiteral("Банк на сервере %1 занят, ничего не изменено: %2. Когда они закончат, выполните команду ещё раз "
                                           "(или закончите их: SELECT pg_terminate_backend(номер))")
                                .arg(admin.server(), holders(admin)));
        }
    }
    return databaseName(admin);
}

QString rolesSql(const QString &database, const QString &room, int computers)
{
    // A count of zero or less gives an empty list, and the full version then writes commented-out
    // sample logins in place of real ones.
    return rolesSql(database, computers > 0 ? QList<Room>{{room, computers}} : QList<Room>{});
}

namespace {
// CREATE ROLE that keeps a role already there, so the whole SQL runs again cleanly
QString createRole(const QString &definition)
{
    // A role that exists keeps its old options. If class5_01 was made with a limit of 4
    // connections, running this with 8 leaves it at 4; only statements outside the block, such as
    // ALTER ROLE, still take effect. The definition stands between $$ marks and must not contain
    // them.
    return QStringLiteral("DO $$ BEGIN CREATE ROLE %1; EXCEPTION WHEN duplicate_object THEN NULL; END $$;").arg(definition);
}
} // namespace

QString rolesSql(const QString &database, const QList<Room> &rooms)
{
    // Nothing is executed here; the result is a script for the administrator. Its order counts:
    // the pupils' role must exist before the teachers' role can join it, and both before the
    // logins. The schemas and functions must be on the server already, or the grants fail.
    QStringList sql;
    // PostgreSQL gives the TEMPORARY right to PUBLIC by default, so it has to be revoked there;
    // revoking it from the pupils' role would change nothing.
    sql << QStringLiteral("-- pupils: read the banks, add their results")
        << createRole(QStringLiteral("myslebor_pupils NOLOGIN"))
        << QStringLiteral("GRANT CONNECT ON DATABASE %1 TO myslebor_pupils;").arg(quoted(database))
        << QStringLiteral("-- no temporary tables on the server (they would fill its disk): only the administrator keeps them")
        << QStringLiteral("REVOKE TEMPORARY ON DATABASE %1 FROM PUBLIC;").arg(quoted(database));
    // USAGE lets a role look inside the schema and SELECT lets it read the tables; neither is
    // enough alone. The table grant reaches only tables present when the script runs, which is one
    // reason to run it again after an upgrade.
    for (int level = 1; level <= 4; ++level)
        sql << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO myslebor_pupils;").arg(levelSchema(level))
            << QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO myslebor_pupils;").arg(levelSchema(level));
    // The two record_game grants are for two functions of one name, with 15 and 16 parameters; the
    // longer one has an extra integer at the end.
    sql << QStringLiteral("GRANT USAGE ON SCHEMA results TO myslebor_pupils;")
        << QStringLiteral("-- a game is added only through the function that checks it, never by INSERT")
        << QStringLiteral("REVOKE INSERT ON results.games FROM myslebor_pupils;")
        << QStringLiteral("GRANT EXECUTE ON FUNCTION results.record_game(text, text, text, text, text, integer, integer, integer, integer, "
                          "integer, integer, integer, integer, integer, text) TO myslebor_pupils;")
        << QStringLiteral("GRANT EXECUTE ON FUNCTION results.record_game(text, text, text, text, text, integer, integer, integer, integer, "
                          "integer, integer, integer, integer, integer, text, integer) TO myslebor_pupils;")
        << QStringLiteral("GRANT EXECUTE ON FUNCTION results.record_answers(text, text) TO myslebor_pupils;")
        << QString()
        << QStringLiteral("-- teachers: also add, change and delete questions (the check at each commit keeps every bank playable) and read every result")
        << createRole(QStringLiteral("myslebor_teachers NOLOGIN IN ROLE myslebor_pupils"));
    // Teachers get SELECT through their membership in myslebor_pupils, so only the writing rights
    // are listed. The REVOKE on turn must follow the grant on all tables, which includes it.
    for (int level = 1; level <= 4; ++level)
        sql << QStringLiteral("GRANT INSERT, DELETE ON ALL TABLES IN SCHEMA %1 TO myslebor_teachers;").arg(levelSchema(level))
            << QStringLiteral("REVOKE INSERT, DELETE ON %1.turn FROM myslebor_teachers;").arg(levelSchema(level))
            << QStringLiteral("GRANT EXECUTE ON FUNCTION %1.take_turn() TO myslebor_teachers;").arg(levelSchema(level))
            << QStringLiteral("GRANT EXECUTE ON FUNCTION %1.save_question(jsonb) TO myslebor_teachers;").arg(levelSchema(level));
    sql << QStringLiteral("GRANT SELECT ON results.games TO myslebor_teachers;")
        << QStringLiteral("GRANT SELECT ON results.answers TO myslebor_teachers;")
        << QStringLiteral("GRANT SELECT ON results.learner_players, results.learner_weeks TO myslebor_teachers;")
        << QString()
        << QStringLiteral("-- one login per computer and per teacher, never one shared by a room: a login sees and ends only its own")
        << QStringLiteral("-- sessions, holds at most %1 connections, and its temporary files are bounded (only the administrator").arg(kLoginConnections)
        << QStringLiteral("-- may change that); each signs in by its certificate (/usr/share/myslebor/classroom-certs.sh, installed with the program) or its password (\\password NAME)");
    // A room with 0 computers adds no logins, but it still makes the list non-empty, so the sample
    // lines below are left out.
    for (const Room &room : rooms)
        for (int i = 1; i <= room.computers; ++i) {
            // The number is padded to two digits: class5 with 12 computers gives class5_01 to
            // class5_12. From 100 on it simply grows to three digits.
            const QString login = QStringLiteral("%1_%2").arg(room.name).arg(i, 2, 10, QLatin1Char('0'));
            // The file limit is a separate ALTER ROLE because CREATE ROLE has no clause for
            // settings. Being outside createRole, it also renews the limit of a login that already
            // exists.
            sql << createRole(QStringLiteral("%1 LOGIN CONNECTION LIMIT %2 IN ROLE myslebor_pupils").arg(login).arg(kLoginConnections))
                << QStringLiteral("ALTER ROLE %1 SET temp_file_limit = '%2MB';").arg(login).arg(tempFileMegabytes());
        }
    if (rooms.isEmpty())
        sql << QStringLiteral("-- CREATE ROLE class5_01 LOGIN CONNECTION LIMIT %1 IN ROLE myslebor_pupils;").arg(kLoginConnections)
            << QStringLiteral("-- ALTER ROLE class5_01 SET temp_file_limit = '%1MB';").arg(tempFileMegabytes());
    // These lines stay commented out whatever rooms are given: teachers' logins bear personal
    // names, which the administrator fills in by hand.
    sql << QStringLiteral("-- CREATE ROLE teacher_ivanova LOGIN CONNECTION LIMIT %1 IN ROLE myslebor_teachers;").arg(kLoginConnections)
        << QStringLiteral("-- ALTER ROLE teacher_ivanova SET temp_file_limit = '%1MB';").arg(tempFileMegabytes());
    return sql.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList pushBanks(const QString &dbDir, const QString &connection, bool overwrite)
{
    const QString dir = QDir(dbDir).absolutePath() + QLatin1Char('/');
    // every file is checked before anything on the server changes
    for (int level = 1; level <= 4; ++level) {
        const QString path = dir + bankDef(level).file;
        const QStringList defects = checkBankFile(path, level);
        // At most the first three defects go into the message, so a badly damaged file does not
        // flood it.
        if (!defects.isEmpty())
            throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), defects.mid(0, 3).join(QStringLiteral("; "))));
    }
    QStringList lines;
    // Each level has its own transaction. If level 3 fails, levels 1 and 2 are already committed
    // and stay on the server, while the exception replaces the lines gathered so far.
    for (int level = 1; level <= 4; ++level) {
        BankTables local(QStringLiteral("push-local"), level);
        local.open(dir + bankDef(level).file);
        BankTables server(QStringLiteral("push-server"), level);
        server.openServer(connection);
        Connection &c = server.connection();
        c.begin();
        try {
            // The turn, the count, the deletion and the new rows all belong to the one transaction
            // begun above, so the decision about overwriting and the writing stand or fall
            // together.
            c.takeTurn();
            const int there = questionCount(server);
            if (there > 0 && !overwrite)
                throw Error(QStringLiteral("На сервере уже есть вопросы уровня %1 (%2): ничего не изменено; "
                                           "чтобы заменить их, добавьте --overwrite").arg(level).arg(there));
            // An empty level goes straight to the copying. A filled one loses its clues, shipped
            // record and explanations along with its questions, since they belong to the old
            // questions and would otherwise be attached to new ones of the same number.
            if (there > 0) {
                QSqlQuery q(c.database());
                // The table name carries no schema, so the statement relies on the connection
                // pointing at this level's schema.
                for (const TableDef &t : bankDef(level).tables)
                    if (!q.exec(QStringLiteral("DELETE FROM %1").arg(quoted(t.name))))
                        throw Error(c.explain(q.lastError()));
                removeCluesFrom(c, 1);
                forgetShippedRecord(c); // which shipped questions it was given no longer holds
                removeExplanationsFrom(c, 1);
            }
            const int count = questionCount(local);
            // Questions are numbered from 1, and copying them in ascending order keeps the file's
            // order on the server.
            for (int n = 1; n <= count; ++n)
                appendQuestion(server, readQuestion(local, n));
            c.commit();
            // The line is added only after the commit, so a level is never reported as written
            // before the server has accepted it.
            lines << QStringLiteral("Уровень %1: на сервер записано вопросов: %2").arg(level).arg(count);
        } catch (...) {
            c.rollback();
            throw;
        }
    }
    return lines;
}

QStringList pullBanks(const QString &connection, const QString &dbDir, bool overwrite)
{
    const QString dir = QDir(dbDir).absolutePath() + QLatin1Char('/');
    QDir().mkpath(dir);
    // All four targets are tested before the server is read, so one existing file without
    // overwrite stops the work before anything is written.
    for (int level = 1; level <= 4; ++level)
        checkTarget(dir + bankDef(level).file, overwrite);
    // checkServer reports an unreachable server as defects and does not throw, so that case ends
    // here as well, with no file touched.
    const QStringList defects = checkServer(connection);
    if (!defects.isEmpty())
        throw Error(QStringLiteral("Банк на сервере повреждён, ничего не записано: %1").arg(defects.mid(0, 3).join(QStringLiteral("; "))));
    // each level into a file beside its target, then all replaced
    QStringList temps, lines;
    try {
        for (int level = 1; level <= 4; ++level) {
            const QString temp = dir + bankDef(level).file + QStringLiteral(".new");
            // An earlier run that was cut short may have left a file of this name; createBank
            // should start from nothing.
            removeBankFile(temp);
            // The name is noted before the file is created, so the clean-up below also removes one
            // that createBank left half made.
            temps << temp;
            createBank(temp, level);
            BankTables server(QStringLiteral("pull-server"), level);
            server.openServer(connection);
            BankTables local(QStringLiteral("pull-local"), level);
            local.open(temp);
            // One transaction around all the inserts spares the file a commit for every question.
            local.connection().begin();
            const int count = questionCount(server);
            for (int n = 1; n <= count; ++n)
                appendQuestion(local, readQuestion(server, n));
            local.connection().commit();
            // The file must be closed before it is moved over its target at the end; some systems
            // refuse to replace an open file.
            local.close();
            lines << QStringLiteral("Уровень %1: с сервера прочитано вопросов: %2").arg(level).arg(count);
        }
    } catch (...) {
        // The tables opened in the loop were already destroyed on the way into this handler, so
        // they no longer stand in the way of removing the files.
        for (const QString &t : temps)
            removeBankFile(t);
        throw;
    }
    // This point is reached only when all four temporary files are complete, so a failure while
    // reading leaves the old banks as they were. Levels count from 1 and the list from 0: level 4
    // takes temps[3].
    for (int level = 1; level <= 4; ++level)
        replaceBankFile(temps[level - 1], dir + bankDef(level).file);
    return lines;
}

QStringList checkServer(const QString &connection, QStringList *notes)
{
    QStringList defects, allNotes;
    for (int level = 1; level <= 4; ++level) {
        BankTables server(QStringLiteral("check-server"), level);
        try {
            server.openServer(connection);
        } catch (const Error &e) {
            // A level that cannot be opened becomes a line in the result and the loop goes on, so
            // a caller gets a report on every level instead of an exception at the first.
            defects << QStringLiteral("Уровень %1: %2").arg(level).arg(e.text());
            continue;
        }
        QStringList levelNotes;
        for (const QString &d : checkBank(server.connection().database(), level, Purpose::Store, &levelNotes))
            defects << QStringLiteral("Уровень %1: %2").arg(level).arg(d);
        for (const QString &n : levelNotes)
            allNotes << QStringLiteral("Уровень %1: %2").arg(level).arg(n);
        // Clues and explanations are looked at only while no defect has been found so far, in this
        // level or an earlier one.
        if (defects.isEmpty()) {
            try {
                for (const QString &d : clueDefects(server) + explanationDefects(server))
                    defects << QStringLiteral("Уровень %1: %2").arg(level).arg(d);
            } catch (const Error &e) {
                // A failed read here, for example of a table the server does not have, is reported
                // as a defect like any other instead of ending the check.
                defects << QStringLiteral("Уровень %1: %2").arg(level).arg(e.text());
            }
        }
    }
    // Notes do not make the bank defective: a caller that passes no list, such as pullBanks, loses
    // them and judges by the defects alone. An empty result means nothing was found wrong.
    if (notes)
        *notes = allNotes;
    return defects;
}

} // namespace bank
