#include "traynumber.h"

#include <QFont>
#include <QHash>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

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

// Outlining a text is most of a drawing's work, and every size draws the same
// few texts: they are kept (GUI thread only).
QPainterPath outline(const QString &text)
{
    static QHash<QString, QPainterPath> outlines;
    QFont font = QGuiApplication::font();
    font.setPixelSize(outlineSize);
    font.setBold(true);
    const QString key = font.key() + QLatin1Char('\n') + text;
    if (const auto known = outlines.constFind(key); known != outlines.constEnd())
        return *known;
    if (outlines.size() > 64)
        outlines.clear();
    QPainterPath path;
    path.addText(0, 0, font, text);
    outlines.insert(key, path);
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

// The figure height at which path fits a square of size, no narrower than
// narrowest allows.
qreal heightToFit(const QPainterPath &path, int size)
{
    const QRectF bounds = path.boundingRect();
    const qreal room = size - 2.0 * std::ceil(haloWidth(size));
    const qreal aspect = bounds.width() / bounds.height();
    return std::min(room, room / (aspect * narrowest));
}

Fit fit(const QString &text, int size)
{
    Fit result;
    result.text = text;
    result.path = outline(text);
    const QRectF bounds = result.path.boundingRect();
    const qreal room = size - 2.0 * std::ceil(haloWidth(size));
    const qreal aspect = bounds.width() / bounds.height();
    // A number is as tall with its minus sign as without, whatever its
    // digits: -4 and 8 fill the slot alike, so a frost does not look like a
    // smaller number. Its height is that of the same count of zeros, with a
    // minus sign and without.
    qreal height = heightToFit(result.path, size);
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) {
        QString zeros = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
        for (QChar &c : zeros)
            if (c.isDigit())
                c = QLatin1Char('0');
        height = std::min(heightToFit(outline(zeros), size),
                          heightToFit(outline(QLatin1Char('-') + zeros), size));
    }
    result.height = std::max(1, int(std::floor(height)));
    result.squeeze = std::min<qreal>(1.0, room / (aspect * result.height));
    return result;
}
// The glyphs' shape grown by radius pixels (a disc), in colour: stroking the
// outline would cost more than all else of a drawing together.
QImage haloAround(const QImage &glyphs, int radius, const QColor &colour)
{
    const int size = glyphs.width();
    QImage halo(size, size, QImage::Format_ARGB32_Premultiplied);
    halo.fill(Qt::transparent);
    const qreal reach = (radius + 0.5) * (radius + 0.5);
    for (int y = 0; y < size; ++y) {
        auto *out = reinterpret_cast<QRgb *>(halo.scanLine(y));
        for (int x = 0; x < size; ++x) {
            int alpha = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                const int row = y + dy;
                if (row < 0 || row >= size)
                    continue;
                const auto *in = reinterpret_cast<const QRgb *>(glyphs.constScanLine(row));
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int column = x + dx;
                    if (column >= 0 && column < size && dx * dx + dy * dy <= reach)
                        alpha = std::max(alpha, qAlpha(in[column]));
                }
            }
            const int a = alpha * colour.alpha() / 255;
            out[x] = qRgba(colour.red() * a / 255, colour.green() * a / 255,
                           colour.blue() * a / 255, a);
        }
    }
    return halo;
}
} // namespace

const QList<int> TrayNumber::sizes{16, 20, 22, 24, 32, 40, 44, 48, 64};

QColor TrayNumber::figureColour(const Style &style)
{
    // On a panel of unknown lightness: light figures on a dark plate.
    const bool light = style.panel != PanelTheme::Panel::Light;
    if (style.stale)
        return light ? QColor(0xa6, 0xa6, 0xa6) : QColor(0x6e, 0x6e, 0x6e);
    return light ? QColor(0xff, 0xff, 0xff) : QColor(0x14, 0x14, 0x14);
}

QColor TrayNumber::haloColour(const Style &style)
{
    switch (style.panel) {
    case PanelTheme::Panel::Dark:
        return QColor(0, 0, 0, 200);
    case PanelTheme::Panel::Light:
        return QColor(255, 255, 255, 200);
    case PanelTheme::Panel::Unknown:
        break;
    }
    // The plate: apart from a light panel by itself, from a dark one by its
    // light figures.
    return QColor(0x1c, 0x1c, 0x1c);
}

