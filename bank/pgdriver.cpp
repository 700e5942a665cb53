// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgdriver.h"

#include "files.h"
#include "libpq.h"
#include "server.h"

#include "toolkit/error.h"

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <memory>
#include <utility>

namespace bank {

namespace {

// the types of PostgreSQL's catalogue (pg_type.oid) the program reads
enum : Oid { kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
             kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700 };

// Used for column descriptions and for typed NULLs, so both agree on a column's type. A type not
// listed here is reported as text, and ServerResult::data() reads it as text too.
QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case kBool: return QMetaType(QMetaType::Bool);
    case kBytea: return QMetaType(QMetaType::QByteArray);
    case kInt8: return QMetaType(QMetaType::LongLong);
    case kInt2:
    case kInt4: return QMetaType(QMetaType::Int);
    case kOid: return QMetaType(QMetaType::UInt);
    case kFloat4:
    case kFloat8:
    case kNumeric: return QMetaType(QMetaType::Double);
    case kDate: return QMetaType(QMetaType::QDate);
    case kTime: return QMetaType(QMetaType::QTime);
    case kTimestamp:
    case kTimestampTz: return QMetaType(QMetaType::QDateTime);
    default: return QMetaType(QMetaType::QString);
    }
}

// Without a processor of its own, libpq prints server notices to stderr.
void dropNotice(void *, const char *) {}

// a value with nothing in it binds as NULL, as Qt's own drivers bind it
bool nullValue(const QVariant &v)
{
    // In Qt 6 a QVariant holding a null QString is not null itself, so the value inside has to be
    // asked as well. A string that is empty but not null is sent as empty text, while an invalid
    // date becomes NULL.
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QDate: return !v.toDate().isValid();
    default: return false;
    }
}

// Values as libpq takes them: text (or bytes), each with the type its
// variant says where that matters (a number stays a number, a string is
// left for the server to type as it types a literal).
struct Values {
    // Owns the data that pointers refers to. Growing the list moves the QByteArray handles but not
    // their buffers, so earlier pointers stay valid. The object must live until libpq has taken
    // the values.
    QList<QByteArray> bytes;
    QList<const char *> pointers;
    QList<Oid> types;
    QList<int> lengths, formats;
    explicit Values(const QVariantList &values)
    {
        bytes.reserve(values.size());
        for (const QVariant &v : values) {
            // Type 0 leaves the server to infer the type from the context. Format 0 is text, 1 is
            // binary.
            Oid type = 0;
            int format = 0;
            QByteArray text;
            const bool null = nullValue(v);
            if (!null) {
                switch (v.typeId()) {
                case QMetaType::Bool: text = v.toBool() ? "t" : "f"; type = kBool; break;
                case QMetaType::Int:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::Char:
                case QMetaType::SChar:
                case QMetaType::UChar: text = QByteArray::number(v.toInt()); type = kInt4; break;
                case QMetaType::UInt:
                case QMetaType::Long:
                case QMetaType::LongLong: text = QByteArray::number(v.toLongLong()); type = kInt8; break;
                case QMetaType::ULong:
                // The upper half of the unsigned 64-bit range does not fit int8:
                // 18446744073709551615 exceeds its maximum of 9223372036854775807. Hence numeric.
                case QMetaType::ULongLong: text = QByteArray::number(v.toULongLong()); type = kNumeric; break;
                case QMetaType::Double:
                // 17 significant digits are enough for a double to come back as exactly the same
                // number.
                case QMetaType::Float: text = QByteArray::number(v.toDouble(), 'g', 17); type = kFloat8; break;
                // Sent as raw bytes, so nothing needs escaping and zero bytes survive. This is the
                // case where libpq relies on the length given below.
                case QMetaType::QByteArray: text = v.toByteArray(); type = kBytea; format = 1; break;
                case QMetaType::QDateTime: text = v.toDateTime().toString(Qt::ISODateWithMs).toUtf8(); break;
                case QMetaType::QDate: text = v.toDate().toString(Qt::ISODate).toUtf8(); break;
                default: text = v.toString().toUtf8(); break;
                }
            }
            bytes << text;
            // A null pointer is how libpq is told NULL. An empty text has a pointer to a
            // zero-length string instead.
            pointers << (null ? nullptr : bytes.last().constData());
            types << type;
            lengths << int(text.size());
            formats << format;
        }
    }
};

