#include <QtTest>

#include <QPainter>
#include <QSettings>

#include <cmath>
#include <memory>

#include "app/mainwindow.h"
#include "common/readingformat.h"
#include "mainwindowtester.h"
#include "testdatasource.h"
#include "testhttpserver.h"
#include "testclock.h"
#include "testsupport.h"
#include "tray/traynumber.h"

namespace {
// Panels as desktops paint them.
const QColor lightPanel(0xf2, 0xf2, 0xf2);
const QColor darkPanel(0x30, 0x30, 0x30);

double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

// The contrast ratio of the Web Content Accessibility Guidelines.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels within rect whose colour is the figure's, mostly covered.
int figurePixels(const QImage &image, const QRectF &rect, const QColor &figure)
{
    int count = 0;
    const QRect area = rect.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 128 && std::abs(pixel.red() - figure.red()) < 20
                && std::abs(pixel.green() - figure.green()) < 20
                && std::abs(pixel.blue() - figure.blue()) < 20)
                ++count;
        }
    return count;
}

ReadingFormat inUnit(TemperatureUnit unit)
{
    return ReadingFormat(unit, WindSpeedUnit::MetresPerSecond, PressureUnit::Hectopascals,
                         ClockFormat::TwelveHour);
}
} // namespace

// The temperature drawn in the tray: every size on its own, never clipped,
// readable on light and dark panels, greyed while it is not current.
class TrayNumberTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawing_data();
    void drawing();
    void staleNumber();
    void shrunkByTheHost_data();
    void shrunkByTheHost();
    void unknownPanelReadsOnBoth();
    void unknownPanelDrawingReadsOnBoth_data();
    void unknownPanelDrawingReadsOnBoth();
    void negativeFillsTheSlotAlike_data();
    void negativeFillsTheSlotAlike();
    void windowGreysTheNumber();

private:
    TestHttpServer quietServer;
};

void TrayNumberTest::initTestCase()
{
    initClientApplication();
    QSettings store(useFreshIniStore(), QSettings::IniFormat);
    useQuietWebInterface(store, quietServer);
    store.setValue(QStringLiteral("Tray/icon_shows"), QStringLiteral("temperature"));
}

void TrayNumberTest::drawing_data()
{
    QTest::addColumn<double>("shown"); // in the unit
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("dark");
    for (bool fahrenheit : {false, true})
        for (double shown : {-88.0, -40.0, 100.0, 7.0, 23.4, -12.0})
            for (int size : TrayNumber::sizes)
                for (bool dark : {false, true})
                    QTest::addRow("%g%s %dpx %s", shown, fahrenheit ? "F" : "C", size,
                                  dark ? "dark" : "light")
                        << shown << fahrenheit << size << dark;
}

// The widest texts too: inside the icon with their halo, the minus sign there
// to see, whole numbers up to 24 px, and a contrast of at least 4.5:1 against
// the panel.
void TrayNumberTest::drawing()
{
    QFETCH(double, shown);
    QFETCH(bool, fahrenheit);
    QFETCH(int, size);
    QFETCH(bool, dark);
    const ReadingFormat format
        = inUnit(fahrenheit ? TemperatureUnit::Fahrenheit : TemperatureUnit::Celsius);
    const double celsius = fahrenheit ? (shown - 32.0) * 5.0 / 9.0 : shown;
    const QString whole = format.temperatureNumber(celsius, 0);
    const QString decimal = format.temperatureNumber(celsius, 1);
    const TrayNumber::Style style{dark ? PanelTheme::Panel::Dark : PanelTheme::Panel::Light, false};

    TrayNumber::Layout layout;
    const QPixmap pixmap = TrayNumber::draw(whole, decimal, size, style, &layout);
    QCOMPARE(pixmap.size(), QSize(size, size));
    const QImage image = pixmap.toImage();

    // What is drawn is the number, rounded to whole degrees at small sizes.
    QVERIFY2(layout.text.startsWith(size <= 24 ? whole : whole.left(whole.size() - 1)),
             qPrintable(layout.text));
    if (size <= 24)
        QVERIFY2(layout.text == whole || layout.text == whole + QStringLiteral("°"),
                 qPrintable(layout.text));
    // Nothing clipped: the glyphs and their halo stay inside.
    const QRectF reach
        = layout.glyphs.adjusted(-layout.halo, -layout.halo, layout.halo, layout.halo);
    // (A thousandth of a pixel allowed for the arithmetic.)
    QVERIFY2(QRectF(0, 0, size, size).adjusted(-0.001, -0.001, 0.001, 0.001).contains(reach),
             qPrintable(QStringLiteral("%1 reaches %2,%3 %4x%5")
                            .arg(layout.text)
                            .arg(reach.x())
                            .arg(reach.y())
                            .arg(reach.width())
                            .arg(reach.height())));
    // The minus sign is there, and drawn.
    const QColor figure = TrayNumber::figureColour(style);
    if (shown < 0) {
        QVERIFY(!layout.minus.isEmpty());
        QVERIFY2(figurePixels(image, layout.minus, figure) >= 2, qPrintable(layout.text));
    }
    // The figure stands out from its panel.
    QVERIFY(figurePixels(image, image.rect(), figure) > 0);
    QVERIFY(contrast(figure, dark ? darkPanel : lightPanel) >= 4.5);
    QVERIFY(contrast(figure, TrayNumber::haloColour(style)) >= 4.5);
}

