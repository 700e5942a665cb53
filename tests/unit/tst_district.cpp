// SPDX-License-Identifier: GPL-3.0-or-later
// A district of schools on throwaway clusters of the test's own (wal_level
// logical, one at replica): each refusal of district-join changes nothing
// on either server; a school joins, its games arrive at the district tagged
// with its code, the district's questions arrive in the school's copy, which
// its teachers read and copy into their own bank but cannot change; joined again changes nothing; the
// state names it; it leaves, and leaving again changes nothing.
#include "bank/district.h"
#include "bank/districtsql.h"
#include "bank/server.h"
#include "bank/serverbank.h"
#include "record/results.h"
#include "record/stats.h"
#include "toolkit/error.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <memory>

#include <unistd.h>

namespace {

// a cluster of the simulation's script: its folder, stopped and removed at the end
struct Cluster {
    // Printed by the script at the start. It serves as the host in connection strings, where libpq
    // takes an absolute path for a socket folder, and an empty value marks a cluster that is not
    // there to be stopped.
    QString dir;
    QString port;
    // Builds a libpq keyword string. Without a user it takes postgres when the test runs as root,
    // otherwise the account in USER. With dir /tmp/c and port 55436, a run as root gives
    // "host=/tmp/c port=55436 user=postgres dbname=postgres".
    QString connection(const QString &database = QStringLiteral("postgres"), const QString &user = {}) const
    {
        const QString self = geteuid() == 0 ? QStringLiteral("postgres") : QString::fromLocal8Bit(qgetenv("USER"));
        return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(dir, port, user.isEmpty() ? self : user, database);
    }
};

QString script()
{
    return QStringLiteral(SOURCE_DIR "tools/district-sim.sh");
}

// Starts a cluster through the script and takes the trimmed stdout as its folder. The offset keeps
// clusters that run together on different ports: from the default base 55432, offsets 3, 4 and 5
// give 55435, 55436 and 55437. MYSLEBOR_TEST_PG_PORT moves the whole range.
Cluster startCluster(int offset, const char *wal)
{
    const int base = qEnvironmentVariableIsSet("MYSLEBOR_TEST_PG_PORT") ? qEnvironmentVariableIntValue("MYSLEBOR_TEST_PG_PORT") : 55432;
    QProcess p;
    p.start(QStringLiteral("bash"), {script(), QStringLiteral("cluster-start"), QString::number(base + offset), QLatin1String(wal)});
    p.waitForFinished(120000);
    const QString dir = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    // Both signs of failure count, a bad exit code and an empty folder name. qFatal ends the whole
    // program, because no test here can go on without its cluster.
    if (p.exitCode() != 0 || dir.isEmpty())
        qFatal("no cluster: %s", p.readAllStandardError().constData());
    return {dir, QString::number(base + offset)};
}

// Does nothing for an empty dir, and otherwise waits for the script to end. The cluster is passed
// as const, so a caller that may come here twice has to clear dir itself.
void stopCluster(const Cluster &c)
{
    if (!c.dir.isEmpty())
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("cluster-stop"), c.dir});
}

// Opens a session for this one call, so no transaction or setting carries over to the next. The
// values are passed apart from the SQL, which refers to them as $1, $2 and so on. A refused
// statement surfaces as toolkit::Error, which the tests of forbidden writes rely on.
QList<QStringList> rows(const QString &connection, const QString &sql, const QStringList &values = {})
{
    bank::ServerSession s(connection);
    return s.run(sql, values);
}

// Gives the first column of the first row. No row gives an empty string, so a query that must tell
// "nothing" from "empty" should count instead.
QString value(const QString &connection, const QString &sql, const QStringList &values = {})
{
    const QList<QStringList> r = rows(connection, sql, values);
    return r.isEmpty() ? QString() : r.front().value(0);
}

