// SPDX-License-Identifier: GPL-3.0-or-later
#include "serverbank.h"
#include "files.h"
#include "integrity.h"
#include "game/limits.h"
#include "questions.h"
#include "cluetable.h"
#include "schema.h"
#include "server.h"
#include "store.h"

#include "toolkit/error.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace bank {

using toolkit::Error;

namespace {

// An administrator's connection to the server, closed on leaving.
class AdminConnection {
public:
    explicit AdminConnection(const QString &connection) : m_server(describeServer(connection))
    {
        static int serial = 0;
        m_name = QStringLiteral("server-admin-%1").arg(++serial);
        m_db = openServerDatabase(m_name, connection);
        run(QStringLiteral("SET client_min_messages TO warning")); // no notices in the tool's output
    }
    ~AdminConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    void run(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            throw Error(explainServerError(q.lastError(), m_server));
    }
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
            if (!m_db.commit())
                throw Error(explainServerError(m_db.lastError(), m_server));
        } catch (...) {
            m_db.rollback();
            throw;
        }
    }

private:
    QString m_name, m_server;
    QSqlDatabase m_db;
};

QString databaseName(AdminConnection &admin)
{
    QSqlQuery name(admin.db());
    if (!name.exec(QStringLiteral("SELECT current_database()")) || !name.next())
        throw Error(explainServerError(name.lastError(), admin.server()));
    return name.value(0).toString();
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A level's writers take turns on the one row of its table "turn", through
// a function only the teachers may run: no other login can hold their turn.
QStringList turnSql(int level)
{
    const QString schema = levelSchema(level);
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.turn (one boolean PRIMARY KEY DEFAULT true CHECK (one))").arg(schema),
        QStringLiteral("INSERT INTO %1.turn DEFAULT VALUES ON CONFLICT DO NOTHING").arg(schema),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.take_turn() RETURNS void LANGUAGE sql SECURITY DEFINER"
                       " SET search_path = %1, pg_catalog, pg_temp AS $f$ SELECT FROM %1.turn FOR UPDATE $f$").arg(schema),
        QStringLiteral("REVOKE ALL ON FUNCTION %1.take_turn() FROM PUBLIC").arg(schema),
    };
}

