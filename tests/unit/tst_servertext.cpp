// SPDX-License-Identifier: GPL-3.0-or-later
// What libpq and a server say, made text and explained: bytes in UTF-8, in
// windows-1251 or KOI8-R (a SQL_ASCII database), with a tail of stray bytes
// libpq leaves after some TLS errors; the explanations in either language
// the server and libpq speak; and a server of its own whose messages are
// Russian, with a SQL_ASCII database in windows-1251.
#include "bank/files.h"
#include "bank/server.h"

#include "toolkit/error.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <unistd.h>

namespace {

// Stops at the first U+FFFD, which Qt's decoders put in place of bytes they can't read, or at a
// control character below 0x20. Newline and tab pass, since libpq breaks its messages into lines
// and starts the later ones with a tab. An empty text counts as readable, so the callers also
// check that the expected words are there.
bool unreadableIn(const QString &text)
{
    for (const QChar c : text)
        if (c == QChar::ReplacementCharacter || (c.unicode() < 0x20 && c != u'\n' && c != u'\t'))
            return true;
    return false;
}

// the explanation of a failure to connect that said this
QString explained(const QString &said)
{
    // The message goes in as the database text and the driver text stays empty. "S" is the
    // server's name in the answer, which the "closed" row below looks for in «связь с сервером S
    // потеряна».
    return bank::explainServerError(QSqlError(QString(), said, QSqlError::ConnectionError), QStringLiteral("S"));
}

// a PostgreSQL 15 cluster of the test's own whose server speaks Russian
// (lc_messages = ru_RU.UTF-8, the locales compiled into a folder of its own:
// LOCPATH), with a database "cp" in SQL_ASCII whose ctype is ru_RU.CP1251
class RussianCluster {
public:
    // Each step that fails returns early with m_started still false. The test then stops at
    // started(), and the destructor does not try to stop a server that was not started.
    RussianCluster()
    {
        const QString bin = QStringLiteral("/usr/lib/postgresql/15/bin/");
        // The folder has to be there before localedef writes a locale into it.
        QDir().mkpath(m_dir.path() + QStringLiteral("/locales"));
        m_locales = m_dir.path() + QStringLiteral("/locales");
        // Two locales are needed: ru_RU.UTF-8 for the server's messages and later for the test's
        // own libpq, ru_RU.CP1251 for the ctype of the database "cp". The slash in the output name
        // makes localedef write to that path and not to the system's locale archive.
        for (const char *charmap : {"UTF-8", "CP1251"})
            if (QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"), QString::fromLatin1(charmap),
                                                                m_locales + QStringLiteral("/ru_RU.") + QString::fromLatin1(charmap)})
                > 1) // 1: warnings only
                return;
        // QTemporaryDir makes a folder that its owner alone may enter. Group and others are let in
        // to read here, while writing stays with the owner.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                 | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        // With the variable at 5433 the port is 6434; unset, zero or not a number gives 55434. The
        // port is also part of the name of the socket file, so connection() has to use the same
        // one.
        m_port = QString::number(qEnvironmentVariableIntValue("MYSLEBOR_TEST_PG_PORT") > 0 ? qEnvironmentVariableIntValue("MYSLEBOR_TEST_PG_PORT") + 1001
                                                                                          : 55434);
        // initdb and the server refuse to run as root, so as root the folder is handed to
        // postgres, the account owner() switches to. For another account the left side of && is
        // false and chown is not run.
        if (geteuid() == 0 && QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_dir.path()}) != 0)
            return;
        // The cluster is UTF8 with the C.UTF-8 locale; just its messages are Russian. "trust" lets
        // postgres in without a password, which the admin connection of the test relies on.
        if (owner({bin + QStringLiteral("initdb"), QStringLiteral("-D"), data(), QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                   QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--lc-messages=ru_RU.UTF-8")})
            != 0)
            return;
        // The server takes the first line of pg_hba.conf that matches. The line for pw therefore
        // goes in front of the "trust" lines initdb wrote; after them it would not be reached and
        // a wrong password would be let in.
        QFile hba(data() + QStringLiteral("/pg_hba.conf"));
        hba.open(QIODevice::ReadOnly);
        // The old lines are read before the file is opened again with Truncate, which empties it.
        const QByteArray rest = hba.readAll();
        hba.close();
        hba.open(QIODevice::WriteOnly | QIODevice::Truncate);
        hba.write("local all pw scram-sha-256\n" + rest);
        hba.close();
        // The socket goes into the temporary folder (-k), and the empty listen_addresses means no
        // TCP port is opened; the refused connection at the end of russianServer() depends on
        // that. With -w pg_ctl comes back once the server takes connections or has failed, so
        // after exit code 0 the test can connect at once.
        m_started = owner({bin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), data(), QStringLiteral("-o"),
                           QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off").arg(m_dir.path(), m_port), QStringLiteral("-l"),
                           m_dir.path() + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("start")})
            == 0;
    }
    // Runs before the members are destroyed, so the server is down by the time m_dir removes its
    // files. The "fast" mode ends sessions that are still open instead of waiting for them.
    ~RussianCluster()
    {
        if (m_started)
            owner({QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl"), QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"),
                   QStringLiteral("-w"), QStringLiteral("stop")});
    }
    bool started() const { return m_started; }
    QString locales() const { return m_locales; }
    // A host that begins with a slash is for libpq the folder of a Unix socket, so these
    // connections match the "local" lines of pg_hba.conf. No password is put in: the one for pw
    // comes from PGPASSFILE.
    QString connection(const QString &user, const QString &database) const
    {
        return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(m_dir.path(), m_port, user, database);
    }
    QString port() const { return m_port; }
    QString folder() const { return m_dir.path(); }

