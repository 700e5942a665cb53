// SPDX-License-Identifier: GPL-3.0-or-later
#include "abilities.h"
#include "results.h"
#include "bank/files.h"
#include "game/names.h"
#include "game/training.h"

#include "toolkit/error.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

namespace record {

using toolkit::Error;

namespace {

// the model's tables; a file without them gains them when it is first opened for the model
const char *const kAbilitySchema[] = {
    // kind '' holds the player's overall ability, any other kind its own part
    "CREATE TABLE IF NOT EXISTS learner_players ("
    " player TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " value REAL NOT NULL,"
    " answers INTEGER NOT NULL,"
    " PRIMARY KEY (player, kind)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS learner_questions ("
    " question TEXT NOT NULL PRIMARY KEY,"
    " value REAL NOT NULL,"
    " answers INTEGER NOT NULL) WITHOUT ROWID",
};

Error failure(const ResultsFile &file, const QString &why)
{
    return Error(QStringLiteral("Файл результатов %1: %2").arg(QFileInfo(file.path()).fileName(), why));
}

Error sqlFailure(const ResultsFile &file, const QSqlError &e)
{
    return failure(file, bank::explainSqlError(e, file.path()));
}

// a stored value and count, or an error naming the row
game::Rating ratingOf(const ResultsFile &file, const QSqlQuery &q, int valueColumn, const QString &where)
{
    bool valueOk = false, countOk = false;
    const QVariant v = q.value(valueColumn);
    const double value = v.toDouble(&valueOk);
    const qlonglong answers = q.value(valueColumn + 1).toLongLong(&countOk);
    // stored text that only looks like a number is damage too
    if (v.typeId() == QMetaType::QString || !valueOk || !std::isfinite(value))
        throw failure(file, QStringLiteral("в таблице %1 не число (%2)").arg(where, v.toString()));
    if (!countOk || answers < 0)
        throw failure(file, QStringLiteral("в таблице %1 неверное число ответов (%2)").arg(where, q.value(valueColumn + 1).toString()));
    return {value, int(std::min<qlonglong>(answers, game::Learner::maxAnswers))};
}

} // namespace

ModelQuestion modelQuestion(const GameRecord &g, const AnswerRecord &a)
{
    if (g.level == game::trainingLevel && (a.kind == QLatin1String("choice") || a.kind == QLatin1String("typed"))) {
        // a task of another kind: its kind and step by the answer's number
        QString kind;
        int step = 0;
        if (!game::taskStepOf(a.number, &kind, &step))
            return {};
        return {game::taskStepQuestion(kind, step), kind, game::trainingKind(kind)->steps[step].effort};
    }
    if (g.level == game::trainingLevel) {
        const QList<game::TrainingStep> &steps = game::trainingSteps();
        if (g.difficulty < 1 || g.difficulty > steps.size())
            return {};
        const game::TrainingStep &s = steps[g.difficulty - 1];
        return {game::gridQuestion(s.grids, s.size, s.grade), game::gridKind(s.grids), s.effort};
    }
    if (a.kind == QLatin1String("other") || a.kind.isEmpty())
        return {};
    return {game::storedQuestion(g.level, a.number, a.fingerprint), a.kind, 0};
}

double modelScore(const AnswerRecord &a)
{
    switch (a.outcome) {
    case game::Outcome::Right:
        return game::answerScore(game::Result::Right, a.hints);
    case game::Outcome::Wrong:
        return game::answerScore(game::Result::Wrong);
    case game::Outcome::Skipped:
        return game::answerScore(game::Result::Skipped);
    case game::Outcome::TimedOut:
        return game::answerScore(game::Result::TimedOut);
    case game::Outcome::Unanswered:
        break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

QList<std::pair<double, bool>> learnFrom(game::Learner &learner, const GameRecord &g)
{
    QList<std::pair<double, bool>> out;
    for (const AnswerRecord &a : g.answers) {
        const ModelQuestion q = modelQuestion(g, a);
        const double score = modelScore(a);
        if (q.question.isEmpty() || std::isnan(score))
            continue;
        out << std::pair(learner.answered(g.player, q.kind, q.question, score, q.effort), a.outcome == game::Outcome::Right);
    }
    return out;
}

Abilities::Abilities(ResultsFile &file) : m_file(file)
{
    if (file.server())
        return;
    QSqlDatabase db = file.database();
    const QStringList tables = db.tables();
    if (tables.contains(QStringLiteral("learner_players")) && tables.contains(QStringLiteral("learner_questions")))
        return;
    QSqlQuery q(db);
    if (!db.transaction())
        throw sqlFailure(file, db.lastError());
    for (const char *sql : kAbilitySchema)
        if (!q.exec(QString::fromLatin1(sql))) {
            const QSqlError e = q.lastError();
            db.rollback();
            throw sqlFailure(file, e);
        }
    if (!m_file.commitOwn()) {
        const QSqlError e = db.lastError();
        db.rollback();
        throw sqlFailure(file, e);
    }
}

void Abilities::load(game::Learner &learner) const
{
    if (m_file.server())
        return;
    QSqlQuery q(m_file.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT player, kind, value, answers FROM learner_players ORDER BY player, kind")))
        throw sqlFailure(m_file, q.lastError());
    QHash<QString, QHash<QString, game::Rating>> players;
    while (q.next()) {
        const QString player = q.value(0).toString(), kind = q.value(1).toString();
        players[player].insert(kind, ratingOf(m_file, q, 2, QStringLiteral("learner_players у игрока «%1»").arg(player)));
    }
    if (q.lastError().isValid())
        throw sqlFailure(m_file, q.lastError());
    for (auto it = players.cbegin(); it != players.cend(); ++it)
        learner.setPlayerRatings(it.key(), it.value());
    if (!q.exec(QStringLiteral("SELECT question, value, answers FROM learner_questions")))
        throw sqlFailure(m_file, q.lastError());
    while (q.next())
        learner.setQuestion(q.value(0).toString(),
                            ratingOf(m_file, q, 1, QStringLiteral("learner_questions у вопроса «%1»").arg(q.value(0).toString())));
    if (q.lastError().isValid())
        throw sqlFailure(m_file, q.lastError());
}

void Abilities::save(const game::Learner &learner, const QString &player, const QStringList &questions)
{
    store(learner, {player}, questions);
}

void Abilities::saveAll(const game::Learner &learner)
{
    store(learner, learner.players(), learner.questions().keys());
}

void Abilities::learn(const GameRecord &g, int age)
{
    if (m_file.server())
        return;
    // a game with nothing to learn from (questions left open, kinds not known) changes nothing
    if (std::none_of(g.answers.cbegin(), g.answers.cend(),
                     [&g](const AnswerRecord &a) { return !modelQuestion(g, a).question.isEmpty() && !std::isnan(modelScore(a)); }))
        return;
    // read, learnt from and written in one write transaction: a second copy
    // of the program keeping a game meanwhile waits, and neither's lesson is lost
    QSqlDatabase db = m_file.database();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw sqlFailure(m_file, begin.lastError());
    try {
        game::Learner learner;
        load(learner);
        learner.startPlayer(g.player, age);
        learnFrom(learner, g);
        QStringList questions;
        for (const AnswerRecord &a : g.answers)
            questions << modelQuestion(g, a).question;
        write(learner, {g.player}, questions);
    } catch (const Error &) {
        db.rollback();
        throw;
    }
    if (!m_file.commitOwn()) {
        const QSqlError e = db.lastError();
        db.rollback();
        throw sqlFailure(m_file, e);
    }
}

void Abilities::store(const game::Learner &learner, const QStringList &players, const QStringList &questions)
{
    if (m_file.server())
        return;
    QSqlDatabase db = m_file.database();
    if (!db.transaction())
        throw sqlFailure(m_file, db.lastError());
    try {
        write(learner, players, questions);
    } catch (const Error &) {
        db.rollback();
        throw;
    }
    if (!m_file.commitOwn()) {
        const QSqlError e = db.lastError();
        db.rollback();
        throw sqlFailure(m_file, e);
    }
}

void Abilities::write(const game::Learner &learner, const QStringList &players, const QStringList &questions)
{
    QSqlQuery q(m_file.database());
    if (!q.prepare(QStringLiteral("INSERT OR REPLACE INTO learner_players (player, kind, value, answers) VALUES (?, ?, ?, ?)")))
        throw sqlFailure(m_file, q.lastError());
    for (const QString &player : players) {
        const QHash<QString, game::Rating> ratings = learner.playerRatings(player);
        for (auto it = ratings.cbegin(); it != ratings.cend(); ++it) {
            q.addBindValue(player);
            q.addBindValue(it.key().isNull() ? QStringLiteral("") : it.key());
            q.addBindValue(it.value().value);
            q.addBindValue(it.value().answers);
            if (!q.exec())
                throw sqlFailure(m_file, q.lastError());
        }
    }
    if (!q.prepare(QStringLiteral("INSERT OR REPLACE INTO learner_questions (question, value, answers) VALUES (?, ?, ?)")))
        throw sqlFailure(m_file, q.lastError());
    for (const QString &question : questions) {
        if (!learner.knowsQuestion(question))
            continue;
        const game::Rating r = learner.questions().value(question);
        q.addBindValue(question);
        q.addBindValue(r.value);
        q.addBindValue(r.answers);
        if (!q.exec())
            throw sqlFailure(m_file, q.lastError());
    }
}

} // namespace record
