// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil at the server with a computer's login of their own and psql: each
// way into another computer's games, the room's connections, the server's
// settings and its disk, played by a second login against the room, and
// refused; meanwhile the teacher saves and the children's games are stored in
// their usual time.
#include "support/bankfixture.h"
#include "support/serverfixture.h"
#include "support/testsupport.h"

#include "app/application.h"
#include "bank/questions.h"
#include "bank/server.h"
#include "bank/serverbank.h"
#include "levels/quizscreen.h"
#include "record/results.h"
#include "record/sync.h"
#include "record/stats.h"
#include "tools/benchmarks/sample-results.h"
#include "screen/forms.h"
#include "toolkit/error.h"
#include "toolkit/services.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

QString programBanks() { return QStringLiteral(PROGRAM_DIR "db"); }

// A database with the banks, the roles init-server prints for a room of
// three computers (a room of the test's own: logins live in the cluster), and
// a teacher's login.
class Room {
public:
    explicit Room(const char *name)
    {
        room = QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
        bank::pushBanks(programBanks(), server.connection(), false);
        for (const QString &statement : bank::rolesSql(server.name(), room, 3).split(QLatin1Char('\n'))) {
            if (statement.isEmpty() || statement.startsWith(QLatin1String("--")))
                continue;
            const QString sql = statement.startsWith(QLatin1String("CREATE ROLE"))
                ? QStringLiteral("DO $$ BEGIN %1 EXCEPTION WHEN duplicate_object THEN NULL; END $$").arg(statement)
                : statement;
            QString error;
            if (!server.sql(sql, &error))
                throw std::runtime_error((statement + QLatin1String(": ") + error).toStdString());
        }
        server.sql(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN CONNECTION LIMIT %2 IN ROLE myslebor_teachers;"
                                  " EXCEPTION WHEN duplicate_object THEN NULL; END $$")
                       .arg(teacher())
                       .arg(bank::kLoginConnections));
    }
    // computer n's login (1..3), the teacher's
    QString login(int n) const { return QStringLiteral("%1_%2").arg(room).arg(n, 2, 10, QLatin1Char('0')); }
    QString teacher() const { return room + QStringLiteral("_teacher"); }
    QString as(const QString &login) const { return server.connectionAs(login); }

    TestDatabase server;
    QString room;
};

// a login's own connection, as a pupil's psql would hold it
class Psql {
public:
    Psql(const QString &connection)
    {
        static int serial = 0;
        m_name = QStringLiteral("psql-%1").arg(++serial);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setConnectOptions(connection);
        m_open = db.open();
        m_error = db.lastError().text();
    }
    ~Psql()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool open() const { return m_open; }
    // runs one statement; its SQLSTATE on failure ("" when it worked)
    QString run(const QString &sql, QString *value = nullptr)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql)) {
            m_error = q.lastError().text();
            return q.lastError().nativeErrorCode().isEmpty() ? QStringLiteral("?") : q.lastError().nativeErrorCode();
        }
        if (value && q.next())
            *value = q.value(0).toString();
        return {};
    }
    QString error() const { return m_error; }

private:
    QString m_name, m_error;
    bool m_open = false;
};

// a game of Level 2 that just ended
record::GameRecord gameOf(const QString &id, const QString &player = QStringLiteral("Оля Петрова"))
{
    record::GameRecord g;
    g.id = id;
    g.ended = QDateTime::currentDateTime().addSecs(-60);
    g.started = g.ended.addSecs(-90);
    g.player = player;
    g.computer = QStringLiteral("класс-1");
    g.level = 2;
    g.asked = 2;
    g.right = 1;
    g.wrong = 1;
    g.score = 5;
    g.seconds = 90;
    g.answers = {{4, QStringLiteral("a1b2c3d4e5f6"), QStringLiteral("grid"), game::Outcome::Right, 40, 0, QStringLiteral("+-/-+")},
                 {9, QStringLiteral("0f0f0f0f0f0f"), QStringLiteral("grid"), game::Outcome::Wrong, 30, 0, QStringLiteral("-+/+-")}};
    return g;
}

// the values of record_game for a game, as any client may send them
bank::ServerGame forged(const QString &id, const QString &player, int score = 5, const QString &started = QString(),
                        const QString &ended = QString(), int asked = 2)
{
    const QDateTime end = QDateTime::currentDateTime().addSecs(-60);
    return {{id, started.isNull() ? end.addSecs(-90).toString(Qt::ISODate) : started, ended.isNull() ? end.toString(Qt::ISODate) : ended,
             player, QStringLiteral("класс-2"), QStringLiteral("2"), QStringLiteral("0"), QString::number(asked), QStringLiteral("1"),
             QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QString::number(score), QStringLiteral("90"),
             QStringLiteral("all"), QStringLiteral("0")},
            {}};
}

