// SPDX-License-Identifier: GPL-3.0-or-later
// The measure of each child and question in results.sqlite: files of every
// earlier version gain its tables and keep their games; what is kept is read
// back as it was; a damaged value is refused with a message naming it.
#include "record/abilities.h"
#include "record/recorder.h"
#include "record/results.h"

#include "game/names.h"
#include "game/training.h"

#include "toolkit/error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TstAbilities : public QObject {
    Q_OBJECT
private slots:
    void olderFilesGainTheTablesAndKeepEveryGame_data();
    void olderFilesGainTheTablesAndKeepEveryGame();
    void keptValuesReadBack();
    void damagedValuesAreRefused_data();
    void damagedValuesAreRefused();
    void recordedGamesTeachTheModel_data();
    void recordedGamesTeachTheModel();
    void aNewPlayerStartsFromTheirAge();
    void belowTheClass_data();
    void belowTheClass();
    void weeksKeptAndTheClassCompared();
    void filesWithTheFirstTablesGainTheWeeks();
};

namespace {

// runs the statements on the file at path, outside the program's own code
void runSql(const QString &path, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql + QLatin1Char(' ') + q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

record::GameRecord aGame(const QString &id, const QString &player, int level, int score)
{
    record::GameRecord g;
    g.id = id;
    g.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    g.ended = g.started.addSecs(300);
    g.player = player;
    g.computer = QStringLiteral("к");
    g.level = level;
    g.asked = 2;
    g.right = 1;
    g.wrong = 1;
    g.score = score;
    g.seconds = 300;
    record::AnswerRecord a;
    a.number = 4;
    a.fingerprint = QStringLiteral("abc");
    a.kind = QStringLiteral("choice");
    a.outcome = game::Outcome::Right;
    a.seconds = 20;
    g.answers << a;
    a.number = 7;
    a.outcome = game::Outcome::Wrong;
    g.answers << a;
    return g;
}

const char *const kVersion1Games =
    "CREATE TABLE games (id TEXT NOT NULL UNIQUE, started TEXT NOT NULL, ended TEXT NOT NULL, player TEXT NOT NULL,"
    " computer TEXT NOT NULL, level INTEGER NOT NULL, difficulty INTEGER NOT NULL, asked INTEGER NOT NULL,"
    " right_answers INTEGER NOT NULL, wrong_answers INTEGER NOT NULL, skipped INTEGER NOT NULL, timed_out INTEGER NOT NULL,"
    " score INTEGER NOT NULL, seconds INTEGER NOT NULL, ending TEXT NOT NULL, sent INTEGER NOT NULL DEFAULT 0)";
const char *const kVersion1Daily = "CREATE TABLE daily (player TEXT NOT NULL, level INTEGER NOT NULL, day TEXT NOT NULL,"
                                   " games INTEGER NOT NULL, total INTEGER NOT NULL, PRIMARY KEY (player, level, day)) WITHOUT ROWID";

} // namespace

// A file of the first version (no hints, no answers), and one of today's
// with games and answers: the model's tables added, every game and answer
// kept, and new games still stored.
void TstAbilities::olderFilesGainTheTablesAndKeepEveryGame_data()
{
    QTest::addColumn<bool>("first");
    QTest::newRow("the first version") << true;
    QTest::newRow("with answers") << false;
}

void TstAbilities::olderFilesGainTheTablesAndKeepEveryGame()
{
    QFETCH(bool, first);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    QList<record::GameRecord> before;
    if (first) {
        runSql(path, {QString::fromLatin1(kVersion1Games), QString::fromLatin1(kVersion1Daily),
                      QStringLiteral("INSERT INTO games VALUES ('old', '2026-11-01T10:00:00+03:00', '2026-11-01T10:05:00+03:00', 'Оля', 'к',"
                                     " 2, 0, 3, 2, 1, 0, 0, 20, 300, 'all', 0)"),
                      QStringLiteral("INSERT INTO games VALUES ('older', '2026-10-01T10:00:00+03:00', '2026-10-01T10:05:00+03:00', 'Петя', 'к',"
                                     " 1, 1, 3, 1, 2, 0, 0, 10, 300, 'time', 1)"),
                      QStringLiteral("PRAGMA user_version = 1")});
    } else {
        record::ResultsFile file(path);
        file.record({aGame(QStringLiteral("a"), QStringLiteral("Оля"), 1, 10), aGame(QStringLiteral("b"), QStringLiteral("Петя"), 2, 30)});
    }
    {
        record::ResultsFile file(path);
        before = file.games({}, true);
    }
    QCOMPARE(before.size(), 2);
    record::ResultsFile file(path);
    record::Abilities abilities(file);
    const QStringList tables = file.database().tables();
    QVERIFY(tables.contains(QStringLiteral("learner_players")));
    QVERIFY(tables.contains(QStringLiteral("learner_questions")));
    QCOMPARE(file.games({}, true), before);
    // the model starts empty, is kept, and games go on being stored beside it
    game::Learner l;
    abilities.load(l);
    QVERIFY(l.players().isEmpty());
    l.answered(QStringLiteral("Оля"), QStringLiteral("choice"), game::storedQuestion(1, 4, QStringLiteral("abc")), 1, 5);
    abilities.save(l, QStringLiteral("Оля"), {game::storedQuestion(1, 4, QStringLiteral("abc"))});
    file.record(aGame(QStringLiteral("new"), QStringLiteral("Оля"), 3, 5));
    QCOMPARE(file.count(), 3);
    // opened again: nothing to add, nothing lost
    record::Abilities again(file);
    game::Learner read;
    again.load(read);
    QCOMPARE(read.playerRatings(QStringLiteral("Оля")), l.playerRatings(QStringLiteral("Оля")));
    QCOMPARE(file.games({}, true).mid(1), before);
}

// A class's values kept and read back into another model: the same
// abilities, kinds, counts and difficulties; saving one player leaves the
// others as they were.
void TstAbilities::keptValuesReadBack()
{
    QTemporaryDir dir;
    record::ResultsFile file(dir.filePath(QStringLiteral("results.sqlite")));
    record::Abilities abilities(file);
    game::Learner l;
    l.startPlayer(QStringLiteral("Оля"), 8);
    l.startPlayer(QStringLiteral("Петя"), 12);
    const QStringList questions{game::gridQuestion(1, 4, puzzle::Grade::Easy), game::gridQuestion(2, 5, puzzle::Grade::Hard),
                                game::generatedQuestion(QStringLiteral("sequence"), {{QStringLiteral("step"), 3}}, puzzle::Grade::Medium)};
    const QStringList kinds{game::kOneGrid, game::kTwoGrids, QStringLiteral("sequence")};
    for (int i = 0; i < 30; ++i)
        for (const QString &p : {QStringLiteral("Оля"), QStringLiteral("Петя")})
            l.answered(p, kinds[i % 3], questions[i % 3], (i * 7 + p.size()) % 3 ? 1 : 0.25, 10 + 20 * (i % 3));
    abilities.saveAll(l);
    game::Learner read;
    abilities.load(read);
    QCOMPARE(read.players().size(), 2);
    for (const QString &p : {QStringLiteral("Оля"), QStringLiteral("Петя")}) {
        QCOMPARE(read.playerRatings(p), l.playerRatings(p));
        QCOMPARE(read.kinds(p), l.kinds(p));
    }
    QCOMPARE(read.questions(), l.questions());
    // one more answer of Оля's, saved for her and its question alone
    const game::Rating petya = l.playerRatings(QStringLiteral("Петя")).value(QString());
    l.answered(QStringLiteral("Оля"), game::kOneGrid, questions[0], 0);
    l.answered(QStringLiteral("Петя"), game::kOneGrid, questions[1], 0); // not saved
    abilities.save(l, QStringLiteral("Оля"), {questions[0]});
    game::Learner later;
    abilities.load(later);
    QCOMPARE(later.playerRatings(QStringLiteral("Оля")), l.playerRatings(QStringLiteral("Оля")));
    QCOMPARE(later.playerRatings(QStringLiteral("Петя")).value(QString()), petya);
    QCOMPARE(later.questions().value(questions[0]), l.questions().value(questions[0]));
    QCOMPARE(later.questions().value(questions[1]), read.questions().value(questions[1]));
}

// Values spoiled outside the program: refused, and the message names the
// file, the table and the row.
void TstAbilities::damagedValuesAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("named");
    QTest::newRow("text for an ability") << "INSERT INTO learner_players VALUES ('Оля', '', 'много', 3)" << "learner_players у игрока «Оля»";
    QTest::newRow("negative answers") << "INSERT INTO learner_players VALUES ('Петя', 'grid', 0.5, -2)" << "learner_players у игрока «Петя»";
    QTest::newRow("text for a difficulty") << "INSERT INTO learner_questions VALUES ('L1 2 ab', 'x', 3)" << "learner_questions у вопроса «L1 2 ab»";
    QTest::newRow("text for answers") << "INSERT INTO learner_questions VALUES ('L1 3 ab', 0.5, 'три')" << "learner_questions у вопроса «L1 3 ab»";
}

