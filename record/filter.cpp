// SPDX-License-Identifier: GPL-3.0-or-later
#include "filter.h"

#include <QStringList>

namespace record {

// Builds the condition and binds its values in two steps that must test the same fields, so that
// each placeholder gets its value. Null strings and level 0 set no condition; an empty but
// non-null player does. Values never enter the SQL text.
QString filterClause(const ResultsFilter &f)
{
    QStringList parts;
    if (!f.player.isNull())
        parts << QStringLiteral("player = :player");
    if (f.level != 0)
        parts << QStringLiteral("level = :level");
    if (!f.school.isNull())
        parts << QStringLiteral("school = :school");
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

void bindFilter(QSqlQuery &q, const ResultsFilter &f)
{
    if (!f.player.isNull())
        q.bindValue(QStringLiteral(":player"), f.player);
    if (f.level != 0)
        q.bindValue(QStringLiteral(":level"), f.level);
    if (!f.school.isNull())
        q.bindValue(QStringLiteral(":school"), f.school);
}

} // namespace record
