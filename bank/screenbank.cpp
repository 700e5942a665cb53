#include "screenbank.h"

#include "toolkit/error.h"

namespace bank {

ScreenBank::ScreenBank(int screen)
{
    QList<int> levels;
    if (screen >= 2 && screen <= 5)
        levels << screen - 1;
    else if (screen == 6)
        levels << 1 << 2 << 3 << 4;
    else
        throw std::out_of_range("screen");
    int tableNo = 0;
    for (int i = 0; i < levels.size(); ++i) {
        Link link;
        link.connection = std::make_unique<Connection>(QStringLiteral("ADOConnection%1").arg(i + 1));
        link.level = levels[i];
        for (const TableDef &def : bankDef(levels[i]).tables) {
            auto t = std::make_unique<Table>(QStringLiteral("ADOTable%1").arg(++tableNo));
            t->setConnection(link.connection.get());
            t->setTableName(def.name);
            link.tables.push_back(std::move(t));
        }
        m_links.push_back(std::move(link));
    }
}

void ScreenBank::activate(const QString &programFolder)
{
    for (Link &link : m_links) {
        for (auto &t : link.tables)
            t->close();
        link.connection->disconnect();
        link.connection->connect(programFolder + bankPath(link.level), link.level);
        for (auto &t : link.tables)
            t->open(); // opening moves to the first row
    }
}

Table &ScreenBank::table(const QString &component) const
{
    for (const Link &link : m_links)
        for (const auto &t : link.tables)
            if (t->name() == component)
                return *t;
    throw toolkit::Error(QStringLiteral("Нет компонента %1").arg(component));
}

Connection &ScreenBank::connection(const QString &component) const
{
    for (const Link &link : m_links)
        if (link.connection->name() == component)
            return *link.connection;
    throw toolkit::Error(QStringLiteral("Нет компонента %1").arg(component));
}

Table &ScreenBank::table(int level, const QString &tableName) const
{
    for (const Link &link : m_links)
        if (link.level == level)
            for (const auto &t : link.tables)
                if (t->tableName() == tableName)
                    return *t;
    throw toolkit::Error(QStringLiteral("Нет таблицы %1").arg(tableName));
}

} // namespace bank
