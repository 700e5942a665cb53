// SPDX-License-Identifier: GPL-3.0-or-later
// The measure of each child and question on the classroom server: learned
// there from every answer any computer sends, by the same rule as a
// computer's own model; no login writes its values by hand.
#include "support/serverfixture.h"

#include "bank/serverbank.h"
#include "bank/serverlearner.h"
#include "game/learner.h"
#include "game/names.h"
#include "game/training.h"
#include "record/abilities.h"
#include "record/recorder.h"
#include "record/results.h"
#include "toolkit/error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// one statement as a login; false with the server's error
bool sqlAs(const TestDatabase &server, const QString &login, const QString &sql, QString *error)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("as-login"));
        db.setConnectOptions(server.connectionAs(login));
        ok = db.open();
        QSqlQuery q(db);
        if (ok)
            ok = q.exec(sql);
        *error = ok ? QString() : (q.lastError().isValid() ? q.lastError().text() : db.lastError().text());
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("as-login"));
    return ok;
}

record::AnswerRecord answer(int number, const QString &fingerprint, const QString &kind, game::Outcome o, int hints = 0)
{
    return {number, fingerprint, kind, o, 20, hints, QString()};
}

record::GameRecord played(const QString &id, const QString &player, int level, int difficulty, const QList<record::AnswerRecord> &answers)
{
    record::GameRecord g;
    g.id = id;
    g.started = QDateTime::currentDateTime().addSecs(-600);
    g.ended = g.started.addSecs(120);
    g.player = player;
    g.computer = QStringLiteral("к");
    g.level = level;
    g.difficulty = difficulty;
    g.asked = int(answers.size());
    for (const record::AnswerRecord &a : answers) {
        g.right += a.outcome == game::Outcome::Right;
        g.wrong += a.outcome == game::Outcome::Wrong;
        g.skipped += a.outcome == game::Outcome::Skipped;
        g.timedOut += a.outcome == game::Outcome::TimedOut;
    }
    g.seconds = 100;
    g.answers = answers;
    return g;
}

} // namespace

class TstServerLearner : public QObject {
    Q_OBJECT
private slots:
    void everyChildTeachesTheServer();
    void noLoginWritesTheValues();
    void olderServersGainTheTables();
};

