/*
 * Reads the workspace afresh through a hook when its property changes on the watched window, and
 * asks again if it is a single one.
 */
#include "deskwatch.h"

#include "x11properties.h"

#include <utility>
#include <xcb/xcb.h>

namespace ravix {

DeskWatch::DeskWatch(uint32_t netWmDesktop, Hooks hooks)
    : m_netWmDesktop(netWmDesktop), m_hooks(std::move(hooks))
{
}

bool DeskWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    const xcb_property_notify_event_t *e = m_window ? propertyNotifyOf(eventType, message) : nullptr;
    if (!e || e->window != m_window || e->atom != m_netWmDesktop || e->state != XCB_PROPERTY_NEW_VALUE)
        return false;
    const std::optional<uint32_t> workspace = m_hooks.workspace();
    if (!workspace || *workspace == kEveryWorkspace)
        return false;
    const qint64 now = m_hooks.now();
    // With a request at 5000, a change at 5999 is ignored and one at 6000 asks again.
    if (m_askedAt && now - *m_askedAt < kPatienceMs)
        return false;
    m_askedAt = now;
    m_hooks.askEveryWorkspace();
    return false;
}

} // namespace ravix
