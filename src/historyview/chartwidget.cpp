#include "chartwidget.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "common/readingformat.h"

ChartWidget::ChartWidget(QWidget *parent)
    : QWidget(parent)
    , inUnit([](double value) { return value; })
    , valueText([](double value) { return ReadingFormat::number(value, 1); })
    , pointedText(valueText)
    , clock([](qint64 time) {
        return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("HH:mm"));
    })
{
    setMouseTracking(true);
}

void ChartWidget::setTitle(const QString &text)
{
    title = text;
    update();
}

void ChartWidget::setData(const ChartData &newData, const QList<Series> &newSeries)
{
    series = newSeries;
    dataChanged(newData);
    // Other lines, names or colours: drawn again whole.
    update();
}

namespace {
// Two values alike, missing ones included.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
} // namespace

void ChartWidget::dataChanged(const ChartData &newData)
{
    // Columns of other times: the one pointed at is no longer under the pointer.
    const bool sameColumns = newData.from() == data.from() && newData.columns() == data.columns()
                             && newData.columnSeconds() == data.columnSeconds()
                             && newData.values() == data.values();
    if (!sameColumns)
        hovered.reset();
    const ChartData before = std::exchange(data, newData);
    const ChartScale::Axis axisBefore = axis;
    scaleValues();
    // A reading a second changes a column or two: only they are drawn again,
    // where the scale, the breaks in the lines and what is pointed at stay.
    if (!sameColumns || hovered || axis.lowest != axisBefore.lowest
        || axis.highest != axisBefore.highest || axis.step != axisBefore.step
        || data.maxGap() != before.maxGap()) {
        update();
        return;
    }
    int first = data.columns(), last = -1;
    for (qsizetype i = 0; i < data.values().size(); ++i)
        for (int column = 0; column < data.columns(); ++column) {
            const ChartData::Column &a = data.series(i)[column];
            const ChartData::Column &b = before.series(i)[column];
            if (a.count != b.count || a.first != b.first || !same(a.low, b.low)
                || !same(a.mean, b.mean) || !same(a.high, b.high)) {
                first = std::min(first, column);
                last = std::max(last, column);
            }
        }
    if (last < 0)
        return;
    // With the lines to the columns beside them.
    const QRectF area = plotArea();
    const qreal left = columnX(area, std::max(0, first - 1)) - 2;
    const qreal right = columnX(area, std::min(data.columns() - 1, last + 1)) + 2;
    update(QRectF(left, 0, right - left, height()).toAlignedRect());
}

void ChartWidget::setInUnit(std::function<double(double)> convert)
{
    inUnit = std::move(convert);
    scaleValues();
    update();
}

void ChartWidget::setValueText(std::function<QString(double)> axisText,
                               std::function<QString(double)> pointed)
{
    valueText = std::move(axisText);
    pointedText = std::move(pointed);
    update();
}

void ChartWidget::setClock(std::function<QString(qint64)> text)
{
    clock = std::move(text);
    update();
}

void ChartWidget::setMarks(const QList<QPair<qint64, QString>> &newMarks)
{
    // Every reading brings the marks again, mostly the same: a chart drawn
    // anew for each would undo the drawing of the new column alone.
    if (marks == newMarks)
        return;
    marks = newMarks;
    update();
}

void ChartWidget::scaleValues()
{
    double low = qInf(), high = -qInf();
    for (const Series &each : std::as_const(series)) {
        if (each.index >= data.values().size())
            continue;
        for (const ChartData::Column &column : data.series(each.index)) {
            if (column.count == 0 || std::isnan(column.mean))
                continue;
            low = std::min(low, inUnit(column.low));
            high = std::max(high, inUnit(column.high));
        }
    }
    axis = ChartScale::valueAxis(low, high);
}

int ChartWidget::valueLabelWidth() const
{
    const QFontMetrics metrics(font());
    int labelWidth = 0;
    for (double value = axis.lowest; value <= axis.highest + axis.step / 2; value += axis.step)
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
    const qreal left = std::max(valueLabelWidth(), minimumLabelWidth) + 8;
    const qreal top = metrics.height() + 6;
    const qreal bottom = metrics.height() + 6;
    return QRectF(left, top, std::max<qreal>(width() - left - 8, 10),
                  std::max<qreal>(height() - top - bottom, 10));
}

int ChartWidget::columnsWanted() const
{
    return std::max(10, int(plotArea().width()));
}

