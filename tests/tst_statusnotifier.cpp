#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include "dialogs/settingsdialog.h"
#include "settings/settings.h"
#include "stationfixtures.h"
#include "testdatabase.h"
#include "testsupport.h"
#include "tray/statusnotifieritem.h"

namespace {
QDBusMessage call(const QString &service, const QString &path, const QString &interface,
                  const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
}

// A property of the item, still marshalled.
QDBusArgument itemProperty(const QString &service, const QString &name)
{
    const QDBusMessage reply
        = call(service, QStringLiteral("/StatusNotifierItem"),
               QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
               {QStringLiteral("org.kde.StatusNotifierItem"), name});
    return reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
}

struct Pixmap
{
    int width = 0;
    int height = 0;
    QByteArray data;
};

QList<Pixmap> pixmaps(const QDBusArgument &argument)
{
    QList<Pixmap> list;
    argument.beginArray();
    while (!argument.atEnd()) {
        Pixmap pixmap;
        argument.beginStructure();
        argument >> pixmap.width >> pixmap.height >> pixmap.data;
        argument.endStructure();
        list << pixmap;
    }
    argument.endArray();
    return list;
}

// The tool tip's title and text, on two lines.
QString toolTip(const QString &service)
{
    const QDBusArgument argument = itemProperty(service, QStringLiteral("ToolTip"));
    QString iconName, title, text;
    argument.beginStructure();
    argument >> iconName;
    pixmaps(argument);
    argument >> title >> text;
    argument.endStructure();
    return title + QLatin1Char('\n') + text;
}

QList<Pixmap> iconPixmaps(const QString &service)
{
    return pixmaps(itemProperty(service, QStringLiteral("IconPixmap")));
}

// The entries of a dbusmenu layout (ia{sv}av), by label.
void menuEntries(const QDBusArgument &layout, QMap<QString, int> &entries)
{
    int id = 0;
    QVariantMap properties;
    layout.beginStructure();
    layout >> id;
    layout.beginMap();
    while (!layout.atEnd()) {
        QString key;
        QDBusVariant value;
        layout.beginMapEntry();
        layout >> key >> value;
        layout.endMapEntry();
        properties.insert(key, value.variant());
    }
    layout.endMap();
    if (properties.contains(QStringLiteral("label")))
        entries.insert(properties.value(QStringLiteral("label")).toString(), id);
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        menuEntries(child.variant().value<QDBusArgument>(), entries);
    }
    layout.endArray();
    layout.endStructure();
}

// A picture as an item sends it: held premultiplied as a pixmap, then sent as
// ARGB32, each pixel in network byte order.
QByteArray itemData(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .convertToFormat(QImage::Format_ARGB32);
    QByteArray data;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const quint32 pixel = qToBigEndian(quint32(image.pixel(x, y)));
            data.append(reinterpret_cast<const char *>(&pixel), sizeof pixel);
        }
    return data;
}

// Counts the signals an item sends on the bus.
class ItemSignals : public QObject
{
    Q_OBJECT

public:
    ItemSignals(const QString &item)
    {
        for (const char *name : {"NewIcon", "NewToolTip"})
            QDBusConnection::sessionBus().connect(
                item, QStringLiteral("/StatusNotifierItem"),
                QStringLiteral("org.kde.StatusNotifierItem"), QLatin1String(name), this,
                qstrcmp(name, "NewIcon") == 0 ? SLOT(newIcon()) : SLOT(newToolTip()));
    }
    int icons = 0;
    int toolTips = 0;

public slots:
    void newIcon() { ++icons; }
    void newToolTip() { ++toolTips; }
};

bool windowShown(const QString &title)
{
    return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
                .isEmpty();
}
} // namespace

