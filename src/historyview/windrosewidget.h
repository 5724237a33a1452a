#pragma once

#include <QStringList>
#include <QWidget>

#include "history/windrose.h"

// A wind rose drawn by hand: a petal for each of the sixteen points, as long
// as the share of readings from there, in stacked colours by class of speed;
// the calms' share written in the middle; the classes named beside it.
class WindRoseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WindRoseWidget(QWidget *parent = nullptr);

    void setRose(const WindRose &rose, const QStringList &classNames);
    const WindRose &rose() const { return shown; }

    // A speed class's colour, the slowest palest.
    static QColor classColour(int speedClass);

    // Where the rings' shares are written, for checks.
    const QList<QRectF> &ringLabelBoxes() const { return ringLabels; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WindRose shown;
    QStringList names;
    QList<QRectF> ringLabels;
};