void TstAbilities::damagedValuesAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    {
        record::ResultsFile file(path);
        record::Abilities abilities(file);
    }
    runSql(path, {sql});
    record::ResultsFile file(path);
    record::Abilities abilities(file);
    game::Learner l;
    try {
        abilities.load(l);
        QFAIL("a damaged value was read");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(named), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("results.sqlite")), qPrintable(e.text()));
    }
}

// A game kept by the recorder: the model learns from each answer of it, as
// it happened, and keeps the player's values and the questions' difficulties;
// a question left unanswered, or of a kind the game does not know, teaches
// nothing.
void TstAbilities::recordedGamesTeachTheModel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("hints");
    QTest::addColumn<QString>("question"); // the model's key of it; empty: not learned from
    QTest::addColumn<int>("direction");    // of the ability in its kind
    QTest::addColumn<int>("number");       // the answer's
    QTest::addColumn<QString>("modelKind"); // the kind the model learns it under; empty: the answer's kind code
    const QString grids44 = game::gridQuestion(2, 4, puzzle::Grade::Easy);
    const QString stored = game::storedQuestion(1, 4, QStringLiteral("abc"));
    QTest::newRow("level 1, right") << 1 << 0 << int(game::AnswerKind::Choice) << int(game::Outcome::Right) << 0 << stored << 1 << 4 << QString();
    QTest::newRow("level 1, wrong") << 1 << 0 << int(game::AnswerKind::Choice) << int(game::Outcome::Wrong) << 0 << stored << -1 << 4 << QString();
    QTest::newRow("level 1, timed out") << 1 << 0 << int(game::AnswerKind::Choice) << int(game::Outcome::TimedOut) << 0 << stored << -1 << 4 << QString();
    QTest::newRow("level 1, skipped") << 1 << 0 << int(game::AnswerKind::Choice) << int(game::Outcome::Skipped) << 0 << stored << -1 << 4 << QString();
    QTest::newRow("level 1, left open") << 1 << 0 << int(game::AnswerKind::Choice) << int(game::Outcome::Unanswered) << 0 << QString() << 0 << 4 << QString();
    QTest::newRow("an unknown kind") << 4 << 0 << int(game::AnswerKind::Unknown) << int(game::Outcome::Skipped) << 0 << QString() << 0 << 4 << QString();
    // step 7: two 4 x 4 grids, лёгкая, 12 of effort
    QTest::newRow("training, right") << game::trainingLevel << 7 << int(game::AnswerKind::TwoGrids) << int(game::Outcome::Right) << 0 << grids44 << 1 << 4 << QString();
    QTest::newRow("training, right with three hints")
        << game::trainingLevel << 7 << int(game::AnswerKind::TwoGrids) << int(game::Outcome::Right) << 3 << grids44 << -1 << 4 << QString();
    // a task of another kind: its kind and step by the answer's number, never a grid step of its difficulty
    const QString sequence = QStringLiteral("sequence"), sets = QStringLiteral("sets");
    QTest::newRow("training, a sequence right") << game::trainingLevel << 2 << int(game::AnswerKind::Choice) << int(game::Outcome::Right) << 0
                                                << game::taskStepQuestion(sequence, 1) << 1 << game::taskStepNumber(sequence, 1) << sequence;
    QTest::newRow("training, a typed task wrong") << game::trainingLevel << 1 << int(game::AnswerKind::Typed) << int(game::Outcome::Wrong) << 0
                                                  << game::taskStepQuestion(sets, 0) << -1 << game::taskStepNumber(sets, 0) << sets;
    QTest::newRow("training, a task of no kind known") << game::trainingLevel << 1 << int(game::AnswerKind::Choice) << int(game::Outcome::Right) << 0
                                                       << QString() << 0 << 991 << QString();
}

