// The monitors the clock can stand on: the full area of each (taskbars included) on the
// whole desktop, in pixels, the primary one first. A desktop of one screen is one monitor
// whose place need not be (0, 0) (a primary screen right of another starts at x > 0).
#pragma once

#include <QList>
#include <QObject>
#include <QRect>

namespace ravix {

class ScreenInfo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Empty when there is no monitor at all.
    virtual QList<QRect> monitors() const = 0;

Q_SIGNALS:
    // A monitor came, went, or changed its size or place, or another became the primary.
    void changed();
};

} // namespace ravix
