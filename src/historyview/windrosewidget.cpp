/*
 * Draws wind shares as stacked petals on a polar grid, with a legend at the right. setRose()
 * stores the data and asks for a repaint; paintEvent() works out the layout anew from the widget's
 * size, font and palette, so no geometry is kept that could go stale. It paints in layers, rings,
 * petals, ring labels, then names and calms, because the later ones must stay readable over the
 * earlier.
 */
#include "windrosewidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "common/readingformat.h"
#include "history/winddirection.h"

WindRoseWidget::WindRoseWidget(QWidget *parent)
    : QWidget(parent)
{}

void WindRoseWidget::setRose(const WindRose &rose, const QStringList &classNames)
{
    shown = rose;
    names = classNames;
    update();
}

QColor WindRoseWidget::classColour(int speedClass)
{
    static const QColor colours[WindRose::speedClasses]
        = {QColor(0xbf, 0xdb, 0xf2), QColor(0x7f, 0xb6, 0xe5), QColor(0x3f, 0x8f, 0xd5),
           QColor(0x1f, 0x5f, 0xa8), QColor(0x0c, 0x2f, 0x6b)};
    // An index out of range takes the nearest colour, so a legend with more names than classes
    // repeats the darkest instead of reading past the array.
    return colours[std::clamp(speedClass, 0, WindRose::speedClasses - 1)];
}

QSize WindRoseWidget::minimumSizeHint() const
{
    return QSize(260, 220);
}

QSize WindRoseWidget::sizeHint() const
{
    return QSize(560, 360);
}

void WindRoseWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette colours = palette();
    const QFontMetrics metrics(font());

    // The legend at the right, the rose in the room left.
    int legendWidth = 0;
    for (const QString &name : std::as_const(names))
        legendWidth = std::max(legendWidth, metrics.horizontalAdvance(name));
    legendWidth += 24;
    const QRectF room(0, 0, std::max(100, width() - legendWidth - 8), height());
    const QPointF centre = room.center();
    // Leaves a text line and a few pixels outside the petals for the main points' names, written
    // there later.
    const qreal outer = std::min(room.width(), room.height()) / 2.0 - metrics.height() - 4;
    // The hole's radius is at least a text line, so that the calms' percentage has room in a small
    // widget.
    const qreal inner = std::max<qreal>(metrics.height(), outer * 0.12);

    double longest = 0;
    for (int point = 0; point < WindDirection::points; ++point)
        longest = std::max(longest, shown.pointShare(point));
    // Rings at round shares.
    const double ringStep = longest > 0.4 ? 0.2 : longest > 0.2 ? 0.1 : 0.05;
    // The longest petal, rounded up to a whole ring, falls on the outer radius: a longest share of
    // 0.23 gives a step of 0.1, so 0.3 maps to outer. Without any wind the scale is 0, which also
    // avoids a division by zero.
    const double scale
        = longest > 0 ? (outer - inner) / (std::ceil(longest / ringStep) * ringStep) : 0;
    QColor grid = colours.color(QPalette::Mid);
    grid.setAlpha(120);
    painter.setPen(grid);
    QList<QPair<qreal, QString>> rings;
    // A zero scale must end the loop, as the radius would then never grow. The half pixel keeps
    // the outermost ring, whose summed shares may land just past outer through rounding.
    for (double ring = ringStep; scale > 0 && inner + ring * scale <= outer + 0.5;
         ring += ringStep) {
        const qreal radius = inner + ring * scale;
        painter.drawEllipse(centre, radius, radius);
        rings << qMakePair(radius, ReadingFormat::number(ring * 100.0, 0) + QLatin1Char('%'));
    }
    // Petals, a class on the other.
    const double petal = 360.0 / WindDirection::points;
    for (int point = 0; point < WindDirection::points; ++point) {
        const double angle = point * petal;
        double reach = 0;
        for (int speedClass = 0; speedClass < WindRose::speedClasses; ++speedClass) {
            const double share = shown.share(point, speedClass);
            if (share <= 0)
                continue;
            // reach is the sum of the slower classes' shares: after 0.05, a share of 0.10 is drawn
            // from 0.05 to 0.15.
            const qreal from = inner + reach * scale;
            const qreal to = inner + (reach + share) * scale;
            reach += share;
            QPainterPath wedge;
            // Compass angles run clockwise from north; Qt's anticlockwise from east.
            const double start = 90.0 - angle - petal * 0.4;
            // For east, angle 90, start is -9 and the petal runs 18 degrees to +9, leaving 4.5
            // degrees free before the next one.
            wedge.arcMoveTo(QRectF(centre.x() - to, centre.y() - to, 2 * to, 2 * to), start);
            wedge.arcTo(QRectF(centre.x() - to, centre.y() - to, 2 * to, 2 * to), start,
                        petal * 0.8);
            // Going back clockwise along the inner arc lets arcTo() join the two arcs by a
            // straight side; closeSubpath() adds the other side.
            wedge.arcTo(QRectF(centre.x() - from, centre.y() - from, 2 * from, 2 * from),
                        start + petal * 0.8, -petal * 0.8);
            wedge.closeSubpath();
            painter.setPen(QPen(colours.color(QPalette::Base), 0.5));
            painter.setBrush(classColour(speedClass));
            painter.drawPath(wedge);
        }
    }
    // The rings' shares over the petals, each on a plate of the background,
    // along the line between north-east and east-north-east, where it hides
    // the least.
    ringLabels.clear();
    QColor plate = colours.color(QPalette::Base);
    plate.setAlpha(235);
    const double between = (2.5 * petal) * M_PI / 180.0;
    for (const auto &[radius, text] : std::as_const(rings)) {
        // With compass angles the sine goes right, and the cosine is subtracted because y grows
        // downwards. between is 56.25 degrees, in radians.
        const QPointF at(centre.x() + radius * std::sin(between),
                         centre.y() - radius * std::cos(between));
        const QRectF box(at.x() - metrics.horizontalAdvance(text) / 2.0 - 2,
                         at.y() - metrics.height() / 2.0,
                         metrics.horizontalAdvance(text) + 4, metrics.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(plate);
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignCenter, text);
        ringLabels << box;
    }
    // The four main points' names, the calms in the middle.
    painter.setPen(colours.color(QPalette::WindowText));
    // Without this the circle of the calms would be filled with the last label's plate colour.
    painter.setBrush(Qt::NoBrush);
    for (int point = 0; point < WindDirection::points; point += 4) {
        const double radians = point * petal * M_PI / 180.0;
        const QString name = WindDirection::pointName(point);
        const QPointF at(centre.x() + (outer + metrics.height() / 2.0 + 2) * std::sin(radians),
                         centre.y() - (outer + metrics.height() / 2.0 + 2) * std::cos(radians));
        painter.drawText(QRectF(at.x() - 30, at.y() - metrics.height() / 2.0, 60, metrics.height()),
                         Qt::AlignCenter, name);
    }
    painter.drawEllipse(centre, inner, inner);
    painter.drawText(QRectF(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner),
                     Qt::AlignCenter,
                     ReadingFormat::number(shown.calmShare() * 100.0, 0) + QLatin1Char('%'));
    // The legend: each class, and the calms.
    qreal y = 8;
    const qreal x = room.right() + 8;
    for (int speedClass = 0; speedClass < int(names.size()); ++speedClass) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(classColour(speedClass));
        painter.drawRect(QRectF(x, y + 2, 12, metrics.height() - 4));
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(QPointF(x + 18, y + metrics.ascent()), names[speedClass]);
        y += metrics.height() + 4;
    }
    painter.drawText(QPointF(x, y + metrics.ascent()), tr("Middle: calm"));
}
