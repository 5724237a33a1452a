/*
 * Draws a line chart with QPainter from what the setters store, each of them asking for a repaint.
 * setSeries() also works out the value axis, from the points inside the time range as it is then,
 * so the range has to be set first for the axis to fit. Times and values become pixels only in
 * positionIn(), within the rectangle from plotArea(), which keeps grid, lines and pointer in
 * agreement. The mouse handlers keep the hovered time, and paintEvent() draws the value box for
 * it.
 */
#include "chartwidget.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "common/readingformat.h"

namespace {
constexpr int tickCount = 4;

// A step of 1, 2 or 5 times a power of ten that cuts span into about count parts.
double niceStep(double span, int count)
{
    // A span of 13 in 4 parts gives 3.25, so power is 1 and the step 5. The span must be above
    // zero for the logarithm, which scaleValues() sees to.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw)
            return factor * power;
    return 10.0 * power;
}

// Whole local hours or days for the time axis, by how long it is.
QList<qint64> timeTicks(qint64 from, qint64 to)
{
    QList<qint64> ticks;
    const qint64 span = to - from;
    // Over 48 hours a tick falls on each local midnight; up to 36 hours on every third hour, and
    // between the two on every sixth.
    const bool days = span > 2 * 86400;
    const int everyHours = span <= 86400 * 1.5 ? 3 : 6;
    QDateTime tick = QDateTime::fromSecsSinceEpoch(from).toLocalTime();
    // Rounded down to the hour or to midnight, the first tick can lie before from, which is why
    // the loop tests for that.
    tick.setTime(QTime(days ? 0 : tick.time().hour(), 0));
    while (tick.toSecsSinceEpoch() <= to) {
        const qint64 at = tick.toSecsSinceEpoch();
        // Hours are stepped singly and tested by the local clock, so ticks stay on hours such as
        // 03:00 and 06:00 even after a clock change.
        if (at >= from && (days || tick.time().hour() % everyHours == 0))
            ticks << at;
        tick = days ? tick.addDays(1) : tick.addSecs(3600);
    }
    return ticks;
}
} // namespace

// Members are initialised in the order of their declaration, so valueText is ready when
// pointedText copies it.
ChartWidget::ChartWidget(QWidget *parent)
    : QWidget(parent)
    , valueText([](double value) { return ReadingFormat::number(value, 1); })
    , pointedText(valueText)
    , timeText([](qint64 time) {
        return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("HH:mm"));
    })
{
    // Without tracking, move events would come only while a button is held, and pointing alone
    // would show nothing.
    setMouseTracking(true);
}

void ChartWidget::setTitle(const QString &text)
{
    title = text;
    update();
}

void ChartWidget::setTimeRange(qint64 newFrom, qint64 newTo)
{
    from = newFrom;
    // At least one second long, because positionIn() divides by the length of the range.
    to = std::max(newTo, newFrom + 1);
    update();
}

void ChartWidget::setMaxGap(qint64 seconds)
{
    maxGap = seconds;
    update();
}

void ChartWidget::setSeries(const QList<Series> &newSeries)
{
    series = newSeries;
    scaleValues();
    update();
}

// Both functions are called unconditionally when measuring and painting, so neither may be empty.
void ChartWidget::setValueText(std::function<QString(double)> axis,
                               std::function<QString(double)> pointed)
{
    valueText = std::move(axis);
    pointedText = std::move(pointed);
    update();
}

void ChartWidget::setTimeText(std::function<QString(qint64)> text)
{
    timeText = std::move(text);
    update();
}

void ChartWidget::setMarks(const QList<QPair<qint64, QString>> &newMarks)
{
    marks = newMarks;
    update();
}

void ChartWidget::scaleValues()
{
    // Starting from the infinities, low stays above high only if no point in the range has a
    // value; the axis then runs from 0 to 1.
    double low = qInf(), high = -qInf();
    for (const Series &each : std::as_const(series))
        for (const QPointF &point : each.points)
            if (!std::isnan(point.y()) && point.x() >= from && point.x() <= to) {
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            }
    if (low > high) {
        low = 0;
        high = 1;
    }
    // A flat line would give a span of zero and no usable step: with all values at 20 the axis is
    // built from 19 to 21 instead.
    if (high - low < 1e-9) {
        low -= 1;
        high += 1;
    }
    // The ends are moved out to whole steps: values from 3.2 to 16.2 give a step of 5 and an axis
    // from 0 to 20.
    step = niceStep(high - low, tickCount);
    lowest = std::floor(low / step) * step;
    highest = std::ceil(high / step) * step;
}

