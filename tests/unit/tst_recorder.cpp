// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a game becomes a record: a level's game and a training
// puzzle, as the game sums them up, turned into records, written and read
// back.
#include "game/names.h"
#include "record/codes.h"
#include "record/readthrough.h"
#include "record/recorder.h"
#include "record/results.h"
#include "record/stats.h"
#include "toolkit/error.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>
#include <QTest>

namespace {

const QDateTime kStart(QDate(2026, 4, 6), QTime(9, 30));

game::GameSummary summary(game::GameEnd end, qint64 asked)
{
    game::GameSummary s;
    s.level = 2;
    s.difficulty = -1;
    s.asked = asked;
    s.right = 1;
    s.wrong = 1;
    s.skipped = 1;
    s.timedOut = 0;
    s.hints = 2;
    s.score = 17;
    s.started = kStart;
    s.ended = kStart.addSecs(200);
    s.seconds = 200;
    s.end = end;
    s.answers = {{3, "0123456789ab", game::AnswerKind::OneGrid, game::Outcome::Right, 50, 2, QStringLiteral("+-/-+")},
                 {8, "ba9876543210", game::AnswerKind::Choice, game::Outcome::Wrong, 20, 0, QStringLiteral("Москва")},
                 {1, "ffffffffffff", game::AnswerKind::Typed, game::Outcome::Skipped, 5, 0, QString()}};
    return s;
}

} // namespace

Q_DECLARE_METATYPE(game::GameEnd)
Q_DECLARE_METATYPE(record::Ending)

class TstRecorder : public QObject {
    Q_OBJECT
private slots:
    void endings_data();
    void endings();
    void figuresAndAnswers();
    void kinds();
    void endBeforeStart();
    void keptAndReadBack();
    void training();
    void ownWritesKeepTheFileKnown_data();
    void ownWritesKeepTheFileKnown();
    void copiesOpeningANewFileAtOnce();
    void oddStoredValues();
    void seenTableOutOfOrderRefused();
};

void TstRecorder::endings_data()
{
    QTest::addColumn<game::GameEnd>("end");
    QTest::addColumn<qint64>("asked");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<record::Ending>("ending");
    QTest::newRow("all asked") << game::GameEnd::AllAsked << qint64(3) << true << record::Ending::AllAsked;
    QTest::newRow("end of table") << game::GameEnd::EndOfTable << qint64(3) << true << record::Ending::EndOfTable;
    QTest::newRow("time over") << game::GameEnd::TimeOver << qint64(3) << true << record::Ending::TimeOver;
    QTest::newRow("left") << game::GameEnd::Abandoned << qint64(3) << true << record::Ending::Abandoned;
    QTest::newRow("bank stopped midway") << game::GameEnd::Refused << qint64(3) << true << record::Ending::Abandoned;
    QTest::newRow("bank refused the first") << game::GameEnd::Refused << qint64(0) << false << record::Ending::Abandoned;
}

void TstRecorder::endings()
{
    QFETCH(game::GameEnd, end);
    QFETCH(qint64, asked);
    QFETCH(bool, kept);
    QFETCH(record::Ending, ending);
    const std::optional<record::GameRecord> g = record::gameRecord(summary(end, asked), QStringLiteral("Оля"), QStringLiteral("класс-3"));
    QCOMPARE(bool(g), kept);
    if (g)
        QCOMPARE(g->ending, ending);
}

void TstRecorder::figuresAndAnswers()
{
    const game::GameSummary s = summary(game::GameEnd::AllAsked, 3);
    const record::GameRecord g = *record::gameRecord(s, QStringLiteral("Оля"), QStringLiteral("класс-3"));
    QCOMPARE(g.player, QStringLiteral("Оля"));
    QCOMPARE(g.computer, QStringLiteral("класс-3"));
    QCOMPARE(g.level, 2);
    QCOMPARE(g.difficulty, -1);
    QCOMPARE(g.asked, 3);
    QCOMPARE(g.right, 1);
    QCOMPARE(g.wrong, 1);
    QCOMPARE(g.skipped, 1);
    QCOMPARE(g.hints, 2);
    QCOMPARE(g.score, 17);
    QCOMPARE(g.started, kStart);
    QCOMPARE(g.ended, kStart.addSecs(200));
    QCOMPARE(g.seconds, 200);
    QCOMPARE(g.answers.size(), 3);
    const record::AnswerRecord want{3, QStringLiteral("0123456789ab"), QStringLiteral("grid"), game::Outcome::Right, 50, 2, QStringLiteral("+-/-+")};
    QCOMPARE(g.answers.first(), want);
    // every game its own id
    QVERIFY(!g.id.isEmpty());
    QVERIFY(record::gameRecord(s, g.player, g.computer)->id != g.id);
}