void TrayNumberTest::shrunkByTheHost_data()
{
    QTest::addColumn<double>("fahrenheit");
    QTest::addColumn<QString>("whole");
    for (double fahrenheit : {-40.0, -0.4, 9.1, 38.0, 100.4})
        QTest::addRow("%g°F", fahrenheit)
            << fahrenheit
            << (fahrenheit < 0 && fahrenheit > -0.5 ? QStringLiteral("-0")
                                                    : QString::number(qRound(fahrenheit)));
}

// Hosts that take the largest picture and shrink it to their slot (Xfce,
// waybar): every size offered, scaled smoothly to 22 px, still shows the
// sign and the whole degrees at a readable height.
void TrayNumberTest::shrunkByTheHost()
{
    QFETCH(double, fahrenheit);
    QFETCH(QString, whole);
    const TrayNumber::Style style{PanelTheme::Panel::Light, false};
    const QColor figure = TrayNumber::figureColour(style);
    for (int size : TrayNumber::sizes) {
        TrayNumber::Layout layout;
        const QImage scaled = TrayNumber::draw(whole, whole, size, style, &layout)
                                  .toImage()
                                  .scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(layout.text.startsWith(whole), qPrintable(layout.text));
        // The rows that hold figure pixels: the glyphs' height after the shrinking.
        int top = 22, bottom = -1;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x) {
                const QColor pixel = scaled.pixelColor(x, y);
                if (pixel.alpha() > 160 && luminance(pixel) < luminance(figure) + 0.15) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        const int height = bottom - top + 1;
        QVERIFY2(height >= 9, qPrintable(QStringLiteral("%1 at %2 px: %3 px tall at 22")
                                             .arg(layout.text)
                                             .arg(size)
                                             .arg(height)));
        if (fahrenheit < 0)
            QVERIFY2(layout.minus.width() * 22.0 / size >= 2.0,
                     qPrintable(QStringLiteral("%1 at %2 px").arg(layout.text).arg(size)));
    }
}

void TrayNumberTest::unknownPanelDrawingReadsOnBoth_data()
{
    QTest::addColumn<QString>("whole");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("stale");
    for (int size : {16, 22, 24, 32})
        for (const char *whole : {"-4", "23", "-18", "100"})
            for (bool stale : {false, true})
                QTest::addRow("%s at %d px%s", whole, size, stale ? ", stale" : "")
                    << QString::fromLatin1(whole) << size << stale;
}

// As drawn on a light and on a dark panel, the figures stand apart from what
// surrounds them by at least 3:1: the pixels two steps from the glyphs are
// what the eye reads them against, whatever the panel.
void TrayNumberTest::unknownPanelDrawingReadsOnBoth()
{
    QFETCH(QString, whole);
    QFETCH(int, size);
    QFETCH(bool, stale);
    const TrayNumber::Style style{PanelTheme::Panel::Unknown, stale};
    const QString decimal = whole + QStringLiteral(".0");
    const QImage drawing = TrayNumber::draw(whole, decimal, size, style).toImage();
    const QColor figure = TrayNumber::figureColour(style);
    const auto isFigure = [&figure](const QColor &pixel) {
        return std::abs(pixel.red() - figure.red()) < 20
               && std::abs(pixel.green() - figure.green()) < 20
               && std::abs(pixel.blue() - figure.blue()) < 20;
    };
    for (const QColor &panel : {lightPanel, darkPanel, QColor(Qt::white), QColor(Qt::black)}) {
        QImage shown(size, size, QImage::Format_RGB32);
        shown.fill(panel);
        QPainter(&shown).drawImage(0, 0, drawing);
        QList<double> around;
        int glyphPixels = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (drawing.pixelColor(x, y).alpha() > 200 && isFigure(shown.pixelColor(x, y)))
                    ++glyphPixels;
                // Two steps from the nearest glyph pixel, past its antialiased edge.
                int nearest = 3;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const QPoint p(x + dx, y + dy);
                        if (shown.rect().contains(p) && drawing.pixelColor(p).alpha() > 200
                            && isFigure(shown.pixelColor(p)))
                            nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                    }
                if (nearest == 2)
                    around << luminance(shown.pixelColor(x, y));
            }
        QVERIFY2(glyphPixels >= 4, qPrintable(panel.name()));
        std::sort(around.begin(), around.end());
        const double surround = around.value(around.size() / 2);
        const double ratio = (std::max(luminance(figure), surround) + 0.05)
                             / (std::min(luminance(figure), surround) + 0.05);
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                              .arg(whole, panel.name())
                                              .arg(ratio, 0, 'f', 2)));
    }
}

