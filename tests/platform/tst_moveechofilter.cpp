/*
 * Checks which configure notifies a MoveEchoFilter takes out of Qt's way after the clock has moved
 * its own window. Each test shows a real widget, announces moves with expect(), and then hands the
 * filter events built here, straight through nativeEventFilter(), so no window manager has to send
 * them. The filter's return value tells whether it took an event, and the geometry of the window
 * and the widget tells what Qt made of it. Moves have to be announced before their answers are
 * fed.
 */
#include "moveechofilter.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

using namespace ravix;

namespace {

// Made-up numbers serve here, as the events below are built from these same members; they need
// only differ from each other and from the 999 of the unrelated property.
const MoveEchoFilter::Atoms kAtoms{101, 102, 103};
const QRect kStart(100, 100, 200, 50);

// What reaches the filter before the answer.
enum class Before
{
    Nothing,
    FrameExtentsChanged,
    SyncRequested,
    // The counterpart to FrameExtentsChanged: a property notify alone must not make the filter let
    // an answer through, only the one with that atom.
    OtherProperty,
};

// True means that the filter took the event, so Qt would not see it. The events live on the
// callers' stacks and last only for this call.
bool feed(MoveEchoFilter &filter, void *event)
{
    return filter.nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), event, nullptr);
}

bool configure(MoveEchoFilter &filter, uint32_t window, QRect at, bool synthetic)
{
    xcb_configure_notify_event_t e{};
    // The top bit of the response type marks an event sent by another client, which is how a
    // window manager tells a window its new place; without it the notify counts as the X server's
    // own.
    e.response_type = XCB_CONFIGURE_NOTIFY | (synthetic ? 0x80 : 0);
    e.event = window;
    e.window = window;
    // Coordinates are signed 16-bit in the protocol, so a place left of the screen such as -150
    // keeps its sign.
    e.x = int16_t(at.x());
    e.y = int16_t(at.y());
    e.width = uint16_t(at.width());
    e.height = uint16_t(at.height());
    return feed(filter, &e);
}

void before(MoveEchoFilter &filter, uint32_t window, Before what)
{
    if (what == Before::FrameExtentsChanged || what == Before::OtherProperty) {
        xcb_property_notify_event_t e{};
        e.response_type = XCB_PROPERTY_NOTIFY;
        e.window = window;
        e.atom = what == Before::FrameExtentsChanged ? kAtoms.frameExtents : 999;
        feed(filter, &e);
    } else if (what == Before::SyncRequested) {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = window;
        e.type = kAtoms.wmProtocols;
        // A WM_PROTOCOLS message names the protocol it carries in its first data word.
        e.data.data32[0] = kAtoms.syncRequest;
        feed(filter, &e);
    }
}

// Shows the widget at kStart, as the clock shows its frameless window, and gives its
// window once it is on the screen.
QWindow *shownAtStart(QWidget &widget)
{
    widget.setGeometry(kStart);
    widget.show();
    // Null if the window is not exposed in time, which the tests check before they use it.
    return QTest::qWaitForWindowExposed(&widget) ? widget.windowHandle() : nullptr;
}

} // namespace

// Lets Before be a column of test data; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Before)

class TestMoveEchoFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
    void answerAfterOneLetThrough();
};

