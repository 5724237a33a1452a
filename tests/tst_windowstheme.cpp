#include <QtTest>

#include <QSettings>
#include <QSignalSpy>

#include "tray/desktoptheme.h"
#include "tray/paneltheme.h"

// The taskbar's light or dark theme as Windows keeps it in the registry, and
// the tray's panel following it as it changes.
class WindowsThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void taskbarTheme_data();
    void taskbarTheme();
    void panelFollowsTheTaskbar();

private:
    const QString testKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\velmora\\theme-test");
    const QString personalizeKey = QStringLiteral(
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
};

void WindowsThemeTest::taskbarTheme_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: no value
    QTest::addColumn<int>("expected");    // 1 dark, 0 light, -1 nothing said
    QTest::newRow("no value (before Windows 10)") << QVariant() << -1;
    QTest::newRow("light taskbar") << QVariant(1) << 0;
    QTest::newRow("dark taskbar") << QVariant(0) << 1;
    QTest::newRow("no number") << QVariant(QStringLiteral("bright")) << -1;
}

void WindowsThemeTest::taskbarTheme()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    {
        QSettings key(testKey, QSettings::NativeFormat);
        key.remove(QString());
        if (stored.isValid())
            key.setValue(QStringLiteral("SystemUsesLightTheme"), stored);
    }
    const std::optional<bool> dark = DesktopTheme::windowsTaskbarDark(testKey);
    QCOMPARE(dark ? int(*dark) : -1, expected);
}

void WindowsThemeTest::panelFollowsTheTaskbar()
{
    QSettings personalize(personalizeKey, QSettings::NativeFormat);
    const QVariant before = personalize.value(QStringLiteral("SystemUsesLightTheme"));
    const auto restore = qScopeGuard([&] {
        if (before.isValid())
            personalize.setValue(QStringLiteral("SystemUsesLightTheme"), before);
        else
            personalize.remove(QStringLiteral("SystemUsesLightTheme"));
    });
    personalize.setValue(QStringLiteral("SystemUsesLightTheme"), 1);
    personalize.sync();
    PanelTheme theme;
    QCOMPARE(theme.panel(), PanelTheme::Panel::Light);
    QSignalSpy changed(&theme, &PanelTheme::changed);
    personalize.setValue(QStringLiteral("SystemUsesLightTheme"), 0);
    personalize.sync();
    QVERIFY(changed.wait(10000));
    QCOMPARE(theme.panel(), PanelTheme::Panel::Dark);
}

QTEST_MAIN(WindowsThemeTest)
#include "tst_windowstheme.moc"
