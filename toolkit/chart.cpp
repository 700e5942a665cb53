// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace toolkit {

namespace {

// a round step that cuts the range into about `parts` pieces: 1, 2 or 5 x 10^k
double niceStep(double range, int parts)
{
    // log10 below has no finite result for zero, so an empty range gets a step of 1.
    if (range <= 0)
        return 1;
    // The piece size is rounded up to the next 1, 2 or 5, so a range of 120 in 5 parts gives raw
    // 24, power 10 and a step of 50, past 20.
    const double raw = range / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    // Left for rounding in log10 that puts raw just above 10 * power.
    return 10 * power;
}

} // namespace

LineChart::LineChart(QWidget *parent) : QWidget(parent)
{
    // Qt fills the widget with the Window colour before paintEvent, which therefore draws no
    // background itself.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void LineChart::setSeries(const QList<Series> &series)
{
    m_series = series;
    // summary() reads m_series, so the series is stored first; the title and the empty text go in
    // as they are set at this call.
    setAccessibleDescription(summary()); // what a screen reader says of the picture
    update();
}

void LineChart::setTitles(const QString &vertical, const QString &horizontal)
{
    m_vertical = vertical;
    m_horizontal = horizontal;
    update();
}

void LineChart::setEmptyText(const QString &text)
{
    m_empty = text;
    update();
}

void LineChart::setDaily(bool daily)
{
    m_daily = daily;
    update();
}

void LineChart::setCeiling(double top)
{
    m_ceiling = top;
    // A flag of its own, since any number, 0 included, can be a ceiling.
    m_hasCeiling = true;
    update();
}

// Works out the whole geometry afresh from the data, the font and the widget's size. Without
// points hasPoints stays false; with points but too little room hasPoints is true and plot stays
// empty. paintEvent tells the two cases apart.
LineChart::Drawing LineChart::drawing() const
{
    Drawing d;
    const QFontMetrics fm = fontMetrics();
    qint64 t0 = 0, t1 = 0;
    double v0 = 0, v1 = 0;
    bool any = false;
    for (const Series &s : m_series)
        for (const Point &pt : s.points) {
            const qint64 t = pt.when.toMSecsSinceEpoch();
            // The first point seeds both ranges; starting from 0 would stretch the time axis back
            // to 1970.
            if (!any) {
                t0 = t1 = t;
                v0 = v1 = pt.value;
                any = true;
            }
            t0 = qMin(t0, t), t1 = qMax(t1, t);
            v0 = qMin(v0, pt.value), v1 = qMax(v1, pt.value);
        }
    if (!any)
        return d;
    d.hasPoints = true;
    // the vertical axis always shows 0; a point never sits on the frame:
    // a step of room beyond the largest and the smallest value
    v0 = qMin(v0, 0.0), v1 = qMax(v1, 0.0);
    // Values that are all 0 would give an axis of no height and a division by zero in y(); they
    // get 0 to 10.
    if (v1 - v0 < 1)
        v1 = v0 + 10;
    // For a largest value of 98 the step is 20 and the top rounds to 100; that leaves 2, less than
    // a quarter step, so the top becomes 120. A ceiling of 100 brings it back to 100.
    const double step = niceStep(v1 - v0, 5);
    const double low = v0, high = v1;
    v0 = std::floor(v0 / step) * step;
    v1 = std::ceil(v1 / step) * step;
    if (v1 - high < step / 4)
        v1 += step;
    // Only for negative values: without them the axis starts exactly at 0.
    if (low < 0 && low - v0 < step / 4)
        v0 -= step;
    // A value above the ceiling switches the ceiling off, so no point is cut away; v0 + step keeps
    // the axis at least one step high.
    if (m_hasCeiling && v1 > m_ceiling && high <= m_ceiling)
        v1 = qMax(m_ceiling, v0 + step);
    // time: one moment gets an hour either side (days: half a day), else a
    // twentieth of the span either side
    const bool oneDay = !m_daily && QDateTime::fromMSecsSinceEpoch(t0).date() == QDateTime::fromMSecsSinceEpoch(t1).date();
    constexpr qint64 kDay = 24 * 3600000LL;
    // A span of 10 hours gets 30 minutes either side. The pad is never 0, so x() can divide by t1
    // - t0 even for a single moment.
    const qint64 pad = m_daily ? qMax<qint64>((t1 - t0) / 20, kDay / 2) : t1 == t0 ? 3600000 : qMax<qint64>((t1 - t0) / 20, 60000);
    // The unpadded ends, kept for the daily labels, which belong under real days and not under the
    // margin.
    const qint64 firstDay = t0, lastDay = t1;
    t0 -= pad;
    t1 += pad;

    // the plot area: room for the numbers and the title left, the dates and
    // the title below, the legend above
    const int line = fm.height();
    int numbers = 0;
    // Half a step of slack keeps the top number when repeated adding drifts slightly past v1.
    for (double v = v0; v <= v1 + step / 2; v += step)
        numbers = qMax(numbers, fm.horizontalAdvance(QString::number(v, 'f', 0)));
    const QRect plot = rect().adjusted(line + numbers + 12, 2 * line, -line, -(2 * line + 10));
    if (plot.width() < 20 || plot.height() < 20)
        return d;
    d.plot = plot;
    d.v0 = v0, d.v1 = v1, d.step = step;
    auto x = [&](qint64 t) { return plot.left() + double(t - t0) / double(t1 - t0) * plot.width(); };
    // Widget y grows downwards, so larger values are subtracted from the bottom: on an axis of 0
    // to 100, 25 sits a quarter of the height up.
    auto y = [&](double v) { return plot.bottom() - (v - v0) / (v1 - v0) * plot.height(); };
    // An empty series adds an empty list too, so that d.points[k] matches m_series[k] in
    // paintEvent.
    for (const Series &s : m_series) {
        QList<QPointF> at;
        for (const Point &pt : s.points)
            at << QPointF(x(pt.when.toMSecsSinceEpoch()), y(pt.value));
        d.points << at;
    }
    // the time axis: the hours of a single day, else dates, as many as fit
    const bool years = QDateTime::fromMSecsSinceEpoch(t0).date().year() != QDateTime::fromMSecsSinceEpoch(t1).date().year();
    const QString format = oneDay ? QStringLiteral("HH:mm") : years ? QStringLiteral("dd.MM.yy") : QStringLiteral("dd.MM");
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("00.00.00")) + 16;
    // At least 2, because the loop below divides by labels - 1.
    const int labels = qMax(2, plot.width() / labelWidth);
    if (m_daily) {
        // under the days themselves, every day or every few, as many as fit
        const QDate from = QDateTime::fromMSecsSinceEpoch(firstDay).date(), to = QDateTime::fromMSecsSinceEpoch(lastDay).date();
        const qint64 span = from.daysTo(to) + 1;
        // Division rounded up: 30 days with room for 8 labels gives every 4th day, which makes 8
        // labels.
        const qint64 every = qMax<qint64>(1, (span + labels - 1) / labels);
        // The time of day of the earliest point, whatever it is, so labels line up with points
        // taken at that same time.
        const QTime noon = QDateTime::fromMSecsSinceEpoch(firstDay).time();
        for (qint64 k = 0; k < span; k += every) {
            const QDateTime at(from.addDays(k), noon);
            d.timeLabels << at.toString(format);
            d.timeLabelX << int(std::lround(x(at.toMSecsSinceEpoch())));
        }
        return d;
    }
    QString last;
    for (int i = 0; i < labels; ++i) {
        const qint64 t = t0 + (t1 - t0) * i / (labels - 1);
        const QString label = QDateTime::fromMSecsSinceEpoch(t).toString(format);
        // Over a few days neighbouring ticks can fall on the same date; only the first of them is
        // kept.
        if (label == last)
            continue;
        last = label;
        d.timeLabels << label;
        d.timeLabelX << int(std::lround(x(t)));
    }
    return d;
}

