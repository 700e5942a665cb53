// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's views of the record: which questions a class fails
// («Вопросы»), who is stuck («Ученики»), and the way from a question to the
// editor. Figures are checked on small records whose answers are known.
#include "support/bankfixture.h"
#include "support/testsupport.h"

#include "app/application.h"
#include "game/names.h"
#include "game/question.h"
#include "bank/questions.h"
#include "bank/store.h"
#include "editor/tform6.h"
#include "game/learner.h"
#include "puzzle/solver.h"
#include "record/abilities.h"
#include "record/results.h"
#include "record/readthrough.h"
#include "record/schema.h"
#include "record/stats.h"
#include "screen/forms.h"
#include "shell/tform10.h"
#include "shell/resultscells.h"
#include "toolkit/chart.h"
#include "toolkit/error.h"
#include "toolkit/services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QFile>
#include <QSqlQuery>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QDateTime kNow(QDate(2026, 12, 17), QTime(12, 0));

// a game of `player` on `level` at `when` with these answers (asked = their number)
record::GameRecord played(const QString &player, int level, const QDateTime &when, const QList<record::AnswerRecord> &answers)
{
    static int serial = 0;
    record::GameRecord g;
    g.id = QStringLiteral("g%1").arg(++serial);
    g.started = when;
    g.player = player;
    g.computer = QStringLiteral("к");
    g.level = level;
    g.difficulty = level == game::trainingLevel ? 1 : 0;
    g.asked = answers.size();
    for (const record::AnswerRecord &a : answers) {
        g.right += a.outcome == game::Outcome::Right;
        g.wrong += a.outcome == game::Outcome::Wrong;
        g.skipped += a.outcome == game::Outcome::Skipped;
        g.timedOut += a.outcome == game::Outcome::TimedOut;
        g.seconds += a.seconds;
    }
    g.ended = when.addSecs(g.seconds);
    g.answers = answers;
    return g;
}

record::AnswerRecord answer(int number, game::Outcome o, qint64 seconds = 10, const QString &given = {}, int hints = 0,
                            const QString &fingerprint = QStringLiteral("aaaaaaaaaaaa"))
{
    return {number, fingerprint, QStringLiteral("grid"), o, seconds, hints, given};
}

// n answers of one outcome to one question
QList<record::AnswerRecord> times(int n, int number, game::Outcome o, const QString &given = {})
{
    QList<record::AnswerRecord> out;
    for (int i = 0; i < n; ++i)
        out << answer(number, o, 10, given);
    return out;
}

using O = game::Outcome;

} // namespace

class TstTeacher : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void questionFigures();
    void flagsAtTheirBounds_data();
    void flagsAtTheirBounds();
    void playerFigures();
    void missedCountedAsStored_data();
    void missedCountedAsStored();
    void daysAwaySaid_data();
    void daysAwaySaid();
    void rightShareByDay();
    void questionsView();
    void questionOpensInTheEditor();
    void questionsOfOneTextOpenFirstTime();
    void questionKnownByItsContent();
    void playersView();
    void viewsByKeyboard();
    void playersAndGamesByKeyboard();
    void wrongGridAnswersInWords();
    void headingsAndNoteReadable_data();
    void headingsAndNoteReadable();
    void abilityBesideTheClass();
    void learnedDifficultyBesideTheConditions();
    void largeFileAnswersCheckedBeforeRead();
    void editorPrintsTheChosenQuestions();
    void worksheetChancesBeforePrinting();

private:
    std::unique_ptr<FakeServices> fake;
    std::unique_ptr<record::ResultsFile> file;
};

void TstTeacher::init()
{
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    toolkit::Services::get().now = [] { return kNow; };
    file = std::make_unique<record::ResultsFile>(toolkit::Services::get().resultsFile());
}

void TstTeacher::cleanup()
{
    if (Form1)
        destroyScreens();
    file.reset();
    fake.reset();
}

// Each question by number and text: times asked, right share, the median
// time of the answers given, hints per attempt, the wrong answer given most.
void TstTeacher::questionFigures()
{
    const QDateTime day = kNow.addDays(-3);
    QList<record::AnswerRecord> q3{answer(3, O::Right, 10, {}, 2), answer(3, O::Right, 20, {}, 1), answer(3, O::Wrong, 30, QStringLiteral("X"), 2),
                                   answer(3, O::Wrong, 40, QStringLiteral("Y")), answer(3, O::Wrong, 50, QStringLiteral("X")),
                                   answer(3, O::Wrong, 60, QStringLiteral("Y")), answer(3, O::Wrong, 70, QStringLiteral("X")),
                                   answer(3, O::Wrong, 80, QStringLiteral("Z")),
                                   answer(3, O::Skipped, 1), answer(3, O::TimedOut, 999)};
    file->record({played(QStringLiteral("Оля"), 2, day, q3.mid(0, 5)), played(QStringLiteral("Коля"), 2, day, q3.mid(5)),
                  // the same number with another text: another question
                  played(QStringLiteral("Оля"), 2, day, {answer(3, O::Right, 5, {}, 0, QStringLiteral("bbbbbbbbbbbb"))}),
                  // another level, and another player on another level: not counted
                  played(QStringLiteral("Оля"), 1, day, times(4, 3, O::Wrong, QStringLiteral("W"))),
                  played(QStringLiteral("Коля"), 3, day, times(4, 3, O::Right))});
    record::ResultsFilter level2;
    level2.level = 2;
    const QList<record::QuestionStats> stats = record::questionStats(*file, level2);
    QCOMPARE(stats.size(), 2);
    const record::QuestionStats &s = stats[0];
    QCOMPARE(s.number, 3);
    QCOMPARE(s.fingerprint, QStringLiteral("aaaaaaaaaaaa"));
    QCOMPARE(s.kind, QStringLiteral("grid"));
    QCOMPARE(s.asked, 10);
    QCOMPARE(s.right, 2);
    QCOMPARE(s.medianSeconds, 45.0); // of 10 .. 80: the skip and the time-out are no answers
    QCOMPARE(s.hintsPerAttempt, 0.5);
    QCOMPARE(s.commonWrong, QStringLiteral("X"));
    QCOMPARE(s.commonWrongCount, 3);
    QCOMPARE(record::flagOf(s), record::QuestionFlag::TooHard);
    QCOMPARE(stats[1].fingerprint, QStringLiteral("bbbbbbbbbbbb"));
    QCOMPARE(stats[1].asked, 1);
    QCOMPARE(stats[1].medianSeconds, 5.0);
    QCOMPARE(record::flagOf(stats[1]), record::QuestionFlag::None); // one attempt tells nothing
    // one player's own
    level2.player = QStringLiteral("Коля");
    const QList<record::QuestionStats> kolya = record::questionStats(*file, level2);
    QCOMPARE(kolya.size(), 1);
    QCOMPARE(kolya[0].asked, 5);
    QCOMPARE(kolya[0].right, 0);
    QCOMPARE(kolya[0].medianSeconds, 70.0); // 60, 70, 80
    QCOMPARE(kolya[0].commonWrong, QStringLiteral("X")); // Y, X, Z once each: the first alphabetically
    // no level, or the training's: nothing
    QVERIFY(record::questionStats(*file, {}).isEmpty());
    QVERIFY(record::questionStats(*file, {QString(), game::trainingLevel}).isEmpty());
}