QStringList resultsFunctionSql()
{
    // The only way a login adds a game: every value checked, the game's own
    // id its key (a game sent twice is stored once; a row no login can forge
    // stands in its way), run with the rights of the schema's owner.
    return {
        QStringLiteral(
            "ALTER TABLE results.games ADD COLUMN IF NOT EXISTS hints integer NOT NULL DEFAULT 0"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION results.record_game(p_id text, p_started text, p_ended text, p_player text, p_computer text,"
            " p_level integer, p_difficulty integer, p_asked integer, p_right integer, p_wrong integer, p_skipped integer,"
            " p_timed_out integer, p_score integer, p_seconds integer, p_ending text, p_hints integer) RETURNS void"
            " LANGUAGE plpgsql SECURITY DEFINER SET search_path = results, pg_catalog, pg_temp AS $f$"
            " DECLARE started timestamptz; ended timestamptz;"
            " BEGIN"
            "  IF p_id IS NULL OR length(p_id) NOT BETWEEN 1 AND 64 OR p_id ~ '[[:cntrl:]]' THEN"
            "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: неверный номер игры'; END IF;"
            "  BEGIN started := p_started::timestamptz; ended := p_ended::timestamptz;"
            "  EXCEPTION WHEN others THEN"
            "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: начало или конец — не время'; END;"
            "  IF started IS NULL OR ended IS NULL OR ended < started OR length(p_started) > 40 OR length(p_ended) > 40 THEN"
            "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: конец раньше начала'; END IF;"
            "  IF p_player IS NULL OR length(p_player) NOT BETWEEN 1 AND 100 OR p_computer IS NULL OR length(p_computer) > 255 THEN"
            "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: имя игрока от 1 до 100 знаков, имя компьютера до 255'; END IF;"
            "  IF NOT ((p_level BETWEEN 1 AND 4 AND p_difficulty BETWEEN -2 AND 2) OR (p_level = 5 AND p_difficulty BETWEEN 1 AND 18))"
            "   OR p_asked NOT BETWEEN 0 AND 100000 OR p_right < 0 OR p_wrong < 0 OR p_skipped < 0 OR p_timed_out < 0"
            "   OR p_right + p_wrong + p_skipped + p_timed_out > p_asked"
            "   OR p_score NOT BETWEEN -100000000 AND 100000000 OR p_seconds NOT BETWEEN 0 AND 31622400"
            "   OR p_ending NOT IN ('all', 'table', 'time', 'abandoned') OR p_hints NOT BETWEEN 0 AND 1000000 THEN"
            "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: значения вне допустимых'; END IF;"
            "  INSERT INTO results.games (id, started, ended, player, computer, level, difficulty, asked, right_answers,"
            "   wrong_answers, skipped, timed_out, score, seconds, ending, hints)"
            "  VALUES (p_id, p_started, p_ended, p_player, p_computer, p_level, p_difficulty, p_asked, p_right, p_wrong,"
            "   p_skipped, p_timed_out, p_score, p_seconds, p_ending, p_hints)"
            "  ON CONFLICT (id) DO NOTHING;"
            " END $f$"),
        // the form an earlier program calls: a game without hints
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION results.record_game(p_id text, p_started text, p_ended text, p_player text, p_computer text,"
            " p_level integer, p_difficulty integer, p_asked integer, p_right integer, p_wrong integer, p_skipped integer,"
            " p_timed_out integer, p_score integer, p_seconds integer, p_ending text) RETURNS void"
            " LANGUAGE sql SECURITY DEFINER SET search_path = results, pg_catalog, pg_temp AS $f$"
            " SELECT results.record_game(p_id, p_started, p_ended, p_player, p_computer, p_level, p_difficulty, p_asked, p_right,"
            "  p_wrong, p_skipped, p_timed_out, p_score, p_seconds, p_ending, 0) $f$"),
        QStringLiteral("REVOKE ALL ON FUNCTION results.record_game(text, text, text, text, text, integer, integer, integer, integer,"
                       " integer, integer, integer, integer, integer, text) FROM PUBLIC"),
        QStringLiteral("REVOKE ALL ON FUNCTION results.record_game(text, text, text, text, text, integer, integer, integer, integer,"
                       " integer, integer, integer, integer, integer, text, integer) FROM PUBLIC"),
        // every question asked in a game, stored with it
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS results.answers ("
            " game text NOT NULL REFERENCES results.games (id) ON DELETE CASCADE, pos integer NOT NULL,"
            " level integer NOT NULL, number integer NOT NULL, fingerprint text NOT NULL, kind text NOT NULL,"
            " outcome text NOT NULL, seconds integer NOT NULL, hints integer NOT NULL, given text NOT NULL,"
            " PRIMARY KEY (game, pos))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS answers_question ON results.answers (level, number, fingerprint)"),
        // The only way a login adds answers: to a game stored already and
        // without answers yet (a game sent twice keeps its first), no more
        // than it asked, every value checked.
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION results.record_answers(p_game text, p_answers text) RETURNS void"
            " LANGUAGE plpgsql SECURITY DEFINER SET search_path = results, pg_catalog, pg_temp AS $f$"
            " DECLARE g record; a record; n integer := 0; rows jsonb;"
            " BEGIN"
            "  SELECT level, asked INTO g FROM results.games WHERE id = p_game;"
            "  IF NOT FOUND THEN"
            "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ответы: такой игры на сервере нет'; END IF;"
            "  IF EXISTS (SELECT FROM results.answers WHERE game = p_game) THEN RETURN; END IF;"
            "  BEGIN rows := p_answers::jsonb;"
            "  EXCEPTION WHEN others THEN"
            "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ответы: не список'; END;"
            "  IF jsonb_typeof(rows) <> 'array' OR jsonb_array_length(rows) > g.asked THEN"
            "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ответы: больше, чем вопросов в игре'; END IF;"
            "  FOR a IN SELECT * FROM jsonb_to_recordset(rows) AS x(number integer, fingerprint text, kind text, outcome text,"
            "   seconds integer, hints integer, given text) LOOP"
            "   n := n + 1;"
            "   IF a.number IS NULL OR a.number NOT BETWEEN 0 AND 1000000 OR a.fingerprint IS NULL"
            "    OR length(a.fingerprint) NOT BETWEEN 1 AND 40 OR a.kind IS NULL OR a.kind NOT IN ('choice', 'grid', 'grids', 'typed', 'other')"
            "    OR a.outcome IS NULL OR a.outcome NOT IN ('right', 'wrong', 'skipped', 'time', 'none')"
            "    OR a.seconds IS NULL OR a.seconds NOT BETWEEN 0 AND 31622400 OR a.hints IS NULL OR a.hints NOT BETWEEN 0 AND 1000000"
            "    OR a.given IS NULL OR length(a.given) > 1000 THEN"
            "    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = format('ответы: значения вне допустимых (ответ %s)', n); END IF;"
            "   INSERT INTO results.answers (game, pos, level, number, fingerprint, kind, outcome, seconds, hints, given)"
            "   VALUES (p_game, n, g.level, a.number, a.fingerprint, a.kind, a.outcome, a.seconds, a.hints, a.given);"
            "  END LOOP;"
            " END $f$"),
        QStringLiteral("REVOKE ALL ON FUNCTION results.record_answers(text, text) FROM PUBLIC"),
    };
}

