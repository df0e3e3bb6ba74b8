#include "windowmover.h"

#include "windowsystem.h"

#include <QRect>
#include <QWidget>

namespace ravix {

WindowMover::WindowMover(QWidget &window, WindowSystem &windowSystem)
    : QObject(&window), m_window(window), m_windowSystem(windowSystem)
{
    connect(&m_windowSystem, &WindowSystem::placeAnswered, this, [this](QWidget *moved, QPoint at) {
        if (moved == &m_window && m_place.answered(at))
            Q_EMIT placeTakenOver();
    });
}

QPoint WindowMover::place()
{
    if (m_place.reported(m_window.pos()))
        Q_EMIT placeTakenOver();
    return m_place.place();
}

void WindowMover::moveTo(QPoint to, Move how)
{
    if (!m_place.moveTo(to))
        return;
    // Qt's own move also tells the window manager where the window was asked to stand
    // (its size hints), which a drift, asking many times a second, leaves out. Where Qt
    // thinks the window stands already, its move would send nothing at all. A window
    // system that places the window itself on each request of its own takes every move of
    // a shown window its own way.
    if (m_window.isVisible() &&
        (how == Move::Drift || m_window.pos() == to ||
         m_windowSystem.placement(&m_window) == WindowSystem::Placement::ThroughWindowSystem))
        m_windowSystem.moveWindow(&m_window, to);
    else
        m_window.move(to);
}

void WindowMover::resize(QSize size)
{
    if (m_window.size() != size)
        m_windowSystem.resizeWindow(&m_window, QRect(place(), size));
}

} // namespace ravix
