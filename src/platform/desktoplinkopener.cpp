/*
 * Hands the address to Qt and returns Qt's own verdict unchanged.
 */
#include "desktoplinkopener.h"

#include <QDesktopServices>

namespace ravix {

bool DesktopLinkOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace ravix
