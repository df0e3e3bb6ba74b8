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
    window->move(to);
}

} // namespace ravix::test