void TstTeacher::flagsAtTheirBounds_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("flag");
    QTest::newRow("2 of 10") << 10 << 2 << int(record::QuestionFlag::TooHard);
    QTest::newRow("3 of 10: 30 %, not under") << 10 << 3 << int(record::QuestionFlag::None);
    QTest::newRow("29 of 100") << 100 << 29 << int(record::QuestionFlag::TooHard);
    QTest::newRow("0 of 9: too few") << 9 << 0 << int(record::QuestionFlag::None);
    QTest::newRow("19 of 20: 95 %, not over") << 20 << 19 << int(record::QuestionFlag::None);
    QTest::newRow("96 of 100") << 100 << 96 << int(record::QuestionFlag::TooEasy);
    QTest::newRow("10 of 10") << 10 << 10 << int(record::QuestionFlag::TooEasy);
    QTest::newRow("9 of 9: too few") << 9 << 9 << int(record::QuestionFlag::None);
}

void TstTeacher::flagsAtTheirBounds()
{
    QFETCH(int, asked);
    QFETCH(int, right);
    QFETCH(int, flag);
    QList<record::AnswerRecord> answers = times(right, 1, O::Right) + times(asked - right, 1, O::Wrong);
    QList<record::GameRecord> games;
    for (int i = 0; i < answers.size(); i += 10)
        games << played(QStringLiteral("Оля"), 1, kNow.addDays(-1), answers.mid(i, 10));
    file->record(games);
    const QList<record::QuestionStats> stats = record::questionStats(*file, {QString(), 1});
    QCOMPARE(stats.size(), 1);
    QCOMPARE(int(record::flagOf(stats[0])), flag);
}

// Per player: games and right share over 7 and 30 days, the trend, the level
// played most, the questions missed most, and who needs the teacher.
void TstTeacher::playerFigures()
{
    file->record({
        // Оля: 9 of 10 right ten days ago, 4 of 10 in the last week: falling
        played(QStringLiteral("Оля"), 2, kNow.addDays(-10), times(9, 1, O::Right) + times(1, 5, O::Wrong)),
        played(QStringLiteral("Оля"), 2, kNow.addDays(-2), times(4, 1, O::Right) + times(3, 4, O::Wrong) + times(2, 7, O::TimedOut) + times(1, 6, O::Skipped)),
        played(QStringLiteral("Оля"), 1, kNow.addDays(-1), times(2, 7, O::TimedOut)),
        played(QStringLiteral("Оля"), game::trainingLevel, kNow.addDays(-1), times(1, 9, O::Wrong)),
        // Коля: last played 20 days ago
        played(QStringLiteral("Коля"), 3, kNow.addDays(-20), times(5, 2, O::Right)),
        // Петя: Level 1 long ago, Level 3 in the last month
        played(QStringLiteral("Петя"), 1, kNow.addDays(-60), times(5, 2, O::Right)),
        played(QStringLiteral("Петя"), 1, kNow.addDays(-50), times(5, 2, O::Right)),
        played(QStringLiteral("Петя"), 1, kNow.addDays(-40), times(5, 2, O::Right)),
        played(QStringLiteral("Петя"), 3, kNow.addDays(-3), times(3, 2, O::Right) + times(2, 2, O::Wrong)),
    });
    const QList<record::PlayerStats> players = record::playerStats(*file, {}, kNow);
    QCOMPARE(players.size(), 3);
    QCOMPARE(players[0].player, QStringLiteral("Коля")); // alphabetical
    const record::PlayerStats &olya = players[1], &kolya = players[0], &petya = players[2];
    QCOMPARE(olya.games7, 3);
    QCOMPARE(olya.games30, 4);
    QCOMPARE(olya.asked7, 13);
    QCOMPARE(olya.right7, 4);
    QCOMPARE(olya.askedBefore, 10);
    QCOMPARE(olya.rightBefore, 9);
    QCOMPARE(qRound(olya.trend()), qRound(100.0 * (4.0 / 13 - 0.9)));
    QVERIFY(olya.falling());
    QCOMPARE(olya.favouriteLevel, 2);
    QCOMPARE(olya.lastPlayed, kNow.addDays(-1));
    // wrong or timed out, most first; the training's steps are no questions
    QCOMPARE(olya.missedMost.size(), 3);
    auto missed = [](const record::PlayerStats::Missed &m) { return QList<int>{m.level, m.number, int(m.times)}; };
    QCOMPARE(missed(olya.missedMost[0]), (QList<int>{2, 4, 3}));
    QCOMPARE(missed(olya.missedMost[1]), (QList<int>{1, 7, 2})); // of equals, by level and number
    QCOMPARE(missed(olya.missedMost[2]), (QList<int>{2, 7, 2}));
    QCOMPARE(record::playerMarks(olya, kNow), QStringList{QStringLiteral("верных стало меньше: 90 % → 31 %")});
    QCOMPARE(kolya.games7, 0);
    QCOMPARE(kolya.games30, 1);
    QCOMPARE(kolya.share7(), -1.0);
    QCOMPARE(kolya.trend(), 0.0);
    QCOMPARE(record::playerMarks(kolya, kNow), QStringList{QStringLiteral("не играет 20 дней")});
    QCOMPARE(petya.favouriteLevel, 3); // the last month's level, though Level 1 has more games in all
    QVERIFY(record::playerMarks(petya, kNow).isEmpty());
    QCOMPARE(petya.missedMost.size(), 1);
    QCOMPARE(missed(petya.missedMost[0]), (QList<int>{3, 2, 2}));
    // the level filter: Оля's Level 2 games only
    const QList<record::PlayerStats> level2 = record::playerStats(*file, {QString(), 2}, kNow);
    QCOMPARE(level2.size(), 1);
    QCOMPARE(level2[0].games30, 2);
}

// The questions missed most, the spans and the chart, from the counts kept
// per day as games and answers are stored: the same as counted from every
// game and answer of the 30 days, around the moments the 30 and the 7 days
// begin, under each filter, for a game another program stored by hand, and
// in a file whose counts are made at its opening.
void TstTeacher::missedCountedAsStored_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<int>("level");
    QTest::newRow("everyone") << QString() << 0;
    QTest::newRow("one player") << QStringLiteral("Оля") << 0;
    QTest::newRow("one level") << QString() << 2;
    QTest::newRow("a player's level") << QStringLiteral("Оля") << 1;
}