// The real client on a desktop whose tray speaks the StatusNotifierItem
// protocol (KDE, GNOME with AppIndicator, Xfce, LXQt, Wayland desktops): a test
// watcher and notification server of tests/services/sni-host.py on a private
// session bus, under an X server without an XEmbed tray.
class StatusNotifierTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void itemFollowsTheClient();
    void numberInTheTray();
    void alertFromTheStationsReadings();
    void lateHostGetsTheItem();
    void realPanelStartedLater();
    void itemOfEachStation();
    void removedItemPassesItsTurnOn();
    void xembedIconGivesWayToTheHost();
    void noSignalWarningsAtStart_data();
    void noSignalWarningsAtStart();

private:
    // answerAfterMs: how long the watcher holds back each registration's answer.
    void startHost(int answerAfterMs = 0);
    void startClient(const QStringList &arguments,
                     const QProcessEnvironment &extra = QProcessEnvironment());
    // The client's icons docked in an XEmbed tray.
    int xembedIcons() const;
    QList<QJsonObject> hostLog() const;
    // The value of the host's last log entry about key (undefined: none yet).
    QJsonValue lastHostEntry(const QString &key) const
    {
        QJsonValue found(QJsonValue::Undefined);
        for (const QJsonObject &entry : hostLog())
            if (entry.contains(key))
                found = entry.value(key);
        return found;
    }
    QString clientLog() const
    {
        QFile file(dir->filePath(QStringLiteral("client.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(4000))
                                              : QString();
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QProcess> host;
    std::unique_ptr<QProcess> client;
    QProcess xfconfd;
    QProcess panel;
};

void StatusNotifierTest::initTestCase()
{
    initClientApplication();
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"),
             "no DISPLAY: run through ctest, whose fixture starts Xvfb");
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no private session bus");
    const QString problem = TestDatabase::serverProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void StatusNotifierTest::init()
{
    db = std::make_unique<TestDatabase>(QStringLiteral("tarnwick_sni"));
    QVERIFY2(db->lastError().isEmpty(), qPrintable(db->lastError()));
    QVERIFY(StationFixtures::loadV2Station(*db));
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("cwd")));
    QSettings store(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                    QSettings::IniFormat);
    StationFixtures::useStationOf(store, *db);
}

void StatusNotifierTest::cleanup()
{
    for (QProcess *process : {client.get(), host.get()}) {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    client.reset();
    host.reset();
    db.reset();
}

void StatusNotifierTest::startHost(int answerAfterMs)
{
    host = std::make_unique<QProcess>();
    host->setProcessChannelMode(QProcess::ForwardedChannels);
    host->start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(SERVICES_DIR "/sni-host.py"),
                 dir->filePath(QStringLiteral("host.log")), QString::number(answerAfterMs)});
    QTRY_VERIFY_WITH_TIMEOUT(!hostLog().isEmpty(), 10000);
}

void StatusNotifierTest::startClient(const QStringList &arguments,
                                     const QProcessEnvironment &extra)
{
    client = std::make_unique<QProcess>();
    client->setWorkingDirectory(dir->filePath(QStringLiteral("cwd")));
    client->setProcessChannelMode(QProcess::MergedChannels);
    client->setStandardOutputFile(dir->filePath(QStringLiteral("client.log")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir->path());
    environment.insert(extra);
    client->setProcessEnvironment(environment);
    client->start(QStringLiteral(CLIENT_BINARY), arguments);
    QVERIFY(client->waitForStarted(5000));
}

QList<QJsonObject> StatusNotifierTest::hostLog() const
{
    QFile file(dir->filePath(QStringLiteral("host.log")));
    QList<QJsonObject> entries;
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty())
            entries << QJsonDocument::fromJson(line).object();
    return entries;
}

