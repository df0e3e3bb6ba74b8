// Stand-ins for services that a bundle was not given: each one does nothing and reports
// nothing wrong, so that the code using a service never has to ask whether it is there.
#pragma once

#include "clock.h"
#include "linkopener.h"
#include "notificationarea.h"
#include "processstarter.h"
#include "screen.h"
#include "sessionender.h"
#include "sound.h"
#include "windowsystem.h"

namespace ravix {

// A clock that stands still at the start of the year 2000, with no uptime.
class StoppedClock final : public Clock
{
    Q_OBJECT
public:
    QDateTime now() const override;
    qint64 uptimeMs() const override { return 0; }
};

class SilentSound final : public SoundPlayer
{
public:
    void beep() override {}
    void playWave(const QString &, Overlap) override {}
};

// No screen at all: an empty area, which nothing is moved onto or across.
class EmptyScreen final : public ScreenInfo
{
    Q_OBJECT
public:
    using ScreenInfo::ScreenInfo;
    QList<Monitor> monitors() const override { return {}; }
};

class NoProcessStarter final : public ProcessStarter
{
public:
    ProcessStart startDetached(const QString &, const QStringList &) override { return {false, {}}; }
};

class NoLinkOpener final : public LinkOpener
{
public:
    bool openUrl(const QUrl &) override { return false; }
};

class NoSessionEnder final : public SessionEnder
{
public:
    void end(Mode) override {}
};

// Takes every icon and shows none; no mouse message ever comes from it.
class NoNotificationArea final : public NotificationArea
{
    Q_OBJECT
public:
    using NotificationArea::NotificationArea;
    bool add(quint32, const QIcon &, const QString &) override { return true; }
    bool modify(quint32, const QIcon &, const QString &) override { return true; }
    bool remove(quint32) override { return true; }
    void setMenu(quint32, QMenu *) override {}
    bool showMessage(quint32, const QString &, const QString &) override { return false; }
    bool present() const override { return false; }
};

class NoWindowSystem final : public WindowSystem
{
    Q_OBJECT
public:
    using WindowSystem::WindowSystem;
    void setTaskbarEntry(QWidget *, bool) override {}
    void keepCloseBoxOnly(QWidget *) override {}
    void setKeepAbove(QWidget *, bool) override {}
    void moveWindow(QWidget *, const QPoint &) override {}
    std::optional<QPoint> placeOf(QWidget *) override { return std::nullopt; }
    void standOnDesk(QWidget *) override {}
    void bringBack(QWidget *) override {}
    Placement placement(QWidget *) override { return Placement::ByRequest; }
    void resizeWindow(QWidget *, const QRect &) override {}
    bool activeWindowIsFullScreen() override { return false; }
    bool compositorRuns(QWidget *) override { return false; }
    void setClickThrough(QWidget *, bool) override {}
};

} // namespace ravix
