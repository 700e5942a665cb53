// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

// A line chart over time for a child to read: a labelled vertical axis, dates
// along the bottom, one coloured line with dots per series and a legend.
namespace toolkit {

class LineChart : public QWidget {
    Q_OBJECT
public:
    struct Point {
        QDateTime when;
        double value = 0;
    };
    struct Series {
        QString name;
        QColor color;
        QList<Point> points; // in time order
    };

    explicit LineChart(QWidget *parent = nullptr);

    void setSeries(const QList<Series> &series);
    const QList<Series> &series() const { return m_series; }
    void setTitles(const QString &vertical, const QString &horizontal);
    // shown when there is nothing to draw
    void setEmptyText(const QString &text);
    // Each point a whole day's figure (a mean of the day, standing at its
    // noon): the time axis names days, never hours, each label under its day.
    void setDaily(bool daily);
    // the vertical axis never runs above this value (a share in percent: 100)
    void setCeiling(double top);

    // What is drawn, for the eye and for tests: the plot's frame, where each
    // series' points stand, and the labels along the time axis.
    struct Drawing {
        bool hasPoints = false; // false: the empty text is shown
        QRect plot;
        QList<QList<QPointF>> points; // per series
        QStringList timeLabels;
        QList<int> timeLabelX;
        double v0 = 0, v1 = 0, step = 1;
    };
    // an empty plot when there is nothing to draw or no room
    Drawing drawing() const;
    // a short text of what the chart shows, for a screen reader
    QString summary() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Series> m_series;
    QString m_vertical, m_horizontal, m_empty;
    bool m_daily = false;
    double m_ceiling = 0;
    bool m_hasCeiling = false;
};

} // namespace toolkit
