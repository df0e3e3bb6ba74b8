/*
 * Drives the clock's drift, clamping and edge detection with plain numbers, row by row, and
 * compares exact positions and direction flags. A step takes a position, two direction flags and
 * the settings and returns the new position with the flags to hand to the next step. A bounce may
 * leave that position past an edge, so the clamp has to run between two steps, and several tests
 * chain them in that order. The same drift is also run through the settings dialog's preview,
 * whose lower bound is 2 instead of 0. The remaining tests work out the usable area from where a
 * window was held, and whether a step can move the clock at all.
 */
#include "motion.h"
#include "settingmeanings.h"

#include <QTest>
#include <limits>

using namespace ravix;

namespace {

// The screen of every case: 800 x 600, the clock 100 x 44 unless a row says otherwise.
constexpr int kW = 800;
// Far edges follow from these sizes: the clock's top left corner may reach x = 800 - 100 = 700 and
// y = 600 - 44 = 556, the numbers that recur in the rows below.
constexpr int kH = 600;
// The clock's height, which differs from the screen's height above only in the case of one letter;
// the step and clamp calls take the clock's size first, then the screen's.
constexpr int kh = 44;

// How a row drifts: the stored motions along each axis and their step widths.
struct Drift
{
    // As the rows use it: 0 stands still, 1 goes leftward and wraps, 2 goes rightward and wraps, 3
    // goes back and forth. Other numbers, such as 4, leave the axis still.
    qint32 horizontalMotion;
    // 0 stands still, 1 goes downward and wraps, 2 goes upward and wraps, 3 goes up and down. Here
    // 1 moves towards larger numbers, while on the horizontal axis 1 moves towards smaller ones.
    qint32 verticalMotion;
    // Pixels a step. The field is signed, and a negative width reverses the travel, which the rows
    // of hostileNumbers rely on.
    qint32 horizontalStep;
    qint32 verticalStep;
};

// Fills in the four drift fields alone; the rest keep the defaults of ClockSettings. Tests that
// set no face or placement therefore depend on the default clock being shown and not pinned.
ClockSettings drifting(const Drift &drift)
{
    ClockSettings s;
    s.horizontalMotion = drift.horizontalMotion;
    s.verticalMotion = drift.verticalMotion;
    s.horizontalStep = drift.horizontalStep;
    s.verticalStep = drift.verticalStep;
    return s;
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace is closed and before the types are used as columns in the test class.
Q_DECLARE_METATYPE(Drift)
Q_DECLARE_METATYPE(ravix::MotionResult)
Q_DECLARE_METATYPE(ravix::ScreenPoint)

namespace ravix {
// QCOMPARE finds this overload by the namespace of its argument, so it must live in ravix for a
// failure to print the values. The string is allocated by QTest::toString and QTest frees it.
char *toString(const MotionResult &r)
{
    return QTest::toString(
        QStringLiteral("(%1, %2) dir %3/%4").arg(r.x).arg(r.y).arg(r.bounceRightward).arg(r.bounceUpward));
}
char *toString(const ScreenPoint &p)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(p.x).arg(p.y));
}
} // namespace ravix