int ChartWidget::valueLabelWidth() const
{
    const QFontMetrics metrics(font());
    int labelWidth = 0;
    // The half step of slack keeps the topmost label when repeated addition overshoots highest by
    // a rounding error. paintEvent() draws its labels with the same loop, so the two must stay
    // alike.
    for (double value = lowest; value <= highest + step / 2; value += step)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(valueText(value)));
    return labelWidth;
}

void ChartWidget::setMinimumValueLabelWidth(int width)
{
    minimumLabelWidth = width;
    update();
}

QRectF ChartWidget::plotArea() const
{
    const QFontMetrics metrics(font());
    // The left margin holds the value labels, the top one the title and the bottom one the time
    // labels. The plot keeps at least 10 pixels each way, however small the widget gets.
    const qreal left = std::max(valueLabelWidth(), minimumLabelWidth) + 8;
    const qreal top = metrics.height() + 6;
    const qreal bottom = metrics.height() + 6;
    return QRectF(left, top, std::max<qreal>(width() - left - 8, 10),
                  std::max<qreal>(height() - top - bottom, 10));
}

QPointF ChartWidget::position(qint64 time, double value) const
{
    return positionIn(plotArea(), time, value);
}

// The plot area costs the measuring of every value label: worked out once by
// callers that place many points.
QPointF ChartWidget::positionIn(const QRectF &area, qint64 time, double value) const
{
    const qreal x = area.left() + area.width() * double(time - from) / double(to - from);
    // Widget coordinates grow downwards, so the value is taken off the bottom: on an axis from 0
    // to 20 in an area from y 20 to 120, a value of 5 lies at 120 - 100 * 5 / 20 = 95.
    const qreal y = area.bottom() - area.height() * (value - lowest) / (highest - lowest);
    return QPointF(x, y);
}

std::optional<qint64> ChartWidget::timeAt(qreal x) const
{
    // The reading nearest to the pointer, of the first series (all share their times).
    if (series.isEmpty())
        return std::nullopt;
    const QRectF area = plotArea();
    std::optional<qint64> nearest;
    // The starting distance is also the limit: with no reading within 12 pixels there is no
    // result. It shrinks with each nearer reading found.
    qreal distance = 12; // pixels
    for (const QPointF &point : series.constFirst().points) {
        if (point.x() < from || point.x() > to)
            continue;
        // Only x is compared, so the value passed is arbitrary, and a reading whose value is NaN
        // can be pointed at too.
        const qreal d = std::abs(positionIn(area, qint64(point.x()), 0).x() - x);
        if (d <= distance) {
            distance = d;
            nearest = qint64(point.x());
        }
    }
    return nearest;
}

QString ChartWidget::hoverText() const
{
    if (!hovered)
        return QString();
    QStringList lines{timeText(*hovered)};
    // A series without a point at this very second adds no line, while a point with a NaN value is
    // listed as missing.
    for (const Series &each : std::as_const(series))
        for (const QPointF &point : each.points)
            if (qint64(point.x()) == *hovered)
                lines << tr("%1: %2", "a line of the chart and its value under the pointer")
                             .arg(each.name, std::isnan(point.y()) ? ReadingFormat::missing
                                                                   : pointedText(point.y()));
    return lines.join(QLatin1Char('\n'));
}

void ChartWidget::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<qint64> time
        = plotArea().contains(event->position()) ? timeAt(event->position().x()) : std::nullopt;
    // Most moves stay at the same reading; repainting only on a change spares drawing the whole
    // chart each time.
    if (time != hovered) {
        hovered = time;
        update();
    }
}

void ChartWidget::leaveEvent(QEvent *)
{
    // Leaving the widget brings no further move event, so the value box has to be cleared here.
    hovered.reset();
    update();
}

