#include "menuplace.h"

#include <QTest>

using namespace ravix;

class TestMenuPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A menu of 160 x 170 in the work area of a 1280 x 1024 monitor with a 30-pixel panel
    // at the bottom (0, 0, 1280, 994), and of a second monitor to its right.
    void corner_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("corner");
        const QRect area(0, 0, 1280, 994);
        QTest::newRow("room below and to the right") << QPoint(200, 150) << area << QPoint(200, 150);
        QTest::newRow("an icon in the bottom panel, at the right")
            << QPoint(1250, 1010) << area << QPoint(1090, 824);
        QTest::newRow("just fits below") << QPoint(100, 824) << area << QPoint(100, 824);
        QTest::newRow("one pixel short below") << QPoint(100, 825) << area << QPoint(100, 655);
        QTest::newRow("just fits to the right") << QPoint(1120, 40) << area << QPoint(1120, 40);
        QTest::newRow("one pixel short to the right") << QPoint(1121, 40) << area << QPoint(961, 40);
        QTest::newRow("above the area (a top panel)") << QPoint(900, -20) << area << QPoint(900, 0);
        QTest::newRow("room on neither side") << QPoint(100, 120) << QRect(0, 0, 1280, 200) << QPoint(100, 0);
        QTest::newRow("a second monitor")
            << QPoint(1300, 1000) << QRect(1280, 0, 1920, 1080) << QPoint(1300, 830);
        QTest::newRow("no area known") << QPoint(1250, 1010) << QRect() << QPoint(1250, 1010);
    }
    void corner()
    {
        QFETCH(QPoint, at);
        QFETCH(QRect, area);
        QFETCH(QPoint, corner);
        QCOMPARE(menuCornerAt(at, QSize(160, 170), area), corner);
    }
};

QTEST_GUILESS_MAIN(TestMenuPlace)
#include "tst_menuplace.moc"
