// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// results.sqlite's tables: made in a new file, brought up to date in a file
// of an earlier version, their fields checked in any other.
namespace record {

class ResultsSchema {
public:
    // The tables of an opened file made ready; what is wrong, or "".
    static QString prepare(QSqlDatabase &db, const QString &path);
    // whether the file counts each player's missed questions per day as
    // answers are stored (the table `missed` and its trigger)
    static bool countsMissed(const QSqlDatabase &db);
    // whether it counts each player's games, questions and right answers per
    // level and day as games are stored (the table `played` and its trigger)
    static bool countsPlayed(const QSqlDatabase &db);

    // a column of the games table the results table shows
    struct Column {
        const char *name;
        const char *heading;
    };
    // in the order of the results table
    static const QList<Column> &shownColumns();
};

// The columns of the results table, in order, with their Russian headings.
QStringList resultsHeadings();

} // namespace record
