// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "connection.h"
#include "schema.h"
#include "table.h"

#include <QString>
#include <memory>
#include <vector>

// Access to the banks: a level's connection with a table object for each of
// its tables (BankTables), and a new bank file. The connection and the
// tables are in connection.h and table.h. All SQL of the program lives in
// bank/.
namespace bank {

// One connection to a level's bank file and a table object for each of its
// tables, in the schema's order, named ADOTable<first>, ADOTable<first+1>, ...
class BankTables {
public:
    BankTables(const QString &connectionName, int level, int firstTableNo = 1);

    // disconnects, connects to the file, opens every table at its first row
    void open(const QString &path);
    // the same on the shared server
    void openServer(const QString &connection);
    void close();
    // Inside a unit of work: every table sees the rows in the file now, also
    // those other writers added since the tables were opened.
    void refresh();
    // closed, because the bank could not be opened (a unit of work then says why)
    void failed(const QString &why);

    int level() const { return m_level; }
    Connection &connection() { return *m_connection; }
    // by bank table name ("table1") or by component name ("ADOTable3")
    Table &operator()(const QString &name) const;
    Table *find(const QString &name) const;
    int count() const { return int(m_tables.size()); }

private:
    int m_level;
    std::unique_ptr<Connection> m_connection;
    std::vector<std::unique_ptr<Table>> m_tables;
};

// Creates a new, empty bank file of a level with its tables and indexes.
void createBank(const QString &path, int level);

} // namespace bank
