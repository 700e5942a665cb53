// SPDX-License-Identifier: GPL-3.0-or-later
#include "abilities.h"
#include "results.h"
#include "bank/files.h"
#include "game/names.h"
#include "game/question.h"
#include "game/training.h"

#include "toolkit/error.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSet>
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
    // each player's ability per kind (the overall one and the kind's part
    // added; kind '' the overall one) as the last game of each week left it
    "CREATE TABLE IF NOT EXISTS learner_weeks ("
    " player TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " week TEXT NOT NULL,"
    " value REAL NOT NULL,"
    " answers INTEGER NOT NULL,"
    " PRIMARY KEY (player, kind, week)) WITHOUT ROWID",
};
// Must name the same tables as kAbilitySchema: hasModel goes by this list to tell whether the
// schema still has to be run.
const char *const kAbilityTables[] = {"learner_players", "learner_questions", "learner_weeks"};

// whether the file holds every table of the model
bool hasModel(const ResultsFile &file)
{
    // A server's results are judged by serverModel instead. A file with only some of the tables
    // counts as having no model, so the readers return nothing and the Abilities constructor adds
    // the rest.
    if (file.server())
        return false;
    const QStringList tables = file.database().tables();
    return std::all_of(std::begin(kAbilityTables), std::end(kAbilityTables),
                       [&](const char *t) { return tables.contains(QLatin1String(t)); });
}

Error failure(const ResultsFile &file, const QString &why)
{
    // Only the file's name goes into the message, not its whole path.
    return Error(QStringLiteral("Файл результатов %1: %2").arg(QFileInfo(file.path()).fileName(), why));
}

Error sqlFailure(const ResultsFile &file, const QSqlError &e)
{
    return failure(file, bank::explainSqlError(e, file.path()));
}

// a stored value and count, or an error naming the row
game::Rating ratingOf(const ResultsFile &file, const QSqlQuery &q, int valueColumn, const QString &where)
{
    // The count of answers is read from the column right after valueColumn, so each SELECT that
    // feeds this must list value and answers side by side.
    bool valueOk = false, countOk = false;
    const QVariant v = q.value(valueColumn);
    const double value = v.toDouble(&valueOk);
    const qlonglong answers = q.value(valueColumn + 1).toLongLong(&countOk);
    // stored text that only looks like a number is damage too
    if (v.typeId() == QMetaType::QString || !valueOk || !std::isfinite(value))
        throw failure(file, QStringLiteral("в таблице %1 не число (%2)").arg(where, v.toString()));
    if (!countOk || answers < 0)
        throw failure(file, QStringLiteral("в таблице %1 неверное число ответов (%2)").arg(where, q.value(valueColumn + 1).toString()));
    // The count is capped while still 64 bits wide, so a huge stored number cannot overflow the
    // int.
    return {value, int(std::min<qlonglong>(answers, game::Learner::maxAnswers))};
}

// whether the results are the classroom server's, with the model's tables
// (a server upgraded for them) that this login may read (a teacher's)
bool serverModel(const ResultsFile &file)
{
    if (!file.server() || !file.mayReadAll())
        return false;
    // to_regclass yields null for a relation that does not exist instead of failing. A query that
    // fails or returns no row counts as no model, so callers show nothing rather than an error.
    QSqlQuery q(file.database());
    return q.exec(QStringLiteral("SELECT to_regclass('results.learner_weeks') IS NOT NULL"
                                 " AND has_table_privilege('results.learner_players', 'SELECT')"
                                 " AND has_table_privilege('results.learner_weeks', 'SELECT')"))
        && q.next() && q.value(0).toBool();
}

} // namespace

QDate weekOf(const QDateTime &when)
{
    // Qt numbers the days from Monday as 1 to Sunday as 7, so a Thursday moves back 3 days and a
    // Sunday 6. The day is taken in local time, so a game near midnight belongs to the week the
    // player's clock showed. An invalid time gives an invalid date.
    const QDate day = when.toLocalTime().date();
    return day.isValid() ? day.addDays(1 - day.dayOfWeek()) : QDate();
}

bool KindAbility::belowClass() const
{
    // The mean includes this player's own value when the first test holds. With a class mean of
    // 0.4 the limit is -0.1: a value of -0.2 is below the class, and 0 is not.
    return answers >= kClassAnswers && classPlayers >= 3 && value < classMean - kBelowClass;
}

