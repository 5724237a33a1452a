#include <QtTest>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include <signal.h>

#include "testsupport.h"
#include "tray/desktoptheme.h"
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

// An _XSETTINGS_SETTINGS property as a manager of that byte order (0: least
// significant byte first, 1: most) writes it: an integer, a colour, the theme name.
QByteArray xsettingsProperty(char byteOrder, const QByteArray &theme)
{
    QByteArray bytes;
    const auto card = [&](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char(value >> (8 * (byteOrder == 1 ? size - 1 - i : i)));
    };
    const auto padded = [&](const QByteArray &text) {
        bytes += text + QByteArray((4 - text.size() % 4) % 4, '\0');
    };
    const auto setting = [&](int type, const QByteArray &name) {
        bytes += char(type);
        bytes += '\0';
        card(quint32(name.size()), 2);
        padded(name);
        card(0, 4); // its serial
    };
    bytes += byteOrder;
    bytes += QByteArray(3, '\0');
    card(7, 4); // serial
    card(3, 4); // settings
    setting(0, "Net/DoubleClickTime");
    card(400, 4);
    setting(2, "Gtk/Color");
    card(0xffff, 2), card(0, 2), card(0, 2), card(0xffff, 2);
    setting(1, "Net/ThemeName");
    card(quint32(theme.size()), 4);
    padded(theme);
    return bytes;
}
} // namespace

// Light or dark panel: from the user's choice, the desktop portal's colour
// scheme (a test portal on a private session bus), or the desktop's other
// statements (files of a configuration folder of the test's, an XSETTINGS
// manager on the test's X server); the number in the tray takes its colours
// from it.
class PanelThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void desktopStatements_data();
    void desktopStatements();
    void xsettingsThemeName_data();
    void xsettingsThemeName();
    void portalDecidesAndFollows();
    void xfcePanelFollowedLive();
    void xsettingsFollowedLive();
    void choiceOverrides();

private:
    void startPortal(int scheme);
    void setPortalScheme(int scheme);

    std::unique_ptr<QProcess> portal;
    std::unique_ptr<QProcess> xsettings;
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
    if (xsettings) {
        xsettings->kill();
        xsettings->waitForFinished(5000);
        xsettings.reset();
    }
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

