// SPDX-License-Identifier: GPL-3.0-or-later
// The SQL of the server's functions, checks and tables of our own.
#include "serversql.h"

#include "cluetable.h"
#include "explanations.h"
#include "game/limits.h"
#include "schema.h"
#include "server.h"
#include "serverlearner.h"

namespace bank {

namespace {

// games a minute one login may store; the characters of a game's answers
// (as the list of record_answers) per question, and of one answer given
constexpr int kGamesPerMinute = 20;
constexpr int kAnswersPerMinute = 300;
constexpr int kAnswerBytes = 1200;
constexpr int kAnswerGiven = 1000;
// a login's temporary files (a sort too big for memory) at most
constexpr int kTempFileMegabytes = 256;

} // namespace

int tempFileMegabytes()
{
    return kTempFileMegabytes;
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

// What the server takes of a game: names of letters, digits, spaces, hyphens
// (and the dots and underscores of account names), never a control, zero-width
// or bidirectional mark; a time in the ISO form the program writes.
const char *const kNamePattern = "'^[0-9A-Za-z\\u00C0-\\u00D6\\u00D8-\\u00F6\\u00F8-\\u024F\\u0400-\\u052F ._-]{1,40}$'";
const char *const kComputerPattern = "'^[0-9A-Za-z\\u00C0-\\u00D6\\u00D8-\\u00F6\\u00F8-\\u024F\\u0400-\\u052F ._-]{0,64}$'";
const char *const kIdPattern = "'^[0-9A-Za-z\\u0400-\\u052F_-]{1,64}$'";
const char *const kTimePattern = "'^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}(:[0-9]{2}(\\.[0-9]{1,6})?)?(Z|[+-][0-9]{2}(:[0-9]{2})?)?$'";

QStringList resultsFunctionSql()
{
    // The only way a login adds a game: every value checked, the game's own
    // id its key, bound to the login that stored it first; run with the
    // rights of the schema's owner. A game sent again by its login is
    // confirmed when the stored row is the same game, refused otherwise.
    const QString recordGame = QStringLiteral(
        "CREATE OR REPLACE FUNCTION results.record_game(p_id text, p_started text, p_ended text, p_player text, p_computer text,"
        " p_level integer, p_difficulty integer, p_asked integer, p_right integer, p_wrong integer, p_skipped integer,"
        " p_timed_out integer, p_score integer, p_seconds integer, p_ending text, p_hints integer) RETURNS void"
        " LANGUAGE plpgsql SECURITY DEFINER SET search_path = results, pg_catalog, pg_temp AS $f$"
        " DECLARE started timestamptz; ended timestamptz; old record; most bigint; recent bigint;"
        " BEGIN"
        "  IF p_id IS NULL OR p_id !~ %1 THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: неверный номер игры'; END IF;"
        "  IF p_player IS NULL OR p_player !~ %2 OR p_player <> btrim(p_player) THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: имя игрока — до 40 букв, цифр, пробелов и дефисов'; END IF;"
        "  IF p_computer IS NULL OR p_computer !~ %3 THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: имя компьютера — до 64 букв, цифр, точек и дефисов'; END IF;"
        "  IF p_started IS NULL OR p_ended IS NULL OR p_started !~ %4 OR p_ended !~ %4 THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: начало или конец — не время'; END IF;"
        "  BEGIN started := p_started::timestamptz; ended := p_ended::timestamptz;"
        "  EXCEPTION WHEN others THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: начало или конец — не время'; END;"
        "  IF ended < started THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: конец раньше начала'; END IF;"
        // a game waits in its computer's file while the server is away, never longer than a school year and a bit
        "  IF ended > now() + interval '1 day' OR started < now() - interval '366 days' THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: время игры далеко от часов сервера'; END IF;"
        "  IF NOT ((p_level BETWEEN 1 AND 4 AND p_difficulty BETWEEN -2 AND 2) OR (p_level = 5 AND p_difficulty BETWEEN 1 AND 18))"
        "   OR p_asked NOT BETWEEN 0 AND 1000 OR p_right < 0 OR p_wrong < 0 OR p_skipped < 0 OR p_timed_out < 0"
        "   OR p_right + p_wrong + p_skipped + p_timed_out > p_asked"
        "   OR p_seconds NOT BETWEEN 0 AND 31622400 OR p_seconds > extract(epoch FROM ended - started) + 60"
        "   OR p_ending NOT IN ('all', 'table', 'time', 'abandoned') OR p_hints NOT BETWEEN 0 AND 100000 THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'результат игры: значения вне допустимых'; END IF;"
        // the most a question of the level gives, with the difficulty's bonus
        "  most := CASE p_level WHEN 1 THEN (SELECT max(och) FROM level1.table1) WHEN 2 THEN (SELECT max(och) FROM level2.table1)"
        "   WHEN 3 THEN (SELECT max(och) FROM level3.table1) WHEN 4 THEN (SELECT max(och) FROM level4.table1) END;"
        "  most := coalesce(most, %5);"
        "  IF (p_level = 5 AND p_score NOT BETWEEN 0 AND p_right::bigint * most)"
        "   OR (p_level < 5 AND p_score NOT BETWEEN -(p_asked::bigint * (most + 40)) AND p_asked::bigint * (most + 40)) THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = format('результат игры: %s очков — больше, чем дают вопросы игры', p_score); END IF;"
        "  SELECT * INTO old FROM results.games WHERE id = p_id;"
        "  IF FOUND THEN"
        "   IF old.login <> session_user AND old.login <> '' THEN"
        "    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format('результат игры: игра с этим номером уже записана входом %s', old.login); END IF;"
        "   IF (old.started, old.ended, old.player, old.computer, old.level, old.difficulty, old.asked, old.right_answers,"
        "    old.wrong_answers, old.skipped, old.timed_out, old.score, old.seconds, old.ending, old.hints)"
        "    IS DISTINCT FROM (p_started, p_ended, p_player, p_computer, p_level, p_difficulty, p_asked, p_right, p_wrong,"
        "    p_skipped, p_timed_out, p_score, p_seconds, p_ending, p_hints) THEN"
        "    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'результат игры: под этим номером записана другая игра'; END IF;"
        "   RETURN;"
        "  END IF;"
        // a bounded number of games a minute from one login (the administrator's are not counted)
        "  IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN"
        "   SELECT count(*) INTO recent FROM results.games WHERE login = session_user AND stored > now() - interval '1 minute';"
        "   IF recent >= %6 THEN"
        "    RAISE EXCEPTION USING ERRCODE = '54000', MESSAGE = 'результат игры: больше %6 игр в минуту с одного входа'; END IF;"
        "  END IF;"
        "  BEGIN"
        "   INSERT INTO results.games (id, started, ended, player, computer, level, difficulty, asked, right_answers,"
        "    wrong_answers, skipped, timed_out, score, seconds, ending, hints, login, stored)"
        "   VALUES (p_id, p_started, p_ended, p_player, p_computer, p_level, p_difficulty, p_asked, p_right, p_wrong,"
        "    p_skipped, p_timed_out, p_score, p_seconds, p_ending, p_hints, session_user, now());"
        "  EXCEPTION WHEN unique_violation THEN"
        "   RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'результат игры: игра с этим номером уже записана другим входом';"
        "  END;"
        " END $f$")
                                    .arg(QLatin1String(kIdPattern), QLatin1String(kNamePattern), QLatin1String(kComputerPattern),
                                         QLatin1String(kTimePattern))
                                    .arg(game::limits::mostPoints)
                                    .arg(kGamesPerMinute);
    const QString recordAnswers = QStringLiteral(
        "CREATE OR REPLACE FUNCTION results.record_answers(p_game text, p_answers text) RETURNS void"
        " LANGUAGE plpgsql SECURITY DEFINER SET search_path = results, pg_catalog, pg_temp AS $f$"
        " DECLARE g record; a record; n integer := 0; rows jsonb; stored jsonb;"
        " BEGIN"
        "  SELECT level, asked, login INTO g FROM results.games WHERE id = p_game;"
        "  IF NOT FOUND THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ответы: такой игры на сервере нет'; END IF;"
        "  IF g.login <> session_user AND NOT (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN"
        "   RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'ответы: игру записал другой вход'; END IF;"
        "  IF p_answers IS NULL OR length(p_answers) > 2 + g.asked * %1 THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ответы: больше, чем вопросов в игре'; END IF;"
        "  BEGIN rows := p_answers::jsonb;"
        "  EXCEPTION WHEN others THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ответы: не список'; END;"
        "  IF jsonb_typeof(rows) <> 'array' OR jsonb_array_length(rows) > g.asked THEN"
        "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ответы: больше, чем вопросов в игре'; END IF;"
        // a bounded number of answers a minute from one login (the administrator's are not counted)
        "  IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) AND jsonb_array_length(rows)"
        "   + (SELECT count(*) FROM results.games s JOIN results.answers x ON x.game = s.id"
        "      WHERE s.login = session_user AND s.stored > now() - interval '1 minute') > %3 THEN"
        "   RAISE EXCEPTION USING ERRCODE = '54000', MESSAGE = 'ответы: больше %3 ответов в минуту с одного входа'; END IF;"
        // a game sent again keeps its first answers, when they are the same
        "  SELECT jsonb_agg(jsonb_build_object('number', number, 'fingerprint', fingerprint, 'kind', kind, 'outcome', outcome,"
        "   'seconds', seconds, 'hints', hints, 'given', given) ORDER BY pos) INTO stored FROM results.answers WHERE game = p_game;"
        "  IF stored IS NOT NULL THEN"
        "   IF stored <> rows THEN"
        "    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'ответы: у игры записаны другие ответы'; END IF;"
        "   RETURN;"
        "  END IF;"
        "  FOR a IN SELECT * FROM jsonb_to_recordset(rows) AS x(number integer, fingerprint text, kind text, outcome text,"
        "   seconds integer, hints integer, given text) LOOP"
        "   n := n + 1;"
        "   IF a.number IS NULL OR a.number NOT BETWEEN 0 AND 1000000 OR a.fingerprint IS NULL"
        "    OR length(a.fingerprint) NOT BETWEEN 1 AND 40 OR a.kind IS NULL OR a.kind NOT IN ('choice', 'grid', 'grids', 'typed', 'other')"
        "    OR a.outcome IS NULL OR a.outcome NOT IN ('right', 'wrong', 'skipped', 'time', 'none')"
        "    OR a.seconds IS NULL OR a.seconds NOT BETWEEN 0 AND 31622400 OR a.hints IS NULL OR a.hints NOT BETWEEN 0 AND 100000"
        "    OR a.given IS NULL OR length(a.given) > %2 OR a.given ~ '[[:cntrl:]]' THEN"
        "    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = format('ответы: значения вне допустимых (ответ %s)', n); END IF;"
        "   INSERT INTO results.answers (game, pos, level, number, fingerprint, kind, outcome, seconds, hints, given)"
        "   VALUES (p_game, n, g.level, a.number, a.fingerprint, a.kind, a.outcome, a.seconds, a.hints, a.given);"
        "  END LOOP;"
        " END $f$")
                                       .arg(kAnswerBytes)
                                       .arg(kAnswerGiven)
                                       .arg(kAnswersPerMinute);
    QStringList sql{
        QStringLiteral("ALTER TABLE results.games ADD COLUMN IF NOT EXISTS hints integer NOT NULL DEFAULT 0"),
        // the login that stored the game (none for the games of an earlier version), and when
        QStringLiteral("ALTER TABLE results.games ADD COLUMN IF NOT EXISTS login text NOT NULL DEFAULT ''"),
        QStringLiteral("ALTER TABLE results.games ADD COLUMN IF NOT EXISTS stored timestamptz NOT NULL DEFAULT now()"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS games_login ON results.games (login, stored)"),
        recordGame,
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
        // The only way a login adds answers: to a game of its own stored
        // already, no more than it asked, every value checked.
        recordAnswers,
        QStringLiteral("REVOKE ALL ON FUNCTION results.record_answers(text, text) FROM PUBLIC"),
    };
    // Row-level security, for the schema's owner too: whoever may read reads
    // every row (the teachers, by their grant), and every row added carries
    // the login that added it, to games of its own.
    for (const char *table : {"games", "answers"})
        sql << QStringLiteral("ALTER TABLE results.%1 ENABLE ROW LEVEL SECURITY").arg(QLatin1String(table))
            << QStringLiteral("ALTER TABLE results.%1 FORCE ROW LEVEL SECURITY").arg(QLatin1String(table))
            << QStringLiteral("DROP POLICY IF EXISTS readable ON results.%1").arg(QLatin1String(table))
            << QStringLiteral("CREATE POLICY readable ON results.%1 FOR SELECT USING (true)").arg(QLatin1String(table))
            << QStringLiteral("DROP POLICY IF EXISTS added ON results.%1").arg(QLatin1String(table))
            << QStringLiteral("DROP POLICY IF EXISTS own ON results.%1").arg(QLatin1String(table));
    sql << QStringLiteral("CREATE POLICY added ON results.games FOR INSERT WITH CHECK (true)")
        << QStringLiteral("CREATE POLICY own ON results.games AS RESTRICTIVE FOR INSERT WITH CHECK (login = session_user)")
        << QStringLiteral("CREATE POLICY added ON results.answers FOR INSERT WITH CHECK (true)")
        << QStringLiteral("CREATE POLICY own ON results.answers AS RESTRICTIVE FOR INSERT"
                          " WITH CHECK (EXISTS (SELECT FROM results.games g WHERE g.id = game AND g.login = session_user))");
    return sql;
}

QString questionReadSql(int level, const QString &number, const QStringList &bounds, bool clues, bool explanations)
{
    const BankDef &def = bankDef(level);
    QStringList ctes, columns;
    // names below come from the schema only
    for (size_t i = 0; i < def.tables.size(); ++i) {
        const TableDef &t = def.tables[i];
        const QString bound = bounds.value(qsizetype(i));
        QStringList fields;
        for (const FieldDef &f : t.fields)
            fields << quoted(f.name);
        ctes << QStringLiteral("b%1 AS (SELECT min(pos) AS lo, max(pos) AS hi FROM %2 WHERE %3 = %5 AND pos <= %4)")
                    .arg(i).arg(quoted(t.name), quoted(t.numberField), bound, number)
             << QStringLiteral("n%1 AS (SELECT min(pos) AS nx FROM %2, b%1 WHERE pos > b%1.hi AND pos <= %3)").arg(i).arg(quoted(t.name), bound);
        columns << QStringLiteral("json_build_array((SELECT nx IS NULL FROM n%1), (SELECT json_agg(json_build_array(pos, %3) ORDER BY pos)"
                                  " FROM %2, b%1, n%1 WHERE pos BETWEEN b%1.lo AND coalesce(n%1.nx, b%1.hi)))")
                       .arg(i).arg(quoted(t.name), fields.join(QLatin1Char(',')));
    }
    columns << (clues ? QStringLiteral("(SELECT clues FROM clues WHERE nom = %1)").arg(number) : QStringLiteral("NULL"))
            << (explanations ? QStringLiteral("(SELECT json_build_array(hint, explanation) FROM explanations WHERE nom = %1)").arg(number)
                             : QStringLiteral("NULL"));
    return QStringLiteral("WITH %1 SELECT json_build_array(%2)").arg(ctes.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")));
}

// A question read in one call whose plan the server keeps (made once for
// every number), with the caller's rights: whoever may read the tables.
QStringList questionReaderSql(int level)
{
    const QString s = levelSchema(level);
    QStringList bounds;
    for (size_t i = 0; i < bankDef(level).tables.size(); ++i)
        bounds << QStringLiteral("p_bounds[%1]").arg(i + 1);
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.question(p_number integer, p_bounds bigint[]) RETURNS json LANGUAGE plpgsql STABLE"
                       " SET search_path = %1, pg_catalog, pg_temp SET plan_cache_mode = force_generic_plan AS $f$"
                       " DECLARE out json;"
                       " BEGIN %2 INTO out; RETURN out; END $f$")
            .arg(s, questionReadSql(level, QStringLiteral("p_number"), bounds, level >= 2, level == 1 || level == 4)),
    };
}

// A question saved in one call of its level's save_question: the argument
// holds, for each table of the level, the list of its rows (objects of the
// table's fields, as the program builds them; the question's number in them is
// ignored), and the clues ("clues": their JSON text), the hint and the
// explanation. The level's turn is taken by the statement that numbers the
// question, and the question gets the next number; the function returns it
// with the last row of each table, so that the caller's tables see the rows.
// The check at commit keeps the question whole.
QStringList saveQuestionSql(int level)
{
    const QString s = levelSchema(level);
    const BankDef &def = bankDef(level);
    QString number = QStringLiteral("(SELECT coalesce(max(%1), 0) FROM %2.table1)").arg(quoted(def.tables.front().numberField), s);
    if (level == 1) // Level 1 numbers by the variants' table too, so that the two always agree
        number = QStringLiteral("greatest(%1, (SELECT coalesce(max(nomv), 0) FROM %2.table2))").arg(number, s);
    QString inserts;
    QStringList bounds;
    for (const TableDef &t : def.tables) {
        QStringList columns, values;
        for (const FieldDef &f : t.fields) {
            columns << quoted(f.name);
            values << (f.name == t.numberField ? QStringLiteral("n") : QStringLiteral("r.") + quoted(f.name));
        }
        inserts += QStringLiteral(
                       "  IF jsonb_typeof(coalesce(p_question -> '%5', '[]')) <> 'array' THEN"
                       "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'вопрос: строки таблицы %5 — не список'; END IF;"
                       "  INSERT INTO %1.%2 (%3) SELECT %4 FROM jsonb_array_elements(coalesce(p_question -> '%5', '[]')) WITH ORDINALITY AS e(v, i)"
                       "   CROSS JOIN LATERAL jsonb_populate_record(NULL::%1.%2, e.v) AS r ORDER BY e.i;")
                       .arg(s, quoted(t.name), columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), t.name);
        bounds << QStringLiteral("'%1', (SELECT coalesce(max(pos), 0) FROM %2.%3)").arg(t.name, s, quoted(t.name));
    }
    if (level >= 2)
        inserts += QStringLiteral("  IF jsonb_typeof(p_question -> 'clues') = 'string' THEN"
                                  "   INSERT INTO %1.clues (nom, clues) VALUES (n, p_question ->> 'clues'); END IF;").arg(s);
    if (level == 1 || level == 4)
        inserts += QStringLiteral("  IF coalesce(p_question ->> 'hint', '') <> '' OR coalesce(p_question ->> 'explanation', '') <> '' THEN"
                                  "   INSERT INTO %1.explanations (nom, hint, explanation)"
                                  "   VALUES (n, coalesce(p_question ->> 'hint', ''), coalesce(p_question ->> 'explanation', '')); END IF;").arg(s);
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.save_question(p_question jsonb) RETURNS jsonb LANGUAGE plpgsql SECURITY DEFINER"
                       " SET search_path = %1, pg_catalog, pg_temp AS $f$"
                       " DECLARE n integer;"
                       " BEGIN"
                       "  IF p_question IS NULL OR jsonb_typeof(p_question) <> 'object' THEN"
                       "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'вопрос: не описание вопроса'; END IF;"
                       "  PERFORM FROM %1.turn FOR UPDATE;"
                       "  n := %2 + 1;"
                       "%3"
                       "  RETURN jsonb_build_object('number', n, 'bounds', jsonb_build_object(%4));"
                       " END $f$")
            .arg(s, number, inserts, bounds.join(QStringLiteral(", "))),
        QStringLiteral("REVOKE ALL ON FUNCTION %1.save_question(jsonb) FROM PUBLIC").arg(s),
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

// the hints and explanations of a level's choose-one and typed questions, beside them
QString explanationTableSql(int level)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1.explanations (pos bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
                          " nom integer NOT NULL UNIQUE, hint text NOT NULL, explanation text NOT NULL)")
        .arg(levelSchema(level));
}

// everything the program calls on the server besides its tables
QStringList serverFunctionsSql()
{
    QStringList sql = resultsFunctionSql();
    for (int level = 1; level <= 4; ++level)
        sql << turnSql(level) << questionCheckSql(level) << saveQuestionSql(level) << questionReaderSql(level);
    return sql << learnerSql();
}

} // namespace bank
