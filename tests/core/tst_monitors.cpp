#include "monitors.h"

#include <QTest>

using namespace ravix;

namespace {

// Two monitors side by side, the left one primary; and the same two with the right one
// primary (listed first), for the rows where the primary one matters.
const QRect kLeft(0, 0, 1280, 1024);
const QRect kRight(1280, 0, 1280, 1024);
const QList<QRect> kSideBySide{kLeft, kRight};
const QList<QRect> kRightPrimary{kRight, kLeft};
// A smaller monitor to the right, lower down: a corner of the desktop is on no monitor.
const QRect kLow(1280, 400, 800, 600);
const QList<QRect> kStepped{kLeft, kLow};

QRect clockAt(int x, int y)
{
    return {x, y, 106, 49};
}

} // namespace

class TestMonitors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void under_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("monitor");
        QTest::newRow("on the left one") << kSideBySide << clockAt(360, 150) << kLeft;
        QTest::newRow("on the right one") << kSideBySide << clockAt(1800, 150) << kRight;
        QTest::newRow("across the seam, centre on the left") << kSideBySide << clockAt(1200, 150) << kLeft;
        QTest::newRow("across the seam, centre on the right") << kSideBySide << clockAt(1240, 150) << kRight;
        QTest::newRow("right of everything: the nearest") << kSideBySide << clockAt(3000, 150) << kRight;
        QTest::newRow("above the left one: the nearest") << kSideBySide << clockAt(300, -500) << kLeft;
        QTest::newRow("in the corner on no monitor: the nearest") << kStepped << clockAt(1500, 200) << kLow;
        QTest::newRow("left of everything, far off") << kStepped << clockAt(-1000000000, 0) << kLeft;
        QTest::newRow("mirrored monitors: the first listed")
            << QList<QRect>{kRight, QRect(1280, 0, 1280, 1024)} << clockAt(1800, 150) << kRight;
        QTest::newRow("one monitor") << QList<QRect>{kRight} << clockAt(10, 10) << kRight;
        QTest::newRow("no monitor") << QList<QRect>{} << clockAt(10, 10) << QRect();
        QTest::newRow("an empty monitor is never chosen")
            << QList<QRect>{QRect(0, 0, 0, 0), kRight} << clockAt(10, 10) << kRight;
    }
    void under()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(QRect, window);
        QFETCH(QRect, monitor);
        QCOMPARE(monitorUnder(window, monitors), monitor);
    }

    void start_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("monitor");
        QTest::newRow("stored on the second monitor") << kSideBySide << clockAt(1800, 150) << kRight;
        QTest::newRow("stored on the left of a right primary") << kRightPrimary << clockAt(360, 150) << kLeft;
        QTest::newRow("stored partly on a monitor: the one under it")
            << kRightPrimary << clockAt(-50, 150) << kLeft;
        QTest::newRow("stored where a monitor was: the primary, not the nearest")
            << kRightPrimary << clockAt(-2000, 150) << kRight;
        QTest::newRow("stored far below: the primary") << kSideBySide << clockAt(2000, 2000) << kLeft;
        QTest::newRow("stored in a corner on no monitor: the primary")
            << kStepped << clockAt(1500, 200) << kLeft;
        QTest::newRow("no monitor") << QList<QRect>{} << clockAt(10, 10) << QRect();
    }
    void start()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(QRect, window);
        QFETCH(QRect, monitor);
        QCOMPARE(startMonitor(window, monitors), monitor);
    }

    void kept_data()
    {
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("monitor");
        QTest::newRow("a bounce turned past the seam stays on its monitor")
            << kRight << kSideBySide << clockAt(1200, 150) << kRight;
        QTest::newRow("its monitor removed: the one under it")
            << kRight << QList<QRect>{kLeft} << clockAt(1800, 150) << kLeft;
        QTest::newRow("its monitor resized: the one under it")
            << kRight << QList<QRect>{kLeft, QRect(1280, 0, 1024, 768)} << clockAt(1800, 150)
            << QRect(1280, 0, 1024, 768);
        QTest::newRow("a turn wholly past the seam stays on its monitor")
            << kRight << kSideBySide << clockAt(1000, 150) << kRight;
        QTest::newRow("none kept yet: the one under it")
            << QRect() << kSideBySide << clockAt(1800, 150) << kRight;
        QTest::newRow("every monitor gone") << kRight << QList<QRect>{} << clockAt(1800, 150) << QRect();
    }
    void kept()
    {
        QFETCH(QRect, kept);
        QFETCH(QList<QRect>, monitors);
        QFETCH(QRect, window);
        QFETCH(QRect, monitor);
        QCOMPARE(keptMonitor(kept, window, monitors), monitor);
    }
};

QTEST_APPLESS_MAIN(TestMonitors)
#include "tst_monitors.moc"
