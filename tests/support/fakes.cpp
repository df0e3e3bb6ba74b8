#include "fakes.h"

#include <QWidget>

namespace ravix::test {

void FakeWindowSystem::setKeepAbove(QWidget *window, bool above)
{
    keepAboveCalls << above;
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, above));
}

void FakeWindowSystem::moveWindow(QWidget *window, const QPoint &to)
{
    moves << to;
    window->move(to);
}

void FakeWindowSystem::resizeWindow(QWidget *window, const QRect &geometry)
{
    window->setGeometry(geometry);
}

} // namespace ravix::test