private:
    QString data() const { return m_dir.path() + QStringLiteral("/data"); }
    // Runs a command as the account the cluster belongs to and gives its exit code, or -1 when it
    // does not start or takes longer than 60 seconds. Callers take anything but 0 as a failure.
    int owner(const QStringList &command) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without LOCPATH neither initdb nor the server that pg_ctl starts would find the locales
        // compiled into the test's folder. runuser without a login shell passes the variable on.
        env.insert(QStringLiteral("LOCPATH"), m_locales);
        p.setProcessEnvironment(env);
        // The "--" ends runuser's own options, so that -D and the rest go to the command.
        if (geteuid() == 0)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + command);
        else
            p.start(command.first(), command.mid(1));
        if (!p.waitForFinished(60000))
            return -1;
        // What the command wrote to stderr goes to the test's log, since started() tells no
        // reason.
        if (p.exitCode() != 0)
            qWarning("%s", p.readAllStandardError().constData());
        return p.exitCode();
    }
    // Removes the folder with the locales, the data and the log when the cluster object goes away.
    QTemporaryDir m_dir;
    QString m_locales, m_port;
    bool m_started = false;
};

} // namespace

// Qt Test fills the table of a test from the slot with the same name and "_data", then runs the
// test once for each row. The first two tests work on text alone, keyFileNamed() needs a real file
// with real permissions, and russianServer() starts a PostgreSQL 15 of its own.
class TstServerText : public QObject {
    Q_OBJECT
private slots:
    void decoded_data();
    void decoded();
    void explainedInEitherLanguage_data();
    void explainedInEitherLanguage();
    void keyFileNamed();
    void russianServer();
};

