#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "history/chartdata.h"
#include "historyview/chartscale.h"

// A chart of the history drawn by hand: one or two of a ChartData's values in
// their colours, as lines through their columns or, where each column holds
// many readings (a year), as a band from low to high with the mean as its
// line; no line across a gap without readings; value and time axes sized to
// their labels; the values of the column under the pointer, named by the
// stretch of time it stands for.
class ChartWidget : public QWidget
{
    Q_OBJECT

public:
    struct Series
    {
        QString name;
        QColor colour;
        int index = 0; // the value's place in the data's values
    };

    explicit ChartWidget(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // What to draw; the data's values in the station's units, shown through inUnit.
    void setData(const ChartData &data, const QList<Series> &series);
    // The data's columns took a reading: drawn again, no reading of the history.
    void dataChanged(const ChartData &data);
    void setInUnit(std::function<double(double)> inUnit);
    // How a value is written on the axis, and with its unit under the
    // pointer; how the clock writes a time.
    void setValueText(std::function<QString(double)> axis, std::function<QString(double)> pointed);
    void setClock(std::function<QString(qint64)> clock);
    // The width the value labels take, and one to widen them to, so that
    // charts above each other share their time axis.
    int valueLabelWidth() const;
    void setMinimumValueLabelWidth(int width);
    // Moments to mark with a line (an alert's start), each with a label.
    void setMarks(const QList<QPair<qint64, QString>> &marks);
    const QList<QPair<qint64, QString>> &shownMarks() const { return marks; }
    // How many columns of data the chart has room for.
    int columnsWanted() const;

    // Where a value of a time is drawn, what the pointer shows, where the
    // time labels go: for checks.
    QPointF position(qint64 time, double value) const;
    QString hoverText() const;
    QString chartTitle() const { return title; }
    QList<QRectF> timeLabelBoxes() const;
    QList<QRectF> valueLabelBoxes() const;
    QStringList timeLabels() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF plotArea() const;
    QPointF positionIn(const QRectF &area, qint64 time, double value) const;
    qreal columnX(const QRectF &area, int column) const;
    void scaleValues();
    // The time labels that fit, each with where it goes.
    QList<QPair<QString, QRectF>> timeLabelsIn(const QRectF &area) const;
    // What a column stands for: its time, or its stretch of time.
    QString columnPeriod(int column) const;

    QString title;
    ChartData data;
    QList<Series> series;
    QList<QPair<qint64, QString>> marks;
    std::function<double(double)> inUnit;
    std::function<QString(double)> valueText;
    std::function<QString(double)> pointedText;
    std::function<QString(qint64)> clock;
    int minimumLabelWidth = 0;
    ChartScale::Axis axis;
    std::optional<int> hovered; // a column
};
