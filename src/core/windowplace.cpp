#include "windowplace.h"

#include <algorithm>

namespace ravix {

bool WindowPlace::moveTo(QPoint to)
{
    if (to == m_place)
        return false;
    m_place = to;
    m_asked[m_next] = to;
    m_next = (m_next + 1) % kRemembered;
    m_askedCount = std::min(m_askedCount + 1, kRemembered);
    return true;
}

bool WindowPlace::answered(QPoint at)
{
    if (at == m_place)
        return false;
    const auto asked = m_asked.begin() + m_askedCount;
    if (std::find(m_asked.begin(), asked, at) != asked)
        return false;
    m_place = at;
    return true;
}

bool WindowPlace::reported(QPoint at)
{
    if (m_lastReport == at)
        return false;
    m_lastReport = at;
    return answered(at);
}

} // namespace ravix
