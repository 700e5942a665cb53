// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersview.h"

#include "resultscells.h"

#include "game/learner.h"
#include "game/names.h"
#include "puzzle/tasks/task.h"
#include "record/abilities.h"
#include "record/codes.h"
#include "record/stats.h"
#include "screen/screen.h"
#include "toolkit/chart.h"
#include "toolkit/error.h"

#include <algorithm>

#include <QHash>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

using results::cell;
using results::percent;

// Fills a table of players and two line charts from the recorded games. show() rebuilds the table
// from nothing, restores the sort order and the chosen row, and ends by calling showChart(), which
// takes its player from the table's current row, so the row has to be chosen first. The table
// model is the shared state: chosenPlayer(), chosenSchool() and showChart() read names back from
// its cells, which works because the player's name stays in column 0 whether or not a school
// column follows it. The controls are created on `parent`, and this object keeps plain pointers to
// them.
PlayersView::PlayersView(QWidget *parent)
{
    model = new QStandardItemModel(parent);
    // Sorting compares the value kept under this role instead of the shown text, by which "100"
    // would come before "9".
    model->setSortRole(results::kSortRole);
    grid = results::tableView(parent, QStringLiteral("PlayersGrid"), QStringLiteral("Ученики"), model);
    chart = look::named(new toolkit::LineChart(parent), QStringLiteral("PlayersChart"), QStringLiteral("Доля верных ответов по дням"));
    chart->setEmptyText(QStringLiteral("За последние 30 дней игр нет."));
    chart->setDaily(true);   // a point is a day's share
    chart->setCeiling(100);  // of at most 100 %
    chart->hide();
    abilityChart = look::named(new toolkit::LineChart(parent), QStringLiteral("AbilityChart"), QStringLiteral("Сила по видам задач по неделям"));
    abilityChart->setEmptyText(QStringLiteral("Оценок силы ещё нет: они появляются после игр этой версии программы."));
    abilityChart->setCeiling(100); // a chance in per cent
    abilityChart->setToolTip(QStringLiteral("Вероятность верного ответа на вопрос средней трудности, по оценке программы, "
                                            "в конце каждой недели; по одной линии на вид задач"));
    abilityChart->hide();
}

void PlayersView::setVisible(bool on)
{
    grid->setVisible(on);
    chart->setVisible(on);
    abilityChart->setVisible(on);
}

void PlayersView::placeCharts(const QRect &place)
{
    // A hundredth of the width, at least 4 pixels. The right chart takes what the halving leaves
    // over: for a width of 1001 the gap is 10, the left chart 495 and the right one 496.
    const int gap = qMax(4, place.width() / 100);
    const int half = (place.width() - gap) / 2;
    chart->setGeometry(place.x(), place.y(), half, place.height());
    // The font is copied from the left chart at this moment, so a new font must be set on `chart`
    // before this call.
    abilityChart->setFont(chart->font());
    abilityChart->setGeometry(place.x() + half + gap, place.y(), place.width() - half - gap, place.height());
}

// Tries the names of the record first, then the name of the puzzle task in lower case. A kind
// known to neither comes back as its raw key, so the caller still has something to show.
QString PlayersView::kindName(const QString &kind)
{
    if (record::knownKind(kind))
        return record::kindText(kind);
    if (const puzzle::TaskKind *k = puzzle::taskKind(kind))
        return k->name.toLower();
    return kind;
}

QString PlayersView::chosenPlayer() const
{
    const QModelIndex at = grid->currentIndex();
    return at.isValid() ? model->item(at.row(), 0)->text() : QString();
}

QString PlayersView::chosenSchool() const
{
    const QModelIndex at = grid->currentIndex();
    // Column 1 holds the school only when show() inserted that column; otherwise it holds the
    // marks. The heading tells the two layouts apart, so its text must stay the same as the one
    // show() sets.
    const QStandardItem *heading = model->horizontalHeaderItem(1);
    return at.isValid() && heading && heading->text() == QLatin1String("Школа") ? model->item(at.row(), 1)->text() : QString();
}

