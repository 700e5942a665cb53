// SPDX-License-Identifier: GPL-3.0-or-later
// The classroom's shared bank on PostgreSQL: the bank tool's server commands,
// games and the editor on the server, many programs at once, and what a
// teacher sees when the server is away or refuses.
#include "support/bankfixture.h"
#include "support/serverfixture.h"
#include "support/testsupport.h"

#include "bank/integrity.h"
#include "bank/questions.h"
#include "bank/source.h"
#include "editor/tform6.h"
#include "levels/quizscreen.h"
#include "app/application.h"
#include "screen/forms.h"
#include "shell/tform10.h"
#include "record/recorder.h"
#include "record/results.h"
#include "record/sync.h"
#include "toolkit/error.h"
#include "toolkit/services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "game/names.h"
#include <QTest>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString programBanks() { return QStringLiteral(PROGRAM_DIR "db"); }

// every level's source as export writes it, from a folder of banks
QMap<QString, QByteArray> sources(const QString &dbDir)
{
    QMap<QString, QByteArray> out;
    for (int level = 1; level <= 4; ++level) {
        out[bank::sourceName(level)] = bank::exportToSource(dbDir + QStringLiteral("/db%1.sqlite").arg(level), level);
        out[bank::clueSourceName(level)] = bank::exportClues(dbDir + QStringLiteral("/db%1.sqlite").arg(level), level);
    }
    return out;
}

// statements (separated by ";") one by one as a login of the test database,
// on one connection; false with the error at the first that fails
bool adminSqlAs(const TestDatabase &server, const QString &login, const QString &sql, QString *error)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("as-login"));
        db.setConnectOptions(server.connectionAs(login));
        ok = db.open();
        if (!ok)
            *error = db.lastError().text();
        QSqlQuery q(db);
        for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!ok || statement.trimmed().isEmpty())
                continue;
            ok = q.exec(statement);
            if (!ok)
                *error = q.lastError().text();
        }
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("as-login"));
    return ok;
}

// the questions of a level in the program folder's bank, which the tests push
int shippedCount(int level)
{
    bank::BankTables b(QStringLiteral("shipped"), level);
    b.open(programBanks() + QStringLiteral("/db%1.sqlite").arg(level));
    return bank::questionCount(b);
}

int serverCount(const QString &connection, int level)
{
    bank::BankTables b(QStringLiteral("count"), level);
    b.openServer(connection);
    return bank::questionCount(b);
}

// A cluster of the test's own, for stopping and starting it under a game, on
// a port of its own beside the shared cluster's (developers who test at once
// each have theirs)
QString privatePort()
{
    return QString::number(qEnvironmentVariableIntValue("MYSLEBOR_TEST_PG_PORT") > 0 ? qEnvironmentVariableIntValue("MYSLEBOR_TEST_PG_PORT") + 1000
                                                                                      : 55433);
}

class PrivateCluster {
public:
    PrivateCluster()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSLEBOR_TEST_PG_PORT"), privatePort());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {QStringLiteral(SOURCE_DIR "tools/pg-cluster.sh"), QStringLiteral("start")});
        p.waitForFinished(60000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression pg(QStringLiteral("MYSLEBOR_TEST_PG='([^']*)'")), dir(QStringLiteral("MYSLEBOR_TEST_PG_DIR='([^']*)'"));
        base = pg.match(out).captured(1);
        folder = dir.match(out).captured(1);
    }
    ~PrivateCluster() { control("stop"); }
    bool control(const char *what, const QStringList &more = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSLEBOR_TEST_PG_PORT"), privatePort());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), QStringList{QStringLiteral(SOURCE_DIR "tools/pg-cluster.sh"), QString::fromLatin1(what), folder} + more);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    }
    QString base, folder;
};

// types a Level 1 question with two or more variants into the editor, the first one right
void typeQuestion(TForm6 *e, const QString &text, const QStringList &variants, int right = 0)
{
    e->Memo1->setPlainText(text);
    for (const QString &v : variants) {
        e->Edit1->setText(v);
        e->BitBtn1Click();
    }
    e->RadioGroup1->setItemIndex(right);
    e->Edit2->setText(QStringLiteral("30"));
    e->Edit3->setText(QStringLiteral("5"));
}

} // namespace

class TstServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void serverConfRules_data();
    void serverConfRules();
    void danglingServerConf();
    void secretsHidden_data();
    void secretsHidden();
    void pushPullRoundTrip();
    void initRefusesAServerThatHasABank();
    void gamePlaysFromTheServer();
    void editorAppendsToTheServer();
    void questionInOneRoundTrip();
    void saveInOneCall();
    void runningGameKeepsItsQuestions();
    void backToTheFiles();
    void manyAtOnce();
    void clearMessagesWhenRefused_data();
    void clearMessagesWhenRefused();
    void editorSaysTheServerIsAway();
    void busyBankSaidAndNothingStored();
    void teacherCannotStoreABrokenQuestion();
    void pupilsMayNotAppend();
    void passwordRefused();
    void serverGoneMidGameAndSave();
    void pupilCannotForgeResults();
    void trainingRowsReachTheServer();
    void answersGoWithTheirGame();
    void roomLoginByCertificate();
    void resultsReachTheServer();
    void resultsWaitForTheServer();
    void gameEndWaitsForNoServer();

private:
    void openScreens(const QString &connection);
    // one game of one question on Level 2, skipped
    void playOneGame();
    std::unique_ptr<FakeServices> fake;
};

void TstServer::initTestCase()
{
    testCluster(); // fails here, clearly, without the cluster
    QString error;
    QVERIFY2(adminSql(QStringLiteral("postgres"), QStringLiteral("SELECT 1"), &error), qPrintable(error));
}

void TstServer::cleanup()
{
    if (fake) {
        destroyScreens();
        fake.reset();
    }
}

void TstServer::openScreens(const QString &connection)
{
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    // no bank files: everything must come from the server
    QDir(fake->folder() + QStringLiteral("db")).removeRecursively();
    QDir().mkpath(fake->folder() + QStringLiteral("db"));
    writeServerConf(fake->folder() + QStringLiteral("db/"), connection);
    createScreens();
    Form1->showScreen();
    fake->messages.clear();
}

void TstServer::serverConfRules_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QString>("error"); // a part of the message; empty: accepted
    QTest::newRow("key = value") << QByteArray("connection = host=school port=5432 dbname=myslebor user=class5\n") << "";
    QTest::newRow("a URI") << QByteArray("# comment\nconnection = postgresql://class5@school:5432/myslebor?sslmode=require\n") << "";
    QTest::newRow("a service") << QByteArray("connection = service=myslebor\n") << "";
    QTest::newRow("a password") << QByteArray("connection = host=school dbname=myslebor user=t password=secret\n") << "~/.pgpass";
    QTest::newRow("a password in a URI") << QByteArray("connection = postgresql://t:secret@school/myslebor\n") << "~/.pgpass";
    QTest::newRow("no connection line") << QByteArray("# nothing\n") << "нет строки «connection = строка подключения»";
    QTest::newRow("another setting") << QByteArray("server = school\n") << "строка 1";
    QTest::newRow("unreadable string") << QByteArray("connection = host='school\n") << "не читается";
    QTest::newRow("a mistyped URI with a password") << QByteArray("connection = postgresql://t:secret@[school/myslebor\n") << "не читается";
    QTest::newRow("a mistyped string with a password") << QByteArray("connection = host=school password=secret user\n") << "не читается";
    QTest::newRow("a key's password") << QByteArray("connection = host=school sslpassword=secret\n") << "sslpassword";
}