QList<QPair<QString, QRectF>> ChartWidget::timeLabelsIn(const QRectF &area) const
{
    const QFontMetrics metrics(font());
    QList<QPair<QString, QRectF>> labels;
    const QList<qint64> ticks = timeTicks(from, to);
    // Every tick's label where they fit; otherwise every second, third...
    // of them, so that those shown stay evenly spaced.
    for (qsizetype every = 1; every <= std::max<qsizetype>(1, ticks.size()); ++every) {
        // Each round starts afresh with a wider spacing: if the labels of 00, 03, 06 and 09
        // collide, 00 and 06 are tried next. The last round holds only the first tick, which has
        // no neighbour to touch.
        labels.clear();
        bool overlap = false;
        for (qsizetype i = 0; i < ticks.size() && !overlap; i += every) {
            const QString label = timeText(ticks[i]);
            const qreal labelWidth = metrics.horizontalAdvance(label);
            const qreal x = positionIn(area, ticks[i], lowest).x();
            // Centred on its tick, but shifted inwards where it would stick out of the widget, so
            // a label at the edge can stand off its grid line.
            const QRectF box(std::clamp(x - labelWidth / 2.0, 0.0, width() - labelWidth),
                             area.bottom() + 3, labelWidth, metrics.height());
            // Labels closer than 6 pixels count as touching, since they would read as one.
            overlap = !labels.isEmpty() && box.left() < labels.constLast().second.right() + 6;
            labels << qMakePair(label, box);
        }
        if (!overlap)
            return labels;
    }
    return {};
}

QList<QRectF> ChartWidget::timeLabelBoxes() const
{
    QList<QRectF> boxes;
    for (const auto &label : timeLabelsIn(plotArea()))
        boxes << label.second;
    return boxes;
}

QSize ChartWidget::minimumSizeHint() const
{
    return QSize(220, 90);
}

QSize ChartWidget::sizeHint() const
{
    return QSize(560, 150);
}