QString LineChart::summary() const
{
    QStringList parts;
    for (const Series &s : m_series) {
        if (s.points.isEmpty())
            continue;
        double sum = 0;
        for (const Point &pt : s.points)
            sum += pt.value;
        // The last value is the last in list order, not the latest by time. Values 3, 4 and 8 give
        // 3 points, last 8, average 5.
        parts << QStringLiteral("%1: точек %2, последнее значение %3, среднее %4")
                     .arg(s.name)
                     .arg(s.points.size())
                     .arg(QString::number(s.points.last().value, 'f', 0), QString::number(sum / s.points.size(), 'f', 0));
    }
    return parts.isEmpty() ? m_empty : m_vertical + QStringLiteral(". ") + parts.join(QStringLiteral("; "));
}

void LineChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics fm = fontMetrics();
    const Drawing d = drawing();
    if (!d.hasPoints) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_empty);
        return;
    }
    if (d.plot.isEmpty())
        return;
    const QRect plot = d.plot;
    const int line = fm.height();
    // Must stay the same mapping as y in drawing(), or the grid no longer fits the points.
    auto y = [&](double v) { return plot.bottom() - (v - d.v0) / (d.v1 - d.v0) * plot.height(); };

    // the grid, the numbers and the zero line
    const QColor text = palette().color(QPalette::WindowText);
    for (double v = d.v0; v <= d.v1 + d.step / 2; v += d.step) {
        const int yy = int(std::lround(y(v)));
        // Compared with half a step, not with 0, since the added-up v may miss 0 by a rounding
        // error.
        p.setPen(std::abs(v) < d.step / 2 ? QColor(120, 120, 120) : QColor(225, 225, 225));
        p.drawLine(plot.left(), yy, plot.right(), yy);
        p.setPen(text);
        const QString n = QString::number(v, 'f', 0);
        p.drawText(plot.left() - 6 - fm.horizontalAdvance(n), yy + fm.ascent() / 2 - 1, n);
    }
    for (int i = 0; i < d.timeLabels.size(); ++i) {
        const int xx = d.timeLabelX[i];
        p.setPen(QColor(225, 225, 225));
        p.drawLine(xx, plot.top(), xx, plot.bottom());
        p.setPen(text);
        p.drawLine(xx, plot.bottom(), xx, plot.bottom() + 4);
        const int w = fm.horizontalAdvance(d.timeLabels[i]);
        // Centred under its tick, but shifted inwards where it would run over the widget's edge.
        p.drawText(qBound(0, xx - w / 2, width() - w), plot.bottom() + 4 + fm.ascent(), d.timeLabels[i]);
    }
    p.setPen(text);
    p.drawRect(plot);

    // the titles of the axes
    if (!m_horizontal.isEmpty())
        p.drawText(QRect(plot.left(), height() - line - 4, plot.width(), line), Qt::AlignHCenter, m_horizontal);
    if (!m_vertical.isEmpty()) {
        p.save();
        p.translate(4, plot.center().y());
        // After the turn the x axis points up the widget, so the rectangle is as wide as the plot
        // is high and centred on its middle.
        p.rotate(-90);
        p.drawText(QRect(-plot.height() / 2, 0, plot.height(), line), Qt::AlignHCenter, m_vertical);
        p.restore();
    }

    // the lines, their dots and the legend
    int legendX = plot.left();
    for (int k = 0; k < m_series.size(); ++k) {
        const Series &s = m_series[k];
        if (s.points.isEmpty())
            continue;
        const QList<QPointF> &at = d.points[k];
        QPen pen(s.color, 2.5);
        p.setPen(pen);
        QPainterPath path;
        // A series of one point gets no line, only its dot.
        for (int i = 0; i < at.size(); ++i)
            i == 0 ? path.moveTo(at[i]) : path.lineTo(at[i]);
        p.drawPath(path);
        p.setBrush(s.color);
        const qreal r = at.size() > 200 ? 1.5 : 3.5;
        for (const QPointF &pt : at)
            p.drawEllipse(pt, r, r);
        // Without this the next series' drawPath would fill its path with this series' colour.
        p.setBrush(Qt::NoBrush);
        const int ly = line;
        p.drawLine(legendX, ly, legendX + 24, ly);
        p.setPen(text);
        p.drawText(legendX + 30, ly + fm.ascent() / 2 - 1, s.name);
        // Moves past the 24 pixel sample, its gap and the name, plus 24 more before the next
        // entry.
        legendX += 30 + fm.horizontalAdvance(s.name) + 24;
    }
}

} // namespace toolkit