// what a join or leave may change on a server, as one text
QString snapshot(const QString &connection)
{
    // Each list is sorted, so equal states give equal text. A list with no rows is NULL, and
    // concat_ws leaves it out. Slots named pg_N_sync_ are skipped because PostgreSQL makes them
    // for the first copy of a table and drops them afterwards. Rows of the results tables are not
    // included, so games arriving between two snapshots make no difference. The regclass casts
    // need the results schema, so initServer has to come first.
    return value(connection,
                 QStringLiteral(
                     "SELECT concat_ws(E'\\n',"
                     " (SELECT string_agg(pubname, ',' ORDER BY pubname) FROM pg_publication),"
                     " (SELECT string_agg(subname || ':' || subenabled, ',' ORDER BY subname) FROM pg_subscription),"
                     " (SELECT string_agg(slot_name, ',' ORDER BY slot_name) FROM pg_replication_slots WHERE slot_name !~ '^pg_[0-9]+_sync_'),"
                     " (SELECT string_agg(datname, ',' ORDER BY datname) FROM pg_database),"
                     " (SELECT string_agg(attrelid::regclass || '.' || attname || '=' || coalesce(pg_get_expr(d.adbin, d.adrelid), ''), ','"
                     "   ORDER BY attrelid::regclass::text, attnum) FROM pg_attribute a"
                     "   LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
                     "   WHERE attrelid IN ('results.games'::regclass, 'results.answers'::regclass) AND attnum > 0 AND NOT attisdropped),"
                     " (SELECT string_agg(conname, ',' ORDER BY conname) FROM pg_constraint WHERE connamespace = 'results'::regnamespace),"
                     " (SELECT string_agg(relname || ':' || coalesce(relacl::text, ''), ',' ORDER BY relname) FROM pg_class"
                     "   WHERE relnamespace = 'results'::regnamespace AND relkind = 'r'))"));
}

// a game as the program stores it, through the function the pupils call
void recordGame(const QString &connection, const QString &id)
{
    bank::ServerSession s(connection);
    // The game and its answers are stored in one transaction, so a subscriber receives them
    // together or not at all.
    s.begin();
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    s.run(QStringLiteral("SELECT results.record_game($1, $2, $2, 'Маша', 'pc1', 1, 0, 2, 1, 1, 0, 0, 5, 20, 'all', 0)"), {id, now});
    // Two answers go with a game, one right and one wrong, on the fingerprints a and b. The counts
    // expected in joinCarriesBothWays rest on this: two games make 4 answers but 2 questions.
    s.run(QStringLiteral("SELECT results.record_answers($1, $2)"),
          {id, QStringLiteral("[{\"number\": 1, \"fingerprint\": \"a\", \"kind\": \"choice\", \"outcome\": \"right\", \"seconds\": 5,"
                              " \"hints\": 0, \"given\": \"2\"}, {\"number\": 2, \"fingerprint\": \"b\", \"kind\": \"choice\","
                              " \"outcome\": \"wrong\", \"seconds\": 9, \"hints\": 0, \"given\": \"3\"}]")});
    s.commit();
}

