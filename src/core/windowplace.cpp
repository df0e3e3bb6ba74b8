#include "windowplace.h"

#include <algorithm>

namespace ravix {

void WindowPlace::start(QPoint stored)
{
    m_users = stored;
}

bool WindowPlace::moveTo(QPoint to, Whose whose)
{
    // Asked for already by the newest move (a pin, a pull onto the screen, run again):
    // nothing new to remember, at most that the place is now the user's.
    if (m_known && !m_takenOver && to == m_own && m_askedCount > 0) {
        Asked &newest = m_asked[(m_next + kRemembered - 1) % kRemembered];
        if (whose == Whose::Users && newest.whose != Whose::Users) {
            newest.whose = Whose::Users;
            if (newest.serial <= m_confirmed)
                m_users = to;
        }
        return false;
    }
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
    // From the newest move back: an answer is mostly to one of the last few.
    for (int i = 1; i <= m_askedCount; ++i) {
        const Asked &a = m_asked[(m_next + kRemembered - i) % kRemembered];
        if (a.at == at)
            return &a;
    }
    return nullptr;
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
