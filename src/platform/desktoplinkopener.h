// Opens a web address with the desktop's default handler (xdg-open on X11).
#pragma once

#include "linkopener.h"

namespace ravix {

class DesktopLinkOpener final : public LinkOpener
{
public:
    bool openUrl(const QUrl &url) override;
};

} // namespace ravix