// waits (by polling the server, up to 30 s) until the query gives the value
bool eventually(const QString &connection, const QString &sql, const QString &expected, const QStringList &values = {})
{
    // Replication is asynchronous, so a row committed on one server shows up on the other some
    // time later. Each round asks through a new session and then sleeps 100 ms. Running out of
    // time gives false, not a failure, so callers wrap the call in QVERIFY. An error from the
    // query itself is not caught here.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        if (value(connection, sql, values) == expected)
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and the order matters. The refusals and
// the password check need a school that has not joined. joinCarriesBothWays leaves it joined as
// s1, codeTakenByAnotherSchool needs that code to be held, and leaveTwice undoes the joining and
// counts the games received before. A new test that joins or records games has to fit into this
// chain.
class TstDistrict : public QObject {
    Q_OBJECT
public:
    // the clusters go also when a test ended the run early
    ~TstDistrict() override { cleanupTestCase(); }
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void passwordNeverPrinted();
    void joinCarriesBothWays();
    void codeTakenByAnotherSchool();
    void leaveTwice();

private:
    // Kept apart from initTestCase so that one try block there covers every server call in it.
    void prepare();
    // The first two have wal_level logical and can join; m_plain has replica and serves the
    // refusal for that reason.
    Cluster m_district, m_school, m_plain;
    // Sets the code and both connections and leaves the other fields, such as role, at their
    // defaults; a test overwrites what its case needs.
    bank::DistrictJoin joinOf(const QString &code, const Cluster &school) const
    {
        bank::DistrictJoin j;
        j.code = code;
        j.school = school.connection();
        j.district = m_district.connection();
        return j;
    }
};

void TstDistrict::initTestCase()
{
    // An exception must not leave a test slot, so the error's text is turned into an ordinary test
    // failure.
    try {
        prepare();
    } catch (const toolkit::Error &e) {
        QFAIL(qPrintable(e.text()));
    }
}

void TstDistrict::prepare()
{
    m_district = startCluster(3, "logical");
    m_school = startCluster(4, "logical");
    m_plain = startCluster(5, "replica");
    // m_plain gets the same schema and replication role as the others, so wal_level is the one
    // thing left to refuse it for.
    for (const Cluster *c : {&m_district, &m_school, &m_plain}) {
        bank::initServer(c->connection());
        rows(c->connection(), QStringLiteral("CREATE ROLE myslebor_replication LOGIN REPLICATION"));
    }
    // the school's pupils and teachers, as the roles' SQL makes them
    QProcess psql;
    // -X keeps a personal psqlrc from changing the run. ON_ERROR_STOP makes a failed statement end
    // psql with a nonzero code; without it the exit code check below would pass over SQL errors.
    // "-f -" reads the script from stdin.
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                        QStringLiteral("-d"), m_school.connection(), QStringLiteral("-f"), QStringLiteral("-")});
    psql.write(bank::rolesSql(QStringLiteral("postgres")).toUtf8());
    // Ends psql's input. Without it psql would go on waiting for more and the wait below would run
    // out.
    psql.closeWriteChannel();
    QVERIFY(psql.waitForFinished(60000));
    QVERIFY2(psql.exitCode() == 0, psql.readAllStandardError().constData());
    // Comes after the roles' SQL because IN ROLE needs myslebor_teachers to exist. The login has
    // the group's rights and nothing of its own, so what it can do shows what a teacher can do.
    rows(m_school.connection(), QStringLiteral("CREATE ROLE teacher_ivanova LOGIN IN ROLE myslebor_teachers"));
}

// Runs twice in a normal run, once from Qt Test and once from the destructor. Clearing dir makes
// the second pass do nothing, and the loop goes over pointers so that the members themselves are
// cleared.
void TstDistrict::cleanupTestCase()
{
    for (Cluster *c : {&m_district, &m_school, &m_plain}) {
        stopCluster(*c);
        c->dir.clear();
    }
}

void TstDistrict::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("school");   // school, plain
    QTest::addColumn<QString>("district"); // district, down
    // An empty role keeps the default that DistrictJoin comes with.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("message");
    QTest::newRow("wal_level not logical") << "s1" << "plain" << "district" << "" << "wal_level = replica, а для района нужен logical";
    QTest::newRow("district down") << "s1" << "school" << "down" << "" << "Сервер района";
    QTest::newRow("no replication role") << "s1" << "school" << "district" << "myslebor_nobody" << "нет роли myslebor_nobody";
    // Unlike the row above, this role exists, so the check goes past its presence to its rights.
    QTest::newRow("role cannot replicate") << "s1" << "school" << "district" << "myslebor_pupils" << "должна иметь права LOGIN и REPLICATION";
    QTest::newRow("code not a name") << "School-1" << "school" << "district" << "" << "Код школы";
    // The code contains a quote and a second statement. It has to be refused as a malformed code,
    // and the snapshots, which read results.games, confirm that the table is still there.
    QTest::newRow("code with a quote") << "s1'; DROP TABLE results.games; --" << "school" << "district" << "" << "Код школы";
}

