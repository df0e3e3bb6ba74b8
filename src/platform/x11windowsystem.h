// The clock's windows as an X11 window manager sees them: the clock's taskbar entry (left
// out while the window's _NET_WM_STATE holds _NET_WM_STATE_SKIP_TASKBAR), its staying
// above other windows (_NET_WM_STATE_ABOVE), dialogs whose title bar has the close box
// alone, the clock window as part of the desk (deskhints.h), and its place under a
// compositor that places X11 windows itself (sway, through its IPC).
#pragma once

#include "windowsystem.h"

#include <QPointer>
#include <QRect>
#include <array>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace ravix {

class DeskWatch;
class FrameInputShape;
class MoveAnswerFilter;
class SwayIpc;
class SwayPlacer;

class X11WindowSystem final : public WindowSystem
{
    Q_OBJECT
public:
    explicit X11WindowSystem(QObject *parent = nullptr);
    ~X11WindowSystem() override;

    // Adds or removes the skip-taskbar state: by a request to the window manager for a
    // shown window, and directly in the window's property before it is first shown.
    // The desk window (standOnDesk) is shown anew when its kind changes with it, as window
    // managers read a window's type only when they map it. Does nothing on other
    // platforms.
    void setTaskbarEntry(QWidget *window, bool shown) override;
    // Sets the dialog's window type before it is first mapped, when the window manager
    // reads it. Does nothing on other platforms.
    void keepCloseBoxOnly(QWidget *dialog) override;
    // Changes the window's flags in place rather than through QWidget::setWindowFlags,
    // which would hide the window and make it anew. Qt's X11 backend then asks the window
    // manager for the above state of a shown window (an EWMH request to the root window)
    // and puts it into the property when it next maps the window.
    void setKeepAbove(QWidget *window, bool above) override;
    // Sends the configure request alone, in the window system's pixels: Qt's own move
    // also writes the size hints anew, which the window manager reads back and we hear of.
    // The window manager's answers to these moves, for which Qt would read the frame
    // extents back from the server (a round trip, waking both of its threads), are taken
    // out of Qt's way (MoveAnswerFilter) and told through placeAnswered. Under sway, the
    // move goes through its IPC.
    void moveWindow(QWidget *window, const QPoint &to) override;
    // The window's place on the root window, asked of the X server (a round trip), in
    // Qt's pixels. Nothing for a window not made yet or on another platform.
    std::optional<QPoint> placeOf(QWidget *window) override;
    // The hints of deskhints.h, written whenever the window is about to be mapped (the
    // window manager forgets a withdrawn window's workspace and state), the keyboard
    // focus refused (WM_HINTS), and the size hints fixed at the window's size; every
    // workspace asked for again where the window manager names one (DeskWatch).
    void standOnDesk(QWidget *window) override;
    // ICCCM: a client brings its minimised window back by mapping it; the maximised and
    // full-screen states are asked away (EWMH).
    void bringBack(QWidget *window) override;
    // Found once, from the window manager's name: sway's Xwayland ("wlroots wm") with
    // sway's IPC at SWAYSOCK, or without it; weston's ("Weston WM").
    Placement placement(QWidget *window) override;
    // Qt's resize, within size hints that then hold the new size alone for the desk
    // window where the window manager goes by them; through sway's IPC for a shown window
    // under sway.
    void resizeWindow(QWidget *window, const QRect &geometry) override;
    // Kept for the moves of this window: at a fractional scale, an edge of the window on the
    // area's right or bottom edge is put there in the X server's pixels, by the window's
    // size as the server has it.
    void setPlaceArea(QWidget *window, const QRect &area) override;
    // EWMH: the root's _NET_ACTIVE_WINDOW, and whether that window's _NET_WM_STATE holds
    // _NET_WM_STATE_FULLSCREEN; asked of the server at each call (a few round trips), nothing kept in
    // between. False without an X11 connection, an active window, or a window manager that names it.
    bool activeWindowIsFullScreen() override;
    // EWMH: whether the selection _NET_WM_CM_Sn of the window's screen (the first without a
    // window) has an owner; a round trip. False without an X11 connection.
    bool compositorRuns(QWidget *window) override;
    // Qt's X11 backend gives a window with Qt::WindowTransparentForInput an empty input
    // shape (XShape), which lets the pointer through to the windows below; the flag is
    // changed in place, as setKeepAbove does, and kept should Qt make the window anew. The
    // window manager's frame around it is shaped alike (FrameInputShape).
    void setClickThrough(QWidget *window, bool through) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes the answers for `window` from now on, the filter made at the first call.
    void watchAnswers(QWidget *window, xcb_connection_t *connection);
    // The configure request that puts the window at `to` (Qt's pixels).
    void sendMove(QWidget *window, xcb_connection_t *connection, QPoint to);
    // Qt's pixels of a place that the server's answer or reply gives: the place a recent
    // move asked for, where the server's pixels are those that move sent.
    QPoint answeredPlace(QWidget *window, QPoint device) const;
    // The size hints hold `size` alone.
    static void fixSize(QWidget *window, QSize size);
    // The desk window is about to be mapped: what the window manager reads then.
    void prepareDeskWindow(xcb_connection_t *connection);
    // After a show: Qt may have made the window anew for it (after a change of its flags),
    // without what was written before.
    void checkDeskWindowMade();
    Placement findPlacement(xcb_connection_t *connection);

    std::unique_ptr<MoveAnswerFilter> m_answers;
    std::unique_ptr<DeskWatch> m_deskWatch;
    std::unique_ptr<FrameInputShape> m_frameShape;
    QPointer<QWidget> m_through; // the window whose frame follows its click-through
    bool m_throughOn = false;
    QPointer<QWidget> m_desk;
    bool m_deskTaskbarEntry = true; // as the window is made: listed
    uint32_t m_deskPrepared = 0;    // the X window the hints were written to
    bool m_deskSizeFixed = false;   // its size hints hold its size alone (deskSizeFixed)
    std::optional<Placement> m_placement;
    std::unique_ptr<SwayIpc> m_swayIpc;
    std::unique_ptr<SwayPlacer> m_sway;
    QRect m_area;
    // Recent moves, the server's pixels they sent and Qt's they were asked in.
    struct Sent
    {
        QPoint device;
        QPoint logical;
    };
    static constexpr int kSentRemembered = 64;
    std::array<Sent, kSentRemembered> m_sent{};
    int m_sentCount = 0;
    int m_nextSent = 0;
};

} // namespace ravix
