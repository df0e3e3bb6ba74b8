#include "fakes.h"

#include <QWidget>

namespace ravix::test {

void FakeWindowSystem::setKeepAbove(QWidget *window, bool above)
{
    keepAboveCalls << above;
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, above));
}

} // namespace ravix::test