// The rows come in three groups: valid UTF-8 that must come through unchanged with its newlines
// and tabs, whole messages in a one-byte Russian encoding that must be recognised, and a readable
// beginning with an unreadable end, which is cut and given a note in Russian.
void TstServerText::decoded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("FATAL:  role \"x\" does not exist\n") << QStringLiteral("FATAL:  role \"x\" does not exist\n");
    QTest::newRow("utf-8") << QStringLiteral("ВАЖНО:  роль \"x\" не существует\n").toUtf8() << QStringLiteral("ВАЖНО:  роль \"x\" не существует\n");
    // libpq's own lines after the first begin with a tab
    QTest::newRow("tabs kept") << QStringLiteral("сервер неожиданно закрыл соединение\n\tСкорее всего сервер прекратил работу из-за сбоя\n").toUtf8()
                               << QStringLiteral("сервер неожиданно закрыл соединение\n\tСкорее всего сервер прекратил работу из-за сбоя\n");
    // a SQL_ASCII database on a server whose locale is ru_RU.CP1251, as it came
    QTest::newRow("windows-1251")
        << QByteArray("\xce\xd8\xc8\xc1\xca\xc0:  \xee\xf2\xed\xee\xf8\xe5\xed\xe8\xe5 \"nosuch\" \xed\xe5 \xf1\xf3\xf9\xe5\xf1\xf2\xe2\xf3\xe5\xf2\x0a")
        << QStringLiteral("ОШИБКА:  отношение \"nosuch\" не существует\n");
    // In windows-1251 the letters А to я lie from 0xc0 up, but ё, the quotes and the dash lie
    // below them. This row fails if just the main block of letters is taken as Russian.
    QTest::newRow("windows-1251 quotes and dash") << QByteArray("\xce\xd8\xc8\xc1\xca\xc0:  \xab\xb8\xbb \x97 \xe2 \xea\xee\xe4\xe8\xf0\xee\xe2\xea\xe5 UTF-8\x0a")
                                                 << QStringLiteral("ОШИБКА:  «ё» — в кодировке UTF-8\n");
    // KOI8-R puts its letters in the same upper range as windows-1251, so both readings give
    // Cyrillic: 0xf7 is В here but ч in windows-1251. The encoding has to be chosen by which
    // reading makes a likely text, not by whether the bytes can be read.
    QTest::newRow("koi8-r") << QByteArray("\xf7\xe1\xf6\xee\xef:  \xd0\xcf\xcc\xd8\xda\xcf\xd7\xc1\xd4\xc5\xcc\xd8 \"pw\" \xce\xc5 \xd0\xd2\xcf\xdb\xa3\xcc "
                                          "\xd0\xd2\xcf\xd7\xc5\xd2\xcb\xd5 \xd0\xcf\xc4\xcc\xc9\xce\xce\xcf\xd3\xd4\xc9 (\xd0\xcf \xd0\xc1\xd2\xcf\xcc\xc0)\x0a")
                            << QStringLiteral("ВАЖНО:  пользователь \"pw\" не прошёл проверку подлинности (по паролю)\n");
    // libpq 15 with OpenSSL 3, a key this account may not read: stray bytes where the reason goes (seen so)
    QTest::newRow("stray bytes after English")
        << QByteArray("connection to server at \"localhost\" (127.0.0.1), port 5432 failed: could not load private key file \"/etc/myslebor/k.key\": \xd9_\x89\xe5\x9eU\n")
        << QStringLiteral("connection to server at \"localhost\" (127.0.0.1), port 5432 failed: could not load private key file \"/etc/myslebor/k.key\" "
                          "(дальше сообщение не читается)");
    // The tail begins with plain ASCII and a tab before its first bad byte. The cut therefore has
    // to go back to the end of the quoted path, dropping the colon and the space too, and not just
    // to the first byte that isn't UTF-8.
    QTest::newRow("stray bytes after Russian")
        << (QStringLiteral("не удалось загрузить файл закрытого ключа \"/etc/myslebor/k.key\": ").toUtf8() + QByteArray("E\t[z\xfbU\n"))
        << QStringLiteral("не удалось загрузить файл закрытого ключа \"/etc/myslebor/k.key\" (дальше сообщение не читается)");
    // 0xbe can only continue a UTF-8 character and nothing here opens one. The 0x08 further on is
    // a control character that must not reach the text either.
    QTest::newRow("a control byte alone") << (QStringLiteral("файл закрытого ключа \"/k\": ").toUtf8() + QByteArray("\xbe\x8b\x08\xb9\xfcU\n"))
                                          << QStringLiteral("файл закрытого ключа \"/k\" (дальше сообщение не читается)");
    // 0xd0 opens a two-byte character whose second byte is gone. There is no colon to cut at, so
    // the words before it stay and just the space at the end is replaced by the note.
    QTest::newRow("a cut character") << QByteArray("ВАЖНО: роль \xd0") << QStringLiteral("ВАЖНО: роль (дальше сообщение не читается)");
}

