// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultsmodel.h"

#include "codes.h"
#include "filter.h"
#include "results.h"
#include "schema.h"

#include "game/names.h"
#include "toolkit/error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace record {

using toolkit::Error;

ResultsModel::ResultsModel(QObject *parent) : QSqlQueryModel(parent) {}

void ResultsModel::show(const ResultsFile &file, const ResultsFilter &f)
{
    // This copy shares the file's connection, so release() must be called before the ResultsFile
    // is destroyed.
    m_db = file.database();
    m_server = file.server();
    m_filter = f;
    query();
}

void ResultsModel::release()
{
    // The model's query holds the connection too, so it is cleared along with the handle. Until
    // the next show(), sort() just remembers its choice.
    clear();
    m_db = QSqlDatabase();
}

void ResultsModel::sort(int column, Qt::SortOrder order)
{
    // Qt views may pass -1 for no sorting; query() uses the column as an index, so such values are
    // refused.
    if (column < 0 || column >= ResultsSchema::shownColumns().size())
        return;
    m_sortColumn = column;
    m_order = order;
    if (m_db.isValid())
        query();
}

void ResultsModel::query()
{
    QStringList columns;
    for (const ResultsSchema::Column &c : ResultsSchema::shownColumns())
        columns << QString::fromLatin1(c.name);
    // the column name comes from the table above, never from outside
    const QString direction = m_order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QSqlQuery q(m_db);
    // The row order breaks ties in the same direction, so reversing the sort reverses the list
    // exactly.
    q.prepare(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM games") + filterClause(m_filter)
              + QStringLiteral(" ORDER BY ") + columns[m_sortColumn] + direction
              + (m_server ? QStringLiteral(", pos") : QStringLiteral(", rowid")) + direction);
    bindFilter(q, m_filter);
    q.exec();
    setQuery(std::move(q));
    // Headings follow setQuery(), because setHeaderData() refuses a section beyond the current
    // query's columns.
    const QStringList headings = resultsHeadings();
    for (int i = 0; i < headings.size(); ++i)
        setHeaderData(i, Qt::Horizontal, headings[i]);
    if (lastError().isValid())
        throw Error(QStringLiteral("Файл результатов не читается: %1").arg(lastError().text()));
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Makes the first click on a heading sort from the largest or newest down.
    if (role == Qt::InitialSortOrderRole && orientation == Qt::Horizontal)
        return int(Qt::DescendingOrder);
    return QSqlQueryModel::headerData(section, orientation, role);
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    const QVariant v = QSqlQueryModel::data(index, role);
    if (role == Qt::TextAlignmentRole && ((index.column() >= 5 && index.column() <= 11) || index.column() == 13))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return v;
    switch (index.column()) {
    case 0:
        return QDateTime::fromString(v.toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case 3:
        return game::levelName(v.toInt());
    case 4:
        // The difficulty's name depends on the level in column 3. EditRole gives its raw number;
        // DisplayRole would give the level's name, which toInt() turns into 0.
        return game::difficultyName(index.sibling(index.row(), 3).data(Qt::EditRole).toInt(), v.toInt());
    case 12: {
        Ending e = Ending::AllAsked;
        // An unknown ending code is shown as stored.
        return endingOf(v.toString(), &e) ? endingText(e) : v;
    }
    default:
        return v;
    }
}

} // namespace record
