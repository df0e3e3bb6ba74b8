#include "motionpage.h"
#include "settingmeanings.h"
#include "settingsfixture.h"

#include <QTimer>

using namespace ravix;
using namespace ravix::test;

Q_DECLARE_METATYPE(ravix::HorizontalMotion)
Q_DECLARE_METATYPE(ravix::VerticalMotion)

namespace {

QLabel *moveLabel(const DialogDriver &d)
{
    return d.find<QLabel>("MoveLabel");
}

MotionPage *motionPage(const DialogDriver &d)
{
    return d.find<MotionPage>("TabSheet1");
}

QTimer *moveTimer(const DialogDriver &d)
{
    return d.window()->findChild<QTimer *>(u"MoveTimer"_qs);
}

// The preview takes a step of its own only after this long: none comes during a test.
constexpr qint32 kNoTickOfItsOwn = 60000;

// The clock travels rightward, whatever its horizontal motion is now: it drifted a step
// rightward before its live motion became the one it has, as a commit would leave it.
void clockTravelsRightward(SettingsFixture &f)
{
    const qint32 motion = f.state.settings.horizontalMotion;
    f.state.settings.horizontalMotion = storedValue(HorizontalMotion::Rightward);
    QVERIFY(f.tick()); // the drift follows the settings
    QVERIFY(f.driftStep());
    f.state.settings.horizontalMotion = motion;
    QCOMPARE(f.window->motion().directions(), (BounceDirections{1, 0}));
}

} // namespace

class TestMotionPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The preview, as the user first sees it.
    void previewAtFirst()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        QCOMPARE(d.control("MovePanel")->size(), QSize(377, 145));
        QCOMPARE(moveLabel(d)->geometry(), QRect(165, 62, 44, 16));
        QCOMPARE(d.text("MoveLabel"), u"12:34:56"_qs);
    }

    // The option buttons write their mode; the step-width bars write theirs as the user
    // moves them.
    void userActions()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.click("RL3");
        d.click("UD1");
        QCOMPARE(horizontalMotion(f.state.pending.horizontalMotion), HorizontalMotion::BackAndForth);
        QCOMPARE(verticalMotion(f.state.pending.verticalMotion), VerticalMotion::Downward);
        d.press("MWRL", Qt::Key_Right);
        d.press("MWUD", Qt::Key_End);
        QCOMPARE(f.state.pending.horizontalStep, 2);
        QCOMPARE(f.state.pending.verticalStep, 20);
        QCOMPARE(f.state.settings.horizontalStep, 1); // live only on commit
    }

    // One tick of the preview from a place and a direction, and the next.
    void previewSteps_data()
    {
        QTest::addColumn<HorizontalMotion>("horizontalMotion");
        QTest::addColumn<VerticalMotion>("verticalMotion");
        QTest::addColumn<int>("horizontalStep");
        QTest::addColumn<int>("verticalStep");
        QTest::addColumn<int>("bounceRightward"); // the clock's direction, taken at activation
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("afterOne");
        QTest::addColumn<QPoint>("afterTwo");
        using H = HorizontalMotion;
        using V = VerticalMotion;
        QTest::newRow("leftward from 10 with step 20 wraps to 328")
            << H::Leftward << V::Still << 20 << 1 << 1 << QPoint(10, 62) << QPoint(328, 62)
            << QPoint(308, 62);
        QTest::newRow("rightward from 327 past 328 jumps to 2")
            << H::Rightward << V::Still << 5 << 1 << 0 << QPoint(327, 62) << QPoint(2, 62) << QPoint(7, 62);
        QTest::newRow("back and forth from 4 turns at 1, then 4")
            << H::BackAndForth << V::Still << 3 << 1 << 0 << QPoint(4, 62) << QPoint(1, 62) << QPoint(4, 62);
        QTest::newRow("back and forth goes the clock's way")
            << H::BackAndForth << V::Still << 3 << 1 << 1 << QPoint(100, 62) << QPoint(103, 62)
            << QPoint(106, 62);
        QTest::newRow("downward past 124 jumps to 2")
            << H::Still << V::Downward << 1 << 10 << 0 << QPoint(165, 120) << QPoint(165, 2)
            << QPoint(165, 12);
        QTest::newRow("both axes still")
            << H::Still << V::Still << 20 << 20 << 0 << QPoint(165, 62) << QPoint(165, 62) << QPoint(165, 62);
    }
    void previewSteps()
    {
        QFETCH(HorizontalMotion, horizontalMotion);
        QFETCH(VerticalMotion, verticalMotion);
        QFETCH(int, horizontalStep);
        QFETCH(int, verticalStep);
        QFETCH(int, bounceRightward);
        QFETCH(QPoint, start);
        QFETCH(QPoint, afterOne);
        QFETCH(QPoint, afterTwo);
        ClockSettings stored;
        stored.horizontalMotion = storedValue(horizontalMotion);
        stored.verticalMotion = storedValue(verticalMotion);
        stored.horizontalStep = horizontalStep;
        stored.verticalStep = verticalStep;
        stored.motionPeriodMs = kNoTickOfItsOwn;
        SettingsFixture f(&stored);
        if (bounceRightward == 1)
            clockTravelsRightward(f);
        const DialogDriver d(f.open());
        moveLabel(d)->move(start);
        motionPage(d)->previewStep();
        QCOMPARE(moveLabel(d)->pos(), afterOne);
        motionPage(d)->previewStep();
        QCOMPARE(moveLabel(d)->pos(), afterTwo);
    }

    // One-way leftward sets the direction, so back and forth goes on leftward; the place
    // stays across activations, while the direction is taken from the clock anew.
    void directionAndPlace()
    {
        ClockSettings stored;
        stored.horizontalMotion = storedValue(HorizontalMotion::Leftward);
        stored.horizontalStep = 5;
        stored.motionPeriodMs = kNoTickOfItsOwn;
        SettingsFixture f(&stored);
        clockTravelsRightward(f);
        const DialogDriver d(f.open());
        motionPage(d)->previewStep();
        QCOMPARE(moveLabel(d)->pos(), QPoint(160, 62));
        d.click("RL3");
        motionPage(d)->previewStep();
        QCOMPARE(moveLabel(d)->pos(), QPoint(155, 62));

        f.clockAndBack(d); // working horizontal motion leftward again, the clock's direction rightward
        d.click("RL3");
        motionPage(d)->previewStep();
        QCOMPARE(moveLabel(d)->pos(), QPoint(160, 62));
    }

    // The speed bar shows a stored period within its range; the preview runs at the working
    // period, which the bar changes at once and the clock only on commit.
    void speed_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("interval"); // 0: the preview stands still
        QTest::addColumn<int>("clockInterval");
        QTest::newRow("default") << 500 << 500 << 500 << 500;
        QTest::newRow("0 stops the preview") << 0 << 1 << 0 << 1;
        QTest::newRow("negative stops the preview") << -5 << 1 << 0 << 1;
        QTest::newRow("above the range") << 900 << 500 << 900 << 900;
        QTest::newRow("below a frame: once a frame") << 5 << 5 << 17 << 17;
    }
    void speed()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, interval);
        QFETCH(int, clockInterval);
        ClockSettings settings;
        settings.motionPeriodMs = stored;
        settings.horizontalMotion = storedValue(HorizontalMotion::Leftward);
        SettingsFixture f(&settings);
        const DialogDriver d(f.open());
        QCOMPARE(d.find<QSlider>("SpeedBar")->value(), shown);
        QCOMPARE(f.state.pending.motionPeriodMs, stored);
        QCOMPARE(moveTimer(d)->isActive(), interval != 0);
        if (interval != 0)
            QCOMPARE(moveTimer(d)->interval(), interval);

        d.press("SpeedBar", Qt::Key_Home);
        d.press("SpeedBar", Qt::Key_End);
        QCOMPARE(f.state.pending.motionPeriodMs, 500);
        QVERIFY(moveTimer(d)->isActive());
        QCOMPARE(moveTimer(d)->interval(), 500);
        // The clock's own drift is left as stored until the commit.
        QCOMPARE(f.window->findChild<QTimer *>(u"Timer3"_qs)->interval(), clockInterval);
    }

    // Below one display frame the label moves once a frame, by every step due by then.
    void stepsDueInAFrame()
    {
        ClockSettings stored;
        stored.horizontalMotion = storedValue(HorizontalMotion::Leftward);
        stored.horizontalStep = 2;
        stored.motionPeriodMs = 5;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        f.fakes.clock.advanceMs(16);
        motionPage(d)->previewStep(); // 3 steps of 5 ms
        QCOMPARE(moveLabel(d)->pos(), QPoint(159, 62));
        f.fakes.clock.advanceMs(16);
        motionPage(d)->previewStep(); // 32 ms: 6 steps in all
        QCOMPARE(moveLabel(d)->pos(), QPoint(153, 62));
    }
};

QTEST_MAIN(TestMotionPage)
#include "tst_motionpage.moc"
