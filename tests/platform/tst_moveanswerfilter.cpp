#include "moveanswerfilter.h"
#include "xcbevents.h"

#include <QList>
#include <QTest>
#include <xcb/xcb.h>

using namespace ravix;
using namespace ravix::test;

namespace {

const MoveAnswerFilter::Atoms kAtoms{102, 103};
constexpr uint32_t kWindow = 0x600001;
constexpr uint32_t kOtherWindow = 0x600002;
const QSize kSize(200, 50);

bool configure(MoveAnswerFilter &filter, uint32_t window, QRect at, bool synthetic)
{
    xcb_configure_notify_event_t e = configureNotify(window, at, synthetic);
    return feedXcb(filter, &e);
}

bool clientMessage(MoveAnswerFilter &filter, uint32_t window, uint32_t protocol)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = kAtoms.wmProtocols;
    e.data.data32[0] = protocol;
    return feedXcb(filter, &e);
}

} // namespace

class TestMoveAnswerFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Notifies of the watched window, each "s" synthetic or "r" real, with its place and
    // size; "sync" a request for a synchronised resize of the watched window, "ping" another
    // protocol message. Which notifies the filter took out of Qt's way, and the places it
    // told of.
    void answers_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QList<bool>>("taken");
        QTest::addColumn<QList<QPoint>>("told");
        QTest::newRow("the answer to a move")
            << u"s 10,20 200x50"_qs << QList<bool>{true} << QList<QPoint>{{10, 20}};
        QTest::newRow("answers in a row, negative places too")
            << u"s 10,20 200x50 s -5,20 200x50"_qs << QList<bool>{true, true}
            << QList<QPoint>{{10, 20}, {-5, 20}};
        QTest::newRow("a real notify is Qt's") << u"r 0,0 200x50"_qs << QList<bool>{false} << QList<QPoint>{};
        QTest::newRow("a new size is Qt's") << u"s 10,20 201x50"_qs << QList<bool>{false} << QList<QPoint>{};
        // A window manager that rounds the size it was asked for (by the increments that Qt
        // asks for at a fractional scale): the notifies tell the window's size.
        QTest::newRow("a real notify tells the size that the answers after it have")
            << u"r 0,0 200x49 s 10,20 200x49 s 11,20 200x50"_qs << QList<bool>{false, true, false}
            << QList<QPoint>{{10, 20}};
        // Qt keeps only the newest notify of a window: the real one of a resize may be gone.
        QTest::newRow("a new size in an answer is Qt's, and the answers after it have it")
            << u"s 10,20 190x40 s 11,20 190x40"_qs << QList<bool>{false, true} << QList<QPoint>{{11, 20}};
        QTest::newRow("after a synchronised resize, the next answer is Qt's")
            << u"sync s 10,20 200x50 s 11,20 200x50"_qs << QList<bool>{false, true}
            << QList<QPoint>{{11, 20}};
        QTest::newRow("another protocol leaves the answers")
            << u"ping s 10,20 200x50"_qs << QList<bool>{true} << QList<QPoint>{{10, 20}};
    }
    void answers()
    {
        QFETCH(QString, run);
        QFETCH(QList<bool>, taken);
        QFETCH(QList<QPoint>, told);
        MoveAnswerFilter filter(kAtoms);
        QList<QPoint> heard;
        filter.watch(kWindow, kSize, [&heard](QPoint at) { heard << at; });
        QList<bool> took;
        const QStringList words = run.split(u' ');
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (words[i] == u"sync" || words[i] == u"ping") {
                QVERIFY(!clientMessage(filter, kWindow, words[i] == u"sync" ? kAtoms.syncRequest : 999));
                continue;
            }
            const QStringList xy = words[i + 1].split(u',');
            const QStringList wh = words[i + 2].split(u'x');
            const QRect at(xy[0].toInt(), xy[1].toInt(), wh[0].toInt(), wh[1].toInt());
            took << configure(filter, kWindow, at, words[i] == u"s");
            i += 2;
        }
        QCOMPARE(took, taken);
        QCOMPARE(heard, told);
    }

    // Only the watched window's answers are taken, and only while it is watched: another
    // window watched instead gets its own, and nothing is taken before the first.
    void onlyTheWatchedWindow()
    {
        MoveAnswerFilter filter(kAtoms);
        QList<QPoint> heard;
        QVERIFY(!configure(filter, kWindow, QRect({1, 1}, kSize), true));
        filter.watch(kWindow, kSize, [&heard](QPoint at) { heard << at; });
        QVERIFY(!configure(filter, kOtherWindow, QRect({2, 2}, kSize), true));
        QVERIFY(configure(filter, kWindow, QRect({3, 3}, kSize), true));
        filter.watch(kOtherWindow, kSize, [&heard](QPoint at) { heard << -at; });
        QVERIFY(!configure(filter, kWindow, QRect({4, 4}, kSize), true));
        QVERIFY(configure(filter, kOtherWindow, QRect({5, 5}, kSize), true));
        QCOMPARE(heard, (QList<QPoint>{{3, 3}, {-5, -5}}));
        QVERIFY(!filter.nativeEventFilter(QByteArrayLiteral("windows_generic_MSG"), nullptr, nullptr));
    }
};

QTEST_APPLESS_MAIN(TestMoveAnswerFilter)
#include "tst_moveanswerfilter.moc"