void TstDistrict::refusalsChangeNothing()
{
    QFETCH(QString, code);
    QFETCH(QString, school);
    QFETCH(QString, district);
    QFETCH(QString, role);
    QFETCH(QString, message);
    bank::DistrictJoin j = joinOf(code, school == QLatin1String("plain") ? m_plain : m_school);
    // The folder under the cluster's own does not exist, so there is no socket to connect to,
    // while the real district server keeps running and can still be inspected.
    if (district == QLatin1String("down"))
        j.district = QStringLiteral("host=%1/nowhere port=1 user=postgres dbname=postgres").arg(m_district.dir);
    if (!role.isEmpty())
        j.role = role;
    // The district is read through m_district, not j.district, which in the "down" case answers
    // nobody.
    const QString schoolBefore = snapshot(j.school), districtBefore = snapshot(m_district.connection());
    try {
        bank::joinDistrict(j);
        QFAIL("joined");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        // Apart from a malformed code, a refusal also has to tell the user about what was or was
        // not changed, hence the second word looked for.
        QVERIFY2(e.text().contains(QStringLiteral("изменено")) || message == QStringLiteral("Код школы"), qPrintable(e.text()));
    }
    QCOMPARE(snapshot(j.school), schoolBefore);
    QCOMPARE(snapshot(m_district.connection()), districtBefore);
}

// Runs the real program, since what matters is what reaches the terminal. The password is in the
// --school-link argument; the refusal has to mention that there is a password without repeating
// it.
void TstDistrict::passwordNeverPrinted()
{
    const QString before = snapshot(m_school.connection());
    QProcess tool;
    tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"),
               {QStringLiteral("district-join"), QStringLiteral("s1"), QStringLiteral("--school"), m_school.connection(),
                QStringLiteral("--district"), m_district.connection(), QStringLiteral("--school-link"),
                QStringLiteral("host=%1 user=myslebor_replication password=Sekret42").arg(m_school.dir)});
    QVERIFY(tool.waitForFinished(60000));
    // Both streams are joined, so the password would be noticed in either.
    const QString said = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(said.contains(QStringLiteral("пароль")), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("Sekret42")), qPrintable(said));
    QCOMPARE(snapshot(m_school.connection()), before);
}

