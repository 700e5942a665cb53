// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultscells.h"

#include "game/names.h"
#include "screen/screen.h"

#include <QHeaderView>
#include <QLocale>
#include <QStandardItem>
#include <QTableView>

namespace results {

QStandardItem *cell(const QString &text, const QVariant &sortBy, bool right)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(sortBy.isValid() ? sortBy : QVariant(text), kSortRole);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString percent(double share)
{
    if (share < 0)
        return QStringLiteral("—");
    const int whole = qRound(100 * share);
    if ((whole == 30 || whole == 95) && qRound(1000 * share) != 10 * whole)
        return QStringLiteral("%1 %").arg(QLocale(QLocale::Russian).toString(100 * share, 'f', 1));
    return QStringLiteral("%1 %").arg(whole);
}

QTableView *tableView(QWidget *parent, const QString &name, const QString &accessible, QAbstractItemModel *model)
{
    auto *view = look::named(new QTableView(parent), name, accessible);
    view->setModel(model);
    // in the order the figures come (by number, by name) until a heading is clicked
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setHighlightSections(false);
    view->hide();
    return view;
}

QList<toolkit::LineChart::Series> levelLines()
{
    static const QColor colours[game::trainingLevel] = {QColor(31, 119, 180), QColor(44, 160, 44), QColor(255, 127, 14),
                                                        QColor(148, 103, 189), QColor(214, 39, 40)};
    QList<toolkit::LineChart::Series> lines(game::trainingLevel);
    for (int level = 1; level <= game::trainingLevel; ++level) {
        lines[level - 1].name = game::levelName(level);
        lines[level - 1].color = colours[level - 1];
    }
    return lines;
}

} // namespace results
