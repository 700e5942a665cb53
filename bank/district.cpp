// SPDX-License-Identifier: GPL-3.0-or-later
// A district of schools: joining, leaving and the state of its subscriptions.
#include "district.h"

#include "districtsql.h"
#include "server.h"
#include "serverbank.h"
#include "questions.h"
#include "store.h"

#include "toolkit/error.h"

#include <QThread>
#include <functional>
#include <memory>

namespace bank {

using toolkit::Error;

namespace {

// a server that does not answer: nothing was changed
std::unique_ptr<ServerSession> reach(const QString &connection, const QString &what)
{
    // Setting client_min_messages stands inside the try as well, so a server that accepts the
    // connection but fails its first statement is reported in the same words. The last argument,
    // false, makes the setting hold for the whole session and not just one transaction.
    try {
        auto s = std::make_unique<ServerSession>(connection);
        s->run(QStringLiteral("SELECT set_config('client_min_messages', 'warning', false)"));
        return s;
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1 не отвечает, ничего не изменено: %2").arg(what, e.text()));
    }
}

// The first value of the first row. No row at all gives an empty string too, so a caller cannot
// tell a missing row from an empty value.
QString one(ServerSession &s, const QString &sql, const QStringList &values = {})
{
    const QList<QStringList> rows = s.run(sql, values);
    return rows.isEmpty() || rows.front().isEmpty() ? QString() : rows.front().front();
}

// Looks at the number of rows and never at their values, which is why the queries passed here can
// have an empty column list: PostgreSQL still returns one row per match for a bare SELECT FROM.
bool exists(ServerSession &s, const QString &sql, const QStringList &values = {})
{
    return !s.run(sql, values).isEmpty();
}

const char *const kSlotSql = "SELECT FROM pg_catalog.pg_replication_slots WHERE slot_name = $1";
// pg_subscription is one catalog for the whole server, so without the join a subscription of the
// same name in another database would count as ours.
const char *const kSubscriptionSql = "SELECT FROM pg_catalog.pg_subscription s JOIN pg_catalog.pg_database d ON d.oid = s.subdbid"
                                     " WHERE s.subname = $1 AND d.datname = current_database()";
const char *const kPublicationSql = "SELECT FROM pg_catalog.pg_publication WHERE pubname = $1";
const char *const kDatabaseSql = "SELECT FROM pg_catalog.pg_database WHERE datname = $1";

// what logical replication needs of a server, refused in the technician's words
void checkServer(ServerSession &s, const QString &what, const QString &role, int slotsNeeded)
{
    const QString wal = one(s, QStringLiteral("SELECT current_setting('wal_level')"));
    if (wal != QLatin1String("logical"))
        throw Error(QStringLiteral("На %1 wal_level = %2, а для района нужен logical: впишите wal_level = logical в postgresql.conf "
                                   "и перезапустите сервер. Ничего не изменено")
                        .arg(what, wal));
    if (!exists(s, QStringLiteral("SELECT FROM pg_catalog.pg_namespace WHERE nspname = 'results'")))
        throw Error(QStringLiteral("На %1 нет банка программы (схемы results): его создаёт команда «myslebor-bank init-server». "
                                   "Ничего не изменено").arg(what));
    // A superuser passes as having the replication right even without the attribute. Booleans come
    // back as text, so "t" is what the checks below compare with.
    const QList<QStringList> r = s.run(QStringLiteral("SELECT rolcanlogin, rolreplication OR rolsuper FROM pg_catalog.pg_roles WHERE rolname = $1"),
                                       {role});
    if (r.isEmpty())
        throw Error(QStringLiteral("На %1 нет роли %2, через которую идёт репликация: CREATE ROLE %2 LOGIN REPLICATION "
                                   "(её пароль — в ~/.pgpass учётной записи postgres на другом сервере). Ничего не изменено")
                        .arg(what, role));
    if (r.front().value(0) != QLatin1String("t") || r.front().value(1) != QLatin1String("t"))
        throw Error(QStringLiteral("На %1 роль %2 должна иметь права LOGIN и REPLICATION: ALTER ROLE %2 LOGIN REPLICATION. Ничего не изменено")
                        .arg(what, role));
    // Slots are counted over the whole server, those of other databases included: with a maximum
    // of 10 and 10 taken the result is 0, and a need of 1 is refused. An unreadable number becomes
    // 0 and is refused too.
    const int freeSlots = one(s, QStringLiteral("SELECT current_setting('max_replication_slots')::int - count(*) FROM pg_catalog.pg_replication_slots")).toInt();
    if (freeSlots < slotsNeeded)
        throw Error(QStringLiteral("На %1 нет свободного слота репликации (max_replication_slots): увеличьте его в postgresql.conf "
                                   "и перезапустите сервер. Ничего не изменено").arg(what));
}

// the column names of a results table
QStringList columns(ServerSession &s, const QString &table)
{
    QStringList out;
    // The condition attnum > 0 leaves out the system columns, and attisdropped the dropped ones,
    // which stay in the catalog. A table that does not exist raises an error at the regclass cast
    // instead of giving an empty list.
    for (const QStringList &r : s.run(QStringLiteral("SELECT attname FROM pg_catalog.pg_attribute WHERE attrelid = $1::regclass"
                                                     " AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                                      {table}))
        out << r.value(0);
    return out;
}

// CREATE SUBSCRIPTION with the other server's connection and the slot made
// beforehand, so that it may stand in a transaction; the connection string
// quoted by the server itself
void subscribe(ServerSession &s, const QString &name, const QString &link, const char *publication, const QString &slot)
{
    const QString sql = one(s, QStringLiteral("SELECT format('CREATE SUBSCRIPTION %I CONNECTION %L PUBLICATION %I"
                                              " WITH (create_slot = false, slot_name = %L, copy_data = true)', $1::text, $2::text, $3::text, $4::text)"),
                            {name, link, QLatin1String(publication), slot});
    s.run(sql);
}

// a subscription gone, its slot on the other server with it when that server answers
void unsubscribe(ServerSession &s, const QString &name)
{
    // Nothing to do is no error, so this can be repeated after a partial run. Call it outside a
    // transaction: PostgreSQL refuses to drop a subscription that still has its slot inside one.
    if (!exists(s, QLatin1String(kSubscriptionSql), {name}))
        return;
    const QString quotedName = one(s, QStringLiteral("SELECT quote_ident($1)"), {name});
    try {
        // With a slot attached, the server connects to the publisher to remove the slot there, so
        // this fails when the publisher is away.
        s.run(QStringLiteral("DROP SUBSCRIPTION %1").arg(quotedName));
    } catch (const Error &) {
        // the other server away: the subscription goes without its slot, which the caller drops there
        s.run(QStringLiteral("ALTER SUBSCRIPTION %1 DISABLE").arg(quotedName));
        // PostgreSQL lets go of the slot name only on a disabled subscription, hence the DISABLE
        // before it. With no slot name left, the DROP that follows has no need of the other
        // server.
        s.run(QStringLiteral("ALTER SUBSCRIPTION %1 SET (slot_name = NONE)").arg(quotedName));
        s.run(QStringLiteral("DROP SUBSCRIPTION %1").arg(quotedName));
    }
}

// a slot dropped once no sender holds it (a worker just stopped lets it go within seconds)
void dropSlot(ServerSession &s, const QString &slot)
{
    // The slot is looked up before each attempt, so one that is missing or has gone meanwhile ends
    // the loop quietly.
    for (int attempt = 0; exists(s, QLatin1String(kSlotSql), {slot}); ++attempt) {
        try {
            s.run(QStringLiteral("SELECT pg_catalog.pg_drop_replication_slot($1)"), {slot});
            return;
        } catch (const Error &) {
            // Fifty pauses of 100 ms give a sender about 5 seconds to let go; the failure after
            // the last pause goes to the caller.
            if (attempt >= 50)
                throw;
            QThread::msleep(100);
        }
    }
}

// the link's text checked: no password in it, libpq can read it
QString checkedLink(const QString &link, const QString &what)
{
    try {
        // Called for its error alone; the result is dropped and the link goes on as it was given.
        conninfoForServer(link);
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1: %2. Ничего не изменено").arg(what, e.text()));
    }
    return link;
}

// the administrator's connection to another database of the same server
QString otherDatabase(const QString &connection, const char *database)
{
    // The dbname stands at the end because libpq takes the last value of a keyword given twice.
    return conninfoForServer(connection) + QStringLiteral(" dbname='%1'").arg(QLatin1String(database));
}

} // namespace

QString linkFor(const QString &admin, const QString &role)
{
    // Keeps the administrator's words about the server but changes who logs in: a description
    // "host=h port=5432 user=admin" with the role "repl" becomes "host=h port=5432 user=repl
    // connect_timeout=10". The timeout keeps a server that is away from holding up the other for
    // long.
    QStringList parts;
    for (const QString &part : describeServer(admin).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!part.startsWith(QLatin1String("user=")))
            parts << part;
    parts << QStringLiteral("user=%1").arg(role) << QStringLiteral("connect_timeout=10");
    return parts.join(QLatin1Char(' '));
}

QStringList joinDistrict(const DistrictJoin &join)
{
    // Both names are checked before either server is contacted, since they go into the names and
    // statements built below.
    if (!validDistrictName(join.code))
        throw Error(QStringLiteral("Код школы — строчные латинские буквы, цифры и «_», первая буква, до 31 знака, а не «%1»").arg(join.code));
    if (!validDistrictName(join.role))
        throw Error(QStringLiteral("Имя роли репликации — строчные латинские буквы, цифры и «_», а не «%1»").arg(join.role));
    // This link is used by the district to reach the school, and the next one by the school to
    // reach the district. A link given explicitly wins over the one derived from the
    // administrator's connection.
    const QString schoolLink = checkedLink(join.schoolLink.isEmpty() ? linkFor(join.school, join.role) : join.schoolLink,
                                           QStringLiteral("Подключение района к школе"));
    const QString districtLink = checkedLink(join.districtLink.isEmpty() ? linkFor(join.district, join.role) : join.districtLink,
                                             QStringLiteral("Подключение школы к району"));
    // Both sessions are opened before the first change, so a server that is away stops the joining
    // while there is still nothing to undo.
    auto school = reach(join.school, QStringLiteral("Сервер школы %1").arg(describeServer(join.school)));
    auto district = reach(join.district, QStringLiteral("Сервер района %1").arg(describeServer(join.district)));
    const QString atSchool = QStringLiteral("сервере школы %1").arg(school->server());
    const QString atDistrict = QStringLiteral("сервере района %1").arg(district->server());
    const QString subscription = schoolSubscription(join.code);

    // where the school stands now
    const QString knownAs = one(*school, QLatin1String(kSchoolCodeSql)).remove(QLatin1Char('\'')).section(QLatin1Char(':'), 0, 0);
    // Five traces of a membership. Results flow from a publication and slot at the school to a
    // subscription at the district; questions flow the other way, from a slot at the district into
    // a separate database at the school.
    const bool published = exists(*school, QLatin1String(kPublicationSql), {QLatin1String(kResultsPublication)});
    const bool slotThere = exists(*school, QLatin1String(kSlotSql), {subscription});
    const bool copyThere = exists(*school, QLatin1String(kDatabaseSql), {QLatin1String(kDistrictDatabase)});
    const bool subscribed = exists(*district, QLatin1String(kSubscriptionSql), {subscription});
    const bool questionsSlotThere = exists(*district, QLatin1String(kSlotSql), {questionsSlot(join.code)});
    // An empty code means the results were never marked. The same code is let through, because
    // leaving a district keeps the mark and the school may come back.
    if (!knownAs.isEmpty() && knownAs != join.code)
        throw Error(QStringLiteral("Результаты на %1 уже помечены кодом школы «%2», а не «%3»: школа вступает в район под своим "
                                   "прежним кодом. Ничего не изменено").arg(atSchool, knownAs, join.code));
    if (published && subscribed && slotThere && copyThere && questionsSlotThere)
        return {QStringLiteral("Школа %1 уже в районе (%2): ничего не изменено").arg(join.code, district->server())};
    // This case must come before the check of leftovers at the school: a subscription under this
    // code while this school publishes nothing is taken to belong to another school.
    if (subscribed && !published)
        throw Error(QStringLiteral("На %1 код «%2» уже занят другой школой (подписка %3). Ничего не изменено")
                        .arg(atDistrict, join.code, subscription));
    if (published || slotThere || copyThere)
        throw Error(QStringLiteral("Школа на %1 уже в районе (%2) или вступила не до конца: сначала «myslebor-bank district-leave» "
                                   "на тот район. Ничего не изменено")
                        .arg(atSchool, published ? QStringLiteral("публикация %1").arg(QLatin1String(kResultsPublication))
                                       : slotThere ? QStringLiteral("слот %1").arg(subscription)
                                                   : QStringLiteral("база %1").arg(QLatin1String(kDistrictDatabase))));
    if (subscribed || questionsSlotThere)
        throw Error(QStringLiteral("На %1 от школы «%2» остались подписка или слот: «myslebor-bank district-leave» их уберёт. "
                                   "Ничего не изменено").arg(atDistrict, join.code));
    // One slot is needed on each side: the school's for its results, the district's for its
    // questions.
    checkServer(*school, atSchool, join.role, 1);
    checkServer(*district, atDistrict, join.role, 1);
    if (!exists(*district, QStringLiteral("SELECT FROM pg_catalog.pg_namespace WHERE nspname = 'level1'")))
        throw Error(QStringLiteral("На %1 нет банка вопросов: его создаёт команда «myslebor-bank init-server». Ничего не изменено").arg(atDistrict));
    // every column the school sends must be there at the district
    for (const QString &table : {QStringLiteral("results.games"), QStringLiteral("results.answers")}) {
        // A subscriber must have every column the publisher sends, while extra ones do no harm, so
        // the comparison goes one way. If the school has a and b and the district just a, joining
        // is refused at b. The column "school" counts as present, since the steps below rely on it
        // in both tables.
        const QStringList there = columns(*district, table) << QStringLiteral("school");
        for (const QString &c : columns(*school, table))
            if (!there.contains(c))
                throw Error(QStringLiteral("В таблице %1 на %2 нет столбца %3, который есть у школы: обновите сервер района "
                                           "(«myslebor-bank upgrade-server»). Ничего не изменено").arg(table, atDistrict, c));
    }
    // each school's questions come through a sender of the district's own
    if (one(*district, QStringLiteral("SELECT current_setting('max_wal_senders')::int - count(*) FROM pg_catalog.pg_stat_replication")).toInt() < 1)
        throw Error(QStringLiteral("На %1 заняты все отправители WAL (max_wal_senders): увеличьте его в postgresql.conf и перезапустите "
                                   "сервер. Ничего не изменено").arg(atDistrict));
    // PostgreSQL takes a subscription beyond its workers, but never starts it
    const int workers = one(*district, QStringLiteral("SELECT current_setting('max_logical_replication_workers')::int")).toInt();
    // Counted before this school's own subscription is made, hence the + 1 in the warning at the
    // end. The count covers all databases of the server, as the limit on workers does.
    const int subscriptions = one(*district, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_subscription")).toInt();
    // Roles belong to the whole server, so the answer found in this session also holds for the
    // database created later.
    const bool pupils = exists(*school, QStringLiteral("SELECT FROM pg_catalog.pg_roles WHERE rolname = 'myslebor_pupils'"));

    // the steps, each undone in turn when a later one fails
    QStringList done;
    // Each step adds its reversal right after it succeeds, and a failure runs them from last to
    // first. The lambdas hold references to this function's locals, so they must not outlive it.
    std::vector<std::function<void()>> undo;
    std::unique_ptr<ServerSession> copy;
    ServerSession *open = nullptr; // the session whose transaction is open
    try {
        open = school.get();
        school->begin();
        for (const QString &sql : schoolResultsSql(join.code, join.role))
            school->run(sql);
        school->commit();
        open = nullptr;
        // The columns are dropped only if the results had no code before this call; otherwise they
        // come from an earlier membership and stay.
        undo.push_back([&] {
            school->run(QStringLiteral("DROP PUBLICATION IF EXISTS %1").arg(QLatin1String(kResultsPublication)));
            if (knownAs.isEmpty())
{
                school->run(QStringLiteral("ALTER TABLE results.games DROP COLUMN IF EXISTS school"));
                school->run(QStringLiteral("ALTER TABLE results.answers DROP COLUMN IF EXISTS school"));
            }
        });
        done << QStringLiteral("На %1 результаты помечены кодом %2 и опубликованы (%3)").arg(atSchool, join.code, QLatin1String(kResultsPublication));

        // Made after the commit above, because PostgreSQL refuses to create a logical slot in a
        // transaction that has written, and because the publication must exist before the changes
        // the slot will decode. From here on the slot makes the school keep its WAL until it is
        // read or dropped.
        school->run(QStringLiteral("SELECT pg_catalog.pg_create_logical_replication_slot($1, 'pgoutput')"), {subscription});
        undo.push_back([&] { dropSlot(*school, subscription); });

        open = district.get();
        district->begin();
        for (const QString &sql : districtResultsSql() + districtQuestionsSql(join.role))
            district->run(sql);
        // a school joining again sends all it holds: what the district kept of it goes first, so that nothing is doubled
        const QString kept = one(*district, QStringLiteral("SELECT count(*) FROM results.games WHERE school = $1"), {join.code});
        // The deletions share a transaction with the new subscription: if that fails, the rollback
        // brings the old games back. With 120 games kept, all 120 go and the initial copy sends
        // the school's games anew.
        if (kept.toLongLong() > 0) {
            district->run(QStringLiteral("DELETE FROM results.answers WHERE school = $1"), {join.code});
            district->run(QStringLiteral("DELETE FROM results.games WHERE school = $1"), {join.code});
            done << QStringLiteral("Игры школы, которые район получил раньше (%1), заменяются тем, что хранит школа").arg(kept);
        }
        // The subscription at the district and the slot at the school have the same name.
        subscribe(*district, subscription, schoolLink, kResultsPublication, subscription);
        district->commit();
        open = nullptr;
        // Runs before the reversal that drops the school's slot. When the school answers, the slot
        // goes together with the subscription and the later step finds nothing to do.
        undo.push_back([&] { unsubscribe(*district, subscription); });
        done << QStringLiteral("На %1 подписка %2 на результаты школы").arg(atDistrict, subscription);

        // PostgreSQL does not allow CREATE DATABASE inside a transaction, so it stands alone with
        // a reversal of its own.
        school->run(QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(kDistrictDatabase)));
        undo.push_back([&] {
            // Our own session to the database is closed first; FORCE ends those of others, which
            // would otherwise block the drop.
            copy.reset();
            school->run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(kDistrictDatabase)));
        });
        // Logical replication carries rows, not table definitions, so the bank must be set up here
        // before the subscription starts copying into it.
        initServer(otherDatabase(join.school, kDistrictDatabase));
        copy = reach(otherDatabase(join.school, kDistrictDatabase), QStringLiteral("База %1 на %2").arg(QLatin1String(kDistrictDatabase), atSchool));

        district->run(QStringLiteral("SELECT pg_catalog.pg_create_logical_replication_slot($1, 'pgoutput')"), {questionsSlot(join.code)});
        undo.push_back([&] { dropSlot(*district, questionsSlot(join.code)); });

        open = copy.get();
        copy->begin();
        for (const QString &sql : readOnlyQuestionsSql(pupils))
            copy->run(sql);
        subscribe(*copy, QLatin1String(kQuestionsSubscription), districtLink, kQuestionsPublication, questionsSlot(join.code));
        // The last change on either server. No statement follows that could fail, so this
        // transaction has no reversal.
        copy->commit();
        open = nullptr;
        done << QStringLiteral("На %1 вопросы района приходят в базу %2 (подписка %3), ученики и учителя их только читают")
                    .arg(atSchool, QLatin1String(kDistrictDatabase), QLatin1String(kQuestionsSubscription));
    } catch (const Error &e) {
        // The open transaction is ended first: the reversals use the same sessions, and PostgreSQL
        // refuses further statements in a failed transaction.
        if (open)
            open->rollback();
        QStringList left;
        for (auto step = undo.rbegin(); step != undo.rend(); ++step) {
            // Each reversal has its own try, so one that fails does not keep the others from
            // running; its text is collected for the message.
            try {
                (*step)();
            } catch (const Error &u) {
                left << u.text();
            }
        }
        if (!left.isEmpty())
            throw Error(QStringLiteral("Школа не вступила в район: %1. Отменить сделанное до конца не удалось (%2): "
                                       "«myslebor-bank district-leave» уберёт остальное")
                            .arg(e.text(), left.join(QStringLiteral("; "))));
        throw Error(QStringLiteral("Школа не вступила в район, сделанное отменено: %1").arg(e.text()));
    }
    done << QStringLiteral("Школа %1 в районе").arg(join.code);
    // With 4 workers and 4 subscriptions counted earlier there are now 5, and the warning appears.
    // The joining itself stands.
    if (subscriptions + 1 > workers)
        done << QStringLiteral("Внимание: на %1 max_logical_replication_workers = %2, а подписок на школы теперь %3: лишние не работают, "
                               "пока его не увеличат (и max_worker_processes) и не перезапустят сервер")
                    .arg(atDistrict).arg(workers).arg(subscriptions + 1);
    return done;
}

QStringList leaveDistrict(const QString &code, const QString &schoolConnection, const QString &districtConnection)
{
    if (!validDistrictName(code))
        throw Error(QStringLiteral("Код школы — строчные латинские буквы, цифры и «_», первая буква, до 31 знака, а не «%1»").arg(code));
    auto school = reach(schoolConnection, QStringLiteral("Сервер школы %1").arg(describeServer(schoolConnection)));
    auto district = reach(districtConnection, QStringLiteral("Сервер района %1").arg(describeServer(districtConnection)));
    const QString subscription = schoolSubscription(code);
    // Reduces the text found to the bare code: quotes are removed and what follows the first colon
    // is cut, so 's5'::text becomes s5.
    const QString knownAs = one(*school, QLatin1String(kSchoolCodeSql)).remove(QLatin1Char('\'')).section(QLatin1Char(':'), 0, 0);
    // A school without a mark goes on, so that the remains of a joining that stopped halfway can
    // be cleared as well.
    if (!knownAs.isEmpty() && knownAs != code)
        throw Error(QStringLiteral("Результаты на сервере школы %1 помечены кодом «%2», а не «%3». Ничего не изменено")
                        .arg(school->server(), knownAs, code));
    const bool copyThere = exists(*school, QLatin1String(kDatabaseSql), {QLatin1String(kDistrictDatabase)});
    // One trace on either server is enough to go on; each step below copes with a part that is
    // already gone.
    const bool any = copyThere || exists(*school, QLatin1String(kPublicationSql), {QLatin1String(kResultsPublication)})
                  || exists(*school, QLatin1String(kSlotSql), {subscription})
                  || exists(*district, QLatin1String(kSubscriptionSql), {subscription})
                  || exists(*district, QLatin1String(kSlotSql), {questionsSlot(code)});
    if (!any)
        return {QStringLiteral("Школы %1 в районе нет: ничего не изменено").arg(code)};
    QStringList done;
    if (copyThere) {
        {
            // The inner block closes this session before the database is dropped. The subscription
            // has to go first, since PostgreSQL refuses to drop a database that still has one,
            // even with FORCE.
            auto copy = reach(otherDatabase(schoolConnection, kDistrictDatabase), QStringLiteral("База %1 на сервере школы").arg(QLatin1String(kDistrictDatabase)));
            unsubscribe(*copy, QLatin1String(kQuestionsSubscription));
        }
        school->run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(kDistrictDatabase)));
        done << QStringLiteral("На сервере школы убраны вопросы района (база %1)").arg(QLatin1String(kDistrictDatabase));
    }
    // Usually the slot went with the subscription above. It is still here if the school could not
    // reach the district then, or if the database was already missing.
    dropSlot(*district, questionsSlot(code));
    unsubscribe(*district, subscription);
    // Likewise for the school's slot, after the district has stopped reading from it.
    dropSlot(*school, subscription);
    // Dropped last, when the district no longer reads it. The columns with the school's code are
    // left in place, so a later joining must use the same code.
    school->run(QStringLiteral("DROP PUBLICATION IF EXISTS %1").arg(QLatin1String(kResultsPublication)));
    done << QStringLiteral("Школа %1 вышла из района; полученные районом игры остаются у района").arg(code);
    return done;
}