void StatusNotifierTest::itemFollowsTheClient()
{
    startHost();
    startClient({QStringLiteral("--hidden")});

    // The client registers its item with the watcher.
    QTRY_VERIFY_WITH_TIMEOUT(!lastHostEntry(QStringLiteral("registered")).isUndefined(), 10000);
    const QString item = lastHostEntry(QStringLiteral("registered")).toString();
    QVERIFY2(!item.contains(u'/'), qPrintable(item));

    // Sharp pictures in every size a host may ask for, and the readings in the tool tip.
    QTRY_VERIFY2_WITH_TIMEOUT(
        toolTip(item).contains(QStringLiteral("Temperature: -3.3°C (21.5°C inside)")),
        qPrintable(toolTip(item) + QStringLiteral("\n") + clientLog()), 10000);
    QList<int> sizes;
    for (const Pixmap &pixmap : iconPixmaps(item))
        sizes << pixmap.width;
    for (int size : {16, 22, 24, 32, 48, 64})
        QVERIFY2(sizes.contains(size), qPrintable(QString::number(size)));
    const QByteArray readingPicture = iconPixmaps(item).value(0).data;
    // Today's picture, below zero.
    for (const Pixmap &pixmap : iconPixmaps(item))
        if (pixmap.width == 22)
            QCOMPARE(pixmap.data,
                     itemData(QImage(QStringLiteral(":/icons/sizes/systray_subzero-22"))));

    // A hidden window comes up through Activate.
    QVERIFY(!windowShown(QStringLiteral("tarnwick - TEST1")));
    call(item, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"),
         QStringLiteral("Activate"), {0, 0});
    QTRY_VERIFY(windowShown(QStringLiteral("tarnwick - TEST1")));

    // The server goes away for good: the notice arrives as a desktop
    // notification, and the item shows the warning.
    TestDatabase admin(QStringLiteral("tarnwick_sni_admin"));
    QVERIFY(
        admin.exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(db->name)));
    QVERIFY(db->terminateBackends(QStringLiteral("true")) >= 2);
    QTRY_VERIFY_WITH_TIMEOUT(!lastHostEntry(QStringLiteral("notify")).isUndefined(), 15000);
    const QJsonObject notice = lastHostEntry(QStringLiteral("notify")).toObject();
    QCOMPARE(notice.value(QStringLiteral("summary")).toString(), QStringLiteral("Error"));
    QVERIFY2(notice.value(QStringLiteral("body"))
                 .toString()
                 .startsWith(QLatin1String("Failed to connect to the database")),
             qPrintable(notice.value(QStringLiteral("body")).toString()));
    // While the notice shows, Qt's item carries it as its tool tip; the window's
    // own tool tip ("Database connect failed") follows when it is gone.
    QTRY_VERIFY2(toolTip(item).contains(QStringLiteral("Database connect failed"))
                     || toolTip(item).contains(QStringLiteral("Failed to connect to the database")),
                 qPrintable(toolTip(item)));
    QVERIFY(iconPixmaps(item).value(0).data != readingPicture);
    QVERIFY(
        admin.exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(db->name)));

    // The item's menu holds Restore and Quit; Quit ends the client with 0.
    const QDBusMessage menuPath
        = call(item, QStringLiteral("/StatusNotifierItem"),
               QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
               {QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu")});
    const QString menu = menuPath.arguments()
                             .value(0)
                             .value<QDBusVariant>()
                             .variant()
                             .value<QDBusObjectPath>()
                             .path();
    QVERIFY(!menu.isEmpty());
    // Hosts learn the menu's methods and signals from its introspection.
    const QString introspection
        = call(item, menu, QStringLiteral("org.freedesktop.DBus.Introspectable"),
               QStringLiteral("Introspect"))
              .arguments()
              .value(0)
              .toString();
    for (const char *member : {"GetLayout", "GetGroupProperties", "Event", "EventGroup",
                               "AboutToShowGroup", "LayoutUpdated", "ItemsPropertiesUpdated"})
        QVERIFY2(introspection.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(member))),
                 member);
    const QDBusMessage layout = call(item, menu, QStringLiteral("com.canonical.dbusmenu"),
                                     QStringLiteral("GetLayout"), {0, -1, QStringList()});
    QMap<QString, int> entries;
    menuEntries(layout.arguments().value(1).value<QDBusArgument>(), entries);
    // dbusmenu marks the mnemonic with "_" where Qt has "&".
    QCOMPARE(entries.keys(), (QStringList{"_History", "_Quit", "_Restore", "_Settings..."}));
    call(item, menu, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
         {entries.value(QStringLiteral("_Quit")), QStringLiteral("clicked"),
          QVariant::fromValue(QDBusVariant(0)), 0u});
    QVERIFY(client->waitForFinished(5000));
    QCOMPARE(client->exitStatus(), QProcess::NormalExit);
    if (client->exitCode() != 0)
        qWarning().noquote() << clientLog();
    QCOMPARE(client->exitCode(), 0);
}

