// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "games.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace record {

class ResultsFile;

// The games as a table for a view: newest first, sorted by any column on
// request, fetched as the view scrolls (never all rows at once).
class ResultsModel : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit ResultsModel(QObject *parent = nullptr);
    // shows the games of that file that the filter lets through
    void show(const ResultsFile &file, const ResultsFilter &f);
    // lets go of the file (before it is closed)
    void release();
    void sort(int column, Qt::SortOrder order) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // a heading clicked the first time sorts the newest, the most, the last first
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void query();
    QSqlDatabase m_db;
    bool m_server = false;
    ResultsFilter m_filter;
    int m_sortColumn = 0;
    Qt::SortOrder m_order = Qt::DescendingOrder;
};

} // namespace record