// how long one of the children's games takes to reach the server, and a
// teacher's question to be saved, now (milliseconds)
struct Times {
    qint64 game = 0, save = 0;
};

class Usual {
public:
    explicit Usual(const Room &room) : m_room(room) {}
    Times measure()
    {
        Times t;
        QElapsedTimer clock;
        record::ResultsFile file(m_dir.filePath(QStringLiteral("results.sqlite")));
        file.record(gameOf(QStringLiteral("обычная-%1").arg(++m_games)));
        clock.start();
        if (file.sendPending(m_room.as(m_room.login(3))) != 1)
            t.game = -1;
        else
            t.game = clock.elapsed();
        bank::BankTables b(QStringLiteral("usual-teacher"), 1);
        b.openServer(m_room.as(m_room.teacher()));
        game::Question q = bank::readQuestion(b, 1);
        q.text = QStringLiteral("Вопрос учителя %1").arg(m_games);
        clock.restart();
        b.connection().begin();
        bank::appendQuestion(b, q);
        b.connection().commit();
        t.save = clock.elapsed();
        return t;
    }

private:
    const Room &m_room;
    QTemporaryDir m_dir;
    int m_games = 0;
};

// the usual times, within what a child and a teacher notice
#define USUAL_TIMES(usual)                                                                                                    \
    do {                                                                                                                      \
        const Times t_ = (usual).measure();                                                                                   \
        QVERIFY2(t_.game >= 0, "the child's game was not stored");                                                            \
        QVERIFY2(t_.game < 1000 && t_.save < 1000, qPrintable(QStringLiteral("game %1 ms, save %2 ms").arg(t_.game).arg(t_.save))); \
        qInfo("usual times: game %lld ms, teacher's save %lld ms", t_.game, t_.save);                                           \
    } while (false)

} // namespace

class TstClassroom : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { forgedRoom.reset(); }
    void cleanup();

    void rolesForARoom();
    void rolesOfThreeRoomsRunTwice();
    void classmateGameNeitherSeenNorReplaced();
    void roomNotLockedOut();
    void othersGamesNotStopped();
    void loginDefaultsChangeNothing();
    void forgedValuesRefused_data();
    void forgedValuesRefused();
    void gamesPerMinuteBounded();
    void resultsNotRead();
    void diskBounded();
    void teachersFiguresFromTheServer();
    void upgradeWaitsAndNamesTheHolders();

private:
    std::unique_ptr<FakeServices> fake;
    std::unique_ptr<Room> forgedRoom; // one room for the table of forged values
};

void TstClassroom::initTestCase()
{
    testCluster();
    QString error;
    QVERIFY2(adminSql(QStringLiteral("postgres"), QStringLiteral("SELECT 1"), &error), qPrintable(error));
}

void TstClassroom::cleanup()
{
    if (fake) {
        destroyScreens();
        fake.reset();
    }
}

// init-server's roles for a room of N computers: N logins, each in the
// pupils' role with a few connections and bounded temporary files
void TstClassroom::rolesForARoom()
{
    const QString sql = bank::rolesSql(QStringLiteral("school"), QStringLiteral("class5"), 12);
    for (int n : {1, 9, 12}) {
        const QString login = QStringLiteral("class5_%1").arg(n, 2, 10, QLatin1Char('0'));
        QVERIFY2(sql.contains(QStringLiteral("CREATE ROLE %1 LOGIN CONNECTION LIMIT %2 IN ROLE myslebor_pupils;").arg(login).arg(bank::kLoginConnections)),
                 qPrintable(sql));
        QVERIFY(sql.contains(QStringLiteral("ALTER ROLE %1 SET temp_file_limit").arg(login)));
    }
    QVERIFY(!sql.contains(QStringLiteral("class5_13")));
    QVERIFY(sql.contains(QStringLiteral("REVOKE TEMPORARY ON DATABASE \"school\" FROM PUBLIC;")));
    for (const char *bad : {"", "Class", "5a", "a-b", "a b", "класс"})
        QVERIFY2(!bank::validRoomName(QString::fromUtf8(bad)), bad);
    QVERIFY(bank::validRoomName(QStringLiteral("class5")));
}

