/*
 * Drives SwayPlacer with neither sway nor an X server: hand-built xcb events go in, and the
 * commands it would send are collected in a list. Each row of the table is a small script that
 * runs() plays word by word on a fresh Run. It logs whether each configure notify was kept from
 * Qt, then compares that log and the commands with the row's lists.
 */
#include "swayplacer.h"
#include "xcbevents.h"

#include <QList>
#include <QTest>
#include <xcb/xcb.h>

using namespace ravix;
using namespace ravix::test;

namespace {

constexpr uint32_t kWindow = 0x400005;
constexpr uint32_t kOtherWindow = 0x400009;

struct Run
{
    QList<QByteArray> sent;
    // The callback holds this Run's address, so a Run must stay where it was built. `sent` stands
    // before the placer so that it exists first and outlives it.
    SwayPlacer placer{[this](const QByteArray &command) { sent << command; }};

    bool feed(void *event) { return feedXcb(placer, event); }
    bool mapped(uint32_t window)
    {
        xcb_map_notify_event_t e{};
        e.response_type = XCB_MAP_NOTIFY;
        e.event = window;
        e.window = window;
        return feed(&e);
    }
    bool configured(uint32_t window, QRect at)
    {
        xcb_configure_notify_event_t e = configureNotify(window, at);
        return feed(&e);
    }
};

QByteArray move(int x, int y)
{
    return SwayPlacer::moveCommand(kWindow, {x, y});
}

QByteArray resize(int x, int y, int w, int h)
{
    return SwayPlacer::resizeCommand(kWindow, {x, y, w, h});
}

// Built before main() starts, so stickyCommand must work without an application object.
const QByteArray kSticky = SwayPlacer::stickyCommand(kWindow);

} // namespace

