#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "common/readingformat.h"
#include "history/historyreading.h"

class HistoryStore;

namespace Ui {
class HistoryWindow;
}

// The station's last day or week: charts of the outdoor temperature with the
// dew point, of the pressure, and of the average wind with the gusts, under
// today's high and low and the pressure tendency. It follows new readings as
// they are stored.
class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryWindow(HistoryStore &store, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Whose readings, the units and clock, and the hour today starts at;
    // read once for all three.
    void setView(const QString &source, const ReadingFormat &format, int dayStartHour);
    // How far apart two readings may be before the line breaks: more than
    // ten minutes, or three times the station's usual interval where that is
    // longer (a web interface whose document changes every five minutes).
    static qint64 gapFor(const QList<HistoryReading> &readings);
    // Alert starts to mark, each with its name.
    void setMarks(const QList<QPair<qint64, QString>> &marks);
    // Reads the history again, now.
    void reload();

protected:
    void changeEvent(QEvent *event) override;

private:
    void readingStored(const QString &source);

    std::unique_ptr<Ui::HistoryWindow> ui;
    HistoryStore &store;
    QString source;
    ReadingFormat format;
    int dayStartHour = 0;
    // Many readings at once (a burst of notifications) draw once.
    QTimer reloadSoon;
};
