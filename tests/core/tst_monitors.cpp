#include "monitors.h"

#include <QRegularExpression>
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

QList<Monitor> bare(const QList<QRect> &geometries)
{
    QList<Monitor> monitors;
    for (const QRect &g : geometries)
        monitors << bareMonitor(g);
    return monitors;
}

// The geometry of the monitor chosen, or an empty one for none.
QRect chosen(const std::optional<qsizetype> &index, const QList<QRect> &monitors)
{
    return index ? monitors[*index] : QRect();
}

// A desktop of named monitors with a bottom panel on the left one: "L" the left monitor,
// "R" the right one, "r" the right one back smaller, "R2" the right one back below the
// left one, "X" another monitor where the right one was.
QList<Monitor> desktop(const QString &names)
{
    QList<Monitor> monitors;
    for (const QString &name : names.split(u' ', Qt::SkipEmptyParts)) {
        if (name == u"L")
            monitors << Monitor{u"LEFT"_qs, kLeft, QRect(0, 0, 1280, 1000)};
        else if (name == u"R")
            monitors << Monitor{u"RIGHT"_qs, kRight, kRight};
        else if (name == u"r")
            monitors << Monitor{u"RIGHT"_qs, QRect(1280, 0, 640, 512), QRect(1280, 0, 640, 512)};
        else if (name == u"R2")
            monitors << Monitor{u"RIGHT"_qs, QRect(0, 1024, 1280, 1024), QRect(0, 1024, 1280, 1024)};
        else if (name == u"X")
            monitors << Monitor{u"OTHER"_qs, kRight, kRight};
    }
    return monitors;
}

QString describe(const HomeMonitor::Standing &s)
{
    return QStringLiteral("%1,%2,%3x%4 %5")
        .arg(s.area.x())
        .arg(s.area.y())
        .arg(s.area.width())
        .arg(s.area.height())
        .arg(s.home ? u"home"_qs : u"in"_qs);
}

} // namespace

namespace ravix {
char *toString(const HomeMonitor::Standing &s)
{
    return QTest::toString(describe(s));
}
} // namespace ravix