void TstServer::serverConfRules()
{
    QFETCH(QByteArray, conf);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("server.conf")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conf);
    f.close();
    try {
        const QString c = bank::serverConnection(dir.path() + QLatin1Char('/'));
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("accepted: ") + c));
        QVERIFY(bank::conninfoForServer(c).contains(QStringLiteral("connect_timeout='5'")));
        QVERIFY(!bank::conninfoForServer(c).contains(QStringLiteral("password")));
    } catch (const toolkit::Error &e) {
        QVERIFY2(!error.isEmpty() && e.text().contains(error), qPrintable(e.text()));
        QVERIFY(!e.text().contains(QStringLiteral("secret"))); // never repeated in the clear
    }
    // no server.conf: the files, as always
    QCOMPARE(bank::serverConnection(dir.path() + QStringLiteral("/none/")), QString());
}

// A server.conf that is a link to nothing is said, never taken for no server.
void TstServer::danglingServerConf()
{
    QTemporaryDir dir;
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.conf")), dir.filePath(QStringLiteral("server.conf"))));
    try {
        bank::serverConnection(dir.path() + QLatin1Char('/'));
        QFAIL("a dangling server.conf was taken for no server");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("ссылка на")) && e.text().contains(QStringLiteral("gone.conf")), qPrintable(e.text()));
    }
}

void TstServer::secretsHidden_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("URI") << "postgresql://t:secret@school/db" << "postgresql://t:***@school/db";
    QTest::newRow("URI without a password") << "postgresql://t@school/db" << "postgresql://t@school/db";
    QTest::newRow("in a URI's query") << "postgresql://school/db?user=t&password=secret&sslmode=require"
                                      << "postgresql://school/db?user=t&password=***&sslmode=require";
    QTest::newRow("keyword") << "host=school password=secret user=t" << "host=school password=*** user=t";
    QTest::newRow("quoted, with spaces") << "host=school password = 'se cr\\'et' user=t" << "host=school password = *** user=t";
    QTest::newRow("unterminated quote") << "host=school password='secret" << "host=school password=***";
    QTest::newRow("key's password") << "sslpassword=secret host=school" << "sslpassword=*** host=school";
    QTest::newRow("in libpq's message") << "missing \"=\" after \"postgresql://t:secret@[school\" in connection info string"
                                        << "missing \"=\" after \"postgresql://t:***@[school\" in connection info string";
    QTest::newRow("nothing secret") << "host=school dbname=myslebor" << "host=school dbname=myslebor";
}

void TstServer::secretsHidden()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(bank::hideSecrets(text), shown);
    QCOMPARE(bank::describeServer(text).contains(QStringLiteral("secret")), false);
}

void TstServer::pushPullRoundTrip()
{
    TestDatabase server;
    const QStringList pushed = bank::pushBanks(programBanks(), server.connection(), false);
    QCOMPARE(pushed.size(), 4);
    QCOMPARE(bank::checkServer(server.connection()), QStringList());
    QTemporaryDir pulled;
    bank::pullBanks(server.connection(), pulled.path(), false);
    QCOMPARE(sources(pulled.path()), sources(programBanks()));
    // pushing again needs --overwrite, and leaves the server as it was without it
    try {
        bank::pushBanks(programBanks(), server.connection(), false);
        QFAIL("pushed over a bank");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("--overwrite")), qPrintable(e.text()));
    }
    QCOMPARE(serverCount(server.connection(), 1), shippedCount(1));
    bank::pushBanks(programBanks(), server.connection(), true);
    QCOMPARE(serverCount(server.connection(), 1), shippedCount(1));
    // pulling over existing files needs --overwrite too
    try {
        bank::pullBanks(server.connection(), pulled.path(), false);
        QFAIL("pulled over banks");
    } catch (const toolkit::Error &e) {
        QVERIFY(!e.text().isEmpty());
    }
    QVERIFY(QDir(pulled.path()).entryList({QStringLiteral("*.new")}).isEmpty());
}

void TstServer::initRefusesAServerThatHasABank()
{
    TestDatabase server;
    try {
        bank::initServer(server.connection());
        QFAIL("init twice");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("уже есть")), qPrintable(e.text()));
    }
}

void TstServer::gamePlaysFromTheServer()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    openScreens(server.connection());
    for (Screen *s : {Form2, Form3, Form4, Form5}) {
        auto *q = static_cast<QuizScreen *>(s);
        Form1->menuItem(QString::fromLatin1(s == Form2 ? "N11" : s == Form3 ? "N21" : s == Form4 ? "N31" : "N2"))->trigger();
        QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
        const int level = q->game().rules().level;
        q->findChild<QLineEdit *>(level == 4 ? QStringLiteral("Edit2") : QStringLiteral("Edit1"))->setText(QStringLiteral("3"));
        q->findChild<QCheckBox *>(level == 4 ? QStringLiteral("CheckBox1") : QStringLiteral("CheckBox2"))->setChecked(false);
        q->startClick();
        QVERIFY2(fake->messages.isEmpty(), qPrintable(fake->messages.join(QLatin1Char('\n'))));
        // the question on screen is the server's first question
        bank::BankTables b(QStringLiteral("expect"), level);
        b.openServer(server.connection());
        QCOMPARE(q->DBMemo1->toPlainText(), bank::readQuestion(b, 1).text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(q->game().bankSize(), bank::questionCount(b));
        q->skipClick();
        q->skipClick();
        QCOMPARE(q->game().currentQuestion(), 3);
        q->skipClick();
        QCOMPARE(q->game().phase(), game::Phase::Ended);
    }
}

void TstServer::editorAppendsToTheServer()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    openScreens(server.connection());
    Form1->N7Click();
    auto *e = static_cast<TForm6 *>(Form6);
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    typeQuestion(e, QStringLiteral("Новый вопрос"), {QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в")}, 2);
    e->BitBtn2Click();
    QCOMPARE(e->Memo2->toPlainText(), QStringLiteral("Вопрос был успешно добавлен!"));
    bank::BankTables b(QStringLiteral("expect"), 1);
    b.openServer(server.connection());
    QCOMPARE(bank::questionCount(b), shippedCount(1) + 1);
    const game::Question q = bank::readQuestion(b, shippedCount(1) + 1);
    QCOMPARE(q.text, QStringLiteral("Новый вопрос"));
    QCOMPARE(q.variants, (QStringList{"а", "б", "в"}));
    QCOMPARE(q.right, 3);
    QCOMPARE(bank::checkServer(server.connection()), QStringList());
}

// Every question of the program's banks, of each level and kind, reads from
// the server as from its file (as stored and as played), each in one round
// trip, by the level's function and, on a server made before it, by one
// statement; and no statement is left prepared in the session.
void TstServer::questionInOneRoundTrip()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    for (const bool reader : {true, false})
    for (int level = 1; level <= 4; ++level) {
        if (!reader)
            QVERIFY(server.sql(QStringLiteral("DROP FUNCTION IF EXISTS %1.question(integer, bigint[])").arg(bank::levelSchema(level))));
        bank::BankTables file(QStringLiteral("file"), level), onServer(QStringLiteral("server"), level);
        file.open(programBanks() + QLatin1Char('/') + bank::bankDef(level).file);
        onServer.openServer(server.connection());
        QCOMPARE(onServer.connection().readsInOneCall(), reader);
        const int count = bank::questionCount(file);
        QCOMPARE(bank::questionCount(onServer), count);
        const QSqlDatabase db = onServer.connection().database();
        for (int n = 1; n <= count; ++n)
            for (const bank::Reading reading : {bank::Reading::Stored, bank::Reading::AsPlayed}) {
                const int before = bank::serverRoundTrips(db);
                const game::Question q = bank::readQuestion(onServer, n, reading);
                QCOMPARE(bank::serverRoundTrips(db) - before, 1);
                QVERIFY2(q == bank::readQuestion(file, n, reading), qPrintable(QStringLiteral("level %1, question %2").arg(level).arg(n)));
            }
        QSqlQuery prepared(db);
        QVERIFY(prepared.exec(QStringLiteral("SELECT count(*) FROM pg_prepared_statements")) && prepared.next());
        QCOMPARE(prepared.value(0).toInt(), 0);
    }
}