void TstServerText::decoded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The whole text is compared, so a lost tab or a newline left before the note fails as well.
    QCOMPARE(bank::decodeServerText(bytes), text);
}

// "says" is a piece of the explanation that must come out of both the English and the Russian
// message. It is short on purpose of the comparison: the rest of the explanation may be reworded
// without touching the table.
void TstServerText::explainedInEitherLanguage_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("says");
    // each as libpq 15 and PostgreSQL 15 write it, in C and in ru_RU.UTF-8
    QTest::newRow("no such login") << "FATAL:  role \"x\" does not exist" << "ВАЖНО:  роль \"x\" не существует" << "нет такого пользователя";
    QTest::newRow("no such database") << "FATAL:  database \"x\" does not exist" << "ВАЖНО:  база данных \"x\" не существует"
                                      << "нет базы данных";
    QTest::newRow("password") << "FATAL:  password authentication failed for user \"x\""
                              << "ВАЖНО:  пользователь \"x\" не прошёл проверку подлинности (по паролю)" << "не принял пароль";
    QTest::newRow("pg_hba.conf") << "FATAL:  no pg_hba.conf entry for host \"1.2.3.4\", user \"x\", database \"y\", SSL encryption"
                                 << "ВАЖНО:  в pg_hba.conf нет записи для компьютера \"1.2.3.4\", пользователя \"x\", базы \"y\", SSL encryption"
                                 << "pg_hba.conf на сервере";
    // This row and the timeout share their beginning in either language. What follows the last
    // colon tells them apart, and the advice differs.
    QTest::newRow("refused") << "connection to server at \"h\" (1.2.3.4), port 5432 failed: Connection refused"
                             << "подключиться к серверу \"h\" (1.2.3.4), порту 5432 не удалось: В соединении отказано" << "не принимает подключений";
    QTest::newRow("timeout") << "connection to server at \"h\" (1.2.3.4), port 5432 failed: timeout expired"
                             << "подключиться к серверу \"h\" (1.2.3.4), порту 5432 не удалось: тайм-аут" << "не ответил за отведённое время";
    QTest::newRow("host name") << "could not translate host name \"h\" to address: Name or service not known"
                               << "преобразовать имя \"h\" в адрес не удалось: Имя или служба не известны" << "не найден в сети";
    // Two limits with near wording but different settings: a role's own CONNECTION LIMIT here,
    // max_connections of the server in the next row.
    QTest::newRow("role's limit") << "FATAL:  too many connections for role \"x\"" << "ВАЖНО:  слишком много подключений для роли \"x\""
                                  << "CONNECTION LIMIT";
    QTest::newRow("server's limit") << "FATAL:  sorry, too many clients already" << "ВАЖНО:  извините, уже слишком много клиентов"
                                    << "max_connections";
    QTest::newRow("starting") << "FATAL:  the database system is starting up" << "ВАЖНО:  система баз данных запускается"
                              << "запускается или останавливается";
    QTest::newRow("server's certificate") << "server certificate for \"a\" does not match host name \"b\""
                                          << "серверный сертификат для \"a\" не соответствует имени сервера \"b\"" << "не принял сертификат";
    // The Russian text for the statement timeout is the beginning of this one, which goes on with
    // «блокировки». The longer wording has to be recognised first, or a wait for a lock would be
    // explained as a slow query.
    QTest::newRow("lock") << "ERROR:  canceling statement due to lock timeout" << "ОШИБКА:  выполнение оператора отменено из-за тайм-аута блокировки"
                          << "занят другой записью";
    QTest::newRow("statement") << "ERROR:  canceling statement due to statement timeout" << "ОШИБКА:  выполнение оператора отменено из-за тайм-аута"
                               << "слишком долго выполнял запрос";
    // The bytes 0xce 0xd8 are those the windows-1251 row of decoded_data() starts with: «ОШ» of
    // «ОШИБКА».
    QTest::newRow("SQL_ASCII") << "ERROR:  invalid byte sequence for encoding \"UTF8\": 0xce 0xd8"
                               << "ОШИБКА:  неверная последовательность байт для кодировки \"UTF8\": 0xce 0xd8" << "создана не в UTF8";
    QTest::newRow("closed") << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally"
                            << "сервер неожиданно закрыл соединение\n\tСкорее всего сервер прекратил работу из-за сбоя" << "связь с сервером S потеряна";
}

