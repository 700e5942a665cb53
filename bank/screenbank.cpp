// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenbank.h"
#include "server.h"

#include "toolkit/error.h"

#include <stdexcept>

namespace bank {

ScreenBank::ScreenBank(const QList<int> &levels)
{
    for (int i = 0; i < levels.size(); ++i)
        if (levels[i] < 1 || levels[i] > 4 || levels.indexOf(levels[i]) != i)
            throw std::out_of_range("level");
    int firstTable = 1;
    for (int i = 0; i < levels.size(); ++i) {
        m_banks.push_back(std::make_unique<BankTables>(QStringLiteral("ADOConnection%1").arg(i + 1), levels[i], firstTable));
        firstTable += m_banks.back()->count();
    }
}

void ScreenBank::activate(const QString &banksFolder)
{
    // a server.conf beside the banks: every level from the shared server
    QString server;
    try {
        server = serverConnection(banksFolder);
    } catch (const toolkit::Error &e) {
        // no bank of this folder is open: nothing is saved to the files the server stands for
        for (auto &b : m_banks)
            b->failed(e.text());
        throw;
    }
    for (size_t i = 0; i < m_banks.size(); ++i) {
        BankTables &b = *m_banks[i];
        try {
            if (server.isEmpty())
                b.open(banksFolder + bankDef(b.level()).file);
            else
                b.openServer(server);
        } catch (const toolkit::Error &e) {
            for (size_t j = i + 1; j < m_banks.size(); ++j)
                m_banks[j]->failed(e.text());
            throw;
        }
    }
}

Table &ScreenBank::table(const QString &component) const
{
    for (const auto &b : m_banks)
        if (Table *t = b->find(component))
            return *t;
    throw toolkit::Error(QStringLiteral("Нет компонента %1").arg(component));
}

Connection &ScreenBank::connection(const QString &component) const
{
    for (const auto &b : m_banks)
        if (b->connection().name() == component)
            return b->connection();
    throw toolkit::Error(QStringLiteral("Нет компонента %1").arg(component));
}

BankTables &ScreenBank::bank(int level) const
{
    for (const auto &b : m_banks)
        if (b->level() == level)
            return *b;
    throw toolkit::Error(QStringLiteral("Нет базы данных уровня %1").arg(level));
}

Table &ScreenBank::table(int level, const QString &tableName) const
{
    for (const auto &b : m_banks)
        if (b->level() == level)
            return (*b)(tableName);
    throw toolkit::Error(QStringLiteral("Нет таблицы %1").arg(tableName));
}

} // namespace bank