QPointF ChartWidget::position(qint64 time, double value) const
{
    return positionIn(plotArea(), time, value);
}

// The plot area costs the measuring of every value label: worked out once by
// callers that place many points.
QPointF ChartWidget::positionIn(const QRectF &area, qint64 time, double value) const
{
    // A time of the chart is drawn in the middle of its column.
    const qint64 column = time >= data.from() ? (time - data.from()) / data.columnSeconds() : -1;
    const double span = std::max<double>(1, data.to() - data.from());
    const qreal x = column >= 0 && column < data.columns()
                        ? columnX(area, int(column))
                        : area.left() + area.width() * double(time - data.from()) / span;
    const qreal y
        = area.bottom() - area.height() * (value - axis.lowest) / (axis.highest - axis.lowest);
    return QPointF(x, y);
}

qreal ChartWidget::columnX(const QRectF &area, int column) const
{
    return area.left() + area.width() * (column + 0.5) / std::max(1, data.columns());
}

QString ChartWidget::columnPeriod(int column) const
{
    const qint64 start = data.from() + column * data.columnSeconds();
    const qint64 end = start + data.columnSeconds();
    const QDateTime from = QDateTime::fromSecsSinceEpoch(start);
    const QDateTime to = QDateTime::fromSecsSinceEpoch(end);
    // A column of a reading or two is its first reading's time; a longer
    // one its stretch, with the day where the chart spans days or the time
    // is not of the chart's last day.
    const QDate lastDay = QDateTime::fromSecsSinceEpoch(data.to() - 1).date();
    const bool days = data.to() - data.from() > 2 * 86400;
    const auto dayAndTime = [this, days, lastDay](const QDateTime &at) {
        return days || at.date() != lastDay
                   ? tr("%1 %2", "a date and a time of day")
                         .arg(at.toString(ChartScale::tr("M/d")), clock(at.toSecsSinceEpoch()))
                   : clock(at.toSecsSinceEpoch());
    };
    if (!series.isEmpty() && series.first().index < data.values().size()) {
        const ChartData::Column &first = data.series(series.first().index)[column];
        if (first.count == 1 && first.first >= start)
            return dayAndTime(QDateTime::fromSecsSinceEpoch(first.first));
    }
    if (data.columnSeconds() >= 86400)
        return tr("%1–%2", "a stretch of days")
            .arg(from.toString(ChartScale::tr("M/d")),
                 to.addSecs(-1).toString(ChartScale::tr("M/d")));
    return tr("%1–%2", "a stretch of time").arg(dayAndTime(from), clock(end));
}

QString ChartWidget::hoverText() const
{
    if (!hovered)
        return QString();
    QStringList lines{columnPeriod(*hovered)};
    for (const Series &each : std::as_const(series)) {
        if (each.index >= data.values().size())
            continue;
        const ChartData::Column &column = data.series(each.index)[*hovered];
        QString value = ReadingFormat::missing;
        if (column.count > 0 && !std::isnan(column.mean)) {
            value = pointedText(inUnit(column.mean));
            if (data.isBand() && column.low < column.high)
                value = tr("%1 (%2 to %3)", "a mean, and its low and high")
                            .arg(value, pointedText(inUnit(column.low)),
                                 pointedText(inUnit(column.high)));
        }
        lines << tr("%1: %2", "a line of the chart and its value under the pointer")
                     .arg(each.name, value);
    }
    return lines.join(QLatin1Char('\n'));
}

void ChartWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF area = plotArea();
    std::optional<int> column;
    if (area.contains(event->position()) && data.columns() > 0) {
        // The pixel under the pointer, by its middle: a column may be a pixel wide.
        const qreal x = std::floor(event->position().x()) + 0.5;
        const int index = int((x - area.left()) / area.width() * data.columns());
        // The column with readings nearest to the pointer, within a few pixels.
        const int reach = std::max(1, int(12 * data.columns() / std::max<qreal>(1, area.width())));
        for (int distance = 0; distance <= reach && !column; ++distance)
            for (int candidate : {index - distance, index + distance})
                if (!column && candidate >= 0 && candidate < data.columns() && !series.isEmpty()
                    && series.first().index < data.values().size()
                    && data.series(series.first().index)[candidate].count > 0)
                    column = candidate;
    }
    if (column != hovered) {
        hovered = column;
        update();
    }
}

void ChartWidget::leaveEvent(QEvent *)
{
    hovered.reset();
    update();
}