void TstTeacher::missedCountedAsStored()
{
    QFETCH(QString, player);
    QFETCH(int, level);
    const QDateTime since = kNow.addDays(-30);
    file->record({
        // the first day of the 30: before its moment and after it
        played(QStringLiteral("Оля"), 2, since.addSecs(-3600), times(3, 1, O::Wrong)),
        played(QStringLiteral("Оля"), 2, since.addSecs(3600), times(2, 1, O::Wrong) + times(1, 2, O::TimedOut)),
        played(QStringLiteral("Оля"), 1, since.addDays(-1), times(4, 3, O::Wrong)),
        played(QStringLiteral("Оля"), 1, since.addDays(1), times(2, 3, O::Wrong) + times(3, 4, O::Skipped)),
        played(QStringLiteral("Оля"), 1, kNow.addDays(-1), times(1, 3, O::TimedOut) + times(2, 5, O::Right)),
        played(QStringLiteral("Коля"), 2, since.addSecs(60), times(1, 2, O::Wrong)),
        played(QStringLiteral("Коля"), 2, kNow.addDays(-3), times(2, 2, O::Wrong) + times(2, 6, O::Wrong)),
        played(QStringLiteral("Коля"), game::trainingLevel, kNow.addDays(-3), times(2, 7, O::Wrong)),
        // the first day of the 7: before its moment and after it
        played(QStringLiteral("Коля"), 2, kNow.addDays(-7).addSecs(-60), times(2, 6, O::Right) + times(1, 6, O::Wrong)),
        played(QStringLiteral("Коля"), 2, kNow.addDays(-7).addSecs(60), times(3, 6, O::Right)),
        played(QStringLiteral("Оля"), 1, kNow.addDays(-7).addSecs(7200), times(1, 3, O::Right) + times(1, 5, O::Skipped)),
    });
    // a game stored by another program, statement by statement
    {
        QSqlQuery q(file->database());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO games (id, started, ended, player, computer, level, difficulty, asked, right_answers,"
                                      " wrong_answers, skipped, timed_out, score, seconds, ending)"
                                      " VALUES ('other', '%1', '%1', 'Оля', 'к', 1, 0, 3, 0, 3, 0, 0, 0, 0, 'all')")
                           .arg(kNow.addDays(-2).toString(Qt::ISODate))));
        const QVariant no = q.lastInsertId();
        for (int pos = 1; pos <= 3; ++pos)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO answers (game, pos, level, number, fingerprint, kind, outcome, seconds, hints, given)"
                                          " VALUES (%1, %2, 1, 5, 'aaaaaaaaaaaa', 'grid', 'wrong', 10, 0, '')")
                               .arg(no.toLongLong())
                               .arg(pos)));
    }
    QVERIFY(record::ResultsSchema::countsMissed(file->database()) && record::ResultsSchema::countsPlayed(file->database()));
    auto missedOf = [&](const record::ResultsFile &from) {
        QStringList said;
        for (const record::PlayerStats &p : record::playerStats(from, {player, level}, kNow))
            for (const record::PlayerStats::Missed &m : p.missedMost)
                said << QStringLiteral("%1 %2 %3 %4").arg(p.player).arg(m.level).arg(m.number).arg(m.times);
        return said;
    };
    // the spans and the chart
    auto spansOf = [&](const record::ResultsFile &from) {
        QStringList said;
        for (const record::PlayerStats &p : record::playerStats(from, {player, level}, kNow))
            said << QStringLiteral("%1: %2 %3 / %4 %5 %6 %7 / %8 %9")
                        .arg(p.player)
                        .arg(p.games7)
                        .arg(p.games30)
                        .arg(p.asked7)
                        .arg(p.right7)
                        .arg(p.askedBefore)
                        .arg(p.rightBefore)
                        .arg(p.favouriteLevel)
                        .arg(p.lastPlayed.toString(Qt::ISODate));
        for (const record::ScorePoint &c : record::rightShareByDay(from, {player, level}, kNow))
            said << QStringLiteral("%1 %2 %3").arg(c.level).arg(c.when.toString(Qt::ISODate)).arg(c.score);
        return said;
    };
    const QStringList spans = spansOf(*file);
    const QStringList counted = missedOf(*file);
    const QString path = file->path();
    file.reset();
    // the same file counted from its answers: without the trigger the count is not used
    const QString bare = path + QStringLiteral(".bare");
    QVERIFY(QFile::copy(path, bare));
    {
        record::ResultsFile f(bare);
        QSqlQuery q(f.database());
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER missed_counted")) && q.exec(QStringLiteral("DROP TRIGGER played_counted")));
        QVERIFY(!record::ResultsSchema::countsMissed(f.database()) && !record::ResultsSchema::countsPlayed(f.database()));
        QCOMPARE(missedOf(f), counted);
        QCOMPARE(spansOf(f), spans);
    }
    // a file without the count gets it at its opening, with every answer so far
    const QString older = path + QStringLiteral(".older");
    QVERIFY(QFile::copy(path, older));
    {
        record::ResultsFile f(older);
        QSqlQuery q(f.database());
        for (const char *sql : {"DROP TRIGGER missed_counted", "DROP TABLE missed", "DROP TRIGGER played_counted", "DROP TABLE played"})
            QVERIFY(q.exec(QString::fromLatin1(sql)));
    }
    {
        record::ResultsFile f(older);
        QVERIFY(record::ResultsSchema::countsMissed(f.database()) && record::ResultsSchema::countsPlayed(f.database()));
        QCOMPARE(missedOf(f), counted);
        QCOMPARE(spansOf(f), spans);
    }
    // what the answers say, by hand
    QStringList expected;
    if (player.isNull() && level != 1)
        expected << QStringLiteral("Коля 2 2 3") << QStringLiteral("Коля 2 6 3");
    if (player.isNull() || player == QStringLiteral("Оля"))
        expected << (level == 2 ? QStringList{QStringLiteral("Оля 2 1 2"), QStringLiteral("Оля 2 2 1")}
                     : level == 1 ? QStringList{QStringLiteral("Оля 1 3 3"), QStringLiteral("Оля 1 5 3")}
                                  : QStringList{QStringLiteral("Оля 1 3 3"), QStringLiteral("Оля 1 5 3"), QStringLiteral("Оля 2 1 2")});
    QCOMPARE(counted, expected);
}

void TstTeacher::daysAwaySaid_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("mark");
    QTest::newRow("13: none") << 13 << "";
    QTest::newRow("14") << 14 << "не играет 14 дней";
    QTest::newRow("21") << 21 << "не играет 21 день";
    QTest::newRow("22") << 22 << "не играет 22 дня";
    QTest::newRow("111") << 111 << "не играет 111 дней";
}

void TstTeacher::daysAwaySaid()
{
    QFETCH(int, days);
    QFETCH(QString, mark);
    file->record(played(QStringLiteral("Оля"), 1, kNow.addDays(-days), times(1, 1, O::Right)));
    const QList<record::PlayerStats> players = record::playerStats(*file, {}, kNow);
    QCOMPARE(players.size(), 1);
    QCOMPARE(record::playerMarks(players[0], kNow).join(QString()), mark);
}

void TstTeacher::rightShareByDay()
{
    file->record({played(QStringLiteral("Оля"), 1, kNow.addDays(-2), times(3, 1, O::Right) + times(1, 1, O::Wrong)),
                  played(QStringLiteral("Коля"), 1, kNow.addDays(-2).addSecs(60), times(1, 1, O::Wrong)),
                  played(QStringLiteral("Оля"), 2, kNow.addDays(-1), times(1, 1, O::Right)),
                  played(QStringLiteral("Оля"), 2, kNow.addDays(-40), times(1, 1, O::Right))});
    QList<record::ScorePoint> all = record::rightShareByDay(*file, {}, kNow);
    QCOMPARE(all.size(), 2); // the day of forty days ago is left out
    QCOMPARE(all[0].level, 1);
    QCOMPARE(all[0].score, 60.0); // 3 of 5, both players
    QCOMPARE(all[0].when.date(), kNow.addDays(-2).date());
    QCOMPARE(all[1].score, 100.0);
    const QList<record::ScorePoint> olya = record::rightShareByDay(*file, {QStringLiteral("Оля"), 1}, kNow);
    QCOMPARE(olya.size(), 1);
    QCOMPARE(olya[0].score, 75.0);
}