class TestSwayPlacer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commands()
    {
        // 4194309 is 0x400005, the value of kWindow: the id is written in decimal, and a negative
        // coordinate keeps its sign.
        QCOMPARE(SwayPlacer::moveCommand(4194309, {400, -3}), "[id=4194309] move absolute position 400 -3");
        QCOMPARE(SwayPlacer::resizeCommand(4194309, {10, 20, 93, 26}),
                 "[id=4194309] resize set width 93 px height 26 px, move absolute position 10 20");
        QCOMPARE(SwayPlacer::stickyCommand(4194309), "[id=4194309] sticky enable");
    }

    // A run of what the clock asks and what the X server tells, one step a word: "map X,Y"
    // (the clock is about to map its window, wanted at X,Y), "mapped", "at X,Y WxH" (a
    // configure notify of the clock's window), "other X,Y" (one of another window), "move
    // X,Y", "resize X,Y WxH", "sure" (the wait for sway's word is over). Which notifies
    // were kept from Qt, and what was sent to sway (the window made sticky once placed).
    void runs_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QList<bool>>("kept");
        QTest::addColumn<QList<QByteArray>>("sent");
        // The notify before "mapped" passes to Qt. The one at 459,359 is kept and answered with a
        // move to 400,300; the notify that shows the window there passes, and sticky follows.
        QTest::newRow("sway centres the mapped window: taken back")
            << u"map 400,300 at 400,300 106x49 mapped at 459,359 106x50 at 400,300 106x50"_qs
            << QList<bool>{false, true, false} << QList<QByteArray>{move(400, 300), kSticky};
        // The waiting requests merge into one command: the size comes from the resize, the place
        // from the later move. Arrival is judged by place, as 93x50 is accepted though 93x26 was
        // asked.
        QTest::newRow("what is asked before sway knows the window waits for it")
            << u"map 400,300 resize 400,300 93x26 move 410,300 mapped at 459,359 106x50 at 410,300 93x50"_qs
            << QList<bool>{true, false} << QList<QByteArray>{resize(410, 300, 93, 26), kSticky};
        QTest::newRow("sway puts it where wanted: nothing to take back")
            << u"map 459,359 mapped at 459,359 106x50 at 300,300 106x50"_qs << QList<bool>{false, false}
            << QList<QByteArray>{kSticky};
        QTest::newRow("once placed, a place of sway's own (the user's) is Qt's")
            << u"map 400,300 mapped at 459,359 106x50 at 400,300 106x50 at 10,10 106x50"_qs
            << QList<bool>{true, false, false} << QList<QByteArray>{move(400, 300), kSticky};
        // The first move and three repeats make four commands, each for a notify that was kept.
        // The fifth and sixth notifies go to Qt, and sticky is sent although the window never
        // arrived.
        QTest::newRow("a move that does not come: given up after three")
            << u"map 400,300 mapped at 1,1 9x9 at 2,2 9x9 at 3,3 9x9 at 4,4 9x9 at 5,5 9x9 at 6,6 9x9"_qs
            << QList<bool>{true, true, true, true, false, false}
            << QList<QByteArray>{move(400, 300), move(400, 300), move(400, 300), move(400, 300), kSticky};
        // With no configure notify at all, "sure" releases the merged request and sticky; the move
        // after it goes out directly.
        QTest::newRow("no word from sway: what waits goes at the end of the wait")
            << u"map 400,300 resize 400,300 93x26 mapped sure move 420,300"_qs << QList<bool>{}
            << QList<QByteArray>{resize(400, 300, 93, 26), kSticky, move(420, 300)};
        // The notify at 5,5 comes while the clock's window is still awaited, yet it neither draws
        // a move nor ends the wait.
        QTest::newRow("another window's notifies are Qt's")
            << u"map 400,300 mapped other 5,5 at 400,300 9x9"_qs << QList<bool>{false, false}
            << QList<QByteArray>{kSticky};
        // Without a preceding "map" nothing is held back and no sticky is sent. The repeated 93x26
        // is dropped, while 94x26 goes out.
        QTest::newRow("placed: moves and resizes go at once, the same size once")
            << u"move 1,2 resize 1,2 93x26 resize 1,2 93x26 resize 1,2 94x26"_qs << QList<bool>{}
            << QList<QByteArray>{move(1, 2), resize(1, 2, 93, 26), resize(1, 2, 94, 26)};
        // The second 93x26 would be dropped as a repeat if mapping did not make the placer forget
        // the size last asked.
        QTest::newRow("a new map asks the size anew")
            << u"resize 1,2 93x26 map 1,2 mapped at 1,2 93x50 resize 1,2 93x26"_qs << QList<bool>{false}
            << QList<QByteArray>{resize(1, 2, 93, 26), kSticky, resize(1, 2, 93, 26)};
    }
    void runs()
    {
        QFETCH(QString, run);
        QFETCH(QList<bool>, kept);
        QFETCH(QList<QByteArray>, sent);
        Run r;
        QList<bool> took;
        const QStringList words = run.split(u' ');
        const auto point = [](const QString &word) {
            const QStringList xy = word.split(u',');
            return QPoint(xy[0].toInt(), xy[1].toInt());
        };
        const auto size = [](const QString &word) {
            const QStringList wh = word.split(u'x');
            return QSize(wh[0].toInt(), wh[1].toInt());
        };
        // Each step takes its arguments by advancing `i` past them, so a script must give every
        // step as many words as it reads.
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString &word = words[i];
            if (word == u"map") {
                r.placer.mapping(kWindow, point(words[++i]));
            } else if (word == u"mapped") {
                // A map notify must pass to Qt every time. It is checked here and not logged, so
                // `kept` has entries for "at" and "other" only.
                QVERIFY(!r.mapped(kWindow));
            } else if (word == u"at") {
                // The place is read in a statement of its own because C++ does not fix the order
                // in which function arguments are evaluated; two `++i` in one call could swap
                // place and size.
                const QPoint at = point(words[++i]);
                took << r.configured(kWindow, QRect(at, size(words[++i])));
            } else if (word == u"other") {
                took << r.configured(kOtherWindow, QRect(point(words[++i]), QSize(9, 9)));
            } else if (word == u"move") {
                r.placer.move(kWindow, point(words[++i]));
            } else if (word == u"resize") {
                const QPoint at = point(words[++i]);
                r.placer.resize(kWindow, QRect(at, size(words[++i])));
            } else if (word == u"sure") {
                // Ends the wait by a direct call, as no event loop runs here to let a timer fire.
                r.placer.surelyPlaced();
            } else {
                QFAIL(qPrintable(u"unknown step "_qs + word));
            }
        }
        // The two logs are compared separately: each keeps its own order, but how commands fall
        // between notifies is not checked.
        QCOMPARE(took, kept);
        QCOMPARE(r.sent, sent);
    }
};

QTEST_APPLESS_MAIN(TestSwayPlacer)
#include "tst_swayplacer.moc"