QSize ChartWidget::minimumSizeHint() const
{
    return QSize(220, 90);
}

QSize ChartWidget::sizeHint() const
{
    return QSize(560, 150);
}

QList<QPair<QString, QRectF>> ChartWidget::timeLabelsIn(const QRectF &area) const
{
    const QFontMetrics metrics(font());
    const QList<qint64> ticks = ChartScale::timeTicks(data.from(), data.to());
    const ChartScale::TimeUnit unit = ChartScale::unitFor(data.to() - data.from());
    QStringList texts;
    QList<qreal> centres, widths;
    for (qint64 tick : ticks) {
        texts << ChartScale::tickLabel(tick, unit, clock);
        centres << positionIn(area, tick, axis.lowest).x();
        widths << metrics.horizontalAdvance(texts.constLast());
    }
    // Right of the value labels: the lowest of them reaches below the plot.
    const qreal leftmost = area.left();
    QList<QPair<QString, QRectF>> labels;
    for (int i : ChartScale::fitting(centres, widths, leftmost, width(), 6)) {
        const qreal left = std::clamp(centres[i] - widths[i] / 2.0, leftmost,
                                      std::max(leftmost, width() - widths[i]));
        labels << qMakePair(texts[i], QRectF(left, area.bottom() + 3, widths[i], metrics.height()));
    }
    return labels;
}

QList<QRectF> ChartWidget::timeLabelBoxes() const
{
    QList<QRectF> boxes;
    for (const auto &label : timeLabelsIn(plotArea()))
        boxes << label.second;
    return boxes;
}

QList<QRectF> ChartWidget::valueLabelBoxes() const
{
    const QRectF area = plotArea();
    const QFontMetrics metrics(font());
    QList<QRectF> boxes;
    for (double value = axis.lowest; value <= axis.highest + axis.step / 2; value += axis.step) {
        const qreal y = positionIn(area, data.from(), value).y();
        const int textWidth = metrics.horizontalAdvance(valueText(value));
        boxes << QRectF(area.left() - 4 - textWidth, y - metrics.height() / 2.0, textWidth,
                        metrics.height());
    }
    return boxes;
}

QStringList ChartWidget::timeLabels() const
{
    QStringList labels;
    for (const auto &label : timeLabelsIn(plotArea()))
        labels << label.first;
    return labels;
}

