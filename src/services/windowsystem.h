// What the clock needs of the window system beyond Qt's own calls: whether a window has
// an entry in the taskbar, whether it stays above other windows, dialogs whose title bar
// has the close box alone, moves that cost no more than the move itself, and edges that
// stay flush with the monitor's at a fractional scale.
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

Q_SIGNALS:
    // The window system has put `window`, moved by moveWindow before, at `at` (logical
    // pixels): the answer to one of its moves, or a place of the window manager's own.
    void placeAnswered(QWidget *window, QPoint at);
};

} // namespace ravix