// A tray that comes only after the client (a panel started later at login):
// the window stays up until it comes, then the item registers, with the
// readings in its tool tip, and the window hides as asked. A panel that
// restarts gets the item again; meanwhile the window shows.
void StatusNotifierTest::lateHostGetsTheItem()
{
    startClient({QStringLiteral("--hidden")});
    QTRY_VERIFY2_WITH_TIMEOUT(windowShown(QStringLiteral("tarnwick - TEST1")),
                              qPrintable(clientLog()), 10000);
    QTest::qWait(3000);
    startHost();
    QTRY_VERIFY_WITH_TIMEOUT(!lastHostEntry(QStringLiteral("registered")).isUndefined(), 10000);
    const QString item = lastHostEntry(QStringLiteral("registered")).toString();
    QTRY_VERIFY2_WITH_TIMEOUT(
        toolTip(item).contains(QStringLiteral("Temperature: -3.3°C (21.5°C inside)")),
        qPrintable(toolTip(item) + QStringLiteral("\n") + clientLog()), 10000);
    QTRY_VERIFY(!windowShown(QStringLiteral("tarnwick - TEST1")));

    host->terminate();
    QVERIFY(host->waitForFinished(5000));
    // Without the tray the hidden window comes back, and goes into the tray
    // again once one returns.
    QTRY_VERIFY2_WITH_TIMEOUT(windowShown(QStringLiteral("tarnwick - TEST1")),
                              qPrintable(clientLog()), 10000);
    const auto registrations = [this] {
        int count = 0;
        for (const QJsonObject &entry : hostLog())
            count += entry.contains(QStringLiteral("registered"));
        return count;
    };
    QCOMPARE(registrations(), 1);
    startHost();
    QTRY_COMPARE_WITH_TIMEOUT(registrations(), 2, 10000);
    QCOMPARE(lastHostEntry(QStringLiteral("registered")).toString(), item);
    QVERIFY(toolTip(item).contains(QStringLiteral("Temperature: -3.3°C")));
    QTRY_VERIFY_WITH_TIMEOUT(!windowShown(QStringLiteral("tarnwick - TEST1")), 10000);
    QCOMPARE(client->state(), QProcess::Running);
}

// Xfce's own panel (xfce4-panel 4.18, with its status tray and its settings
// daemon) started after the client, as at a login where the client comes
// first: the panel's watcher has the client's item.
void StatusNotifierTest::realPanelStartedLater()
{
    startClient({QStringLiteral("--hidden")});
    QTRY_VERIFY2_WITH_TIMEOUT(windowShown(QStringLiteral("tarnwick - TEST1")),
                              qPrintable(clientLog()), 10000);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir->path());
    // The panel's default layout, without asking.
    environment.insert(QStringLiteral("XFCE_PANEL_MIGRATE_DEFAULT"), QStringLiteral("1"));
    for (QProcess *process : {&xfconfd, &panel}) {
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(dir->filePath(QStringLiteral("panel.log")),
                                       QIODevice::Append);
        process->setStandardErrorFile(dir->filePath(QStringLiteral("panel.log")),
                                      QIODevice::Append);
    }
    xfconfd.start(QStringLiteral(XFCONFD), {});
    QVERIFY(xfconfd.waitForStarted(5000));
    panel.start(QStringLiteral("xfce4-panel"), {QStringLiteral("--disable-wm-check")});
    QVERIFY(panel.waitForStarted(5000));
    const auto cleanUp = qScopeGuard([this] {
        for (QProcess *process : {&panel, &xfconfd}) {
            process->kill();
            process->waitForFinished(5000);
        }
    });
    const QString item = QStringLiteral("org.kde.StatusNotifierItem-%1-").arg(client->processId());
    const auto registered = [] {
        const QDBusMessage reply
            = call(QStringLiteral("org.kde.StatusNotifierWatcher"),
                   QStringLiteral("/StatusNotifierWatcher"),
                   QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                   {QStringLiteral("org.kde.StatusNotifierWatcher"),
                    QStringLiteral("RegisteredStatusNotifierItems")});
        return reply.arguments().value(0).value<QDBusVariant>().variant().toStringList();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(
        registered().filter(item).size() == 1,
        qPrintable(registered().join(u' ') + QStringLiteral("\n") + clientLog()), 20000);
    QTRY_VERIFY(!windowShown(QStringLiteral("tarnwick - TEST1")));
    QTRY_VERIFY2_WITH_TIMEOUT(toolTip(registered().filter(item).constFirst().section(u'/', 0, 0))
                                  .contains(QStringLiteral("Temperature: -3.3°C")),
                              qPrintable(clientLog()), 10000);
}

