// What the clock needs of the window system beyond Qt's own calls: whether a window has
// an entry in the taskbar, whether it stays above other windows, dialogs whose title bar
// has the close box alone, and moves that cost no more than the move itself.
#pragma once

#include <QPoint>
#include <optional>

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
    // Keeps the window above all others or lets it be covered, in place: a shown window
    // is neither hidden nor made anew nor moved. The window's own flags follow, so that a
    // later hide and show keeps the choice.
    virtual void setKeepAbove(QWidget *window, bool above) = 0;
    // Moves a window that moves many times a second: only the move is asked for, and the
    // window's own idea of its place follows when the window system confirms it.
    virtual void moveWindow(QWidget *window, const QPoint &to) = 0;
    // Where the window system has the window's top-left corner now, asked of it; nothing
    // where it cannot tell. The place the clock stores: a compositor that does not let a
    // window place itself (weston's Xwayland) leaves the window where it was, whatever the
    // clock asked for since, and reports places of its own making that are none on the
    // screen.
    virtual std::optional<QPoint> placeOf(QWidget *window) = 0;
};

} // namespace ravix
