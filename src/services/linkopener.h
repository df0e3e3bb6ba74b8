// Opens a web address with the desktop's default handler.
#pragma once

#include <QUrl>

namespace ravix {

class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

} // namespace ravix
