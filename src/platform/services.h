// The platform services the clock's windows use, handed to them as one bundle: the
// Linux implementations in the program, fakes in the tests.
#pragma once

namespace ravix {

class Clock;
class ScreenInfo;
class SoundPlayer;
class ProcessStarter;
class LinkOpener;
class SessionEnder;
class NotificationArea;
class WindowSystem;

struct Services
{
    Clock *clock = nullptr;
    ScreenInfo *screen = nullptr;
    SoundPlayer *sound = nullptr;
    ProcessStarter *processes = nullptr;
    LinkOpener *links = nullptr;
    SessionEnder *session = nullptr;
    NotificationArea *notificationArea = nullptr;
    WindowSystem *windowSystem = nullptr;
};

} // namespace ravix
