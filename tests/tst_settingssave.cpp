#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/settingsdialog.h"
#include "modaldialogcatcher.h"
#include "outputcapture.h"
#include "settings/settings.h"
#include "testsupport.h"

// Whatever the user enters in the settings dialog is either saved or kept for
// the run with a word to the user: a settings file or folder that cannot be
// written, and a password with no keyring to keep it. Runs as an ordinary user
// (tests/services/unprivileged.sh), for whom a read-only file is read-only.
class SettingsSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void passwordWithoutKeyring();
    void unwritableStore_data();
    void unwritableStore();

private:
    static QStringList acceptWith(const QString &station, const QString &password = {});

    QString file;
};

void SettingsSaveTest::initTestCase()
{
    initClientApplication();
    file = useFreshIniStore();
    QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("SingleShot/first_run"), true);
}

void SettingsSaveTest::cleanup()
{
    QFile::setPermissions(QFileInfo(file).absolutePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

// Opens the settings dialog, enters the station (and a password), presses OK;
// the texts of the message boxes that followed.
QStringList SettingsSaveTest::acceptWith(const QString &station, const QString &password)
{
    SettingsDialog dialog;
    dialog.findChild<QLineEdit *>(QStringLiteral("stationNameLineEdit"))->setText(station);
    if (!password.isEmpty()) {
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("passwordLineEdit"));
        field->setFocus();
        QTest::keyClicks(field, password);
    }
    ModalDialogCatcher catcher;
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Ok)
        ->click();
    QStringList texts;
    for (const ModalDialogCatcher::Dialog &shown : std::as_const(catcher.dialogs))
        texts << shown.title + QStringLiteral(": ") + shown.text;
    return texts;
}

void SettingsSaveTest::unwritableStore_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

void SettingsSaveTest::unwritableStore()
{
    QFETCH(bool, folder);
    const QByteArray before = [this] {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }();
    if (folder)
        QVERIFY(QFile::setPermissions(QFileInfo(file).absolutePath(),
                                      QFile::ReadOwner | QFile::ExeOwner));
    else
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));

    const QString station = folder ? QStringLiteral("RO-DIR") : QStringLiteral("RO-FILE");
    const QStringList notices = acceptWith(station);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first(), QStringLiteral("Settings not saved: The settings could not be saved "
                                             "to %1: it cannot be written. They stay in force "
                                             "until tarnwick quits.")
                                  .arg(Settings::getInstance().fileName()));
    // In force for this run, and the file as it was.
    QCOMPARE(Settings::getInstance().stationName(), station);
    QFile read(file);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), before);
    read.close();

    // Writable again: the next OK saves, without a word.
    cleanup();
    QCOMPARE(acceptWith(station + QStringLiteral("2")), QStringList());
    QVERIFY(read.open(QIODevice::ReadOnly));
    QVERIFY(read.readAll().contains((station + QStringLiteral("2")).toLatin1()));
}

// No keyring at all (no session bus): the password holds for this run, and
// the user is told so, not only the debug output.
void SettingsSaveTest::passwordWithoutKeyring()
{
    DebugCapture quiet;
    const QStringList notices = acceptWith(QStringLiteral("KEYLESS"), QStringLiteral("Pa55"));
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().startsWith(QLatin1String(
                 "Password not stored: The password could not be stored in a keyring (")),
             qPrintable(notices.first()));
    QVERIFY(notices.first().endsWith(QLatin1String("). It is kept only until tarnwick quits.")));
    QCOMPARE(Settings::getInstance().databasePassword(), QStringLiteral("Pa55"));
    QCOMPARE(Settings::getInstance().stationName(), QStringLiteral("KEYLESS"));
}

QTEST_MAIN(SettingsSaveTest)
#include "tst_settingssave.moc"
