// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersview.h"

#include "resultscells.h"

#include "game/names.h"
#include "record/stats.h"
#include "screen/screen.h"
#include "toolkit/chart.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

using results::cell;
using results::percent;

PlayersView::PlayersView(QWidget *parent)
{
    model = new QStandardItemModel(parent);
    model->setSortRole(results::kSortRole);
    grid = results::tableView(parent, QStringLiteral("PlayersGrid"), QStringLiteral("Ученики"), model);
    chart = look::named(new toolkit::LineChart(parent), QStringLiteral("PlayersChart"), QStringLiteral("Доля верных ответов по дням"));
    chart->setEmptyText(QStringLiteral("За последние 30 дней игр нет."));
    chart->setDaily(true);   // a point is a day's share
    chart->setCeiling(100);  // of at most 100 %
    chart->hide();
}

void PlayersView::setVisible(bool on)
{
    grid->setVisible(on);
    chart->setVisible(on);
}

QString PlayersView::chosenPlayer() const
{
    const QModelIndex at = grid->currentIndex();
    return at.isValid() ? model->item(at.row(), 0)->text() : QString();
}

void PlayersView::show(const record::ResultsFile &games, const record::ResultsFilter &f, const QDateTime &now)
{
    const QString chosen = grid->currentIndex().isValid() ? model->item(grid->currentIndex().row(), 0)->text() : QString();
    const int sorted = grid->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = grid->horizontalHeader()->sortIndicatorOrder();
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("Игрок"), QStringLiteral("Внимание"), QStringLiteral("Верно, 7 дн."),
                                          QStringLiteral("Изменение"), QStringLiteral("Верно, 30 дн."), QStringLiteral("Игр, 7 дн."),
                                          QStringLiteral("Игр, 30 дн."), QStringLiteral("Чаще ошибается"), QStringLiteral("Чаще играет"),
                                          QStringLiteral("Последняя игра")});
    model->horizontalHeaderItem(2)->setToolTip(QStringLiteral("Доля верных ответов за последние 7 дней"));
    model->horizontalHeaderItem(3)->setToolTip(QStringLiteral("Доля верных за 7 дней против 23 дней до них, в процентных пунктах"));
    model->horizontalHeaderItem(4)->setToolTip(QStringLiteral("Доля верных ответов за последние 30 дней"));
    model->horizontalHeaderItem(7)->setToolTip(QStringLiteral("Вопросы, на которые ученик чаще всего отвечал неверно или не успевал ответить за 30 дней: уровень, номер, сколько раз"));
    for (const record::PlayerStats &p : record::playerStats(games, f, now)) {
        const double trend = p.trend();
        QString trendText = QStringLiteral("—");
        if (p.asked7 >= 5 && p.askedBefore >= 5)
            trendText = trend >= 5 ? QStringLiteral("▲ +%1").arg(qRound(trend)) : trend <= -5 ? QStringLiteral("▼ %1").arg(qRound(trend)) : QStringLiteral("≈ %1").arg(qRound(trend));
        QStringList missed;
        for (const record::PlayerStats::Missed &m : p.missedMost)
            missed << QStringLiteral("уровень %1, № %2 (%3)").arg(m.level).arg(m.number).arg(m.times);
        const QStringList marks = record::playerMarks(p, now);
        QList<QStandardItem *> row{
            cell(p.player),
            cell(marks.join(QStringLiteral("; ")), int(marks.size())),
            cell(percent(p.share7()), p.share7(), true),
            cell(trendText, p.asked7 >= 5 && p.askedBefore >= 5 ? trend : 0.0, true),
            cell(percent(p.share30()), p.share30(), true),
            cell(QString::number(p.games7), p.games7, true),
            cell(QString::number(p.games30), p.games30, true),
            cell(missed.join(QStringLiteral("; "))),
            cell(game::levelName(p.favouriteLevel), p.favouriteLevel),
            cell(p.lastPlayed.toString(QStringLiteral("dd.MM.yyyy")), p.lastPlayed),
        };
        if (!marks.isEmpty())
            for (QStandardItem *item : row)
                item->setBackground(results::kTroubleRow);
        model->appendRow(row);
    }
    results::fitColumns(grid);
    if (sorted >= 0 && sorted < model->columnCount())
        grid->sortByColumn(sorted, order);
    // the player chosen before, or the one the filter names
    const QString keep = f.player.isNull() ? chosen : f.player;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->item(r, 0)->text() == keep)
            grid->selectRow(r);
    showChart(games, f, now);
}

void PlayersView::showChart(const record::ResultsFile &games, record::ResultsFilter f, const QDateTime &now)
{
    const QModelIndex at = grid->currentIndex();
    if (at.isValid())
        f.player = model->item(at.row(), 0)->text();
    QList<toolkit::LineChart::Series> lines = results::levelLines();
    for (const record::ScorePoint &p : record::rightShareByDay(games, f, now))
        if (p.level >= 1 && p.level <= game::trainingLevel)
            lines[p.level - 1].points << toolkit::LineChart::Point{p.when, p.score};
    lines.removeIf([](const toolkit::LineChart::Series &s) { return s.points.isEmpty(); });
    chart->setTitles(QStringLiteral("Верных ответов, %"),
                            QStringLiteral("%1: последние 30 дней").arg(f.player.isNull() ? QStringLiteral("Весь класс") : f.player));
    chart->setSeries(lines);
}