void TstServerText::explainedInEitherLanguage()
{
    QFETCH(QString, english);
    QFETCH(QString, russian);
    QFETCH(QString, says);
    const QString fromEnglish = explained(english), fromRussian = explained(russian);
    // A failure prints the explanation that came out, not just the words that were looked for.
    QVERIFY2(fromEnglish.contains(says), qPrintable(fromEnglish));
    QVERIFY2(fromRussian.contains(says), qPrintable(fromRussian));
}

// The key or certificate the connection names: a file that is not there is
// named; one this account may not read is named with the group that may,
// and where a teacher's own login goes (an account that may read every file
// sees the general explanation).
void TstServerText::keyFileNamed()
{
    // The folder is new for this run, so the key file is surely absent until the loop creates it.
    QTemporaryDir dir;
    const QString key = dir.path() + QStringLiteral("/class5_03.key");
    const QByteArray stray("\xd9_\x89\xe5\x9eU\n");
    // Builds what libpq would say about this path: KEY is replaced by the path, the stray bytes
    // follow, and the whole goes through decodeServerText(). The explanation thus has to find the
    // path in a text that was already cut and given its note.
    const auto said = [&](const char *form) { return bank::decodeServerText(QByteArray(form).replace("KEY", key.toUtf8()) + stray); };
    for (const char *form : {"could not load private key file \"KEY\": ", "не удалось загрузить файл закрытого ключа \"KEY\": "}) {
        // The file does not exist yet, so the message has to be explained by looking at the disk,
        // not by its words alone.
        const QString missing = explained(said(form));
        QVERIFY2(missing.contains(QStringLiteral("нет файла ") + key), qPrintable(missing));
        QFile f(key);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Only the write permission is left, so the owner can't read the file either. Root reads
        // it regardless of permissions, hence the two branches below.
        QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
        const QString locked = explained(said(form));
        if (geteuid() == 0) {
            // For root the file is there and readable, so neither of the two special explanations
            // applies.
            QVERIFY2(locked.contains(QStringLiteral("не принял сертификат")), qPrintable(locked));
        } else {
            QVERIFY2(locked.contains(key + QStringLiteral(" недоступен этой учётной записи")), qPrintable(locked));
            QVERIFY2(locked.contains(QStringLiteral("~/.pg_service.conf")), qPrintable(locked));
        }
        QVERIFY(!unreadableIn(locked));
        // The next round, in the other language, begins again with a missing file.
        QFile::remove(key);
    }
}

