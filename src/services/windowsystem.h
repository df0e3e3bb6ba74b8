// What the clock needs of the window system beyond Qt's own calls: whether a window has
// an entry in the taskbar, whether it stays above other windows, dialogs whose title bar
// has the close box alone, moves that cost no more than the move itself, edges that stay
// flush with the monitor's at a fractional scale, a clock window that the window manager
// leaves alone, how far the window system lets a window place itself, and whether the
// active window is full screen.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace ravix {

class WindowSystem : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setTaskbarEntry(QWidget *window, bool shown) = 0;
    // Asks for a title bar whose only button is the close box (no minimise or maximise
    // box). Before the dialog is first shown.
    virtual void keepCloseBoxOnly(QWidget *dialog) = 0;
    // Keeps the window above all others or lets it be covered, in place: a shown window
    // is neither hidden nor made anew nor moved. The window's own flags follow, so that a
    // later hide and show keeps the choice.
    virtual void setKeepAbove(QWidget *window, bool above) = 0;
    // Moves a window that moves many times a second, to `to` in Qt's (logical) pixels:
    // only the move is asked for. From the first such move on, the window system's word
    // on where the window stands comes through placeAnswered rather than to Qt, whose idea
    // of the window's place then lags behind: the mover keeps its own record.
    virtual void moveWindow(QWidget *window, const QPoint &to) = 0;
    // Where the window system has the window's top-left corner now, asked of it; nothing
    // where it cannot tell. The place the clock stores: a compositor that does not let a
    // window place itself (weston's Xwayland) leaves the window where it was, whatever the
    // clock asked for since, and reports places of its own making that are none on the
    // screen.
    virtual std::optional<QPoint> placeOf(QWidget *window) = 0;
    // The area that the window stands in (Qt's pixels: a monitor's work area), for moves
    // by moveWindow from now on: a window whose right or bottom edge lies on the area's
    // edge in Qt's pixels lies on it in the window system's too, where a fractional scale
    // would round it a pixel past or short. Nothing is asked of the window system; where
    // the pixels are the same, there is nothing to do.
    virtual void setPlaceArea(QWidget *window, const QRect &area)
    {
        Q_UNUSED(window);
        Q_UNUSED(area);
    }

    // Makes `window` part of the desk rather than a window to manage: it stands on every
    // workspace, never takes the keyboard focus (its pop-up menus still take the keys),
    // and offers the window manager no maximise, minimise, resize or tile; a compositor
    // that tiles windows floats it, without a title bar. Before the window is first
    // shown; kept whenever it is shown again, and whatever setTaskbarEntry chooses (a
    // window with a taskbar entry can be minimised from there).
    virtual void standOnDesk(QWidget *window) = 0;
    // Brings a shown window back onto the screen that the window manager minimised,
    // maximised or made full-screen all the same (another start of the clock asks for it):
    // mapped at its own size, where the window manager had it before. It takes no focus.
    virtual void bringBack(QWidget *window) = 0;

    // How the window system takes a window's own moves.
    enum class Placement
    {
        // It carries out the window's requests (every X11 window manager).
        ByRequest,
        // It places the window itself on every request of the window's own, and only its
        // own way of placing a window works: a shown window is moved through moveWindow and
        // resized through resizeWindow alone (sway, by its IPC).
        ThroughWindowSystem,
        // It places the window itself and ignores its moves: where the window stands is
        // not the clock's choice (weston's Xwayland, sway without its IPC).
        Never,
    };
    virtual Placement placement(QWidget *window) = 0;

    // Gives the window a new size at `geometry`'s top-left corner, in Qt's pixels, so that
    // the window manager is offered that size alone.
    virtual void resizeWindow(QWidget *window, const QRect &geometry) = 0;

    // Whether the window that has the focus now (any program's) is full screen, asked of
    // the window system at each call; false where it cannot tell. Asked only when a chime
    // is due, so that watching for it costs nothing in between.
    virtual bool activeWindowIsFullScreen() = 0;

    // Whether a compositor draws the screen of `window` (or the first screen), so that a
    // window's opacity and its see-through pixels show; asked at each call.
    virtual bool compositorRuns(QWidget *window) = 0;
    // Lets every click, drag and wheel of the pointer pass through the window to what lies
    // below it, or takes them again; in place, as setKeepAbove: a shown window is neither
    // hidden nor made anew nor moved, and its own flags follow.
    virtual void setClickThrough(QWidget *window, bool through) = 0;

Q_SIGNALS:
    // The window system has put `window`, moved by moveWindow before, at `at` (logical
    // pixels): the answer to one of its moves, or a place of the window manager's own.
    void placeAnswered(QWidget *window, QPoint at);
};

} // namespace ravix