// Paints from back to front: title and grids, then marks, lines and last the pointer's box, so the
// order of the blocks decides what covers what.
void ChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette colours = palette();
    const QRectF area = plotArea();
    const QFontMetrics metrics(font());

    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(QRectF(area.left(), 0, area.width(), area.top() - 2),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    // Which line is which, where there are several: at the right of the
    // title, where it fits beside it.
    qreal legendWidth = 0;
    // Each entry takes a 14 pixel line, a gap of 4, its name and 12 pixels to the next. The
    // drawing loop below uses the same numbers, so a change has to be made in both.
    for (const Series &each : std::as_const(series))
        legendWidth += 14 + 4 + metrics.horizontalAdvance(each.name) + 12;
    if (series.size() > 1 && metrics.horizontalAdvance(title) + legendWidth <= area.width()) {
        qreal right = area.right();
        const qreal middle = (area.top() - 2) / 2.0;
        // Placed from the right edge leftwards, hence in reverse, so that the entries read in the
        // order of the series.
        for (auto each = series.crbegin(); each != series.crend(); ++each) {
            const qreal nameWidth = metrics.horizontalAdvance(each->name);
            painter.setPen(colours.color(QPalette::WindowText));
            painter.drawText(QRectF(right - nameWidth, 0, nameWidth, area.top() - 2),
                             Qt::AlignRight | Qt::AlignVCenter, each->name);
            right -= nameWidth + 4;
            painter.setPen(QPen(each->colour, 2));
            painter.drawLine(QPointF(right - 14, middle), QPointF(right, middle));
            right -= 14 + 12;
        }
    }

    // Value grid and labels.
    QColor grid = colours.color(QPalette::Mid);
    grid.setAlpha(120);
    for (double value = lowest; value <= highest + step / 2; value += step) {
        const qreal y = positionIn(area, from, value).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, valueText(value));
    }
    // Time grid, and the labels that fit without touching each other.
    for (qint64 tick : timeTicks(from, to)) {
        // Every tick gets its grid line, including those whose label timeLabelsIn() leaves out.
        const qreal x = positionIn(area, tick, lowest).x();
        painter.setPen(grid);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    painter.setPen(colours.color(QPalette::WindowText));
    // drawText() at a point takes the baseline, so the ascent is added to the top of the label's
    // box.
    for (const auto &[label, box] : timeLabelsIn(area))
        painter.drawText(QPointF(box.left(), area.bottom() + metrics.ascent() + 3), label);
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(area);

    // Marks: a dashed line at each moment, its label at the top.
    for (const auto &mark : std::as_const(marks)) {
        if (mark.first < from || mark.first > to)
            continue;
        const qreal x = positionIn(area, mark.first, lowest).x();
        painter.setPen(QPen(QColor(0xd0, 0x80, 0x00), 1, Qt::DashLine));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        // The label right of the line, or left of it near the right edge.
        const qreal labelWidth = metrics.horizontalAdvance(mark.second);
        // With the right edge at 500, a 40 pixel label for a line at 480 would end at 523, so it
        // starts at 437 instead.
        const qreal labelX = x + 3 + labelWidth <= area.right() ? x + 3 : x - 3 - labelWidth;
        painter.drawText(QPointF(std::max(labelX, area.left() + 1), area.top() + metrics.ascent()),
                         mark.second);
    }

    // The lines, broken where readings are missing or too far apart. A week
    // has more readings than the chart has pixels: within one pixel column
    // only the lowest and the highest value are drawn besides the first and
    // the last, which draws the same line at a fraction of the cost.
    painter.setClipRect(area.adjusted(-1, -1, 1, 1));
    for (const Series &each : std::as_const(series)) {
        QPainterPath path;
        bool drawing = false;
        qint64 last = 0;
        int column = 0;
        QPointF low, high, latest;
        const auto finishColumn = [&] {
            if (!drawing)
                return;
            // The path already stands at the column's first point. The two extremes follow in
            // order of time, then the last point, from which the next column goes on. They are
            // compared by screen y, so low is the topmost point.
            const bool lowFirst = low.x() <= high.x();
            path.lineTo(lowFirst ? low : high);
            path.lineTo(lowFirst ? high : low);
            path.lineTo(latest);
        };
        for (const QPointF &point : each.points) {
            const qint64 time = qint64(point.x());
            if (std::isnan(point.y())) {
                // The pending column has to be drawn before drawing is cleared, or its extremes
                // would be lost. The next reading then starts a new stretch, however soon it
                // comes.
                finishColumn();
                drawing = false;
                continue;
            }
            const QPointF at = positionIn(area, time, point.y());
            const int atColumn = int(std::floor(at.x()));
            // A distance of exactly maxGap still joins: at 600, readings 600 seconds apart are
            // connected and those 601 apart are not.
            const bool joined = drawing && time - last <= maxGap;
            if (joined && atColumn == column) {
                if (at.y() < low.y())
                    low = at;
                if (at.y() > high.y())
                    high = at;
                latest = at;
            } else {
                finishColumn();
                if (joined) {
                    path.lineTo(at);
                } else {
                    // A reading alone between gaps still shows, as a dot.
                    path.addEllipse(at, 0.8, 0.8);
                    // Each stretch starts with the dot, as it is not yet known whether more
                    // readings follow. The ellipse ends on its own rim, so the path is set back to
                    // the reading before lines go on from it.
                    path.moveTo(at);
                }
                column = atColumn;
                low = high = latest = at;
            }
            drawing = true;
            last = time;
        }
        // The last column is still pending when the points run out.
        finishColumn();
        painter.setPen(QPen(each.colour, 1.6));
        // An open path would otherwise be filled as if it were closed.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.setClipping(false);

    // The values at the time under the pointer.
    if (hovered) {
        const qreal x = positionIn(area, *hovered, lowest).x();
        painter.setPen(QPen(colours.color(QPalette::Highlight), 1));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        const QStringList lines = hoverText().split(QLatin1Char('\n'));
        int boxWidth = 0;
        for (const QString &line : lines)
            boxWidth = std::max(boxWidth, metrics.horizontalAdvance(line));
        QRectF box(x + 6, area.top() + 4, boxWidth + 10, lines.size() * metrics.height() + 6);
        // A box that would pass the right edge goes to the left of the line: with the edge at 500
        // and the line at 450, a box 80 wide would end at 536, so its right side is put at 444.
        if (box.right() > area.right())
            box.moveRight(x - 6);
        painter.setPen(colours.color(QPalette::Mid));
        painter.setBrush(colours.color(QPalette::ToolTipBase));
        painter.drawRect(box);
        painter.setPen(colours.color(QPalette::ToolTipText));
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(
                QPointF(box.left() + 5, box.top() + 3 + metrics.ascent() + i * metrics.height()),
                lines[i]);
    }
}
