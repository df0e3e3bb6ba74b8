// The monitors as Qt reports them, one screen each (under X11 Qt reads RandR's monitors,
// so one set up with `xrandr --setmonitor` counts too), and a signal whenever one comes,
// goes or changes its size or place, or the primary one changes.
#pragma once

#include "screen.h"

class QScreen;

namespace ravix {

class QtScreenInfo final : public ScreenInfo
{
    Q_OBJECT
public:
    explicit QtScreenInfo(QObject *parent = nullptr);
    QList<QRect> monitors() const override;

private:
    void watch(QScreen *screen);
};

} // namespace ravix