// The view: a level's questions with today's texts, the hard ones marked in
// colour, sortable; nothing but a word without a level.
void TstTeacher::questionsView()
{
    file->record({played(QStringLiteral("Оля"), 1, kNow.addDays(-1), times(10, 2, O::Wrong, QStringLiteral("7"))),
                  played(QStringLiteral("Оля"), 1, kNow.addDays(-1), times(10, 5, O::Right)),
                  played(QStringLiteral("Оля"), 1, kNow.addDays(-1), times(3, 1, O::Right))});
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->ViewTabs->setCurrentIndex(TForm10::Questions);
    QVERIFY(r->QuestionsGrid->isVisible());
    QVERIFY(!r->ResultsGrid->isVisible());
    QVERIFY(r->QuestionsNote->text().startsWith(QStringLiteral("Выберите уровень")));
    QCOMPARE(r->questionsModel()->rowCount(), 0);
    r->LevelFilter->setCurrentIndex(1);
    QStandardItemModel *m = r->questionsModel();
    QCOMPARE(m->rowCount(), 3);
    // the fingerprints in this record are not of the bank's texts
    QCOMPARE(m->item(0, 1)->text(), QStringLiteral("(в банке уже нет вопроса с этим текстом)"));
    QCOMPARE(m->item(1, 3)->text(), QStringLiteral("слишком трудный"));
    QCOMPARE(m->item(1, 7)->text(), QStringLiteral("7 (10)"));
    QCOMPARE(m->item(2, 3)->text(), QStringLiteral("слишком лёгкий"));
    QCOMPARE(m->item(0, 3)->text(), QString());
    QVERIFY(m->item(1, 0)->background() != m->item(0, 0)->background());
    QVERIFY(r->QuestionsNote->text().startsWith(QStringLiteral("Слишком трудных: 1, слишком лёгких: 1.")));
    // sorted by the right share, the hardest first
    r->QuestionsGrid->sortByColumn(2, Qt::AscendingOrder);
    QCOMPARE(m->item(0, 0)->text(), QStringLiteral("2"));
    // the sort is kept when the filter changes
    r->PlayerFilter->setCurrentIndex(1);
    QCOMPARE(m->item(0, 0)->text(), QStringLiteral("2"));
    // back to the games: the table of games as before
    r->ViewTabs->setCurrentIndex(TForm10::Games);
    QVERIFY(r->ResultsGrid->isVisible());
    QVERIFY(!r->QuestionsGrid->isVisible());
}

// A question of today's bank: its text in the view, and «Открыть в
// редакторе» opens the editor with that level's questions at it.
void TstTeacher::questionOpensInTheEditor()
{
    createScreens();
    Form1->showScreen();
    auto *editor = static_cast<TForm6 *>(Form6);
    Form1->N7Click();
    editor->QuestionsButtonClick(); // nothing chosen: a word, no list
    editor->ComboBox1->setEditText(QStringLiteral("Уровень 2"));
    editor->ComboBox1Change();
    editor->QuestionsButtonClick();
    QVERIFY(editor->QuestionList->count() >= 4);
    const QString text = editor->QuestionList->item(3)->text(); // "4. …"
    QVERIFY(text.startsWith(QStringLiteral("4. ")));
    editor->N4Click();
    // the fourth question of Level 2 as stored: its fingerprint is what a game records
    QString fingerprint;
    {
        bank::BankTables b(QStringLiteral("peek"), 2);
        b.open(fake->folder() + QStringLiteral("db/db2.sqlite"));
        fingerprint = QString::fromLatin1(game::textFingerprint(bank::readQuestion(b, 4).text));
        b.close();
    }
    file->record(played(QStringLiteral("Оля"), 2, kNow.addDays(-1), {answer(9, O::Wrong, 10, {}, 0, fingerprint)}));
    Form10->showScreen();
    auto *r = static_cast<TForm10 *>(Form10);
    r->LevelFilter->setCurrentIndex(2);
    r->ViewTabs->setCurrentIndex(TForm10::Questions);
    QCOMPARE(r->questionsModel()->rowCount(), 1);
    // asked as number 9, it stands as number 4 in the bank now
    QVERIFY2(r->questionsModel()->item(0, 1)->text().startsWith(QStringLiteral("(теперь № 4) ")), qPrintable(r->questionsModel()->item(0, 1)->text()));
    r->QuestionsGrid->selectRow(0);
    r->OpenQuestionButton->click();
    QVERIFY(editor->isVisible());
    QVERIFY(editor->QuestionsPanel->isVisible());
    QCOMPARE(editor->QuestionList->currentRow(), 3);
    QCOMPARE(editor->ComboBox1->currentText(), QStringLiteral("Уровень 2"));
}

// Questions sharing one text are each where they were asked; «Открыть в
// редакторе» as the first thing of a run opens the editor at the question chosen.
void TstTeacher::questionsOfOneTextOpenFirstTime()
{
    QList<ChoiceQuestion> bank;
    for (int n = 1; n <= 17; ++n)
        bank << ChoiceQuestion{QStringLiteral("Вопрос %1").arg(n), {QStringLiteral("а%1").arg(n), QStringLiteral("б")}, 1};
    for (int n : {1, 3, 12, 17})
        bank[n - 1].vopr = QStringLiteral("Какое слово лишнее?");
    writeLevel1Bank(fake->folder() + QStringLiteral("db/db1.sqlite"), bank);
    const QString same = QString::fromLatin1(game::textFingerprint(QStringLiteral("Какое слово лишнее?")));
    const QString fifth = QString::fromLatin1(game::textFingerprint(QStringLiteral("Вопрос 5")));
    // 1, 3 and 12 asked where they stand; a question asked as 20 stands as 5 now
    file->record(played(QStringLiteral("Оля"), 1, kNow.addDays(-1),
                        {answer(1, O::Right, 10, {}, 0, same), answer(3, O::Wrong, 10, {}, 0, same), answer(12, O::Right, 10, {}, 0, same),
                         answer(20, O::Wrong, 10, {}, 0, fifth)}));
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->LevelFilter->setCurrentIndex(1);
    r->ViewTabs->setCurrentIndex(TForm10::Questions);
    QStandardItemModel *m = r->questionsModel();
    QCOMPARE(m->rowCount(), 4);
    int row3 = -1;
    for (int row = 0; row < m->rowCount(); ++row) {
        const int number = m->item(row, 0)->text().toInt();
        const QString text = m->item(row, 1)->text();
        if (number == 20)
            QCOMPARE(text, QStringLiteral("(теперь № 5) Вопрос 5"));
        else
            QCOMPARE(text, QStringLiteral("Какое слово лишнее?"));
        if (number == 3)
            row3 = row;
    }
    QVERIFY(row3 >= 0);
    r->QuestionsGrid->selectRow(row3);
    r->OpenQuestionButton->click();
    auto *editor = static_cast<TForm6 *>(Form6);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->QuestionsPanel->isVisible());
    QVERIFY2(!editor->Memo2->toPlainText().contains(QStringLiteral("не прочитаны")), qPrintable(editor->Memo2->toPlainText()));
    QCOMPARE(editor->QuestionList->count(), 17);
    QCOMPARE(editor->QuestionList->currentRow(), 2);
    QVERIFY(editor->QuestionList->currentItem()->text().startsWith(QStringLiteral("3. ")));
}

