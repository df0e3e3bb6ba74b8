// The services the clock's windows use, handed to them as one bundle: the Linux
// implementations in the program, fakes in the tests. A bundle is never missing a
// service: whatever it is not given is a stand-in that does nothing (nullservices.h),
// so its users call every service without asking whether it is there.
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

class Services
{
public:
    // Every service is its stand-in.
    Services();
    // Every service given; each must outlive every bundle that holds it.
    Services(Clock &clock, ScreenInfo &screen, SoundPlayer &sound, ProcessStarter &processes,
             LinkOpener &links, SessionEnder &session, NotificationArea &notificationArea,
             WindowSystem &windowSystem)
        : m_clock(&clock), m_screen(&screen), m_sound(&sound), m_processes(&processes), m_links(&links),
          m_session(&session), m_notificationArea(&notificationArea), m_windowSystem(&windowSystem)
    {
    }

    Clock &clock() const { return *m_clock; }
    ScreenInfo &screen() const { return *m_screen; }
    SoundPlayer &sound() const { return *m_sound; }
    ProcessStarter &processes() const { return *m_processes; }
    LinkOpener &links() const { return *m_links; }
    SessionEnder &session() const { return *m_session; }
    NotificationArea &notificationArea() const { return *m_notificationArea; }
    WindowSystem &windowSystem() const { return *m_windowSystem; }

private:
    Clock *m_clock;
    ScreenInfo *m_screen;
    SoundPlayer *m_sound;
    ProcessStarter *m_processes;
    LinkOpener *m_links;
    SessionEnder *m_session;
    NotificationArea *m_notificationArea;
    WindowSystem *m_windowSystem;
};

} // namespace ravix
