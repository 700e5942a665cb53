// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store.h"

#include <QString>
#include <vector>

namespace bank {

// The connections and tables one screen owns, under their component names
// (ADOConnection1, ADOTable3, ...): Level 1 to Прозорлин (screens 2..5) one
// connection each, the editor (screen 6) one per bank file.
class ScreenBank {
public:
    /* 2 <= screen <= 6 */
    explicit ScreenBank(int screen);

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
