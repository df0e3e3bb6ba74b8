// A clock as a user starts it: the clock window on fake services, its store in a temporary
// folder written beforehand with the given settings, position and programs as a previous
// run would have left them; and the user's hands on it (the tick and drift timers run as
// they would fire, a drag by the face). The clock window's tests use it as it is; the
// settings dialog's tests add the clock's parts and its menu.
#pragma once

#include "clockwindow.h"
#include "facelabel.h"
#include "fakes.h"
#include "icontray.h"
#include "settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace ravix::test {

// Runs the timer's handler as its timeout would, without waiting for it: a single-shot
// timer stops first. False when the timer is not running.
inline bool runTimer(QTimer *timer)
{
    if (!timer || !timer->isActive())
        return false;
    if (timer->isSingleShot())
        timer->stop();
    return QMetaObject::invokeMethod(timer, "timeout");
}

inline void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, QPoint pos)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct ClockFixture
{
    QTemporaryDir dir;
    FakeServices fakes;
    SharedState state;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<ClockWindow> window;

    // The store holds `stored` (nothing at all when null) with the position `pos`, and
    // `apps` when given; `beforeStart` may then change what is at the store's path.
    explicit ClockFixture(const ClockSettings *stored = nullptr, QPoint pos = {360, 150},
                          const AppList *apps = nullptr,
                          const std::function<void(const QString &storePath)> &beforeStart = {})
    {
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("morvane/ravix.reg")));
        if (stored)
            (void)store->SaveSettings(*stored, pos.x(), pos.y());
        if (apps)
            (void)store->SaveAppList(*apps);
        if (beforeStart)
            beforeStart(store->filePath());
        fakes.clock.set(QDateTime(QDate(1999, 5, 3), QTime(15, 4, 5, 7)), 3725000);
        window = std::make_unique<ClockWindow>(state, *store, fakes.services());
    }

    // The window's parts, found by their object names.
    template<typename T> T *part(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        if (!found)
            qWarning("no %s", qPrintable(name));
        return found;
    }
    // An item of the clock's menu, by its name.
    QAction *item(const QString &name) const { return part<QAction>(name); }
    FaceLabel *label() const { return part<FaceLabel>(QStringLiteral("Label1")); }
    QTimer *timer(const char *name) const { return part<QTimer>(QString::fromLatin1(name)); }
    TIconTray *tray() const { return window->findChild<TIconTray *>(QStringLiteral("IconTray1")); }
    QSize labelSize() const { return label()->size(); }
    // The tick (Timer1) and the drift step (Timer3), run through their timers.
    [[nodiscard]] bool tick() const { return runTimer(timer("Timer1")); }
    [[nodiscard]] bool driftStep() const { return runTimer(timer("Timer3")); }

    // What the store holds now, read as the next start of the clock reads it.
    struct Stored
    {
        ClockSettings settings;
        WindowPos pos;
        AppList apps;
        QPoint place() const { return {pos.left, pos.top}; }
    };
    Stored stored() const
    {
        Stored read;
        SettingsStore(store->fileName()).LoadSettings(read.settings, read.pos, read.apps);
        return read;
    }

    // The user drags the clock by its face: pressed at `grab` and let go `by` further on.
    void dragFace(QPoint grab, QPoint by) const
    {
        sendMouse(label(), QEvent::MouseButtonPress, Qt::LeftButton, grab);
        sendMouse(label(), QEvent::MouseMove, Qt::LeftButton, grab + by);
        sendMouse(label(), QEvent::MouseButtonRelease, Qt::LeftButton, grab);
    }
};

} // namespace ravix::test
