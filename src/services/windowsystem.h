// What the clock needs of the window system beyond Qt's own calls: whether a window has
// an entry in the taskbar, and dialogs whose title bar has the close box alone.
#pragma once

class QWidget;

namespace ravix {

class WindowSystem
{
public:
    virtual ~WindowSystem() = default;
    virtual void setTaskbarEntry(QWidget *window, bool shown) = 0;
    // Asks for a title bar whose only button is the close box (no minimise or maximise
    // box). Before the dialog is first shown.
    virtual void keepCloseBoxOnly(QWidget *dialog) = 0;
};

} // namespace ravix
