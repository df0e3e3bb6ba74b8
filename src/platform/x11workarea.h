// The work area the X11 window manager announces for the current workspace
// (`_NET_WORKAREA`, the desktop less the strips its panels keep for themselves), in the
// window system's pixels, read again whenever the window manager changes it or the user
// switches workspaces. Qt gives it as each screen's available geometry only on a desktop
// of one monitor: a monitor that RandR adds later keeps the whole of itself as available
// until the window manager next writes the property.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <optional>

struct xcb_connection_t;

namespace ravix {

class X11WorkArea final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // Nothing is watched without an X11 connection (another platform, offscreen tests).
    explicit X11WorkArea(QObject *parent = nullptr);
    ~X11WorkArea() override;

    // The announced work area; nothing where the window manager announces none.
    std::optional<QRect> workArea() const { return m_workArea; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void changed();

private:
    void read();

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_workAreaAtom = 0;
    uint32_t m_currentDesktopAtom = 0;
    std::optional<QRect> m_workArea;
};

} // namespace ravix
