// The one way the clock window is moved and resized, and the one record of where it
// stands (WindowPlace). A move made once (a pin, a drag, a pull back onto the screen) goes
// through Qt; a drift, which moves many times a second, sends the bare move through the
// window system, whose answers come back here rather than to Qt. Qt's idea of the
// window's place may then lag behind: nothing of the clock goes by it, and a resize names
// the place as well, so that Qt does not send the window back to where it thinks it is.
#pragma once

#include "windowplace.h"

#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;

namespace ravix {

class WindowSystem;

class WindowMover final : public QObject
{
    Q_OBJECT
public:
    // The window and the window system must outlive the mover.
    WindowMover(QWidget &window, WindowSystem &windowSystem);

    // Where the window stands, having taken over any place the window system gave it of
    // its own.
    QPoint place();

    enum class Move
    {
        Once,
        Drift
    };
    void moveTo(QPoint to, Move how);
    // A new size at the window's place.
    void resize(QSize size);
    // A point of the window in screen pixels, by the record (the menu opens there).
    QPoint toGlobal(QPoint local) { return place() + local; }

Q_SIGNALS:
    // The window system put the window somewhere of its own (the window manager, the
    // user), which the record has taken over.
    void placeTakenOver();
    // The record holds a new place: the clock's own move, or one it took over.
    void placeChanged(QPoint place);

private:
    QWidget &m_window;
    WindowSystem &m_windowSystem;
    WindowPlace m_place;
};

} // namespace ravix