// Works in two passes: the first reads the rows and sums up the values per kind, the second puts
// the finished mean into each row, since no mean is known until the last row is in. The join
// leaves out a player who has no overall row.
QList<KindAbility> kindAbilities(const ResultsFile &file)
{
    QList<KindAbility> out;
    if (!hasModel(file) && !serverModel(file))
        return out;
    QSqlQuery q(file.database());
    q.setForwardOnly(true);
    // each player's ability in each kind: the overall row and the kind's part added
    if (!q.exec(QStringLiteral("SELECT k.player, k.kind, o.value + k.value, k.answers FROM learner_players k"
                               " JOIN learner_players o ON o.player = k.player AND o.kind = ''"
                               " WHERE k.kind <> '' ORDER BY k.player, k.kind")))
        throw sqlFailure(file, q.lastError());
    QHash<QString, std::pair<double, int>> sums; // by kind, of the players measured in it
    while (q.next()) {
        KindAbility a;
        a.player = q.value(0).toString();
        a.kind = q.value(1).toString();
        a.value = q.value(2).toDouble();
        a.answers = q.value(3).toInt();
        // One value that is not finite would spoil the mean of its whole kind, so the row is
        // dropped before it reaches the sums.
        if (!std::isfinite(a.value))
            continue;
        // Players with fewer answers are still listed but do not move the mean. Values of 0.2, 0.6
        // and -0.5 with 8, 5 and 2 answers give a mean of 0.4 over two players.
        if (a.answers >= kClassAnswers) {
            sums[a.kind].first += a.value;
            ++sums[a.kind].second;
        }
        out << a;
    }
    // next() returns false both at the end and on a failure, so only lastError tells a full list
    // from one cut short.
    if (q.lastError().isValid())
        throw sqlFailure(file, q.lastError());
    for (KindAbility &a : out) {
        // value() gives a zero pair for a kind where nobody has enough answers; the test of the
        // count then avoids dividing by zero.
        const auto s = sums.value(a.kind);
        a.classPlayers = s.second;
        a.classMean = s.second ? s.first / s.second : 0;
    }
    return out;
}

QList<WeekAbility> weeklyAbilities(const ResultsFile &file, const QString &player)
{
    QList<WeekAbility> out;
    if (!hasModel(file) && !serverModel(file))
        return out;
    QSqlQuery q(file.database());
    q.setForwardOnly(true);
    // Only a null name asks for the class; an empty but non-null one is looked up as a player.
    // Both queries return the same four columns in the same order, so one loop reads either. The
    // class's mean gives each player equal weight, however many answers they gave, while the
    // answers are added up.
    const bool one = !player.isNull();
    if (!q.prepare(one ? QStringLiteral("SELECT kind, week, value, answers FROM learner_weeks WHERE player = ? AND kind <> ''"
                                        " ORDER BY week, kind")
                       : QStringLiteral("SELECT kind, week, AVG(value), SUM(answers) FROM learner_weeks WHERE kind <> ''"
                                        " GROUP BY kind, week ORDER BY week, kind")))
        throw sqlFailure(file, q.lastError());
    if (one)
        q.addBindValue(player);
    if (!q.exec())
        throw sqlFailure(file, q.lastError());
    while (q.next()) {
        // The count is clamped because a sum over the class may exceed what the model allows for
        // one rating.
        WeekAbility w{q.value(0).toString(), QDate::fromString(q.value(1).toString(), Qt::ISODate), q.value(2).toDouble(),
                      int(std::clamp<qlonglong>(q.value(3).toLongLong(), 0, game::Learner::maxAnswers))};
        // A week that is not an ISO date, or a value that is not finite, is passed over without an
        // error, unlike in ratingOf, which throws.
        if (w.week.isValid() && std::isfinite(w.value))
            out << w;
    }
    if (q.lastError().isValid())
        throw sqlFailure(file, q.lastError());
    return out;
}

// Questions the model has no row for are absent from the result, so a caller must not expect an
// entry for each one asked. A damaged row among those asked for raises an Error.
QHash<QString, game::Rating> questionRatings(const ResultsFile &file, const QStringList &questions)
{
    QHash<QString, game::Rating> out;
    if (questions.isEmpty())
        return out;
    if (serverModel(file)) {
        // the server's, read once: the questions of the class
        const QSet<QString> wanted(questions.begin(), questions.end());
        QSqlQuery all(file.database());
        all.setForwardOnly(true);
        if (!all.exec(QStringLiteral("SELECT question, value, answers FROM learner_questions")))
            throw sqlFailure(file, all.lastError());
        while (all.next())
            if (wanted.contains(all.value(0).toString()))
                out.insert(all.value(0).toString(), ratingOf(file, all, 1, QStringLiteral("learner_questions у вопроса «%1»").arg(all.value(0).toString())));
        return out;
    }
    if (!hasModel(file))
        return out;
    // Prepared once and run per question; each exec starts the binding over, so one addBindValue
    // fills the single placeholder again.
    QSqlQuery q(file.database());
    if (!q.prepare(QStringLiteral("SELECT value, answers FROM learner_questions WHERE question = ?")))
        throw sqlFailure(file, q.lastError());
    for (const QString &question : questions) {
        q.addBindValue(question);
        if (!q.exec())
            throw sqlFailure(file, q.lastError());
        if (q.next())
            out.insert(question, ratingOf(file, q, 0, QStringLiteral("learner_questions у вопроса «%1»").arg(question)));
    }
    return out;
}

