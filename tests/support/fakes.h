// Test stand-ins for every platform seam: a clock that is set and advanced by hand, and
// recorders for sounds, started programs, opened links, session ends, the notification
// area, the taskbar entry and staying on top.
#pragma once

#include "clock.h"
#include "linkopener.h"
#include "notificationarea.h"
#include "processstarter.h"
#include "screen.h"
#include "services.h"
#include "sessionender.h"
#include "sound.h"
#include "windowsystem.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSize>
#include <QStringList>

namespace ravix::test {

class FakeClock final : public Clock
{
public:
    QDateTime now() const override { return m_now; }
    qint64 uptimeMs() const override { return m_uptimeMs; }

    void set(const QDateTime &now, qint64 uptimeMs)
    {
        m_now = now;
        m_uptimeMs = uptimeMs;
    }
    void advanceMs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_uptimeMs += ms;
    }
    // The wall clock set, or the machine back from sleep: the new readings, and the word.
    void jump(const QDateTime &now, qint64 uptimeMs)
    {
        set(now, uptimeMs);
        Q_EMIT jumped();
    }

private:
    QDateTime m_now = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    qint64 m_uptimeMs = 0;
};

class FakeScreen final : public ScreenInfo
{
public:
    explicit FakeScreen(QSize size = {800, 600}) : m_monitors{bareMonitor(QRect({0, 0}, size))} {}
    QList<Monitor> monitors() const override { return m_monitors; }
    // One monitor without panels.
    void setGeometry(const QRect &geometry) { setMonitors({geometry}); }
    // Monitors without names or panels, the primary one first.
    void setMonitors(const QList<QRect> &monitors)
    {
        QList<Monitor> bare;
        for (const QRect &geometry : monitors)
            bare << bareMonitor(geometry);
        setMonitors(bare);
    }
    void setMonitors(const QList<Monitor> &monitors)
    {
        m_monitors = monitors;
        Q_EMIT changed();
    }

private:
    QList<Monitor> m_monitors;
};

class FakeSound final : public SoundPlayer
{
public:
    struct Played
    {
        QString what; // "beep" or the path
        Overlap overlap = Overlap::DropIfPlaying;
        bool operator==(const Played &) const = default;
    };
    void beep() override { played << Played{QStringLiteral("beep"), Overlap::DropIfPlaying}; }
    void playWave(const QString &path, Overlap overlap) override { played << Played{path, overlap}; }

    QList<Played> played;
};

class FakeProcessStarter final : public ProcessStarter
{
public:
    ProcessStart startDetached(const QString &program, const QStringList &arguments) override
    {
        started << (QStringList{program} + arguments);
        return {error.isEmpty(), error};
    }
    QList<QStringList> started;
    QString error; // what every start fails with; none: every start succeeds
};

class FakeLinkOpener final : public LinkOpener
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return succeed;
    }
    QList<QUrl> opened;
    bool succeed = true;
};

class FakeSessionEnder final : public SessionEnder
{
public:
    void end(Mode mode) override { requests << mode; }
    QList<Mode> requests;
};

class FakeNotificationArea final : public NotificationArea
{
public:
    struct Call
    {
        QString op; // "add", "modify", "remove"
        quint32 id = 0;
        QString tip;
        bool operator==(const Call &) const = default;
    };
    bool add(quint32 id, const QIcon &, const QString &tip) override
    {
        return record({QStringLiteral("add"), id, tip});
    }
    bool modify(quint32 id, const QIcon &, const QString &tip) override
    {
        return record({QStringLiteral("modify"), id, tip});
    }
    bool remove(quint32 id) override { return record({QStringLiteral("remove"), id, {}}); }
    void setMenu(quint32 id, QMenu *menu) override { menus.insert(id, menu); }
    bool showMessage(quint32 id, const QString &title, const QString &text) override
    {
        if (showsMessages)
            messages << Message{id, title, text};
        return showsMessages;
    }

    void sendMouse(quint32 id, TrayMessage message, QPoint pos = {100, 100})
    {
        Q_EMIT mouseMessage(id, message, pos);
    }

    struct Message
    {
        quint32 id = 0;
        QString title;
        QString text;
        bool operator==(const Message &) const = default;
    };

    QList<Call> calls;
    QHash<quint32, QPointer<QMenu>> menus; // the right button's menu of each icon
    QList<Message> messages;               // shown
    bool succeed = true;
    bool showsMessages = true; // false: a desktop without a tray to show them
    bool present() const override { return isPresent; }
    bool isPresent = true; // false: a desktop without a notification area

private:
    bool record(const Call &call)
    {
        calls << call;
        return succeed;
    }
};

class FakeWindowSystem final : public WindowSystem
{
public:
    void setTaskbarEntry(QWidget *, bool shown) override { taskbarCalls << shown; }
    void keepCloseBoxOnly(QWidget *dialog) override { closeBoxOnly << dialog; }
    // Records the choice and keeps the window's flags in step, as the desktop's does.
    void setKeepAbove(QWidget *window, bool above) override;
    // Moves the window at once, as Qt does, and answers with the place, as a window
    // manager does: held inside `holdsWithin` where the test sets it (a window manager
    // that keeps windows off panels it does not announce), and not at all where the test
    // says the window system does not carry out moves (a compositor that places its
    // windows itself).
    void moveWindow(QWidget *window, const QPoint &to) override;
    void setPlaceArea(QWidget *, const QRect &area) override { placeArea = area; }
    // The window manager puts `window` at `at` on its own, and says so.
    void answer(QWidget *window, QPoint at) { Q_EMIT placeAnswered(window, at); }
    // Where the test says the window system has the window; nothing at first.
    std::optional<QPoint> placeOf(QWidget *) override { return place; }
    void standOnDesk(QWidget *window) override { onDesk << window; }
    void bringBack(QWidget *window) override { broughtBack << window; }
    Placement placement(QWidget *) override { return placementGiven; }
    // Gives the window the geometry at once, as Qt does.
    void resizeWindow(QWidget *window, const QRect &geometry) override;
    // What the test says of the active window, counting the questions.
    bool activeWindowIsFullScreen() override
    {
        ++fullScreenQuestions;
        return activeFullScreen;
    }
    bool compositorRuns(QWidget *) override { return compositor; }
    // Records the choice and keeps the window's flags in step, as the desktop's does.
    void setClickThrough(QWidget *window, bool through) override;
    bool compositor = true; // false: a desktop that composites nothing
    QList<bool> clickThroughCalls;
    bool activeFullScreen = false;
    int fullScreenQuestions = 0;
    std::optional<QPoint> place;
    Placement placementGiven = Placement::ByRequest;
    bool carriesOutMoves = true;
    std::optional<QRect> holdsWithin;
    QRect placeArea;
    QList<bool> taskbarCalls;
    QList<QWidget *> closeBoxOnly;
    QList<bool> keepAboveCalls;
    QList<QWidget *> onDesk;
    QList<QWidget *> broughtBack;
    QList<QPoint> moves; // every moveWindow, in order
};

// All fakes at once, with the bundle that hands them to the windows.
struct FakeServices
{
    FakeClock clock;
    FakeScreen screen;
    FakeSound sound;
    FakeProcessStarter processes;
    FakeLinkOpener links;
    FakeSessionEnder session;
    FakeNotificationArea notificationArea;
    FakeWindowSystem windowSystem;

    Services services()
    {
        return {clock, screen, sound, processes, links, session, notificationArea, windowSystem};
    }
};

} // namespace ravix::test
