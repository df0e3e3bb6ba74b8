#include "motionpage.h"
#include "settingsfixture.h"

#include <QTimer>

using namespace ravix;
using namespace ravix::test;

namespace {

QLabel *moveLabel(const QWidget *dialog)
{
    return part<QLabel>(dialog, u"MoveLabel"_qs);
}

MotionPage *motionPage(const QWidget *dialog)
{
    return part<MotionPage>(dialog, u"TabSheet1"_qs);
}

QTimer *moveTimer(const QWidget *dialog)
{
    return part<QTimer>(dialog, u"MoveTimer"_qs);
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
        SettingsDialog *dialog = f.open();
        QCOMPARE(part<QFrame>(dialog, u"MovePanel"_qs)->size(), QSize(377, 145));
        QCOMPARE(moveLabel(dialog)->geometry(), QRect(165, 62, 44, 16));
        QCOMPARE(moveLabel(dialog)->text(), u"12:34:56"_qs);
    }

    // The option buttons write their mode; the step-width bars write theirs as the user
    // moves them.
    void userActions()
    {
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        click(radio(dialog, "RL3"));
        click(radio(dialog, "UD1"));
        QCOMPARE(f.state.pending.horizontalMotion, 3);
        QCOMPARE(f.state.pending.verticalMotion, 1);
        key(bar(dialog, "MWRL"), Qt::Key_Right);
        key(bar(dialog, "MWUD"), Qt::Key_End);
        QCOMPARE(f.state.pending.horizontalStep, 2);
        QCOMPARE(f.state.pending.verticalStep, 20);
        QCOMPARE(f.state.settings.horizontalStep, 1); // live only on commit
    }

    // One tick of the preview from a place and a direction, and the next.
    void previewSteps_data()
    {
        QTest::addColumn<int>("mrl");
        QTest::addColumn<int>("mud");
        QTest::addColumn<int>("moveW1");
        QTest::addColumn<int>("moveW2");
        QTest::addColumn<int>("clockDirX"); // the clock's direction, taken at activation
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("afterOne");
        QTest::addColumn<QPoint>("afterTwo");
        QTest::newRow("leftward from 10 with step 20 wraps to 328")
            << 1 << 0 << 20 << 1 << 1 << QPoint(10, 62) << QPoint(328, 62) << QPoint(308, 62);
        QTest::newRow("rightward from 327 past 328 jumps to 2")
            << 2 << 0 << 5 << 1 << 0 << QPoint(327, 62) << QPoint(2, 62) << QPoint(7, 62);
        QTest::newRow("back and forth from 4 turns at 1, then 4")
            << 3 << 0 << 3 << 1 << 0 << QPoint(4, 62) << QPoint(1, 62) << QPoint(4, 62);
        QTest::newRow("back and forth goes the clock's way")
            << 3 << 0 << 3 << 1 << 1 << QPoint(100, 62) << QPoint(103, 62) << QPoint(106, 62);
        QTest::newRow("downward past 124 jumps to 2")
            << 0 << 1 << 1 << 10 << 0 << QPoint(165, 120) << QPoint(165, 2) << QPoint(165, 12);
        QTest::newRow("both axes still")
            << 0 << 0 << 20 << 20 << 0 << QPoint(165, 62) << QPoint(165, 62) << QPoint(165, 62);
    }
    void previewSteps()
    {
        QFETCH(int, mrl);
        QFETCH(int, mud);
        QFETCH(int, moveW1);
        QFETCH(int, moveW2);
        QFETCH(int, clockDirX);
        QFETCH(QPoint, start);
        QFETCH(QPoint, afterOne);
        QFETCH(QPoint, afterTwo);
        ClockSettings stored;
        stored.horizontalMotion = mrl;
        stored.verticalMotion = mud;
        stored.horizontalStep = moveW1;
        stored.verticalStep = moveW2;
        stored.motionPeriodMs = 60000; // no tick of its own during the test
        SettingsFixture f(&stored);
        f.state.runtime.bounceRightward = clockDirX;
        SettingsDialog *dialog = f.open();
        moveLabel(dialog)->move(start);
        motionPage(dialog)->previewStep();
        QCOMPARE(moveLabel(dialog)->pos(), afterOne);
        motionPage(dialog)->previewStep();
        QCOMPARE(moveLabel(dialog)->pos(), afterTwo);
    }

    // One-way leftward sets the direction, so back and forth goes on leftward; the place
    // stays across activations, while the direction is taken from the clock anew.
    void directionAndPlace()
    {
        ClockSettings stored;
        stored.horizontalMotion = 1;
        stored.horizontalStep = 5;
        stored.motionPeriodMs = 60000;
        SettingsFixture f(&stored);
        f.state.runtime.bounceRightward = 1;
        SettingsDialog *dialog = f.open();
        motionPage(dialog)->previewStep();
        QCOMPARE(moveLabel(dialog)->pos(), QPoint(160, 62));
        click(radio(dialog, "RL3"));
        motionPage(dialog)->previewStep();
        QCOMPARE(moveLabel(dialog)->pos(), QPoint(155, 62));

        f.clockAndBack(dialog); // working horizontalMotion 1 again, the clock's direction rightward
        click(radio(dialog, "RL3"));
        motionPage(dialog)->previewStep();
        QCOMPARE(moveLabel(dialog)->pos(), QPoint(160, 62));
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
        settings.horizontalMotion = 1;
        SettingsFixture f(&settings);
        SettingsDialog *dialog = f.open();
        QCOMPARE(bar(dialog, "SpeedBar")->value(), shown);
        QCOMPARE(f.state.pending.motionPeriodMs, stored);
        QCOMPARE(moveTimer(dialog)->isActive(), interval != 0);
        if (interval != 0)
            QCOMPARE(moveTimer(dialog)->interval(), interval);

        key(bar(dialog, "SpeedBar"), Qt::Key_Home);
        key(bar(dialog, "SpeedBar"), Qt::Key_End);
        QCOMPARE(f.state.pending.motionPeriodMs, 500);
        QVERIFY(moveTimer(dialog)->isActive());
        QCOMPARE(moveTimer(dialog)->interval(), 500);
        // The clock's own drift is left as stored until the commit.
        QCOMPARE(f.clock->findChild<QTimer *>(u"Timer3"_qs)->interval(), clockInterval);
    }

    // Below one display frame the label moves once a frame, by every step due by then.
    void stepsDueInAFrame()
    {
        ClockSettings stored;
        stored.horizontalMotion = 1;
        stored.horizontalStep = 2;
        stored.motionPeriodMs = 5;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        f.fakes.clock.advanceMs(16);
        motionPage(dialog)->previewStep(); // 3 steps of 5 ms
        QCOMPARE(moveLabel(dialog)->pos(), QPoint(159, 62));
        f.fakes.clock.advanceMs(16);
        motionPage(dialog)->previewStep(); // 32 ms: 6 steps in all
        QCOMPARE(moveLabel(dialog)->pos(), QPoint(153, 62));
    }
};

QTEST_MAIN(TestMotionPage)
#include "tst_motionpage.moc"