void TstDistrict::joinCarriesBothWays()
{
    const QString school = m_school.connection(), district = m_district.connection();
    // Recorded before the subscription exists, so it can reach the district just by the first copy
    // of the tables. The game recorded after the join tests that later changes follow.
    recordGame(school, QStringLiteral("before-join"));
    const QStringList said = bank::joinDistrict(joinOf(QStringLiteral("s1"), m_school));
    QVERIFY2(said.last().contains(QStringLiteral("в районе")), qPrintable(said.join('\n')));
    recordGame(school, QStringLiteral("after-join"));
    // both games, tagged with the school's code, each once; the answers with them
    QVERIFY(eventually(district, QStringLiteral("SELECT string_agg(school || ':' || id, ',' ORDER BY id) FROM results.games"),
                       QStringLiteral("s1:after-join,s1:before-join")));
    // Two games with two answers each make 4.
    QVERIFY(eventually(district, QStringLiteral("SELECT count(*) FROM results.answers WHERE school = 's1'"), QStringLiteral("4")));
    // the district's results screen: its schools, and one school's games, players and questions
    {
        const auto results = record::ResultsFile::onServer(district);
        QCOMPARE(results->schools(), QStringList{QStringLiteral("s1")});
        // On the school's own server the list of schools is empty although games are recorded
        // there.
        QCOMPARE(record::ResultsFile::onServer(school)->schools(), QStringList{});
        record::ResultsFilter f;
        f.school = QStringLiteral("s1");
        QCOMPARE(results->games(f).size(), 2);
        f.level = 1;
        const QList<record::PlayerStats> players = record::playerStats(*results, f, QDateTime::currentDateTime());
        // Both games were played under one name in one school, so they fold into one player with 2
        // games.
        QCOMPARE(players.size(), 1);
        QCOMPARE(players.first().player, QStringLiteral("Маша"));
        QCOMPARE(players.first().games30, qint64(2));
        // The four answers fall on the same two fingerprints, so there are 2 questions.
        QCOMPARE(record::questionStats(*results, f).size(), 2);
        // a child of another school with the same name is another child
        rows(district, QStringLiteral("INSERT INTO results.games (school, id, started, ended, player, computer, level, difficulty, asked,"
                                      " right_answers, wrong_answers, skipped, timed_out, score, seconds, ending)"
                                      " VALUES ('s2', 'other-school', $1, $1, 'Маша', 'pc1', 1, 0, 2, 2, 0, 0, 0, 10, 20, 'all')"),
             {QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
        // An empty school lifts the restriction to one school. The players are then told apart by
        // name and school together, giving s1 with 2 games and s2 with 1, in that order.
        f.school = QString();
        QStringList both;
        for (const record::PlayerStats &p : record::playerStats(*results, f, QDateTime::currentDateTime()))
            both << QStringLiteral("%1 %2 %3").arg(p.player, p.school).arg(p.games30);
        QCOMPARE(both, (QStringList{QStringLiteral("Маша s1 2"), QStringLiteral("Маша s2 1")}));
        // Takes the made-up school away again, so that the district holds only what replication
        // brought when the later checks look at it.
        rows(district, QStringLiteral("DELETE FROM results.games WHERE school = 's2'"));
        // A school nobody has heard of gives empty lists, not an error.
        f.school = QStringLiteral("s9");
        QCOMPARE(results->games(f).size(), 0);
        QVERIFY(record::playerStats(*results, f, QDateTime::currentDateTime()).isEmpty());
        QVERIFY(record::questionStats(*results, f).isEmpty());
    }
    // the district's question in the school's copy, read by its teacher, not changed by her
    {
        bank::ServerSession editor(district);
        // The question and its two options are committed together, so the copy cannot show one
        // without the other. The options belong to the question through nomv 1, and nomotv orders
        // them as "4,5" in the check below.
        editor.begin();
        editor.run(QStringLiteral("INSERT INTO level1.table1 (nomv, vopr, kolv, prav, och, vrem) VALUES (1, 'Сколько будет 2 + 2?', 2, 1, 10, 60)"));
        editor.run(QStringLiteral("INSERT INTO level1.table2 (nomv, nomotv, var) VALUES (1, 1, '4'), (1, 2, '5')"));
        editor.commit();
    }
    // The copy is a separate database on the school's own server, beside the school's bank in
    // postgres.
    const QString copy = m_school.connection(QLatin1String(bank::kDistrictDatabase));
    QVERIFY(eventually(copy, QStringLiteral("SELECT string_agg(var, ',' ORDER BY nomotv) FROM level1.table2 WHERE nomv = 1"), QStringLiteral("4,5")));
    const QString teacher = m_school.connection(QLatin1String(bank::kDistrictDatabase), QStringLiteral("teacher_ivanova"));
    QCOMPARE(value(teacher, QStringLiteral("SELECT vopr FROM level1.table1 WHERE nomv = 1")), QStringLiteral("Сколько будет 2 + 2?"));
    // Each write runs in its own session, so one refusal cannot be the cause of the next. The
    // empty catch is the expected way out; a write that succeeds reaches QFAIL, which names the
    // statement.
    for (const char *write : {"INSERT INTO level1.table1 (nomv, vopr, kolv, prav, och, vrem) VALUES (2, 'x', 2, 1, 10, 60)",
                              "DELETE FROM level1.table1", "UPDATE level1.table1 SET och = 1"}) {
        try {
            rows(teacher, QLatin1String(write));
            QFAIL(write);
        } catch (const toolkit::Error &) {
        }
    }
    // the school's own bank untouched
    QCOMPARE(value(school, QStringLiteral("SELECT count(*) FROM level1.table1")), QStringLiteral("0"));
    // the teacher copies the district's question into her school's bank; a number the district lacks adds nothing
    const QString own = m_school.connection(QStringLiteral("postgres"), QStringLiteral("teacher_ivanova"));
    try {
        // Question 1 exists and 2 does not. The request is refused as a whole, so 1 is not copied
        // either, which the count of 0 after it confirms.
        bank::copyDistrictQuestions(1, {1, 2}, teacher, own);
        QFAIL("copied a question the district lacks");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("нет вопроса 2")), qPrintable(e.text()));
    }
    QCOMPARE(value(school, QStringLiteral("SELECT count(*) FROM level1.table1")), QStringLiteral("0"));
    // The message gives the number in the school's bank; that bank is still empty, so the question
    // gets 1.
    QVERIFY(bank::copyDistrictQuestions(1, {1}, teacher, own).contains(QStringLiteral("под номерами 1")));
    // The last two figures are kolv 2 and prav 1, as the district's editor entered them.
    QCOMPARE(value(school, QStringLiteral("SELECT vopr || ' ' || kolv || ' ' || prav FROM level1.table1 WHERE nomv = 1")),
             QStringLiteral("Сколько будет 2 + 2? 2 1"));
    QCOMPARE(value(school, QStringLiteral("SELECT string_agg(var, ',' ORDER BY nomotv) FROM level1.table2 WHERE nomv = 1")), QStringLiteral("4,5"));
    // joined again, once every table is copied: nothing changes
    QVERIFY(eventually(district, QStringLiteral("SELECT count(*) FROM pg_subscription_rel WHERE srsubstate <> 'r'"), QStringLiteral("0")));
    // The state r means that a table's first copy is finished. pg_subscription_rel belongs to one
    // database, so the games' subscription at the district and the questions' subscription in the
    // copy are asked separately. Waiting for both keeps the copying out of the comparison that
    // follows.
    QVERIFY(eventually(copy, QStringLiteral("SELECT count(*) FROM pg_subscription_rel WHERE srsubstate <> 'r'"), QStringLiteral("0")));
    const QString schoolBefore = snapshot(school), districtBefore = snapshot(district);
    const QStringList again = bank::joinDistrict(joinOf(QStringLiteral("s1"), m_school));
    QVERIFY2(again.join('\n').contains(QStringLiteral("уже в районе")), qPrintable(again.join('\n')));
    QCOMPARE(snapshot(school), schoolBefore);
    QCOMPARE(snapshot(district), districtBefore);
    // the same school under another code is refused, changing nothing
    try {
        bank::joinDistrict(joinOf(QStringLiteral("s9"), m_school));
        QFAIL("joined under a second code");
    } catch (const toolkit::Error &e) {
        // The error has to name the code the school already holds, not the one asked for.
        QVERIFY2(e.text().contains(QStringLiteral("«s1»")), qPrintable(e.text()));
    }
    QCOMPARE(snapshot(school), schoolBefore);
    QCOMPARE(snapshot(district), districtBefore);
    // the state names the school, its games and its last one
    const QString state = bank::districtState(district).join('\n');
    QVERIFY2(state.contains(QStringLiteral("Школа s1: подписка включена, работает")), qPrintable(state));
    // The two games recorded in this test; the row inserted for s2 was deleted and does not count.
    QVERIFY2(state.contains(QStringLiteral("игр получено: 2")), qPrintable(state));
}