class TestMonitors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nearest_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("monitor");
        QTest::newRow("on the left one") << kSideBySide << clockAt(360, 150) << kLeft;
        QTest::newRow("on the right one") << kSideBySide << clockAt(1800, 150) << kRight;
        QTest::newRow("across the seam, most on the left") << kSideBySide << clockAt(1200, 150) << kLeft;
        QTest::newRow("across the seam, most on the right") << kSideBySide << clockAt(1240, 150) << kRight;
        QTest::newRow("right of everything: the nearest") << kSideBySide << clockAt(3000, 150) << kRight;
        QTest::newRow("above the left one: the nearest") << kSideBySide << clockAt(300, -500) << kLeft;
        QTest::newRow("in the corner on no monitor: the nearest") << kStepped << clockAt(1500, 200) << kLow;
        QTest::newRow("left of everything, far off") << kStepped << clockAt(-1000000000, 0) << kLeft;
        QTest::newRow("at the far end of the numbers")
            << kStepped << QRect(0x7fffff00, 0x7fffff00, 106, 49) << kLow;
        QTest::newRow("mirrored monitors: the first listed")
            << QList<QRect>{kRight, QRect(1280, 0, 1280, 1024)} << clockAt(1800, 150) << kRight;
        // Qt's pixels at 1.5 leave a gap between two 1920-pixel monitors: the left one ends
        // at 1280, the right one starts at 1920. A clock reaching into the gap has its
        // centre there, but only the left one holds any of it.
        QTest::newRow("reaching into a gap: the one that holds it")
            << QList<QRect>{QRect(0, 0, 1280, 720), QRect(1920, 0, 1280, 720)} << QRect(1250, 200, 93, 26)
            << QRect(0, 0, 1280, 720);
        // Monitors of unequal height: the centre is over the short one's edge, but most of
        // the window is on the tall one.
        QTest::newRow("most of it, not its centre")
            << QList<QRect>{kLeft, QRect(1280, 0, 1280, 600)} << QRect(1200, 570, 100, 60) << kLeft;
        QTest::newRow("one monitor") << QList<QRect>{kRight} << clockAt(10, 10) << kRight;
        QTest::newRow("no monitor") << QList<QRect>{} << clockAt(10, 10) << QRect();
        QTest::newRow("an empty monitor is never chosen")
            << QList<QRect>{QRect(0, 0, 0, 0), kRight} << clockAt(10, 10) << kRight;
    }
    void nearest()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(QRect, window);
        QFETCH(QRect, monitor);
        QCOMPARE(chosen(nearestMonitor(window, bare(monitors)), monitors), monitor);
    }

    // Where the clock stands at start, by its stored place: on the monitor that holds it,
    // or standing in on the nearest while the place lies on none (a monitor unplugged
    // since), so that the place stays the user's.
    void start_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<bool>("home");
        QTest::newRow("stored on the second monitor") << kSideBySide << clockAt(1800, 150) << kRight << true;
        QTest::newRow("stored on the left of a right primary")
            << kRightPrimary << clockAt(360, 150) << kLeft << true;
        QTest::newRow("stored partly on a monitor: the one that holds it")
            << kRightPrimary << clockAt(-50, 150) << kLeft << true;
        QTest::newRow("stored where a monitor was: standing in on the nearest")
            << kRightPrimary << clockAt(-2000, 150) << kLeft << false;
        QTest::newRow("stored far below: standing in on the nearest")
            << kSideBySide << clockAt(2000, 2000) << kRight << false;
        QTest::newRow("stored in a corner on no monitor: standing in on the nearest")
            << kStepped << clockAt(1500, 200) << kLow << false;
        QTest::newRow("no monitor") << QList<QRect>{} << clockAt(10, 10) << QRect() << false;
    }
    void start()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(QRect, window);
        QFETCH(QRect, monitor);
        QFETCH(bool, home);
        HomeMonitor h;
        QCOMPARE(h.standing(window, bare(monitors)), (HomeMonitor::Standing{monitor, home}));
    }

    // The monitor the clock keeps to while its place changes (its own drift, a drop) and
    // the monitors change. A run of "at X,Y" (the user's place, where the clock then
    // stands), "drop X,Y", "monitors A B ..." (of desktop()), each "at" and "drop"
    // with the area it stands in then and "home" or "in" (a stand-in).
    void keeps_data()
    {
        QTest::addColumn<QString>("run");
        QTest::newRow("a bounce turned past the seam stays on its monitor")
            << u"monitors L R ; at 1300,150 1280,0,1280,1024 home ; at 1200,150 1280,0,1280,1024 home"_qs;
        QTest::newRow("a turn wholly past the seam stays on its monitor")
            << u"monitors L R ; at 1300,150 1280,0,1280,1024 home ; at 1000,150 1280,0,1280,1024 home"_qs;
        QTest::newRow("its monitor unplugged: standing in on the one left, in its work area")
            << u"monitors L R ; at 1800,150 1280,0,1280,1024 home ; monitors L ; "
               u"at 1800,150 0,0,1280,1000 in"_qs;
        QTest::newRow("its monitor back: home again")
            << u"monitors L R ; at 1800,150 1280,0,1280,1024 home ; monitors L ; at 1800,150 0,0,1280,1000 "
               u"in ; "
               u"monitors L R ; at 1800,150 1280,0,1280,1024 home"_qs;
        QTest::newRow("its monitor back smaller: home on it, though the place lies outside it")
            << u"monitors L R ; at 2300,300 1280,0,1280,1024 home ; monitors L ; at 2300,300 0,0,1280,1000 "
               u"in ; "
               u"monitors L r ; at 2300,300 1280,0,640,512 home"_qs;
        QTest::newRow("its monitor back elsewhere: home on it")
            << u"monitors L R ; at 2300,300 1280,0,1280,1024 home ; monitors L R2 ; "
               u"at 2300,300 0,1024,1280,1024 home"_qs;
        QTest::newRow("another monitor where its own was holds the place: that one becomes its own")
            << u"monitors L R ; at 2300,300 1280,0,1280,1024 home ; monitors L X ; "
               u"at 2300,300 1280,0,1280,1024 home ; monitors L R ; at 2300,300 1280,0,1280,1024 home"_qs;
        QTest::newRow("dropped on the other monitor, it is that one's")
            << u"monitors L R ; at 300,150 0,0,1280,1000 home ; drop 1800,150 1280,0,1280,1024 home ; "
               u"at 1800,150 1280,0,1280,1024 home"_qs;
        QTest::newRow("dropped while away, the drop is home")
            << u"monitors L R ; at 1800,150 1280,0,1280,1024 home ; monitors L ; at 1800,150 0,0,1280,1000 "
               u"in ; "
               u"drop 500,150 0,0,1280,1000 home ; monitors L R ; at 500,150 0,0,1280,1000 home"_qs;
        QTest::newRow("dropped on no monitor: the nearest is home")
            << u"monitors L r ; drop 1500,600 1280,0,640,512 home"_qs;
        QTest::newRow("every monitor gone")
            << u"monitors L R ; at 1800,150 1280,0,1280,1024 home ; monitors ; "
               u"at 1800,150 0,0,0x0 in"_qs;
        // Unnamed monitors are known by their rectangles: one that comes back resized is
        // another one, which holds the place or not.
        QTest::newRow("unnamed, resized: the one that holds the place")
            << u"bare 0,0,1280,1024 1280,0,1280,1024 ; at 1800,150 1280,0,1280,1024 home ; "
               u"bare 0,0,1280,1024 1280,0,1024,768 ; at 1800,150 1280,0,1024,768 home"_qs;
        QTest::newRow("unnamed, shrunk off the place: standing in")
            << u"bare 0,0,1280,1024 1280,0,1280,1024 ; at 2300,150 1280,0,1280,1024 home ; "
               u"bare 0,0,1280,1024 1280,0,640,512 ; at 2300,150 1280,0,640,512 in"_qs;
    }
    void keeps()
    {
        QFETCH(QString, run);
        HomeMonitor h;
        QList<Monitor> monitors;
        const auto rect = [](const QString &text) {
            const QStringList n = text.split(QRegularExpression(u"[,x]"_qs));
            return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
        };
        for (const QString &step : run.split(u';')) {
            const QStringList w = step.split(u' ', Qt::SkipEmptyParts);
            if (w[0] == u"monitors") {
                monitors = desktop(w.mid(1).join(u' '));
            } else if (w[0] == u"bare") {
                monitors.clear();
                for (const QString &g : w.mid(1))
                    monitors << bareMonitor(rect(g));
            } else {
                const QStringList xy = w[1].split(u',');
                const QRect window(xy[0].toInt(), xy[1].toInt(), 106, 49);
                const HomeMonitor::Standing got =
                    w[0] == u"drop" ? h.dropped(window, monitors) : h.standing(window, monitors);
                QVERIFY2(got == (HomeMonitor::Standing{rect(w[2]), w[3] == u"home"}),
                         qPrintable(step + u" gave "_qs + describe(got)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestMonitors)
#include "tst_monitors.moc"