QStringList districtState(const QString &districtConnection, const QString &code)
{
    auto district = reach(districtConnection, QStringLiteral("Сервер района %1").arg(describeServer(districtConnection)));
    // With to_regclass a missing table gives null and so no row, where a regclass cast would raise
    // an error. The query for each school below reads "arrived" and runs only if the column is
    // there.
    const bool prepared = exists(*district, QStringLiteral("SELECT FROM pg_catalog.pg_attribute WHERE attrelid = to_regclass('results.games')"
                                                           " AND attname = 'arrived' AND NOT attisdropped"));
    // The prefix myslebor_school_ has 16 characters, so substr from 17 turns myslebor_school_s5
    // into s5. The LEFT JOIN keeps subscriptions that have no worker, with empty texts for its
    // values; relid IS NULL leaves out the workers that copy single tables, which would list a
    // school more than once.
    const QList<QStringList> rows = district->run(
        QStringLiteral(
            "SELECT substr(s.subname, 17), s.subenabled, coalesce(w.pid::text, ''),"
            " coalesce(to_char(w.last_msg_receipt_time, 'YYYY-MM-DD HH24:MI:SS'), ''),"
            " coalesce(round(extract(epoch FROM now() - w.last_msg_receipt_time))::text, '')"
            " FROM pg_catalog.pg_subscription s JOIN pg_catalog.pg_database d ON d.oid = s.subdbid AND d.datname = current_database()"
            " LEFT JOIN pg_catalog.pg_stat_subscription w ON w.subid = s.oid AND w.relid IS NULL"
            " WHERE s.subname LIKE 'myslebor\\_school\\_%' AND ($1 = '' OR s.subname = 'myslebor_school_' || $1) ORDER BY 1"),
        {code.isNull() ? QStringLiteral("") : code});
    if (rows.isEmpty())
        return {code.isEmpty() ? QStringLiteral("В районе %1 нет ни одной школы").arg(district->server())
                               : QStringLiteral("Школы %1 в районе %2 нет").arg(code, district->server())};
    QStringList out;
    for (const QStringList &r : rows) {
        QString line = QStringLiteral("Школа %1: подписка %2").arg(r[0], r[1] == QLatin1String("t") ? QStringLiteral("включена")
                                                                                                 : QStringLiteral("выключена"));
        // Judged by the worker's process and not by the enabled flag: an enabled subscription has
        // no worker while it cannot run.
        line += r[2].isEmpty() ? QStringLiteral(", не работает (нет связи со школой или подписка выключена)")
                               : QStringLiteral(", работает");
        if (!r[3].isEmpty())
            line += QStringLiteral("; последнее сообщение от школы %1 (%2 с назад)").arg(r[3], r[4]);
        if (prepared) {
            // An aggregate without GROUP BY returns one row even for a school with no games, with
            // the count 0 and empty texts. The inner SELECT takes the delay of the game that
            // arrived last, not the greatest delay. The numeric cast is there because PostgreSQL
            // rounds to a number of decimals only for that type.
            const QList<QStringList> games = district->run(
                QStringLiteral("SELECT count(*), coalesce(to_char(max(arrived), 'YYYY-MM-DD HH24:MI:SS'), ''),"
                               " coalesce((SELECT round(extract(epoch FROM arrived - stored)::numeric, 1)::text FROM results.games"
                               "  WHERE school = $1 ORDER BY arrived DESC LIMIT 1), '')"
                               " FROM results.games WHERE school = $1"),
                {r[0]});
            line += QStringLiteral("; игр получено: %1").arg(games.value(0).value(0));
            if (!games.value(0).value(1).isEmpty())
                line += QStringLiteral(", последняя пришла %1 (через %2 с после записи в школе)").arg(games[0][1], games[0][2]);
        }
        out << line;
    }
    return out;
}