// The temperature as a number: drawn in every size, and sent again only when
// what shows changes.
void StatusNotifierTest::numberInTheTray()
{
    {
        QSettings store(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                        QSettings::IniFormat);
        store.setValue(QStringLiteral("Tray/icon_shows"), QStringLiteral("temperature"));
    }
    startHost();
    startClient({QStringLiteral("--hidden")});
    QTRY_VERIFY_WITH_TIMEOUT(!lastHostEntry(QStringLiteral("registered")).isUndefined(), 10000);
    const QString item = lastHostEntry(QStringLiteral("registered")).toString();
    QTRY_VERIFY2_WITH_TIMEOUT(
        toolTip(item).contains(QStringLiteral("Temperature: -3.3°C (21.5°C inside)")),
        qPrintable(toolTip(item) + QStringLiteral("\n") + clientLog()), 10000);
    QList<int> sizes;
    for (const Pixmap &pixmap : iconPixmaps(item))
        sizes << pixmap.width;
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 20, 22, 24, 32, 40, 44, 48, 64}));
    const QByteArray before = iconPixmaps(item).value(0).data;

    ItemSignals sent(item);
    const auto update = [this](const QString &change) {
        return db->exec(QStringLiteral("UPDATE live_data SET %1 WHERE station_id = 1").arg(change));
    };
    // A value shown nowhere, then the humidity (in the tool tip only): the
    // item's messages come in order, so the tool tip's tells that the first
    // change sent nothing.
    QVERIFY(update(QStringLiteral("gust_wind_speed = 13.5")));
    QVERIFY(update(QStringLiteral("relative_humidity = 77")));
    QTRY_VERIFY_WITH_TIMEOUT(toolTip(item).contains(QStringLiteral("Humidity: 77%")), 10000);
    QTRY_COMPARE(sent.toolTips, 1);
    QCOMPARE(sent.icons, 0);
    QCOMPARE(iconPixmaps(item).value(0).data, before);

    // The temperature: a new number.
    QVERIFY(update(QStringLiteral("temperature = 10")));
    QTRY_COMPARE_WITH_TIMEOUT(sent.icons, 1, 10000);
    QVERIFY(iconPixmaps(item).value(0).data != before);
}

