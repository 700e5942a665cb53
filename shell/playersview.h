// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/results.h"

#include <QDateTime>

class QRect;
class QStandardItemModel;
class QTableView;
class QWidget;
namespace toolkit {
class LineChart;
}

// «Ученики» of the results screen: each player's last weeks (the share
// right over 7 and 30 days and its change, the games, the questions missed
// most), those who need help marked, the kinds of task where the measure of
// the child is below the class's, and the chosen player's share right by
// day and ability per kind by week in two charts.
class PlayersView {
public:
    // its controls on `parent`, hidden
    explicit PlayersView(QWidget *parent);

    // the players of these games up to `now`; the one chosen before (or the filter's) chosen again
    void show(const record::ResultsFile &games, const record::ResultsFilter &f, const QDateTime &now);
    // the chart of the chosen player (of the whole class when none is)
    void showChart(const record::ResultsFile &games, record::ResultsFilter f, const QDateTime &now);
    void setVisible(bool on);
    // the name on the chosen row ("" when none is chosen)
    QString chosenPlayer() const;
    // on a district's server the school on the chosen row ("" when none is shown)
    QString chosenSchool() const;
    // the two charts side by side in this place, in the chart's font
    void placeCharts(const QRect &place);

    // the name of a kind of task of the model, as a teacher reads it
    static QString kindName(const QString &kind);

    QTableView *grid = nullptr;
    toolkit::LineChart *chart = nullptr;
    // ability per kind of task by week: the chance of a right answer to a
    // question of middle difficulty, in per cent
    toolkit::LineChart *abilityChart = nullptr;
    QStandardItemModel *model = nullptr;
};
