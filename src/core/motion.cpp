#include "motion.h"

#include "settingmeanings.h"

#include <algorithm>

namespace ravix {

namespace {

// Far past any screen, and far enough from the ends of int that a window's size added to
// a place there cannot overflow.
constexpr qint64 kFarPlace = qint64(1) << 30;

// A step of any stored width, worked out in 64 bits and kept within the far places.
int stepped(int from, qint64 by)
{
    return limitedPlace(qint64(from) + by);
}

// The lowest place of the preview's label inside its panel, clear of the panel's border.
constexpr int kPreviewLower = 2;

// What a step of the clock does, by its display kind and its placement.
enum class Motion
{
    Still,
    Drift,
    Pin
};

Motion motionOf(const ClockSettings &settings)
{
    if (faceCountsAsHidden(faceShows(settings)))
        return Motion::Still; // a hidden clock
    switch (windowMotion(settings)) {
    case WindowMotion::Drift:
        return Motion::Drift;
    case WindowMotion::Pinned:
        return Motion::Pin;
    case WindowMotion::Still:
        break;
    }
    return Motion::Still;
}

bool drifts(qint32 mode)
{
    return mode >= 1 && mode <= 3;
}

DriftModes driftModes(const ClockSettings &settings)
{
    return {settings.horizontalMotion, settings.verticalMotion, settings.horizontalStep,
            settings.verticalStep};
}

} // namespace

MotionResult DriftStep(const MotionResult &from, const DriftArea &area, const DriftModes &modes)
{
    MotionResult r = from;
    switch (horizontalMotion(modes.horizontalMotion)) {
    case HorizontalMotion::Leftward: // back in at the right end
        r.bounceRightward = 0;
        r.x = stepped(r.x, -qint64(modes.horizontalStep));
        if (r.x < area.lower)
            r.x = area.maxX;
        break;
    case HorizontalMotion::Rightward: // back in at the left end
        r.bounceRightward = 1;
        r.x = stepped(r.x, modes.horizontalStep);
        if (r.x > area.maxX)
            r.x = area.lower;
        break;
    case HorizontalMotion::BackAndForth:
        // One branch per step, by the direction as the step began. The turning step stays
        // past the bound: the clock's tick puts the window back on the screen's edge.
        if (from.bounceRightward == 0) {
            r.x = stepped(r.x, -qint64(modes.horizontalStep));
            if (r.x < area.lower)
                r.bounceRightward = 1;
        } else if (from.bounceRightward == 1) {
            r.x = stepped(r.x, modes.horizontalStep);
            if (r.x > area.maxX)
                r.bounceRightward = 0;
        }
        break;
    case HorizontalMotion::Still:
        break;
    }
    switch (verticalMotion(modes.verticalMotion)) {
    case VerticalMotion::Downward: // back in at the top
        r.bounceUpward = 0;
        r.y = stepped(r.y, modes.verticalStep);
        if (r.y > area.maxY)
            r.y = area.lower;
        break;
    case VerticalMotion::Upward: // back in at the bottom
        r.bounceUpward = 1;
        r.y = stepped(r.y, -qint64(modes.verticalStep));
        if (r.y < area.lower)
            r.y = area.maxY;
        break;
    case VerticalMotion::BackAndForth:
        if (from.bounceUpward == 0) {
            r.y = stepped(r.y, modes.verticalStep);
            if (r.y > area.maxY)
                r.bounceUpward = 1;
        } else if (from.bounceUpward == 1) {
            r.y = stepped(r.y, -qint64(modes.verticalStep));
            if (r.y < area.lower)
                r.bounceUpward = 0;
        }
        break;
    case VerticalMotion::Still:
        break;
    }
    return r;
}

MotionResult DriftSteps(MotionResult from, const DriftArea &area, const DriftModes &modes, qint64 steps)
{
    for (qint64 i = 0; i < steps; ++i)
        from = DriftStep(from, area, modes);
    return from;
}

MotionResult MotionStep(int x, int y, int w, int h, int W, int H, const ClockSettings &settings,
                        int bounceRightward, int bounceUpward)
{
    MotionResult r{x, y, bounceRightward, bounceUpward};
    switch (motionOf(settings)) {
    case Motion::Drift:
        return DriftStep(r, {0, W - w, H - h}, driftModes(settings));
    case Motion::Pin:
        // Every corner flag that is on places the window; the last one wins.
        if (settings.pinTopRight == 1) {
            r.x = W - w;
            r.y = 0;
        }
        if (settings.pinBottomRight == 1) {
            r.x = W - w;
            r.y = H - h;
        }
        if (settings.pinTopLeft == 1) {
            r.x = 0;
            r.y = 0;
        }
        if (settings.pinBottomLeft == 1) {
            r.x = 0;
            r.y = H - h;
        }
        break;
    case Motion::Still:
        break;
    }
    return r;
}

bool motionMayMove(const ClockSettings &settings)
{
    switch (motionOf(settings)) {
    case Motion::Drift:
        return drifts(settings.horizontalMotion) || drifts(settings.verticalMotion);
    case Motion::Pin:
        return true;
    case Motion::Still:
        break;
    }
    return false;
}

MotionResult MotionSteps(int x, int y, int w, int h, int W, int H, const ClockSettings &settings,
                         int bounceRightward, int bounceUpward, qint64 steps)
{
    MotionResult r{x, y, bounceRightward, bounceUpward};
    for (qint64 i = 0; i < steps; ++i) {
        if (i > 0) {
            const ScreenPoint on = ClampToScreen(r.x, r.y, w, h, W, H);
            r.x = on.x;
            r.y = on.y;
        }
        r = MotionStep(r.x, r.y, w, h, W, H, settings, r.bounceRightward, r.bounceUpward);
    }
    return r;
}

QPoint ClockMotion::step(QPoint from, QSize size, const QRect &area, const ClockSettings &settings,
                         qint64 steps)
{
    const QPoint origin = area.topLeft();
    const MotionResult r =
        MotionSteps(from.x() - origin.x(), from.y() - origin.y(), size.width(), size.height(), area.width(),
                    area.height(), settings, m_directions.rightward, m_directions.upward, steps);
    m_directions = {r.bounceRightward, r.bounceUpward};
    return QPoint(r.x, r.y) + origin;
}

DriftArea previewArea(int maxX, int maxY)
{
    return {kPreviewLower, maxX, maxY};
}

DriftModes driftModes(const PendingSettings &pending)
{
    return {pending.horizontalMotion, pending.verticalMotion, pending.horizontalStep, pending.verticalStep};
}

ScreenPoint ClampToScreen(int x, int y, int w, int h, int W, int H)
{
    // Left and top last, so a window larger than the screen ends at 0.
    qint64 left = x;
    qint64 top = y;
    left = std::min(left, qint64(W) - w);
    top = std::min(top, qint64(H) - h);
    return {limitedPlace(std::max<qint64>(left, 0)), limitedPlace(std::max<qint64>(top, 0))};
}

namespace {

// How the window stopped on one axis on its way from `from` to `to`.
enum class Stop
{
    AsSent,
    Short,
    Elsewhere
};

Stop stopOn(int from, int to, int held)
{
    if (held == to)
        return Stop::AsSent;
    const bool between = from < to ? from <= held && held < to : to < held && held <= from;
    return between ? Stop::Short : Stop::Elsewhere;
}

} // namespace

QRect areaHeldTo(const QRect &area, QSize size, QPoint from, QPoint to, QPoint held)
{
    const Stop x = stopOn(from.x(), to.x(), held.x());
    const Stop y = stopOn(from.y(), to.y(), held.y());
    if (x == Stop::Elsewhere || y == Stop::Elsewhere)
        return area;
    QRect narrowed = area;
    if (x == Stop::Short) {
        if (to.x() > from.x())
            narrowed.setRight(std::min(area.right(), limitedPlace(qint64(held.x()) + size.width() - 1)));
        else
            narrowed.setLeft(std::max(area.left(), held.x()));
    }
    if (y == Stop::Short) {
        if (to.y() > from.y())
            narrowed.setBottom(std::min(area.bottom(), limitedPlace(qint64(held.y()) + size.height() - 1)));
        else
            narrowed.setTop(std::max(area.top(), held.y()));
    }
    return narrowed;
}

int limitedPlace(qint64 place)
{
    return int(std::clamp(place, -kFarPlace, kFarPlace));
}

} // namespace ravix