void TstAbilities::recordedGamesTeachTheModel()
{
    QFETCH(int, level);
    QFETCH(int, difficulty);
    QFETCH(int, kind);
    QFETCH(int, outcome);
    QFETCH(int, hints);
    QFETCH(QString, question);
    QFETCH(int, direction);
    QFETCH(int, number);
    QFETCH(QString, modelKind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    game::GameSummary s;
    s.level = level;
    s.difficulty = difficulty;
    s.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    s.ended = s.started.addSecs(60);
    s.seconds = 60;
    game::AskedQuestion a;
    a.number = number;
    a.fingerprint = "abc";
    a.kind = game::AnswerKind(kind);
    a.outcome = game::Outcome(outcome);
    a.hints = hints;
    a.seconds = 50;
    s.answers << a;
    s.asked = 1;
    s.right = a.outcome == game::Outcome::Right;
    s.wrong = a.outcome == game::Outcome::Wrong;
    s.skipped = a.outcome == game::Outcome::Skipped;
    s.timedOut = a.outcome == game::Outcome::TimedOut;
    s.hints = hints;
    record::Recorder(path, dir.path()).keep(s, QStringLiteral("Оля"));
    record::ResultsFile file(path);
    QCOMPARE(file.count(), 1);
    game::Learner l;
    record::Abilities(file).load(l);
    if (question.isEmpty()) {
        QVERIFY(l.questions().isEmpty());
        QVERIFY(l.players().isEmpty());
        return;
    }
    QCOMPARE(l.questions().keys(), QStringList{question});
    QCOMPARE(l.questionAnswers(question), 1);
    const game::Learner fresh;
    const QString kindCode = modelKind.isEmpty() ? record::answerRecord(a).kind : modelKind;
    QCOMPARE(l.answers(QStringLiteral("Оля"), kindCode), 1);
    const double moved = l.ability(QStringLiteral("Оля"), kindCode) - fresh.startingAbility(0);
    QCOMPARE(moved > 0 ? 1 : -1, direction);
    // the question moved the other way from where its effort put it
    int effort = level == game::trainingLevel ? game::trainingSteps()[difficulty - 1].effort : 0;
    if (!modelKind.isEmpty())
        effort = game::trainingKind(modelKind)->steps[difficulty - 1].effort;
    QCOMPARE(l.difficulty(question) - fresh.startingDifficulty(effort) > 0 ? 1 : -1, -direction);
    // the same answers kept again are another game: learned from again
    record::Recorder(path, dir.path()).keep(s, QStringLiteral("Оля"));
    game::Learner again;
    record::Abilities(file).load(again);
    QCOMPARE(again.questionAnswers(question), 2);
}

// The first game of a player the model does not know: they start from the
// age the recorder was given, without one from the class's mean.
void TstAbilities::aNewPlayerStartsFromTheirAge()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    game::GameSummary s;
    s.level = 1;
    s.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    s.ended = s.started.addSecs(60);
    game::AskedQuestion a;
    a.number = 1;
    a.fingerprint = "abc";
    a.outcome = game::Outcome::Right;
    s.answers << a;
    s.asked = s.right = 1;
    record::Recorder(path, dir.path(), 14).keep(s, QStringLiteral("старший"));
    record::Recorder(path, dir.path(), 7).keep(s, QStringLiteral("младший"));
    record::Recorder(path, dir.path()).keep(s, QStringLiteral("без возраста"));
    record::Recorder(path, dir.path(), 7).keep(s, QStringLiteral("старший")); // known already: the age is not read again
    const game::Learner l = record::Recorder(path, dir.path()).learner();
    const game::Learner fresh;
    QVERIFY(l.ability(QStringLiteral("старший")) > fresh.startingAbility(14));
    QVERIFY(l.ability(QStringLiteral("младший")) > fresh.startingAbility(7));
    QVERIFY(l.ability(QStringLiteral("младший")) < fresh.startingAbility(10));
    QVERIFY(l.ability(QStringLiteral("старший")) > l.ability(QStringLiteral("без возраста")));
    QVERIFY(l.ability(QStringLiteral("без возраста")) > l.ability(QStringLiteral("младший")));
    QCOMPARE(l.answers(QStringLiteral("старший")), 2);
}