// A question is known by its text and content: of four with one text, one
// swapped with another of that text stands where it went, one changed in
// place is said to be changed; an earlier version's answers, which know the
// text alone, count with today's answers to the same question.
void TstTeacher::questionKnownByItsContent()
{
    QList<ChoiceQuestion> asked;
    for (int n = 1; n <= 17; ++n)
        asked << ChoiceQuestion{QStringLiteral("Вопрос %1").arg(n), {QStringLiteral("а%1").arg(n), QStringLiteral("б")}, 1};
    for (int n : {1, 3, 4, 12, 17})
        asked[n - 1].vopr = QStringLiteral("Какое слово лишнее?");
    // the bank as the answers found it, and their fingerprints
    const QString path = fake->folder() + QStringLiteral("db/db1.sqlite");
    writeLevel1Bank(path, asked);
    QHash<int, QString> print;
    {
        bank::BankTables b(QStringLiteral("peek"), 1);
        b.open(path);
        for (int n : {1, 3, 12})
            print[n] = QString::fromLatin1(game::questionFingerprint(bank::readQuestion(b, n)));
        b.close();
    }
    const QString textOnly = QString::fromLatin1(game::textFingerprint(QStringLiteral("Какое слово лишнее?")));
    file->record({played(QStringLiteral("Оля"), 1, kNow.addDays(-30),
                         {answer(1, O::Wrong, 10, QStringLiteral("б"), 0, textOnly), answer(1, O::Right, 10, {}, 0, textOnly),
                          answer(17, O::Right, 10, {}, 0, textOnly)}),
                  played(QStringLiteral("Оля"), 1, kNow.addDays(-1),
                         {answer(1, O::Wrong, 10, QStringLiteral("б"), 0, print[1]), answer(1, O::Right, 10, {}, 0, print[1]),
                          answer(1, O::Right, 10, {}, 0, print[1]), answer(3, O::Wrong, 10, {}, 0, print[3]),
                          answer(12, O::Right, 10, {}, 0, print[12])})});
    // today: 3 and 4 (one text) swapped, 12 with another variant
    QList<ChoiceQuestion> today = asked;
    std::swap(today[2], today[3]);
    today[11].variants[1] = QStringLiteral("в");
    writeLevel1Bank(path, today);
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->LevelFilter->setCurrentIndex(1);
    r->ViewTabs->setCurrentIndex(TForm10::Questions);
    QStandardItemModel *m = r->questionsModel();
    QHash<int, int> rowOf;
    for (int row = 0; row < m->rowCount(); ++row) {
        const int number = m->item(row, 0)->text().toInt();
        QVERIFY2(!rowOf.contains(number), "a question in two rows");
        rowOf[number] = row;
    }
    QCOMPARE(rowOf.keys().size(), 4);
    QCOMPARE(m->item(rowOf[1], 1)->text(), QStringLiteral("Какое слово лишнее?"));
    QCOMPARE(m->item(rowOf[1], 4)->text(), QStringLiteral("5")); // 2 answers of the earlier version, 3 of today's
    QCOMPARE(m->item(rowOf[1], 2)->text(), QStringLiteral("60 %"));
    QCOMPARE(m->item(rowOf[1], 7)->text(), QStringLiteral("б (2)"));
    QCOMPARE(m->item(rowOf[3], 1)->text(), QStringLiteral("(теперь № 4) Какое слово лишнее?"));
    QCOMPARE(m->item(rowOf[12], 1)->text(), QStringLiteral("(изменён после этих ответов) Какое слово лишнее?"));
    QCOMPARE(m->item(rowOf[17], 1)->text(), QStringLiteral("Какое слово лишнее?"));
    // the one asked as 3 opens as 4
    r->QuestionsGrid->selectRow(rowOf[3]);
    r->OpenQuestionButton->click();
    auto *editor = static_cast<TForm6 *>(Form6);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->QuestionList->currentRow(), 3);
}

// «Ученики»: one row a player, the one who needs help marked; the chart
// follows the row chosen.
void TstTeacher::playersView()
{
    file->record({played(QStringLiteral("Оля"), 2, kNow.addDays(-10), times(9, 1, O::Right) + times(1, 5, O::Wrong)),
                  played(QStringLiteral("Оля"), 2, kNow.addDays(-2), times(2, 1, O::Right) + times(8, 4, O::Wrong)),
                  played(QStringLiteral("Коля"), 1, kNow.addDays(-2), times(5, 1, O::Right))});
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->ViewTabs->setCurrentIndex(TForm10::Players);
    QVERIFY(r->PlayersGrid->isVisible());
    QVERIFY(r->PlayersChart->isVisible());
    QStandardItemModel *m = r->playersModel();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->item(0, 0)->text(), QStringLiteral("Коля"));
    QCOMPARE(m->item(1, 1)->text(), QStringLiteral("верных стало меньше: 90 % → 20 %"));
    QCOMPARE(m->item(1, 2)->text(), QStringLiteral("20 %"));
    QCOMPARE(m->item(1, 3)->text(), QStringLiteral("▼ -70"));
    QCOMPARE(m->item(1, 7)->text(), QStringLiteral("уровень 2, № 4 (8); уровень 2, № 5 (1)"));
    QCOMPARE(m->item(0, 1)->text(), QString());
    // the class's chart, then Оля's alone
    QCOMPARE(r->PlayersChart->series().size(), 2);
    r->PlayersGrid->selectRow(1);
    QCOMPARE(r->PlayersChart->series().size(), 1);
    QCOMPARE(r->PlayersChart->series()[0].points.size(), 2);
    QCOMPARE(r->PlayersChart->series()[0].points[1].value, 20.0);
}

namespace {

// a key pressed where the keyboard is
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the keyboard");
    QTest::keyClick(w, key, modifiers);
}

} // namespace

