#pragma once

#include "store.h"

#include <QList>
#include <QString>
#include <QStringList>

// Appending a question's child rows: each block numbered 1..k in its own field.
namespace bank {

// variants (table2 of Level 1, naimone of Прозорлин): nomv, place, var
void appendVariants(Table &t, qint64 number, const QString &placeField, const QStringList &variants);

// A grid: one heading record per answer column k (naimg = column k's
// heading, naimv = row k's), then one solution record per column (nomstr =
// the column, solutionField = the row of its "+").
void appendGrid(Table &headings, Table &solutions, qint64 number, const QStringList &columns, const QStringList &rows,
                const QList<int> &solution, const QString &numberField, const QString &headingNo,
                const QString &solutionField);

} // namespace bank