void TstAbilities::belowTheClass_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("answers");
    QTest::addColumn<double>("classMean");
    QTest::addColumn<int>("classPlayers");
    QTest::addColumn<bool>("below");
    QTest::newRow("far below") << -1.0 << 20 << 0.5 << 10 << true;
    QTest::newRow("just below the margin") << -0.01 << 20 << 0.5 << 10 << true;
    QTest::newRow("at the margin") << 0.0 << 20 << 0.5 << 10 << false;
    QTest::newRow("above") << 1.0 << 20 << 0.5 << 10 << false;
    QTest::newRow("too few answers") << -3.0 << 4 << 0.5 << 10 << false;
    QTest::newRow("enough answers") << -3.0 << 5 << 0.5 << 10 << true;
    QTest::newRow("a class of two") << -3.0 << 20 << 0.5 << 2 << false;
    QTest::newRow("a class of three") << -3.0 << 20 << 0.5 << 3 << true;
}

void TstAbilities::belowTheClass()
{
    QFETCH(double, value);
    QFETCH(int, answers);
    QFETCH(double, classMean);
    QFETCH(int, classPlayers);
    QFETCH(bool, below);
    record::KindAbility a;
    a.value = value;
    a.answers = answers;
    a.classMean = classMean;
    a.classPlayers = classPlayers;
    QCOMPARE(a.belowClass(), below);
}

