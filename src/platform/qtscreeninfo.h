// The monitors as Qt reports them, one screen each (under X11 Qt reads RandR's monitors,
// so one set up with `xrandr --setmonitor` counts too), and a signal whenever one comes,
// goes or changes its size, place or work area, or the primary one changes. The work area
// of each is what Qt gives as available, and under X11 also what the window manager's
// announced work area leaves of the monitor.
#pragma once

#include "screen.h"

#include <optional>

class QScreen;

namespace ravix {

class X11WorkArea;

class QtScreenInfo final : public ScreenInfo
{
    Q_OBJECT
public:
    explicit QtScreenInfo(QObject *parent = nullptr);
    QList<Monitor> monitors() const override;

private:
    void watch(QScreen *screen);
    void changedNow();
    Monitor monitorOf(const QScreen *screen) const;

    X11WorkArea *m_workArea = nullptr;
    // Worked out at the first question after a change: the clock asks at every step.
    mutable std::optional<QList<Monitor>> m_monitors;
};

} // namespace ravix