// The teacher without a mouse: Tab goes from the fields to the views' tabs,
// into the view shown and out of its table; Enter on a row opens it (a
// question in the editor, a player's or a game's games).
void TstTeacher::viewsByKeyboard()
{
    QList<ChoiceQuestion> bank;
    for (int n = 1; n <= 3; ++n)
        bank << ChoiceQuestion{QStringLiteral("Вопрос %1").arg(n), {QStringLiteral("а"), QStringLiteral("б")}, 1};
    writeLevel1Bank(fake->folder() + QStringLiteral("db/db1.sqlite"), bank);
    const QString second = QString::fromLatin1(game::textFingerprint(QStringLiteral("Вопрос 2")));
    file->record({played(QStringLiteral("Оля"), 1, kNow.addDays(-2), {answer(2, O::Wrong, 10, QStringLiteral("б"), 0, second)}),
                  played(QStringLiteral("Коля"), 2, kNow.addDays(-1), times(2, 1, O::Right))});
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r));
    // from the level's filter to the tabs, the arrow to «Вопросы», into its table and out of it
    r->LevelFilter->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), r->ViewTabs);
    press(Qt::Key_Right);
    QCOMPARE(r->ViewTabs->currentIndex(), int(TForm10::Questions));
    r->LevelFilter->setCurrentIndex(1);
    r->ViewTabs->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), r->QuestionsGrid);
    QCOMPARE(r->questionsModel()->rowCount(), 1);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), r->OpenQuestionButton);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), r->QuestionsGrid);
    // Enter on the row: the editor at that question
    press(Qt::Key_Return);
    auto *editor = static_cast<TForm6 *>(Form6);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->QuestionList->currentRow(), 1);

}

// Enter on a player's row shows their games; Tab leaves the games' table
// from any cell; Enter on a game's row shows that player's games of its level.
void TstTeacher::playersAndGamesByKeyboard()
{
    file->record({played(QStringLiteral("Оля"), 1, kNow.addDays(-2), times(1, 1, O::Right)),
                  played(QStringLiteral("Коля"), 2, kNow.addDays(-1), times(2, 1, O::Right))});
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r));
    r->ViewTabs->setCurrentIndex(TForm10::Players);
    QCOMPARE(r->playersModel()->rowCount(), 2);
    const int kolya = r->playersModel()->item(0, 0)->text() == QStringLiteral("Коля") ? 0 : 1;
    r->PlayersGrid->setFocus();
    r->PlayersGrid->selectRow(kolya);
    press(Qt::Key_Return);
    QCOMPARE(r->ViewTabs->currentIndex(), int(TForm10::Games));
    QCOMPARE(r->PlayerFilter->currentText(), QStringLiteral("Коля"));
    QCOMPARE(r->model()->rowCount(), 1);
    QCOMPARE(QApplication::focusWidget(), r->ResultsGrid);
    // in the games, Tab leaves the table at once, whichever cell it is in
    r->PlayerFilter->setCurrentIndex(0);
    QCOMPARE(r->model()->rowCount(), 2);
    r->ResultsGrid->setFocus();
    r->ResultsGrid->setCurrentIndex(r->model()->index(1, 2));
    press(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != r->ResultsGrid);
    // Enter on a game's row: that player's games of its level
    r->ResultsGrid->setFocus();
    const QString player = r->model()->index(1, 1).data().toString();
    r->ResultsGrid->selectRow(1);
    press(Qt::Key_Return);
    QCOMPARE(r->PlayerFilter->currentText(), player);
    QCOMPARE(r->LevelFilter->currentData().toInt(), player == QStringLiteral("Оля") ? 1 : 2);
}

// A wrong grid answer reads as the question's headings paired, not as marks.
void TstTeacher::wrongGridAnswersInWords()
{
    game::Question q;
    {
        bank::BankTables b(QStringLiteral("peek"), 2);
        b.open(fake->folder() + QStringLiteral("db/db2.sqlite"));
        q = bank::readQuestion(b, 1);
        b.close();
    }
    QVERIFY(q.kind == game::AnswerKind::OneGrid);
    // every "+" in the first row: the first row's heading beside every column's
    const int n = q.grid1.size();
    QStringList rows{QString(n, QLatin1Char('+'))};
    for (int r = 1; r < n; ++r)
        rows << QString(n, QLatin1Char('-'));
    QList<record::AnswerRecord> wrong;
    for (int i = 0; i < 2; ++i)
        wrong << answer(1, O::Wrong, 10, rows.join(QLatin1Char('/')), 0, QString::fromLatin1(game::textFingerprint(q.text)));
    file->record(played(QStringLiteral("Оля"), 2, kNow.addDays(-1), wrong));
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->LevelFilter->setCurrentIndex(2);
    r->ViewTabs->setCurrentIndex(TForm10::Questions);
    QCOMPARE(r->questionsModel()->rowCount(), 1);
    const QString shown = r->questionsModel()->item(0, 7)->text();
    QVERIFY2(!shown.contains(QLatin1Char('+')), qPrintable(shown));
    QVERIFY2(shown.startsWith(q.grid1.columns[0] + QStringLiteral(" — ") + q.grid1.rows[0] + QStringLiteral(",")), qPrintable(shown));
    QVERIFY2(shown.endsWith(q.grid1.columns[n - 1] + QStringLiteral(" — ") + q.grid1.rows[0] + QStringLiteral(" (2)")), qPrintable(shown));
}

void TstTeacher::headingsAndNoteReadable_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("allInView"); // every column without scrolling
    QTest::newRow("800 x 600") << QSize(800, 600) << false;
    QTest::newRow("1024 x 768") << QSize(1024, 768) << true;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << true;
}

// Each heading of the three views whole in its two lines, the questions'
// columns all in view where the screen is wide enough, and the note under
// «Вопросы» whole, at every size.
void TstTeacher::headingsAndNoteReadable()
{
    QFETCH(QSize, screen);
    QFETCH(bool, allInView);
    fake->setScreen(screen);
    // the bank's own questions, with their texts and wrong answers of their size
    QList<record::AnswerRecord> wrong;
    {
        bank::BankTables b(QStringLiteral("peek"), 2);
        b.open(fake->folder() + QStringLiteral("db/db2.sqlite"));
        for (int n = 1; n <= 12; ++n) {
            const game::Question q = bank::readQuestion(b, n);
            QStringList rows;
            for (int r = 0; r < q.grid1.size(); ++r)
                rows << QString(q.grid1.size(), QLatin1Char('+'));
            for (int i = 0; i < 10; ++i)
                wrong << answer(n, i < 8 ? O::Wrong : O::Right, 10 + i, rows.join(QLatin1Char('/')), 0, QString::fromLatin1(game::questionFingerprint(q)));
        }
        b.close();
    }
    file->record({played(QStringLiteral("Оля Соколова-Миронова"), 2, kNow.addDays(-1), wrong),
                  played(QStringLiteral("Коля"), 2, kNow.addDays(-20), times(10, 1, O::Right))});
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->LevelFilter->setCurrentIndex(2);
    auto headingsWhole = [](QTableView *grid) {
        const QHeaderView *h = grid->horizontalHeader();
        const QFontMetrics fm = h->fontMetrics();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString text = grid->model()->headerData(c, Qt::Horizontal).toString();
            const QRect need = fm.boundingRect(QRect(0, 0, h->sectionSize(c) - 8, 1000), Qt::TextWordWrap, text);
            QVERIFY2(need.height() <= h->height() && need.width() <= h->sectionSize(c) - 8,
                     qPrintable(QStringLiteral("%1: %2 x %3 in %4 x %5").arg(text).arg(need.width()).arg(need.height()).arg(h->sectionSize(c)).arg(h->height())));
        }
    };
    headingsWhole(r->ResultsGrid);
    r->ViewTabs->setCurrentIndex(TForm10::Questions);
    QCOMPARE(r->questionsModel()->rowCount(), 13); // Коля's answers know another text
    headingsWhole(r->QuestionsGrid);
    if (allInView) {
        int total = 0;
        for (int c = 0; c < r->questionsModel()->columnCount(); ++c)
            total += r->QuestionsGrid->isColumnHidden(c) ? 0 : r->QuestionsGrid->columnWidth(c);
        QVERIFY2(total <= r->QuestionsGrid->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(total).arg(r->QuestionsGrid->viewport()->width())));
    }
    QLabel *note = r->QuestionsNote;
    QVERIFY(note->text().contains(QStringLiteral("Enter")));
    QVERIFY2(note->heightForWidth(note->width()) <= note->height(), qPrintable(QStringLiteral("%1 > %2").arg(note->heightForWidth(note->width())).arg(note->height())));
    QVERIFY(note->geometry().bottom() < r->OpenQuestionButton->parentWidget()->height());
    QVERIFY(r->QuestionsGrid->geometry().bottom() < note->geometry().top());
    r->ViewTabs->setCurrentIndex(TForm10::Players);
    headingsWhole(r->PlayersGrid);
    // a share's axis ends at 100 %
    QVERIFY(r->PlayersChart->drawing().hasPoints);
    QCOMPARE(r->PlayersChart->drawing().v1, 100.0);
}