// '?' marks outside quotes, identifiers, dollar-quoted bodies and comments as $1, $2, ...
QString numberedMarks(const QString &sql)
{
    // One pass from left to right: each branch finds the end of its construct and copies it whole,
    // so a mark inside is not looked at. "a = ? AND b = '?'" becomes "a = $1 AND b = '?'". A
    // construct that is not closed runs to the end of the text.
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // In E'...' a backslash escapes the next character, so E'\'?' is one string. In a
            // plain string a backslash is an ordinary character and the next quote closes it.
            const bool escapes = c == u'\'' && i > 0 && (sql.at(i - 1) == u'E' || sql.at(i - 1) == u'e');
            qsizetype j = i + 1;
            while (j < size) {
                if (escapes && sql.at(j) == u'\\') {
                    j += 2;
                    continue;
                }
                if (sql.at(j) == c) {
                    // A doubled quote stands for one quote inside the text and does not close it.
                    if (j + 1 < size && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Steps past the closing quote. The bound is needed because an unclosed string, or an
            // escape at the very end, leaves j at or beyond size.
            j = qMin(j + 1, size);
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < size && sql.at(i + 1) == u'-') {
            // Stops before the line break, which the next turn copies as an ordinary character.
            qsizetype j = sql.indexOf(u'\n', i);
            j = j < 0 ? size : j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < size && sql.at(i + 1) == u'*') {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? size : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'$' && (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_'))) {
            // $tag$ ... $tag$ (a $1 already numbered is no tag)
            qsizetype j = i + 1;
            // A tag may be empty, as in $$, but may not begin with a digit. So in "$1" the scan
            // stops at once, no second dollar is found, and the sign is copied as it is.
            while (j < size && (sql.at(j).isLetter() || sql.at(j) == u'_' || (j > i + 1 && sql.at(j).isDigit())))
                ++j;
            if (j < size && sql.at(j) == u'$') {
                // The tag includes both dollars, so a body opened by $fn$ is closed by $fn$ and
                // not by a $$ inside it.
                const QString tag = sql.mid(i, j - i + 1);
                qsizetype end = sql.indexOf(tag, j + 1);
                end = end < 0 ? size : end + tag.size();
                out += QStringView(sql).mid(i, end - i);
                i = end;
            } else {
                out += c;
                ++i;
            }
        } else if (c == u'?') {
            // Numbers follow the order of appearance, which must be the order of the bound values.
            // Each mark takes a value of its own, even where two values are equal.
            out += u'$' + QString::number(++n);
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// a statement that must open or end a transaction itself, or cannot stand in one
bool ownsTransaction(const QString &sql)
{
    // execute() puts no settings in front of these. Joined to another statement they would run
    // inside an implicit transaction, where VACUUM, for one, is refused.
    static const char *const words[] = {"BEGIN", "START", "COMMIT", "END", "ROLLBACK", "ABORT", "SAVEPOINT", "RELEASE",
                                        "PREPARE", "VACUUM", "CREATE DATABASE", "DROP DATABASE", "ALTER SYSTEM",
                                        "CREATE INDEX CONCURRENTLY", "REINDEX", "CLUSTER", "CHECKPOINT"};
    // 32 characters cover the longest phrase, "CREATE INDEX CONCURRENTLY", which has 25. Upper
    // case makes the comparison ignore how the statement was typed.
    const QString head = sql.trimmed().left(32).toUpper();
    for (const char *w : words)
        if (head.startsWith(QLatin1String(w)))
            return true;
    return false;
}

// Holds the answer to one statement. libpq has already brought all its rows into memory, so moving
// between rows just sets an index and needs no server. Both ways of running, reset() and exec(),
// go through run(), which replaces the PGresult this object owns.
class ServerResult : public QSqlResult {
public:
    explicit ServerResult(const ServerDriver *driver) : QSqlResult(driver) {}
    ~ServerResult() override { clearResult(); }

protected:
    QVariant data(int i) override
    {
        if (!m_result || at() < 0 || i < 0 || i >= m_fields)
            return {};
        const Libpq &pq = libpq();
        const Oid type = pq.ftype(m_result, i);
        // A NULL still carries its column's type, so the caller gets a null number or a null text
        // rather than an invalid variant.
        if (pq.getisnull(m_result, at(), i))
            return QVariant(metaTypeOf(type));
        const char *v = pq.getvalue(m_result, at(), i);
        const int length = pq.getlength(m_result, at(), i);
        // Wraps libpq's memory without copying. Each branch below must therefore convert or copy
        // it, since the memory goes when the result is cleared.
        const QByteArray raw = QByteArray::fromRawData(v, length);
        switch (type) {
        case kBool: return QVariant(v[0] == 't');
        case kInt8: return QVariant(raw.toLongLong());
        case kInt2:
        case kInt4: return QVariant(raw.toInt());
        case kOid: return QVariant(raw.toUInt());
        case kFloat4:
        case kFloat8:
        case kNumeric:
            // High precision hands over the server's digits as text, because a long numeric would
            // be rounded in a double. The two integer policies go through a double and cut the
            // fraction: "2.9" gives 2.
            if (numericalPrecisionPolicy() == QSql::HighPrecision)
                return QVariant(QString::fromLatin1(raw));
            if (numericalPrecisionPolicy() == QSql::LowPrecisionInt64)
                return QVariant(qlonglong(raw.toDouble()));
            if (numericalPrecisionPolicy() == QSql::LowPrecisionInt32)
                return QVariant(int(raw.toDouble()));
            return QVariant(raw.toDouble());
        case kDate: return QVariant(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate));
        case kTime: return QVariant(QTime::fromString(QString::fromLatin1(raw), Qt::ISODateWithMs));
        case kTimestamp:
        case kTimestampTz: {
            QString text = QString::fromLatin1(raw);
            // The server puts a space between date and time and may shorten the zone to hours,
            // neither of which Qt's ISO reader is given here. "10:20:30+03" has a sign third from
            // the end and gets ":00", while in "+05:30" and in a time without a zone that
            // character is a colon and nothing is added.
            text.replace(u' ', u'T');
            // "+03" as "+03:00"
            if (text.size() > 3 && (text.at(text.size() - 3) == u'+' || text.at(text.size() - 3) == u'-'))
                text += QStringLiteral(":00");
            return QVariant(QDateTime::fromString(text, Qt::ISODateWithMs));
        }
        case kBytea: {
            size_t n = 0;
            // The decoded buffer belongs to libpq's allocator, so it is copied first and then
            // released with libpq's own function, not with free() or delete.
            unsigned char *bytes = pq.unescapeBytea(reinterpret_cast<const unsigned char *>(v), &n);
            const QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(n));
            libpq().freemem(bytes);
            return QVariant(out);
        }
        default: return QVariant(QString::fromUtf8(raw));
        }
    }
    bool isNull(int i) override
    {
        return !m_result || at() < 0 || i < 0 || i >= m_fields || libpq().getisnull(m_result, at(), i);
    }
    // Without values the text goes out unchanged: a "?" in it is not numbered, and it may hold
    // several statements.
    bool reset(const QString &sql) override { return run(sql, {}); }
    bool fetch(int i) override
    {
        if (!isActive() || !isSelect() || i < 0 || i >= m_rows)
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    // With no rows this asks for row -1, which fetch() refuses.
    bool fetchLast() override { return fetch(m_rows - 1); }
    // -1 tells Qt that the size is unknown or has no meaning. A query that found nothing gives 0.
    int size() override { return isSelect() ? m_rows : -1; }
    int numRowsAffected() override
    {
        if (!m_result)
            return -1;
        bool ok = false;
        // libpq gives an empty text for commands that count no rows, such as CREATE TABLE. The
        // conversion then fails and -1 is returned.
        const int n = QByteArray(libpq().cmdTuples(m_result)).toInt(&ok);
        return ok ? n : -1;
    }
    QSqlRecord record() const override
    {
        QSqlRecord rec;
        if (!m_result)
            return rec;
        const Libpq &pq = libpq();
        for (int i = 0; i < m_fields; ++i)
            rec.append(QSqlField(QString::fromUtf8(pq.fname(m_result, i)), metaTypeOf(pq.ftype(m_result, i))));
        return rec;
    }
    // nothing goes to the server until the statement runs: no statement is prepared by name
    bool prepare(const QString &sql) override
    {
        // Succeeds whatever the text is: a mistake in the SQL shows up when exec() runs it.
        m_prepared = numberedMarks(sql);
        return true;
    }
    // The numbered text is kept, so one prepared query can run again with other values. Each run
    // sends the whole statement.
    bool exec() override { return run(m_prepared, boundValues()); }
    void detachFromResultSet() override { clearResult(); }

private:
    const ServerDriver *serverDriver() const { return static_cast<const ServerDriver *>(driver()); }
    bool run(const QString &sql, const QVariantList &values)
    {
        // The old rows and position go before the new statement is sent, so after a failure the
        // query is inactive and cannot show rows of the previous run.
        clearResult();
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        QSqlError error;
        // A null return means that error is filled in. Otherwise the result now belongs to this
        // object, which frees it in clearResult().
        auto *r = static_cast<PGresult *>(serverDriver()->execute(sql, values, &error));
        if (!r) {
            setLastError(error);
            return false;
        }
        const Libpq &pq = libpq();
        m_result = r;
        // A SELECT that finds nothing still has this status, so it counts as a query with 0 rows.
        // A plain UPDATE does not, and its fields and rows stay at 0.
        const bool rows = pq.resultStatus(r) == PGRES_TUPLES_OK;
        m_rows = rows ? pq.ntuples(r) : 0;
        m_fields = rows ? pq.nfields(r) : 0;
        setSelect(rows);
        setActive(true);
        return true;
    }
    void clearResult()
    {
        if (m_result)
            libpq().clear(m_result);
        // Reset so that a second call, for example from the destructor after a detach, does not
        // free the result twice.
        m_result = nullptr;
        m_rows = m_fields = 0;
    }
    PGresult *m_result = nullptr;
    int m_rows = 0, m_fields = 0;
    QString m_prepared;
};

} // namespace

// Returns the name to open connections with. The lock and the flag make registration happen once,
// whichever thread asks first. Qt takes ownership of the creator object.
QString registerServerDriver()
{
    static QMutex mutex;
    static bool done = false;
    const QMutexLocker lock(&mutex);
    if (!done) {
        QSqlDatabase::registerSqlDriver(QLatin1String(kServerDriver), new QSqlDriverCreator<ServerDriver>);
        done = true;
    }
    return QLatin1String(kServerDriver);
}

ServerDriver::ServerDriver() = default;

ServerDriver::~ServerDriver()
{
    close();
}

// Named placeholders are not reported, so Qt turns ":name" into "?" before prepare() sees it.
// numberedMarks() then gives the server the form it knows.
bool ServerDriver::hasFeature(DriverFeature f) const
{
    switch (f) {
    case Transactions:
    case QuerySize:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
    case LowPrecisionNumbers:
    case BLOB:
        return true;
    default:
        return false;
    }
}

// The connection is described wholly by connOpts, a libpq connection string. The separate
// database, user, password, host and port arguments are ignored. An earlier connection is closed
// first, even if the new one then fails.
bool ServerDriver::open(const QString &, const QString &, const QString &, const QString &, int, const QString &connOpts)
{
    close();
    const Libpq *pq = nullptr;
    try {
        // The first call may load the library and throw. Qt expects a false return with the last
        // error set, so the exception ends here.
        pq = &libpq();
    } catch (const toolkit::Error &e) {
        setLastError(QSqlError(e.text(), e.text(), QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    // the values go as UTF-8 whatever encoding a login set for itself
    const QByteArray conninfo = (connOpts + QStringLiteral(" client_encoding='UTF8'")).toUtf8();
    // Blocks until connected or refused. libpq takes the last of repeated keywords, so the
    // encoding appended above wins over one in connOpts. A failed attempt also returns a
    // connection object, which holds the message and must be finished; null means there was no
    // memory for one.
    PGconn *c = pq->connectdb(conninfo.constData());
    if (!c || pq->status(c) != CONNECTION_OK) {
        // Read before finish(), which frees the message along with the connection.
        const QString text = c ? hideSecrets(decodeServerText(pq->errorMessage(c)).trimmed()) : QStringLiteral("нет памяти");
        if (c)
            pq->finish(c);
        setLastError(QSqlError(text, text, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    pq->setNoticeProcessor(c, dropNotice, nullptr);
    m_connection = c;
    setOpen(true);
    setOpenError(false);
    return true;
}

void ServerDriver::close()
{
    if (m_connection)
        libpq().finish(static_cast<PGconn *>(m_connection));
    m_connection = nullptr;
    // A transaction announced but not started must not carry over to the next connection, where
    // its BEGIN would go out with an unrelated statement.
    m_pendingBegin = false;
    if (isOpen())
        setOpen(false);
}

QSqlResult *ServerDriver::createResult() const
{
    return new ServerResult(this);
}

QVariant ServerDriver::handle() const
{
    return QVariant::fromValue(m_connection);
}

// One SELECT that sets the search path, if a schema is given, and both time limits. The last
// argument of set_config, true, limits them to the current transaction, so they must travel with
// each new one and vanish at its end. Quotes in the schema name are doubled, o'k becoming o''k, to
// keep it inside its literal.
QString ServerDriver::settingsLiteral() const
{
    QString schema = m_schema;
    schema.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("SELECT %1set_config('lock_timeout', '%2s', true), set_config('statement_timeout', '%3s', true)")
        .arg(schema.isEmpty() ? QString() : QStringLiteral("set_config('search_path', '%1', true), ").arg(schema))
        .arg(kLockSeconds)
        .arg(kStatementSeconds);
}

// Takes the code and message from the result when there is one, else from the connection. It does
// not free the result, so the caller must do that afterwards, once the texts have been copied.
QSqlError ServerDriver::errorOf(void *result, const QString &what, int type) const
{
    const Libpq &pq = libpq();
    auto *r = static_cast<PGresult *>(result);
    auto *c = static_cast<PGconn *>(m_connection);
    const char *state = r ? pq.resultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char *primary = r ? pq.resultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString code = state ? QString::fromLatin1(state) : QString();
    // A broken connection brings no SQLSTATE from the server. 08006, the standard code for a
    // connection failure, lets callers tell this case by its code too.
    if (code.isEmpty() && (!c || pq.status(c) != CONNECTION_OK))
        code = QStringLiteral("08006");
    QString text = primary ? decodeServerText(primary) : (c ? decodeServerText(pq.errorMessage(c)).trimmed() : QString());
    if (text.isEmpty())
        text = QStringLiteral("no connection to the server");
    return QSqlError(what, text, QSqlError::ErrorType(type), code);
}

// Runs a statement by one of three routes: without values as simple text, with values inside an
// open transaction as a single parameterised call, and with values otherwise as a pipeline. Each
// costs one round trip. Success returns a PGresult that the caller must clear; failure returns
// null with *error filled in.
void *ServerDriver::execute(const QString &sql, const QVariantList &values, QSqlError *error) const
{
    const Libpq &pq = libpq();
    auto *c = static_cast<PGconn *>(m_connection);
    if (!c) {
        *error = QSqlError(QStringLiteral("no connection"), QStringLiteral("no connection to the server"), QSqlError::ConnectionError,
                           QStringLiteral("08003"));
        return nullptr;
    }
    // a transaction begun: BEGIN and its settings go first; outside one, the settings
    const bool pending = m_pendingBegin;
    // Cleared before anything is sent, so BEGIN goes out once. If this statement fails,
    // rollbackTransaction() no longer finds the flag and sends a real ROLLBACK, which the
    // transaction opened here needs.
    m_pendingBegin = false;
    // Inside an open transaction the settings are already in force. Outside one they have to share
    // the statement's implicit transaction, unless the statement manages transactions itself.
    const bool idle = !pending && pq.transactionStatus(c) == PQTRANS_IDLE && !ownsTransaction(sql);
    const QString begin = QStringLiteral("BEGIN READ WRITE");
    auto ok = [&pq](PGresult *r) {
        // A null result, as when memory runs out or the command could not be sent, counts as a
        // failure.
        const ExecStatusType s = r ? pq.resultStatus(r) : PGRES_FATAL_ERROR;
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    };
    auto fail = [&](PGresult *r) -> void * {
        *error = errorOf(r, QStringLiteral("statement failed"), QSqlError::StatementError);
        if (r)
            pq.clear(r);
        return nullptr;
    };
    if (values.isEmpty()) {
        // a statement without values: the simple protocol (it may hold several)
        const QString prefix = pending ? begin + QStringLiteral("; ") + settingsLiteral() + QStringLiteral("; ")
                             : idle    ? settingsLiteral() + QStringLiteral("; ")
                                       : QString();
        // The server runs the whole text as one request, and PQexec returns the last result, so
        // those of BEGIN and the settings need no clearing here. An error stops the rest and is
        // what comes back.
        const QByteArray text = (prefix + sql).toUtf8();
        ++m_roundTrips;
        PGresult *r = pq.exec(c, text.constData());
        return ok(r) ? r : fail(r);
    }
    const QByteArray statement = sql.toUtf8();
    const Values v(values);
    const int n = int(v.pointers.size());
    // The settings are either in force already or must stay away from this statement, so it can go
    // alone.
    if (!idle && !pending) {
        ++m_roundTrips;
        PGresult *r = pq.execParams(c, statement.constData(), n, v.types.constData(), v.pointers.constData(), v.lengths.constData(),
                                    v.formats.constData(), 0);
        return ok(r) ? r : fail(r);
    }
    // BEGIN (when begun), the settings and the statement in one pipeline: one
    // round trip; without BEGIN one implicit transaction
    QList<QByteArray> before;
    // BEGIN has to come first: settings made before it would not belong to the transaction it
    // opens.
    if (pending)
        before << begin.toUtf8();
    before << settingsLiteral().toUtf8();
    // Refused when the connection is not idle. Nothing has been queued then, so there is nothing
    // to read back.
    if (!pq.enterPipelineMode(c))
        return fail(nullptr);
    ++m_roundTrips;
    bool sent = true;
    // Once one call is refused, && keeps the following ones from being queued.
    for (const QByteArray &b : before)
        sent = sent && pq.sendQueryParams(c, b.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    // The sync sends what is queued and marks the end of the batch. Without a BEGIN it also closes
    // the implicit transaction, committing it if no statement failed.
    sent = sent
        && pq.sendQueryParams(c, statement.constData(), n, v.types.constData(), v.pointers.constData(), v.lengths.constData(),
                              v.formats.constData(), 0)
        && pq.pipelineSync(c);
    QList<PGresult *> results;
    if (sent) {
        // each statement's result, then the end of its results (null), then the sync
        for (qsizetype k = 0; k <= before.size(); ++k) {
            PGresult *mine = nullptr;
            // Normally ends at the null after the statement's result. The count limits the reads
            // if the connection breaks and that null does not come.
            for (int guard = 0; guard < 8; ++guard) {
                PGresult *r = pq.getResult(c);
                if (!r)
                    break;
                if (!mine)
                    mine = r;
                else
                    pq.clear(r);
            }
            results << mine;
        }
        // The sync has a result of its own, which must be read as well: libpq refuses to leave
        // pipeline mode while results are waiting.
        for (int guard = 0; guard < 8; ++guard) {
            PGresult *r = pq.getResult(c);
            if (!r)
                break;
            const bool synced = pq.resultStatus(r) == PGRES_PIPELINE_SYNC;
            pq.clear(r);
            if (synced)
                break;
        }
    }
    pq.exitPipelineMode(c);
    // the first that failed says why
    PGresult *failed = nullptr;
    // If sending failed there are no results, failed stays null, and fail() takes its message from
    // the connection.
    bool failure = !sent;
    for (PGresult *r : results)
        if (!failure && !ok(r)) {
            // Statements after the first failure are merely reported as aborted, so their results
            // would not tell the cause.
            failure = true;
            failed = r;
        }
    // Each result is freed exactly once. On success BEGIN and the settings are cleared here and
    // the last result goes to the caller. On failure all are cleared here except the failed one,
    // which fail() reads and then clears.
    for (PGresult *r : results)
        if (r && r != failed && (failure || r != results.last()))
            pq.clear(r);
    if (failure)
        return fail(failed);
    return results.last();
}

// Sends the text as it is, without a pending BEGIN or the settings, which is what ending a
// transaction needs. The error goes to the driver's lastError(), where Qt looks after a failed
// commit or rollback.
bool ServerDriver::simple(const QString &sql, const QString &what)
{
    if (!m_connection) {
        setLastError(QSqlError(what, QStringLiteral("no connection to the server"), QSqlError::ConnectionError, QStringLiteral("08003")));
        return false;
    }
    const Libpq &pq = libpq();
    const QByteArray text = sql.toUtf8();
    ++m_roundTrips;
    PGresult *r = pq.exec(static_cast<PGconn *>(m_connection), text.constData());
    const ExecStatusType s = r ? pq.resultStatus(r) : PGRES_FATAL_ERROR;
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        setLastError(errorOf(r, what, QSqlError::TransactionError));
        if (r)
            pq.clear(r);
        return false;
    }
    pq.clear(r);
    return true;
}

// BEGIN goes with the transaction's first statement and its settings, in one round trip
bool ServerDriver::beginTransaction()
{
    if (!m_connection) {
        setLastError(QSqlError(QStringLiteral("BEGIN failed"), QStringLiteral("no connection to the server"), QSqlError::ConnectionError,
                               QStringLiteral("08003")));
        return false;
    }
    // Nothing is sent yet, so true does not mean that the server answered. A lost connection shows
    // up with the first statement.
    m_pendingBegin = true;
    return true;
}

// a transaction with no statement sent has nothing to end
bool ServerDriver::commitTransaction()
{
    // Reads and clears the flag in one step. If it was still set, no BEGIN has reached the server,
    // and a COMMIT would find no transaction there.
    if (std::exchange(m_pendingBegin, false))
        return true;
    return simple(QStringLiteral("COMMIT"), QStringLiteral("COMMIT failed"));
}

bool ServerDriver::rollbackTransaction()
{
    // Same shortcut as in commitTransaction(). Once a first statement has been sent, even one that
    // failed, the flag is gone and ROLLBACK goes to the server.
    if (std::exchange(m_pendingBegin, false))
        return true;
    return simple(QStringLiteral("ROLLBACK"), QStringLiteral("ROLLBACK failed"));
}

QStringList ServerDriver::tables(QSql::TableType type) const
{
    QStringList out;
    // Asking for system tables alone gives an empty list without a query.
    if (!(type & (QSql::Tables | QSql::Views)))
        return out;
    QSqlError error;
    // The letters are PostgreSQL's relkind codes, r for an ordinary table and v for a view. Asking
    // for both gives "rv", and strpos in the query keeps the relations whose letter occurs in it.
    const QString kinds = QStringLiteral("%1%2").arg(type & QSql::Tables ? "r" : "", type & QSql::Views ? "v" : "");
    // current_schema() follows the search path. Outside a transaction execute() sends the settings
    // along with this query, so the configured schema is the one listed.
    auto *r = static_cast<PGresult *>(execute(QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n"
                                                             " ON n.oid = c.relnamespace WHERE n.nspname = current_schema()"
                                                             " AND strpos($1, c.relkind::text) > 0 ORDER BY 1"),
                                              {kinds}, &error));
    if (!r)
        return out;
    const Libpq &pq = libpq();
    for (int i = 0, n = pq.ntuples(r); i < n; ++i)
        out << QString::fromUtf8(pq.getvalue(r, i, 0));
    pq.clear(r);
    return out;
}

// An unknown table gives an empty record, not an error, because to_regclass returns NULL and no
// row matches. The conditions leave out system columns, whose numbers are not positive, and
// dropped columns, which stay in the catalogue. Sorting by attnum keeps the table's own column
// order.
QSqlRecord ServerDriver::record(const QString &tableName) const
{
    QSqlRecord rec;
    QSqlError error;
    auto *r = static_cast<PGresult *>(execute(QStringLiteral("SELECT attname, atttypid FROM pg_catalog.pg_attribute"
                                                             " WHERE attrelid = to_regclass($1) AND attnum > 0 AND NOT attisdropped"
                                                             " ORDER BY attnum"),
                                              {tableName}, &error));
    if (!r)
        return rec;
    const Libpq &pq = libpq();
    // The type comes as the decimal text of its oid, so 23 becomes kInt4 and the field an Int.
    for (int i = 0, n = pq.ntuples(r); i < n; ++i)
        rec.append(QSqlField(QString::fromUtf8(pq.getvalue(r, i, 0)), metaTypeOf(Oid(QByteArray(pq.getvalue(r, i, 1)).toUInt()))));
    pq.clear(r);
    return rec;
}

QString ServerDriver::escapeIdentifier(const QString &identifier, IdentifierType) const
{
    // A name already in quotes is returned unchanged, so escaping twice does no harm. Otherwise
    // inner quotes are doubled: a"b becomes "a""b". Quoting also makes the server keep upper and
    // lower case as written.
    if (identifier.size() >= 2 && identifier.startsWith(QLatin1Char('"')) && identifier.endsWith(QLatin1Char('"')))
        return identifier;
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace bank