// A question appended on the server is one call in one transaction (its
// BEGIN goes with it, then COMMIT), numbered next, whole with its clues and
// explanation; two teachers saving at once get numbers of their own.
void TstServer::saveInOneCall()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    for (int level = 1; level <= 4; ++level) {
        bank::BankTables file(QStringLiteral("file"), level), teacher(QStringLiteral("teacher"), level);
        file.open(programBanks() + QLatin1Char('/') + bank::bankDef(level).file);
        teacher.openServer(server.connection());
        const int count = bank::questionCount(file);
        // each kind the level's bank holds, the last of each
        QMap<int, game::Question> kinds;
        for (int n = 1; n <= count; ++n) {
            const game::Question q = bank::readQuestion(file, n);
            kinds[int(q.kind)] = q;
        }
        int expected = count;
        for (game::Question q : kinds) {
            ++expected;
            if (q.kind == game::AnswerKind::Choice || q.kind == game::AnswerKind::Typed) {
                q.hint = QStringLiteral("Подумай ещё раз");
                q.explanation = QStringLiteral("Потому что так");
            }
            const QSqlDatabase db = teacher.connection().database();
            const int before = bank::serverRoundTrips(db);
            teacher.connection().begin();
            const int number = bank::appendQuestion(teacher, q);
            teacher.connection().commit();
            QCOMPARE(bank::serverRoundTrips(db) - before, 2);
            QCOMPARE(number, expected);
            QCOMPARE(bank::questionCount(teacher), expected);
            q.number = number;
            bank::BankTables reader(QStringLiteral("reader"), level);
            reader.openServer(server.connection());
            QCOMPARE(bank::readQuestion(reader, number), q);
        }
    }
    QCOMPARE(bank::checkServer(server.connection()), QStringList());
    // two teachers at once: each question whole under a number of its own
    const int start = serverCount(server.connection(), 1);
    std::atomic<int> failures{0};
    QList<int> numbers[2];
    std::vector<std::thread> teachers;
    for (int t = 0; t < 2; ++t)
        teachers.emplace_back([&, t] {
            try {
                bank::BankTables b(QStringLiteral("teacher%1").arg(t), 1);
                b.openServer(server.connection());
                const game::Question q = bank::readQuestion(b, 1);
                for (int i = 0; i < 10; ++i) {
                    b.connection().begin();
                    numbers[t] << bank::appendQuestion(b, q);
                    b.connection().commit();
                }
            } catch (const toolkit::Error &) {
                ++failures;
            }
        });
    for (std::thread &t : teachers)
        t.join();
    QCOMPARE(failures.load(), 0);
    QSet<int> all(numbers[0].begin(), numbers[0].end());
    all.unite(QSet<int>(numbers[1].begin(), numbers[1].end()));
    QCOMPARE(all.size(), 20);
    QCOMPARE(serverCount(server.connection(), 1), start + 20);
    QCOMPARE(*std::min_element(all.begin(), all.end()), start + 1);
    QCOMPARE(bank::checkServer(server.connection()), QStringList());
}

// A game reads the questions its screen saw at activation, even while a
// teacher adds more.
void TstServer::runningGameKeepsItsQuestions()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    openScreens(server.connection());
    auto *level2 = static_cast<QuizScreen *>(Form3);
    Form1->N21Click();
    level2->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("1000"));
    level2->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(false);
    level2->startClick();
    const int before = level2->game().bankSize();
    {
        bank::BankTables teacher(QStringLiteral("teacher"), 2);
        teacher.openServer(server.connection());
        teacher.connection().begin();
        bank::appendQuestion(teacher, bank::readQuestion(teacher, 1));
        teacher.connection().commit();
    }
    QCOMPARE(serverCount(server.connection(), 2), before + 1);
    for (int i = 1; i < 2 * before; ++i) {
        level2->skipClick();
        QVERIFY(level2->game().currentQuestion() <= before);
        QCOMPARE(level2->game().phase(), game::Phase::Open);
    }
    // the next activation sees it
    Form3->N11Click();
    Form2->N21Click();
    level2->startClick();
    QCOMPARE(level2->game().bankSize(), before + 1);
}

// server.conf taken away: the next activation plays from the bank files again
void TstServer::backToTheFiles()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    openScreens(server.connection());
    Form1->N21Click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    auto *level2 = static_cast<QuizScreen *>(Form3);
    QCOMPARE(level2->data.bank(2).connection().onServer(), true);
    QVERIFY(QFile::remove(fake->folder() + QStringLiteral("db/server.conf")));
    copyTree(programBanks(), fake->folder() + QStringLiteral("db"));
    Form3->N9Click();
    Form8->N21Click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    QCOMPARE(level2->data.bank(2).connection().onServer(), false);
    level2->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("2"));
    level2->startClick();
    QCOMPARE(level2->game().phase(), game::Phase::Open);
    QCOMPARE(level2->game().bankSize(), serverCount(server.connection(), 2));
}

// 30 programs reading and 3 editors saving at once: every saved question
// takes the next number, none is lost or doubled, nobody reads half a
// question, and the bank checks clean.
void TstServer::manyAtOnce()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    const QString connection = server.connection();
    const int start = serverCount(connection, 1);
    const int perEditor = 15;
    std::atomic<int> readErrors{0}, reads{0}, saveErrors{0};
    std::atomic<bool> stop{false};
    QString firstError;
    QMutex errorLock;
    auto note = [&](const QString &e) {
        QMutexLocker l(&errorLock);
        if (firstError.isEmpty())
            firstError = e;
    };
    QList<QThread *> threads;
    for (int r = 0; r < 30; ++r)
        threads << QThread::create([&, r] {
            try {
                bank::BankTables b(QStringLiteral("reader%1").arg(r), 1);
                b.openServer(connection);
                const int n = bank::questionCount(b);
                int k = r;
                while (!stop) {
                    const game::Question q = bank::readQuestion(b, 1 + k++ % n, bank::Reading::AsPlayed);
                    if (q.variants.isEmpty() || q.right < 1 || q.right > q.variants.size())
                        ++readErrors;
                    ++reads;
                    if (k % 20 == 0) { // now and then a fresh activation
                        b.openServer(connection);
                        if (bank::questionCount(b) < n)
                            ++readErrors;
                    }
                }
            } catch (const toolkit::Error &e) {
                ++readErrors;
                note(e.text());
            }
        });
    for (int w = 0; w < 3; ++w)
        threads << QThread::create([&, w] {
            try {
                bank::BankTables b(QStringLiteral("editor%1").arg(w), 1);
                b.openServer(connection);
                for (int i = 0; i < perEditor; ++i) {
                    game::Question q;
                    q.text = QStringLiteral("Редактор %1, вопрос %2").arg(w).arg(i);
                    q.points = 5;
                    q.time = 30;
                    q.variants = {QStringLiteral("да"), QStringLiteral("нет")};
                    q.right = 1;
                    b.connection().begin();
                    try {
                        bank::appendQuestion(b, q);
                        b.connection().commit();
                    } catch (...) {
                        b.connection().rollback();
                        throw;
                    }
                }
            } catch (const toolkit::Error &e) {
                ++saveErrors;
                note(e.text());
            }
        });
    QElapsedTimer clock;
    clock.start();
    for (int i = 30; i < 33; ++i)
        threads[i]->start();
    for (int i = 0; i < 30; ++i)
        threads[i]->start();
    for (int i = 30; i < 33; ++i)
        QVERIFY(threads[i]->wait(120000));
    stop = true;
    for (int i = 0; i < 30; ++i)
        QVERIFY(threads[i]->wait(60000));
    qDeleteAll(threads);
    QVERIFY2(saveErrors == 0 && readErrors == 0, qPrintable(firstError));
    QVERIFY(reads > 30);
    QVERIFY2(clock.elapsed() < 60000, "too slow");
    // numbers 1..start+45, each once, in order; every question whole
    bank::BankTables b(QStringLiteral("after"), 1);
    b.openServer(connection);
    QCOMPARE(bank::questionCount(b), start + 3 * perEditor);
    QSet<QString> texts;
    for (int n = start + 1; n <= start + 3 * perEditor; ++n)
        texts << bank::readQuestion(b, n).text;
    QCOMPARE(texts.size(), 3 * perEditor);
    QCOMPARE(bank::checkServer(connection), QStringList());
}

