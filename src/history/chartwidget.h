#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// A line chart of readings over time, drawn by hand: one or two series in
// their colours, value and time axes sized to their labels, no line across a
// gap where no readings came, and the values at the time under the pointer.
class ChartWidget : public QWidget
{
    Q_OBJECT

public:
    struct Series
    {
        QString name;
        QColor colour;
        // Time in seconds since the epoch, the value in the unit shown; a
        // value that is NaN is a reading without it.
        QList<QPointF> points;
    };

    explicit ChartWidget(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setTimeRange(qint64 from, qint64 to);
    // Readings further apart than this have no line between them.
    void setMaxGap(qint64 seconds);
    void setSeries(const QList<Series> &series);
    // How a value is written on the axis, and with its unit under the
    // pointer; how a time is written.
    void setValueText(std::function<QString(double)> axis, std::function<QString(double)> pointed);
    void setTimeText(std::function<QString(qint64)> text);
    // The width the value labels take, and one to widen them to, so that
    // charts above each other share their time axis.
    int valueLabelWidth() const;
    void setMinimumValueLabelWidth(int width);
    // Moments to mark with a line (an alert's start), each with a label.
    void setMarks(const QList<QPair<qint64, QString>> &marks);
    const QList<QPair<qint64, QString>> &shownMarks() const { return marks; }

    // Where a reading is drawn, and what the pointer shows: for checks.
    QPointF position(qint64 time, double value) const;
    QString hoverText() const;
    // Where the time labels go, left to right.
    QList<QRectF> timeLabelBoxes() const;
    QString chartTitle() const { return title; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF plotArea() const;
    // The time labels that fit, each with where it goes.
    QList<QPair<QString, QRectF>> timeLabelsIn(const QRectF &area) const;
    QPointF positionIn(const QRectF &area, qint64 time, double value) const;
    // The value axis: its lowest and highest value and its step.
    void scaleValues();
    std::optional<qint64> timeAt(qreal x) const;

    QString title;
    qint64 from = 0;
    qint64 to = 1;
    qint64 maxGap = 600;
    QList<Series> series;
    QList<QPair<qint64, QString>> marks;
    std::function<QString(double)> valueText;
    std::function<QString(double)> pointedText;
    std::function<QString(qint64)> timeText;
    int minimumLabelWidth = 0;
    double lowest = 0;
    double highest = 1;
    double step = 1;
    std::optional<qint64> hovered;
};
