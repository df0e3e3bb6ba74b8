/*
 * Checks that work handed to afterFirstFrame runs exactly once, and later than the call itself,
 * for windows that get painted and for windows that do not. Each data row picks how the window
 * starts and how long the patience lasts. The test brings the window to that state, registers a
 * callback, then lets the event loop run and compares the counts.
 */
#include "firstframe.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace ravix;

namespace {

class CountingWindow : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

enum class Start
{
    Shown,
    NeverShown,
    HiddenAfterShow,
    Minimized,
    KeptOffScreen,
};

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOnceWhenTheWindowIsOnTheScreenOrWillNotBe_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<bool>("afterAPaint");
        QTest::addColumn<int>("patienceMs");
        // A patience of an hour: only the window itself can set the work off in time.
        const int hour = 3600 * 1000;
        QTest::newRow("shown: after its first frame") << Start::Shown << true << hour;
        QTest::newRow("never shown") << Start::NeverShown << false << hour;
        QTest::newRow("hidden at once") << Start::HiddenAfterShow << false << hour;
        QTest::newRow("minimized") << Start::Minimized << false << hour;
        // 200 ms falls well inside the default five seconds QTRY_COMPARE waits, so here the
        // patience can end the wait.
        QTest::newRow("shown but never painted: after the patience") << Start::KeptOffScreen << false << 200;
    }
    void runsOnceWhenTheWindowIsOnTheScreenOrWillNotBe()
    {
        QFETCH(Start, start);
        QFETCH(bool, afterAPaint);
        QFETCH(int, patienceMs);
        CountingWindow window;
        window.resize(100, 40);
        // The attribute has to be set before show() to keep the window off the screen.
        if (start == Start::KeptOffScreen)
            window.setAttribute(Qt::WA_DontShowOnScreen);
        if (start == Start::Minimized)
            window.showMinimized();
        else if (start != Start::NeverShown)
            window.show();

        int runs = 0;
        // Stays -1 until the callback copies the paint count, so 0 means it ran before any paint.
        int paintsSeen = -1;
        afterFirstFrame(
            window,
            [&] {
                ++runs;
                paintsSeen = window.paints;
            },
            std::chrono::milliseconds(patienceMs));
        // Hiding comes after registration but before events are processed, so the callback is
        // already waiting when the window goes.
        if (start == Start::HiddenAfterShow)
            window.hide();
        QCOMPARE(runs, 0); // never inside the call

        QTRY_COMPARE(runs, 1);
        if (afterAPaint)
            QVERIFY(paintsSeen > 0);
        // Later frames and the end of a short patience run nothing more.
        window.update();
        // 300 ms outlasts the 200 ms patience, so a second run from it would show in the count.
        QTest::qWait(300);
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