void TstDistrict::codeTakenByAnotherSchool()
{
    // a second school's server asks for the code the first one holds
    const QString before = snapshot(m_district.connection());
    // Offset 2 gives a port that none of the three standing clusters uses.
    Cluster second = startCluster(2, "logical");
    // A guard, not an owner: its deleter stops the cluster and frees no memory. QFAIL and QCOMPARE
    // return from the middle of the function, and the guard stops the cluster on those paths too.
    // It is declared after second, so it is destroyed first, while second still holds its folder.
    const std::unique_ptr<Cluster, void (*)(Cluster *)> stop(&second, [](Cluster *c) { stopCluster(*c); });
    // The same preparation as for the other clusters, so that the taken code is what stands in the
    // way.
    bank::initServer(second.connection());
    rows(second.connection(), QStringLiteral("CREATE ROLE myslebor_replication LOGIN REPLICATION"));
    const QString secondBefore = snapshot(second.connection());
    try {
        bank::joinDistrict(joinOf(QStringLiteral("s1"), second));
        QFAIL("a second school took the code");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("уже занят другой школой")), qPrintable(e.text()));
    }
    QCOMPARE(snapshot(second.connection()), secondBefore);
    // The district is compared too, since the refusal must leave the first school's subscription
    // as it was.
    QCOMPARE(snapshot(m_district.connection()), before);
}

