// The primary screen as Qt reports it: its full size (taskbars included), and a signal
// whenever a screen comes or goes or the primary one changes its size.
#pragma once

#include "screen.h"

class QScreen;

namespace ravix {

class QtScreenInfo final : public ScreenInfo
{
    Q_OBJECT
public:
    explicit QtScreenInfo(QObject *parent = nullptr);
    QRect primaryGeometry() const override;

private:
    void watch(QScreen *screen);
};

} // namespace ravix
