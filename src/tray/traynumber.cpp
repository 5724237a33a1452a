#include "traynumber.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
const QString degree = QStringLiteral("°");
// Narrower than this the figures would no longer read as figures.
constexpr qreal narrowest = 0.62;
// The outlines are made at this size, then scaled to each icon's pixels.
constexpr int outlineSize = 100;

qreal haloWidth(int size)
{
    return size >= 40 ? 1.5 : 1.0;
}

// The smallest figure height still read at a glance in a tray.
qreal legibleHeight(int size)
{
    return std::max<qreal>(9.0, size * 0.4);
}

QPainterPath outline(const QString &text)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(outlineSize);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// How text fits in a square of size: the figure height in whole pixels and
// the horizontal squeeze.
struct Fit
{
    QString text;
    QPainterPath path;
    int height = 0;
    qreal squeeze = 1.0;
};

Fit fit(const QString &text, int size)
{
    Fit result;
    result.text = text;
    result.path = outline(text);
    const QRectF bounds = result.path.boundingRect();
    const qreal room = size - 2.0 * std::ceil(haloWidth(size));
    const qreal aspect = bounds.width() / bounds.height();
    qreal height = room;
    qreal squeeze = std::min<qreal>(1.0, room / (aspect * height));
    if (squeeze < narrowest) {
        squeeze = narrowest;
        height = room / (aspect * squeeze);
    }
    result.height = std::max(1, int(std::floor(height)));
    result.squeeze = squeeze;
    return result;
}
} // namespace

const QList<int> TrayNumber::sizes{16, 20, 22, 24, 32, 40, 44, 48, 64};

QColor TrayNumber::figureColour(const Style &style)
{
    const bool dark = style.panel == PanelTheme::Panel::Dark;
    if (style.stale)
        return dark ? QColor(0xa6, 0xa6, 0xa6) : QColor(0x6e, 0x6e, 0x6e);
    return dark ? QColor(0xff, 0xff, 0xff) : QColor(0x14, 0x14, 0x14);
}

QColor TrayNumber::haloColour(const Style &style)
{
    return style.panel == PanelTheme::Panel::Dark ? QColor(0, 0, 0, 200)
                                                  : QColor(255, 255, 255, 200);
}

QPixmap TrayNumber::draw(const QString &whole, const QString &decimal, int size, const Style &style,
                         Layout *layout)
{
    // The degree sign goes with figures only, not with the missing mark.
    const bool figures
        = std::any_of(whole.begin(), whole.end(), [](QChar c) { return c.isDigit(); });
    QStringList candidates;
    if (figures && size >= 32 && !decimal.isEmpty() && decimal != whole)
        candidates << decimal + degree << decimal;
    if (figures)
        candidates << whole + degree;
    candidates << whole;
    Fit chosen;
    for (const QString &text : std::as_const(candidates)) {
        chosen = fit(text, size);
        if (chosen.height >= legibleHeight(size))
            break;
    }

    // Whole pixels: the figure's height, its top and its left edge.
    const QRectF bounds = chosen.path.boundingRect();
    const qreal scale = chosen.height / bounds.height();
    const qreal width = bounds.width() * scale * chosen.squeeze;
    const qreal left = std::floor((size - width) / 2.0);
    const qreal top = std::floor((size - chosen.height) / 2.0);
    QTransform place;
    place.translate(left, top);
    place.scale(scale * chosen.squeeze, scale);
    place.translate(-bounds.left(), -bounds.top());
    const QPainterPath figure = place.map(chosen.path);

    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal halo = haloWidth(size);
    painter.strokePath(
        figure, QPen(haloColour(style), 2 * halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(figure, figureColour(style));
    if (style.stale) {
        // A small warning mark in the lower right corner, over the figure.
        const qreal mark = std::max(6, size / 3);
        const QPointF corner(size - 0.5, size - 0.5);
        QPainterPath triangle;
        triangle.moveTo(corner.x() - mark / 2, corner.y() - mark);
        triangle.lineTo(corner);
        triangle.lineTo(corner.x() - mark, corner.y());
        triangle.closeSubpath();
        painter.setPen(QPen(QColor(0x3a, 0x30, 0x00), 1));
        painter.setBrush(QColor(0xff, 0xd2, 0x1f));
        painter.drawPath(triangle);
    }
    painter.end();

    if (layout) {
        layout->text = chosen.text;
        layout->glyphs = figure.boundingRect();
        layout->halo = halo;
        layout->minus = chosen.text.startsWith(QLatin1Char('-'))
                            ? place.map(outline(QStringLiteral("-"))).boundingRect()
                            : QRectF();
    }
    return pixmap;
}

QIcon TrayNumber::icon(const QString &whole, const QString &decimal, const Style &style)
{
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(draw(whole, decimal, size, style));
    return icon;
}