// «Ученики»: the kinds where a child's measure is well below the class's,
// and each one's ability per kind by week, the class's when none is chosen.
void TstTeacher::abilityBesideTheClass()
{
    // four children, two weeks of one-grid answers; Петя gets every one wrong
    const QList<std::pair<QString, int>> children{{QStringLiteral("Оля"), 8}, {QStringLiteral("Коля"), 6},
                                                  {QStringLiteral("Маша"), 5}, {QStringLiteral("Петя"), 0}};
    QList<record::GameRecord> games;
    for (int week = 0; week < 2; ++week)
        for (const auto &[name, right] : children) {
            QList<record::AnswerRecord> answers;
            for (int n = 1; n <= 8; ++n)
                answers << answer(n, n <= right ? O::Right : O::Wrong, 10, {}, 0, QStringLiteral("q%1").arg(n));
            games << played(name, 2, kNow.addDays(-10 + 7 * week), answers);
        }
    file->record(games);
    record::Abilities abilities(*file);
    for (const record::GameRecord &g : games)
        abilities.learn(g, 10);
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->ViewTabs->setCurrentIndex(TForm10::Players);
    auto *chart = r->findChild<toolkit::LineChart *>(QStringLiteral("AbilityChart"));
    QVERIFY(chart && chart->isVisible());
    QStandardItemModel *m = r->playersModel();
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(m->horizontalHeaderItem(10)->text(), QStringLiteral("Слабее класса"));
    int petya = -1;
    for (int row = 0; row < m->rowCount(); ++row) {
        const QString below = m->item(row, 10)->text();
        if (m->item(row, 0)->text() == QStringLiteral("Петя")) {
            petya = row;
            QVERIFY2(below.startsWith(QStringLiteral("таблица: ")) && below.contains(QStringLiteral(" против ")), qPrintable(below));
            // said where the teacher looks first, the row marked
            QVERIFY2(m->item(row, 1)->text().contains(QStringLiteral("слабее класса: таблица")), qPrintable(m->item(row, 1)->text()));
            QCOMPARE(m->item(row, 0)->background().color(), QColor(255, 226, 220));
        } else {
            QCOMPARE(below, QString());
            QVERIFY(!m->item(row, 1)->text().contains(QStringLiteral("слабее класса")));
        }
    }
    QVERIFY(petya >= 0);
    // the class: one line, a point a week
    QCOMPARE(chart->series().size(), 1);
    QCOMPARE(chart->series()[0].name, QStringLiteral("таблица"));
    QCOMPARE(chart->series()[0].points.size(), 2);
    // Петя's own: lower, and falling
    r->PlayersGrid->selectRow(petya);
    QCOMPARE(chart->series().size(), 1);
    const QList<toolkit::LineChart::Point> points = chart->series()[0].points;
    QCOMPARE(points.size(), 2);
    QVERIFY(points[1].value < points[0].value);
    QVERIFY(points[0].value > 0 && points[0].value < 50);
}

// «Вопросы»: each question's difficulty as the class's answers taught the
// model, beside the grade its conditions give; the ones far apart marked.
void TstTeacher::learnedDifficultyBesideTheConditions()
{
    // the shipped Level 2: its first three puzzles, graded by their conditions
    bank::BankTables b(QStringLiteral("test-bank"), 2);
    b.open(fake->folder() + QStringLiteral("db/db2.sqlite"));
    QList<game::Question> qs;
    QList<puzzle::Reasoning> rs;
    for (int n = 1; n <= 4; ++n) {
        qs << bank::readQuestion(b, n);
        rs << puzzle::reason(game::puzzleOf(qs.last()));
        QVERIFY(rs.last().solved);
    }
    b.close();
    // learned: the first much harder than its grade, the second much easier, the third as graded, the fourth from too few answers
    const game::Learner fresh;
    const QList<double> shift{3, -3, 0.2, 0};
    const QList<int> answers{20, 20, 20, 4};
    game::Learner l;
    QList<record::AnswerRecord> asked;
    for (int i = 0; i < 4; ++i) {
        const QString print = QString::fromLatin1(game::textFingerprint(qs[i].text));
        l.setQuestion(game::storedQuestion(2, i + 1, print), {fresh.startingDifficulty(rs[i].effort) + shift[i], answers[i]});
        asked << answer(i + 1, O::Right, 10, {}, 0, print);
    }
    file->record(played(QStringLiteral("Оля"), 2, kNow.addDays(-1), asked));
    record::Abilities(*file).saveAll(l);
    createScreens();
    Form1->showScreen();
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    r->ViewTabs->setCurrentIndex(TForm10::Questions);
    r->LevelFilter->setCurrentIndex(2);
    QStandardItemModel *m = r->questionsModel();
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(m->horizontalHeaderItem(9)->text(), QStringLiteral("Сложность"));
    QHash<int, QString> shown;
    for (int row = 0; row < m->rowCount(); ++row)
        shown.insert(m->item(row, 0)->text().toInt(), m->item(row, 9)->text());
    auto percentOf = [&](int i) {
        const QString key = game::storedQuestion(2, i + 1, QString::fromLatin1(game::textFingerprint(qs[i].text)));
        return QStringLiteral("%1 %").arg(qRound(100 * game::logistic(-l.difficulty(key))));
    };
    QCOMPARE(shown.value(1), QStringLiteral("%1 / %2 ▼").arg(puzzle::gradeName(rs[0].grade), percentOf(0)));
    QCOMPARE(shown.value(2), QStringLiteral("%1 / %2 ▲").arg(puzzle::gradeName(rs[1].grade), percentOf(1)));
    QCOMPARE(shown.value(3), QStringLiteral("%1 / %2").arg(puzzle::gradeName(rs[2].grade), percentOf(2)));
    QCOMPARE(shown.value(4), QStringLiteral("%1 / —").arg(puzzle::gradeName(rs[3].grade)));
}

