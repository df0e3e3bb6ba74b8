/*
 * Keeps one over-or-not state, fed either by the window's events or by a polling timer, and
 * signals only its changes. The watch call picks the source, and both sources end in setOver.
 */
#include "pointerwatch.h"

#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ravix {

PointerWatch::PointerWatch(QWidget &window, std::function<QRect()> standsAt)
    : QObject(&window), m_window(window), m_standsAt(std::move(standsAt)), m_poll(new QTimer(this))
{
    m_poll->setObjectName(QStringLiteral("PointerPoll"));
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &PointerWatch::look);
    m_window.installEventFilter(this);
}

bool PointerWatch::asking() const
{
    return m_poll->isActive();
}

void PointerWatch::watch(bool on, bool byAsking)
{
    m_on = on;
    if (on && byAsking)
        m_poll->start();
    else
        m_poll->stop();
    // Switching off while the pointer is over the window still signals the change to false.
    if (!on) {
        setOver(false);
        return;
    }
    // Where the pointer is now: no event tells of a pointer that is over the window already.
    look();
}

void PointerWatch::look()
{
    setOver(m_window.isVisible() && m_standsAt().contains(QCursor::pos()));
}

void PointerWatch::setOver(bool over)
{
    if (over == m_over)
        return;
    // Stored before the signal, so a receiver that asks over() gets the new value.
    m_over = over;
    Q_EMIT overChanged(over);
}

bool PointerWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Events are ignored while polling, so the two sources cannot contradict each other.
    if (m_on && !asking() && watched == &m_window) {
        if (event->type() == QEvent::Enter)
            setOver(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            setOver(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ravix
