// SPDX-License-Identifier: GPL-3.0-or-later
#include "server.h"

#include "files.h"

#include "toolkit/error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <QLibrary>
#include <QSqlError>
#include <QSqlQuery>

#include "libpq.h"
#include "pgdriver.h"

#include <type_traits>

namespace bank {

using toolkit::Error;

bool Libpq::complete() const
{
    return parse && free && freemem && connectdb && status && errorMessage && finish && exec && execParams && resultStatus
        && resultErrorField && clear && ntuples && nfields && getvalue && getisnull && getlength && fname && ftype && cmdTuples
        && transactionStatus && setNoticeProcessor && enterPipelineMode && exitPipelineMode && pipelineSync && sendQueryParams
        && getResult && unescapeBytea;
}

const Libpq &libpq()
{
    static const Libpq lib = [] {
        Libpq l;
        QLibrary pq(QStringLiteral("pq"), 5);
        if (pq.load()) {
            const auto resolve = [&pq](auto &f, const char *name) { f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(pq.resolve(name)); };
            resolve(l.parse, "PQconninfoParse");
            resolve(l.free, "PQconninfoFree");
            resolve(l.freemem, "PQfreemem");
            resolve(l.connectdb, "PQconnectdb");
            resolve(l.status, "PQstatus");
            resolve(l.errorMessage, "PQerrorMessage");
            resolve(l.finish, "PQfinish");
            resolve(l.exec, "PQexec");
            resolve(l.execParams, "PQexecParams");
            resolve(l.resultStatus, "PQresultStatus");
            resolve(l.resultErrorField, "PQresultErrorField");
            resolve(l.clear, "PQclear");
            resolve(l.ntuples, "PQntuples");
            resolve(l.nfields, "PQnfields");
            resolve(l.getvalue, "PQgetvalue");
            resolve(l.getisnull, "PQgetisnull");
            resolve(l.getlength, "PQgetlength");
            resolve(l.fname, "PQfname");
            resolve(l.ftype, "PQftype");
            resolve(l.cmdTuples, "PQcmdTuples");
            resolve(l.transactionStatus, "PQtransactionStatus");
            resolve(l.setNoticeProcessor, "PQsetNoticeProcessor");
            resolve(l.enterPipelineMode, "PQenterPipelineMode");
            resolve(l.exitPipelineMode, "PQexitPipelineMode");
            resolve(l.pipelineSync, "PQpipelineSync");
            resolve(l.sendQueryParams, "PQsendQueryParams");
            resolve(l.getResult, "PQgetResult");
            resolve(l.unescapeBytea, "PQunescapeBytea");
        }
        return l;
    }();
    if (!lib.complete())
        throw Error(QStringLiteral("Нет библиотеки PostgreSQL libpq (пакет libpq5): банк на сервере недоступен"));
    return lib;
}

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
        const QString why = error ? decodeServerText(error).trimmed() : QStringLiteral("нет памяти");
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
    // (and a read-only default a login set for itself on the server is overruled)
    sessionOptions = (QStringLiteral("-c lock_timeout=%1s -c statement_timeout=%2s -c default_transaction_read_only=off ")
                          .arg(kLockSeconds)
                          .arg(kStatementSeconds)
                      + sessionOptions)
                         .trimmed();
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

QSqlDatabase openServerDatabase(const QString &name, const QString &connection, const QString &schema)
{
    const QString conninfo = conninfoForServer(connection);
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(registerServerDriver(), name);
        if (!db.isValid()) {
            why = QStringLiteral("Нет драйвера PostgreSQL: банк на сервере недоступен");
        } else {
            static_cast<ServerDriver *>(db.driver())->setSchema(schema);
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

int serverRoundTrips(const QSqlDatabase &db)
{
    const auto *d = dynamic_cast<const ServerDriver *>(db.driver());
    return d ? d->roundTrips() : -1;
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

ServerSession::ServerSession(const QString &connection) : m_server(describeServer(connection))
{
    const Libpq &pq = libpq();
    // the values go as UTF-8 whatever encoding a login set for itself
    const QByteArray conninfo = (conninfoForServer(connection) + QStringLiteral(" client_encoding='UTF8'")).toUtf8();
    PGconn *c = pq.connectdb(conninfo.constData());
    if (!c || pq.status(c) != CONNECTION_OK) {
        const QString text = c ? decodeServerText(pq.errorMessage(c)).trimmed() : QStringLiteral("нет памяти");
        if (c)
            pq.finish(c);
        throw Error(QStringLiteral("Нет связи с сервером: %1")
                        .arg(explainServerError(QSqlError(QString(), hideSecrets(text), QSqlError::ConnectionError), m_server)));
    }
    m_connection = c;
}

ServerSession::~ServerSession()
{
    if (m_connection)
        libpq().finish(static_cast<PGconn *>(m_connection));
}

QList<QStringList> ServerSession::run(const QString &sql, const QStringList &values)
{
    const Libpq &pq = libpq();
    auto *c = static_cast<PGconn *>(m_connection);
    QList<QByteArray> bytes;
    QList<const char *> pointers;
    for (const QString &v : values) {
        bytes << v.toUtf8();
        pointers << (v.isNull() ? nullptr : bytes.last().constData());
    }
    const QByteArray statement = sql.toUtf8();
    // the extended protocol even without values: one statement, unnamed
    PGresult *r = pq.execParams(c, statement.constData(), int(pointers.size()), nullptr, pointers.constData(), nullptr, nullptr, 0);
    const ExecStatusType status = r ? pq.resultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char *state = r ? pq.resultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const char *primary = r ? pq.resultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        m_state = state ? QString::fromLatin1(state) : QStringLiteral("08006");
        const QString text = decodeServerText(primary ? primary : pq.errorMessage(c)).trimmed();
        if (r)
            pq.clear(r);
        throw Error(explainServerError(QSqlError(QString(), text, QSqlError::StatementError, m_state), m_server));
    }
    m_state.clear();
    QList<QStringList> rows;
    for (int i = 0, n = pq.ntuples(r), m = pq.nfields(r); i < n; ++i) {
        QStringList row;
        for (int j = 0; j < m; ++j)
            row << (pq.getisnull(r, i, j) ? QString() : QString::fromUtf8(pq.getvalue(r, i, j)));
        rows << row;
    }
    pq.clear(r);
    return rows;
}

void ServerSession::begin()
{
    run(QStringLiteral("BEGIN READ WRITE"));
    run(QStringLiteral("SELECT set_config('lock_timeout', $1, true), set_config('statement_timeout', $2, true)"),
        {QStringLiteral("%1s").arg(kLockSeconds), QStringLiteral("%1s").arg(kStatementSeconds)});
}

void ServerSession::commit()
{
    run(QStringLiteral("COMMIT"));
}

void ServerSession::rollback()
{
    try {
        run(QStringLiteral("ROLLBACK"));
    } catch (const Error &) {
    }
}

QStringList recordOnServer(const QString &connection, const QList<ServerGame> &games, QStringList *refused)
{
    QStringList confirmed;
    if (games.isEmpty())
        return confirmed;
    ServerSession s(connection);
    for (const ServerGame &g : games) {
        const QString id = g.values.value(0);
        try {
            s.begin();
            s.run(QStringLiteral("SELECT results.record_game($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16)"),
                  g.values);
            if (!g.answers.isEmpty())
                s.run(QStringLiteral("SELECT results.record_answers($1, $2)"), {id, g.answers});
            s.commit();
            confirmed << id;
        } catch (const Error &e) {
            const QString state = s.lastState();
            s.rollback();
            // the server gone or missing what this program calls: nothing more goes
            if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")) || state == QLatin1String("42883")
                || state == QLatin1String("3F000") || state == QLatin1String("42P01") || state == QLatin1String("42703"))
                throw;
            if (refused)
                *refused << QStringLiteral("игра %1: %2").arg(id, e.text());
        }
    }
    return confirmed;
}

QString levelSchema(int level)
{
    return QStringLiteral("level%1").arg(level);
}

} // namespace bank