void PanelThemeTest::desktopStatements_data()
{
    QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP
    QTest::addColumn<QString>("file");    // under the configuration folder
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QString>("xsettingsTheme"); // Net/ThemeName; empty: no XSETTINGS
    QTest::addColumn<int>("panel");
    const QString xfce = QStringLiteral("xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml");
    const QString panelXml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<channel name=\"xfce4-panel\" "
        "version=\"1.0\">\n  <property name=\"panels\" type=\"array\">\n    <property "
        "name=\"dark-mode\" type=\"bool\" value=\"%1\"/>\n  </property>\n</channel>\n");
    const int light = int(PanelTheme::Panel::Light), dark = int(PanelTheme::Panel::Dark);
    // clang-format off
    QTest::newRow("Xfce, dark panel") << "XFCE" << xfce << panelXml.arg("true") << "" << dark;
    QTest::newRow("Xfce, light panel") << "XFCE" << xfce << panelXml.arg("false") << "" << light;
    QTest::newRow("KDE, Breeze Dark") << "KDE" << "kdeglobals" << "[General]\nColorScheme=BreezeDark\n" << "" << dark;
    QTest::newRow("KDE, a light window colour") << "KDE" << "kdeglobals" << "[Colors:Window]\nBackgroundNormal=239,240,241\n" << "" << light;
    QTest::newRow("KDE, a window colour that is none") << "KDE" << "kdeglobals" << "[General]\nColorScheme=BreezeLight\n[Colors:Window]\nBackgroundNormal=300,x,-1\n" << "" << light;
    QTest::newRow("GTK prefers dark") << "GNOME" << "gtk-3.0/settings.ini" << "[Settings]\ngtk-application-prefer-dark-theme=1\n" << "" << dark;
    QTest::newRow("GTK theme name") << "MATE" << "gtk-3.0/settings.ini" << "[Settings]\ngtk-theme-name=Adwaita\n" << "" << light;
    QTest::newRow("GTK dark theme, no dark variant asked for") << "MATE" << "gtk-3.0/settings.ini" << "[Settings]\ngtk-application-prefer-dark-theme=0\ngtk-theme-name=Adwaita-dark\n" << "" << dark;
    QTest::newRow("GTK, no dark variant asked for") << "MATE" << "gtk-3.0/settings.ini" << "[Settings]\ngtk-application-prefer-dark-theme=false\n" << "" << light;
    QTest::newRow("XSETTINGS theme name") << "LXDE" << "" << "" << "Adwaita-dark" << dark;
    QTest::newRow("LXQt, a dark theme") << "LXQt" << "lxqt/lxqt.conf" << "[General]\ntheme=dark\n" << "" << dark;
    QTest::newRow("LXQt, a light theme") << "LXQt" << "lxqt/lxqt.conf" << "[General]\ntheme=light\n" << "" << light;
    // Its panel is its theme's, whatever GTK's settings say.
    QTest::newRow("LXQt, a theme that does not say") << "LXQt" << "lxqt/lxqt.conf" << "[General]\ntheme=frost\n" << "Adwaita" << int(PanelTheme::Panel::Unknown);
    QTest::newRow("LXQt, no theme chosen") << "LXQt" << "" << "" << "" << int(PanelTheme::Panel::Unknown);
    QTest::newRow("nothing said") << "sway" << "" << "" << "" << int(PanelTheme::Panel::Unknown);
    // clang-format on
}

// No portal (sway), or one without preference: the desktop's other
// statements tell; where none does, the panel is unknown and the number is
// drawn to read on either.
void PanelThemeTest::desktopStatements()
{
    QFETCH(QString, desktop);
    QFETCH(QString, file);
    QFETCH(QString, contents);
    QFETCH(QString, xsettingsTheme);
    QFETCH(int, panel);
    QTemporaryDir config;
    if (!file.isEmpty()) {
        QVERIFY(QDir(config.path()).mkpath(QFileInfo(file).path()));
        QFile written(QDir(config.path()).filePath(file));
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(contents.toUtf8());
    }
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    const auto restore = qScopeGuard([] {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CURRENT_DESKTOP");
    });
    if (!xsettingsTheme.isEmpty()) {
        QFile settings(QDir(config.path()).filePath(QStringLiteral("xsettingsd.conf")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("Net/ThemeName \"%1\"\n").arg(xsettingsTheme).toUtf8());
        settings.close();
        xsettings = std::make_unique<QProcess>();
        xsettings->start(QStringLiteral("xsettingsd"), {QStringLiteral("-c"), settings.fileName()});
        QVERIFY(xsettings->waitForStarted(5000));
        QTRY_VERIFY(DesktopTheme::xsettingsThemeDark().has_value());
    }
    QWidget window;
    TrayIcon tray(&window);
    tray.setShows(TrayIcon::Shows::Temperature);
    tray.showReading(7.0f, 7.0f);
    QCOMPARE(int(tray.panel().panel()), panel);
    QCOMPARE(drawn(tray), number(PanelTheme::Panel(panel)));
}

void PanelThemeTest::xsettingsThemeName_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("theme");
    QTest::newRow("least significant byte first")
        << xsettingsProperty(0, "Adwaita-dark") << "Adwaita-dark";
    QTest::newRow("most significant byte first")
        << xsettingsProperty(1, "Adwaita-dark") << "Adwaita-dark";
}

// The theme name in an XSETTINGS manager's property, in the manager's byte
// order, which it states in the property's first byte.
void PanelThemeTest::xsettingsThemeName()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, theme);
    QCOMPARE(DesktopTheme::themeNameIn(property), theme);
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

    // No preference: the desktop says nothing else here; unknown.
    setPortalScheme(0);
    QTRY_COMPARE(tray.panel().panel(), PanelTheme::Panel::Unknown);
}

