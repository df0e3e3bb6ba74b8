// The screen the clock drifts across: the full area of the primary screen in pixels, with
// its place among the other screens (a primary screen right of another starts at x > 0).
#pragma once

#include <QObject>
#include <QRect>

namespace ravix {

class ScreenInfo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QRect primaryGeometry() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace ravix