// A question is checked whole when the transaction that writes it commits,
// by the rules check keeps (whoever writes it, in the program or outside):
// its values in range and each block of rows complete, numbered 1..k, in one
// run. A fault rolls the transaction back with a message naming the question.
QStringList questionCheckSql(int level)
{
    const QString s = levelSchema(level);
    const BankDef &def = bankDef(level);
    const QString number = def.tables.front().numberField;
    auto fail = [](const QString &text) {
        return QStringLiteral(" RAISE EXCEPTION USING ERRCODE = '23514', MESSAGE = format('вопрос %s: %s', q, %1);").arg(text);
    };
    // rows of table t for the question: none when k is 0, else k rows numbered 1..k (place) in one run
    auto block = [&](const QString &t, const QString &k) {
        const TableDef &td = *def.table(t);
        const QString place = td.blockField.isEmpty() ? QStringLiteral("1") : quoted(td.blockField);
        return QStringLiteral(
                   " SELECT count(*), coalesce(bool_and(p = rn), true), min(pos), max(pos) INTO n, ok, lo, hi FROM"
                   " (SELECT %3 AS p, pos, row_number() OVER (ORDER BY pos) AS rn FROM %1.%2 WHERE %4 = q) b;"
                   " IF n <> (%5) OR NOT ok THEN%6 END IF;"
                   " IF n > 0 AND EXISTS (SELECT FROM %1.%2 WHERE pos BETWEEN lo AND hi AND %4 IS DISTINCT FROM q) THEN%7 END IF;")
            .arg(s, quoted(t), place, quoted(td.numberField), k,
                 QStringLiteral(" RAISE EXCEPTION USING ERRCODE = '23514', MESSAGE = format('вопрос %s: в таблице %s строк %s, а должно быть %s"
                                " (по порядку от 1)', q, '%1', n, %2);").arg(t, k),
                 QStringLiteral(" RAISE EXCEPTION USING ERRCODE = '23514', MESSAGE = format('вопрос %s: строки в таблице %s стоят не подряд', q, '%1');").arg(t));
    };
    auto range = [&](const QString &field, qint64 lo, const QString &hi, const QString &what) {
        return QStringLiteral(" IF m.%1 IS NULL OR m.%1 NOT BETWEEN %2 AND %3 THEN%4 END IF;")
            .arg(quoted(field)).arg(lo).arg(hi, fail(QStringLiteral("format('%1 = %s', m.%2)").arg(what, quoted(field))));
    };
    auto solutions = [&](const QString &t, const QString &field) {
        return QStringLiteral(" IF EXISTS (SELECT FROM %1.%2 WHERE %3 = q AND (%4 IS NULL OR %4 NOT BETWEEN 1 AND m.kol + 2)) THEN%5 END IF;")
            .arg(s, quoted(t), quoted(def.table(t)->numberField), quoted(field),
                 fail(QStringLiteral("'в решении (%1) названа строка, которой нет в таблице'").arg(t)));
    };
    const QString points = range(QStringLiteral("och"), game::limits::leastPoints, QString::number(game::limits::mostPoints), QStringLiteral("очки"));
    QString body;
    if (level == 1) {
        body = range(QStringLiteral("kolv"), game::limits::leastVariants, QString::number(game::limits::mostVariants), QStringLiteral("вариантов"))
             + range(QStringLiteral("prav"), 1, QStringLiteral("m.kolv"), QStringLiteral("правильный вариант"))
             + points + range(QStringLiteral("vrem"), game::limits::leastTime(1), QString::number(game::limits::mostTime), QStringLiteral("время"))
             + block(QStringLiteral("table2"), QStringLiteral("m.kolv"));
    } else if (level <= 3) {
        body = range(QStringLiteral("kol"), game::limits::leastGrid, QString::number(game::limits::mostGrid), QStringLiteral("размер таблицы"))
             + points + range(QStringLiteral("vrem"), game::limits::leastTime(level), QString::number(game::limits::mostTime), QStringLiteral("время"));
        for (size_t i = 1; i < def.tables.size(); ++i)
            body += block(def.tables[i].name, QStringLiteral("m.kol"));
        for (size_t i = 2; i < def.tables.size(); i += 2)
            body += solutions(def.tables[i].name, QStringLiteral("nomprotv"));
    } else {
        auto kind = [&](const char *k) { return QStringLiteral("m.kind = '%1'").arg(QLatin1String(k)); };
        const QString one = kind(game::limits::kindOne), table = kind(game::limits::kindTable), text = kind(game::limits::kindText);
        body = points
             + QStringLiteral(" IF %1 THEN%2%3 ELSIF %4 THEN%5%6 END IF;")
                   .arg(one, range(QStringLiteral("kol"), game::limits::leastVariants, QString::number(game::limits::mostVariants), QStringLiteral("вариантов")),
                        QStringLiteral(" IF EXISTS (SELECT FROM %1.otvone WHERE nomv = q AND (prav IS NULL OR prav NOT BETWEEN 1 AND m.kol)) THEN%2 END IF;")
                            .arg(s, fail(QStringLiteral("'правильного варианта нет среди вариантов'"))),
                        table, range(QStringLiteral("kol"), game::limits::leastGrid, QString::number(game::limits::mostGrid), QStringLiteral("размер таблицы")),
                        solutions(QStringLiteral("otvtab"), QStringLiteral("prav")))
             + block(QStringLiteral("naimone"), QStringLiteral("CASE WHEN %1 THEN m.kol ELSE 0 END").arg(one))
             + block(QStringLiteral("otvone"), QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(one))
             + block(QStringLiteral("naimtab"), QStringLiteral("CASE WHEN %1 THEN m.kol ELSE 0 END").arg(table))
             + block(QStringLiteral("otvtab"), QStringLiteral("CASE WHEN %1 THEN m.kol ELSE 0 END").arg(table))
             + block(QStringLiteral("otvtext"), QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(text));
    }
    // a question gone from the middle would leave the numbers with a gap, which the games refuse
    QString orphans = QStringLiteral(" IF q > 0 AND EXISTS (SELECT FROM %1.table1 WHERE %2 > q) THEN%3 END IF;")
                          .arg(s, quoted(number), fail(QStringLiteral("'его нет, а вопросы после него есть: номера должны идти без пропусков'")));
    for (size_t i = 1; i < def.tables.size(); ++i)
        orphans += QStringLiteral(" IF EXISTS (SELECT FROM %1.%2 WHERE %3 = q) THEN%4 END IF;")
                       .arg(s, quoted(def.tables[i].name), quoted(def.tables[i].numberField),
                            fail(QStringLiteral("'в таблице %1 есть строки вопроса, которого нет в table1'").arg(def.tables[i].name)));
    QStringList sql{
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.check_question(q integer) RETURNS void LANGUAGE plpgsql"
                       " SET search_path = %1, pg_catalog, pg_temp AS $f$"
                       " DECLARE m record; n bigint; ok boolean; lo bigint; hi bigint;"
                       " BEGIN"
                       "  IF q IS NULL THEN RETURN; END IF;"
                       "  SELECT * INTO m FROM %1.table1 WHERE %2 = q;"
                       "  IF NOT FOUND THEN%3 RETURN; END IF;"
                       "%4"
                       " END $f$")
            .arg(s, quoted(number), orphans, body),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.check_question_row() RETURNS trigger LANGUAGE plpgsql"
                       " SET search_path = %1, pg_catalog, pg_temp AS $f$"
                       " BEGIN"
                       "  PERFORM %1.check_question(((CASE WHEN TG_OP = 'DELETE' THEN to_jsonb(OLD) ELSE to_jsonb(NEW) END) ->> TG_ARGV[0])::integer);"
                       "  RETURN NULL;"
                       " END $f$")
            .arg(s),
    };
    for (const TableDef &t : def.tables)
        sql << QStringLiteral("DROP TRIGGER IF EXISTS check_question ON %1.%2").arg(s, quoted(t.name))
            << QStringLiteral("CREATE CONSTRAINT TRIGGER check_question AFTER INSERT OR UPDATE OR DELETE ON %1.%2"
                              " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION %1.check_question_row('%3')")
                   .arg(s, quoted(t.name), t.numberField);
    return sql;
}

