/*
 * Applies flags, moves and sizes to the widget directly, after noting each request except resizes
 * in a list that tests can read; a move that is carried out is answered with the place reached.
 */
#include "fakes.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ravix::test {

void FakeWindowSystem::setKeepAbove(QWidget *window, bool above)
{
    keepAboveCalls << above;
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, above));
}

void FakeWindowSystem::setClickThrough(QWidget *window, bool through)
{
    clickThroughCalls << through;
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowTransparentForInput, through);
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
}

void FakeWindowSystem::moveWindow(QWidget *window, const QPoint &to)
{
    moves << to;
    if (!carriesOutMoves)
        return;
    QPoint at = to;
    if (holdsWithin) {
        // right() is the last pixel inside, hence the 1: in an area 800 wide from 0, a window 200
        // wide asked to 700 lands at 600. A window wider than the area keeps to its left edge.
        at.setX(std::max(holdsWithin->left(), std::min(at.x(), holdsWithin->right() + 1 - window->width())));
        at.setY(std::max(holdsWithin->top(), std::min(at.y(), holdsWithin->bottom() + 1 - window->height())));
    }
    window->move(at);
    Q_EMIT placeAnswered(window, at);
}

void FakeWindowSystem::resizeWindow(QWidget *window, const QRect &geometry)
{
    window->setGeometry(geometry);
}

} // namespace ravix::test
