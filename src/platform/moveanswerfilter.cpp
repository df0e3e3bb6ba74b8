#include "moveanswerfilter.h"

#include <QByteArray>
#include <utility>
#include <xcb/xcb.h>

namespace ravix {

MoveAnswerFilter::MoveAnswerFilter(const Atoms &atoms) : m_atoms(atoms) {}

void MoveAnswerFilter::watch(uint32_t windowId, QSize size, Answer answer, Resized resized)
{
    m_windowId = windowId;
    m_size = size;
    m_answer = std::move(answer);
    m_resized = std::move(resized);
    m_passNext = false;
}

bool MoveAnswerFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_windowId || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto *e = static_cast<const xcb_configure_notify_event_t *>(message);
        const bool synthetic = (e->response_type & 0x80) != 0;
        if (e->window != m_windowId || e->event != m_windowId)
            return false;
        // Every notify tells the window's size: Qt keeps only the newest of several queued
        // for a window, so the real one after a resize may never come through.
        const QSize size(e->width, e->height);
        const bool resized = std::exchange(m_size, size) != size;
        if (resized && m_resized)
            m_resized(size);
        if (!synthetic || resized)
            return false;
        // Qt counts the notifies of a synchronised resize; the next one is its.
        if (std::exchange(m_passNext, false))
            return false;
        m_answer(QPoint(e->x, e->y));
        return true;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto *e = static_cast<const xcb_client_message_event_t *>(message);
        if (e->window == m_windowId && e->format == 32 && e->type == m_atoms.wmProtocols &&
            e->data.data32[0] == m_atoms.syncRequest)
            m_passNext = true;
        return false;
    }
    default:
        return false;
    }
}

} // namespace ravix
