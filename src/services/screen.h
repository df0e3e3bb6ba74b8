// The monitors the clock can stand on, on the whole desktop in Qt's pixels, the primary
// one first: the full area of each, its name, and its work area, what the panels that
// keep strips of the screen for themselves (`_NET_WORKAREA`, struts) leave of it. A
// desktop of one screen is one monitor whose place need not be (0, 0) (a primary screen
// right of another starts at x > 0).
#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

namespace ravix {

struct Monitor
{
    QString name;   // as the window system calls it; may be empty
    QRect geometry; // the whole monitor
    QRect workArea; // where windows may stand: the monitor less the strips its panels keep
    bool operator==(const Monitor &) const = default;
};

// A monitor without panels: its work area is the whole of it.
inline Monitor bareMonitor(const QRect &geometry, const QString &name = {})
{
    return {name, geometry, geometry};
}

class ScreenInfo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Empty when there is no monitor at all.
    virtual QList<Monitor> monitors() const = 0;

Q_SIGNALS:
    // A monitor came, went, or changed its size, place or work area, or another became
    // the primary.
    void changed();
};

} // namespace ravix
