// Every service as the Linux desktop gives it, made together once the application object
// exists, and handed out as the one bundle the clock's windows take.
#pragma once

#include "canberrasound.h"
#include "desktoplinkopener.h"
#include "logindsessionender.h"
#include "qprocessstarter.h"
#include "qtnotificationarea.h"
#include "qtscreeninfo.h"
#include "services.h"
#include "systemclock.h"
#include "x11windowsystem.h"

namespace ravix {

struct DesktopServices
{
    SystemClock clock;
    QtScreenInfo screen;
    X11WindowSystem windowSystem;
    CanberraSound sound;
    QProcessStarter processes;
    DesktopLinkOpener links;
    LogindSessionEnder session;
    QtNotificationArea notificationArea;

    Services services()
    {
        return {clock, screen, sound, processes, links, session, notificationArea, windowSystem};
    }
};

} // namespace ravix