void ChartWidget::paintEvent(QPaintEvent *event)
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
    for (const Series &each : std::as_const(series))
        legendWidth += 14 + 4 + metrics.horizontalAdvance(each.name) + 12;
    if (series.size() > 1 && metrics.horizontalAdvance(title) + legendWidth <= area.width()) {
        qreal right = area.right();
        const qreal middle = (area.top() - 2) / 2.0;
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
    for (double value = axis.lowest; value <= axis.highest + axis.step / 2; value += axis.step) {
        const qreal y = positionIn(area, data.from(), value).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, valueText(value));
    }
    // Time grid, and the labels that stand apart.
    for (qint64 tick : ChartScale::timeTicks(data.from(), data.to())) {
        const qreal x = positionIn(area, tick, axis.lowest).x();
        painter.setPen(grid);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    painter.setPen(colours.color(QPalette::WindowText));
    for (const auto &[label, box] : timeLabelsIn(area))
        painter.drawText(QPointF(box.left(), area.bottom() + metrics.ascent() + 3), label);
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(area);

    // Marks: a dashed line at each moment, its label at the top.
    for (const auto &mark : std::as_const(marks)) {
        if (mark.first < data.from() || mark.first > data.to())
            continue;
        const qreal x = positionIn(area, mark.first, axis.lowest).x();
        painter.setPen(QPen(QColor(0xd0, 0x80, 0x00), 1, Qt::DashLine));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        // The label right of the line, or left of it near the right edge.
        const qreal labelWidth = metrics.horizontalAdvance(mark.second);
        const qreal labelX = x + 3 + labelWidth <= area.right() ? x + 3 : x - 3 - labelWidth;
        painter.drawText(QPointF(std::max(labelX, area.left() + 1), area.top() + metrics.ascent()),
                         mark.second);
    }

    // The series, column by column: runs of columns with readings close
    // enough together, each a line through the means with each column's low
    // to high, or, where columns hold many readings, a band with its mean.
    painter.setClipRect(area.adjusted(-1, -1, 1, 1));
    const qint64 gap = data.maxGap();
    // Only the columns where the chart is drawn again, and one beyond at
    // either side for the lines that cross into it.
    const qreal columnWidth = area.width() / std::max(1, data.columns());
    const int shownFirst
        = std::max(0, int(std::floor((event->rect().left() - area.left()) / columnWidth)) - 2);
    const int shownLast
        = std::min(data.columns() - 1,
                   int(std::ceil((event->rect().right() - area.left()) / columnWidth)) + 2);
    const auto y = [&](double value) {
        return area.bottom()
               - area.height() * (inUnit(value) - axis.lowest) / (axis.highest - axis.lowest);
    };
    for (const Series &each : std::as_const(series)) {
        if (each.index >= data.values().size())
            continue;
        const QList<ChartData::Column> &columns = data.series(each.index);
        QList<QList<int>> runs;
        int last = -1;
        for (int i = 0; i < data.columns(); ++i) {
            if (columns[i].count == 0 || std::isnan(columns[i].mean))
                continue;
            if (last < 0 || (i - last) * data.columnSeconds() > gap)
                runs << QList<int>();
            runs.last() << i;
            last = i;
        }
        // Drawn in pieces of a few dozen columns: a path that crosses the
        // chart's height hundreds of times (years of pressure in columns of
        // days) is filled row by row across all its crossings at once,
        // which took the painter tens of milliseconds for one chart.
        constexpr int piece = 32;
        QList<QPainterPath> means, extents, bands;
        for (const QList<int> &whole : std::as_const(runs)) {
            if (whole.first() > shownLast || whole.last() < shownFirst)
                continue;
            // The run's columns there, with its last before and first after.
            QList<int> run;
            int before = -1;
            for (int i : whole) {
                if (i < shownFirst) {
                    before = i;
                    continue;
                }
                run << i;
                if (i > shownLast)
                    break;
            }
            if (before >= 0)
                run.prepend(before);
            if (whole.size() == 1) {
                QPainterPath dot;
                dot.addEllipse(QPointF(columnX(area, run.first()), y(columns[run.first()].mean)),
                               0.8, 0.8);
                means << dot;
            }
            // Each piece starts where the one before ends, so that the line
            // goes on unbroken; the column they share is drawn upright once.
            for (qsizetype start = 0; start == 0 || start < run.size() - 1; start += piece) {
                const QList<int> part = run.mid(start, piece + 1);
                QPainterPath line, upright;
                line.moveTo(columnX(area, part.first()), y(columns[part.first()].mean));
                for (qsizetype k = 0; k < part.size(); ++k) {
                    const int i = part[k];
                    const qreal x = columnX(area, i);
                    line.lineTo(x, y(columns[i].mean));
                    const bool shared = k == part.size() - 1 && start + k < run.size() - 1;
                    if (!shared && columns[i].low < columns[i].high) {
                        upright.moveTo(x, y(columns[i].low));
                        upright.lineTo(x, y(columns[i].high));
                    }
                }
                means << line;
                extents << upright;
                if (data.isBand() && part.size() > 1) {
                    QPolygonF outline;
                    for (int i : part)
                        outline << QPointF(columnX(area, i), y(columns[i].high));
                    for (auto i = part.crbegin(); i != part.crend(); ++i)
                        outline << QPointF(columnX(area, *i), y(columns[*i].low));
                    QPainterPath band;
                    band.addPolygon(outline);
                    band.closeSubpath();
                    bands << band;
                }
            }
        }
        QColor fill = each.colour;
        fill.setAlpha(60);
        // The bands and the columns' upright lines are as good unsmoothed:
        // a band's edges step a column, about a pixel, at a time.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        for (const QPainterPath &band : std::as_const(bands))
            painter.drawPath(band);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(data.isBand() ? fill : each.colour, 1.0));
        for (const QPainterPath &upright : std::as_const(extents))
            painter.drawPath(upright);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(each.colour, 1.6));
        for (const QPainterPath &line : std::as_const(means))
            painter.drawPath(line);
    }
    painter.setClipping(false);

    // The values of the column under the pointer.
    if (hovered) {
        const qreal x = columnX(area, *hovered);
        painter.setPen(QPen(colours.color(QPalette::Highlight), 1));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        const QStringList lines = hoverText().split(QLatin1Char('\n'));
        int boxWidth = 0;
        for (const QString &line : lines)
            boxWidth = std::max(boxWidth, metrics.horizontalAdvance(line));
        QRectF box(x + 6, area.top() + 4, boxWidth + 10, lines.size() * metrics.height() + 6);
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
