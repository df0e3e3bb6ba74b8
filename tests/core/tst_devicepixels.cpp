#include "devicepixels.h"

#include <QTest>

using namespace ravix;

class TestDevicePixels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A clock of 93 x 26 in Qt's pixels, drawn 140 x 38 by the window system (the window
    // manager rounds the size to the increments Qt asks for at 1.5), on 1920 x 1080 screens:
    // where the window system is to put it.
    void flush_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<QPoint>("device");
        const QRect screen(0, 0, 1280, 720);
        QTest::newRow("inside, rounded as Qt rounds")
            << QPoint(300, 101) << screen << QPoint() << 1.5 << QPoint(450, 152);
        QTest::newRow("at the left and top edges")
            << QPoint(0, 0) << screen << QPoint() << 1.5 << QPoint(0, 0);
        // 1187 x 1.5 is 1780.5, which Qt rounds to 1781: one pixel past the edge.
        QTest::newRow("at the right edge: flush")
            << QPoint(1187, 300) << screen << QPoint() << 1.5 << QPoint(1780, 450);
        // 694 x 1.5 is 1041, which with the window's 38 pixels leaves one free below.
        QTest::newRow("at the bottom edge: flush")
            << QPoint(300, 694) << screen << QPoint() << 1.5 << QPoint(450, 1042);
        QTest::newRow("in the bottom right corner")
            << QPoint(1187, 694) << screen << QPoint() << 1.5 << QPoint(1780, 1042);
        QTest::newRow("a pixel short of the right edge: rounded")
            << QPoint(1186, 300) << screen << QPoint() << 1.5 << QPoint(1779, 450);
        QTest::newRow("the right-hand monitor, around its own corner")
            << QPoint(3107, 694) << QRect(1920, 0, 1280, 720) << QPoint(1920, 0) << 1.5 << QPoint(3700, 1042);
        QTest::newRow("above a bottom panel of 24 pixels")
            << QPoint(300, 678) << QRect(0, 0, 1280, 704) << QPoint() << 1.5 << QPoint(450, 1018);
        QTest::newRow("at the area's edge when the area is the window's size: the near edge")
            << QPoint(0, 0) << QRect(0, 0, 93, 26) << QPoint() << 1.5 << QPoint(0, 0);
        QTest::newRow("without an area: rounded")
            << QPoint(1187, 694) << QRect() << QPoint() << 1.5 << QPoint(1781, 1041);
        QTest::newRow("at 1x: as it is")
            << QPoint(1187, 694) << screen << QPoint() << 1.0 << QPoint(1187, 694);
        QTest::newRow("at 2x, flush as it is")
            << QPoint(1187, 694) << screen << QPoint() << 2.0 << QPoint(2374, 1388);
    }
    void flush()
    {
        QFETCH(QPoint, place);
        QFETCH(QRect, area);
        QFETCH(QPoint, origin);
        QFETCH(qreal, factor);
        QFETCH(QPoint, device);
        const QSize deviceSize = factor == 1.5 ? QSize(140, 38) : QSize(93, 26) * factor;
        QCOMPARE(toDevicePlace(place, QSize(93, 26), deviceSize, area, PixelScale{origin, factor}), device);
    }
};

QTEST_APPLESS_MAIN(TestDevicePixels)
#include "tst_devicepixels.moc"