void PlayersView::show(const record::ResultsFile &games, const record::ResultsFilter &f, const QDateTime &now)
{
    // The chosen name and the sort order are read before clear(), which removes the rows and
    // columns they refer to. The name is kept instead of the row number because the new rows may
    // be different or stand elsewhere.
    const QString chosen = grid->currentIndex().isValid() ? model->item(grid->currentIndex().row(), 0)->text() : QString();
    const int sorted = grid->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = grid->horizontalHeader()->sortIndicatorOrder();
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("Игрок"), QStringLiteral("Внимание"), QStringLiteral("Верно, 7 дн."),
                                          QStringLiteral("Изменение"), QStringLiteral("Верно, 30 дн."), QStringLiteral("Игр, 7 дн."),
                                          QStringLiteral("Игр, 30 дн."), QStringLiteral("Чаще ошибается"), QStringLiteral("Чаще играет"),
                                          QStringLiteral("Последняя игра"), QStringLiteral("Слабее класса")});
    // The column numbers here are those without a school column. If one is inserted later, the
    // headings after it move along with their tool tips.
    model->horizontalHeaderItem(2)->setToolTip(QStringLiteral("Доля верных ответов за последние 7 дней"));
    model->horizontalHeaderItem(3)->setToolTip(QStringLiteral("Доля верных за 7 дней против 23 дней до них, в процентных пунктах"));
    model->horizontalHeaderItem(4)->setToolTip(QStringLiteral("Доля верных ответов за последние 30 дней"));
    model->horizontalHeaderItem(7)->setToolTip(QStringLiteral("Вопросы, на которые ученик чаще всего отвечал неверно или не успевал ответить за 30 дней: уровень, номер, сколько раз"));
    model->horizontalHeaderItem(10)->setToolTip(
        QStringLiteral("Виды задач, в которых оценка силы ученика заметно ниже средней по классу: вероятность верного ответа "
                       "на вопрос средней трудности у ученика и в среднем у класса (из %1 ответов и больше, не меньше трёх учеников)")
            .arg(record::kClassAnswers));
    // the kinds below the class, by player, read where the model keeps them
    QHash<QString, QStringList> below, belowKinds;
    QString unread;
    // An error while reading the abilities does not stop the table: its text is kept and shown in
    // the last column, and the other columns are filled as usual.
    try {
        for (const record::KindAbility &a : record::kindAbilities(games))
            if (a.belowClass()) {
                below[a.player] << QStringLiteral("%1: %2 против %3").arg(kindName(a.kind), percent(game::logistic(a.value)),
                                                                         percent(game::logistic(a.classMean)));
                belowKinds[a.player] << kindName(a.kind);
            }
    } catch (const toolkit::Error &e) {
        unread = e.text();
    }
    // on a district's server each child with its school, in the column after the name
    const QList<record::PlayerStats> players = record::playerStats(games, f, now);
    // One player with a school is enough to add the column for all; the others get an empty cell
    // in it.
    const bool schools = std::any_of(players.begin(), players.end(), [](const record::PlayerStats &p) { return !p.school.isEmpty(); });
    if (schools) {
        model->insertColumn(1);
        model->setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("Школа")));
    }
    for (const record::PlayerStats &p : players) {
        // The change is shown when both periods have at least 5 questions, otherwise a dash that
        // sorts as 0. The limits apply before rounding: 6.2 gives "▲ +6", 4.6 gives "≈ 5", and -7
        // gives "▼ -7" with the number's own minus sign.
        const double trend = p.trend();
        QString trendText = QStringLiteral("—");
        if (p.asked7 >= 5 && p.askedBefore >= 5)
            trendText = trend >= 5 ? QStringLiteral("▲ +%1").arg(qRound(trend)) : trend <= -5 ? QStringLiteral("▼ %1").arg(qRound(trend)) : QStringLiteral("≈ %1").arg(qRound(trend));
        QStringList missed;
        for (const record::PlayerStats::Missed &m : p.missedMost)
            missed << QStringLiteral("уровень %1, № %2 (%3)").arg(m.level).arg(m.number).arg(m.times);
        QStringList marks = record::playerMarks(p, now);
        // the kinds where the measure of the child is well below the class's (the figures in the last column)
        if (belowKinds.contains(p.player))
            marks << QStringLiteral("слабее класса: ") + belowKinds.value(p.player).join(QStringLiteral(", "));
        // The cells follow the order of the headings as first set, without the school. Where the
        // text would not sort usefully, a value is passed beside it, such as the number of marks
        // or the date of the last game.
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
            cell(unread.isEmpty() ? below.value(p.player).join(QStringLiteral("; ")) : QStringLiteral("не прочитано: ") + unread,
                 int(below.value(p.player).size())),
        };
        // Matches the column inserted at the same place in the model; without it each later cell
        // would stand under the wrong heading.
        if (schools)
            row.insert(1, cell(p.school));
        // Any mark colours the row, even when being below the class is the sole one. It is done
        // after the school cell is inserted so that this cell is coloured too.
        if (!marks.isEmpty())
            for (QStandardItem *item : row)
                item->setBackground(results::kTroubleRow);
        model->appendRow(row);
    }
    results::fitColumns(grid);
    // the questions missed most at most a quarter of the table, so that the columns after them are seen
    const int missed = schools ? 8 : 7;
    // This is a cap, not a fixed width: a viewport of 1000 allows up to 250 and one of 400 up to
    // 120, while a narrower column keeps its width. It must follow fitColumns(), whose result it
    // trims.
    grid->setColumnWidth(missed, qMin(grid->columnWidth(missed), qMax(grid->viewport()->width() / 4, 120)));
    // The remembered column may not exist now, since the school column comes and goes with the
    // data.
    if (sorted >= 0 && sorted < model->columnCount())
        grid->sortByColumn(sorted, order);
    // the player chosen before, or the one the filter names
    const QString keep = f.player.isNull() ? chosen : f.player;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->item(r, 0)->text() == keep)
            grid->selectRow(r);
    showChart(games, f, now);
}

