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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Series> m_series;
    QString m_vertical, m_horizontal, m_empty;
};

} // namespace toolkit