// Two computers, three children: the server's values are those a model
// learning every answer in the order stored would have, a question answered
// on both computers counted from both; a game sent again teaches nothing more.
void TstServerLearner::everyChildTeachesTheServer()
{
    TestDatabase server;
    for (const QString &login : {QStringLiteral("pupil31"), QStringLiteral("pupil32")}) {
        const QString problem = pupilLogin(server, login);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    const QString shared = QStringLiteral("a1b2c3d4e5f6");
    const int taskNumber = game::taskStepNumber(game::trainingKinds().first().id, 1);
    QList<record::GameRecord> first{
        played(QStringLiteral("a1"), QStringLiteral("Оля"), 2, 0,
             {answer(4, shared, QStringLiteral("grid"), game::Outcome::Right), answer(5, QStringLiteral("ffff"), QStringLiteral("grid"), game::Outcome::Wrong),
              answer(6, QStringLiteral("eeee"), QStringLiteral("grid"), game::Outcome::Unanswered)}),
        played(QStringLiteral("a2"), QStringLiteral("Оля"), game::trainingLevel, 7, {answer(1, QStringLiteral("x"), QStringLiteral("grids"), game::Outcome::Right, 2)}),
        played(QStringLiteral("a3"), QStringLiteral("Оля"), game::trainingLevel, 7, {answer(taskNumber, QStringLiteral("y"), QStringLiteral("choice"), game::Outcome::TimedOut)}),
    };
    QList<record::GameRecord> second{
        played(QStringLiteral("b1"), QStringLiteral("Петя"), 2, 0,
             {answer(4, shared, QStringLiteral("grid"), game::Outcome::Wrong), answer(4, shared, QStringLiteral("grid"), game::Outcome::Skipped)}),
        played(QStringLiteral("b2"), QStringLiteral("Маша"), 1, 0,
             {answer(1, QStringLiteral("dddd"), QStringLiteral("choice"), game::Outcome::Right, 1), answer(2, QStringLiteral("cccc"), QStringLiteral("other"), game::Outcome::Right)}),
    };
    QTemporaryDir dir;
    record::ResultsFile one(dir.filePath(QStringLiteral("one.sqlite"))), two(dir.filePath(QStringLiteral("two.sqlite")));
    one.record(first);
    two.record(second);
    QCOMPARE(one.sendPending(server.connectionAs(QStringLiteral("pupil31"))), 3);
    QCOMPARE(two.sendPending(server.connectionAs(QStringLiteral("pupil32"))), 2);
    // the model of this computer learning the same games in the same order
    game::Learner expected;
    for (const record::GameRecord &g : first + second)
        record::learnFrom(expected, g);
    const QHash<QString, game::Rating> questions = bank::serverQuestionRatings(server.connectionAs(QStringLiteral("pupil31")));
    QCOMPARE(QSet<QString>(questions.keyBegin(), questions.keyEnd()),
             QSet<QString>(expected.questions().keyBegin(), expected.questions().keyEnd()));
    for (auto it = expected.questions().cbegin(); it != expected.questions().cend(); ++it) {
        QCOMPARE(questions.value(it.key()).answers, it.value().answers);
        QVERIFY2(std::abs(questions.value(it.key()).value - it.value().value) < 1e-9, qPrintable(it.key()));
    }
    // the shared question from both computers
    QCOMPARE(questions.value(game::storedQuestion(2, 4, shared)).answers, 3);
    for (const QString &player : {QStringLiteral("Оля"), QStringLiteral("Петя"), QStringLiteral("Маша")}) {
        const QHash<QString, game::Rating> values = bank::serverPlayerRatings(server.connection(), player);
        const QHash<QString, game::Rating> local = expected.playerRatings(player);
        QCOMPARE(values.size(), local.size());
        for (auto it = local.cbegin(); it != local.cend(); ++it) {
            const game::Rating got = values.value(it.key().isNull() ? QStringLiteral("") : it.key());
            QCOMPARE(got.answers, it.value().answers);
            QVERIFY2(std::abs(got.value - it.value().value) < 1e-9, qPrintable(player + QLatin1Char(' ') + it.key()));
        }
    }
    // the teacher's views of the server: each child's ability per kind, by week
    {
        const auto teacher = record::ResultsFile::onServer(server.connection());
        const QList<record::KindAbility> kinds = record::kindAbilities(*teacher);
        int rows = 0;
        for (const record::KindAbility &k : kinds) {
            QVERIFY2(std::abs(k.value - expected.ability(k.player, k.kind)) < 1e-9, qPrintable(k.player + QLatin1Char(' ') + k.kind));
            QCOMPARE(k.answers, expected.answers(k.player, k.kind));
            ++rows;
        }
        int local = 0;
        for (const QString &p : expected.players())
            local += int(expected.kinds(p).size());
        QCOMPARE(rows, local);
        const QList<record::WeekAbility> weeks = record::weeklyAbilities(*teacher, QStringLiteral("Оля"));
        QCOMPARE(weeks.size(), int(expected.kinds(QStringLiteral("Оля")).size())); // one week, each kind
        for (const record::WeekAbility &w : weeks) {
            QCOMPARE(w.week, record::weekOf(first.first().ended));
            QVERIFY(std::abs(w.value - expected.ability(QStringLiteral("Оля"), w.kind)) < 1e-9);
        }
        const QString key = game::storedQuestion(2, 4, shared);
        QCOMPARE(record::questionRatings(*teacher, {key}).value(key).answers, 3);
        // a pupil's login sees none of it
        const auto pupil = record::ResultsFile::onServer(server.connectionAs(QStringLiteral("pupil31")));
        QVERIFY(record::kindAbilities(*pupil).isEmpty());
        QVERIFY(record::weeklyAbilities(*pupil, QStringLiteral("Оля")).isEmpty());
    }
    // sent again (as after a crash before the mark): stored once, learned once
    QVERIFY(QSqlQuery(one.database()).exec(QStringLiteral("UPDATE games SET sent = 0")));
    QCOMPARE(one.sendPending(server.connectionAs(QStringLiteral("pupil31"))), 3);
    QCOMPARE(bank::serverQuestionRatings(server.connection()), questions);
    // another computer's model of the class: its own values, the server's difficulties
    QTemporaryDir folder;
    writeServerConf(folder.path() + QLatin1Char('/'), server.connectionAs(QStringLiteral("pupil32")));
    const record::Recorder recorder(two.path(), folder.path() + QLatin1Char('/'));
    const QString olyas = game::storedQuestion(2, 5, QStringLiteral("ffff"));
    QVERIFY(!recorder.learner().knowsQuestion(olyas)); // never answered on this computer
    QCOMPARE(recorder.learner(true).questions().value(olyas), questions.value(olyas));
    // the server away: this computer's own
    writeServerConf(folder.path() + QLatin1Char('/'), QStringLiteral("host=/nonexistent port=1 connect_timeout=2"));
    QVERIFY(!recorder.learner(true).knowsQuestion(olyas));
    // a pupil reads the questions' difficulties, not the children's values
    QVERIFY_THROWS_EXCEPTION(toolkit::Error, bank::serverPlayerRatings(server.connectionAs(QStringLiteral("pupil32")), QStringLiteral("Оля")));
}

// The values change only through the answers record_answers checks: a pupil
// cannot write them, and an answer out of range teaches nothing.
void TstServerLearner::noLoginWritesTheValues()
{
    TestDatabase server;
    const QString problem = pupilLogin(server, QStringLiteral("pupil33"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QString error;
    QVERIFY2(sqlAs(server, QStringLiteral("pupil33"),
                   QStringLiteral("SELECT results.record_game('мой', to_char(now() - interval '5 minutes', 'YYYY-MM-DD\"T\"HH24:MI'),"
                                  " to_char(now(), 'YYYY-MM-DD\"T\"HH24:MI'), 'Оля', 'к', 1, 0, 3, 0, 0, 0, 0, 0, 60, 'all', 0)"),
                   &error),
             qPrintable(error));
    const QStringList refused{
        QStringLiteral("INSERT INTO results.learner_questions VALUES ('L1 1 ab', -10, 1000000)"),
        QStringLiteral("UPDATE results.learner_questions SET value = 10"),
        QStringLiteral("INSERT INTO results.learner_players VALUES ('Оля', '', 10, 1)"),
        QStringLiteral("SELECT * FROM results.learner_players"),
        QStringLiteral("SELECT results.learn_answer()"),
        // absurd answers: refused whole by the function that stores them
        QStringLiteral(R"(SELECT results.record_answers('мой', '[{"number":1,"fingerprint":"ab","kind":"choice","outcome":"right","seconds":5,"hints":-40,"given":""}]'))"),
        QStringLiteral(R"(SELECT results.record_answers('мой', '[{"number":-1,"fingerprint":"ab","kind":"choice","outcome":"right","seconds":5,"hints":0,"given":""}]'))"),
        QStringLiteral(R"(SELECT results.record_answers('мой', '[{"number":1,"fingerprint":"ab","kind":"choice","outcome":"great","seconds":5,"hints":0,"given":""}]'))"),
        QStringLiteral(R"(SELECT results.record_answers('мой', '[{"number":1,"fingerprint":"","kind":"choice","outcome":"right","seconds":5,"hints":0,"given":""}]'))"),
    };
    for (const QString &sql : refused)
        QVERIFY2(!sqlAs(server, QStringLiteral("pupil33"), sql, &error), qPrintable(sql));
    QVERIFY(bank::serverQuestionRatings(server.connection()).isEmpty());
    // a right answer with many hints still counts a quarter: the question gets easier, within the scale
    QVERIFY2(sqlAs(server, QStringLiteral("pupil33"),
                   QStringLiteral(R"(SELECT results.record_answers('мой', '[{"number":1,"fingerprint":"ab","kind":"choice","outcome":"right","seconds":5,"hints":99999,"given":""}]'))"),
                   &error),
             qPrintable(error));
    const QHash<QString, game::Rating> q = bank::serverQuestionRatings(server.connection());
    QCOMPARE(q.size(), 1);
    game::Learner l;
    l.answered(QStringLiteral("Оля"), QStringLiteral("choice"), game::storedQuestion(1, 1, QStringLiteral("ab")), game::answerScore(game::Result::Right, 99999));
    QVERIFY(std::abs(q.value(game::storedQuestion(1, 1, QStringLiteral("ab"))).value - l.difficulty(game::storedQuestion(1, 1, QStringLiteral("ab")))) < 1e-9);
}

// A server made before the model gains its tables and trigger with
// upgrade-server, and keeps every game.
void TstServerLearner::olderServersGainTheTables()
{
    TestDatabase server;
    QVERIFY(server.sql(QStringLiteral("DROP TRIGGER learn ON results.answers")));
    QVERIFY(server.sql(QStringLiteral("DROP FUNCTION results.learn_answer()")));
    QVERIFY(server.sql(QStringLiteral("DROP TABLE results.learner_players, results.learner_questions")));
    QTemporaryDir dir;
    record::ResultsFile file(dir.filePath(QStringLiteral("r.sqlite")));
    file.record(played(QStringLiteral("old1"), QStringLiteral("Оля"), 1, 0, {answer(1, QStringLiteral("ab"), QStringLiteral("choice"), game::Outcome::Right)}));
    QCOMPARE(file.sendPending(server.connection()), 1); // the older server takes games as before
    QVERIFY_THROWS_EXCEPTION(toolkit::Error, bank::serverQuestionRatings(server.connection()));
    bank::upgradeServer(server.connection());
    QVERIFY(bank::serverQuestionRatings(server.connection()).isEmpty()); // games before the upgrade are not replayed
    file.record(played(QStringLiteral("new1"), QStringLiteral("Оля"), 1, 0, {answer(1, QStringLiteral("ab"), QStringLiteral("choice"), game::Outcome::Right)}));
    QCOMPARE(file.sendPending(server.connection()), 1);
    QCOMPARE(bank::serverQuestionRatings(server.connection()).value(game::storedQuestion(1, 1, QStringLiteral("ab"))).answers, 1);
    const auto teacher = record::ResultsFile::onServer(server.connection());
    QCOMPARE(teacher->games({}, true).size(), 2);
    // upgraded again: nothing changes
    bank::upgradeServer(server.connection());
    QCOMPARE(bank::serverQuestionRatings(server.connection()).value(game::storedQuestion(1, 1, QStringLiteral("ab"))).answers, 1);
}

QTEST_MAIN(TstServerLearner)
#include "tst_serverlearner.moc"
