// The one way the clock window is moved and resized, and the one record of where it
// stands and of the user's place (WindowPlace). A move made once (a pin, a drag, a pull
// back onto the screen) goes through Qt, so that Qt knows where its window is, and then
// as a bare move through the window system, as a drift's moves, many a second, go alone.
// The window system's answers come back here rather than to Qt, so Qt's idea of the
// window's place may lag behind: nothing of the clock goes by it, and a resize names the
// place as well, so that Qt does not send the window back to where it thinks it is.
#pragma once

#include "windowplace.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace ravix {

class WindowSystem;

class WindowMover final : public QObject
{
    Q_OBJECT
public:
    using Whose = WindowPlace::Whose;

    // The window and the window system must outlive the mover.
    WindowMover(QWidget &window, WindowSystem &windowSystem);

    // The user's place as stored, where the window is put first.
    void start(QPoint stored);

    // Where the window stands, having taken over any place the window system gave it of
    // its own.
    QPoint place();
    // Where the clock last put the window itself.
    QPoint ownPlace() const { return m_place.ownPlace(); }
    // Where the window system last confirmed the window at a place the clock asked for.
    std::optional<QPoint> confirmedPlace() const { return m_place.confirmedPlace(); }
    // The user's place, which the clock stores.
    QPoint usersPlace() const { return m_place.usersPlace(); }

    enum class Move
    {
        Once,
        Drift
    };
    void moveTo(QPoint to, Move how, Whose whose);
    // A new size, with the place the window is to stand at with it.
    void resize(QSize size, QPoint at, Whose whose);
    // The area the window stands in (a monitor's work area), whose far edges the window
    // keeps flush with in the window system's pixels.
    void setArea(const QRect &area);
    // The window system's word on where the window stands now, asked of it: the last move
    // may be confirmed before the user's place is stored.
    void askWhereItStands();
    // A point of the window in screen pixels, by the record (the menu opens there).
    QPoint toGlobal(QPoint local) { return place() + local; }

Q_SIGNALS:
    // The user's place changed: the one to store, should the clock end without its window.
    void usersPlaceChanged(QPoint place);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tells a new user's place, after whatever the record heard or was asked.
    void tellUsersPlace();
    // The window system places the shown window only its own way (sway): Qt's moves and
    // resizes would have it put elsewhere.
    bool placedByWindowSystem();

    QWidget &m_window;
    WindowSystem &m_windowSystem;
    WindowPlace m_place;
    QRect m_area;
    bool m_sentShown = false; // the last move was sent while the window was shown
    std::optional<QPoint> m_toldUsers;
};

} // namespace ravix