void TstRecorder::kinds()
{
    const QList<std::pair<game::AnswerKind, QString>> kinds{
        {game::AnswerKind::Choice, QStringLiteral("choice")}, {game::AnswerKind::OneGrid, QStringLiteral("grid")},
        {game::AnswerKind::TwoGrids, QStringLiteral("grids")}, {game::AnswerKind::Typed, QStringLiteral("typed")},
        {game::AnswerKind::Unknown, QStringLiteral("other")}};
    for (const auto &[kind, code] : kinds) {
        game::AskedQuestion a;
        a.kind = kind;
        QCOMPARE(record::answerRecord(a).kind, code);
        QVERIFY(record::kindText(code) != code); // each has its Russian name
    }
}

// the clock put back during a game: it ends when it began, and took no time
void TstRecorder::endBeforeStart()
{
    game::GameSummary s = summary(game::GameEnd::Abandoned, 3);
    s.ended = kStart.addSecs(-3600);
    s.seconds = -3600;
    const record::GameRecord g = *record::gameRecord(s, QStringLiteral("Оля"), QString());
    QCOMPARE(g.ended, kStart);
    QCOMPARE(g.seconds, 0);
}

void TstRecorder::keptAndReadBack()
{
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("results.sqlite"));
    record::Recorder r(results, dir.path());
    r.keep(summary(game::GameEnd::AllAsked, 3), QStringLiteral("Оля"));
    r.keep(summary(game::GameEnd::Refused, 0), QStringLiteral("Оля")); // no game: nothing kept
    record::ResultsFile file(results);
    const QList<record::GameRecord> games = file.games({}, true);
    QCOMPARE(games.size(), 1);
    QCOMPARE(games.first().player, QStringLiteral("Оля"));
    QCOMPARE(games.first().score, 17);
    QCOMPARE(games.first().answers.size(), 3);
    QCOMPARE(games.first().answers[1].given, QStringLiteral("Москва"));
}

void TstRecorder::training()
{
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("results.sqlite"));
    record::Recorder r(results, dir.path());
    QCOMPARE(r.training(QStringLiteral("Петя")).lastStep, 0);
    QVERIFY(r.training(QStringLiteral("Петя")).seen.isEmpty());
    game::GameSummary s;
    s.level = game::trainingLevel;
    s.asked = 1;
    for (int step : {4, 7}) {
        s.started = s.ended = kStart.addSecs(60 * step); // the later puzzle last
        s.difficulty = step;
        r.keepTraining(s, QStringLiteral("Петя"), QByteArray::number(step).repeated(6));
    }
    const record::TrainingHistory h = r.training(QStringLiteral("Петя"));
    QCOMPARE(h.lastStep, 7);
    QCOMPARE(h.seen, (QSet<QByteArray>{"444444", "777777"}));
    QVERIFY(r.training(QStringLiteral("Оля")).seen.isEmpty());
}

// The file is read through once a run: the program's own writes (a game, a
// training puzzle with its seen note, the mark of games sent, and with a
// game the measure of the child learnt from it) keep it known, so the next opening reads only its schema;
// another program's change is read through again.
void TstRecorder::ownWritesKeepTheFileKnown_data()
{
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("readThroughs");
    QTest::newRow("a game kept") << 0 << 0;
    QTest::newRow("a training puzzle kept") << 1 << 0;
    QTest::newRow("a puzzle noted as seen") << 2 << 0;
    QTest::newRow("games marked as sent") << 3 << 0;
    QTest::newRow("another program's change") << 5 << 1;
}

void TstRecorder::ownWritesKeepTheFileKnown()
{
    QFETCH(int, write);
    QFETCH(int, readThroughs);
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("results.sqlite"));
    record::Recorder r(results, dir.path());
    r.keep(summary(game::GameEnd::AllAsked, 3), QStringLiteral("Оля"));
    { record::ResultsFile warm(results); } // known whole from here
    const int before = record::ReadThrough::readThroughs();
    game::GameSummary t;
    t.level = game::trainingLevel;
    t.asked = 1;
    t.difficulty = 3;
    t.started = t.ended = kStart;
    switch (write) {
    case 0:
        r.keep(summary(game::GameEnd::AllAsked, 3), QStringLiteral("Петя"));
        break;
    case 1:
        r.keepTraining(t, QStringLiteral("Петя"), "abcdefabcdef");
        break;
    case 2:
        record::ResultsFile(results).noteTrainingSeen(QStringLiteral("Петя"), "abcdefabcdef");
        break;
    case 3: {
        record::ResultsFile file(results);
        QStringList ids;
        for (const record::GameRecord &g : file.unsent())
            ids << g.id;
        QCOMPARE(ids.size(), 1);
        file.markSent(ids);
        QCOMPARE(file.unsentCount(), 0);
        break;
    }
    case 5: {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(results);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("UPDATE games SET score = 3")));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // its time set apart from this program's last write (a change within
        // the same tick of the file system's clock leaves it as it was)
        QFile changed(results);
        QVERIFY(changed.open(QIODevice::ReadWrite));
        QVERIFY(changed.setFileTime(kStart, QFileDevice::FileModificationTime));
        break;
    }
    }
    { record::ResultsFile again(results); }
    QCOMPARE(record::ReadThrough::readThroughs() - before, readThroughs);
}