void TstDistrict::leaveTwice()
{
    const QString school = m_school.connection(), district = m_district.connection();
    const QStringList said = bank::leaveDistrict(QStringLiteral("s1"), school, district);
    QVERIFY2(said.last().contains(QStringLiteral("вышла из района")), qPrintable(said.join('\n')));
    QCOMPARE(value(school, QStringLiteral("SELECT count(*) FROM pg_publication")), QStringLiteral("0"));
    // A slot left behind would make its server keep write-ahead log for a subscriber that no
    // longer comes, so both servers have to end with none.
    QCOMPARE(value(school, QStringLiteral("SELECT count(*) FROM pg_replication_slots")), QStringLiteral("0"));
    QCOMPARE(value(school, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = $1"), {QLatin1String(bank::kDistrictDatabase)}),
             QStringLiteral("0"));
    QCOMPARE(value(district, QStringLiteral("SELECT count(*) FROM pg_subscription")), QStringLiteral("0"));
    QCOMPARE(value(district, QStringLiteral("SELECT count(*) FROM pg_replication_slots")), QStringLiteral("0"));
    // the games received stay at the district
    QCOMPARE(value(district, QStringLiteral("SELECT count(*) FROM results.games WHERE school = 's1'")), QStringLiteral("2"));
    const QString schoolBefore = snapshot(school), districtBefore = snapshot(district);
    // Leaving again is not an error: the call returns normally and says that nothing was changed.
    QVERIFY(bank::leaveDistrict(QStringLiteral("s1"), school, district).join('\n').contains(QStringLiteral("ничего не изменено")));
    QCOMPARE(snapshot(school), schoolBefore);
    QCOMPARE(snapshot(district), districtBefore);
    // and it joins again under its code, its games not sent twice
    bank::joinDistrict(joinOf(QStringLiteral("s1"), m_school));
    recordGame(school, QStringLiteral("rejoined"));
    // Waits for the new game first, so that the count after it is taken once the renewed
    // subscription has delivered.
    QVERIFY(eventually(district, QStringLiteral("SELECT count(*) FROM results.games WHERE id = 'rejoined'"), QStringLiteral("1")));
    // The 2 games kept from the first joining and the new one make 3.
    QCOMPARE(value(district, QStringLiteral("SELECT count(*) FROM results.games WHERE school = 's1'")), QStringLiteral("3"));
    bank::leaveDistrict(QStringLiteral("s1"), school, district);
}

// Supplies a main() with no GUI, so the test runs without a display. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TstDistrict)
#include "tst_district.moc"