// A server that speaks Russian: each refusal explained, nothing unreadable,
// by Qt's driver and by libpq itself; a SQL_ASCII database whose messages
// cannot reach a UTF-8 client named; libpq's own Russian (the client's
// locale) explained too.
void TstServerText::russianServer()
{
    // Declared first and so destroyed last: the sessions below end in their own blocks before the
    // server is stopped.
    RussianCluster cluster;
    QVERIFY2(cluster.started(), "a PostgreSQL 15 cluster with Russian messages (localedef, initdb)");
    const QString admin = cluster.connection(QStringLiteral("postgres"), QStringLiteral("postgres"));
    {
        // The block closes this session once the role and the database exist.
        bank::ServerSession s(admin);
        s.run(QStringLiteral("CREATE ROLE pw LOGIN PASSWORD 'right'"));
        // PostgreSQL lets a new database differ from its template in encoding and locale only when
        // the template is template0. The server finds ru_RU.CP1251 through the LOCPATH that
        // owner() gave it.
        s.run(QStringLiteral("CREATE DATABASE cp ENCODING 'SQL_ASCII' LC_CTYPE 'ru_RU.CP1251' LC_COLLATE 'ru_RU.CP1251' TEMPLATE template0"));
    }
    QTemporaryDir home;
    const QString passfile = home.path() + QStringLiteral("/pgpass");
    {
        QFile f(passfile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The fields are host, port, database, user and password, so pw sends "wrong" wherever it
        // connects, while the role was made with "right".
        f.write("*:*:*:pw:wrong\n");
        f.close();
        // libpq ignores a password file that the group or others can access, and then pw would be
        // refused for a missing password instead of a wrong one.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    qputenv("PGPASSFILE", passfile.toUtf8());
    struct Case {
        QString connection, says;
    };
    // The connection strings differ from a working one in a single thing each: the role, the
    // database, or the password that the file supplies.
    const QList<Case> cases = {
        {cluster.connection(QStringLiteral("nosuch"), QStringLiteral("postgres")), QStringLiteral("нет такого пользователя")},
        {cluster.connection(QStringLiteral("postgres"), QStringLiteral("nosuch")), QStringLiteral("нет базы данных")},
        {cluster.connection(QStringLiteral("pw"), QStringLiteral("postgres")), QStringLiteral("не принял пароль")},
    };
    for (const Case &c : cases) {
        // Both stay empty when a connection unexpectedly succeeds, and then the search for c.says
        // fails.
        QString driver, own;
        try {
            // The handle lives inside the try block, because Qt wants no QSqlDatabase object left
            // when the connection's name is removed below. The name has to be free for the next
            // case.
            QSqlDatabase db = bank::openServerDatabase(QStringLiteral("russian"), c.connection);
        } catch (const toolkit::Error &e) {
            driver = e.text();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("russian"));
        try {
            bank::ServerSession s(c.connection);
        } catch (const toolkit::Error &e) {
            own = e.text();
        }
        for (const QString &said : {driver, own}) {
            QVERIFY2(said.contains(c.says), qPrintable(c.connection + QStringLiteral(": ") + said));
            QVERIFY2(!unreadableIn(said), qPrintable(said));
        }
    }
    // Ends the use of the password file, which was meant for pw alone.
    qunsetenv("PGPASSFILE");
    // the SQL_ASCII database's messages are in the server's windows-1251,
    // which the server itself cannot send as UTF-8: said so
    {
        // Connecting to this database works; it is the failed query that brings a message the
        // server can't convert.
        bank::ServerSession s(cluster.connection(QStringLiteral("postgres"), QStringLiteral("cp")));
        QString said;
        try {
            s.run(QStringLiteral("SELECT * FROM nosuch"));
        } catch (const toolkit::Error &e) {
            said = e.text();
        }
        QVERIFY2(said.contains(QStringLiteral("база данных на сервере создана не в UTF8")), qPrintable(said));
    }
    // libpq in a Russian locale: its own words, explained as in English
    qputenv("LOCPATH", cluster.locales().toUtf8());
    // libpq takes the language of its messages from the locale of the process. setlocale() finds
    // ru_RU.UTF-8 through the LOCPATH set just before and gives null when it can't be loaded.
    QVERIFY(std::setlocale(LC_ALL, "ru_RU.UTF-8"));
    QSqlError refused;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("refused"));
        // The cluster listens on its socket alone, so nothing answers on this TCP port and the
        // system refuses the connection.
        db.setConnectOptions(QStringLiteral("host=127.0.0.1 port=%1 user=x dbname=x").arg(cluster.port()));
        QVERIFY(!db.open());
        // The error is copied out, so that the handle is gone before removeDatabase() and the text
        // is still there to check.
        refused = db.lastError();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refused"));
    std::setlocale(LC_ALL, "C.UTF-8");
    // Makes sure that the words really were Russian. If the locale had no effect, the explanation
    // of the English text would pass the next check and prove nothing.
    QVERIFY2(refused.databaseText().contains(QStringLiteral("В соединении отказано")), qPrintable(refused.databaseText()));
    const QString why = bank::explainServerError(refused, QStringLiteral("S"));
    QVERIFY2(why.contains(QStringLiteral("не принимает подключений")), qPrintable(why));
}

// Makes a main() with QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstServerText)
#include "tst_servertext.moc"