void TestMoveEchoFilter::answers_data()
{
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<Before>("before");
    QTest::addColumn<QRect>("answer");
    QTest::addColumn<bool>("synthetic");
    QTest::addColumn<bool>("ownWindow");
    QTest::addColumn<bool>("taken");

    const QList<QPoint> oneMove{{300, 120}};
    const QRect moved(QPoint(300, 120), kStart.size());
    QTest::newRow("answer to the move") << oneMove << Before::Nothing << moved << true << true << true;
    // The newest expected place is 302,120, yet the answer for 300,120 is still taken: earlier
    // moves stay expected until answered or passed over.
    QTest::newRow("answer to an earlier move, the window moved on")
        << QList<QPoint>{{300, 120}, {301, 120}, {302, 120}} << Before::Nothing << moved << true << true
        << true;
    QTest::newRow("another property changed first")
        << oneMove << Before::OtherProperty << moved << true << true << true;
    QTest::newRow("real notify") << oneMove << Before::Nothing << moved << false << true << false;
    QTest::newRow("a place of the window manager's own")
        << oneMove << Before::Nothing << QRect(QPoint(310, 130), kStart.size()) << true << true << false;
    // The place is the expected one, but the width is 240 instead of 200, so Qt has to learn of
    // the resize itself.
    QTest::newRow("a new size with the move")
        << oneMove << Before::Nothing << QRect(QPoint(300, 120), QSize(240, 50)) << true << true << false;
    QTest::newRow("another window") << oneMove << Before::Nothing << moved << true << false << false;
    QTest::newRow("frame extents changed first")
        << oneMove << Before::FrameExtentsChanged << moved << true << true << false;
    QTest::newRow("synchronised resize asked first")
        << oneMove << Before::SyncRequested << moved << true << true << false;
    // The window is 200 wide, so at x = -150 its centre lies at -50, left of a screen that starts
    // at 0. The answer matches the move and is still left to Qt.
    QTest::newRow("centre off the window's screen")
        << QList<QPoint>{{-150, 120}} << Before::Nothing << QRect(QPoint(-150, 120), kStart.size()) << true
        << true << false;
}

// An answer the filter takes reaches Qt as the window's new place, at once in the
// platform window and after the event loop in the widget; any other is left to Qt.
void TestMoveEchoFilter::answers()
{
    QFETCH(QList<QPoint>, moves);
    QFETCH(Before, before);
    QFETCH(QRect, answer);
    QFETCH(bool, synthetic);
    QFETCH(bool, ownWindow);
    QFETCH(bool, taken);

    QWidget widget(nullptr, Qt::FramelessWindowHint);
    QWindow *window = shownAtStart(widget);
    QVERIFY(window);
    const auto id = uint32_t(window->winId());
    // Read back rather than taken from kStart, since the rows that take nothing compare with where
    // the window stood before the events.
    const QRect start = window->geometry();

    MoveEchoFilter filter(kAtoms);
    for (const QPoint &p : moves)
        filter.expect(window, p);
    ::before(filter, id, before);
    // The id plus one stands for a window that the filter was never told about.
    QCOMPARE(configure(filter, ownWindow ? id : id + 1, answer, synthetic), taken);
    QCoreApplication::processEvents();
    const QRect expected = taken ? answer : start;
    QCOMPARE(window->geometry(), expected);
    QCOMPARE(widget.geometry(), expected);
    QCOMPARE(widget.pos(), expected.topLeft());
}

// What made the filter let one answer through to Qt lets only that one through; and an
// answer passed over once is not taken later.
void TestMoveEchoFilter::answerAfterOneLetThrough()
{
    QWidget widget(nullptr, Qt::FramelessWindowHint);
    QWindow *window = shownAtStart(widget);
    QVERIFY(window);
    const auto id = uint32_t(window->winId());
    const QSize size = window->geometry().size();

    MoveEchoFilter filter(kAtoms);
    // Expects 300, 301, 302 and 303, all at y = 120, enough for one answer let through, one passed
    // over and two taken.
    for (int x = 300; x < 304; ++x)
        filter.expect(window, QPoint(x, 120));
    ::before(filter, id, Before::FrameExtentsChanged);
    QVERIFY(!configure(filter, id, QRect(QPoint(300, 120), size), true));
    // Taking 302 also drops the older 301, which is why the same place is refused on the next line
    // while the newer 303 is still taken.
    QVERIFY(configure(filter, id, QRect(QPoint(302, 120), size), true));
    QVERIFY(!configure(filter, id, QRect(QPoint(301, 120), size), true));
    QVERIFY(configure(filter, id, QRect(QPoint(303, 120), size), true));
    QCoreApplication::processEvents();
    QCOMPARE(widget.pos(), QPoint(303, 120));
}

QTEST_MAIN(TestMoveEchoFilter)
#include "tst_moveechofilter.moc"