void TstServer::clearMessagesWhenRefused_data()
{
    QTest::addColumn<QString>("connection"); // SERVER: the test database's
    QTest::addColumn<bool>("bank");          // init-server ran
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown host") << "host=no-such-host.invalid dbname=x user=x" << true << "не найден в сети";
    QTest::newRow("no database") << "SERVER dbname=no_such_database" << true << "нет базы данных";
    QTest::newRow("no bank on the server") << "SERVER" << false << "init-server";
    QTest::newRow("nobody listens") << "host=/nonexistent port=1 dbname=x user=x" << true << "не отвечает";
}

void TstServer::clearMessagesWhenRefused()
{
    QFETCH(QString, connection);
    QFETCH(bool, bank);
    QFETCH(QString, message);
    TestDatabase server(bank);
    openScreens(connection.replace(QStringLiteral("SERVER"), server.connection()));
    QElapsedTimer clock;
    clock.start();
    Form1->N21Click();
    QVERIFY(clock.elapsed() < 15000); // never hangs
    QCOMPARE(fake->errors.size(), 1);
    QVERIFY2(fake->errors.first().contains(message), qPrintable(fake->errors.first()));
}

// The editor opened while the server does not answer: the box says why, and
// "Добавить вопрос" says the bank is not open and why, and no bank file
// appears beside server.conf.
void TstServer::editorSaysTheServerIsAway()
{
    openScreens(QStringLiteral("host=/nonexistent port=1 dbname=x user=x"));
    Form1->N7Click();
    QCOMPARE(fake->errors.size(), 1);
    QVERIFY2(fake->errors.first().contains(QStringLiteral("не отвечает")), qPrintable(fake->errors.first()));
    auto *e = static_cast<TForm6 *>(Form6);
    typeQuestion(e, QStringLiteral("Вопрос без сервера"), {QStringLiteral("а"), QStringLiteral("б")});
    e->BitBtn2Click();
    const QString memo = e->Memo2->toPlainText();
    QVERIFY2(memo.startsWith(QStringLiteral("Вопрос не добавлен: банк вопросов не открыт: ")) && memo.contains(QStringLiteral("не отвечает")),
             qPrintable(memo));
    QCOMPARE(QDir(fake->folder() + QStringLiteral("db")).entryList(QDir::Files), QStringList{QLatin1String(bank::kServerConf)});
}

// The editors of a level take turns on a row only the teachers' function
// may lock. A pupil with the room's login cannot hold it (an advisory lock, as
// the editors once took, is held for nothing); a teacher's login that holds it
// outside the program makes a save wait a few seconds and say the bank is
// busy, storing nothing; once it is let go, the save goes through.
void TstServer::busyBankSaidAndNothingStored()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    QString problem = pupilLogin(server, QStringLiteral("pupil7"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(server.sql(QStringLiteral("DO $$ BEGIN CREATE ROLE teacher7 LOGIN IN ROLE myslebor_teachers; "
                                      "EXCEPTION WHEN duplicate_object THEN NULL; END $$")));
    {
        QSqlDatabase pupil = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pupil-holder"));
        pupil.setConnectOptions(server.connectionAs(QStringLiteral("pupil7")));
        QVERIFY2(pupil.open(), qPrintable(pupil.lastError().text()));
        QSqlDatabase teacher = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("teacher-holder"));
        teacher.setConnectOptions(server.connectionAs(QStringLiteral("teacher7")));
        QVERIFY2(teacher.open(), qPrintable(teacher.lastError().text()));
        QSqlQuery byPupil(pupil), byTeacher(teacher);
        QVERIFY(byPupil.exec(QStringLiteral("SELECT pg_advisory_lock(770001)")));
        QVERIFY(pupil.transaction());
        QVERIFY(!byPupil.exec(QStringLiteral("SELECT level1.take_turn()")));
        QCOMPARE(byPupil.lastError().nativeErrorCode(), QStringLiteral("42501"));
        pupil.rollback();
        QVERIFY(!byPupil.exec(QStringLiteral("SELECT FROM level1.turn FOR UPDATE")));
        QCOMPARE(byPupil.lastError().nativeErrorCode(), QStringLiteral("42501"));

        openScreens(server.connection());
        Form1->N7Click();
        auto *e = static_cast<TForm6 *>(Form6);
        typeQuestion(e, QStringLiteral("Вопрос при ученике"), {QStringLiteral("а"), QStringLiteral("б")});
        e->BitBtn2Click();
        QCOMPARE(e->Memo2->toPlainText(), QStringLiteral("Вопрос был успешно добавлен!"));
        QCOMPARE(serverCount(server.connection(), 1), shippedCount(1) + 1);

        QVERIFY(teacher.transaction());
        QVERIFY2(byTeacher.exec(QStringLiteral("SELECT level1.take_turn()")), qPrintable(byTeacher.lastError().text()));
        typeQuestion(e, QStringLiteral("Вопрос в занятый банк"), {QStringLiteral("а"), QStringLiteral("б")});
        QElapsedTimer clock;
        clock.start();
        e->BitBtn2Click();
        QVERIFY(clock.elapsed() < 3000 + 1000 * bank::kLockSeconds);
        const QString memo = e->Memo2->toPlainText();
        QVERIFY2(memo.startsWith(QStringLiteral("Вопрос не добавлен: ")) && memo.contains(QStringLiteral("занят")), qPrintable(memo));
        QCOMPARE(serverCount(server.connection(), 1), shippedCount(1) + 1);
        teacher.rollback();
        e->BitBtn2Click();
        QCOMPARE(e->Memo2->toPlainText(), QStringLiteral("Вопрос был успешно добавлен!"));
        QCOMPARE(serverCount(server.connection(), 1), shippedCount(1) + 2);
        byPupil = QSqlQuery();
        byTeacher = QSqlQuery();
        pupil.close();
        teacher.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pupil-holder"));
    QSqlDatabase::removeDatabase(QStringLiteral("teacher-holder"));
}

// A teacher's login used outside the program: a question the game could not
// play (variants missing, a right variant beyond them, a grid's solution out
// of its grid, rows out of order) is refused as a whole when its transaction
// commits, and Level 1 plays on for the class.
void TstServer::teacherCannotStoreABrokenQuestion()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    QVERIFY(pupilLogin(server, QStringLiteral("pupil9")).isEmpty());
    QVERIFY(server.sql(QStringLiteral("DO $$ BEGIN CREATE ROLE teacher9 LOGIN IN ROLE myslebor_teachers; "
                                      "EXCEPTION WHEN duplicate_object THEN NULL; END $$")));
    // the numbers after the last question of each level, and one far beyond
    const auto numbered = [](QString sql) {
        return sql.replace(QStringLiteral("{1}"), QString::number(shippedCount(1) + 1))
            .replace(QStringLiteral("{2}"), QString::number(shippedCount(2) + 1))
            .replace(QStringLiteral("{4}"), QString::number(shippedCount(4) + 1))
            .replace(QStringLiteral("{far}"), QString::number(shippedCount(1) + 35));
    };
    const QStringList broken = {
        // three variants promised, two given
        "INSERT INTO level1.table1 (nomv, vopr, kolv, prav, och, vrem) VALUES ({1}, '?', 3, 1, 5, 30);"
        "INSERT INTO level1.table2 (nomv, nomotv, var) VALUES ({1}, 1, 'а'), ({1}, 2, 'б')",
        // the right variant beyond the variants
        "INSERT INTO level1.table1 (nomv, vopr, kolv, prav, och, vrem) VALUES ({1}, '?', 2, 9, 5, 30);"
        "INSERT INTO level1.table2 (nomv, nomotv, var) VALUES ({1}, 1, 'а'), ({1}, 2, 'б')",
        // variants numbered out of order
        "INSERT INTO level1.table2 (nomv, nomotv, var) VALUES ({1}, 2, 'б'), ({1}, 1, 'а');"
        "INSERT INTO level1.table1 (nomv, vopr, kolv, prav, och, vrem) VALUES ({1}, '?', 2, 1, 5, 30)",
        // variants of a question that is not there
        "INSERT INTO level1.table2 (nomv, nomotv, var) VALUES ({far}, 1, 'а')",
        // no time at all
        "INSERT INTO level1.table1 (nomv, vopr, kolv, prav, och, vrem) VALUES ({1}, '?', 1, 1, 5, NULL);"
        "INSERT INTO level1.table2 (nomv, nomotv, var) VALUES ({1}, 1, 'а')",
        // a grid whose solution names row 99
        "INSERT INTO level2.table1 (nom, vopr, kol, och, vrem) VALUES ({2}, '?', 2, 5, 60);"
        "INSERT INTO level2.naim (nomvopr, nomnaim, naimg, naimv) VALUES ({2}, 1, 'А', 'а'), ({2}, 2, 'Б', 'б');"
        "INSERT INTO level2.nomotv (nomvopr, nomstr, nomprotv) VALUES ({2}, 1, 1), ({2}, 2, 99)",
        // a question deleted from the middle: the numbers after it would have a gap
        "DELETE FROM level1.table2 WHERE nomv = 5; DELETE FROM level1.table1 WHERE nomv = 5",
        // Прозорлин: a typed answer with a table's rows beside it
        "INSERT INTO level4.table1 (nomv, vopr, kind, kol, och) VALUES ({4}, '?', '#text', NULL, 5);"
        "INSERT INTO level4.otvtext (nomv, prav) VALUES ({4}, 'Да');"
        "INSERT INTO level4.naimtab (nomv, nomn, naimg, naimv) VALUES ({4}, 1, 'А', 'а')",
    };
    for (const QString &statements : broken) {
        QString error;
        QVERIFY2(!adminSqlAs(server, QStringLiteral("teacher9"), QStringLiteral("BEGIN;") + numbered(statements) + QStringLiteral(";COMMIT"), &error),
                 qPrintable(statements));
        QVERIFY2(error.contains(QStringLiteral("вопрос ")), qPrintable(error));
    }
    QCOMPARE(serverCount(server.connection(), 1), shippedCount(1));
    QCOMPARE(bank::checkServer(server.connection()), QStringList());
    // a sound question typed outside the program is stored, and the class plays on
    QString error;
    QVERIFY2(adminSqlAs(server, QStringLiteral("teacher9"),
                        numbered(QStringLiteral("BEGIN; SELECT level1.take_turn();"
                                       "INSERT INTO level1.table1 (nomv, vopr, kolv, prav, och, vrem) VALUES ({1}, '?', 2, 2, 5, 30);"
                                       "INSERT INTO level1.table2 (nomv, nomotv, var) VALUES ({1}, 1, 'а'), ({1}, 2, 'б'); COMMIT")),
                        &error),
             qPrintable(error));
    // and the last question deleted outside the program leaves the numbers whole
    QVERIFY2(adminSqlAs(server, QStringLiteral("teacher9"),
                        numbered(QStringLiteral("BEGIN; SELECT level1.take_turn(); DELETE FROM level1.table2 WHERE nomv = {1};"
                                       "DELETE FROM level1.table1 WHERE nomv = {1}; COMMIT")),
                        &error),
             qPrintable(error));
    QCOMPARE(serverCount(server.connection(), 1), shippedCount(1));
    openScreens(server.connectionAs(QStringLiteral("pupil9")));
    Form1->N11Click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
}

