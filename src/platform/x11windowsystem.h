// The clock's windows as an X11 window manager sees them: the clock's taskbar entry (left
// out while the window's _NET_WM_STATE holds _NET_WM_STATE_SKIP_TASKBAR), its staying
// above other windows (_NET_WM_STATE_ABOVE), and dialogs whose title bar has the close
// box alone.
#pragma once

#include "windowsystem.h"

#include <memory>

namespace ravix {

class MoveEchoFilter;

class X11WindowSystem final : public WindowSystem
{
public:
    X11WindowSystem();
    ~X11WindowSystem() override;

    // Adds or removes the skip-taskbar state: by a request to the window manager for a
    // shown window, and directly in the window's property before it is first shown.
    // Does nothing on other platforms.
    void setTaskbarEntry(QWidget *window, bool shown) override;
    // Sets the dialog's window type before it is first mapped, when the window manager
    // reads it. Does nothing on other platforms.
    void keepCloseBoxOnly(QWidget *dialog) override;
    // Changes the window's flags in place rather than through QWidget::setWindowFlags,
    // which would hide the window and make it anew. Qt's X11 backend then asks the window
    // manager for the above state of a shown window (an EWMH request to the root window)
    // and puts it into the property when it next maps the window.
    void setKeepAbove(QWidget *window, bool above) override;
    // Sends the configure request alone. The window manager answers each move with a
    // configure notify, for which Qt would read the frame extents back from the server
    // (a round trip, waking both of its threads); where Qt's platform interface is at
    // hand, the answer to one of these moves is handed to Qt as the new geometry without
    // that read (see MoveEchoFilter).
    void moveWindow(QWidget *window, const QPoint &to) override;
    // The window's place on the root window, asked of the X server (a round trip), in
    // Qt's pixels. Nothing for a window not made yet or on another platform.
    std::optional<QPoint> placeOf(QWidget *window) override;

private:
    std::unique_ptr<MoveEchoFilter> m_echoes; // made at the first move, when it can work
    bool m_echoesTried = false;
};

} // namespace ravix
