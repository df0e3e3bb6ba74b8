// The clock's windows as an X11 window manager sees them: the clock's taskbar entry (left
// out while the window's _NET_WM_STATE holds _NET_WM_STATE_SKIP_TASKBAR), its staying
// above other windows (_NET_WM_STATE_ABOVE), and dialogs whose title bar has the close
// box alone.
#pragma once

#include "windowsystem.h"

#include <QRect>
#include <array>
#include <memory>

struct xcb_connection_t;

namespace ravix {

class MoveAnswerFilter;

class X11WindowSystem final : public WindowSystem
{
    Q_OBJECT
public:
    explicit X11WindowSystem(QObject *parent = nullptr);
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
    // Sends the configure request alone, in the window system's pixels: Qt's own move
    // also writes the size hints anew, which the window manager reads back and we hear of.
    // The window manager's answers to these moves, for which Qt would read the frame
    // extents back from the server (a round trip, waking both of its threads), are taken
    // out of Qt's way (MoveAnswerFilter) and told through placeAnswered.
    void moveWindow(QWidget *window, const QPoint &to) override;
    // The window's place on the root window, asked of the X server (a round trip), in
    // Qt's pixels. Nothing for a window not made yet or on another platform.
    std::optional<QPoint> placeOf(QWidget *window) override;
    // Kept for the moves of this window: at a fractional scale, an edge of the window on the
    // area's right or bottom edge is put there in the X server's pixels, by the window's
    // size as the server has it.
    void setPlaceArea(QWidget *window, const QRect &area) override;

private:
    // Takes the answers for `window` from now on, the filter made at the first call.
    void watchAnswers(QWidget *window, xcb_connection_t *connection);
    // The configure request that puts the window at `to` (Qt's pixels).
    void sendMove(QWidget *window, xcb_connection_t *connection, QPoint to);
    // Qt's pixels of a place that the server's answer or reply gives: the place a recent
    // move asked for, where the server's pixels are those that move sent.
    QPoint answeredPlace(QWidget *window, QPoint device) const;

    std::unique_ptr<MoveAnswerFilter> m_answers;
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