// QTest runs each slot once for every row of the slot with the same name and "_data" added. QFETCH
// looks a column up by name and needs the very type it was added with, so a column and its fetch
// have to change together.
class TestMotion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One step for each row, on far edges 700 and 556. A wrap lands exactly on the opposite edge
    // and drops the overshoot: 2 - 5 = -3 gives 700, not 697. The result is not clamped, so a
    // bounce may end outside the screen.
    void step_data()
    {
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<Drift>("drift");
        QTest::addColumn<int>("pinnedToCorner");
        QTest::addColumn<int>("corners"); // pinTopRight .. pinBottomLeft as the digits of a four-digit number
        QTest::addColumn<int>("w");
        // The last two numbers are the direction flags: horizontally 1 is rightward and 0
        // leftward, vertically 1 is upward and 0 downward. One-way motions write them as well, so
        // a later bounce knows which way to go on.
        QTest::addColumn<MotionResult>("before");
        QTest::addColumn<MotionResult>("after");

        // clang-format off
        QTest::newRow("leftward wraps to the right edge") << 0 << Drift{1, 0, 5, 1} << 0 << 0 << 100
            << MotionResult{2, 100, 1, 0} << MotionResult{700, 100, 0, 0};
        QTest::newRow("leftward plain step") << 0 << Drift{1, 0, 5, 1} << 0 << 0 << 100
            << MotionResult{300, 100, 0, 0} << MotionResult{295, 100, 0, 0};
        // 695 + 5 = 700 is the far edge itself, which still counts as inside; the next row's 703
        // is past it and wraps to 0.
        QTest::newRow("rightward to the edge stays") << 0 << Drift{2, 0, 5, 1} << 0 << 0 << 100
            << MotionResult{695, 100, 0, 0} << MotionResult{700, 100, 1, 0};
        QTest::newRow("rightward past the edge wraps") << 0 << Drift{2, 0, 5, 1} << 0 << 0 << 100
            << MotionResult{698, 100, 0, 0} << MotionResult{0, 100, 1, 0};
        // A bounce does not pull the position back: 3 - 5 = -2 is returned as it is and only the
        // flag turns. Bringing -2 back to 0 is left to the clamp.
        QTest::newRow("bounce turns past the left edge") << 0 << Drift{3, 0, 5, 1} << 0 << 0 << 100
            << MotionResult{3, 100, 0, 0} << MotionResult{-2, 100, 1, 0};
        QTest::newRow("bounce after the turn moves right") << 0 << Drift{3, 0, 5, 1} << 0 << 0 << 100
            << MotionResult{0, 100, 1, 0} << MotionResult{5, 100, 1, 0};
        QTest::newRow("bounce turns past the right edge") << 0 << Drift{3, 0, 5, 1} << 0 << 0 << 100
            << MotionResult{698, 100, 1, 0} << MotionResult{703, 100, 0, 0};
        // The turn needs a position past the edge. At exactly 700 the flag stays 1, so the next
        // step goes to 705 and turns there.
        QTest::newRow("bounce on the right edge does not turn") << 0 << Drift{3, 0, 5, 1} << 0 << 0 << 100
            << MotionResult{695, 100, 1, 0} << MotionResult{700, 100, 1, 0};
        // A flag that is neither 0 nor 1 gives no direction to bounce in: the position and the
        // flag both come back unchanged.
        QTest::newRow("bounce with an unknown direction stays") << 0 << Drift{3, 0, 5, 1} << 0 << 0 << 100
            << MotionResult{300, 100, 2, 0} << MotionResult{300, 100, 2, 0};
        // 550 + 10 = 560 is past 556, so y becomes 0. The flag goes in as 1 and comes out as 0,
        // which shows that the one-way motion sets it whatever it was.
        QTest::newRow("downward wraps to the top") << 0 << Drift{0, 1, 1, 10} << 0 << 0 << 100
            << MotionResult{300, 550, 0, 1} << MotionResult{300, 0, 0, 0};
        QTest::newRow("downward to the bottom stays") << 0 << Drift{0, 1, 1, 6} << 0 << 0 << 100
            << MotionResult{300, 550, 0, 0} << MotionResult{300, 556, 0, 0};
        QTest::newRow("upward wraps to the bottom") << 0 << Drift{0, 2, 1, 10} << 0 << 0 << 100
            << MotionResult{300, 5, 0, 0} << MotionResult{300, 556, 0, 1};
        QTest::newRow("up-down turns past the bottom") << 0 << Drift{0, 3, 1, 10} << 0 << 0 << 100
            << MotionResult{300, 550, 0, 0} << MotionResult{300, 560, 0, 1};
        // 3 - 5 = -2 is past the top, so the upward flag 1 turns to 0 and the next step goes down.
        QTest::newRow("up-down turns past the top") << 0 << Drift{0, 3, 1, 5} << 0 << 0 << 100
            << MotionResult{300, 3, 0, 1} << MotionResult{300, -2, 0, 0};
        QTest::newRow("diagonal up-left") << 0 << Drift{1, 2, 5, 10} << 0 << 0 << 100
            << MotionResult{100, 100, 0, 0} << MotionResult{95, 90, 0, 1};
        QTest::newRow("diagonal wraps both axes") << 0 << Drift{1, 2, 5, 10} << 0 << 0 << 100
            << MotionResult{2, 5, 0, 0} << MotionResult{700, 556, 0, 1};
        // Each axis is judged by itself: 2 - 5 wraps x to 700 while y takes a plain step from 300
        // to 290.
        QTest::newRow("diagonal wraps one axis") << 0 << Drift{1, 2, 5, 10} << 0 << 0 << 100
            << MotionResult{2, 300, 0, 0} << MotionResult{700, 290, 0, 1};
        // An axis without motion leaves its flag alone, so the 1s survive; the step widths 5 and
        // 10 have no effect.
        QTest::newRow("still horizontally") << 0 << Drift{0, 0, 5, 10} << 0 << 0 << 100
            << MotionResult{300, 300, 1, 1} << MotionResult{300, 300, 1, 1};
        QTest::newRow("unknown modes") << 0 << Drift{4, -1, 5, 10} << 0 << 0 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{300, 300, 0, 0};
        // Pinning replaces the drift: the clock goes straight to 800 - 100 = 700 and 600 - 44 =
        // 556, and the direction flags are not touched.
        QTest::newRow("pinned bottom right despite motion") << 0 << Drift{1, 1, 5, 10} << 1 << 100 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{700, 556, 0, 0};
        // The pinned place is worked out from the present width, 800 - 120 = 680, so a face that
        // changes its width keeps touching the edge.
        QTest::newRow("pinned bottom right, wider face") << 0 << Drift{1, 1, 5, 10} << 1 << 100 << 120
            << MotionResult{680, 556, 0, 0} << MotionResult{680, 556, 0, 0};
        QTest::newRow("pinned top right") << 0 << Drift{0, 0, 5, 10} << 1 << 1000 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{700, 0, 0, 0};
        QTest::newRow("pinned top left") << 0 << Drift{0, 0, 5, 10} << 1 << 10 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{0, 0, 0, 0};
        QTest::newRow("pinned bottom left") << 0 << Drift{0, 0, 5, 10} << 1 << 1 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{0, 556, 0, 0};
        // 1101 sets top right, bottom right and bottom left together. The result is bottom left,
        // so the order in which the corners are looked at is part of the behaviour.
        QTest::newRow("last corner wins") << 0 << Drift{0, 0, 5, 10} << 1 << 1101 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{0, 556, 0, 0};
        // With no corner set a pinned clock stays where it is; it does not fall back to drifting,
        // although both motions are set here.
        QTest::newRow("pinned without a corner") << 0 << Drift{1, 1, 5, 10} << 1 << 0 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{300, 300, 0, 0};
        // A corner counts only when its number is 1: the 2 read from 2000 does not pin the clock
        // at the top right.
        QTest::newRow("corner flag 2 is off") << 0 << Drift{0, 0, 5, 10} << 1 << 2000 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{300, 300, 0, 0};
        // A placement of 2 is neither drifting nor pinned, so both the motions and the corner flag
        // are ignored.
        QTest::newRow("unknown placement") << 0 << Drift{1, 1, 5, 10} << 2 << 1000 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{300, 300, 0, 0};
        // Faces 2 and 3 are treated as hidden. The check comes before drift and pinning alike, as
        // this row and the next one show, and the flags pass through unchanged.
        QTest::newRow("hidden clock does not move") << 2 << Drift{1, 1, 5, 10} << 0 << 0 << 100
            << MotionResult{2, 550, 1, 1} << MotionResult{2, 550, 1, 1};
        QTest::newRow("hidden clock is not pinned") << 3 << Drift{0, 0, 5, 10} << 1 << 100 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{300, 300, 0, 0};
        QTest::newRow("uptime face moves too") << 1 << Drift{1, 0, 5, 10} << 0 << 0 << 100
            << MotionResult{300, 300, 0, 0} << MotionResult{295, 300, 0, 0};
        // clang-format on
    }
    void step()
    {
        QFETCH(int, faceShows);
        QFETCH(Drift, drift);
        QFETCH(int, pinnedToCorner);
        QFETCH(int, corners);
        QFETCH(int, w);
        QFETCH(MotionResult, before);
        QFETCH(MotionResult, after);
        ClockSettings s = drifting(drift);
        s.faceShows = faceShows;
        s.pinnedToCorner = pinnedToCorner;
        // Takes the number apart digit by digit: 1101 gives 1101 / 1000 % 10 = 1 here, then 1, 0
        // and 1 for the three corners below.
        s.pinTopRight = corners / 1000 % 10;
        s.pinBottomRight = corners / 100 % 10;
        s.pinTopLeft = corners / 10 % 10;
        s.pinBottomLeft = corners % 10;
        QCOMPARE(
            MotionStep(before.x, before.y, w, kh, kW, kH, s, before.bounceRightward, before.bounceUpward),
            after);
    }

    // The clamp moves each axis into 0 to screen size minus window size. It knows no direction and
    // returns a point alone, so a caller has to carry the flags of the step past it.
    void clamp_data()
    {
        QTest::addColumn<ScreenPoint>("from");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<ScreenPoint>("to");
        QTest::newRow("inside stays") << ScreenPoint{300, 200} << QSize(100, 44) << ScreenPoint{300, 200};
        QTest::newRow("on the far edges stays")
            << ScreenPoint{700, 556} << QSize(100, 44) << ScreenPoint{700, 556};
        QTest::newRow("far start position")
            << ScreenPoint{2000, 2000} << QSize(100, 44) << ScreenPoint{700, 556};
        QTest::newRow("past the left and top") << ScreenPoint{-2, -7} << QSize(100, 44) << ScreenPoint{0, 0};
        // A face that grows from 100 x 44 to 120 x 50 on the far corner moves the limits to 680
        // and 550, so the window is pulled back without having drifted.
        QTest::newRow("face widened on the edge")
            << ScreenPoint{700, 556} << QSize(120, 50) << ScreenPoint{680, 550};
        // The far limit would be 800 - 900 = -100, below the near one. The near edge wins, so the
        // left part of the window stays visible.
        QTest::newRow("wider than the screen")
            << ScreenPoint{50, 100} << QSize(900, 44) << ScreenPoint{0, 100};
        QTest::newRow("taller than the screen")
            << ScreenPoint{50, 100} << QSize(100, 700) << ScreenPoint{50, 0};
        QTest::newRow("stored at the ends of a 32-bit number")
            << ScreenPoint{std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min()}
            << QSize(100, 44) << ScreenPoint{700, 0};
    }
    // Stored step widths and places at the ends of a 32-bit number: every step and the
    // clamp after it are worked out without overflow (the sanitizer build runs this), and
    // the clamp puts the window on the screen.
    void hostileNumbers_data()
    {
        QTest::addColumn<Drift>("drift");
        QTest::addColumn<MotionResult>("before");
        QTest::addColumn<MotionResult>("after");
        QTest::addColumn<ScreenPoint>("clamped");
        constexpr int kMax = std::numeric_limits<qint32>::max();
        constexpr int kMin = std::numeric_limits<qint32>::min();
        // 2^30, the bound the expected results stay within on either side. It is far off the
        // screen, so a position cut to it is still clamped to the edge it was heading for.
        constexpr int kFar = 1 << 30;
        // clang-format off
        QTest::newRow("leftward by the largest width wraps") << Drift{1, 0, kMax, 1}
            << MotionResult{300, 100, 0, 0} << MotionResult{700, 100, 0, 0} << ScreenPoint{700, 100};
        // Subtracting a negative width moves right: 300 + 2^31 is cut to 2^30. It does not wrap,
        // because leftward motion tests the left edge and not the right one.
        QTest::newRow("leftward by the smallest width goes far right") << Drift{1, 0, kMin, 1}
            << MotionResult{300, 100, 0, 0} << MotionResult{kFar, 100, 0, 0} << ScreenPoint{700, 100};
        QTest::newRow("rightward by the largest width wraps") << Drift{2, 0, kMax, 1}
            << MotionResult{300, 100, 0, 0} << MotionResult{0, 100, 1, 0} << ScreenPoint{0, 100};
        QTest::newRow("rightward by the smallest width goes far left") << Drift{2, 0, kMin, 1}
            << MotionResult{300, 100, 0, 0} << MotionResult{-kFar, 100, 1, 0} << ScreenPoint{0, 100};
        QTest::newRow("back and forth from far left turns") << Drift{3, 0, kMax, 1}
            << MotionResult{-kFar, 100, 0, 0} << MotionResult{-kFar, 100, 1, 0} << ScreenPoint{0, 100};
        // Going right by a negative width from the smallest place stays far left. The flag remains
        // 1, since a rightward bounce turns at the far edge alone.
        QTest::newRow("back and forth from the smallest place") << Drift{3, 0, kMin, 1}
            << MotionResult{kMin, 100, 1, 0} << MotionResult{-kFar, 100, 1, 0} << ScreenPoint{0, 100};
        QTest::newRow("downward by the smallest width goes far up") << Drift{0, 1, 1, kMin}
            << MotionResult{300, 100, 0, 0} << MotionResult{300, -kFar, 0, 0} << ScreenPoint{300, 0};
        QTest::newRow("upward by the smallest width goes far down") << Drift{0, 2, 1, kMin}
            << MotionResult{300, 100, 0, 0} << MotionResult{300, kFar, 0, 1} << ScreenPoint{300, 556};
        // Upward from the smallest place is past the top, so the vertical flag turns to 0. The
        // horizontal flag 1 is kept, as that axis stands still.
        QTest::newRow("up and down from the smallest place") << Drift{0, 3, 1, kMax}
            << MotionResult{300, kMin, 1, 1} << MotionResult{300, -kFar, 1, 0} << ScreenPoint{300, 0};
        QTest::newRow("up and down from the largest place turns") << Drift{0, 3, 1, kMax}
            << MotionResult{300, kMax, 0, 0} << MotionResult{300, kFar, 0, 1} << ScreenPoint{300, 556};
        QTest::newRow("both axes at once") << Drift{1, 2, kMin, kMin}
            << MotionResult{kMax, kMax, 0, 0} << MotionResult{kFar, kFar, 0, 1} << ScreenPoint{700, 556};
        // clang-format on
    }
    void hostileNumbers()
    {
        QFETCH(Drift, drift);
        QFETCH(MotionResult, before);
        QFETCH(MotionResult, after);
        QFETCH(ScreenPoint, clamped);
        const ClockSettings s = drifting(drift);
        // The step is compared before the clamp as well as after it; the clamp alone would hide a
        // wrong result, since any far negative place ends at 0.
        const MotionResult r =
            MotionStep(before.x, before.y, 100, kh, kW, kH, s, before.bounceRightward, before.bounceUpward);
        QCOMPARE(r, after);
        QCOMPARE(ClampToScreen(r.x, r.y, 100, kh, kW, kH), clamped);
    }

    void clamp()
    {
        QFETCH(ScreenPoint, from);
        QFETCH(QSize, size);
        QFETCH(ScreenPoint, to);
        QCOMPARE(ClampToScreen(from.x, from.y, size.width(), size.height(), kW, kH), to);
    }

    // The clock on a screen where its far edges are 328 and 124 and the settings dialog's
    // preview in its panel with the same far ends: one drift, with the lower bound 0 for
    // the clock and 2 for the preview, which also ignores the display kind and the fixed
    // placement.
    void clockAndPreview_data()
    {
        QTest::addColumn<Drift>("drift");
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<int>("pinnedToCorner");
        QTest::addColumn<MotionResult>("before");
        QTest::addColumn<MotionResult>("clock");
        QTest::addColumn<MotionResult>("preview");

        // clang-format off
        QTest::newRow("leftward step") << Drift{1, 0, 5, 1} << 0 << 0
            << MotionResult{100, 50, 1, 0} << MotionResult{95, 50, 0, 0} << MotionResult{95, 50, 0, 0};
        QTest::newRow("leftward past both bounds wraps, 10 to 328") << Drift{1, 0, 20, 1} << 0 << 0
            << MotionResult{10, 50, 1, 0} << MotionResult{328, 50, 0, 0} << MotionResult{328, 50, 0, 0};
        // The two bounds part here: 4 - 3 = 1 is still inside for the clock, which begins at 0,
        // but below the preview's 2, so the preview wraps to 328.
        QTest::newRow("leftward to 1: the preview wraps") << Drift{1, 0, 3, 1} << 0 << 0
            << MotionResult{4, 50, 0, 0} << MotionResult{1, 50, 0, 0} << MotionResult{328, 50, 0, 0};
        QTest::newRow("rightward step") << Drift{2, 0, 5, 1} << 0 << 0
            << MotionResult{100, 50, 0, 0} << MotionResult{105, 50, 1, 0} << MotionResult{105, 50, 1, 0};
        QTest::newRow("rightward onto the far end stays") << Drift{2, 0, 5, 1} << 0 << 0
            << MotionResult{323, 50, 0, 0} << MotionResult{328, 50, 1, 0} << MotionResult{328, 50, 1, 0};
        // 327 + 5 = 332 is past 328 and each wraps to its own lower bound, 0 for the clock and 2
        // for the preview.
        QTest::newRow("rightward past the far end, 327 to the lower bound") << Drift{2, 0, 5, 1} << 0 << 0
            << MotionResult{327, 50, 0, 0} << MotionResult{0, 50, 1, 0} << MotionResult{2, 50, 1, 0};
        // The same 1 is reached by both, but only the preview has passed its bound and turns. The
        // position is not corrected, so the next row can start both from 1.
        QTest::newRow("back and forth leftward, 4 to 1: the preview turns") << Drift{3, 0, 3, 1} << 0 << 0
            << MotionResult{4, 50, 0, 0} << MotionResult{1, 50, 0, 0} << MotionResult{1, 50, 1, 0};
        QTest::newRow("after the turn, 1 to 4") << Drift{3, 0, 3, 1} << 0 << 0
            << MotionResult{1, 50, 1, 0} << MotionResult{4, 50, 1, 0} << MotionResult{4, 50, 1, 0};
        // Leftward motion leaves the flag at 0, so switching to back and forth carries on to the
        // left instead of jumping round.
        QTest::newRow("back and forth goes on leftward after one-way leftward") << Drift{3, 0, 5, 1} << 0 << 0
            << MotionResult{100, 50, 0, 0} << MotionResult{95, 50, 0, 0} << MotionResult{95, 50, 0, 0};
        QTest::newRow("back and forth turns past the far end") << Drift{3, 0, 5, 1} << 0 << 0
            << MotionResult{326, 50, 1, 0} << MotionResult{331, 50, 0, 0} << MotionResult{331, 50, 0, 0};
        QTest::newRow("downward past the far end wraps to the lower bound") << Drift{0, 1, 1, 10} << 0 << 0
            << MotionResult{100, 120, 0, 1} << MotionResult{100, 0, 0, 0} << MotionResult{100, 2, 0, 0};
        QTest::newRow("upward to 1: the preview wraps") << Drift{0, 2, 1, 3} << 0 << 0
            << MotionResult{100, 4, 0, 0} << MotionResult{100, 1, 0, 1} << MotionResult{100, 124, 0, 1};
        QTest::newRow("up and down upward to 1: the preview turns") << Drift{0, 3, 1, 3} << 0 << 0
            << MotionResult{100, 4, 0, 1} << MotionResult{100, 1, 0, 1} << MotionResult{100, 1, 0, 0};
        QTest::newRow("up and down turns past the far end") << Drift{0, 3, 1, 10} << 0 << 0
            << MotionResult{100, 120, 0, 0} << MotionResult{100, 130, 0, 1} << MotionResult{100, 130, 0, 1};
        QTest::newRow("diagonal") << Drift{1, 2, 5, 10} << 0 << 0
            << MotionResult{100, 50, 0, 0} << MotionResult{95, 40, 0, 1} << MotionResult{95, 40, 0, 1};
        QTest::newRow("both axes still") << Drift{0, 0, 5, 10} << 0 << 0
            << MotionResult{100, 50, 1, 1} << MotionResult{100, 50, 1, 1} << MotionResult{100, 50, 1, 1};
        QTest::newRow("unknown modes") << Drift{4, -1, 5, 10} << 0 << 0
            << MotionResult{100, 50, 0, 0} << MotionResult{100, 50, 0, 0} << MotionResult{100, 50, 0, 0};
        QTest::newRow("hidden clock: the preview moves") << Drift{1, 0, 5, 1} << 2 << 0
            << MotionResult{100, 50, 0, 0} << MotionResult{100, 50, 0, 0} << MotionResult{95, 50, 0, 0};
        // The clock goes to its corner at (328, 0) while the preview takes the plain step from 100
        // to 95.
        QTest::newRow("pinned clock: the preview moves") << Drift{1, 0, 5, 1} << 0 << 1
            << MotionResult{100, 50, 0, 0} << MotionResult{328, 0, 0, 0} << MotionResult{95, 50, 0, 0};
        // clang-format on
    }
    void clockAndPreview()
    {
        QFETCH(Drift, drift);
        QFETCH(int, faceShows);
        QFETCH(int, pinnedToCorner);
        QFETCH(MotionResult, before);
        QFETCH(MotionResult, clock);
        QFETCH(MotionResult, preview);
        constexpr int w = 100;
        ClockSettings live = drifting(drift);
        live.faceShows = faceShows;
        live.pinnedToCorner = pinnedToCorner; // with the default corner, top right
        // The screen is made from the wanted far ends plus the clock's size: 428 - 100 = 328 and
        // 168 - 44 = 124, which lines the clock up with previewArea(328, 124).
        QCOMPARE(MotionStep(before.x, before.y, w, kh, 328 + w, 124 + kh, live, before.bounceRightward,
                            before.bounceUpward),
                 clock);
        PendingSettings pending;
        // The preview reads pending settings, not live ones, so the drift has to be copied across
        // before its modes are taken; this also puts that copy under test.
        copyToPending(live, pending);
        QCOMPARE(DriftStep(before, previewArea(328, 124), driftModes(pending)), preview);
    }

    // Several periods at once end where as many single steps would, turns included.
    void stepsInARow()
    {
        const DriftModes modes{3, 1, 7, 9};
        const DriftArea area = previewArea(40, 30);
        MotionResult one{20, 20, 0, 0};
        // A count of zero or less returns the start unchanged.
        QCOMPARE(DriftSteps(one, area, modes, 0), one);
        QCOMPARE(DriftSteps(one, area, modes, -3), one);
        const MotionResult start = one;
        for (int n = 1; n <= 25; ++n) {
            one = DriftStep(one, area, modes);
            // Each count starts again from the same place while the single steps add up, so a
            // difference shows at the first count where it occurs.
            QCOMPARE(DriftSteps(start, area, modes, n), one);
        }
    }

    // The clock's steps in a row end where single steps with the tick between them would:
    // a bounce's turn is pulled back on the edge before the next step (the window 100
    // wide on a screen 140 wide, 5 a step).
    void clockStepsInARow_data()
    {
        QTest::addColumn<int>("horizontalMotion");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("dirX");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<int>("endX");
        QTest::addColumn<int>("endDirX");
        QTest::newRow("none") << 3 << 3 << 0 << qint64(0) << 3 << 0;
        QTest::newRow("the last step's turn stays past the edge") << 3 << 3 << 0 << qint64(1) << -2 << 1;
        QTest::newRow("a turn, then back from the edge") << 3 << 3 << 0 << qint64(2) << 5 << 1;
        // The far edge is 140 - 100 = 40. Step 1 reaches 43 and turns; from 40, eight steps lead
        // down to 0; step 10 reaches -5 and turns; step 11 goes from 0 to 5.
        QTest::newRow("across both edges") << 3 << 38 << 1 << qint64(11) << 5 << 1;
        // 3 - 5 is past the left edge and wraps to 40, and the second step gives 35.
        QTest::newRow("a wrap") << 1 << 3 << 0 << qint64(2) << 35 << 0;
    }
    void clockStepsInARow()
    {
        QFETCH(int, horizontalMotion);
        QFETCH(int, x);
        QFETCH(int, dirX);
        QFETCH(qint64, steps);
        QFETCH(int, endX);
        QFETCH(int, endDirX);
        const ClockSettings s = drifting({horizontalMotion, 0, 5, 1});
        QCOMPARE(MotionSteps(x, 20, 100, kh, 140, 90, s, dirX, 0, steps),
                 (MotionResult{endX, 20, endDirX, 0}));
    }

    // A bounce past the left edge: the tick puts the clock on the edge, the next step
    // carries it back to the right.
    void bounceTurnsWithTheTick()
    {
        const ClockSettings s = drifting({storedValue(HorizontalMotion::BackAndForth), 0, 5, 1});
        MotionResult r = MotionStep(3, 100, 100, kh, kW, kH, s, 0, 0);
        QCOMPARE(r, (MotionResult{-2, 100, 1, 0}));
        const ScreenPoint p = ClampToScreen(r.x, r.y, 100, kh, kW, kH);
        QCOMPARE(p, (ScreenPoint{0, 100}));
        // The place comes from the clamp and the flags from the step before it. Starting from -2
        // instead of the clamped 0 would give 3, not 5.
        r = MotionStep(p.x, p.y, 100, kh, kW, kH, s, r.bounceRightward, r.bounceUpward);
        QCOMPARE(r, (MotionResult{5, 100, 1, 0}));
    }

    // The window manager held the window (93 x 26) on a 1024 x 768 screen where it does not
    // announce its panels: from where the step started, where it was sent and where it was
    // held, the area where the window may stand.
    void heldEdges_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("held");
        QTest::addColumn<QRect>("area");
        const QRect screen(0, 0, 1024, 768);
        QTest::newRow("as sent: the whole screen")
            << QPoint(500, 700) << QPoint(500, 710) << QPoint(500, 710) << screen;
        // The bottom of the held window becomes the bottom of the area: 705 + 26 = 731.
        QTest::newRow("short going down: it ends at the held bottom")
            << QPoint(500, 700) << QPoint(500, 710) << QPoint(500, 705) << QRect(0, 0, 1024, 731);
        // Being held at the very start of the step counts as held: 718 + 26 = 744. One pixel
        // behind the start would no longer count.
        QTest::newRow("kept where it stood going down")
            << QPoint(500, 718) << QPoint(500, 728) << QPoint(500, 718) << QRect(0, 0, 1024, 744);
        // Going up, the held place itself is the new top, and the height shrinks with it: 768 - 25
        // = 743.
        QTest::newRow("short going up: it begins at the held top")
            << QPoint(500, 30) << QPoint(500, 20) << QPoint(500, 25) << QRect(0, 25, 1024, 743);
        QTest::newRow("short going left")
            << QPoint(10, 300) << QPoint(0, 300) << QPoint(5, 300) << QRect(5, 0, 1019, 768);
        // The window's width is added on this side: 905 + 93 = 998.
        QTest::newRow("short going right")
            << QPoint(900, 300) << QPoint(910, 300) << QPoint(905, 300) << QRect(0, 0, 998, 768);
        // The direction is taken from the two places, not from the motion: a downward drift that
        // wraps from 740 to 0 travels up, so being held at 24 sets the top.
        QTest::newRow("a wrap to the top held under a top panel")
            << QPoint(500, 740) << QPoint(500, 0) << QPoint(500, 24) << QRect(0, 24, 1024, 744);
        QTest::newRow("diagonally: held on one axis, as sent on the other")
            << QPoint(500, 700) << QPoint(510, 710) << QPoint(510, 705) << QRect(0, 0, 1024, 731);
        QTest::newRow("diagonally into a corner: held on both")
            << QPoint(900, 700) << QPoint(910, 710) << QPoint(905, 705) << QRect(0, 0, 998, 731);
        QTest::newRow("put elsewhere altogether (maximised): the area stays")
            << QPoint(500, 300) << QPoint(500, 310) << QPoint(0, 24) << screen;
        // 1500 lies beyond the 510 it was sent to. An edge is learned only from a place between
        // the start and the target.
        QTest::newRow("put elsewhere along the way it went (a rescue): the area stays")
            << QPoint(500, 300) << QPoint(510, 300) << QPoint(1500, 300) << screen;
        QTest::newRow("put back behind where it started: the area stays")
            << QPoint(500, 300) << QPoint(510, 300) << QPoint(490, 300) << screen;
        QTest::newRow("a place that did not change: the area stays")
            << QPoint(500, 300) << QPoint(500, 300) << QPoint(500, 290) << screen;
        // 750 lies between 740 and 760, but the bottom would be 750 + 26 = 776, past the screen's
        // 768, so it cannot narrow the area.
        QTest::newRow("held past the screen's edge: the area stays")
            << QPoint(500, 740) << QPoint(500, 760) << QPoint(500, 750) << screen;
    }
    void heldEdges()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, held);
        QFETCH(QRect, area);
        QCOMPARE(areaHeldTo(QRect(0, 0, 1024, 768), QSize(93, 26), from, to, held), area);
    }

    // Answers from the settings alone, with no position given. It has to agree with the rows of
    // step(): a face, placement or mode that does nothing there gives false here.
    void stepMayMove_data()
    {
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<int>("pinnedToCorner");
        QTest::addColumn<int>("horizontalMotion");
        QTest::addColumn<int>("verticalMotion");
        QTest::addColumn<bool>("mayMove");
        QTest::newRow("still by default") << 0 << 0 << 0 << 0 << false;
        QTest::newRow("drifts left") << 0 << 0 << 1 << 0 << true;
        QTest::newRow("bounces up and down") << 1 << 0 << 0 << 3 << true;
        QTest::newRow("unknown modes do nothing") << 0 << 0 << 4 << -1 << false;
        // Pinning counts as possible movement even with both motions 0, because the step may still
        // have to carry the clock to its corner.
        QTest::newRow("pinned") << 0 << 1 << 0 << 0 << true;
        QTest::newRow("unknown placement") << 0 << 2 << 1 << 1 << false;
        QTest::newRow("hidden clock") << 2 << 0 << 1 << 1 << false;
    }
    void stepMayMove()
    {
        QFETCH(int, faceShows);
        QFETCH(int, pinnedToCorner);
        QFETCH(int, horizontalMotion);
        QFETCH(int, verticalMotion);
        QFETCH(bool, mayMove);
        ClockSettings s;
        s.faceShows = faceShows;
        s.pinnedToCorner = pinnedToCorner;
        s.horizontalMotion = horizontalMotion;
        s.verticalMotion = verticalMotion;
        QCOMPARE(ravix::motionMayMove(s), mayMove);
    }
};

// A core application without a GUI is enough, since the cases need no window. The moc include
// after it supplies the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMotion)
#include "tst_motion.moc"