// The filter is taken by value, so putting the chosen row's player into it does not change the
// caller's copy.
void PlayersView::showChart(const record::ResultsFile &games, record::ResultsFilter f, const QDateTime &now)
{
    const QModelIndex at = grid->currentIndex();
    if (at.isValid())
        f.player = model->item(at.row(), 0)->text();
    QList<toolkit::LineChart::Series> lines = results::levelLines();
    // Level n goes to lines[n - 1], so level 3 fills lines[2]; the range check keeps other levels
    // from indexing outside the list.
    for (const record::ScorePoint &p : record::rightShareByDay(games, f, now))
        if (p.level >= 1 && p.level <= game::trainingLevel)
            lines[p.level - 1].points << toolkit::LineChart::Point{p.when, p.score};
    // Empty lines are dropped after the filling, because removing them earlier would shift the
    // places that the levels index.
    lines.removeIf([](const toolkit::LineChart::Series &s) { return s.points.isEmpty(); });
    chart->setTitles(QStringLiteral("Верных ответов, %"),
                            QStringLiteral("%1: последние 30 дней").arg(f.player.isNull() ? QStringLiteral("Весь класс") : f.player));
    chart->setSeries(lines);
    // ability per kind by week: a line per kind, in the order the kinds first appear
    static const QColor colours[] = {QColor(31, 119, 180), QColor(44, 160, 44), QColor(255, 127, 14), QColor(148, 103, 189),
                                     QColor(214, 39, 40),  QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127)};
    QList<toolkit::LineChart::Series> kinds;
    QHash<QString, int> lineOf;
    QString unread;
    try {
        // Of the filter just the player is passed on, so its other conditions do not narrow this
        // chart.
        for (const record::WeekAbility &w : record::weeklyAbilities(games, f.player)) {
            if (!lineOf.contains(w.kind)) {
                // The line's index is the list's size before the line is added, so the insertion
                // into the hash has to come first. The eight colours repeat: the ninth kind gets
                // the first colour again.
                lineOf.insert(w.kind, int(kinds.size()));
                kinds << toolkit::LineChart::Series{kindName(w.kind), colours[kinds.size() % std::size(colours)], {}};
            }
            // Each point stands at noon of its date, and the chance is scaled to per cent to fit
            // the chart's ceiling of 100: 0.8 is drawn at 80.
            kinds[lineOf.value(w.kind)].points << toolkit::LineChart::Point{QDateTime(w.week, QTime(12, 0)), 100 * game::logistic(w.value)};
        }
    } catch (const toolkit::Error &e) {
        unread = e.text();
    }
    // Set on every call, so that an earlier reading error does not stay on the chart once the
    // abilities are read again.
    abilityChart->setEmptyText(unread.isEmpty() ? QStringLiteral("Оценок силы ещё нет: они появляются после игр этой версии программы.")
                                                : QStringLiteral("Оценки силы не прочитаны: ") + unread);
    abilityChart->setTitles(QStringLiteral("Сила по видам задач, %"),
                            QStringLiteral("%1: по неделям").arg(f.player.isNull() ? QStringLiteral("Весь класс") : f.player));
    abilityChart->setSeries(kinds);
}
