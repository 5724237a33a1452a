#include <QtTest>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPalette>
#include <QProcess>
#include <QWidget>

#include <memory>

#include "testsupport.h"
#include "tray/paneltheme.h"
#include "tray/trayicon.h"
#include "tray/traynumber.h"

namespace {
QImage drawn(const TrayIcon &tray)
{
    return tray.icon()->icon().pixmap(22, 22).toImage();
}

QImage number(PanelTheme::Panel panel)
{
    return TrayNumber::draw(QStringLiteral("7"), QStringLiteral("7.0"), 22, {panel, false})
        .toImage();
}
} // namespace

// Light or dark panel: from the user's choice, the desktop portal's colour
// scheme (a test portal on a private session bus), or the palette; the number
// in the tray takes its colours from it.
class PanelThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void paletteWithoutPortal();
    void portalDecidesAndFollows();
    void choiceOverrides();

private:
    void startPortal(int scheme);
    void setPortalScheme(int scheme);

    std::unique_ptr<QProcess> portal;
    QPalette original;
};

void PanelThemeTest::initTestCase()
{
    initClientApplication();
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no private session bus");
    original = QApplication::palette();
}

void PanelThemeTest::cleanup()
{
    if (portal) {
        portal->closeWriteChannel();
        portal->kill();
        portal->waitForFinished(5000);
        portal.reset();
    }
    QApplication::setPalette(original);
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.portal.Desktop")));
}

void PanelThemeTest::startPortal(int scheme)
{
    portal = std::make_unique<QProcess>();
    portal->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    portal->start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(SERVICES_DIR "/portal.py"), QString::number(scheme)});
    QVERIFY(portal->waitForStarted(5000));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += portal->readAllStandardOutput()).contains("ready"), 10000);
}

void PanelThemeTest::setPortalScheme(int scheme)
{
    portal->write(QByteArray::number(scheme) + '\n');
    QVERIFY(portal->waitForBytesWritten(5000));
}

// No portal: the palette's window colour tells, and a new palette is followed.
void PanelThemeTest::paletteWithoutPortal()
{
    QWidget window;
    TrayIcon tray(&window);
    tray.setShows(TrayIcon::Shows::Temperature);
    tray.showReading(7.0f, 7.0f);
    QCOMPARE(tray.panel().panel(), PanelTheme::Panel::Light);
    QCOMPARE(drawn(tray), number(PanelTheme::Panel::Light));

    QSignalSpy changed(&tray.panel(), &PanelTheme::changed);
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
    QApplication::setPalette(dark);
    QTRY_VERIFY(changed.count() >= 1);
    QCOMPARE(tray.panel().panel(), PanelTheme::Panel::Dark);
    QCOMPARE(drawn(tray), number(PanelTheme::Panel::Dark));
}

// The portal says dark, then light: the number's colours follow at once; a
// scheme without preference leaves it to the palette.
void PanelThemeTest::portalDecidesAndFollows()
{
    startPortal(1);
    QWidget window;
    TrayIcon tray(&window);
    tray.setShows(TrayIcon::Shows::Temperature);
    tray.showReading(7.0f, 7.0f);
    QTRY_COMPARE(tray.panel().panel(), PanelTheme::Panel::Dark);
    QCOMPARE(drawn(tray), number(PanelTheme::Panel::Dark));

    setPortalScheme(2);
    QTRY_COMPARE(tray.panel().panel(), PanelTheme::Panel::Light);
    QCOMPARE(drawn(tray), number(PanelTheme::Panel::Light));
    setPortalScheme(1);
    QTRY_COMPARE(tray.panel().panel(), PanelTheme::Panel::Dark);

    // No preference: the (light) palette.
    setPortalScheme(0);
    QTRY_COMPARE(tray.panel().panel(), PanelTheme::Panel::Light);
}

// The user's "light" or "dark" holds whatever the portal and the palette say;
// the pictures too come in the panel's variant.
void PanelThemeTest::choiceOverrides()
{
    startPortal(2);
    QWidget window;
    TrayIcon tray(&window);
    tray.setShows(TrayIcon::Shows::Temperature);
    tray.showReading(7.0f, 7.0f);
    QTRY_COMPARE(tray.panel().panel(), PanelTheme::Panel::Light);
    tray.setPanelChoice(PanelTheme::Choice::Dark);
    QCOMPARE(tray.panel().panel(), PanelTheme::Panel::Dark);
    QCOMPARE(drawn(tray), number(PanelTheme::Panel::Dark));
    setPortalScheme(2);
    QTest::qWait(200);
    QCOMPARE(tray.panel().panel(), PanelTheme::Panel::Dark);

    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
    QApplication::setPalette(dark);
    tray.setPanelChoice(PanelTheme::Choice::Light);
    QCOMPARE(tray.panel().panel(), PanelTheme::Panel::Light);

    tray.setShows(TrayIcon::Shows::Picture);
    const auto image = [](const QIcon &icon) {
        return icon.pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QCOMPARE(image(tray.icon()->icon()),
             image(QIcon(QStringLiteral(":/icons/sizes/systray_icon-22"))));
    tray.setPanelChoice(PanelTheme::Choice::Dark);
    QCOMPARE(image(tray.icon()->icon()),
             image(QIcon(QStringLiteral(":/icons/dark/sizes/systray_icon-22"))));
}

QTEST_MAIN(PanelThemeTest)
#include "tst_paneltheme.moc"