// An alert set in the settings dialog, and readings of the station that cross
// it: one desktop notification, however often the reading stays below.
void StatusNotifierTest::alertFromTheStationsReadings()
{
    // This process's settings are the client's file: the dialog writes them.
    // (The settings pick their file at the first use, which is this one.)
    QVERIFY(QDir::setCurrent(dir->filePath(QStringLiteral("cwd"))));
    QCOMPARE(
        QFileInfo(Settings::getInstance().fileName()).canonicalFilePath(),
        QFileInfo(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini"))).canonicalFilePath());
    {
        SettingsDialog dialog;
        dialog.findChild<QComboBox *>(QStringLiteral("clockComboBox"))->setCurrentIndex(1);
        dialog.findChild<QCheckBox *>(QStringLiteral("chkFrostAlert"))->setChecked(true);
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("frostSpinBox"))->setValue(-1.0);
        dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    }
    startHost();
    startClient({QStringLiteral("--hidden")});
    QTRY_VERIFY_WITH_TIMEOUT(!lastHostEntry(QStringLiteral("registered")).isUndefined(), 10000);
    const QString item = lastHostEntry(QStringLiteral("registered")).toString();
    // The station's row is hours old: below the threshold, but no alert.
    QTRY_VERIFY2_WITH_TIMEOUT(toolTip(item).contains(QStringLiteral("Temperature: -3.3°C")),
                              qPrintable(toolTip(item) + clientLog()), 10000);

    const auto reading = [this](double temperature) {
        return db->exec(QStringLiteral("UPDATE live_data SET temperature = %1,"
                                       " download_timestamp = now() WHERE station_id = 1")
                            .arg(temperature));
    };
    QVERIFY(reading(-0.5));
    QTRY_VERIFY2(toolTip(item).contains(QStringLiteral("Temperature: -0.5°C")),
                 qPrintable(toolTip(item)));
    const QString before = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    QVERIFY(reading(-1.5));
    QTRY_VERIFY_WITH_TIMEOUT(!lastHostEntry(QStringLiteral("notify")).isUndefined(), 10000);
    const QString after = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    const QJsonObject notice = lastHostEntry(QStringLiteral("notify")).toObject();
    QCOMPARE(notice.value(QStringLiteral("summary")).toString(), QStringLiteral("Frost"));
    const QString body = notice.value(QStringLiteral("body")).toString();
    // The minute may turn while the reading travels.
    QVERIFY2(body == QStringLiteral("Frost: -1.5°C at %1").arg(before)
                 || body == QStringLiteral("Frost: -1.5°C at %1").arg(after),
             qPrintable(body));
    // Hovering around the threshold, then colder still: no second notice.
    // (While a notice shows, Qt's item carries it as its tool tip.)
    QTRY_VERIFY2_WITH_TIMEOUT(toolTip(item).contains(QStringLiteral("Frost since ")),
                              qPrintable(toolTip(item)), 15000);
    for (double temperature : {-0.8, -1.1, -2.0}) {
        QVERIFY(reading(temperature));
        QTRY_VERIFY2(
            toolTip(item).contains(QStringLiteral("Temperature: %1°C").arg(temperature, 0, 'f', 1)),
            qPrintable(toolTip(item)));
    }
    int notifications = 0;
    for (const QJsonObject &entry : hostLog())
        notifications += entry.contains(QStringLiteral("notify"));
    QCOMPARE(notifications, 1);
}

// A GUI application (offscreen) for the settings dialog; the client it starts runs on X.
// A further station: an item of its own beside the first's, each with its
// station's readings, and a reading of one sends nothing for the other.
void StatusNotifierTest::itemOfEachStation()
{
    {
        QSettings store(dir->filePath(QStringLiteral("cwd/tarnwick-desktop.ini")),
                        QSettings::IniFormat);
        store.beginWriteArray(QStringLiteral("Stations"), 1);
        store.setArrayIndex(0);
        store.setValue(QStringLiteral("type"), 0);
        store.setValue(QStringLiteral("Database/name"), db->name);
        store.setValue(QStringLiteral("Database/hostname"), db->host);
        store.setValue(QStringLiteral("Database/port"), db->port);
        store.setValue(QStringLiteral("Database/username"), db->user);
        store.setValue(QStringLiteral("Database/station"), QStringLiteral("OTHER"));
        store.setValue(QStringLiteral("title"), QStringLiteral("Allotment"));
        store.endArray();
    }
    startHost();
    startClient({QStringLiteral("--hidden")});
    const auto registered = [this] {
        QStringList items;
        for (const QJsonObject &entry : hostLog())
            if (entry.contains(QStringLiteral("registered"))
                && !items.contains(entry.value(QStringLiteral("registered")).toString()))
                items << entry.value(QStringLiteral("registered")).toString();
        return items;
    };
    QTRY_COMPARE_WITH_TIMEOUT(registered().size(), 2, 10000);
    // The first station first.
    const QString home = registered().value(0);
    const QString allotment = registered().value(1);
    QTRY_VERIFY_WITH_TIMEOUT(toolTip(allotment).contains(QStringLiteral("Temperature: ")), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(
        toolTip(home).startsWith(QStringLiteral("TEST1\nTemperature: -3.3°C (21.5°C inside)")),
        qPrintable(toolTip(home) + QStringLiteral("\n") + clientLog()), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(toolTip(allotment).startsWith(QStringLiteral(
                                  "Allotment\nTemperature: 15.0°C (20.0°C inside)")),
                              qPrintable(toolTip(allotment)), 10000);

    ItemSignals homeSent(home);
    ItemSignals allotmentSent(allotment);
    QVERIFY(db->exec(QStringLiteral("UPDATE live_data SET temperature = 12 WHERE station_id = 2")));
    QTRY_VERIFY_WITH_TIMEOUT(toolTip(allotment).contains(QStringLiteral("Temperature: 12.0°C")),
                             10000);
    QTRY_COMPARE(allotmentSent.toolTips, 1);
    QCOMPARE(homeSent.toolTips, 0);
    QCOMPARE(homeSent.icons, 0);

    // Restarted panels get the stations in the same order.
    for (int restart = 0; restart < 3; ++restart) {
        host->terminate();
        QVERIFY(host->waitForFinished(5000));
        QFile::remove(dir->filePath(QStringLiteral("host.log")));
        startHost();
        QTRY_COMPARE_WITH_TIMEOUT(registered(), (QStringList{home, allotment}), 10000);
    }
}

// A station removed while its item waits for a restarted panel's answer:
// the items after it still get their turn to register.
void StatusNotifierTest::removedItemPassesItsTurnOn()
{
    startHost();
    const auto registered = [this] {
        QStringList items;
        for (const QJsonObject &entry : hostLog())
            if (entry.contains(QStringLiteral("registered")))
                items << entry.value(QStringLiteral("registered")).toString();
        return items;
    };
    QMenu menu;
    std::vector<std::unique_ptr<StatusNotifierItem>> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_unique<StatusNotifierItem>(&menu));
        items.back()->start();
    }
    QTRY_COMPARE_WITH_TIMEOUT(registered().size(), 3, 10000);
    const QStringList names = registered();

    // A panel busy with its start: each answer comes a while after the question.
    host->terminate();
    QVERIFY(host->waitForFinished(5000));
    QFile::remove(dir->filePath(QStringLiteral("host.log")));
    startHost(1500);
    QTRY_COMPARE_WITH_TIMEOUT(registered(), names.mid(0, 2), 10000);
    items[1].reset();
    QTRY_COMPARE_WITH_TIMEOUT(registered(), (QStringList{names[0], names[1], names[2]}), 10000);
}

int StatusNotifierTest::xembedIcons() const
{
    // Qt's XEmbed icon is a window of the client's named after it, mapped
    // only while a tray holds it; Qt's balloons are named alike, but are
    // tool tips.
    QProcess count;
    count.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral(
                     "n=0; for w in $(xdotool search --onlyvisible --classname tarnwick-desktop); do "
                     "[ \"$(xdotool getwindowname $w)\" = tarnwick-desktop ] || continue; "
                     "xprop -id $w _NET_WM_WINDOW_TYPE | grep -q TOOLTIP && continue; "
                     "n=$((n+1)); done; echo $n")});
    count.waitForFinished(5000);
    return count.readAllStandardOutput().trimmed().toInt();
}

