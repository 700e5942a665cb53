// SPDX-License-Identifier: GPL-3.0-or-later
// check: every bank checked, as files or on the server.
#include "commands.h"

#include "bank/explanations.h"
#include "bank/cluetable.h"
#include "bank/integrity.h"
#include "bank/schema.h"
#include "bank/server.h"
#include "bank/serverbank.h"
#include "bank/store.h"
#include "toolkit/error.h"

namespace banktool {

namespace {

// the clues of a sound bank file that do not give their puzzle's answer
QStringList clueDefects(const QString &db, int level)
{
    try {
        bank::BankTables b(QStringLiteral("checkClues"), level);
        b.open(db);
        return bank::clueDefects(b) + bank::explanationDefects(b);
    } catch (const toolkit::Error &e) {
        return {e.text()};
    }
}

int checkFolder(const QString &dbDir)
{
    int bad = 0;
    for (int level = 1; level <= 4; ++level) {
        const QString db = dbFile(dbDir, level);
        QStringList notes;
        QStringList defects = bank::checkBankFile(db, level, &notes);
        if (defects.isEmpty())
            defects = clueDefects(db, level);
        if (defects.isEmpty()) {
            out() << bank::bankDef(level).file << ": в порядке\n";
            for (const QString &n : notes)
                out() << "  замечание: " << n << "\n";
            continue;
        }
        ++bad;
        out() << bank::bankDef(level).file << ": найдены ошибки:\n";
        for (const QString &d : defects)
            out() << "  " << d << "\n";
    }
    return bad ? 1 : 0;
}

int checkServer(const QString &connection)
{
    QStringList notes;
    QStringList defects = bank::checkServer(connection, &notes);
    // the defaults logins set for themselves on the server (read by anyone who may connect)
    try {
        for (const QString &line : bank::loginSettings(connection)) {
            if (line.contains(QStringLiteral("upgrade-server")))
                defects << line;
            else
                notes << line;
        }
    } catch (const toolkit::Error &e) {
        notes << e.text();
    }
    for (const QString &n : notes)
        out() << "  замечание: " << n << "\n";
    if (defects.isEmpty()) {
        out() << "Банк на сервере " << bank::describeServer(connection) << ": в порядке\n";
        return 0;
    }
    out() << "Банк на сервере " << bank::describeServer(connection) << ": найдены ошибки:\n";
    for (const QString &d : defects)
        out() << "  " << d << "\n";
    return 1;
}

} // namespace

// check [--db DB_DIR], check CONNINFO (also as --db CONNINFO); older: check DB_DIR
int check(Arguments &a)
{
    if (a.size() == 1 && isServer(a[0]))
        return checkServer(a[0]);
    const QString db = a.option("--db", QStringLiteral("После --db нужна папка банков"));
    if (!db.isEmpty() && isServer(db))
        return a.isEmpty() ? checkServer(db) : mistyped();
    if (!db.isEmpty())
        return a.isEmpty() ? checkFolder(db) : mistyped();
    if (a.size() > 1)
        return mistyped();
    return checkFolder(a.isEmpty() ? defaultBanks() : a[0]);
}

} // namespace banktool
