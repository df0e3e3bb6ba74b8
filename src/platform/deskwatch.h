// Keeps the clock window on every workspace while it is shown. A window manager may put
// it on one workspace of its own accord: Marco does so when a dialog that belongs to the
// clock (one of its own dialogs, transient for it) is mapped on the current workspace.
// Whenever the window manager names one workspace for the clock window, the clock asks for
// every workspace again; no more than once a second, should a window manager insist.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>

namespace ravix {

class DeskWatch final : public QAbstractNativeEventFilter
{
public:
    struct Hooks
    {
        // The window's workspace as the window manager has it now; nothing without one
        // (a withdrawn window).
        std::function<std::optional<uint32_t>()> workspace;
        // Asks the window manager for every workspace.
        std::function<void()> askEveryWorkspace;
        // Milliseconds on a steady clock.
        std::function<qint64()> now;
    };
    DeskWatch(uint32_t netWmDesktop, Hooks hooks);

    // The X window watched from now on (the desk window, made anew by Qt at times).
    void watch(uint32_t window) { m_window = window; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    static constexpr uint32_t kEveryWorkspace = 0xFFFFFFFF;
    static constexpr qint64 kPatienceMs = 1000;

private:
    uint32_t m_netWmDesktop;
    Hooks m_hooks;
    uint32_t m_window = 0;
    std::optional<qint64> m_askedAt;
};

} // namespace ravix
