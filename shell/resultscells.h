// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/chart.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QStandardItem;
class QTableView;
class QWidget;

// What the views of the results screen share: their cells, figures,
// colours and tables.
namespace results {

// a row a teacher should look at: too hard (or a player who needs help), too easy
inline const QColor kTroubleRow(255, 226, 220);
inline const QColor kEasyRow(226, 244, 226);

// the role a view sorts by: a number where the text is a figure
constexpr int kSortRole = Qt::UserRole;

// a cell of a view's table, sorted by `sortBy` (else by its text)
QStandardItem *cell(const QString &text, const QVariant &sortBy = {}, bool right = false);

// a share as a percentage; near the marks' bounds (30 %, 95 %) with a tenth,
// so that 95,4 % marked too easy never reads as 95 %
QString percent(double share);

// a view's table: rows chosen whole, sorted by a click on a heading, hidden
// until its view is shown; Tab leaves it (the arrows move within it), Enter
// on a row is its activated()
QTableView *tableView(QWidget *parent, const QString &name, const QString &accessible, QAbstractItemModel *model);
// the settings every table of the screen shares (tableView gives them)
void keyboardAndHeadings(QTableView *view);

// Each column as wide as its cells or its heading broken in two lines,
// whichever is wider; the headings two lines high. A heading's width in
// two lines, for a column whose width the caller bounds.
void fitColumns(QTableView *view);
int headingWidth(const QTableView *view, int column);

// a chart's line for each level and «Тренировка», in the levels' colours, without points
QList<toolkit::LineChart::Series> levelLines();

} // namespace results