// A large file is read through table by table: the games at its opening,
// the answers before a view first reads them. Damage among the answers
// does not stop the games, and is named the moment the answers are read.
void TstTeacher::largeFileAnswersCheckedBeforeRead()
{
    record::setWholeCheckBytes(64 * 1024); // what counts as large, for this test
    const QString path = file->path();
    QList<record::GameRecord> games;
    for (int i = 0; i < 300; ++i)
        games << played(QStringLiteral("Оля"), 2, kNow.addDays(-1).addSecs(i), times(10, 1 + i % 7, O::Wrong, QStringLiteral("+-/-+")));
    file->record(games);
    file.reset();
    // the first page of the answers' table overwritten
    qint64 root = 0;
    {
        record::ResultsFile peek(path);
        QSqlQuery q(peek.database());
        QVERIFY(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'answers'")) && q.next());
        root = q.value(0).toLongLong();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.size() > 64 * 1024);
    f.seek((root - 1) * 4096);
    f.write(QByteArray(4096, '\x5a'));
    QVERIFY(f.flush()); // written before its time is set: a later flush would set the time again
    // another program's change (the time set while the file is open: a
    // closed QFile sets none, and a write within the same tick of the file
    // system's clock as this program's last leaves the time as it was)
    QVERIFY(f.setFileTime(kNow.addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    // the games open and read
    file = std::make_unique<record::ResultsFile>(path);
    QCOMPARE(file->count(), 300);
    // the answers refused with a reason, in every view that reads them
    for (const std::function<void()> &read : QList<std::function<void()>>{
             [&] { record::questionStats(*file, {QString(), 2}); },
             [&] { record::playerStats(*file, {}, kNow); },
             [&] { file->games({}, true); }}) {
        try {
            read();
            QFAIL("damaged answers read");
        } catch (const toolkit::Error &e) {
            QVERIFY2(e.text().contains(QStringLiteral("повреждён")), qPrintable(e.text()));
        }
    }
    // and no game is written into it: the file stays as it was
    QByteArray before;
    {
        QFile now(path);
        QVERIFY(now.open(QIODevice::ReadOnly));
        before = now.readAll();
    }
    try {
        file->record({played(QStringLiteral("Оля"), 2, kNow, times(10, 1, O::Right, QStringLiteral("+-/-+")))});
        QFAIL("a game written into a file with damaged answers");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("Результат игры не сохранён: Файл результатов")) && e.text().contains(QStringLiteral("повреждён")),
                 qPrintable(e.text()));
    }
    file.reset();
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY(after.readAll() == before);
    record::setWholeCheckBytes(48 << 20);
}

// «Печать…» in «Вопросы банка»: the questions chosen in the list, in the
// bank's order, as a worksheet; with «с решениями» the answers after them.
void TstTeacher::editorPrintsTheChosenQuestions()
{
    createScreens();
    Form1->showScreen();
    auto *editor = static_cast<TForm6 *>(Form6);
    Form1->N7Click();
    editor->ComboBox1->setEditText(QStringLiteral("Уровень 1"));
    editor->ComboBox1Change();
    editor->QuestionsButtonClick();
    QVERIFY(editor->QuestionList->count() >= 5);
    editor->QuestionList->setCurrentRow(4);
    editor->QuestionList->item(1)->setSelected(true); // chosen after, printed before
    editor->PrintKeyBox->setChecked(true);
    const QString pdf = fake->folder() + QStringLiteral("урок.pdf");
    fake->saveAnswer = pdf;
    editor->PrintButton->click();
    QVERIFY(fake->savePrompts.last().endsWith(QStringLiteral("урок-уровень-1.pdf")));
    const QString memo = editor->Memo2->toPlainText();
    QVERIFY2(memo.contains(QStringLiteral("вопросов: 2, с решениями")), qPrintable(memo));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString got = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    const qsizetype second = got.indexOf(QStringLiteral("Уровень 1, вопрос 2"));
    const qsizetype fifth = got.indexOf(QStringLiteral("Уровень 1, вопрос 5"));
    QVERIFY2(second > 0 && fifth > second, qPrintable(got));
    QVERIFY(!got.contains(QStringLiteral("Уровень 1, вопрос 1 ")));
    QVERIFY(got.indexOf(QStringLiteral("Ответы"), fifth) > fifth);
    // cancelled: nothing written, nothing said
    QVERIFY(QFile::remove(pdf));
    fake->saveAnswer.clear();
    editor->PrintButton->click();
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(fake->errors.isEmpty());
}

// Before a worksheet is printed: each question's chance for a child of the
// class's middle ability, as the model learned it, under the question; the
// worksheet's in the status box when several are chosen.
void TstTeacher::worksheetChancesBeforePrinting()
{
    QList<ChoiceQuestion> bank;
    for (int n = 1; n <= 3; ++n)
        bank << ChoiceQuestion{QStringLiteral("Вопрос %1").arg(n), {QStringLiteral("а"), QStringLiteral("б")}, 1};
    writeLevel1Bank(fake->folder() + QStringLiteral("db/db1.sqlite"), bank);
    // two children in the middle of the scale; question 1 easy, 2 hard, 3 answered too few times
    game::Learner l;
    for (const QString &child : {QStringLiteral("Оля"), QStringLiteral("Коля")})
        l.setPlayerRatings(child, {{QString(), {0.5, 30}}, {QStringLiteral("choice"), {-0.5, 30}}});
    const QList<double> difficulty{-1.1, 1.1, 0};
    const QList<int> answers{12, 9, 4};
    for (int n = 1; n <= 3; ++n)
        l.setQuestion(game::storedQuestion(1, n, QString::fromLatin1(game::textFingerprint(bank[n - 1].vopr))), {difficulty[n - 1], answers[n - 1]});
    record::Abilities(*file).saveAll(l);
    createScreens();
    Form1->showScreen();
    auto *editor = static_cast<TForm6 *>(Form6);
    Form1->N7Click();
    editor->ComboBox1->setEditText(QStringLiteral("Уровень 1"));
    editor->ComboBox1Change();
    editor->QuestionsButtonClick();
    QCOMPARE(editor->QuestionList->count(), 3);
    const QStringList said{QStringLiteral("вероятностью 75 % (из 12 ответов)"), QStringLiteral("вероятностью 25 % (из 9 ответов)"),
                           QStringLiteral("ответили меньше 5 раз")};
    for (int row = 0; row < 3; ++row) {
        editor->QuestionList->setCurrentRow(row);
        QVERIFY2(editor->QuestionPreview->toPlainText().contains(said[row]), qPrintable(editor->QuestionPreview->toPlainText()));
    }
    editor->QuestionList->setCurrentRow(0);
    editor->QuestionList->item(2)->setSelected(true);
    editor->QuestionList->item(1)->setSelected(true);
    QCOMPARE(editor->Memo2->toPlainText(), QStringLiteral("На листе вопросов: 3. Ученик средней силы, по оценке программы, ответит верно: "
                                                          "№ 1 — 75 %, № 2 — 25 %, № 3 — нет оценки. В среднем 1,0 из 2 оценённых."));
}

QTEST_MAIN(TstTeacher)
#include "tst_teacher.moc"
