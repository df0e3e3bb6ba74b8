// The clock's taskbar entry on an X11 desktop: the window manager leaves a window out of
// its taskbar while the window's _NET_WM_STATE holds _NET_WM_STATE_SKIP_TASKBAR.
#pragma once

#include "windowsystem.h"

namespace ravix {

class X11WindowSystem final : public WindowSystem
{
public:
    // Adds or removes the skip-taskbar state: by a request to the window manager for a
    // shown window, and directly in the window's property before it is first shown.
    // Does nothing on other platforms.
    void setTaskbarEntry(QWidget *window, bool shown) override;
};

} // namespace ravix
