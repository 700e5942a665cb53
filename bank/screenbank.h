// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store.h"

#include <QList>
#include <QString>
#include <vector>

namespace bank {

// The connections and tables one screen owns, under their component names
// (ADOConnection1, ADOTable3, ...): a connection for each level the screen
// works on, in the order given, numbered from 1, and their tables numbered
// on from one connection to the next. A level's screen has its level, the
// editor all four.
class ScreenBank {
public:
    /* each 1 <= level <= 4, none twice */
    explicit ScreenBank(const QList<int> &levels);

    // Every activation: for each connection, disconnect, connect to the
    // screen's file in the banks folder (with its trailing separator), open
    // each table by name at its first row. An error names what is missing
    // and stops the steps.
    void activate(const QString &banksFolder);

    Table &table(const QString &component) const;            // "ADOTable1"
    Connection &connection(const QString &component) const;  // "ADOConnection1"
    // the table component of a bank table on the screen's connection to a level
    Table &table(int level, const QString &tableName) const;
    // the connection and tables of a level's bank
    BankTables &bank(int level) const;

private:
    std::vector<std::unique_ptr<BankTables>> m_banks;
};

} // namespace bank
