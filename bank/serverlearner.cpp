// SPDX-License-Identifier: GPL-3.0-or-later
// The SQL of the model on the server: its tables and the trigger that
// learns from each answer stored.
#include "serverlearner.h"

#include "server.h"

#include "game/training.h"

#include <QLocale>

#include <cmath>

namespace bank {

namespace {

QString number(double v)
{
    return QString::number(v, 'g', 17);
}

// SQL text as a literal
QString literal(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// the questions of «Тренировка», as the model keys them: a grid step by its
// number (the game's difficulty), a task's step by its answer's number
QString trainingQuestions()
{
    QStringList rows;
    const QList<game::TrainingStep> &steps = game::trainingSteps();
    for (int i = 0; i < steps.size(); ++i) {
        const game::TrainingStep &s = steps[i];
        rows << QStringLiteral("(true, %1, %2, %3, %4)")
                    .arg(i + 1)
                    .arg(literal(game::gridQuestion(s.grids, s.size, s.grade)), literal(game::gridKind(s.grids)))
                    .arg(s.effort);
    }
    for (const game::TrainingKind &k : game::trainingKinds())
        for (int step = 0; step < k.steps.size(); ++step)
            rows << QStringLiteral("(false, %1, %2, %3, %4)")
                        .arg(game::taskStepNumber(k.id, step))
                        .arg(literal(game::taskStepQuestion(k.id, step)), literal(k.id))
                        .arg(k.steps[step].effort);
    return rows.join(QStringLiteral(", "));
}

// the step after n answers, as game::Learner takes it
QString stepSql(double a, double b, double floor, const QString &n)
{
    return QStringLiteral("greatest(0, least(%4, greatest(%3, %1 / (1 + %2 * %5))))")
        .arg(number(a), number(std::max(0.0, b)), number(floor), number(game::Learner::limit), n);
}

} // namespace

QStringList learnerSql()
{
    const game::LearnerSettings s;
    const QString limit = number(game::Learner::limit);
    const QString bounded = QStringLiteral("greatest(-%1, least(%1, %2))").arg(limit);
    // A stored answer teaches the model: its question's key and kind (a
    // level's question by its level, number and fingerprint; a training
    // puzzle by its step), the score (right 1 less a quarter a hint, never
    // below a quarter; wrong, skipped or timed out 0; not answered: nothing),
    // then the player's overall ability and kind part and the question's
    // difficulty move toward what happened. A new player starts from the
    // class's mean, a new question from its step's effort (the middle of the
    // scale for a stored one). Rows made first and then locked: two
    // computers' answers to one new question never lose one another's.
    const QString learn = QStringLiteral(
        "CREATE OR REPLACE FUNCTION results.learn_answer() RETURNS trigger"
        " LANGUAGE plpgsql SECURITY DEFINER SET search_path = results, pg_catalog, pg_temp AS $f$"
        " DECLARE g record; q text; k text; effort integer := 0; score double precision; start double precision;"
        "  ov double precision; nv integer; kv double precision; nk integer; dv double precision; nq integer;"
        "  surprise double precision;"
        " BEGIN"
        "  IF NEW.outcome NOT IN ('right', 'wrong', 'skipped', 'time') THEN RETURN NULL; END IF;"
        "  SELECT player, level, difficulty, ended INTO g FROM results.games WHERE id = NEW.game;"
        "  IF NOT FOUND THEN RETURN NULL; END IF;"
        "  IF g.level = 5 THEN"
        "   SELECT t.question, t.kind, t.effort INTO q, k, effort FROM (VALUES %1) AS t(grids, number, question, kind, effort)"
        "    WHERE (t.grids AND NEW.kind IN ('grid', 'grids') AND t.number = g.difficulty)"
        "     OR (NOT t.grids AND NEW.kind IN ('choice', 'typed') AND t.number = NEW.number);"
        "   IF NOT FOUND THEN RETURN NULL; END IF;"
        "  ELSIF NEW.kind IN ('choice', 'grid', 'grids', 'typed') THEN"
        "   q := format('L%s %s %s', g.level, NEW.number, NEW.fingerprint); k := NEW.kind;"
        "  ELSE RETURN NULL; END IF;"
        "  score := CASE WHEN NEW.outcome = 'right' THEN greatest(0.25, 1 - 0.25 * greatest(0, NEW.hints)) ELSE 0 END;"
        "  SELECT coalesce(avg(value), 0) INTO start FROM learner_players WHERE kind = '';"
        "  INSERT INTO learner_players VALUES (g.player, '', %2, 0) ON CONFLICT DO NOTHING;"
        "  INSERT INTO learner_players VALUES (g.player, k, 0, 0) ON CONFLICT DO NOTHING;"
        "  INSERT INTO learner_questions VALUES (q, CASE WHEN effort > 0 THEN %3 ELSE 0 END, 0) ON CONFLICT DO NOTHING;"
        "  SELECT value, answers INTO ov, nv FROM learner_players WHERE player = g.player AND kind = '' FOR UPDATE;"
        "  SELECT value, answers INTO kv, nk FROM learner_players WHERE player = g.player AND kind = k FOR UPDATE;"
        "  SELECT value, answers INTO dv, nq FROM learner_questions WHERE question = q FOR UPDATE;"
        "  surprise := score - 1 / (1 + exp(-greatest(-40, least(40, ov + kv - dv))));"
        "  UPDATE learner_players SET value = %4, answers = least(answers + 1, %5) WHERE player = g.player AND kind = ''"
        "   RETURNING value INTO ov;"
        "  UPDATE learner_players SET value = %6, answers = least(answers + 1, %5) WHERE player = g.player AND kind = k;"
        "  UPDATE learner_questions SET value = %7, answers = least(answers + 1, %5) WHERE question = q;"
        // the week's values of the player in every kind, as the last answer of the week left them
        "  INSERT INTO learner_weeks SELECT p.player, p.kind, date_trunc('week', g.ended::timestamptz)::date,"
        "   CASE WHEN p.kind = '' THEN p.value ELSE p.value + ov END, p.answers"
        "   FROM (SELECT player, kind, value, answers FROM learner_players WHERE player = g.player) p"
        "   ON CONFLICT (player, kind, week) DO UPDATE SET value = EXCLUDED.value, answers = EXCLUDED.answers;"
        "  RETURN NULL;"
        " END $f$")
                              .arg(trainingQuestions())
                              .arg(bounded.arg(QStringLiteral("start")))
                              .arg(bounded.arg(QStringLiteral("%1 * ln(effort / %2::double precision) + %3")
                                                   .arg(number(s.effortSlope), number(s.effortMiddle > 0 ? s.effortMiddle : 1),
                                                        number(s.effortShift))))
                              .arg(bounded.arg(QStringLiteral("ov + %1 * %2 * surprise")
                                                   .arg(stepSql(s.playerA, s.playerB, s.playerFloor, QStringLiteral("nv")),
                                                        number(s.overallShare))))
                              .arg(game::Learner::maxAnswers)
                              .arg(bounded.arg(QStringLiteral("kv + %1 * %2 * surprise")
                                                   .arg(stepSql(s.playerA, s.playerB, s.playerFloor, QStringLiteral("nk")),
                                                        number(s.kindShare))))
                              .arg(bounded.arg(QStringLiteral("dv - %1 * surprise")
                                                   .arg(stepSql(s.questionA, s.questionB, s.questionFloor, QStringLiteral("nq")))));
    const QString value = QStringLiteral("double precision NOT NULL CHECK (value BETWEEN -%1 AND %1)").arg(limit);
    const QString answers = QStringLiteral("integer NOT NULL CHECK (answers BETWEEN 0 AND %1)").arg(game::Learner::maxAnswers);
    return {
        // kind '' holds a player's overall ability, any other kind its own part
        QStringLiteral("CREATE TABLE IF NOT EXISTS results.learner_players (player text NOT NULL, kind text NOT NULL,"
                       " value %1, answers %2, PRIMARY KEY (player, kind))").arg(value, answers),
        QStringLiteral("CREATE TABLE IF NOT EXISTS results.learner_questions (question text PRIMARY KEY, value %1, answers %2)")
            .arg(value, answers),
        // each player's ability per kind (overall and part added; '' the overall one) by week, for the teachers' chart
        QStringLiteral("CREATE TABLE IF NOT EXISTS results.learner_weeks (player text NOT NULL, kind text NOT NULL, week date NOT NULL,"
                       " value double precision NOT NULL, answers %1, PRIMARY KEY (player, kind, week))").arg(answers),
        learn,
        QStringLiteral("REVOKE ALL ON FUNCTION results.learn_answer() FROM PUBLIC"),
        QStringLiteral("DROP TRIGGER IF EXISTS learn ON results.answers"),
        QStringLiteral("CREATE TRIGGER learn AFTER INSERT ON results.answers FOR EACH ROW EXECUTE FUNCTION results.learn_answer()"),
        // a question's difficulty is the class's to read; a player's values the teachers'
        QStringLiteral("GRANT SELECT ON results.learner_questions TO PUBLIC"),
        QStringLiteral("DO $d$ BEGIN IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'myslebor_teachers') THEN"
                       " GRANT SELECT ON results.learner_players, results.learner_weeks TO myslebor_teachers; END IF; END $d$"),
    };
}

namespace {

QHash<QString, game::Rating> ratings(const QList<QStringList> &rows)
{
    QHash<QString, game::Rating> out;
    for (const QStringList &r : rows) {
        bool okValue = false, okCount = false;
        const double value = r.value(1).toDouble(&okValue);
        const int answers = r.value(2).toInt(&okCount);
        if (okValue && okCount && std::isfinite(value))
            out.insert(r.value(0), {value, answers});
    }
    return out;
}

} // namespace

QHash<QString, game::Rating> serverQuestionRatings(const QString &connection)
{
    ServerSession s(connection);
    return ratings(s.run(QStringLiteral("SELECT question, value::text, answers::text FROM results.learner_questions")));
}

QHash<QString, game::Rating> serverPlayerRatings(const QString &connection, const QString &player)
{
    ServerSession s(connection);
    return ratings(s.run(QStringLiteral("SELECT kind, value::text, answers::text FROM results.learner_players WHERE player = $1"),
                         {player}));
}

} // namespace bank