// Every game leaves its player's ability per kind for its week; the class is
// the mean of the players measured in a kind; the one far below it is named.
void TstAbilities::weeksKeptAndTheClassCompared()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    // four children answer question 1..8 of Level 1 in three weeks: how often each is right
    const QList<std::pair<QString, int>> children{{QStringLiteral("Оля"), 8}, {QStringLiteral("Коля"), 6},
                                                  {QStringLiteral("Маша"), 5}, {QStringLiteral("Петя"), 0}};
    const QDate monday(2026, 11, 2);
    for (int week = 0; week < 3; ++week)
        for (const auto &[name, right] : children) {
            game::GameSummary s;
            s.level = 1;
            s.started = QDateTime(monday.addDays(7 * week + 2), QTime(10, 0)); // a Wednesday
            s.ended = s.started.addSecs(120);
            for (int n = 1; n <= 8; ++n) {
                game::AskedQuestion a;
                a.number = n;
                a.fingerprint = QByteArray::number(n);
                a.kind = game::AnswerKind::Choice;
                a.outcome = n <= right ? game::Outcome::Right : game::Outcome::Wrong;
                s.answers << a;
            }
            s.asked = 8;
            record::Recorder(path, dir.path(), 10).keep(s, name);
        }
    record::ResultsFile file(path);
    const QList<record::WeekAbility> olya = record::weeklyAbilities(file, QStringLiteral("Оля"));
    QCOMPARE(olya.size(), 3);
    for (int week = 0; week < 3; ++week) {
        QCOMPARE(olya[week].kind, QStringLiteral("choice"));
        QCOMPARE(olya[week].week, monday.addDays(7 * week));
        QCOMPARE(olya[week].answers, 8 * (week + 1));
        if (week > 0)
            QVERIFY(olya[week].value > olya[week - 1].value); // right seven times in eight: she climbs
    }
    const QList<record::WeekAbility> petya = record::weeklyAbilities(file, QStringLiteral("Петя"));
    QCOMPARE(petya.size(), 3);
    QVERIFY(petya[2].value < petya[0].value);
    // the class: the mean of the four each week
    const QList<record::WeekAbility> all = record::weeklyAbilities(file, QString());
    QCOMPARE(all.size(), 3);
    game::Learner l;
    record::Abilities(file).load(l);
    double mean = 0;
    for (const auto &c : children)
        mean += l.ability(c.first, QStringLiteral("choice")) / children.size();
    QVERIFY(std::abs(all[2].value - mean) < 1e-9);
    QCOMPARE(all[2].answers, 4 * 24);
    // beside the class
    const QList<record::KindAbility> kinds = record::kindAbilities(file);
    QCOMPARE(kinds.size(), 4);
    QStringList below;
    for (const record::KindAbility &k : kinds) {
        QCOMPARE(k.kind, QStringLiteral("choice"));
        QCOMPARE(k.classPlayers, 4);
        QVERIFY(std::abs(k.classMean - mean) < 1e-9);
        QVERIFY(std::abs(k.value - l.ability(k.player, k.kind)) < 1e-9);
        if (k.belowClass())
            below << k.player;
    }
    QCOMPARE(below, QStringList{QStringLiteral("Петя")});
    // a player nobody knows: nothing
    QVERIFY(record::weeklyAbilities(file, QStringLiteral("Вася")).isEmpty());
    // the questions' learned difficulty: the ones most got wrong harder
    const QString q1 = game::storedQuestion(1, 1, QStringLiteral("1")), q8 = game::storedQuestion(1, 8, QStringLiteral("8"));
    const QHash<QString, game::Rating> rated = record::questionRatings(file, {q1, q8, QStringLiteral("L1 9 none")});
    QCOMPARE(rated.size(), 2);
    QCOMPARE(rated.value(q1).answers, 12);
    QVERIFY(rated.value(q8).value > rated.value(q1).value);
}