// Three cases, tried in order: a training task answered by choice or typing is found by its answer
// number, other training by the game's difficulty, and a stored question by level, number and
// fingerprint. The first test must precede the second, which would take any training answer for a
// grid puzzle. Callers recognise an answer to leave out by the empty question.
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
        // Difficulty counts from 1 while the list counts from 0: difficulty 1 reads steps[0], and
        // 0 or a number past the end gives no question.
        if (g.difficulty < 1 || g.difficulty > steps.size())
            return {};
        const game::TrainingStep &s = steps[g.difficulty - 1];
        return {game::gridQuestion(s.grids, s.size, s.grade), game::gridKind(s.grids), s.effort};
    }
    if (a.kind == QLatin1String("other") || a.kind.isEmpty())
        return {};
    // by its text's part, as before the content was fingerprinted: what was learned of it stays its own
    return {game::storedQuestion(g.level, a.number, game::fingerprintOfText(a.fingerprint)), a.kind, 0};
}

double modelScore(const AnswerRecord &a)
{
    // The switch has no default and leaves the unanswered case to fall out to the value that is
    // not a number. Test the result with std::isnan, as a comparison with it using == is false.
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

// Changes the learner as it goes, answer by answer, so the order of g.answers matters. Answers
// without a question or a score add no pair, so the result may be shorter than g.answers and its
// positions need not match.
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
    // Leaving here spares a file that already has its tables a write transaction on each opening.
    if (hasModel(file))
        return;
    QSqlQuery q(db);
    if (!db.transaction())
        throw sqlFailure(file, db.lastError());
    for (const char *sql : kAbilitySchema)
        if (!q.exec(QString::fromLatin1(sql))) {
            // The error is copied before the rollback, which is a database operation of its own
            // and may replace it.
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

// Reads all players into a map first, so that each player's ratings reach the learner together in
// one setPlayerRatings call. An Error on a damaged row may leave the learner partly filled; learn
// therefore loads into a local one and drops it on failure.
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

// The sequence is fixed: load what is stored, give the player a start by age, learn from the
// answers, write the player and questions, then note the week. The learner is built afresh for
// each game, so nothing learnt lives outside the file.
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
    // A plain BEGIN in SQLite takes the write lock only at the first write, which here comes after
    // load. IMMEDIATE takes it before the reading starts, so the values read cannot change until
    // the commit.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw sqlFailure(m_file, begin.lastError());
    try {
        game::Learner learner;
        load(learner);
        learner.startPlayer(g.player, age);
        learnFrom(learner, g);
        QStringList questions;
        // May collect empty or repeated questions. write skips those the learner does not know,
        // and a repeat just replaces the row with the same values.
        for (const AnswerRecord &a : g.answers)
            questions << modelQuestion(g, a).question;
        write(learner, {g.player}, questions);
        noteWeek(learner, g.player, g.ended);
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

// Runs inside the caller's transaction. The row's key is player, kind and week, so a later game of
// the same week replaces the values and the week keeps those of the game recorded last.
void Abilities::noteWeek(const game::Learner &learner, const QString &player, const QDateTime &ended)
{
    QSqlQuery q(m_file.database());
    if (!q.prepare(QStringLiteral("INSERT OR REPLACE INTO learner_weeks (player, kind, week, value, answers) VALUES (?, ?, ?, ?, ?)")))
        throw sqlFailure(m_file, q.lastError());
    const QString week = weekOf(ended).toString(Qt::ISODate);
    // The literal "" is empty but not null. Qt binds a null string as SQL NULL, which the NOT NULL
    // column would refuse.
    for (const QString &kind : QStringList{QStringLiteral("")} + learner.kinds(player)) {
        q.addBindValue(player);
        q.addBindValue(kind);
        q.addBindValue(week);
        q.addBindValue(kind.isEmpty() ? learner.ability(player) : learner.ability(player, kind));
        q.addBindValue(kind.isEmpty() ? learner.answers(player) : learner.answers(player, kind));
        if (!q.exec())
            throw sqlFailure(m_file, q.lastError());
    }
}

// Wraps write in a transaction of its own, so it must not be called with one already open; learn,
// which has opened its own, calls write directly.
void Abilities::store(const game::Learner &learner, const QStringList &players, const QStringList &questions)
{
    if (m_file.server())
        return;
    QSqlDatabase db = m_file.database();
    if (!db.transaction())
        throw sqlFailure(m_file, db.lastError());
    try {
        // An Error from any row undoes the rows written before it and then goes on to the caller
        // unchanged.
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

// Replaces whole rows and deletes none: players and questions not passed in keep what the file
// has. It neither commits nor rolls back, leaving both to store or learn.
void Abilities::write(const game::Learner &learner, const QStringList &players, const QStringList &questions)
{
    QSqlQuery q(m_file.database());
    if (!q.prepare(QStringLiteral("INSERT OR REPLACE INTO learner_players (player, kind, value, answers) VALUES (?, ?, ?, ?)")))
        throw sqlFailure(m_file, q.lastError());
    for (const QString &player : players) {
        const QHash<QString, game::Rating> ratings = learner.playerRatings(player);
        for (auto it = ratings.cbegin(); it != ratings.cend(); ++it) {
            q.addBindValue(player);
            // The overall ability may come with a null key, which would be bound as NULL, so it is
            // turned into the empty text that the queries compare with.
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
        // Without this, value() would return a default rating for an unknown question, and that
        // would be stored as if it had been learnt.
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
