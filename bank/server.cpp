// SPDX-License-Identifier: GPL-3.0-or-later
#include "server.h"

#include "files.h"

#include "toolkit/error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <QLibrary>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace bank {

using toolkit::Error;

namespace {

// libpq, loaded the first time a server is named: a program that uses only
// its bank files never loads it (nor the TLS and Kerberos libraries it pulls in)
struct Libpq {
    decltype(&PQconninfoParse) parse = nullptr;
    decltype(&PQconninfoFree) free = nullptr;
    decltype(&PQfreemem) freemem = nullptr;
};

const Libpq &libpq()
{
    static const Libpq lib = [] {
        Libpq l;
        QLibrary pq(QStringLiteral("pq"), 5);
        if (pq.load()) {
            l.parse = reinterpret_cast<decltype(&PQconninfoParse)>(pq.resolve("PQconninfoParse"));
            l.free = reinterpret_cast<decltype(&PQconninfoFree)>(pq.resolve("PQconninfoFree"));
            l.freemem = reinterpret_cast<decltype(&PQfreemem)>(pq.resolve("PQfreemem"));
        }
        return l;
    }();
    if (!lib.parse || !lib.free || !lib.freemem)
        throw Error(QStringLiteral("Нет библиотеки PostgreSQL libpq (пакет libpq5): банк на сервере недоступен"));
    return lib;
}

} // namespace

QString serverConnection(const QString &banksFolder)
{
    const QString path = banksFolder + QLatin1String(kServerConf);
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists())
        throw Error(QStringLiteral("Файл %1 — ссылка на %2, а такого файла нет: банк на сервере не найден. "
                                   "Исправьте ссылку или уберите её, чтобы играть на файлах банка")
                        .arg(path, info.symLinkTarget()));
    if (!info.exists())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Файл %1 не читается: %2").arg(path, f.errorString()));
    QString connection;
    int lineNo = 0;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        ++lineNo;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("connection"))
            throw Error(QStringLiteral("Файл %1, строка %2: ожидается «connection = строка подключения»").arg(path).arg(lineNo));
        connection = line.mid(eq + 1).trimmed();
    }
    if (connection.isEmpty())
        throw Error(QStringLiteral("В файле %1 нет строки «connection = строка подключения»").arg(path));
    try {
        conninfoForServer(connection);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Файл %1: %2").arg(path, e.text()));
    }
    return connection;
}

QString hideSecrets(QString text)
{
    // "postgresql://user:secret@host", "password=secret", "sslpassword='se cret'"
    static const QRegularExpression uri(QStringLiteral("(://[^:/@\\s\"]*:)[^@\\s\"]*@"));
    static const QRegularExpression keyword(QStringLiteral("(\\b(?:ssl)?password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'?|[^\\s&\"]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    text.replace(uri, QStringLiteral("\\1***@"));
    text.replace(keyword, QStringLiteral("\\1***"));
    return text;
}

QString conninfoForServer(const QString &connection)
{
    const Libpq &pq = libpq();
    char *error = nullptr;
    PQconninfoOption *options = pq.parse(connection.toUtf8().constData(), &error);
    if (!options) {
        const QString why = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("нет памяти");
        pq.freemem(error);
        throw Error(QStringLiteral("строка подключения к серверу не читается: %1").arg(hideSecrets(why)));
    }
    QStringList parts;
    bool timeout = false, password = false, keyPassword = false;
    QString sessionOptions;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        if (key == QLatin1String("password") || key == QLatin1String("sslpassword")) {
            (key == QLatin1String("password") ? password : keyPassword) = true;
            continue;
        }
        timeout = timeout || key == QLatin1String("connect_timeout");
        if (key == QLatin1String("options")) {
            sessionOptions = QString::fromUtf8(o->val);
            continue;
        }
        QString value = QString::fromUtf8(o->val);
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        parts << QStringLiteral("%1='%2'").arg(key, value);
    }
    pq.free(options);
    if (password)
        throw Error(QStringLiteral("пароль в строке подключения не хранится: запишите его в файл ~/.pgpass "
                                   "(строка «сервер:порт:база:пользователь:пароль», права 0600) или в файл служб PostgreSQL"));
    if (keyPassword)
        throw Error(QStringLiteral("пароль ключа (sslpassword) в строке подключения не хранится: возьмите ключ клиента без пароля, "
                                   "доступный только этой учётной записи (права 0600)"));
    if (!timeout)
        parts << QStringLiteral("connect_timeout='5'");
    // no statement waits for ever: not on a lock another login holds, not on a server that hangs
    sessionOptions = (QStringLiteral("-c lock_timeout=%1s -c statement_timeout=%2s ").arg(kLockSeconds).arg(kStatementSeconds)
                      + sessionOptions).trimmed();
    sessionOptions.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    parts << QStringLiteral("options='%1'").arg(sessionOptions);
    return parts.join(QLatin1Char(' '));
}

QString describeServer(const QString &connection)
{
    const Libpq *pq = nullptr;
    try {
        pq = &libpq();
    } catch (const Error &) {
        return hideSecrets(connection);
    }
    char *error = nullptr;
    PQconninfoOption *options = pq->parse(connection.toUtf8().constData(), &error);
    if (!options) {
        pq->freemem(error);
        return hideSecrets(connection);
    }
    QStringList parts;
    for (PQconninfoOption *o = options; o->keyword; ++o)
        if (o->val && (qstrcmp(o->keyword, "host") == 0 || qstrcmp(o->keyword, "port") == 0 || qstrcmp(o->keyword, "dbname") == 0
                       || qstrcmp(o->keyword, "user") == 0 || qstrcmp(o->keyword, "service") == 0))
            parts << QStringLiteral("%1=%2").arg(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
    pq->free(options);
    return parts.join(QLatin1Char(' '));
}

QSqlDatabase openServerDatabase(const QString &name, const QString &connection)
{
    const QString conninfo = conninfoForServer(connection);
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            why = QStringLiteral("Нет драйвера PostgreSQL для Qt (пакет libqt6sql6-psql): банк на сервере недоступен");
        } else {
            db.setConnectOptions(conninfo);
            if (db.open())
                return db;
            why = QStringLiteral("Нет связи с банком вопросов на сервере: %1")
                      .arg(explainServerError(db.lastError(), describeServer(connection)));
        }
    }
    QSqlDatabase::removeDatabase(name);
    throw Error(why);
}

bool serverHasSchema(const QSqlDatabase &db, const QString &schema)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = ?"));
    q.addBindValue(schema);
    if (!q.exec() || !q.next())
        throw Error(QStringLiteral("Банк вопросов на сервере не читается: %1")
                        .arg(explainServerError(q.lastError(), describeServer(db.connectOptions()))));
    return q.value(0).toInt() > 0;
}

QString levelSchema(int level)
{
    return QStringLiteral("level%1").arg(level);
}

} // namespace bank