// A panel with both kinds of tray (LXQt's) that starts after the client:
// the XEmbed icon gives way once a StatusNotifierItem host shows the item,
// and comes back when the host goes, so that one icon shows at any time.
void StatusNotifierTest::xembedIconGivesWayToTheHost()
{
    QProcess trayer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    trayer.setProcessEnvironment(environment);
    trayer.start(QStringLiteral("trayer"),
                 {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                  QStringLiteral("right"), QStringLiteral("--widthtype"),
                  QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24")});
    QVERIFY(trayer.waitForStarted(5000));
    const auto stopTrayer = qScopeGuard([&trayer] {
        trayer.kill();
        trayer.waitForFinished(5000);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!xdotool({QStringLiteral("search"), QStringLiteral("--classname"),
                                       QStringLiteral("trayer")})
                                  .isEmpty(),
                             10000);

    startClient({QStringLiteral("--hidden")});
    QTRY_VERIFY2_WITH_TIMEOUT(xembedIcons() == 1, qPrintable(clientLog()), 15000);
    QVERIFY(!windowShown(QStringLiteral("tarnwick - TEST1")));

    for (int round = 0; round < 2; ++round) {
        startHost();
        QTRY_VERIFY_WITH_TIMEOUT(!lastHostEntry(QStringLiteral("registered")).isUndefined(),
                                 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(xembedIcons() == 0, qPrintable(clientLog()), 10000);
        host->terminate();
        QVERIFY(host->waitForFinished(5000));
        QFile::remove(dir->filePath(QStringLiteral("host.log")));
        QTRY_VERIFY2_WITH_TIMEOUT(xembedIcons() == 1, qPrintable(clientLog()), 15000);
    }
    QVERIFY(!windowShown(QStringLiteral("tarnwick - TEST1")));
    QCOMPARE(client->state(), QProcess::Running);
}

void StatusNotifierTest::noSignalWarningsAtStart_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("withHost");
    QTest::newRow("X11, no tray") << "xcb" << false;
    QTest::newRow("X11, StatusNotifierItem host") << "xcb" << true;
    QTest::newRow("Wayland, no tray") << "wayland" << false;
    QTest::newRow("Wayland, StatusNotifierItem host") << "wayland" << true;
}

// Nothing at start connects to a signal that does not exist: Qt warns of
// such a connection once, and it never delivers anything.
void StatusNotifierTest::noSignalWarningsAtStart()
{
    QFETCH(QString, platform);
    QFETCH(bool, withHost);

    QProcess weston;
    const auto stopWeston = qScopeGuard([&weston] {
        weston.kill();
        weston.waitForFinished(5000);
    });
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Every warning shows, Qt's connection warnings too.
    extra.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarnwick.timing.debug=true"));
    if (platform == QLatin1String("wayland")) {
        const QString socket = QStringLiteral("tarnwick-test-wayland");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir->path());
        weston.setProcessEnvironment(environment);
        weston.setStandardOutputFile(dir->filePath(QStringLiteral("weston.log")));
        weston.setStandardErrorFile(dir->filePath(QStringLiteral("weston.log")));
        weston.start(QStringLiteral("weston"),
                     {QStringLiteral("--backend=headless-backend.so"),
                      QStringLiteral("--socket=") + socket, QStringLiteral("--idle-time=0")});
        QVERIFY2(weston.waitForStarted(5000), "weston is not installed");
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(dir->filePath(socket)),
                                  "weston did not start", 10000);
        extra.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    }
    if (withHost)
        startHost();
    startClient({QStringLiteral("--hidden")}, extra);
    QTRY_VERIFY2_WITH_TIMEOUT(clientLog().contains(QStringLiteral("Event loop running")),
                              qPrintable(clientLog()), 15000);
    if (withHost)
        QTRY_VERIFY_WITH_TIMEOUT(!lastHostEntry(QStringLiteral("registered")).isUndefined(),
                                 10000);
    QVERIFY2(!clientLog().contains(QStringLiteral("No such signal")), qPrintable(clientLog()));
    QVERIFY2(!clientLog().contains(QStringLiteral("QObject::connect")), qPrintable(clientLog()));
    QCOMPARE(client->state(), QProcess::Running);
}

QTEST_MAIN(StatusNotifierTest)
#include "tst_statusnotifier.moc"
