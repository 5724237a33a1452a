#include "trayicon.h"

#include <QAction>
#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QToolTip>

#include "common/logging.h"
#include "tray/statusnotifieritem.h"
#include "tray/traynumber.h"

namespace {
// Whether Qt's own icon can show anywhere: on X11 in an XEmbed tray, on
// Windows and macOS in theirs. On Wayland only a StatusNotifierItem tray
// exists, and Qt's icon would only wire itself to X11 signals there
// ("wayland", "wayland-egl").
bool qtIconCanShow()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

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

QString TrayIcon::signedNumber(float celsius, int decimals) const
{
    // A frost short of a whole degree keeps its sign: "-0", not "0".
    QString text = format.temperatureNumber(celsius, decimals);
    if (format.inUnit(ReadingFormat::Quantity::Temperature, celsius) < 0
        && text != ReadingFormat::missing && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('-'));
    return text;
}

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
{
    // Each owned by its pointer alone, not by a Qt parent as well.
    sysTrayIcon = std::make_unique<QSystemTrayIcon>();
    sysTrayMenu = std::make_unique<QMenu>();
    settingsAction = std::make_unique<QAction>();
    historyAction = std::make_unique<QAction>();
    restoreAction = std::make_unique<QAction>();
    quitAction = std::make_unique<QAction>();
    retranslate();
    sysTrayMenu->addAction(settingsAction.get());
    sysTrayMenu->addAction(historyAction.get());
    sysTrayMenu->addAction(restoreAction.get());
    sysTrayMenu->addSeparator();
    sysTrayMenu->addAction(quitAction.get());
    sysTrayIcon->setContextMenu(sysTrayMenu.get());
    connect(sysTrayIcon.get(), &QSystemTrayIcon::activated, this, &TrayIcon::activated);

    // Qt decides once, now, which kind of tray it uses; a StatusNotifierItem
    // tray is ours to serve, now or when one comes.
    qtChoseStatusNotifier
        = QSystemTrayIcon::isSystemTrayAvailable() && StatusNotifierItem::watcherPresent();
    if (QDBusConnection::sessionBus().isConnected()) {
        statusNotifierItem = std::make_unique<StatusNotifierItem>(sysTrayMenu.get());
        connect(statusNotifierItem.get(), &StatusNotifierItem::activated, this,
                &TrayIcon::activated);
        connect(statusNotifierItem.get(), &StatusNotifierItem::registeredChanged, this,
                &TrayIcon::chooseTray);
    }
    trayLookout = std::make_unique<QTimer>();
    trayLookout->setInterval(5000);
    connect(trayLookout.get(), &QTimer::timeout, this, &TrayIcon::chooseTray);
    connect(&panelTheme, &PanelTheme::changed, this, &TrayIcon::update);
    update();
}

TrayIcon::~TrayIcon()
{
    sysTrayIcon->hide();
}

void TrayIcon::show()
{
    shown = true;
    if (statusNotifierItem)
        statusNotifierItem->start();
    chooseTray();
}

bool TrayIcon::isAvailable() const
{
    if (statusNotifierItem && statusNotifierItem->isRegistered())
        return true;
    return !qtChoseStatusNotifier && qtIconCanShow() && sysTrayIcon->isVisible()
           && QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::chooseTray()
{
    if (!shown)
        return;
    const bool ours = statusNotifierItem && statusNotifierItem->isRegistered();
    // Qt's icon goes to an XEmbed tray where no StatusNotifierItem tray is.
    const bool qts = !ours && !qtChoseStatusNotifier && qtIconCanShow();
    sysTrayIcon->setVisible(qts);
    const bool nowAvailable = isAvailable();
    // Without a tray one may come: a StatusNotifierItem watcher announces
    // itself on the bus, an XEmbed tray is looked for now and then.
    if (qts && !nowAvailable)
        trayLookout->start();
    else
        trayLookout->stop();
    if (nowAvailable == available)
        return;
    available = nowAvailable;
    qCDebug(lcWindow) << (available ? "A tray shows the icon" : "No tray shows the icon");
    emit availabilityChanged(available);
}

void TrayIcon::retranslate()
{
    settingsAction->setText(tr("&Settings..."));
    historyAction->setText(tr("&History"));
    restoreAction->setText(tr("&Restore"));
    quitAction->setText(tr("&Quit"));
    if (statusNotifierItem)
        statusNotifierItem->menuChanged();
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
    // A tool tip an XEmbed tray shows while the pointer rests on the icon
    // stays as it was drawn: drawn anew, it never shows an older reading
    // than the window.
    if (sysTrayIcon->isVisible() && QToolTip::isVisible() && QToolTip::text() == shownToolTip)
        QToolTip::showText(QCursor::pos(), text);
    shownToolTip = text;
#ifdef Q_OS_WIN
    sysTrayIcon->setToolTip(fitted(text, windowsToolTipLimit));
#else
    sysTrayIcon->setToolTip(text);
#endif
    if (statusNotifierItem)
        statusNotifierItem->setToolTip(text);
}

QString TrayIcon::fitted(const QString &text, int limit)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString result = lines.value(0).left(limit);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (result.size() + 1 + lines[i].size() > limit)
            break;
        result += QLatin1Char('\n') + lines[i];
    }
    return result;
}

void TrayIcon::showMessage(const QString &title, const QString &message, int milliseconds)
{
    if (statusNotifierItem && statusNotifierItem->isRegistered())
        statusNotifierItem->showMessage(title, message, milliseconds);
    else
        sysTrayIcon->showMessage(title, message, QSystemTrayIcon::Warning, milliseconds);
}

void TrayIcon::update()
{
    const PanelTheme::Panel panel = panelTheme.panel();
    const QString panelName = QString::number(int(panel));
    QString key;
    QIcon icon;
    // A StatusNotifierItem host may shrink the largest picture it gets to its
    // slot: the number there has whole degrees at every size.
    QIcon shrinkable;
    if (!hasReading || shows == Shows::Picture) {
        // Not-a-number is not above zero either, so it shows the sub-zero picture.
        // Freezing decides, whatever unit the temperature is shown in.
        const QString name = !hasReading || warning ? QStringLiteral("systray_icon_warning")
                             : temperature > 0      ? QStringLiteral("systray_icon")
                                                    : QStringLiteral("systray_subzero");
        key = name + QLatin1Char(' ') + panelName;
        if (key != shownIcon)
            icon = shrinkable = picture(name, panel);
    } else {
        const float value = shows == Shows::Temperature ? temperature : apparentTemperature;
        const QString whole = signedNumber(value, 0);
        const QString decimal = signedNumber(value, 1);
        key = QStringLiteral("%1 %2 %3 %4").arg(whole, decimal, panelName).arg(warning);
        if (key != shownIcon) {
            icon = TrayNumber::icon(whole, decimal, {panel, warning});
            shrinkable = TrayNumber::icon(whole, whole, {panel, warning});
        }
    }
    if (key == shownIcon)
        return;
    shownIcon = key;
    sysTrayIcon->setIcon(icon);
    if (statusNotifierItem)
        statusNotifierItem->setIcon(shrinkable);
}
