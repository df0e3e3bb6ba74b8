// The screen the clock drifts across: the full size of the primary screen in pixels.
#pragma once

#include <QObject>
#include <QSize>

namespace ravix {

class ScreenInfo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QSize primarySize() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace ravix
