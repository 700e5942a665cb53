// SPDX-License-Identifier: GPL-3.0-or-later
#include "storemirror.h"

#include "bank/cluetable.h"
#include "bank/explanations.h"
#include "bank/schema.h"
#include "bank/store.h"
#include "toolkit/error.h"

#include <QSqlQuery>

// Tells whether a test run uses the server store, and copies a bank file into a server's bank.
// mirrorBankFile opens both sides for the same level, so one bankDef describes the tables of both.
// It empties the server's tables, then copies rows, clues and explanations inside one transaction,
// so a failure part way leaves the server's bank as it was.
bool serverStore()
{
    return qEnvironmentVariable("MYSLEBOR_TEST_STORE") == QLatin1String("server");
}

void mirrorBankFile(const QString &path, int level, const QString &connection)
{
    bank::BankTables file(QStringLiteral("mirror-file"), level);
    file.open(path);
    bank::BankTables server(QStringLiteral("mirror-server"), level);
    server.openServer(connection);
    bank::Connection &c = server.connection();
    c.begin();
    try {
        QSqlQuery q(c.database());
        // the bank as the test wrote it, damaged or not: the server's check of
        // each question at commit is for writers, not for this copy
        if (!q.exec(QStringLiteral("SET LOCAL session_replication_role = replica")))
            throw toolkit::Error(c.explain(q.lastError()));
        // Replica mode also keeps foreign key triggers from firing, so the order of the tables
        // does not matter here. SET LOCAL lasts until the transaction ends, which is why it comes
        // after begin().
        for (const bank::TableDef &t : bank::bankDef(level).tables)
            if (!q.exec(QStringLiteral("DELETE FROM \"%1\"").arg(t.name)))
                throw toolkit::Error(c.explain(q.lastError()));
        for (const bank::TableDef &t : bank::bankDef(level).tables) {
            bank::Table &from = file(t.name);
            bank::Table &to = server(t.name);
            for (from.first(); !from.eof(); from.next()) {
                to.append();
                for (const bank::FieldDef &f : t.fields)
                    to.setField(f.name, from.fieldValue(f.name));
                to.post();
            }
        }
        // and the structured clues of its puzzles
        bank::removeCluesFrom(c, 1);
        // Questions are taken as numbered from 1 without gaps: 20 records in table1 copy the clues
        // of 1 to 20.
        if (bank::keepsClues(level))
            for (qint64 n = 1, last = file(QStringLiteral("table1")).recordCount(); n <= last; ++n)
                bank::writeClues(c, int(n), bank::readClues(file.connection(), int(n)));
        // and the hints and explanations beside its questions
        if (bank::keepsExplanations(level)) {
            // Cleared only at levels that keep explanations, while clues are cleared at every
            // level.
            bank::removeExplanationsFrom(c, 1);
            for (qint64 n = 1, last = file(QStringLiteral("table1")).recordCount(); n <= last; ++n)
                bank::writeExplanation(c, int(n), bank::readExplanation(file.connection(), int(n)));
        }
        c.commit();
    } catch (...) {
        // Undoes the deletions too, then passes the error on to the calling test.
        c.rollback();
        throw;
    }
}
