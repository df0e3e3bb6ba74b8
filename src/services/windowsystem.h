// What the clock needs of the window system beyond Qt's own calls: whether a window has
// an entry in the taskbar.
#pragma once

class QWidget;

namespace ravix {

class WindowSystem
{
public:
    virtual ~WindowSystem() = default;
    virtual void setTaskbarEntry(QWidget *window, bool shown) = 0;
};

} // namespace ravix