// A pupils' login may read and play, not append; the SQL init-server prints
// for the roles is the SQL that makes it so.
void TstServer::pupilsMayNotAppend()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    const QString problem = pupilLogin(server, QStringLiteral("pupil5"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    openScreens(server.connectionAs(QStringLiteral("pupil5")));
    Form1->N21Click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    Form3->N7Click();
    auto *e = static_cast<TForm6 *>(Form6);
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    typeQuestion(e, QStringLiteral("Вопрос ученика"), {QStringLiteral("а"), QStringLiteral("б")});
    e->BitBtn2Click();
    const QString memo = e->Memo2->toPlainText();
    QVERIFY2(memo.startsWith(QStringLiteral("Вопрос не добавлен: ")) && memo.contains(QStringLiteral("нет на это права")), qPrintable(memo));
    QCOMPARE(serverCount(server.connection(), 1), shippedCount(1));
}

// The server stops under a running game and under a save: the game stops
// with the reason in its memo, the save says it was not made, nothing is
// stored in part; the next activation connects again.
void TstServer::serverGoneMidGameAndSave()
{
    PrivateCluster cluster;
    QVERIFY2(!cluster.base.isEmpty(), "the private cluster did not start");
    const QString connection = cluster.base;
    bank::initServer(connection);
    bank::pushBanks(programBanks(), connection, false);
    openScreens(connection);
    auto *level2 = static_cast<QuizScreen *>(Form3);
    Form1->N21Click();
    level2->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("10"));
    level2->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(false);
    level2->startClick();
    QCOMPARE(level2->game().phase(), game::Phase::Open);
    QVERIFY(cluster.control("halt"));
    QElapsedTimer clock;
    clock.start();
    level2->skipClick();
    QVERIFY(clock.elapsed() < 15000);
    QCOMPARE(level2->game().phase(), game::Phase::Ended);
    const QString memo = level2->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText();
    QVERIFY2(memo.contains(QStringLiteral("связь с сервером")), qPrintable(memo));
    QVERIFY(fake->errors.isEmpty());

    // the editor, opened while the server was up, saves while it is down
    QVERIFY(cluster.control("resume"));
    Form3->N7Click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    auto *e = static_cast<TForm6 *>(Form6);
    typeQuestion(e, QStringLiteral("Вопрос"), {QStringLiteral("а"), QStringLiteral("б")});
    QVERIFY(cluster.control("halt"));
    e->BitBtn2Click();
    QVERIFY2(e->Memo2->toPlainText().startsWith(QStringLiteral("Вопрос не добавлен: ")), qPrintable(e->Memo2->toPlainText()));
    QVERIFY(fake->errors.isEmpty());
    QVERIFY(cluster.control("resume"));
    QCOMPARE(serverCount(connection, 1), shippedCount(1));
    QCOMPARE(bank::checkServer(connection), QStringList());
    // the next activation connects again and plays
    Form6->N21Click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    level2->startClick();
    QCOMPARE(level2->game().phase(), game::Phase::Open);
}

