// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "games.h"

#include <QSqlQuery>
#include <QString>

// A filter of the games as the WHERE of a query over the games table.
namespace record {

// " WHERE player = :player AND level = :level", the parts the filter sets; "" for none
QString filterClause(const ResultsFilter &f);
// binds what filterClause named
void bindFilter(QSqlQuery &q, const ResultsFilter &f);

} // namespace record