// A file whose model has only the players' and the questions' tables (kept
// by the version before) gains the weeks and keeps its values.
void TstAbilities::filesWithTheFirstTablesGainTheWeeks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    {
        record::ResultsFile file(path);
        file.record(aGame(QStringLiteral("a"), QStringLiteral("Оля"), 1, 10));
    }
    runSql(path, {QStringLiteral("CREATE TABLE learner_players (player TEXT NOT NULL, kind TEXT NOT NULL, value REAL NOT NULL,"
                                 " answers INTEGER NOT NULL, PRIMARY KEY (player, kind)) WITHOUT ROWID"),
                  QStringLiteral("CREATE TABLE learner_questions (question TEXT NOT NULL PRIMARY KEY, value REAL NOT NULL,"
                                 " answers INTEGER NOT NULL) WITHOUT ROWID"),
                  QStringLiteral("INSERT INTO learner_players VALUES ('Оля', '', 0.5, 3), ('Оля', 'choice', 0.25, 3)")});
    record::ResultsFile file(path);
    QVERIFY(record::weeklyAbilities(file, QStringLiteral("Оля")).isEmpty()); // not there yet: nothing, no error
    record::Abilities abilities(file);
    QVERIFY(file.database().tables().contains(QStringLiteral("learner_weeks")));
    game::Learner l;
    abilities.load(l);
    QCOMPARE(l.ability(QStringLiteral("Оля"), QStringLiteral("choice")), 0.75);
    QCOMPARE(file.count(), 1);
    abilities.learn(aGame(QStringLiteral("b"), QStringLiteral("Оля"), 1, 10));
    const QList<record::WeekAbility> weeks = record::weeklyAbilities(file, QStringLiteral("Оля"));
    QCOMPARE(weeks.size(), 1);
    QCOMPARE(weeks[0].week, QDate(2026, 11, 30)); // the Monday before 1 December 2026
    QCOMPARE(weeks[0].answers, 5);
}

QTEST_GUILESS_MAIN(TstAbilities)
#include "tst_abilities.moc"