// the structured clues of a level's grid puzzles, beside their questions
QString clueTableSql(int level)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1.clues (pos bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
                          " nom integer NOT NULL UNIQUE, clues text NOT NULL)")
        .arg(levelSchema(level));
}

// everything the program calls on the server besides its tables
QStringList serverFunctionsSql()
{
    QStringList sql = resultsFunctionSql();
    for (int level = 1; level <= 4; ++level)
        sql << turnSql(level) << questionCheckSql(level);
    return sql;
}

} // namespace

QString initServer(const QString &connection)
{
    AdminConnection admin(connection);
    for (int level = 1; level <= 4; ++level)
        if (serverHasSchema(admin.db(), levelSchema(level)))
            throw Error(QStringLiteral("На сервере %1 банк вопросов уже есть (схема %2): ничего не изменено")
                            .arg(admin.server(), levelSchema(level)));
    admin.inTransaction([&] {
        for (int level = 1; level <= 4; ++level) {
            const QString schema = levelSchema(level);
            admin.run(QStringLiteral("CREATE SCHEMA %1").arg(schema));
            for (const TableDef &t : bankDef(level).tables) {
                QStringList cols{QStringLiteral("pos bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY")};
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
        }
        admin.run(QStringLiteral("CREATE SCHEMA %1").arg(QLatin1String(kResultsSchema)));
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
        for (const QString &sql : serverFunctionsSql())
            admin.run(sql);
    });
    return databaseName(admin);
}

QString upgradeServer(const QString &connection)
{
    AdminConnection admin(connection);
    if (!serverHasSchema(admin.db(), QLatin1String(kResultsSchema)))
        throw Error(QStringLiteral("На сервере %1 нет банка вопросов: его создаёт команда «myslebor-bank init-server»").arg(admin.server()));
    admin.inTransaction([&] {
        for (const QString &sql : serverFunctionsSql())
            admin.run(sql);
        for (int level = 2; level <= 4; ++level)
            admin.run(clueTableSql(level));
        // «Тренировка»: level 5, its step as the difficulty
        admin.run(QStringLiteral("ALTER TABLE results.games DROP CONSTRAINT IF EXISTS games_level_check,"
                                 " DROP CONSTRAINT IF EXISTS games_difficulty_check,"
                                 " ADD CONSTRAINT games_level_check CHECK (level BETWEEN 1 AND 5),"
                                 " ADD CONSTRAINT games_difficulty_check CHECK (difficulty BETWEEN -2 AND 18)"));
        QSqlQuery pupils(admin.db());
        if (pupils.exec(QStringLiteral("SELECT FROM pg_roles WHERE rolname = 'myslebor_pupils'")) && pupils.next())
        {
            for (int level = 2; level <= 4; ++level)
                admin.run(QStringLiteral("GRANT SELECT ON %1.clues TO myslebor_pupils").arg(levelSchema(level)));
            admin.run(QStringLiteral("GRANT EXECUTE ON FUNCTION results.record_game(text, text, text, text, text, integer, integer,"
                                     " integer, integer, integer, integer, integer, integer, integer, text, integer) TO myslebor_pupils"));
            admin.run(QStringLiteral("GRANT EXECUTE ON FUNCTION results.record_answers(text, text) TO myslebor_pupils"));
        }
        // teachers of an older server could only add questions: now they correct and delete them too
        QSqlQuery role(admin.db());
        if (role.exec(QStringLiteral("SELECT FROM pg_roles WHERE rolname = 'myslebor_teachers'")) && role.next()) {
            admin.run(QStringLiteral("GRANT SELECT ON results.answers TO myslebor_teachers"));
            for (int level = 1; level <= 4; ++level)
                admin.run(QStringLiteral("GRANT INSERT, DELETE ON ALL TABLES IN SCHEMA %1 TO myslebor_teachers; "
                                         "REVOKE INSERT, DELETE ON %1.turn FROM myslebor_teachers")
                              .arg(levelSchema(level)));
        }
    });
    return databaseName(admin);
}

QString rolesSql(const QString &database)
{
    QStringList sql;
    sql << QStringLiteral("-- pupils: read the banks, add their results")
        << QStringLiteral("CREATE ROLE myslebor_pupils NOLOGIN;")
        << QStringLiteral("GRANT CONNECT ON DATABASE %1 TO myslebor_pupils;").arg(quoted(database));
    for (int level = 1; level <= 4; ++level)
        sql << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO myslebor_pupils;").arg(levelSchema(level))
            << QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO myslebor_pupils;").arg(levelSchema(level));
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
        << QStringLiteral("CREATE ROLE myslebor_teachers NOLOGIN IN ROLE myslebor_pupils;");
    for (int level = 1; level <= 4; ++level)
        sql << QStringLiteral("GRANT INSERT, DELETE ON ALL TABLES IN SCHEMA %1 TO myslebor_teachers;").arg(levelSchema(level))
            << QStringLiteral("REVOKE INSERT, DELETE ON %1.turn FROM myslebor_teachers;").arg(levelSchema(level))
            << QStringLiteral("GRANT EXECUTE ON FUNCTION %1.take_turn() TO myslebor_teachers;").arg(levelSchema(level));
    sql << QStringLiteral("GRANT SELECT ON results.games TO myslebor_teachers;")
        << QStringLiteral("GRANT SELECT ON results.answers TO myslebor_teachers;")
        << QString()
        << QStringLiteral("-- one login per computer room (or per person), each with its password:")
        << QStringLiteral("-- CREATE ROLE class5 LOGIN IN ROLE myslebor_pupils;  \\password class5")
        << QStringLiteral("-- CREATE ROLE teacher LOGIN IN ROLE myslebor_teachers;  \\password teacher");
    return sql.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList pushBanks(const QString &dbDir, const QString &connection, bool overwrite)
{
    const QString dir = QDir(dbDir).absolutePath() + QLatin1Char('/');
    // every file is checked before anything on the server changes
    for (int level = 1; level <= 4; ++level) {
        const QString path = dir + bankDef(level).file;
        const QStringList defects = checkBankFile(path, level);
        if (!defects.isEmpty())
            throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), defects.mid(0, 3).join(QStringLiteral("; "))));
    }
    QStringList lines;
    for (int level = 1; level <= 4; ++level) {
        BankTables local(QStringLiteral("push-local"), level);
        local.open(dir + bankDef(level).file);
        BankTables server(QStringLiteral("push-server"), level);
        server.openServer(connection);
        Connection &c = server.connection();
        c.begin();
        try {
            const int there = questionCount(server);
            if (there > 0 && !overwrite)
                throw Error(QStringLiteral("На сервере уже есть вопросы уровня %1 (%2): ничего не изменено; "
                                           "чтобы заменить их, добавьте --overwrite").arg(level).arg(there));
            if (there > 0) {
                QSqlQuery q(c.database());
                for (const TableDef &t : bankDef(level).tables)
                    if (!q.exec(QStringLiteral("DELETE FROM %1").arg(quoted(t.name))))
                        throw Error(c.explain(q.lastError()));
                removeCluesFrom(c, 1);
            }
            const int count = questionCount(local);
            for (int n = 1; n <= count; ++n)
                appendQuestion(server, readQuestion(local, n));
            c.commit();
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
    for (int level = 1; level <= 4; ++level)
        checkTarget(dir + bankDef(level).file, overwrite);
    const QStringList defects = checkServer(connection);
    if (!defects.isEmpty())
        throw Error(QStringLiteral("Банк на сервере повреждён, ничего не записано: %1").arg(defects.mid(0, 3).join(QStringLiteral("; "))));
    // each level into a file beside its target, then all replaced
    QStringList temps, lines;
    try {
        for (int level = 1; level <= 4; ++level) {
            const QString temp = dir + bankDef(level).file + QStringLiteral(".new");
            removeBankFile(temp);
            temps << temp;
            createBank(temp, level);
            BankTables server(QStringLiteral("pull-server"), level);
            server.openServer(connection);
            BankTables local(QStringLiteral("pull-local"), level);
            local.open(temp);
            local.connection().begin();
            const int count = questionCount(server);
            for (int n = 1; n <= count; ++n)
                appendQuestion(local, readQuestion(server, n));
            local.connection().commit();
            local.close();
            lines << QStringLiteral("Уровень %1: с сервера прочитано вопросов: %2").arg(level).arg(count);
        }
    } catch (...) {
        for (const QString &t : temps)
            removeBankFile(t);
        throw;
    }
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
            defects << QStringLiteral("Уровень %1: %2").arg(level).arg(e.text());
            continue;
        }
        QStringList levelNotes;
        for (const QString &d : checkBank(server.connection().database(), level, Purpose::Store, &levelNotes))
            defects << QStringLiteral("Уровень %1: %2").arg(level).arg(d);
        for (const QString &n : levelNotes)
            allNotes << QStringLiteral("Уровень %1: %2").arg(level).arg(n);
        if (defects.isEmpty()) {
            try {
                for (const QString &d : clueDefects(server))
                    defects << QStringLiteral("Уровень %1: %2").arg(level).arg(d);
            } catch (const Error &e) {
                defects << QStringLiteral("Уровень %1: %2").arg(level).arg(e.text());
            }
        }
    }
    if (notes)
        *notes = allNotes;
    return defects;
}

} // namespace bank
