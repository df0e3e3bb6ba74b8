#include "menuplace.h"

#include <QTest>

using namespace ravix;

namespace {

// A monitor of 1024x768 whose work area leaves a top panel of 24 pixels and a bottom one
// of 24, as MATE's; and a second monitor to its right whose work area is all of it.
const QRect kPanelled(0, 24, 1024, 720);
const QRect kRight(1024, 0, 1280, 1024);
const QSize kMenu(200, 300);

} // namespace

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

    // A menu that Qt placed itself.
    void insideArea_data()
    {
        QTest::addColumn<QRect>("menu");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("inside stays") << QRect({100, 100}, kMenu) << kPanelled << QPoint(100, 100);
        QTest::newRow("flush with the bottom panel stays")
            << QRect({100, 444}, kMenu) << kPanelled << QPoint(100, 444);
        // A menu that Qt opened with its bottom at a pointer on the bottom panel.
        QTest::newRow("over the bottom panel: up to its top")
            << QRect({800, 456}, kMenu) << kPanelled << QPoint(800, 444);
        QTest::newRow("under the top panel: down to its bottom")
            << QRect({10, 5}, kMenu) << kPanelled << QPoint(10, 24);
        QTest::newRow("past the right edge: flush with it")
            << QRect({900, 100}, kMenu) << kPanelled << QPoint(824, 100);
        QTest::newRow("past the left edge of the second monitor")
            << QRect({1000, 100}, kMenu) << kRight << QPoint(1024, 100);
        QTest::newRow("off a corner: both ways") << QRect({950, 700}, kMenu) << kPanelled << QPoint(824, 444);
        QTest::newRow("taller than the area: at its top")
            << QRect({10, 300}, QSize(200, 900)) << kPanelled << QPoint(10, 24);
        QTest::newRow("wider than the area: at its left")
            << QRect({300, 50}, QSize(1500, 100)) << kPanelled << QPoint(0, 50);
        QTest::newRow("no area: left as it is") << QRect({-50, -50}, kMenu) << QRect() << QPoint(-50, -50);
    }
    void insideArea()
    {
        QFETCH(QRect, menu);
        QFETCH(QRect, area);
        QFETCH(QPoint, at);
        QCOMPARE(ravix::insideArea(menu, area), QRect(at, menu.size()));
    }
};

QTEST_GUILESS_MAIN(TestMenuPlace)
#include "tst_menuplace.moc"