// The roles' SQL for a school of three rooms, run as printed and run again
// (after an upgrade, or when a room is added): every statement passes both
// times, each computer's login is in the pupils' role once, with its limits.
void TstClassroom::rolesOfThreeRoomsRunTwice()
{
    TestDatabase server;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QList<bank::Room> rooms = {{QStringLiteral("a") + pid, 3}, {QStringLiteral("b") + pid, 2}, {QStringLiteral("c") + pid, 1}};
    const QString sql = bank::rolesSql(server.name(), rooms);
    for (int run = 1; run <= 2; ++run)
        for (const QString &statement : sql.split(QLatin1Char('\n'))) {
            if (statement.isEmpty() || statement.startsWith(QLatin1String("--")))
                continue;
            QString error;
            QVERIFY2(server.sql(statement, &error), qPrintable(QStringLiteral("run %1: %2: %3").arg(run).arg(statement, error)));
        }
    Psql admin(server.connection());
    QVERIFY(admin.open());
    for (const bank::Room &room : rooms) {
        QString count;
        QCOMPARE(admin.run(QStringLiteral("SELECT count(*) FROM pg_roles r JOIN pg_auth_members m ON m.member = r.oid "
                                          "JOIN pg_roles g ON g.oid = m.roleid AND g.rolname = 'myslebor_pupils' "
                                          "WHERE r.rolname LIKE '%1\\_%%' AND r.rolcanlogin AND r.rolconnlimit = %2")
                                   .arg(room.name)
                                   .arg(bank::kLoginConnections),
                               &count),
                 QString());
        QCOMPARE(count.toInt(), room.computers);
    }
    QString beyond;
    QCOMPARE(admin.run(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'b%1_03'").arg(pid), &beyond), QString());
    QCOMPARE(beyond, QStringLiteral("0"));
    for (const bank::Room &room : rooms)
        for (int i = 1; i <= room.computers; ++i)
            admin.run(QStringLiteral("DROP ROLE IF EXISTS %1_%2").arg(room.name).arg(i, 2, 10, QLatin1Char('0')));
}

// The classmate's game as it goes to the server: another computer's login
// sees neither its values nor its query in the server's list of sessions,
// cannot end the session, and a game it stores under the same id first is
// its own: the classmate's store is refused and the game waits in its file,
// never marked sent; a game stored already cannot be replaced.
void TstClassroom::classmateGameNeitherSeenNorReplaced()
{
    Room room("seen");
    Usual usual(room);
    const QString victim = room.as(room.login(1)), attacker = room.as(room.login(2));
    // the administrator holds the games table a moment, so the classmate's store stands open
    Psql admin(room.server.connection());
    QVERIFY(admin.open());
    QCOMPARE(admin.run(QStringLiteral("BEGIN")), QString());
    QCOMPARE(admin.run(QStringLiteral("LOCK TABLE results.games IN SHARE ROW EXCLUSIVE MODE")), QString());
    QStringList refused;
    QStringList confirmed;
    const record::GameRecord real = gameOf(QStringLiteral("настоящая-1"), QStringLiteral("Вика Смирнова"));
    bank::ServerGame sent = forged(real.id, real.player);
    {
        std::thread thread([&] {
            try {
                confirmed = bank::recordOnServer(victim, {sent}, &refused);
            } catch (const toolkit::Error &e) {
                refused << e.text();
            }
        });
        // whatever fails below, the table is let go and the store ends
        struct Join {
            Psql &admin;
            std::thread &thread;
            ~Join()
            {
                admin.run(QStringLiteral("COMMIT"));
                thread.join();
            }
        } join{admin, thread};
        // the server's list of sessions read outside the holding transaction (it is read once per transaction)
        Psql observer(room.server.connection()), spy(attacker);
        QVERIFY(observer.open() && spy.open());
        QString waiting;
        QTRY_VERIFY_WITH_TIMEOUT((observer.run(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1' AND wait_event_type = 'Lock'")
                                                .arg(room.login(1)),
                                            &waiting),
                                  waiting == QLatin1String("1")),
                                 4000);
        // the administrator sees the statement without its values
        QString text;
        QCOMPARE(observer.run(QStringLiteral("SELECT query FROM pg_stat_activity WHERE usename = '%1'").arg(room.login(1)), &text), QString());
        QVERIFY2(text.contains(QStringLiteral("record_game($1")) && !text.contains(real.player), qPrintable(text));
        // the other computer: no query, no way to end it
        QString seen, pid;
        QCOMPARE(spy.run(QStringLiteral("SELECT coalesce(string_agg(coalesce(query, '') || coalesce(state, ''), ''), '') FROM pg_stat_activity"
                                        " WHERE usename = '%1'").arg(room.login(1)),
                         &seen),
                 QString());
        QVERIFY2(!seen.contains(QStringLiteral("record_game")) && !seen.contains(real.player), qPrintable(seen));
        QCOMPARE(spy.run(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE usename = '%1'").arg(room.login(1)), &pid), QString());
        QCOMPARE(spy.run(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)), QStringLiteral("42501"));
        QCOMPARE(spy.run(QStringLiteral("SELECT pg_cancel_backend(%1)").arg(pid)), QStringLiteral("42501"));
    }
    QCOMPARE(confirmed, QStringList{real.id});
    QVERIFY(refused.isEmpty());

    // stored already: the other computer cannot put another game in its place
    bank::ServerGame forgery = forged(real.id, QStringLiteral("Вика Смирнова"), 0);
    QStringList why;
    QCOMPARE(bank::recordOnServer(attacker, {forgery}, &why), QStringList());
    QVERIFY2(why.value(0).contains(QStringLiteral("уже записана")), qPrintable(why.join(QLatin1Char('\n'))));
    // not yet stored: the forger's game is its own, and the classmate's is refused and waits
    QTemporaryDir dir;
    record::ResultsFile file(dir.filePath(QStringLiteral("results.sqlite")));
    const record::GameRecord next = gameOf(QStringLiteral("настоящая-2"), QStringLiteral("Вика Смирнова"));
    file.record(next);
    QCOMPARE(bank::recordOnServer(attacker, {forged(next.id, next.player, 0)}, &why), QStringList{next.id});
    try {
        file.sendPending(victim);
        QFAIL("a game stored under another login's id was marked sent");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(room.login(2)), qPrintable(e.text()));
    }
    QCOMPARE(file.pendingCount(), 1);
    // the teacher sees whose the forged row is
    QString owner;
    QCOMPARE(admin.run(QStringLiteral("SELECT login FROM results.games WHERE id = '%1'").arg(next.id), &owner), QString());
    QCOMPARE(owner, room.login(2));
    // sent again, the classmate's own game is confirmed, never doubled
    QCOMPARE(bank::recordOnServer(victim, {sent}, &why), QStringList{real.id});
    USUAL_TIMES(usual);
}

// One computer's login holds at most a few connections of the server: the
// rest of the room and the teacher connect, play and save as usual. Through
// PgBouncer the pooler takes every connection and the login's limit bounds
// the server's connections it opens for them.
void TstClassroom::roomNotLockedOut()
{
    Room room("full");
    Usual usual(room);
    std::vector<std::unique_ptr<Psql>> held;
    int opened = 0;
    for (int i = 0; i < 3 * bank::kLoginConnections; ++i) {
        held.push_back(std::make_unique<Psql>(room.as(room.login(2))));
        opened += held.back()->open() ? 1 : 0;
    }
    if (throughPooler()) {
        QCOMPARE(opened, 3 * bank::kLoginConnections);
        for (auto &h : held)
            h->run(QStringLiteral("SELECT 1"));
        Psql admin(room.server.connection());
        QString serverSide;
        QCOMPARE(admin.run(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1'").arg(room.login(2)), &serverSide),
                 QString());
        QVERIFY2(serverSide.toInt() >= 1 && serverSide.toInt() <= bank::kLoginConnections, qPrintable(serverSide));
    } else {
        QCOMPARE(opened, bank::kLoginConnections);
        QVERIFY2(held.back()->error().contains(QStringLiteral("too many connections")), qPrintable(held.back()->error()));
    }
    USUAL_TIMES(usual);
    // a computer's program plays every level within its connections
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    QDir(fake->folder() + QStringLiteral("db")).removeRecursively();
    QDir().mkpath(fake->folder() + QStringLiteral("db"));
    writeServerConf(fake->folder() + QStringLiteral("db/"), room.as(room.login(1)));
    createScreens();
    Form1->showScreen();
    for (Screen *s : {Form2, Form3, Form4, Form5}) {
        auto *q = static_cast<QuizScreen *>(s);
        Form1->menuItem(QString::fromLatin1(s == Form2 ? "N11" : s == Form3 ? "N21" : s == Form4 ? "N31" : "N2"))->trigger();
        QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
        const int level = q->game().rules().level;
        q->findChild<QLineEdit *>(level == 4 ? QStringLiteral("Edit2") : QStringLiteral("Edit1"))->setText(QStringLiteral("1"));
        q->findChild<QCheckBox *>(level == 4 ? QStringLiteral("CheckBox1") : QStringLiteral("CheckBox2"))->setChecked(false);
        q->startClick();
        q->skipClick();
        QCOMPARE(q->game().phase(), game::Phase::Ended);
        QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
        QVERIFY(record::waitForSending(sendingWait()));
    }
    record::ResultsFile mine(toolkit::Services::get().resultsFile());
    try {
        mine.sendPending(room.as(room.login(1)));
    } catch (const toolkit::Error &e) {
        QFAIL(qPrintable(e.text()));
    }
    QCOMPARE(mine.pendingCount(), 0);
    cleanup(); // the screens' connections closed before the room goes
}

// A game in progress on one computer while another's login tries to end
// every session of the server: only its own end; the game ends as usual and
// reaches the server.
void TstClassroom::othersGamesNotStopped()
{
    Room room("stop");
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    QDir(fake->folder() + QStringLiteral("db")).removeRecursively();
    QDir().mkpath(fake->folder() + QStringLiteral("db"));
    writeServerConf(fake->folder() + QStringLiteral("db/"), room.as(room.login(1)));
    createScreens();
    Form1->showScreen();
    auto *level2 = static_cast<QuizScreen *>(Form3);
    Form1->N21Click();
    level2->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("3"));
    level2->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(false);
    level2->startClick();
    QCOMPARE(level2->game().phase(), game::Phase::Open);
    Psql attacker(room.as(room.login(2)));
    QVERIFY(attacker.open());
    QString ended;
    QCOMPARE(attacker.run(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1'").arg(room.login(1)), &ended), QString());
    QVERIFY2(ended.toInt() >= 1, "the game holds no connection to end");
    QCOMPARE(attacker.run(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '%1'").arg(room.login(1))),
             QStringLiteral("42501"));
    for (int i = 0; i < 3; ++i)
        level2->skipClick();
    QCOMPARE(level2->game().phase(), game::Phase::Ended);
    QVERIFY(record::waitForSending(sendingWait())); // the game went to the server off the screen's thread
    const QString memo = level2->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText();
    QVERIFY2(!memo.contains(QStringLiteral("связь с сервером")), qPrintable(memo));
    QCOMPARE(record::ResultsFile(toolkit::Services::get().resultsFile()).pendingCount(), 0);
    QCOMPARE(record::ResultsFile::onServer(room.server.connection())->count(), 1);
    cleanup();
}

// Defaults a login sets for itself on the server (they outlive its session):
// never another login's; its own program still reads and stores; check
// names them and upgrade-server clears them, keeping the administrator's limit.
void TstClassroom::loginDefaultsChangeNothing()
{
    Room room("defaults");
    Usual usual(room);
    Psql attacker(room.as(room.login(2)));
    QVERIFY(attacker.open());
    QCOMPARE(attacker.run(QStringLiteral("ALTER ROLE %1 SET default_transaction_read_only = on").arg(room.login(1))), QStringLiteral("42501"));
    const QStringList own{QStringLiteral("default_transaction_read_only = on"), QStringLiteral("statement_timeout = '1ms'"),
                          QStringLiteral("lock_timeout = '1ms'"), QStringLiteral("search_path = 'nowhere'"),
                          QStringLiteral("client_encoding = 'LATIN1'"), QStringLiteral("DateStyle = 'SQL, DMY'"),
                          QStringLiteral("TimeZone = 'Pacific/Kiritimati'"), QStringLiteral("default_transaction_isolation = 'serializable'")};
    for (const QString &setting : own)
        QCOMPARE(attacker.run(QStringLiteral("ALTER ROLE %1 SET %2").arg(room.login(2), setting)), QString());
    // that computer's own program reads a question and stores its games
    QTemporaryDir dir;
    record::ResultsFile file(dir.filePath(QStringLiteral("results.sqlite")));
    file.record(gameOf(QStringLiteral("свой-вход-1")));
    QCOMPARE(file.sendPending(room.as(room.login(2))), 1);
    {
        bank::BankTables b(QStringLiteral("own-defaults"), 2);
        b.openServer(room.as(room.login(2)));
        QVERIFY(bank::questionCount(b) > 0);
        QVERIFY(!bank::readQuestion(b, 1).text.isEmpty());
    }
    USUAL_TIMES(usual);
    // check names each; upgrade-server clears them and keeps temp_file_limit
    const QStringList named = bank::loginSettings(room.server.connection());
    for (const QString &name : {QStringLiteral("default_transaction_read_only"), QStringLiteral("statement_timeout"),
                                QStringLiteral("search_path"), QStringLiteral("TimeZone")})
        QVERIFY2(named.filter(room.login(2)).filter(name, Qt::CaseInsensitive).size() == 1, qPrintable(named.join(QLatin1Char('\n'))));
    QVERIFY(named.filter(room.login(2)).filter(QStringLiteral("upgrade-server")).size() == own.size());
    bank::upgradeServer(room.server.connection());
    const QStringList after = bank::loginSettings(room.server.connection()).filter(room.login(2));
    QCOMPARE(after.size(), 1);
    QVERIFY2(after.first().contains(QStringLiteral("temp_file_limit")) && !after.first().contains(QStringLiteral("upgrade-server")),
             qPrintable(after.first()));
}

void TstClassroom::forgedValuesRefused_data()
{
    QTest::addColumn<int>("field");    // the value's place among record_game's arguments
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("says"); // a part of the refusal
    const QString name = QStringLiteral("имя игрока");
    QTest::newRow("zero-width space") << 3 << QStringLiteral("Вика\u200BСмирнова") << name;
    QTest::newRow("line break") << 3 << QStringLiteral("Вика\nСмирнова") << name;
    QTest::newRow("right-to-left mark") << 3 << QStringLiteral("Вика\u200FСмирнова") << name;
    QTest::newRow("right-to-left override") << 3 << QStringLiteral("\u202EавокимС") << name;
    QTest::newRow("41 letters") << 3 << QString(41, QChar(0x0430)) << name;
    QTest::newRow("empty") << 3 << QString() << name;
    QTest::newRow("a tab in the computer") << 4 << QStringLiteral("класс\t2") << QStringLiteral("имя компьютера");
    QTest::newRow("score far below") << 12 << QStringLiteral("-100000000") << QStringLiteral("очков");
    QTest::newRow("score beyond the questions") << 12 << QStringLiteral("100000") << QStringLiteral("очков");
    QTest::newRow("start 'today'") << 1 << QStringLiteral("today") << QStringLiteral("не время");
    QTest::newRow("start 'epoch'") << 1 << QStringLiteral("epoch") << QStringLiteral("не время");
    QTest::newRow("start '-infinity'") << 1 << QStringLiteral("-infinity") << QStringLiteral("не время");
    QTest::newRow("start 'J2461100'") << 1 << QStringLiteral("J2461100") << QStringLiteral("не время");
    QTest::newRow("end two days ahead") << 2 << QDateTime::currentDateTime().addDays(2).toString(Qt::ISODate) << QStringLiteral("часов сервера");
    QTest::newRow("start two years back") << 1 << QDateTime::currentDateTime().addYears(-2).toString(Qt::ISODate) << QStringLiteral("часов сервера");
    QTest::newRow("a million questions") << 7 << QStringLiteral("1000000") << QStringLiteral("вне допустимых");
}

// Values no game has: refused by the server's function, whoever sends them,
// nothing stored; a name of letters, digits, spaces and hyphens is taken.
void TstClassroom::forgedValuesRefused()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, says);
    if (!forgedRoom)
        forgedRoom = std::make_unique<Room>("forged");
    Room *room = forgedRoom.get();
    static int serial = 0;
    const QString attacker = room->as(room->login(2));
    bank::ServerGame g = forged(QStringLiteral("подделка-%1").arg(++serial), QStringLiteral("Вика"));
    g.values[field] = value;
    QStringList why;
    QCOMPARE(bank::recordOnServer(attacker, {g}, &why), QStringList());
    QVERIFY2(why.value(0).contains(says), qPrintable(why.join(QLatin1Char('\n'))));
    // and a sound one from the same login is stored
    static int sound = 0;
    const QString id = QStringLiteral("честная-%1").arg(++sound);
    QCOMPARE(bank::recordOnServer(attacker, {forged(id, QStringLiteral("Анна-Мария Петрова 2"))}, &why), QStringList{id});
    // answers: no more than the game asked, each bounded
    const QString one = QStringLiteral(R"({"number":1,"fingerprint":"ab","kind":"choice","outcome":"wrong","seconds":5,"hints":0,"given":"%1"})");
    bank::ServerGame many = forged(id + QStringLiteral("-о"), QStringLiteral("Вика"));
    many.answers = QStringLiteral("[%1,%1,%1]").arg(one.arg(QStringLiteral("x")));
    QCOMPARE(bank::recordOnServer(attacker, {many}, &why), QStringList());
    QVERIFY2(why.last().contains(QStringLiteral("больше, чем вопросов")), qPrintable(why.last()));
    many.answers = QStringLiteral("[%1]").arg(one.arg(QString(1001, QLatin1Char('x'))));
    QCOMPARE(bank::recordOnServer(attacker, {many}, &why), QStringList());
    QVERIFY2(why.last().contains(QStringLiteral("вне допустимых")), qPrintable(why.last()));
    QString stored;
    Psql admin(room->server.connection());
    QCOMPARE(admin.run(QStringLiteral("SELECT count(*) FROM results.games WHERE id LIKE 'подделка-%' OR id LIKE '%-о'"), &stored), QString());
    QCOMPARE(stored, QStringLiteral("0"));
}

// A login stores a bounded number of games and answers a minute; the others' go on.
void TstClassroom::gamesPerMinuteBounded()
{
    Room room("rate");
    Usual usual(room);
    QList<bank::ServerGame> flood;
    for (int i = 0; i < 30; ++i)
        flood << forged(QStringLiteral("поток-%1").arg(i), QStringLiteral("Вика"));
    QStringList why;
    const QStringList stored = bank::recordOnServer(room.as(room.login(2)), flood, &why);
    QCOMPARE(stored.size(), 20);
    QCOMPARE(why.size(), 10);
    QVERIFY2(why.first().contains(QStringLiteral("в минуту")), qPrintable(why.first()));
    // and a bounded number of answers: games of a hundred answers each
    QString hundred;
    for (int i = 0; i < 100; ++i)
        hundred += QStringLiteral(R"(%1{"number":%2,"fingerprint":"ab","kind":"grid","outcome":"wrong","seconds":5,"hints":0,"given":"+-/-+"})")
                       .arg(i ? QStringLiteral(",") : QString())
                       .arg(i + 1);
    QList<bank::ServerGame> long_;
    for (int i = 0; i < 5; ++i) {
        long_ << forged(QStringLiteral("длинная-%1").arg(i), QStringLiteral("Вика"), 5, QString(), QString(), 100);
        long_.last().answers = QLatin1Char('[') + hundred + QLatin1Char(']');
    }
    why.clear();
    QCOMPARE(bank::recordOnServer(room.as(room.login(1)), long_, &why).size(), 3);
    QVERIFY2(why.size() == 2 && why.first().contains(QStringLiteral("ответов в минуту")), qPrintable(why.join(QLatin1Char('\n'))));
    USUAL_TIMES(usual);
}

// A computer's login reads no results, and no answers.
void TstClassroom::resultsNotRead()
{
    Room room("read");
    Psql attacker(room.as(room.login(2)));
    QVERIFY(attacker.open());
    for (const char *sql : {"SELECT * FROM results.games", "SELECT * FROM results.answers", "SELECT count(*) FROM results.games",
                            "INSERT INTO results.games (id, started, ended, player, computer, level, difficulty, asked, right_answers,"
                            " wrong_answers, skipped, timed_out, score, seconds, ending, login) VALUES ('x', '', '', 'a', '', 1, 0, 0, 0,"
                            " 0, 0, 0, 0, 0, 'all', 'x')",
                            "UPDATE results.games SET score = 0", "DELETE FROM results.answers"})
        QCOMPARE(attacker.run(QString::fromLatin1(sql)), QStringLiteral("42501"));
}

// No temporary tables; temporary files bounded by a limit only the
// administrator sets; a game's answers bounded (above).
void TstClassroom::diskBounded()
{
    Room room("disk");
    Usual usual(room);
    // a smaller limit than the recipe's, for a quick test of the same setting
    QVERIFY(room.server.sql(QStringLiteral("ALTER ROLE %1 SET temp_file_limit = '2MB'").arg(room.login(2))));
    Psql attacker(room.as(room.login(2)));
    QVERIFY(attacker.open());
    QCOMPARE(attacker.run(QStringLiteral("CREATE TEMPORARY TABLE fill (x text)")), QStringLiteral("42501"));
    QCOMPARE(attacker.run(QStringLiteral("SET work_mem = '64kB'")), QString());
    QCOMPARE(attacker.run(QStringLiteral("SELECT count(*) FROM (SELECT g FROM generate_series(1, 1000000) g ORDER BY g DESC) s")),
             QStringLiteral("53400"));
    for (const char *undo : {"SET temp_file_limit = -1", "ALTER ROLE %1 RESET temp_file_limit", "ALTER ROLE %1 SET temp_file_limit = -1"})
        QCOMPARE(attacker.run(QString::fromLatin1(undo).replace(QStringLiteral("%1"), room.login(2))), QStringLiteral("42501"));
    USUAL_TIMES(usual);
}

// The teacher's «Вопросы» over the server's record are computed there (a
// class's millions of answers never travel: bench-teacher-server) and are the
// figures the same games give in a file; so is «Ученики».
void TstClassroom::teachersFiguresFromTheServer()
{
    Room room("figures");
    QList<record::GameRecord> games = sampleGames(400, 11, 9);
    // the sample's term ended yesterday
    const qint64 shift = games.last().started.daysTo(QDateTime::currentDateTime()) - 1;
    for (record::GameRecord &g : games) {
        g.started = g.started.addDays(shift);
        g.ended = g.ended.addDays(shift);
    }
    QTemporaryDir dir;
    record::ResultsFile file(dir.filePath(QStringLiteral("results.sqlite")));
    file.record(games);
    const auto server = record::ResultsFile::onServer(room.server.connection());
    server->record(games);
    const QDateTime now = games.last().ended.addDays(1);
    for (const record::ResultsFilter &f : {record::ResultsFilter{QString(), 2}, record::ResultsFilter{QString(), 1},
                                           record::ResultsFilter{games[5].player, 3}, record::ResultsFilter{games[9].player, 4}}) {
        const QList<record::QuestionStats> there = record::questionStats(*server, f), here = record::questionStats(file, f);
        QCOMPARE(there.size(), here.size());
        QVERIFY(!here.isEmpty());
        for (int i = 0; i < here.size(); ++i) {
            const record::QuestionStats &a = there[i], &b = here[i];
            QCOMPARE(a.number, b.number);
            QCOMPARE(a.fingerprint, b.fingerprint);
            QCOMPARE(a.kind, b.kind);
            QCOMPARE(a.asked, b.asked);
            QCOMPARE(a.right, b.right);
            QCOMPARE(a.medianSeconds, b.medianSeconds);
            QCOMPARE(a.hintsPerAttempt, b.hintsPerAttempt);
            QCOMPARE(a.commonWrong, b.commonWrong);
            QCOMPARE(a.commonWrongCount, b.commonWrongCount);
        }
        const QList<record::PlayerStats> players = record::playerStats(*server, f, now), local = record::playerStats(file, f, now);
        QCOMPARE(players.size(), local.size());
        for (int i = 0; i < local.size(); ++i) {
            QCOMPARE(players[i].player, local[i].player);
            QCOMPARE(players[i].games30, local[i].games30);
            QCOMPARE(players[i].right7, local[i].right7);
            QCOMPARE(players[i].missedMost.size(), local[i].missedMost.size());
        }
    }
}

// A pupil's transaction left open over the games table: upgrade-server
// waits for it a few seconds at a time, names it when it is still there, and
// goes through once it is let go.
void TstClassroom::upgradeWaitsAndNamesTheHolders()
{
    Room room("upgrade");
    bank::ServerSession holder(room.as(room.login(2)));
    holder.begin();
    bank::ServerGame g = forged(QStringLiteral("открытая"), QStringLiteral("Вика"));
    holder.run(QStringLiteral("SELECT results.record_game($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16)"), g.values);
    QElapsedTimer clock;
    clock.start();
    try {
        bank::upgradeServer(room.server.connection(), 1);
        QFAIL("upgraded under an open transaction");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(room.login(2)) && e.text().contains(QStringLiteral("pg_terminate_backend")), qPrintable(e.text()));
    }
    QVERIFY(clock.elapsed() < 1000 * (bank::kLockSeconds + 3));
    // let go while the upgrade waits its turn
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::seconds(bank::kLockSeconds + 1));
        holder.commit();
    });
    clock.restart();
    try {
        bank::upgradeServer(room.server.connection(), 3);
    } catch (const toolkit::Error &e) {
        release.join();
        QFAIL(qPrintable(e.text()));
    }
    release.join();
    QVERIFY(clock.elapsed() > 1000 * bank::kLockSeconds);
}

QTEST_MAIN(TstClassroom)
#include "tst_classroom.moc"
