#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include "tray/paneltheme.h"

// A temperature drawn as a number for the tray, each size on its own (never a
// large drawing scaled down): a condensed bold figure, sized to the glyphs'
// tight bounds with whole pixels, light on a dark panel and dark on a light
// one, with a thin halo of the other for contrast; light on a dark plate
// where the panel's lightness is unknown. The longest texts ("-88",
// "100") fit every size; the degree sign and a decimal come where they fit.
class TrayNumber
{
public:
    // The sizes trays ask for.
    static const QList<int> sizes;

    struct Style
    {
        PanelTheme::Panel panel = PanelTheme::Panel::Light;
        // Not current (late data, a source error): greyed, with a warning mark.
        bool stale = false;
    };
    // Where a drawing put what, for checks.
    struct Layout
    {
        QString text;   // as drawn
        QRectF glyphs;  // the glyphs' outline, halo not included
        QRectF minus;   // the minus sign's outline; empty without one
        qreal halo = 0; // how far the halo reaches past the glyphs
    };

    // whole: the number rounded to a whole number; decimal: with one decimal
    // (both without unit, "-0" never). The first of these that is legible
    // at size is drawn: decimal with "°", decimal, whole with "°", whole; the
    // decimal only from 32 px on.
    static QPixmap draw(const QString &whole, const QString &decimal, int size, const Style &style,
                        Layout *layout = nullptr);
    // A text as it stands, fitted to size.
    static QPixmap drawText(const QString &text, int size, const Style &style,
                            Layout *layout = nullptr);
    // Every size in one icon, a larger one never showing less than a smaller.
    static QIcon icon(const QString &whole, const QString &decimal, const Style &style);

    // The colours, for checks: the figure's and its halo's (the plate's on
    // an unknown panel).
    static QColor figureColour(const Style &style);
    static QColor haloColour(const Style &style);
};
