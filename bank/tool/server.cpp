// SPDX-License-Identifier: GPL-3.0-or-later
// init-server, upgrade-server, push and pull: the shared bank on PostgreSQL.
#include "commands.h"

#include "bank/server.h"
#include "bank/serverbank.h"
#include "toolkit/error.h"

namespace banktool {

namespace {

// init-server and upgrade-server: the bank made or brought up to date, then
// the SQL of the roles, with a login for each of the room's computers
int serverRoles(Arguments &a, bool init)
{
    const char *command = init ? "init-server" : "upgrade-server";
    // the rooms' logins: --room NAME --computers N, once for each room
    const auto given = [&a](const char *name) {
        const qsizetype at = a.words().indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < a.size();
    };
    const auto expected = [command] {
        return toolkit::Error(QStringLiteral("Ожидается: %1 CONNINFO [--room ИМЯ --computers N]…; ИМЯ — строчные латинские буквы, "
                                             "цифры и «_», N — от 1 до 99; у каждого класса своя пара --room и --computers")
                                  .arg(QLatin1String(command)));
    };
    QList<bank::Room> rooms;
    while (given("--room") || given("--computers")) {
        bank::Room room{given("--room") ? a.option("--room") : QStringLiteral("class"), 0};
        bool number = false;
        room.computers = a.option("--computers").toInt(&number);
        if (!number || room.computers < 1 || room.computers > 99 || !bank::validRoomName(room.name))
            throw expected();
        for (const bank::Room &other : rooms)
            if (other.name == room.name)
                throw expected();
        rooms << room;
    }
    if (a.size() != 1 || a[0].startsWith(QLatin1String("--")))
        throw expected();
    const QString database = init ? bank::initServer(a[0]) : bank::upgradeServer(a[0]);
    // said as SQL comments: the whole output runs in psql as it stands (psql -f)
    if (init)
        out() << "-- Банк вопросов создан на сервере " << bank::describeServer(a[0]) << ".\n"
              << "-- Роли учеников и учителей: выполните этот SQL от имени администратора сервера (psql … -f ФАЙЛ).\n\n";
    else
        out() << "-- Банк вопросов на сервере " << bank::describeServer(a[0]) << " обновлён.\n"
              << "-- Выполните SQL ролей ещё раз от имени администратора сервера (psql … -f ФАЙЛ).\n\n";
    out() << bank::rolesSql(database, rooms);
    return 0;
}

} // namespace

// init-server CONNINFO [--room NAME --computers N]...
int initServer(Arguments &a)
{
    return serverRoles(a, true);
}

// upgrade-server CONNINFO [--room NAME --computers N]...
int upgradeServer(Arguments &a)
{
    return serverRoles(a, false);
}

// push [DB_DIR] CONNINFO [--overwrite], also push CONNINFO --db DB_DIR;
// without a folder the program's banks (root's own filled from the shipped ones)
int push(Arguments &a)
{
    const bool overwrite = a.flag("--overwrite");
    if (a.size() == 1 && !isServer(a[0]))
        return mistyped();
    const std::optional<QString> dbDir = a.banks(1, 0);
    if (!dbDir)
        return mistyped();
    for (const QString &line : bank::pushBanks(*dbDir, a[0], overwrite))
        out() << line << "\n";
    return 0;
}

// pull CONNINFO DB_DIR [--overwrite], also pull CONNINFO --db DB_DIR
int pull(Arguments &a)
{
    const bool overwrite = a.flag("--overwrite");
    const std::optional<QString> dbDir = a.banks(1, 1);
    if (!dbDir)
        return mistyped();
    for (const QString &line : bank::pullBanks(a[0], *dbDir, overwrite))
        out() << line << "\n";
    return 0;
}

} // namespace banktool
