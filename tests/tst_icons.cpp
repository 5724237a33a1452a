/*
 * Loads each picture from the Qt resources, checks its size and alpha channel, then checks which
 * one QIcon hands out on the current screen. Qt Test runs pictures() once per row of
 * pictures_data(), so a new picture needs only a new row with its plain and @2x paths. A last test
 * compares the plain status pictures pixel by pixel.
 */
#include <QtTest>

#include <QIcon>

#include "testsupport.h"

// The five pictures, each at 16x16 with an alpha channel and at 32x32 for HiDPI
// screens. Run once at scale 1 and once with QT_SCALE_FACTOR=2.
class IconsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initClientApplication(); }
    void pictures_data();
    void pictures();
    void thermometersDiffer();
};

void IconsTest::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("hidpiPath");

    QTest::newRow("normal") << ":/icons/systray_icon"
                            << ":/icons/systray_icon@2x";
    QTest::newRow("warning") << ":/icons/systray_icon_warning"
                             << ":/icons/systray_icon_warning@2x";
    QTest::newRow("sub-zero") << ":/icons/systray_subzero"
                              << ":/icons/systray_subzero@2x";
    QTest::newRow("settings") << ":/icons/settings"
                              << ":/icons/settings@2x";
    QTest::newRow("information") << ":/icons/resources/information.png"
                                 << ":/icons/resources/information@2x.png";
}

void IconsTest::pictures()
{
    QFETCH(QString, path);
    QFETCH(QString, hidpiPath);

    const QImage image(path);
    QCOMPARE(image.size(), QSize(16, 16));
    QVERIFY(image.hasAlphaChannel());
    const QImage hidpi(hidpiPath);
    QCOMPARE(hidpi.size(), QSize(32, 32));
    QVERIFY(hidpi.hasAlphaChannel());

    // A screen gets the picture drawn for its pixel ratio, not a scaled one.
    const qreal ratio = qApp->devicePixelRatio();
    // Confirms that the scale factor took effect; otherwise the scaled run could pass while
    // testing only ratio 1.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    const QPixmap shown = QIcon(path).pixmap(QSize(16, 16));
    // At ratio 2 the pixmap must have 32x32 pixels and match the @2x picture.
    QCOMPARE(shown.size(), QSize(16, 16) * ratio);
    const QImage &expected = ratio > 1 ? hidpi : image;
    // QImage equality also depends on the pixel format, so both sides are converted to the same
    // one first.
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void IconsTest::thermometersDiffer()
{
    const QImage normal(QStringLiteral(":/icons/systray_icon"));
    QVERIFY(normal != QImage(QStringLiteral(":/icons/systray_icon_warning")));
    QVERIFY(normal != QImage(QStringLiteral(":/icons/systray_subzero")));
}

QTEST_MAIN(IconsTest)
#include "tst_icons.moc"
