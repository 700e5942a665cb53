// SPDX-License-Identifier: GPL-3.0-or-later
// The SQL of a district of schools.
#include "districtsql.h"

#include "explanations.h"
#include "schema.h"
#include "server.h"
#include "serversql.h"

#include <QRegularExpression>

namespace bank {

// A code ends up inside names and literals, so no quote and no capital gets through, and an empty
// name is refused. A 31-character code makes questionsSlot's name 19 + 31 = 50 characters, under
// PostgreSQL's 63-byte limit for names.
bool validDistrictName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z][a-z0-9_]{0,30}$"));
    return pattern.match(name).hasMatch();
}

QString schoolSubscription(const QString &code)
{
    return QStringLiteral("myslebor_school_") + code;
}

QString questionsSlot(const QString &code)
{
    // A slot keeps the position of one subscriber, so each school needs its own.
    return QStringLiteral("myslebor_questions_") + code;
}

QStringList schoolResultsSql(const QString &code, const QString &role)
{
    // the code stands as a literal in the column's default: checked by validDistrictName
    const QString literal = QLatin1Char('\'') + code + QLatin1Char('\'');
    // For the code s12 the default is 's12': rows there already get it, and later inserts need not
    // name the column. CREATE PUBLICATION has no IF NOT EXISTS, so a second run of the list fails
    // at that statement.
    return {
        QStringLiteral("ALTER TABLE results.games ADD COLUMN IF NOT EXISTS school text NOT NULL DEFAULT %1").arg(literal),
        QStringLiteral("ALTER TABLE results.answers ADD COLUMN IF NOT EXISTS school text NOT NULL DEFAULT %1").arg(literal),
        QStringLiteral("GRANT USAGE ON SCHEMA results TO %1").arg(quoted(role)),
        QStringLiteral("GRANT SELECT ON results.games, results.answers TO %1").arg(quoted(role)),
        QStringLiteral("CREATE PUBLICATION %1 FOR TABLE results.games, results.answers WITH (publish = 'insert')")
            .arg(QLatin1String(kResultsPublication)),
    };
}

QStringList districtResultsSql()
{
    // The DO block is one statement, so its key changes happen together or not at all, and finding
    // games_district_key is enough to know that the rest was done. The answers' foreign key goes
    // first, since PostgreSQL refuses to drop a key that a foreign key still depends on.
    // clock_timestamp() gives each row its own time, where now() would repeat the transaction's
    // start.
    return {
        QStringLiteral("ALTER TABLE results.games ADD COLUMN IF NOT EXISTS school text NOT NULL DEFAULT ''"),
        QStringLiteral("ALTER TABLE results.answers ADD COLUMN IF NOT EXISTS school text NOT NULL DEFAULT ''"),
        // filled by the district as each row arrives: a column the schools do not have
        QStringLiteral("ALTER TABLE results.games ADD COLUMN IF NOT EXISTS arrived timestamptz NOT NULL DEFAULT clock_timestamp()"),
        // every school numbers its games and answers from 1: the school is part of each key;
        // a game's answers may arrive before the game itself
        QStringLiteral(
            "DO $d$ BEGIN"
            " IF NOT EXISTS (SELECT FROM pg_catalog.pg_constraint WHERE conname = 'games_district_key'"
            "  AND conrelid = 'results.games'::regclass) THEN"
            "  ALTER TABLE results.answers DROP CONSTRAINT IF EXISTS answers_game_fkey;"
            "  ALTER TABLE results.answers DROP CONSTRAINT IF EXISTS answers_pkey;"
            "  ALTER TABLE results.answers ADD CONSTRAINT answers_district_key PRIMARY KEY (school, game, pos);"
            "  ALTER TABLE results.games DROP CONSTRAINT IF EXISTS games_id_key;"
            "  ALTER TABLE results.games DROP CONSTRAINT IF EXISTS games_pkey;"
            "  ALTER TABLE results.games ADD CONSTRAINT games_district_key PRIMARY KEY (school, pos);"
            "  ALTER TABLE results.games ADD CONSTRAINT games_district_id UNIQUE (school, id);"
            " END IF;"
            " END $d$"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS games_arrived ON results.games (school, arrived)"),
    };
}

QStringList questionTables()
{
    // The grant and the publication are both built from this list, so the role can read what is
    // published. Level 1 adds explanations but no clues, levels 2 and 3 only clues, level 4 both.
    QStringList tables;
    for (int level = 1; level <= 4; ++level) {
        const QString schema = levelSchema(level);
        for (const TableDef &t : bankDef(level).tables)
            tables << schema + QLatin1Char('.') + quoted(t.name);
        if (level >= 2)
            tables << schema + QStringLiteral(".clues");
        if (keepsExplanations(level))
            tables << schema + QStringLiteral(".explanations");
    }
    return tables;
}

QStringList districtQuestionsSql(const QString &role)
{
    QStringList sql;
    for (int level = 1; level <= 4; ++level)
        sql << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(levelSchema(level), quoted(role));
    // A publication that exists already keeps the table list it has: the block only creates, it
    // does not alter.
    sql << QStringLiteral("GRANT SELECT ON %1 TO %2").arg(questionTables().join(QStringLiteral(", ")), quoted(role))
        << QStringLiteral("DO $d$ BEGIN"
                          " IF NOT EXISTS (SELECT FROM pg_catalog.pg_publication WHERE pubname = '%1') THEN"
                          "  CREATE PUBLICATION %1 FOR TABLE %2;"
                          " END IF;"
                          " END $d$")
               .arg(QLatin1String(kQuestionsPublication), questionTables().join(QStringLiteral(", ")));
    return sql;
}

QStringList readOnlyQuestionsSql(bool pupilsRoleExists)
{
    // PostgreSQL lets PUBLIC connect to a new database by default, so without this REVOKE the
    // GRANT CONNECT below would restrict nobody.
    QStringList sql{QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(QLatin1String(kDistrictDatabase))};
    if (!pupilsRoleExists)
        return sql;
    // the teachers are pupils too (their role is in the pupils' one): they read and copy, never write here
    sql << QStringLiteral("GRANT CONNECT ON DATABASE %1 TO myslebor_pupils").arg(QLatin1String(kDistrictDatabase));
    // ALL TABLES IN SCHEMA covers the tables present when the statement runs, so the schemas must
    // be filled with their tables first.
    for (int level = 1; level <= 4; ++level)
        sql << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO myslebor_pupils").arg(levelSchema(level))
            << QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO myslebor_pupils").arg(levelSchema(level));
    return sql;
}

} // namespace bank