QString copyDistrictQuestions(int level, const QList<int> &numbers, const QString &from, const QString &to)
{
    if (numbers.isEmpty())
        throw Error(QStringLiteral("Не названо ни одного вопроса района"));
    // Every question is read into memory before the school's bank is opened, so a wrong number
    // leaves the school untouched: of 3 and 41 in a bank of 40, the 3 is read, then 41 stops the
    // whole copy.
    BankTables district(QStringLiteral("district-from"), level);
    district.openServer(from);
    const int count = questionCount(district);
    QList<game::Question> questions;
    for (int n : numbers) {
        if (n < 1 || n > count)
            throw Error(QStringLiteral("У района нет вопроса %1 уровня %2 (их %3). Ничего не добавлено").arg(n).arg(level).arg(count));
        questions << readQuestion(district, n);
    }
    district.close();
    BankTables school(QStringLiteral("district-to"), level);
    school.openServer(to);
    Connection &c = school.connection();
    QStringList added;
    // Outside the try, so a unit of work that could not begin is not rolled back.
    c.begin();
    try {
        // Appended in the order asked for, so the two lists in the final message match by
        // position: the first district number got the first school number. A number given twice is
        // passed on twice.
        for (const game::Question &q : questions)
            added << QString::number(appendQuestion(school, q));
        c.commit();
    } catch (const Error &e) {
        c.rollback();
        throw Error(QStringLiteral("Ничего не добавлено: %1").arg(e.text()));
    }
    QStringList given;
    for (int n : numbers)
        given << QString::number(n);
    return QStringLiteral("Уровень %1: вопросы района %2 добавлены в банк школы под номерами %3")
        .arg(level).arg(given.join(QStringLiteral(", ")), added.join(QStringLiteral(", ")));
}

} // namespace bank