// A login whose password is missing or wrong: the level says so when it
// opens, and where the password belongs.
void TstServer::passwordRefused()
{
    TestDatabase server;
    server.sql(QStringLiteral("DO $$ BEGIN CREATE ROLE pwpupil LOGIN PASSWORD 'верный'; EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
    QProcess p;
    p.start(QStringLiteral("bash"), {QStringLiteral(SOURCE_DIR "tools/pg-cluster.sh"), QStringLiteral("require-password"),
                                     qEnvironmentVariable("MYSLEBOR_TEST_PG_DIR"), QStringLiteral("pwpupil")});
    QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
    QTemporaryDir home;
    const QString passfile = home.filePath(QStringLiteral("pgpass"));
    for (const char *stored : {"", "неверный"}) {
        QFile f(passfile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (*stored)
            f.write("*:*:*:pwpupil:" + QByteArray(stored) + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", passfile.toUtf8());
        openScreens(server.connectionAs(QStringLiteral("pwpupil")));
        Form1->N21Click();
        QCOMPARE(fake->errors.size(), 1);
        QVERIFY2(fake->errors.first().contains(QStringLiteral("не принял пароль")) && fake->errors.first().contains(QStringLiteral("~/.pgpass")),
                 qPrintable(fake->errors.first()));
        cleanup();
    }
    qunsetenv("PGPASSFILE");
}

void TstServer::playOneGame()
{
    auto *level2 = static_cast<QuizScreen *>(Form3);
    Form1->N21Click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    level2->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("1"));
    level2->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(false);
    level2->startClick();
    level2->skipClick();
    QCOMPARE(level2->game().phase(), game::Phase::Ended);
    QVERIFY(record::waitForSending(sendingWait())); // the game went to the server off the screen's thread
    Form3->N9Click(); // away
}

namespace {
qint64 serverGames(const QString &connection)
{
    return record::ResultsFile::onServer(connection)->count();
}
} // namespace

// A pupil with the room's login, outside the program: cannot insert a game,
// cannot take the positions of games to come, cannot store values a game
// never has; the program's games still all arrive. A server made before the
// checking function existed gets it from upgrade-server.
void TstServer::pupilCannotForgeResults()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    const QString problem = pupilLogin(server, QStringLiteral("pupil8"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    {
        QSqlDatabase pupil = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("forger"));
        pupil.setConnectOptions(server.connectionAs(QStringLiteral("pupil8")));
        QVERIFY2(pupil.open(), qPrintable(pupil.lastError().text()));
        QSqlQuery q(pupil);
        QVERIFY(!q.exec(QStringLiteral("INSERT INTO results.games (pos, id, started, ended, player, computer, level, difficulty, asked,"
                                      " right_answers, wrong_answers, skipped, timed_out, score, seconds, ending) OVERRIDING SYSTEM VALUE"
                                      " SELECT p, 'x' || p, '2026-01-01', '2026-01-01', 'x', 'x', 1, 0, 1, 0, 0, 0, 0, 0, 0, 'all'"
                                      " FROM generate_series(1, 100) p")));
        QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("42501"));
        const QString call = QStringLiteral("SELECT results.record_game(%1)");
        const QStringList forged = {
            "'a', '2026-01-01T10:00', '2026-01-01T10:01', 'Оля', 'к', 1, 0, -5, 0, 0, 0, 0, 0, 60, 'all'",
            "'b', '2026-01-01T10:00', '2026-01-01T10:01', 'Оля', 'к', 1, 0, 5, 0, 0, 0, 0, 2147483647, 60, 'all'",
            "'c', 'garbage', '2026-01-01T10:01', 'Оля', 'к', 1, 0, 5, 0, 0, 0, 0, 0, 60, 'all'",
            "'d', '2026-01-01T10:00', '2026-01-01T10:01', repeat('я', 1000000), 'к', 1, 0, 5, 0, 0, 0, 0, 0, 60, 'all'",
            "'e', '2026-01-01T10:00', '2026-01-01T10:01', 'Оля', 'к', 9, 0, 5, 0, 0, 0, 0, 0, 60, 'all'",
            "'f', '2026-01-01T10:00', '2026-01-01T10:01', 'Оля', 'к', 1, 0, 5, 4, 4, 0, 0, 0, 60, 'all'",
            "'g', '2026-01-01T10:00', '2026-01-01T09:00', 'Оля', 'к', 1, 0, 5, 0, 0, 0, 0, 0, 60, 'all'",
            "'h', '2026-01-01T10:00', '2026-01-01T10:01', 'Оля', 'к', 1, 0, 5, 0, 0, 0, 0, 0, 60, 'won'",
            "'i', '2026-01-01T10:00', '2026-01-01T10:01', 'Оля', 'к', 1, 0, 5, 0, 0, 0, 0, 0, 60, 'all', -1",
        };
        for (const QString &args : forged)
            QVERIFY2(!q.exec(call.arg(args)) && q.lastError().nativeErrorCode() == QStringLiteral("22023"), qPrintable(args));
        QCOMPARE(serverGames(server.connection()), 0);
        q = QSqlQuery();
        pupil.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("forger"));
    openScreens(server.connectionAs(QStringLiteral("pupil8")));
    playOneGame();
    playOneGame();
    QCOMPARE(serverGames(server.connection()), 2);
    destroyScreens();
    fake.reset();

    // a server made before the function: games wait in the file until it is upgraded
    QVERIFY(server.sql(QStringLiteral("DROP FUNCTION results.record_game(text, text, text, text, text, integer, integer, integer, integer,"
                                      " integer, integer, integer, integer, integer, text)")));
    QVERIFY(server.sql(QStringLiteral("DROP FUNCTION results.record_game(text, text, text, text, text, integer, integer, integer, integer,"
                                      " integer, integer, integer, integer, integer, text, integer)")));
    QVERIFY(server.sql(QStringLiteral("DROP FUNCTION level1.take_turn()")));
    QVERIFY(server.sql(QStringLiteral("DROP FUNCTION level1.save_question(jsonb)")));
    openScreens(server.connection());
    playOneGame();
    QCOMPARE(serverGames(server.connection()), 2);
    record::ResultsFile file(toolkit::Services::get().resultsFile());
    QCOMPARE(file.pendingCount(), 1);
    Form1->N7Click();
    auto *e = static_cast<TForm6 *>(Form6);
    typeQuestion(e, QStringLiteral("Вопрос на старый сервер"), {QStringLiteral("а"), QStringLiteral("б")});
    e->BitBtn2Click();
    QVERIFY2(e->Memo2->toPlainText().contains(QStringLiteral("upgrade-server")), qPrintable(e->Memo2->toPlainText()));
    bank::upgradeServer(server.connection());
    QCOMPARE(file.sendPending(server.connection()), 1);
    QCOMPARE(serverGames(server.connection()), 3);
    e->BitBtn2Click();
    QCOMPARE(e->Memo2->toPlainText(), QStringLiteral("Вопрос был успешно добавлен!"));
}

// «Тренировка» is recorded as level 5 with its step: a pupil's rows arrive,
// a step outside 1..18 is refused; a server made before training keeps
// them waiting in the file until upgrade-server.
void TstServer::trainingRowsReachTheServer()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    const QString problem = pupilLogin(server, QStringLiteral("pupil9"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTemporaryDir dir;
    record::ResultsFile file(dir.filePath(QStringLiteral("results.sqlite")));
    auto training = [](const QString &id, int step) {
        record::GameRecord g;
        g.id = id;
        g.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        g.ended = g.started.addSecs(90);
        g.player = QStringLiteral("Оля");
        g.computer = QStringLiteral("к");
        g.level = game::trainingLevel;
        g.difficulty = step;
        g.asked = 1;
        g.right = 1;
        g.score = 15;
        g.seconds = 90;
        return g;
    };
    file.record({training(QStringLiteral("t1"), 1), training(QStringLiteral("t2"), 18)});
    QCOMPARE(file.sendPending(server.connectionAs(QStringLiteral("pupil9"))), 2);
    const QList<record::GameRecord> there = record::ResultsFile::onServer(server.connection())->games({QString(), game::trainingLevel});
    QCOMPARE(there.size(), 2);
    QCOMPARE(QSet<int>({there[0].difficulty, there[1].difficulty}), QSet<int>({1, 18}));
    // outside the steps: refused by the file and by the server's function
    try {
        file.record(training(QStringLiteral("t3"), 19));
        QFAIL("step 19 stored");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("неверная сложность 19")), qPrintable(e.text()));
    }
    QVERIFY(!server.sql(QStringLiteral("SELECT results.record_game('t4', '2026-01-01T10:00', '2026-01-01T10:01', 'Оля', 'к', 5, 0,"
                                       " 1, 1, 0, 0, 0, 5, 60, 'all', 0)")));
    // a server of before: its table takes levels 1 to 4 only (for the rows to come)
    QVERIFY(server.sql(QStringLiteral("ALTER TABLE results.games DROP CONSTRAINT games_level_check,"
                                      " ADD CONSTRAINT games_level_check CHECK (level BETWEEN 1 AND 4) NOT VALID")));
    file.record(training(QStringLiteral("t5"), 7));
    try {
        file.sendPending(server.connectionAs(QStringLiteral("pupil9")));
        QFAIL("a training row sent to a server of before");
    } catch (const toolkit::Error &) {
    }
    QCOMPARE(file.pendingCount(), 1);
    bank::upgradeServer(server.connection());
    QCOMPARE(file.sendPending(server.connectionAs(QStringLiteral("pupil9"))), 1);
    QCOMPARE(record::ResultsFile::onServer(server.connection())->games({QString(), game::trainingLevel}).size(), 3);
}

// Each game's answers reach the server with it, once; a pupils' login adds
// them only through the function that checks them and reads none back.
void TstServer::answersGoWithTheirGame()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    const QString problem = pupilLogin(server, QStringLiteral("pupil6"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTemporaryDir dir;
    record::ResultsFile file(dir.filePath(QStringLiteral("results.sqlite")));
    record::GameRecord g;
    g.id = QStringLiteral("с-ответами");
    g.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    g.ended = g.started.addSecs(90);
    g.player = QStringLiteral("Оля");
    g.computer = QStringLiteral("к");
    g.level = 2;
    g.asked = 3;
    g.right = 1;
    g.wrong = 1;
    g.seconds = 90;
    g.answers = {{4, QStringLiteral("a1b2c3d4e5f6"), QStringLiteral("grid"), game::Outcome::Wrong, 40, 2, QStringLiteral("+-./-+-/..+")},
                 {9, QStringLiteral("0f0f0f0f0f0f"), QStringLiteral("grid"), game::Outcome::Right, 30, 0, QStringLiteral("+--/-+-/--+")},
                 {2, QStringLiteral("ffff00001111"), QStringLiteral("grid"), game::Outcome::Unanswered, 20, 0, QString()}};
    file.record(g);
    const QString pupil = server.connectionAs(QStringLiteral("pupil6"));
    QCOMPARE(file.sendPending(pupil), 1);
    const auto teacher = record::ResultsFile::onServer(server.connection());
    QCOMPARE(teacher->games({}, true), QList<record::GameRecord>{g});
    // sent again (marked unsent, as after a crash between the two writes): stored once
    QVERIFY(QSqlQuery(file.database()).exec(QStringLiteral("UPDATE games SET sent = 0")));
    QCOMPARE(file.sendPending(pupil), 1);
    QCOMPARE(teacher->answerCount(), 3);
    // the pupils' login: no reading, no writing by hand, no answers out of range or to no game
    QString error;
    QVERIFY(!adminSqlAs(server, QStringLiteral("pupil6"), QStringLiteral("SELECT count(*) FROM results.answers"), &error));
    QVERIFY(!adminSqlAs(server, QStringLiteral("pupil6"),
                        QStringLiteral("INSERT INTO results.answers VALUES ('с-ответами', 9, 2, 1, 'x', 'grid', 'right', 1, 0, '')"), &error));
    const QString call = QStringLiteral("SELECT results.record_answers('%1', '%2')");
    const QString empty = QStringLiteral("SELECT results.record_game('пустая', '2026-12-01T10:00', '2026-12-01T10:01', 'Оля', 'к', 1, 0,"
                                         " 2, 0, 0, 0, 0, 0, 60, 'all', 0)");
    QVERIFY2(adminSqlAs(server, QStringLiteral("pupil6"), empty, &error), qPrintable(error));
    const QString one = QStringLiteral(R"({"number":1,"fingerprint":"ab","kind":"choice","outcome":"%1","seconds":5,"hints":0,"given":"x"})");
    struct Case {
        QString game, rows, says;
    };
    const QList<Case> refused{
        {QStringLiteral("нет-такой"), QLatin1Char('[') + one.arg(QStringLiteral("right")) + QLatin1Char(']'), QStringLiteral("такой игры")},
        {QStringLiteral("пустая"), QLatin1Char('[') + one.arg(QStringLiteral("great")) + QLatin1Char(']'), QStringLiteral("вне допустимых")},
        {QStringLiteral("пустая"), QStringLiteral("[%1,%1,%1]").arg(one.arg(QStringLiteral("right"))), QStringLiteral("больше, чем вопросов")},
        {QStringLiteral("пустая"), QStringLiteral("{\"not\": \"a list\""), QStringLiteral("не список")},
    };
    for (const Case &c : refused) {
        QVERIFY(!adminSqlAs(server, QStringLiteral("pupil6"), call.arg(c.game, c.rows), &error));
        QVERIFY2(error.contains(c.says), qPrintable(error));
    }
    QVERIFY2(adminSqlAs(server, QStringLiteral("pupil6"), call.arg(QStringLiteral("пустая"), QLatin1Char('[') + one.arg(QStringLiteral("wrong")) + QLatin1Char(']')), &error),
             qPrintable(error));
    QCOMPARE(teacher->answerCount(), 4);
}

// The computer room's recipe: each computer's login signs in by its own
// certificate (tools/classroom/classroom-certs.sh --room, "cert" in
// pg_hba.conf for the pupils' role), so a pupil who changes that login's
// password outside the program locks nobody out; without its certificate the
// login is refused.
void TstServer::roomLoginByCertificate()
{
    PrivateCluster cluster;
    QVERIFY(!cluster.base.isEmpty());
    QVERIFY(adminSqlOn(cluster.base, QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE room")));
    const QString admin = cluster.base + QStringLiteral(" dbname=room");
    bank::initServer(admin);
    bank::pushBanks(programBanks(), admin, false);
    // the roles and certificates of a room of two computers, each made in one run
    for (const QString &statement : bank::rolesSql(QStringLiteral("room"), QStringLiteral("class5"), 2).split(QLatin1Char('\n')))
        if (!statement.isEmpty() && !statement.startsWith(QLatin1String("--")))
            QVERIFY2(adminSqlOn(cluster.base, QStringLiteral("room"), statement), qPrintable(statement));
    QTemporaryDir certs;
    QCOMPARE(QProcess::execute(QStringLiteral("bash"), {QStringLiteral(SOURCE_DIR "tools/classroom/classroom-certs.sh"), certs.path(),
                                                          QStringLiteral("localhost"), QStringLiteral("--room"), QStringLiteral("class5"),
                                                          QStringLiteral("2")}),
             0);
    QVERIFY(cluster.control("tls", {certs.path(), QStringLiteral("+myslebor_pupils")}));
    auto room = [&](const char *cert) {
        return QStringLiteral("host=localhost hostaddr=127.0.0.1 port=%3 dbname=room user=class5_01 sslmode=verify-full "
                              "sslrootcert=%1/ca.crt sslcert=%1/%2.crt sslkey=%1/%2.key")
            .arg(certs.path(), QString::fromLatin1(cert), privatePort());
    };
    // the room's computers play; a pupil changes the login's password
    openScreens(room("class5_01"));
    Form1->N21Click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    {
        QSqlDatabase pupil = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("locker"));
        pupil.setConnectOptions(room("class5_01"));
        QVERIFY2(pupil.open(), qPrintable(pupil.lastError().text()));
        QVERIFY(QSqlQuery(pupil).exec(QStringLiteral("ALTER ROLE class5_01 PASSWORD 'locked-out'")));
        pupil.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    cleanup();
    openScreens(room("class5_01"));
    Form1->N21Click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    cleanup();
    // another computer's certificate does not open this computer's login
    openScreens(room("class5_02"));
    Form1->N21Click();
    QCOMPARE(fake->errors.size(), 1);
    cleanup();
}

// Games go to the server as they end; a teacher's login sees the whole class
// on the results screen, a pupil's only this computer's games.
void TstServer::resultsReachTheServer()
{
    TestDatabase server;
    bank::pushBanks(programBanks(), server.connection(), false);
    record::GameRecord other;
    other.id = QStringLiteral("другой-компьютер-1");
    other.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    other.ended = other.started.addSecs(60);
    other.player = QStringLiteral("Чужой");
    other.computer = QStringLiteral("класс-9");
    other.level = 3;
    other.asked = 2;
    other.hints = 2;
    record::ResultsFile::onServer(server.connection())->record(other);
    // the hints arrive with the game
    QCOMPARE(record::ResultsFile::onServer(server.connection())->games().value(0).hints, 2);

    openScreens(server.connection());
    playOneGame();
    QCOMPARE(serverGames(server.connection()), 2);
    QCOMPARE(record::ResultsFile(toolkit::Services::get().resultsFile()).pendingCount(), 0);
    Form1->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    QCOMPARE(r->SourceLabel->text(), QStringLiteral("Игры всего класса на сервере"));
    QVERIFY(r->PlayerFilter->findText(QStringLiteral("Чужой")) > 0);
    QCOMPARE(r->model()->rowCount(), 2);
    destroyScreens();
    fake.reset();

    // a pupils' login: adds its games, reads none of the others'
    const QString problem = pupilLogin(server, QStringLiteral("pupil7"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    openScreens(server.connectionAs(QStringLiteral("pupil7")));
    playOneGame();
    QCOMPARE(serverGames(server.connection()), 3);
    Form1->N4Click();
    r = static_cast<TForm10 *>(Form10);
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    QCOMPARE(r->SourceLabel->text(), QStringLiteral("Игры на этом компьютере"));
    QCOMPARE(r->PlayerFilter->findText(QStringLiteral("Чужой")), -1);
    QCOMPARE(r->model()->rowCount(), 1);
}

// A game that ends while the server is away waits in the file and arrives,
// once, when the server answers again.
void TstServer::resultsWaitForTheServer()
{
    PrivateCluster cluster;
    QVERIFY2(!cluster.base.isEmpty(), "the private cluster did not start");
    bank::initServer(cluster.base);
    bank::pushBanks(programBanks(), cluster.base, false);
    openScreens(cluster.base);
    playOneGame();
    QCOMPARE(serverGames(cluster.base), 1);
    // the game started while the server answered; it ends while it is away
    auto *level2 = static_cast<QuizScreen *>(Form3);
    Form1->N21Click();
    level2->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("1"));
    level2->startClick();
    QVERIFY(cluster.control("halt"));
    level2->skipClick();
    QCOMPARE(level2->game().phase(), game::Phase::Ended);
    QVERIFY(record::waitForSending(sendingWait()));
    const QString memo = level2->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText();
    QCOMPARE(memo, QStringLiteral("Вы ответили на все вопросы! Ваш результат 0 очков!"));
    QCOMPARE(record::ResultsFile(toolkit::Services::get().resultsFile()).pendingCount(), 1);
    // the results screen while the server is away: this computer's games
    Form3->N4Click();
    auto *r = static_cast<TForm10 *>(Form10);
    QVERIFY2(r->SourceLabel->text().contains(QStringLiteral("сервер сейчас недоступен")), qPrintable(r->SourceLabel->text()));
    QCOMPARE(r->model()->rowCount(), 2);
    QVERIFY(cluster.control("resume"));
    Form10->N9Click();
    Form8->N4Click();
    QCOMPARE(r->SourceLabel->text(), QStringLiteral("Игры всего класса на сервере"));
    QCOMPARE(serverGames(cluster.base), 2);
    QCOMPARE(record::ResultsFile(toolkit::Services::get().resultsFile()).pendingCount(), 0);
    // sent once: coming back sends nothing more
    Form10->N9Click();
    Form8->N4Click();
    QCOMPARE(serverGames(cluster.base), 2);
    QCOMPARE(r->model()->rowCount(), 2);
}

// A game ends without waiting for the server: with a server that takes the
// connection and never answers, keeping a game returns while the send still
// waits, the game kept in the file and not marked sent. The program's end
// finishes the send under way and drops those not begun: their games stay
// unsent and go with the next game, once each; a send still waiting on a
// server that never answers is left to itself after a moment, marking
// nothing.
void TstServer::gameEndWaitsForNoServer()
{
    // a listening socket nobody answers on
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(silent >= 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    QVERIFY(::bind(silent, reinterpret_cast<sockaddr *>(&at), size) == 0 && ::listen(silent, 8) == 0);
    QVERIFY(::getsockname(silent, reinterpret_cast<sockaddr *>(&at), &size) == 0);
    const QString hanging = QStringLiteral("host=127.0.0.1 port=%1 dbname=x user=x connect_timeout=60").arg(ntohs(at.sin_port));
    QTemporaryDir dir;
    const QString banks = dir.filePath(QStringLiteral("hanging/")), other = dir.filePath(QStringLiteral("other/"));
    QVERIFY(QDir().mkpath(banks) && QDir().mkpath(other));
    writeServerConf(banks, hanging);
    writeServerConf(other, hanging);
    game::GameSummary s;
    s.level = 1;
    s.asked = 1;
    s.wrong = 1;
    s.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    s.ended = s.started.addSecs(30);
    s.seconds = 30;
    s.answers.append({1, "aaaaaaaaaaaa", game::AnswerKind::Choice, game::Outcome::Wrong, 30, 0, QStringLiteral("2")});
    const QString results = banks + QStringLiteral("results.sqlite"), otherResults = other + QStringLiteral("results.sqlite");
    // the sender's connection reaches the socket, and waits there
    auto connected = [](int listening) {
        pollfd p{listening, POLLIN, 0};
        return ::poll(&p, 1, 30000) == 1;
    };
    record::Recorder(results, banks).keep(s, QStringLiteral("Оля"));
    QVERIFY(record::sending()); // returned while the send waits for the server
    QVERIFY(connected(silent));
    QCOMPARE(record::ResultsFile(results).pendingCount(), 1);
    // another file's game asked to go meanwhile: it waits behind the first
    record::Recorder(otherResults, other).keep(s, QStringLiteral("Петя"));
    QCOMPARE(record::ResultsFile(otherResults).pendingCount(), 1);
    // the program ends: the send under way ends when the server goes away
    std::thread end([] { record::stopSending(); });
    QTest::qWait(200);
    ::close(silent);
    end.join();
    QVERIFY(!record::sending());
    QCOMPARE(record::ResultsFile(results).pendingCount(), 1);
    QCOMPARE(record::ResultsFile(otherResults).pendingCount(), 1);
    // a server that never answers: the end waits a moment, then leaves the
    // send to itself, which marks nothing when the server goes at last
    const int never = ::socket(AF_INET, SOCK_STREAM, 0);
    at.sin_port = 0;
    size = sizeof at;
    QVERIFY(never >= 0 && ::bind(never, reinterpret_cast<sockaddr *>(&at), size) == 0 && ::listen(never, 8) == 0);
    QVERIFY(::getsockname(never, reinterpret_cast<sockaddr *>(&at), &size) == 0);
    writeServerConf(banks, QStringLiteral("host=127.0.0.1 port=%1 dbname=x user=x connect_timeout=60").arg(ntohs(at.sin_port)));
    record::Recorder(results, banks).keep(s, QStringLiteral("Оля"));
    QVERIFY(connected(never));
    record::stopSending(100);
    QVERIFY(record::sending()); // left waiting on the server
    ::close(never);
    QVERIFY(record::waitForSending(sendingWait()));
    QCOMPARE(record::ResultsFile(results).pendingCount(), 2);
    // the next time, with a server that answers, the waiting game goes with the new one
    TestDatabase server;
    writeServerConf(other, server.connection());
    record::Recorder(otherResults, other).keep(s, QStringLiteral("Петя"));
    QVERIFY(record::waitForSending(sendingWait()));
    QCOMPARE(record::ResultsFile(otherResults).pendingCount(), 0);
    QCOMPARE(serverGames(server.connection()), 2);
    record::Recorder(otherResults, other).keep(s, QStringLiteral("Петя"));
    QVERIFY(record::waitForSending(sendingWait()));
    QCOMPARE(serverGames(server.connection()), 3);
}

QTEST_MAIN(TstServer)
#include "tst_server.moc"