void TrayNumberTest::negativeFillsTheSlotAlike_data()
{
    QTest::addColumn<QString>("negative");
    QTest::addColumn<QString>("positive");
    QTest::newRow("one digit") << "-4" << "8";
    QTest::newRow("two digits") << "-12" << "34";
    QTest::newRow("zero") << "-0" << "0";
}

// A frost is not drawn as a smaller number: figures of the same count of
// digits are as tall with a minus sign as without, at every size.
void TrayNumberTest::negativeFillsTheSlotAlike()
{
    QFETCH(QString, negative);
    QFETCH(QString, positive);
    for (const PanelTheme::Panel panel :
         {PanelTheme::Panel::Light, PanelTheme::Panel::Dark, PanelTheme::Panel::Unknown})
        for (int size : TrayNumber::sizes) {
            TrayNumber::Layout minus;
            TrayNumber::Layout plus;
            TrayNumber::draw(negative, negative + QStringLiteral(".5"), size, {panel, false},
                             &minus);
            TrayNumber::draw(positive, positive + QStringLiteral(".5"), size, {panel, false},
                             &plus);
            QVERIFY2(std::abs(minus.glyphs.height() - plus.glyphs.height()) < 1.0,
                     qPrintable(QStringLiteral("%1 (%2) and %3 (%4) at %5 px")
                                    .arg(minus.text)
                                    .arg(minus.glyphs.height())
                                    .arg(plus.text)
                                    .arg(plus.glyphs.height())
                                    .arg(size)));
            QCOMPARE(minus.text.count(QStringLiteral("°")), plus.text.count(QStringLiteral("°")));
        }
}

// A panel whose lightness nobody tells: light figures on a dark plate,
// one of them at 4.5:1 or more against a dark panel and against a light one.
void TrayNumberTest::unknownPanelReadsOnBoth()
{
    for (bool stale : {false, true}) {
        const TrayNumber::Style style{PanelTheme::Panel::Unknown, stale};
        const QColor figure = TrayNumber::figureColour(style);
        const QColor outline = TrayNumber::haloColour(style);
        QCOMPARE(outline.alpha(), 255);
        QVERIFY(contrast(figure, outline) >= 4.5);
        for (const QColor &panel : {QColor(0x33, 0x33, 0x33), QColor(0xee, 0xee, 0xee)})
            QVERIFY2(std::max(contrast(figure, panel), contrast(outline, panel)) >= 4.5,
                     qPrintable(panel.name()));
    }
}

// Not current: greyed, with a warning mark; the grey still apart from the panel.
void TrayNumberTest::staleNumber()
{
    for (const PanelTheme::Panel panel : {PanelTheme::Panel::Light, PanelTheme::Panel::Dark}) {
        const TrayNumber::Style current{panel, false};
        const TrayNumber::Style stale{panel, true};
        QVERIFY(TrayNumber::figureColour(stale) != TrayNumber::figureColour(current));
        const QImage image
            = TrayNumber::draw(QStringLiteral("7"), QStringLiteral("7.0"), 22, stale).toImage();
        QVERIFY(figurePixels(image, image.rect(), TrayNumber::figureColour(stale)) > 0);
        QCOMPARE(figurePixels(image, image.rect(), TrayNumber::figureColour(current)), 0);
        QVERIFY(figurePixels(image, image.rect(), QColor(0xff, 0xd2, 0x1f)) > 0);
        QVERIFY(contrast(TrayNumber::figureColour(stale),
                         panel == PanelTheme::Panel::Dark ? darkPanel : lightPanel)
                >= 3.0);
    }
}

// The window greys the number while late data or a source error stands; the
// next reading draws it as current again.
void TrayNumberTest::windowGreysTheNumber()
{
    TestClock clock;
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    auto *source = new TestDataSource;
    tester.adopt(source);
    tester.lateDataTimer()->stop();
    TestDataSource::Readings r;
    r.temperature = 7.0f;
    source->publish(r);
    const auto drawn = [&tester] {
        return tester.trayIcon()->icon().pixmap(22, 22).toImage();
    };
    const auto expected = [&tester](bool stale) {
        return TrayNumber::draw(QStringLiteral("7"), QStringLiteral("7.0"), 22,
                                {tester.tray()->panel().panel(), stale})
            .toImage();
    };
    QCOMPARE(drawn(), expected(false));

    clock.advance(60 * 1000);
    window.ld_timeout();
    QCOMPARE(drawn(), expected(true));
    source->publish(r);
    QCOMPARE(drawn(), expected(false));

    window.networkError(QStringLiteral("Connection refused"));
    QCOMPARE(drawn(), expected(true));
    source->publish(r);
    QCOMPARE(drawn(), expected(false));
}

QTEST_MAIN(TrayNumberTest)
#include "tst_traynumber.moc"
