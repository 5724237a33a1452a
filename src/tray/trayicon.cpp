#include "trayicon.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "tray/traynumber.h"

namespace {
// A tray picture in every size that tray hosts ask for (16 to 64 px), so that
// none has to scale a small one up; the variant for a dark panel where it is one.
QIcon picture(const QString &name, PanelTheme::Panel panel)
{
    const QString folder = panel == PanelTheme::Panel::Dark ? QStringLiteral(":/icons/dark/")
                                                            : QStringLiteral(":/icons/");
    QIcon icon(folder + name);
    for (int size : {22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral("%1sizes/%2-%3").arg(folder, name).arg(size),
                     QSize(size, size));
    return icon;
}
} // namespace

TrayIcon::TrayIcon(QWidget *window)
    : QObject(window)
{
    sysTrayIcon = std::make_unique<QSystemTrayIcon>(window);
    sysTrayMenu = std::make_unique<QMenu>(window);
    settingsAction = std::make_unique<QAction>(sysTrayMenu.get());
    historyAction = std::make_unique<QAction>(sysTrayMenu.get());
    restoreAction = std::make_unique<QAction>(sysTrayMenu.get());
    quitAction = std::make_unique<QAction>(sysTrayMenu.get());
    retranslate();
    sysTrayMenu->addAction(settingsAction.get());
    sysTrayMenu->addAction(historyAction.get());
    sysTrayMenu->addAction(restoreAction.get());
    sysTrayMenu->addSeparator();
    sysTrayMenu->addAction(quitAction.get());
    sysTrayIcon->setContextMenu(sysTrayMenu.get());
    connect(&panelTheme, &PanelTheme::changed, this, &TrayIcon::update);
    update();
}

TrayIcon::~TrayIcon()
{
    sysTrayIcon->hide();
}

void TrayIcon::retranslate()
{
    settingsAction->setText(tr("&Settings..."));
    historyAction->setText(tr("&History"));
    restoreAction->setText(tr("&Restore"));
    quitAction->setText(tr("&Quit"));
}

void TrayIcon::setShows(Shows newShows)
{
    shows = newShows;
    update();
}

void TrayIcon::setPanelChoice(PanelTheme::Choice choice)
{
    panelTheme.setChoice(choice);
}

void TrayIcon::setFormat(const ReadingFormat &newFormat)
{
    format = newFormat;
    update();
}

void TrayIcon::showNoReading()
{
    hasReading = false;
    warning = false;
    update();
}

void TrayIcon::showReading(float newTemperature, float newApparentTemperature)
{
    hasReading = true;
    warning = false;
    temperature = newTemperature;
    apparentTemperature = newApparentTemperature;
    update();
}

void TrayIcon::showWarning()
{
    warning = true;
    update();
}

void TrayIcon::setToolTip(const QString &text)
{
    // Every new tool tip is a message to a StatusNotifierItem host, and a
    // repaint of an XEmbed tray.
    if (text == shownToolTip)
        return;
    shownToolTip = text;
    sysTrayIcon->setToolTip(text);
}

void TrayIcon::showMessage(const QString &title, const QString &message, int milliseconds)
{
    sysTrayIcon->showMessage(title, message, QSystemTrayIcon::Warning, milliseconds);
}

void TrayIcon::update()
{
    const PanelTheme::Panel panel = panelTheme.panel();
    const QString panelName
        = panel == PanelTheme::Panel::Dark ? QStringLiteral("dark") : QStringLiteral("light");
    QString key;
    QIcon icon;
    if (!hasReading || shows == Shows::Picture) {
        // Not-a-number is not above zero either, so it shows the sub-zero picture.
        // Freezing decides, whatever unit the temperature is shown in.
        const QString name = !hasReading || warning ? QStringLiteral("systray_icon_warning")
                             : temperature > 0      ? QStringLiteral("systray_icon")
                                                    : QStringLiteral("systray_subzero");
        key = name + QLatin1Char(' ') + panelName;
        if (key != shownIcon)
            icon = picture(name, panel);
    } else {
        const float shown = shows == Shows::Temperature ? temperature : apparentTemperature;
        const QString whole = format.temperatureNumber(shown, 0);
        const QString decimal = format.temperatureNumber(shown, 1);
        key = QStringLiteral("%1 %2 %3 %4").arg(whole, decimal, panelName).arg(warning);
        if (key != shownIcon)
            icon = TrayNumber::icon(whole, decimal, {panel, warning});
    }
    if (key == shownIcon)
        return;
    shownIcon = key;
    sysTrayIcon->setIcon(icon);
}
