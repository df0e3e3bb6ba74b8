#include "windowplace.h"

#include <algorithm>

namespace ravix {

void WindowPlace::start(QPoint stored)
{
    m_users = stored;
}

bool WindowPlace::moveTo(QPoint to, Whose whose)
{
    const bool there = m_known && to == place();
    // Standing there by the window system's own word, or by a confirmed move of the
    // clock's: this move needs no answer to be confirmed.
    const Asked *before = there ? newestAsking(to) : nullptr;
    const bool confirmedThere = there && (m_takenOver || (before && before->serial <= m_confirmed));
    const Asked asked{to, ++m_serial, whose};
    m_asked[m_next] = asked;
    m_next = (m_next + 1) % kRemembered;
    m_askedCount = std::min(m_askedCount + 1, kRemembered);
    m_own = to;
    m_known = true;
    m_takenOver = false;
    if (confirmedThere)
        confirm(asked);
    return !there;
}

const WindowPlace::Asked *WindowPlace::newestAsking(QPoint at) const
{
    const Asked *newest = nullptr;
    for (int i = 0; i < m_askedCount; ++i) {
        const Asked &a = m_asked[i];
        if (a.at == at && (!newest || a.serial > newest->serial))
            newest = &a;
    }
    return newest;
}

WindowPlace::News WindowPlace::confirm(const Asked &asked)
{
    m_confirmed = asked.serial;
    m_confirmedAt = asked.at;
    if (asked.whose == Whose::Users)
        m_users = asked.at;
    // The answer to the newest move: the window stands where the clock put it last.
    if (asked.serial == m_serial)
        m_takenOver = false;
    return News::Confirmed;
}

WindowPlace::News WindowPlace::takeOver(QPoint at)
{
    m_heard = at;
    m_known = true;
    m_takenOver = true;
    return News::TakenOver;
}

WindowPlace::News WindowPlace::answered(QPoint at)
{
    if (!m_known)
        return takeOver(at);
    if (const Asked *asked = newestAsking(at); asked && asked->serial > m_confirmed)
        return confirm(*asked);
    if (at == place())
        return News::None;
    return takeOver(at);
}

WindowPlace::News WindowPlace::found(QPoint at)
{
    if (const Asked *asked = newestAsking(at); asked && asked->serial > m_confirmed)
        return confirm(*asked);
    return News::None;
}

WindowPlace::News WindowPlace::reported(QPoint at)
{
    if (m_lastReport == at)
        return News::None;
    m_lastReport = at;
    if (!m_known)
        return takeOver(at);
    // Qt puts its idea where it was asked at once, before the window system has answered:
    // a place the clock asked for confirms nothing.
    if (newestAsking(at) || at == place())
        return News::None;
    return takeOver(at);
}

} // namespace ravix
