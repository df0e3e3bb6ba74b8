#include "windowmover.h"

#include "windowsystem.h"

#include <QEvent>
#include <QRect>
#include <QWidget>

namespace ravix {

WindowMover::WindowMover(QWidget &window, WindowSystem &windowSystem)
    : QObject(&window), m_window(window), m_windowSystem(windowSystem)
{
    connect(&m_windowSystem, &WindowSystem::placeAnswered, this, [this](QWidget *moved, QPoint at) {
        if (moved == &m_window) {
            m_place.answered(at);
            tellUsersPlace();
        }
    });
    m_window.installEventFilter(this);
}

void WindowMover::start(QPoint stored)
{
    m_place.start(stored);
    moveTo(stored, Move::Once, Whose::Users);
    tellUsersPlace();
}

void WindowMover::tellUsersPlace()
{
    if (m_toldUsers == m_place.usersPlace())
        return;
    m_toldUsers = m_place.usersPlace();
    Q_EMIT usersPlaceChanged(*m_toldUsers);
}

bool WindowMover::eventFilter(QObject *watched, QEvent *event)
{
    // Shown where Qt put it, rounded as Qt rounds: the last move is sent again, flush.
    if (watched == &m_window && event->type() == QEvent::Show && !m_sentShown && m_window.isVisible()) {
        m_sentShown = true;
        m_windowSystem.moveWindow(&m_window, m_place.ownPlace());
    }
    return QObject::eventFilter(watched, event);
}

QPoint WindowMover::place()
{
    m_place.reported(m_window.pos());
    return m_place.place();
}

void WindowMover::moveTo(QPoint to, Move how, Whose whose)
{
    const bool shown = m_window.isVisible();
    // A window that was moved while it was hidden is shown where Qt had it: the move is
    // sent again.
    const bool asked = m_place.moveTo(to, whose);
    tellUsersPlace();
    if (!asked && (!shown || m_sentShown))
        return;
    m_sentShown = shown;
    if (!shown) {
        m_window.move(to);
        return;
    }
    // Qt's own move also tells the window manager where the window was asked to stand
    // (its size hints), which a drift, asking many times a second, leaves out. The bare
    // move after it is in the window system's own pixels, flush with the area's edges. A
    // window system that places the window itself on each request of its own takes every
    // move of a shown window its own way alone.
    if (how == Move::Once && m_window.pos() != to && !placedByWindowSystem())
        m_window.move(to);
    m_windowSystem.moveWindow(&m_window, to);
}

bool WindowMover::placedByWindowSystem()
{
    return m_windowSystem.placement(&m_window) == WindowSystem::Placement::ThroughWindowSystem;
}

void WindowMover::resize(QSize size, QPoint at, Whose whose)
{
    if (m_window.size() == size)
        return;
    m_place.moveTo(at, whose);
    tellUsersPlace();
    m_sentShown = m_window.isVisible();
    m_windowSystem.resizeWindow(&m_window, QRect(at, size));
    // Qt rounds the place anew at a fractional scale.
    if (m_sentShown && !placedByWindowSystem())
        m_windowSystem.moveWindow(&m_window, at);
}

void WindowMover::setArea(const QRect &area)
{
    if (area == m_area)
        return;
    m_area = area;
    m_windowSystem.setPlaceArea(&m_window, area);
}

void WindowMover::askWhereItStands()
{
    if (const std::optional<QPoint> at = m_windowSystem.placeOf(&m_window))
        m_place.found(*at);
    tellUsersPlace();
}

} // namespace ravix