// Xfce's panel switched to dark mode and back while the client runs: its
// settings daemon announces it, and a start right after the change reads it
// there, before the daemon writes its file.
void PanelThemeTest::xfcePanelFollowedLive()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    const auto restore = qScopeGuard([] {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CURRENT_DESKTOP");
    });
    QProcess xfconfd;
    xfconfd.setProcessChannelMode(QProcess::ForwardedChannels);
    xfconfd.start(QStringLiteral(XFCONFD), {});
    QVERIFY(xfconfd.waitForStarted(5000));
    const auto stop = qScopeGuard([&xfconfd] {
        xfconfd.kill();
        xfconfd.waitForFinished(5000);
    });
    const auto setDarkMode = [](bool dark) {
        QProcess query;
        query.start(QStringLiteral("xfconf-query"),
                    {QStringLiteral("-c"), QStringLiteral("xfce4-panel"), QStringLiteral("-p"),
                     QStringLiteral("/panels/dark-mode"), QStringLiteral("-n"),
                     QStringLiteral("-t"), QStringLiteral("bool"), QStringLiteral("-s"),
                     dark ? QStringLiteral("true") : QStringLiteral("false")});
        return query.waitForFinished(10000) && query.exitCode() == 0;
    };
    // The daemon answers once it holds its name on the bus, a moment after it started.
    QVERIFY(QTest::qWaitFor([&] { return setDarkMode(false); }, 10000));

    QWidget window;
    TrayIcon tray(&window);
    tray.setShows(TrayIcon::Shows::Temperature);
    tray.showReading(7.0f, 7.0f);
    QTRY_COMPARE(tray.panel().panel(), PanelTheme::Panel::Light);
    QVERIFY(setDarkMode(true));
    QTRY_COMPARE_WITH_TIMEOUT(tray.panel().panel(), PanelTheme::Panel::Dark, 2000);
    QCOMPARE(drawn(tray), number(PanelTheme::Panel::Dark));
    QVERIFY(setDarkMode(false));
    QTRY_COMPARE_WITH_TIMEOUT(tray.panel().panel(), PanelTheme::Panel::Light, 2000);

    QVERIFY(setDarkMode(true));
    TrayIcon restarted(&window);
    QTRY_COMPARE_WITH_TIMEOUT(restarted.panel().panel(), PanelTheme::Panel::Dark, 2000);
}

// An XSETTINGS manager that changes its theme while the client runs.
void PanelThemeTest::xsettingsFollowedLive()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "LXDE");
    const auto restore = qScopeGuard([] {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CURRENT_DESKTOP");
    });
    const QString conf = QDir(config.path()).filePath(QStringLiteral("xsettingsd.conf"));
    const auto writeTheme = [&conf](const char *theme) {
        QFile settings(conf);
        return settings.open(QIODevice::WriteOnly)
               && settings.write(QByteArray("Net/ThemeName \"") + theme + "\"\n") > 0;
    };
    QVERIFY(writeTheme("Adwaita"));
    xsettings = std::make_unique<QProcess>();
    xsettings->start(QStringLiteral("xsettingsd"), {QStringLiteral("-c"), conf});
    QVERIFY(xsettings->waitForStarted(5000));
    QTRY_VERIFY(DesktopTheme::xsettingsThemeDark().has_value());

    QWidget window;
    TrayIcon tray(&window);
    QCOMPARE(tray.panel().panel(), PanelTheme::Panel::Light);
    QVERIFY(writeTheme("Adwaita-dark"));
    // xsettingsd reads its file again on a hang-up.
    ::kill(pid_t(xsettings->processId()), SIGHUP);
    QTRY_COMPARE_WITH_TIMEOUT(tray.panel().panel(), PanelTheme::Panel::Dark, 10000);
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