// Copies of the program ending their first game at once on a fresh
// portable folder: the file's tables are made once, every game is kept.
void TstRecorder::copiesOpeningANewFileAtOnce()
{
    for (int round = 0; round < 5; ++round) {
        QTemporaryDir dir;
        const QString results = dir.filePath(QStringLiteral("results.sqlite"));
        constexpr int copies = 8;
        std::latch together(copies);
        std::atomic<int> failed{0};
        QStringList why;
        std::mutex whyLock;
        std::vector<std::thread> threads;
        for (int c = 0; c < copies; ++c)
            threads.emplace_back([&, c] {
                together.arrive_and_wait();
                try {
                    record::Recorder r(results, dir.path());
                    r.keep(summary(game::GameEnd::AllAsked, 3), QStringLiteral("Игрок %1").arg(c));
                } catch (const toolkit::Error &e) {
                    ++failed;
                    const std::lock_guard<std::mutex> hold(whyLock);
                    why << e.text();
                }
            });
        for (std::thread &t : threads)
            t.join();
        QVERIFY2(failed == 0, qPrintable(why.join(QLatin1Char('\n'))));
        record::ResultsFile file(results);
        QCOMPARE(file.games({}, true).size(), copies);
    }
}

// Values no game writes, in a damaged or forged file: the teacher's figures
// and the training's step stay within what a game can hold (the sanitizers'
// build aborted on the overflows they caused).
void TstRecorder::oddStoredValues()
{
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("results.sqlite"));
    record::Recorder r(results, dir.path());
    r.keep(summary(game::GameEnd::AllAsked, 3), QStringLiteral("Оля"));
    game::GameSummary t;
    t.level = game::trainingLevel;
    t.asked = 1;
    t.started = t.ended = kStart;
    t.difficulty = 3;
    t.end = game::GameEnd::AllAsked;
    r.keep(t, QStringLiteral("Оля"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("forger"));
        db.setDatabaseName(results);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("UPDATE answers SET hints = 9223372036854775807")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO answers SELECT game, pos + 10, level, number, fingerprint, kind, outcome, seconds,"
                                      " 9223372036854775807, given FROM answers")));
        QVERIFY(q.exec(QStringLiteral("UPDATE games SET difficulty = -2147483648 WHERE level = %1").arg(game::trainingLevel)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("forger"));
    record::ResultsFile file(results);
    record::ResultsFilter f;
    f.level = 2;
    for (const record::QuestionStats &s : record::questionStats(file, f))
        QVERIFY2(s.hintsPerAttempt >= 0 && s.hintsPerAttempt <= 1000, qPrintable(QString::number(s.hintsPerAttempt)));
    QCOMPARE(r.training(QStringLiteral("Оля")).lastStep, 0);
}

// A seen puzzles' table whose keys are out of order passes SQLite's quick
// check; before the first puzzle of a run is noted in it, it is read through
// whole, and the puzzle is refused with the reason.
void TstRecorder::seenTableOutOfOrderRefused()
{
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("results.sqlite"));
    record::Recorder(results, dir.path()).keep(summary(game::GameEnd::AllAsked, 3), QStringLiteral("Оля"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seen-maker"));
        db.setDatabaseName(results);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE training_seen (player TEXT NOT NULL, fingerprint TEXT NOT NULL,"
                                      " PRIMARY KEY (player, fingerprint)) WITHOUT ROWID")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO training_seen VALUES ('Оля', 'aaaaaaaaaaaa'), ('Оля', 'aaaaaaaaaaab')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seen-maker"));
    {
        // the second key made the same as the first, as a damaged page would
        QFile f(results);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        QCOMPARE(bytes.count("aaaaaaaaaaab"), 1);
        bytes.replace("aaaaaaaaaaab", "aaaaaaaaaaaa");
        QVERIFY(f.seek(0) && f.write(bytes) == bytes.size());
    }
    record::Recorder r(results, dir.path());
    game::GameSummary t;
    t.level = game::trainingLevel;
    t.asked = 1;
    t.started = t.ended = kStart;
    t.difficulty = 3;
    t.end = game::GameEnd::AllAsked;
    try {
        r.keepTraining(t, QStringLiteral("Оля"), "bbbbbbbbbbbb");
        QFAIL("a puzzle noted in a damaged table");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("повреждён")) && e.text().contains(QStringLiteral("training_seen")), qPrintable(e.text()));
    }
}

QTEST_GUILESS_MAIN(TstRecorder)
#include "tst_recorder.moc"