namespace {
// The texts a number may be drawn as, the fullest first: the decimal with
// "°", the decimal, the whole number with "°", the whole number. The decimal
// only from 32 px on; the degree sign only with figures.
QStringList candidates(const QString &whole, const QString &decimal, int size)
{
    const bool figures
        = std::any_of(whole.begin(), whole.end(), [](QChar c) { return c.isDigit(); });
    QStringList texts;
    if (figures && size >= 32 && !decimal.isEmpty() && decimal != whole)
        texts << decimal + degree << decimal;
    if (figures)
        texts << whole + degree;
    texts << whole;
    return texts;
}

// The fullest text legible at size, no fuller than fullest (an index into
// the texts of the largest size).
Fit legible(const QString &whole, const QString &decimal, int size, int *level = nullptr)
{
    const QStringList texts = candidates(whole, decimal, size);
    const QStringList all = candidates(whole, decimal, std::numeric_limits<int>::max());
    Fit chosen;
    for (const QString &text : texts) {
        chosen = fit(text, size);
        if (chosen.height >= legibleHeight(size))
            break;
    }
    if (level)
        *level = int(all.indexOf(chosen.text));
    return chosen;
}

QPixmap drawFit(const Fit &chosen, int size, const TrayNumber::Style &style,
                TrayNumber::Layout *layout = nullptr);
} // namespace

QPixmap TrayNumber::draw(const QString &whole, const QString &decimal, int size, const Style &style,
                         Layout *layout)
{
    return drawFit(legible(whole, decimal, size), size, style, layout);
}

QPixmap TrayNumber::drawText(const QString &text, int size, const Style &style, Layout *layout)
{
    return drawFit(fit(text, size), size, style, layout);
}

namespace {
QPixmap drawFit(const Fit &chosen, int size, const TrayNumber::Style &style,
                TrayNumber::Layout *layout)
{
    // Whole pixels: the figure's height, its top and its left edge.
    const QRectF bounds = chosen.path.boundingRect();
    const qreal scale = chosen.height / bounds.height();
    const qreal width = bounds.width() * scale * chosen.squeeze;
    // (A hair added against rounding: a width of exactly the room centres on a whole pixel.)
    const qreal left = std::floor((size - width) / 2.0 + 1e-6);
    const qreal top = std::floor((size - chosen.height) / 2.0);
    QTransform place;
    place.translate(left, top);
    place.scale(scale * chosen.squeeze, scale);
    place.translate(-bounds.left(), -bounds.top());
    const QPainterPath figure = place.map(chosen.path);

    QImage glyphs(size, size, QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    {
        QPainter painter(&glyphs);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(figure, TrayNumber::figureColour(style));
    }
    const int halo = int(std::ceil(haloWidth(size)));
    QImage image;
    if (style.panel == PanelTheme::Panel::Unknown) {
        // Nobody says how light the panel is: a solid plate behind the
        // figures reads on any panel, where a thin outline at 16 px blurs
        // into a grey blob on a light one.
        image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter plate(&image);
        plate.setRenderHint(QPainter::Antialiasing);
        plate.setPen(Qt::NoPen);
        plate.setBrush(TrayNumber::haloColour(style));
        const qreal radius = size / 6.0;
        plate.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
    } else {
        image = haloAround(glyphs, halo, TrayNumber::haloColour(style));
    }
    QPainter painter(&image);
    painter.drawImage(0, 0, glyphs);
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
    return QPixmap::fromImage(image);
}
} // namespace

QIcon TrayNumber::icon(const QString &whole, const QString &decimal, const Style &style)
{
    // A larger size never shows less than a smaller one: a text legible there
    // is as legible larger, however the rule of thumb for legibility grows.
    const QStringList all = candidates(whole, decimal, std::numeric_limits<int>::max());
    int fullest = int(all.size()) - 1;
    QIcon icon;
    for (int size : sizes) {
        int level = 0;
        const Fit chosen = legible(whole, decimal, size, &level);
        fullest = std::min(fullest, level);
        icon.addPixmap(level == fullest ? drawFit(chosen, size, style)
                                        : drawText(all[fullest], size, style));
    }
    return icon;
}
